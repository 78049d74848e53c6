// The document's reports: the pending report between its preparation and the report window.
#include "app/Vrn3Doc.h"

namespace varnel {

std::optional<ReportObject> CVrn3Doc::MakeableReportObject(int type) const
{
    const std::optional<ReportObject> object = ReportObjectFor(type);
    if (!object || m_reportMaker == nullptr || !m_reportMaker->CanMake(*object)) return std::nullopt;
    return object;
}

bool CVrn3Doc::CanRunReport(int type) const { return MakeableReportObject(type).has_value(); }

bool CVrn3Doc::RunReport(int type)
{
    const std::optional<ReportObject> object = MakeableReportObject(type);
    if (!object) return false;
    return ShowReport(m_reportMaker->MakeReport(*object, *this), type);
}

bool CVrn3Doc::ShowReport(std::unique_ptr<IReport> report, int type)
{
    if (report == nullptr) return false;
    m_pendingReport = std::move(report);
    if (!m_pendingReport->Prepare(type)) {
        m_pendingReport.reset();
        return false;
    }
    m_reportType = type;
    // A report no window took would otherwise be handed to the next window that opens.
    if (m_ui->OpenReportWindow()) return true;
    m_pendingReport.reset();
    return false;
}

}  // namespace varnel
