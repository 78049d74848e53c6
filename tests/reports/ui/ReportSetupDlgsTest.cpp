// The report setup dialogs offscreen: their lists, the enabling their choices drive, "Select...",
// OK writing the query through the form and OK refused on a bad entry.
#include "reports/ui/ReportSetupDlgs.h"

#include "../ReportSetupSiteFixture.h"
#include "reports/ui/QtReportSetup.h"
#include "support/RecordingPrompt.h"
#include "support/ui/GuiTest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace varnel::test {
namespace {

// Each test builds a form over the shared site and query, then drives its dialog through child
// widgets found by object name; OK writes through the form into `query`, so the checks read
// `query` after the click.
class ReportSetupDlgsTest : public GuiTest {
protected:
    ReportSetupDlgsTest()
    {
        // Scales 3 and 8 become the entries after "All Scales" in every scale combo below.
        lists.AddScaleDepartment(1, {3, 8});
        // The starting query spans PLUs 1 to 999999 and runs from 10 February to 10:00 on 9 March;
        // the PLU dialog's from-date edit shows the first date.
        query.pluFrom = 1;
        query.pluTo = 999999;
        query.from = Date(2024, 2, 10);
        query.to = Date(2024, 3, 9, 10);
    }
    // `value()` is taken unchecked, so the parts must form a valid date. With an hour of 0 this
    // gives midnight, which is what the dialog is expected to write for a chosen day.
    static double Date(int year, int month, int day, int hour = 0)
    {
        return PartsToOleDate({year, month, day, hour, 0, 0}).value();
    }
    static QStringList Items(const QComboBox& combo)
    {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
        return items;
    }
    // Qt's `setCurrentIndex` does not emit `activated`, which only a user's pick raises. It is
    // emitted by hand so the dialog's handlers run and refill the dependent combos.
    static void Choose(QComboBox& combo, int index)
    {
        combo.setCurrentIndex(index);
        emit combo.activated(index);
    }

    ReportSetupLists lists;
    ReportSetupSite site = lists.Site();
    RecordingPrompt prompt;
    ProdQuery query;
};

TEST_F(ReportSetupDlgsTest, PluProductionDialogWritesWhatTheUserChose)
{
    PluProdReportForm form(site, query);
    CPluProdReportDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Setup PLU Production Report");
    auto* scales = Child<QComboBox>(dialog, "1284");
    EXPECT_EQ(Items(*scales), (QStringList{"All Scales", "Scale 3", "Scale 8", "User Adjustment"}));
    EXPECT_EQ(Items(*Child<QComboBox>(dialog, "1226")), (QStringList{"PLU Number", "Quantity", "Weight", "Value"}));
    EXPECT_EQ(Child<QDateEdit>(dialog, "1229")->date(), QDate(2024, 2, 10));

    auto* toDepartment = Child<QComboBox>(dialog, "1498");
    auto* toGroup = Child<QComboBox>(dialog, "1500");
    EXPECT_FALSE(toGroup->isEnabled());
    // Any department but the first entry enables the group list, which is refilled with "All
    // Groups" first and selected.
    Choose(*toDepartment, 1);
    EXPECT_TRUE(toGroup->isEnabled());
    EXPECT_EQ(Items(*toGroup), (QStringList{"All Groups", "3 Cheese", "7 Salads"}));
    EXPECT_EQ(toGroup->currentIndex(), 0);
    Choose(*toGroup, 2);

    scales->setCurrentIndex(2);
    Child<QComboBox>(dialog, "1226")->setCurrentIndex(3);
    Child<QDateEdit>(dialog, "1229")->setDate(QDate(2024, 3, 1));
    Child<QDateEdit>(dialog, "1230")->setDate(QDate(2024, 3, 7));
    // The next pick queued in the lists is the PLU that "Select..." (1227) returns, and it lands
    // in the from edit 1113.
    lists.picks.push_back(250);
    QTest::mouseClick(Child<QPushButton>(dialog, "1227"), Qt::LeftButton);
    EXPECT_EQ(Child<QLineEdit>(dialog, "1113")->text(), "250");
    QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Scale index 2 is "Scale 8" and sort index 3 ("Value") is stored as `ProdSortKey::Price`.
    // Department index 1 and group index 2 ("7 Salads") give the key (4, 7).
    EXPECT_EQ(query.scale, 8);
    EXPECT_EQ(query.sort, ProdSortKey::Price);
    EXPECT_EQ(query.from, Date(2024, 3, 1));
    // `to` began at 10:00, yet it must now equal midnight of 7 March, so the dialog drops the
    // hour.
    EXPECT_EQ(query.to, Date(2024, 3, 7));
    EXPECT_EQ(query.pluFrom, 250u);
    EXPECT_EQ(query.deptGroupTo, DeptGroupKey(4, 7));
}

TEST_F(ReportSetupDlgsTest, ABadPluKeepsTheDialogOpen)
{
    query.reportType = 2;
    PeriodReportForm form(site, query);
    CPeriodReportDlg dialog(form, CodePage::Western);
    dialog.show();
    auto* single = Child<QLineEdit>(dialog, "1115");
    // This is one more than the largest accepted PLU, 99999999, so OK shows the range message and
    // the dialog stays open.
    single->setText("100000000");
    QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompt.m_texts.back(), "Please enter an integer between 1 and 99999999.");
    // Eleven characters pasted into the ten-character edit are read whole, not cut to PLU 4.
    PasteOver(*single, "00000000042");
    QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(query.pluFrom, 42u);
}

