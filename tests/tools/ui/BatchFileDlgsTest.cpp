// The batch file windows driven through their widgets.
#include "support/TempDir.h"
#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"
#include "tools/ui/BatchFileDlgs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>

namespace varnel {
namespace {

class BatchFileDlgsTest : public test::GuiTest {
protected:
    // Four entries, of which the record list shows only the last three. The first shares its last
    // value, 12, with the second: it is the price-zone entry that the list hides and includes or
    // excludes along with PLU 12's row, so row 0 is the second entry and row 2 the fourth.
    static std::vector<CBatchRecordEntry> Records()
    {
        return {{1, 1, 15, 12}, {1, 1, 2, 12}, {1, 2, 2, 13}, {1, 3, 4, 7}};
    }
    static void SelectRows(QTableWidget& list, std::initializer_list<int> rows)
    {
        // Clears first so that afterwards exactly the given rows are selected, whatever an earlier
        // step left selected.
        list.clearSelection();
        for (const int row : rows)
            list.selectionModel()->select(list.model()->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Expects the cell to hold an item, since the item is dereferenced unchecked.
    static QString Cell(const QTableWidget& list, int row, int column) { return list.item(row, column)->text(); }

    // Temporary directory that the chooser test's batch file path is built in.
    test::TempDir m_dir;
};

TEST_F(BatchFileDlgsTest, TheChooserTakesAnExistingFileAndItsTwoOptions)
{
    test::WriteWholeFile(m_dir.File("night.bch"), "");
    // Starts from an empty path with viewing off and sending on, outside the scheduler, so both
    // check boxes stay enabled.
    CLoadBatchFileDlg dialog({"", false, true}, false);
    auto* path = test::Child<QLineEdit>(dialog, "path");
    auto* view = test::Child<QCheckBox>(dialog, "viewContents");
    auto* transmit = test::Child<QCheckBox>(dialog, "transmit");
    EXPECT_EQ(dialog.windowTitle(), "Load Batch File");
    EXPECT_TRUE(view->isEnabled());
    EXPECT_FALSE(view->isChecked());
    EXPECT_TRUE(transmit->isChecked());
    QTest::keyClicks(path, QString::fromStdString(m_dir.File("night.bch")));
    // Each click flips its box, so viewing ends checked and sending unchecked, as the accepted
    // choice then shows.
    view->click();
    transmit->click();
    QTest::mouseClick(test::Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const BatchLoadChoice choice = dialog.GetChoice();
    EXPECT_EQ(choice.path, m_dir.File("night.bch"));
    EXPECT_TRUE(choice.viewContents);
    EXPECT_FALSE(choice.send);

    // The scheduler's chooser: viewing is not offered.
    CLoadBatchFileDlg scheduled({m_dir.File("night.bch"), true, false}, true);
    // The scheduler's choice asked for viewing, yet the box is both disabled and unchecked;
    // sending stays off as given.
    EXPECT_FALSE(test::Child<QCheckBox>(scheduled, "viewContents")->isEnabled());
    EXPECT_FALSE(test::Child<QCheckBox>(scheduled, "viewContents")->isChecked());
    EXPECT_FALSE(test::Child<QCheckBox>(scheduled, "transmit")->isChecked());
}

TEST_F(BatchFileDlgsTest, TheRecordListHidesPriceEntriesAndIncludesThemWithTheirPlu)
{
    std::vector<CBatchRecordEntry> records = Records();
    BatchRecordsForm form(records);
    CBatchContentsDlg dialog(form);
    dialog.show();
    auto* list = test::Child<QTableWidget>(dialog, "list");
    ASSERT_EQ(list->rowCount(), 3);  // the price-zone entry is not listed
    EXPECT_EQ(Cell(*list, 0, 1), "Add");
    EXPECT_EQ(Cell(*list, 0, 2), "PLU");
    EXPECT_EQ(Cell(*list, 0, 3), "12");
    EXPECT_EQ(Cell(*list, 2, 1), "Delete");

    // Rows 0 and 2 are PLU 12's add and the delete; excluding them marks both N, leaves row 1 at Y
    // and clears the selection.
    SelectRows(*list, {0, 2});
    QTest::mouseClick(test::Child<QPushButton>(dialog, "exclude"), Qt::LeftButton);
    EXPECT_EQ(Cell(*list, 0, 0), "N");
    EXPECT_EQ(Cell(*list, 1, 0), "Y");
    EXPECT_EQ(Cell(*list, 2, 0), "N");
    EXPECT_EQ(records[0].include, 0u);  // PLU 12's price-zone entry went with it
    EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());

    // Select All takes the three listed rows only; including them also sets the hidden price-zone
    // entry back to 1.
    QTest::mouseClick(test::Child<QPushButton>(dialog, "selectAll"), Qt::LeftButton);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 3);
    QTest::mouseClick(test::Child<QPushButton>(dialog, "include"), Qt::LeftButton);
    EXPECT_EQ(Cell(*list, 0, 0), "Y");
    EXPECT_EQ(records[0].include, 1u);
}

TEST_F(BatchFileDlgsTest, TheDepartmentListViewsTheRecordsOfOneSectionAndKeepsThemOnlyAfterOk)
{
    // The second section counts one record but holds none, so only the first is viewed below.
    std::vector<CBatchFileInfo> sections(2);
    sections[0].departmentName = "Deli";
    sections[0].recordCount = 4;
    sections[0].records = Records();
    sections[1].departmentName = "Bakery";
    sections[1].recordCount = 1;
    BatchDepartmentsForm form(sections);
    bool acceptRecords = false;
    // Stands in for the records window: it excludes the second record it is handed and reports OK
    // only when acceptRecords is set, so the test can check that a cancelled view leaves the
    // section's records unchanged.
    CBatchDeptContentsDlg dialog(form, [&acceptRecords](std::vector<CBatchRecordEntry>& records) {
        records[1].include = 0;
        return acceptRecords;
    });
    dialog.show();
    auto* list = test::Child<QTableWidget>(dialog, "list");
    auto* view = test::Child<QPushButton>(dialog, "viewRecords");
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(Cell(*list, 1, 1), "Bakery");
    EXPECT_EQ(Cell(*list, 0, 2), "4");
    // With no row selected there is no section to view.
    EXPECT_FALSE(view->isEnabled());

    SelectRows(*list, {1});
    QTest::mouseClick(test::Child<QPushButton>(dialog, "exclude"), Qt::LeftButton);
    EXPECT_EQ(Cell(*list, 1, 0), "N");
    EXPECT_EQ(sections[1].include, 0u);

    SelectRows(*list, {0});
    ASSERT_TRUE(view->isEnabled());
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(sections[0].records[1].include, 1u);  // cancelled
    acceptRecords = true;
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(sections[0].records[1].include, 0u);
}

TEST_F(BatchFileDlgsTest, TheDepartmentListShowsItsHeadingsAndEntriesWholeInALargeFont)
{
    // Holds the application font at size 14 while the dialog is built and shown.
    const test::ApplicationFontSize large(14);
    std::vector<CBatchFileInfo> sections(1);
    sections[0].departmentName = "Fresh meat and poultry";
    sections[0].recordCount = 1205;
    BatchDepartmentsForm form(sections);
    CBatchDeptContentsDlg dialog(form, [](std::vector<CBatchRecordEntry>&) { return false; });
    dialog.show();
    // Lets the shown dialog finish laying out before its texts are measured.
    test::ProcessEvents();
    // An empty list means no heading, name or count such as 1205 is drawn cut short.
    EXPECT_THAT(test::CutTexts(dialog), ::testing::IsEmpty());
}

}  // namespace
}  // namespace varnel
