// The automation interface's sale methods.
#include "app/Vrn3Doc.h"
#include "comms/center/CommCenterRules.h"
#include "db/plu/PluDefTb.h"
#include "tools/SaleRun.h"
#include "tools/SaleWizard.h"
#include "tools/SalesText.h"
#include "tools/ToolAutomationServices.h"

#include <algorithm>

namespace varnel {

namespace {

// A sale's run sends a price change for each price it stored and passes over the PLUs the database
// lacks: a run that sent nothing though some of its PLUs are in the database had every one of their
// prices refused, which is what the script is told.
MessageId SaleRunResult(SaleWizard& sales, const CVrn3Doc& document, const std::string& name, MessageId result)
{
    const CSaleWizSale* sale = result == kMsgNothingSent ? sales.Sales().FindSale(name) : nullptr;
    const CPluDefTb* plus = document.GetPluTable();
    if (sale == nullptr || plus == nullptr) return result;
    const bool anyStoredPlu = std::ranges::any_of(
        sale->m_prices, [plus](const auto& price) { return plus->FindRecord(price->m_pluNumber) != nullptr; });
    return anyStoredPlu ? kMsgSalePricesRefused : result;
}

}  // namespace

MessageId ToolAutomationServices::StartSale(CVrn3Doc& document, const std::string& sale)
{
    if (m_sales == nullptr) return m_unbuilt.StartSale(document, sale);
    return SaleRunResult(*m_sales, document, sale, m_sales->StartSale(document, sale));
}

MessageId ToolAutomationServices::EndSale(CVrn3Doc& document, const std::string& sale)
{
    if (m_sales == nullptr) return m_unbuilt.EndSale(document, sale);
    return SaleRunResult(*m_sales, document, sale, m_sales->EndSale(document, sale));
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
