// The list dialog on screen, over a subclass that lists names: the report list, its columns (widened
// for an entry wider than its share), the buttons by mode, Enter in the list, and double clicks on rows
// and below them.
#include "pluedit/ui/SelectionListDlg.h"

#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <optional>

namespace varnel {
namespace {

// A form over an in-memory name list, with three columns taking 10, 40 and 40 percent of the
// list's width. Each row reads as its number, its name and a dash.
class NamesForm final : public SelectionListForm {
public:
    explicit NamesForm(int mode)
    {
        SetMode(mode);
        AddColumn(17615, 10);  // "No."
        AddColumn(1015, 40);
        AddColumn(1016, 40);
    }
    // Public so that a test can replace the names before the dialog is built and read them back
    // afterwards.
    std::vector<std::string> names{"Beef", "Lamb", "Pork"};
    // Stays empty until OnSelect runs, so a test can tell "never picked" apart from a pick of -1.
    std::optional<int> picked;

protected:
    bool GetRowText(int index, std::vector<std::string>& texts) override
    {
        // Returning false for an index past the end tells the caller there are no more rows.
        if (index < 0 || index >= static_cast<int>(names.size())) return false;
        texts = {std::to_string(index + 1), names[static_cast<std::size_t>(index)], "-"};
        return true;
    }
    void InitList(int& selIndex) override
    {
        Surface().SetTitle("Names");
        // The list opens with row 1 ("Lamb") selected.
        selIndex = 1;
    }
    bool AddItem(int& index, bool& inserted) override
    {
        names.push_back("Veal");
        // Veal is appended, so its index is the last one (3 after the three starting names).
        index = static_cast<int>(names.size()) - 1;
        inserted = true;
        return true;
    }
    bool EditItem(int& index, bool& inserted) override
    {
        // The edit changes the name in place and reports no insertion; at() throws on an index
        // outside the list.
        names.at(static_cast<std::size_t>(index)) += " (edited)";
        inserted = false;
        return true;
    }
    bool DeleteItem(int index) override
    {
        names.erase(names.begin() + index);
        return true;
    }
    bool OnSelect(int index) override
    {
        // Records whatever index the dialog passes, including -1 for a double click below the
        // rows.
        picked = index;
        return true;
    }
};

class SelectionListDlgTest : public test::GuiTest {
protected:
    // The report list is the tree widget named 1009.
    static QTreeWidget* List(QWidget& dialog) { return test::Child<QTreeWidget>(dialog, "1009"); }
    static std::vector<std::string> Names(QTreeWidget* list)
    {
        std::vector<std::string> names;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            names.push_back(list->topLevelItem(row)->text(1).toStdString());
        return names;
    }
    static void Click(QWidget& dialog, const char* id) { QTest::mouseClick(test::Child<QPushButton>(dialog, id), Qt::LeftButton); }
    // Shows the dialog as the active window, so that the focus moves as the user moves it.
    static void Show(QDialog& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        test::ProcessEvents();
    }
    static QPoint RowCentre(QTreeWidget* list, int row)
    {
        return list->visualItemRect(list->topLevelItem(row)).center();
    }
};

TEST_F(SelectionListDlgTest, ListsTheRowsInColumnsOfTheirPercentWithTheFirstSelection)
{
    NamesForm form(SelectionListForm::kNormal);
    CSelectionListDlg dialog(form, CodePage::Western);
    Show(dialog);
    QTreeWidget* list = List(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Names");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Beef", "Lamb", "Pork"}));
    EXPECT_EQ(list->selectedItems().value(0), list->topLevelItem(1));
    EXPECT_EQ(list->headerItem()->text(0), "No.");
    const int width = list->viewport()->width();
    // Each column gets the viewport width times its percent over 100, rounded down. For a
    // 500-pixel viewport that is 50 pixels for column 0 and 200 for column 2.
    EXPECT_EQ(list->columnWidth(0), width * 10 / 100);
    EXPECT_EQ(list->columnWidth(2), width * 40 / 100);
    EXPECT_TRUE(test::Child<QPushButton>(dialog, "2")->isVisible());
    EXPECT_EQ(test::Child<QPushButton>(dialog, "1")->text(), "OK");
}

