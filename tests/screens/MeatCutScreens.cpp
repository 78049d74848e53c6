// "Meat Cut Test" on the day of test 7: its buy item and the two items sold from it.
#include "ScreenShots.h"

#include "MeatCutSite.h"
#include "reports/ui/MeatCutTestDlg.h"

namespace varnel::screens {

void AddMeatCutScreens(ScreenShots& shots)
{
    test::MeatCutSite site;
    if (!site.document) return;
    CLabProp& cost = site.frame.AddFieldDef(FieldDefMap::Production, 1615);
    cost.m_name = "Cost";
    cost.m_width = 8;
    cost.m_decimals = 2;
    CMeatCutTestReport report{ReportContext{*site.document, ReportSettings{}, {}}};
    MeatCutTestForm form{report, {{"Deli scale", 3, 12}, {"Butcher", 4, 13}}, PartsToOleDate({2024, 3, 5, 0, 0, 0}).value()};
    CMeatCutTestDlg dialog(form);
    shots.Take("dialog-meat-cut-test", dialog);
}

}  // namespace varnel::screens
