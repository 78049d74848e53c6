/*
 * Runs a report's setup dialog modally over the parent window. The dialog number picks the form
 * and dialog pair, and the result tells whether the user accepted.
 */
#include "reports/ui/QtReportSetup.h"

#include "reports/ReportSetupForm.h"
#include "reports/ui/ReportSetupDlgs.h"

namespace varnel {
namespace {

template <class Form, class Dialog>
bool RunDialog(const ReportSetupSite& site, ProdQuery& query, QWidget* parent)
{
    // The form is declared before the dialog, so it outlives the dialog that refers to it.
    Form form(site, query);
    Dialog dialog(form, site.codePage, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

bool QtReportSetup::Run(std::uint16_t dialogNo, ProdQuery& query)
{
    // QPointer gives null once the parent window is gone, and the dialog then opens without a
    // parent.
    QWidget* parent = m_parent.data();
    switch (dialogNo) {
    case kSetupPluProduction: return RunDialog<PluProdReportForm, CPluProdReportDlg>(m_site, query, parent);
    case kSetupDailyWeekly: return RunDialog<PeriodReportForm, CPeriodReportDlg>(m_site, query, parent);
    case kSetupProduction: return RunDialog<ScaleReportForm, CScaleReportDlg>(m_site, query, parent);
    case kSetupOperatorProduction: return RunDialog<OperatorReportForm, COperatorReportDlg>(m_site, query, parent);
    case kSetupDeptGroupProduction: return RunDialog<DeptGroupReportForm, CDeptGroupReportDlg>(m_site, query, parent);
    // An unknown dialog number shows nothing and returns false.
    default: return false;
    }
}

bool QtReportSetup::RunPluList(const CDeptCodeList& departments, PluListQuery& query)
{
    // This copy of the site keeps the stored values, except that the departments passed in take
    // the third member's place.
    const ReportSetupSite site{m_site.departments, m_site.scaleName, departments, m_site.deptDisplay,
                               m_site.operators,   m_site.pickPlu,   m_site.codePage};
    PluListReportForm form(site, query);
    CPluListReportDlg dialog(form, site.codePage, m_parent.data());
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace varnel
