// The automation interface's sale methods.
#include "tools/SaleWizard.h"
#include "tools/SalesText.h"
#include "tools/ToolAutomationServices.h"

namespace varnel {

MessageId ToolAutomationServices::StartSale(CVrn3Doc& document, const std::string& sale)
{
    return m_sales != nullptr ? m_sales->StartSale(document, sale) : m_unbuilt.StartSale(document, sale);
}

MessageId ToolAutomationServices::EndSale(CVrn3Doc& document, const std::string& sale)
{
    return m_sales != nullptr ? m_sales->EndSale(document, sale) : m_unbuilt.EndSale(document, sale);
}

MessageId ToolAutomationServices::ImportSales(CVrn3Doc& document, const std::string& file,
                                              const std::string& secondFile, bool showErrors)
{
    m_importFailure.clear();
    m_importStamped = false;
    if (m_sales == nullptr) return m_unbuilt.ImportSales(document, file, secondFile, showErrors);
    const MessageId result = m_sales->ImportSales(document, file, showErrors);
    const SalesImport& report = m_sales->GetLastImport();
    // Lines left out for their invalid data (a PLU not in the database, a price that does not read) are
    // a failure here, though the rest was imported: a script has no other way to learn of them.
    if (result == 0 && report.invalid > 0) {
        m_importFailure = DescribeSalesImport(file, report);
        return kMsgSalesImportLogged;
    }
    m_importFailure = report.failure;
    return result;
}

}  // namespace varnel
