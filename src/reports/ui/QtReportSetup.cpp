#include "reports/ui/QtReportSetup.h"

#include "reports/ReportSetupForm.h"
#include "reports/ui/ReportSetupDlgs.h"

namespace varnel {
namespace {

template <class Form, class Dialog>
bool RunDialog(const ReportSetupSite& site, ProdQuery& query, QWidget* parent)
{
    Form form(site, query);
    Dialog dialog(form, site.codePage, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

bool QtReportSetup::Run(std::uint16_t dialogNo, ProdQuery& query)
{
    QWidget* parent = m_parent.data();
    switch (dialogNo) {
    case kSetupPluProduction: return RunDialog<PluProdReportForm, CPluProdReportDlg>(m_site, query, parent);
    case kSetupDailyWeekly: return RunDialog<PeriodReportForm, CPeriodReportDlg>(m_site, query, parent);
    case kSetupProduction: return RunDialog<ScaleReportForm, CScaleReportDlg>(m_site, query, parent);
    case kSetupOperatorProduction: return RunDialog<OperatorReportForm, COperatorReportDlg>(m_site, query, parent);
    case kSetupDeptGroupProduction: return RunDialog<DeptGroupReportForm, CDeptGroupReportDlg>(m_site, query, parent);
    default: return false;
    }
}

}  // namespace varnel
