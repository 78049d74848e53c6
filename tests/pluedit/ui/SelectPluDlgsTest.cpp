// The PLU pickers on screen, driven by their real widgets over a ".pld" PLU database: typing in the
// PLU number and POS code edits, their Up, Down and page keys, clicks and double clicks on the list,
// its scroll bar, the department, group, sort and search combos, Enter; Select PLUs with its pickers
// and warnings; Set Field Sequence.
#include "../PluListFixture.h"

#include "pluedit/ui/PluListPanel.h"
#include "pluedit/ui/SelectPluDlg.h"
#include "pluedit/ui/SelectPluRangeDlg.h"
#include "pluedit/ui/SetFieldSequenceDlg.h"
#include "support/RecordingPrompt.h"
#include "support/ui/GuiTest.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <set>

namespace varnel::test {
namespace {

class SelectPluDlgTest : public GuiTest, public PluListDatabase {
protected:
    // Each test starts on a freshly opened database of the "pld" kind; the PLUs it needs are added
    // by the test itself.
    void SetUp() override { OpenDatabase("pld"); }

    // PLUs 1 to 40: "Lamb n" for the first ten, "Beef n" after; POS code 1000 - n; departments 1 and 2.
    void AddForty()
    {
        for (std::uint32_t n = 1; n <= 40; ++n) {
            const std::string name = (n <= 10 ? "Lamb " : "Beef ") + std::to_string(n);
            const std::string posCode = std::to_string(1000 - n);
            // The department is n % 2 + 1, so every even PLU lands in department 1 and every odd
            // one in department 2; the POS code falls as n rises, e.g. PLU 25 gets 975 and PLU 38
            // gets 962.
            Add({n, name.c_str(), posCode.c_str(), static_cast<std::uint16_t>(n % 2 + 1), 1});
        }
    }
    // Builds the form over the fixture's PLUs, departments and default settings. It is returned on
    // the heap so that a test can still read the chosen and result PLU from it after the dialog on
    // it has closed.
    std::unique_ptr<SelectPluForm> Form(std::uint32_t initialPlu)
    {
        return std::make_unique<SelectPluForm>(&Plus(), m_departments, Settings(), initialPlu);
    }
    // Selecting all first makes the typed text replace the edit's text instead of adding to it.
    // Typing key by key sends each keystroke through the edit's handlers, as a user's typing
    // would.
    static void Retype(QWidget& dialog, const char* id, const char* text)
    {
        QLineEdit* edit = Child<QLineEdit>(dialog, id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Shows the dialog as the active window, so that the focus moves as the user moves it.
    static void Show(QDialog& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        ProcessEvents();
    }
    // The centre of a row of the panel, counted from the first row in view.
    static QPoint RowInView(const PluListPanelForm& panel, int row)
    {
        // The y is the area's top plus 2, plus the rows above, plus half a row. With a 16-pixel
        // row, row 3 sits at top + 2 + 48 + 8 = top + 58. The x of 40 is a fixed point inside the
        // row.
        const int height = panel.GetRowGeometry().rowHeight;
        return {40, panel.GetArea().top + 2 + row * height + height / 2};
    }
};

TEST_F(SelectPluDlgTest, OpensOnTheCallersPluWithTheNumberEditFocused)
{
    // PLU 6 is not in the database, so the list settles on PLU 9, the next number above it, while
    // the number edit keeps the 6 the caller passed.
    Add({{5}, {9}, {20}});
    auto form = Form(6);
    CSelectPluDlg dialog(*form);
    Show(dialog);
    EXPECT_EQ(form->GetSelectedPluNumber(), 9u);
    EXPECT_EQ(Child<QLineEdit>(dialog, "103")->text(), "6");
    EXPECT_TRUE(Child<QLineEdit>(dialog, "103")->hasFocus());
    EXPECT_EQ(Child<QComboBox>(dialog, "1276")->currentText(), "Rec. No.");
    EXPECT_EQ(Child<QLabel>(dialog, "1470")->text(), "POS Code");
    EXPECT_FALSE(Child<QLabel>(dialog, "1171")->isVisible());  // no cost column
    EXPECT_FALSE(Child<QComboBox>(dialog, "1015")->isEnabled());  // no department chosen yet
}

TEST_F(SelectPluDlgTest, TypedNumbersAndTheEditsKeysMoveTheList)
{
    AddForty();
    auto form = Form(1);
    CSelectPluDlg dialog(*form);
    Show(dialog);
    const PluListPanelForm& panel = form->GetPanel();
    // Typing 25 moves the list to PLU 25 and fills the POS code edit with 975 (1000 - 25) and the
    // search combo with its name.
    Retype(dialog, "103", "25");
    EXPECT_EQ(form->GetSelectedPluNumber(), 25u);
    EXPECT_EQ(Child<QLineEdit>(dialog, "102")->text(), "975");
    EXPECT_EQ(Child<QComboBox>(dialog, "123")->currentText(), "Beef 25");

    QLineEdit* pluNo = Child<QLineEdit>(dialog, "103");
    QTest::keyClick(pluNo, Qt::Key_Down);
    EXPECT_EQ(form->GetSelectedPluNumber(), 26u);
    EXPECT_EQ(pluNo->text(), "26");
    QTest::keyClick(pluNo, Qt::Key_PageUp);
    // PageUp moves back one row less than a page. With 15 visible rows it goes from PLU 26 to PLU
    // 26 - 14 = 12.
    const auto pageUp = static_cast<std::uint32_t>(26 - (panel.GetRowGeometry().visibleRows - 1));
    EXPECT_EQ(form->GetSelectedPluNumber(), pageUp);
    QTest::keyClick(pluNo, Qt::Key_Home);  // the edit's own key: the list stays
    EXPECT_EQ(pluNo->cursorPosition(), 0);
    EXPECT_EQ(form->GetSelectedPluNumber(), pageUp);

    // The POS code edit orders by POS code and finds by it.
    Retype(dialog, "102", "962");
    // 962 is the POS code of PLU 38 (1000 - 38), and the number edit follows the list.
    EXPECT_EQ(form->GetSelectedPluNumber(), 38u);
    EXPECT_EQ(pluNo->text(), "38");
    QTest::keyClick(Child<QLineEdit>(dialog, "102"), Qt::Key_Up);  // the next lower POS code: PLU 39
    EXPECT_EQ(form->GetSelectedPluNumber(), 39u);
}

TEST_F(SelectPluDlgTest, AClickMakesARowCurrentAndADoubleClickSelectsIt)
{
    AddForty();
    auto form = Form(1);
    CSelectPluDlg dialog(*form);
    Show(dialog);
    const PluListPanelForm& panel = form->GetPanel();
    // Row 3 must be in view for the click below to land on a row.
    ASSERT_GT(panel.GetRowGeometry().visibleRows, 4);
    QTest::mouseClick(&dialog.Panel(), Qt::LeftButton, {}, RowInView(panel, 3));
    // The list opens with PLU 1 at the top, so the fourth row in view is PLU 4.
    EXPECT_EQ(form->GetSelectedPluNumber(), 4u);
    EXPECT_TRUE(dialog.Panel().hasFocus());
    QTest::keyClick(&dialog.Panel(), Qt::Key_Down);
    EXPECT_EQ(form->GetSelectedPluNumber(), 5u);

    QScrollBar* bar = Child<QScrollBar>(dialog, "109");
    // A page step scrolls by a whole page of rows, and the panel's scroll position and the bar's
    // value must agree on it.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(panel.GetScrollPos(), static_cast<std::size_t>(panel.GetRowGeometry().visibleRows));
    EXPECT_EQ(bar->value(), panel.GetRowGeometry().visibleRows);

    QTest::mouseDClick(&dialog.Panel(), Qt::LeftButton, {}, RowInView(panel, 0));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // After the page step the top row in view is PLU visibleRows + 1, e.g. PLU 16 with 15 rows in
    // view. The double click both makes it current and accepts it as the result.
    const std::uint32_t chosen = static_cast<std::uint32_t>(panel.GetRowGeometry().visibleRows) + 1;
    EXPECT_EQ(form->GetSelectedPluNumber(), chosen);
    EXPECT_EQ(form->GetResultPlu(), static_cast<long>(chosen));
}

// Two-line rows of inactive PLUs listed in red: the current one in the palette's highlight colours, so
// that it reads as well as any other current row; the others in red.
TEST_F(SelectPluDlgTest, TheCurrentRowIsDrawnInTheHighlightColoursAnInactiveOnesToo)
{
    Add({{1, "Lamb Leg"}, {2, "Lamb Shanks"}, {3, "Lamb Loin"}});
    // PLUs 2 and 3 get control flag 1 set; these are the inactive PLUs that the settings below
    // list in red.
    for (const std::uint32_t inactive : {2u, 3u})
        dynamic_cast<CPluDefRec*>(Plus().FindRecord(inactive))->SetCtrlFlag(1, true);
    PluListSettings settings = Settings();
    settings.twoLines = true;
    settings.inactiveInRed = true;
    SelectPluForm form(&Plus(), m_departments, settings, 2);
    CSelectPluDlg dialog(form);
    Show(dialog);
    // The form opens on PLU 2, so the current row is one of the inactive ones.
    ASSERT_EQ(form.GetSelectedPluNumber(), 2u);

    // The colours drawn in a row's band, each once.
    const QImage image = dialog.Panel().grab().toImage();
    const PluListPanelForm& panel = form.GetPanel();
    // The band runs the full row height and, across, from 2 pixels in from the left to 4 in from
    // the right. The alpha byte is masked off so that only the red, green and blue are compared.
    const auto colours = [&](int row) {
        std::set<QRgb> seen;
        const int height = panel.GetRowGeometry().rowHeight;
        const int top = panel.GetArea().top + 2 + row * height;
        for (int y = top; y < top + height; ++y)
            for (int x = panel.GetArea().left + 2; x < panel.GetArea().right - 4; ++x)
                seen.insert(image.pixelColor(x, y).rgb() & 0xFFFFFF);
        return seen;
    };
    const QPalette& palette = dialog.Panel().palette();
    const QRgb red = 0xFF0000;
    // Row 1 holds PLU 2, the current inactive row. It must show both highlight colours and no red,
    // while row 2 (PLU 3, inactive but not current) shows red.
    const std::set<QRgb> current = colours(1);
    EXPECT_TRUE(current.contains(palette.color(QPalette::Highlight).rgb() & 0xFFFFFF));
    EXPECT_TRUE(current.contains(palette.color(QPalette::HighlightedText).rgb() & 0xFFFFFF));
    EXPECT_FALSE(current.contains(red));
    EXPECT_TRUE(colours(2).contains(red));
}

TEST_F(SelectPluDlgTest, EnterWithTheListFocusedSelects)
{
    AddForty();
    auto form = Form(7);
    CSelectPluDlg dialog(*form);
    Show(dialog);
    dialog.Panel().setFocus();
    // The dialog opened on PLU 7, so Enter accepts PLU 7 without anything being moved.
    QTest::keyClick(&dialog.Panel(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form->GetResultPlu(), 7);
}

TEST_F(SelectPluDlgTest, TheCombosFilterOrderAndSearchTheList)
{
    AddForty();
    auto form = Form(1);
    CSelectPluDlg dialog(*form);
    Show(dialog);
    const PluListPanelForm& panel = form->GetPanel();

    QComboBox* dept = Child<QComboBox>(dialog, "1014");
    dept->setFocus();
    // Down from the first entry picks the first department. It holds the 20 even PLUs, since n % 2
    // + 1 is 1 for even n.
    QTest::keyClick(dept, Qt::Key_Down);
    EXPECT_EQ(dept->currentText(), "01 Meat");  // the even PLUs
    EXPECT_EQ(panel.GetRowCount(), 20u);
    QComboBox* group = Child<QComboBox>(dialog, "1015");
    EXPECT_TRUE(group->isEnabled());
    EXPECT_EQ(group->count(), 3);
    group->setFocus();
    QTest::keyClick(group, Qt::Key_Down);  // "01 Beef": every even PLU is in it
    EXPECT_EQ(group->currentText(), "01 Beef");
    EXPECT_EQ(panel.GetRowCount(), 20u);
    QTest::keyClick(group, Qt::Key_Down);  // "02 Lamb": none
    // With no rows there is nothing to select, so the selected PLU is empty.
    EXPECT_EQ(panel.GetRowCount(), 0u);
    EXPECT_FALSE(form->GetSelectedPluNumber());
    dept->setFocus();
    // Up goes back to the first entry, which lists all 40 PLUs again.
    QTest::keyClick(dept, Qt::Key_Up);
    EXPECT_EQ(panel.GetRowCount(), 40u);

    QComboBox* sort = Child<QComboBox>(dialog, "1276");
    sort->setFocus();
    QTest::keyClick(sort, Qt::Key_Down);  // "Desc.": name order
    // Once the list is in name order the number edit is disabled.
    EXPECT_FALSE(Child<QLineEdit>(dialog, "103")->isEnabled());
    Child<QScrollBar>(dialog, "109")->triggerAction(QAbstractSlider::SliderToMinimum);
    // In name order the Beef names (PLUs 11 to 40) come before the Lamb ones, and "Beef 11" is the
    // lowest of them.
    EXPECT_EQ(PluListDatabase::InView(panel).front(), 11u);  // "Beef 11" first

    QComboBox* search = Child<QComboBox>(dialog, "123");
    search->setFocus();
    search->lineEdit()->selectAll();
    // The search ignores case. "lamb 1" matches only "Lamb 1" and "Lamb 10" among the names.
    QTest::keyClicks(search->lineEdit(), "lamb 1");
    EXPECT_EQ(PluListDatabase::InView(panel), (std::vector<std::uint32_t>{1, 10}));
    EXPECT_EQ(search->currentText(), "lamb 1");
    sort->setFocus();  // leaving the search combo keeps its text in the history
    EXPECT_EQ(search->count(), 1);
    EXPECT_EQ(search->itemText(0), "LAMB 1");
}

TEST_F(SelectPluDlgTest, SelectWithAnEmptyListAndATypedNumberGivesNoPlu)
{
    // No PLUs are added, so the list is empty.
    auto form = Form(1);
    CSelectPluDlg dialog(*form);
    Show(dialog);
    Retype(dialog, "103", "42");
    QTest::mouseClick(Child<QPushButton>(dialog, "1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The typed number is still returned as the result even though no listed PLU was selected.
    EXPECT_EQ(form->GetResultPlu(), 42);
    EXPECT_FALSE(form->GetSelectedPluNumber());
}

TEST_F(SelectPluDlgTest, SelectPlusPicksItsBoundsInSelectPlu)
{
    AddForty();
    // Records each prompt's text and id; answers can be queued for it.
    RecordingPrompt prompt;
    // The form is built with From 3, To 30 and a maximum of 999999, and prompt text 16390 is used
    // for the confirmation.
    SelectPluRangeForm form(3, 30, 999999, GetMessageText(16390).data(), "");
    CSelectPluRangeDlg dialog(form, MakePluPicker(&Plus(), m_departments, Settings(), nullptr));
    dialog.show();
    EXPECT_EQ(Child<QLabel>(dialog, "1064")->text(), "Select PLUs to delete");
    Child<QLineEdit>(dialog, "1060")->setText("12");
    // The picker opens on the edit's number; Down and Select take the next PLU.
    WhenModalShows([](QWidget& picker) {
        EXPECT_EQ(Child<QLineEdit>(picker, "103")->text(), "12");
        QTest::keyClick(Child<QLineEdit>(picker, "103"), Qt::Key_Down);
        QTest::mouseClick(Child<QPushButton>(picker, "1"), Qt::LeftButton);
    });
    // Button 1062 opens the picker for the From edit (1060); button 1063 below does the same for
    // the To edit (1061).
    QTest::mouseClick(Child<QPushButton>(dialog, "1062"), Qt::LeftButton);
    EXPECT_EQ(Child<QLineEdit>(dialog, "1060")->text(), "13");
    // A cancelled picker leaves the edit.
    WhenModalShows([](QWidget& picker) { QTest::mouseClick(Child<QPushButton>(picker, "2"), Qt::LeftButton); });
    QTest::mouseClick(Child<QPushButton>(dialog, "1063"), Qt::LeftButton);
    EXPECT_EQ(Child<QLineEdit>(dialog, "1061")->text(), "30");

    QTest::mouseClick(Child<QPushButton>(dialog, "1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The confirmation's text is filled in with the bounds as the edits hold them, 13 and 30.
    EXPECT_EQ(prompt.m_texts.back(), "Do you wish to delete the specified range of PLUs (PLU 13 to PLU 30)");
    EXPECT_TRUE(form.HasRange());
}

TEST_F(SelectPluDlgTest, SelectPlusWithFromAboveToEndsWithNoRange)
{
    RecordingPrompt prompt;
    SelectPluRangeForm form(10, 5, 999999, "Delete %ld to %ld?", "Select PLUs to move");
    // A picker that returns no PLU, so the bounds come only from the form.
    CSelectPluRangeDlg dialog(form, [](std::uint32_t) { return std::nullopt; });
    dialog.show();
    EXPECT_EQ(Child<QLabel>(dialog, "1064")->text(), "Select PLUs to move");
    // The first confirmation is answered Cancel, which keeps the dialog open. The second click
    // gets no queued answer and closes it.
    prompt.QueueAnswer(MessageAnswer::Cancel);
    QTest::mouseClick(Child<QPushButton>(dialog, "1"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(Child<QPushButton>(dialog, "1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{61235, 61235}));
    // From 10 is above To 5, so accepting leaves the form with no range.
    EXPECT_FALSE(form.HasRange());

    SelectPluRangeForm all(1, 5, 999999, "Delete %ld to %ld?", "");
    CSelectPluRangeDlg allDialog(all, [](std::uint32_t) { return std::nullopt; });
    allDialog.show();
    // Button 1270 accepts the dialog as a delete of every PLU.
    QTest::mouseClick(Child<QPushButton>(allDialog, "1270"), Qt::LeftButton);
    EXPECT_EQ(allDialog.result(), QDialog::Accepted);
    EXPECT_TRUE(all.IsDeleteAll());
}

TEST_F(SelectPluDlgTest, SetFieldSequenceMovesTheSelectedField)
{
    // Only field 1002 gets a name here. Field 4242 has no definition, so it is listed as
    // "Unknown".
    m_frame.AddFieldDef(FieldDefMap::Plu, 1002).m_name = "Sales Mode";
    SetFieldSequenceForm form({1005, 1002, 4242}, FieldDefSet(m_frame));
    CSetFieldSequenceDlg dialog(form, CodePage::Western);
    dialog.show();
    QListWidget* list = Child<QListWidget>(dialog, "1095");
    EXPECT_EQ(list->item(2)->text(), "Unknown");
    EXPECT_EQ(list->currentRow(), 0);
    // Button 1094 moves the current row down one place: 1005 (listed as "Unit Price") swaps with
    // 1002, giving 1002, 1005, 4242.
    QTest::mouseClick(Child<QPushButton>(dialog, "1094"), Qt::LeftButton);
    EXPECT_EQ(list->item(1)->text(), "Unit Price");
    EXPECT_EQ(list->currentRow(), 1);
    list->setCurrentRow(2);
    // Button 1093 moves row 2 (4242) up one place, giving 1002, 4242, 1005, which the form keeps
    // on OK.
    QTest::mouseClick(Child<QPushButton>(dialog, "1093"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog, "1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetFields(), (std::vector<std::uint16_t>{1002, 4242, 1005}));
}

}  // namespace
}  // namespace varnel::test