TEST_F(SelectionListDlgTest, AnEntryWiderThanItsColumnsShareWidensTheColumnWithinTheList)
{
    NamesForm form(SelectionListForm::kNormal);
    form.names = {"Beef", "Lamb", "Pork and fennel sausages"};
    CSelectionListDlg dialog(form, CodePage::Western);
    Show(dialog);
    QTreeWidget* list = List(dialog);
    const int width = list->viewport()->width();
    // The long name pushes column 1 past its 40 percent, yet all three columns still fit within
    // the viewport and no text is cut.
    EXPECT_GT(list->columnWidth(1), width * 40 / 100);
    EXPECT_LE(list->columnWidth(0) + list->columnWidth(1) + list->columnWidth(2), width);
    EXPECT_THAT(test::CutTexts(dialog), ::testing::IsEmpty());

    list->setCurrentItem(list->topLevelItem(2));
    Click(dialog, "1006");  // the edit makes the name longer
    test::ProcessEvents();
    EXPECT_EQ(Names(list).back(), "Pork and fennel sausages (edited)");
    EXPECT_THAT(test::CutTexts(dialog), ::testing::IsEmpty());
}

TEST_F(SelectionListDlgTest, AddEditDeleteAndEnterInTheListWorkTheRows)
{
    NamesForm form(SelectionListForm::kCloseOnly);
    CSelectionListDlg dialog(form, CodePage::Western);
    Show(dialog);
    QTreeWidget* list = List(dialog);
    EXPECT_EQ(test::Child<QPushButton>(dialog, "1")->text(), "Close");
    EXPECT_FALSE(test::Child<QPushButton>(dialog, "2")->isVisible());
    // Button 122 adds "Veal", and the new row 3 becomes the selection.
    Click(dialog, "122");
    EXPECT_EQ(Names(list).back(), "Veal");
    EXPECT_EQ(list->selectedItems().value(0), list->topLevelItem(3));

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 0));
    QTest::keyClick(list, Qt::Key_Return);  // with the list focused Enter edits
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Names(list).front(), "Beef (edited)");

    // Button 1003 deletes the selected row 0 ("Beef (edited)"), and the selection moves to the row
    // that is now first.
    Click(dialog, "1003");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Lamb", "Pork", "Veal"}));
    EXPECT_EQ(list->selectedItems().value(0), list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCentre(list, 1));  // outside pick mode: edits
    EXPECT_EQ(Names(list).at(1), "Pork (edited)");
    Click(dialog, "1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SelectionListDlgTest, PickModeChoosesTheDoubleClickedRowOrNoneBelowTheRows)
{
    for (const bool belowRows : {false, true}) {
        NamesForm form(SelectionListForm::kPick);
        CSelectionListDlg dialog(form, CodePage::Western);
        Show(dialog);
        EXPECT_EQ(test::Child<QPushButton>(dialog, "1")->text(), "Select");
        QTreeWidget* list = List(dialog);
        // The below-rows point lies 4 pixels above the viewport's bottom edge, under the three
        // rows.
        const QPoint point = belowRows ? QPoint(10, list->viewport()->height() - 4) : RowCentre(list, 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // A double click on a row picks that row's index; a double click below the rows still
        // accepts, but with -1.
        EXPECT_EQ(form.picked, belowRows ? -1 : 2);
    }
}

TEST_F(SelectionListDlgTest, SelectWithoutARowCancels)
{
    NamesForm form(SelectionListForm::kPick);
    CSelectionListDlg dialog(form, CodePage::Western);
    Show(dialog);
    List(dialog)->clearSelection();
    Click(dialog, "1");
    // With no row selected, Select closes the dialog as rejected and never calls OnSelect.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(form.picked);
}

}  // namespace
}  // namespace varnel