TEST_F(ReportSetupDlgsTest, PeriodModesEnableTheirControls)
{
    query.reportType = 2;
    PeriodReportForm form(site, query);
    CPeriodReportDlg dialog(form, CodePage::Western);
    dialog.show();
    const auto enabled = [&dialog](const char* id) { return dialog.findChild<QWidget*>(id)->isEnabled(); };
    // The first radio (single PLU) is checked by default. It enables only the single edit 1115,
    // leaving the range and department controls off.
    EXPECT_TRUE(Child<QRadioButton>(dialog, "1236")->isChecked());
    EXPECT_TRUE(enabled("1115"));
    EXPECT_FALSE(enabled("1113"));
    EXPECT_FALSE(enabled("1233"));
    // Department-and-group mode turns the single and range edits off and the department (1234) and
    // group (1235) combos on.
    QTest::mouseClick(Child<QRadioButton>(dialog, "1239"), Qt::LeftButton);
    EXPECT_FALSE(enabled("1115"));
    EXPECT_FALSE(enabled("1231"));
    EXPECT_TRUE(enabled("1234"));
    EXPECT_TRUE(enabled("1235"));
    Choose(*Child<QComboBox>(dialog, "1234"), 1);
    // This group list has no "All Groups" entry, so index 1 is "7 Salads", giving group 7.
    // Department index 1 is department 4.
    EXPECT_EQ(Items(*Child<QComboBox>(dialog, "1235")), (QStringList{"3 Cheese", "7 Salads"}));
    Choose(*Child<QComboBox>(dialog, "1235"), 1);
    QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    EXPECT_EQ(query.selection, PeriodSelection::DepartmentAndGroup);
    EXPECT_EQ(query.department, 4);
    EXPECT_EQ(query.group, 7);
}

TEST_F(ReportSetupDlgsTest, BatchPeriodDialogOffersBatchIdsOnly)
{
    // Report type 31 relabels the first two radios for batch IDs, and the PLU, department and
    // select controls are disabled.
    query.reportType = 31;
    PeriodReportForm form(site, query);
    CPeriodReportDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_EQ(Child<QRadioButton>(dialog, "1236")->text(), "Single Batch ID");
    EXPECT_EQ(Child<QRadioButton>(dialog, "1237")->text(), "Batch ID Range");
    for (const char* id : {"1238", "1239", "1231", "1227", "1228"})
        EXPECT_FALSE(dialog.findChild<QWidget*>(id)->isEnabled()) << id;
}

TEST_F(ReportSetupDlgsTest, DeptGroupContentAndOperatorAndScaleDialogs)
{
    // Starting in department-and-group mode checks radio 1239; choosing 1238 stores `Department`.
    query.mode = DeptGroupMode::DepartmentAndGroup;
    {
        DeptGroupReportForm form(site, query);
        CDeptGroupReportDlg dialog(form, CodePage::Western);
        dialog.show();
        EXPECT_TRUE(Child<QRadioButton>(dialog, "1239")->isChecked());
        QTest::mouseClick(Child<QRadioButton>(dialog, "1238"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        EXPECT_EQ(query.mode, DeptGroupMode::Department);
    }
    {
        lists.AddOperator(2, "Ann");
        OperatorReportForm form(site, query);
        COperatorReportDlg dialog(form, CodePage::Western);
        dialog.show();
        auto* operators = Child<QComboBox>(dialog, "1290");
        EXPECT_EQ(Items(*operators), (QStringList{"All Operators", "Ann"}));
        // Unlike the PLU production dialog, this scale list has no "User Adjustment" entry.
        EXPECT_EQ(Items(*Child<QComboBox>(dialog, "1284")), (QStringList{"All Scales", "Scale 3", "Scale 8"}));
        operators->setCurrentIndex(1);
        QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        EXPECT_EQ(query.operatorNo, 2);
    }
    {
        ScaleReportForm form(site, query);
        CScaleReportDlg dialog(form, CodePage::Western);
        dialog.show();
        auto* scales = Child<QComboBox>(dialog, "1284");
        EXPECT_TRUE(scales->isEnabled());
        EXPECT_EQ(Items(*scales), (QStringList{"All Scales", "Scale 3", "Scale 8"}));
        // Index 2 is "Scale 8", as in the PLU production dialog.
        scales->setCurrentIndex(2);
        QTest::mouseClick(Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
        EXPECT_EQ(query.scale, 8);
    }
}

TEST_F(ReportSetupDlgsTest, TheProgramsSetupRunsTheDialogOfTheNumberAndCancelLeavesTheQuery)
{
    // The report number alone selects the dialog: 199 opens the scale dialog and 179 the PLU
    // production dialog. Each modal is answered by the handler registered just before it.
    QtReportSetup setup(site, nullptr);
    // The copy is kept to show that Cancel writes nothing back into the query.
    const ProdQuery before = query;
    WhenModalShows([](QWidget& modal) {
        EXPECT_EQ(modal.objectName(), "scaleReportDialog");
        QTest::mouseClick(Child<QPushButton>(modal, "cancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(setup.Run(199, query));
    EXPECT_EQ(query.from, before.from);
    WhenModalShows([](QWidget& modal) {
        EXPECT_EQ(modal.objectName(), "pluProdReportDialog");
        Child<QComboBox>(modal, "1284")->setCurrentIndex(1);
        QTest::mouseClick(Child<QPushButton>(modal, "ok"), Qt::LeftButton);
    });
    EXPECT_TRUE(setup.Run(179, query));
    EXPECT_EQ(query.scale, 3);
    // For number 1, `Run` reports false.
    EXPECT_FALSE(setup.Run(1, query));
}

}  // namespace
}  // namespace varnel::test
