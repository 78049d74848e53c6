// The scale-data list and edit dialogs on screen, driven through their real widgets: Add, Edit and
// Enter on the list open the edit dialogs, typing goes into the embedded label text editor, OK's
// refusals are answered through the prompt, tabs and the sort combo change the list, pick mode gives
// back the number chosen.
#include "ScaleDataDlgFixture.h"

#include "scaledata/EditFreeMsgNamesForm.h"
#include "scaledata/ExMsgListForm.h"
#include "scaledata/PopMsgListForm.h"
#include "scaledata/RuxDeptListForm.h"
#include "scaledata/ui/MessageTextEditDlgs.h"
#include "scaledata/ui/NameDlgs.h"
#include "scaledata/ui/ScaleDataListDlgs.h"
#include "scaledata/ui/ScaleDataListWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace varnel::test {
namespace {

// Helpers shared by the list dialog tests. All of them read the list widget 1009 and the label
// text editor by object name.
class ScaleDataDlgsTest : public ScaleDataDlgFixture {
protected:
    // The texts of one column, top to bottom, read after the dialog has sorted the list.
    static std::vector<std::string> Column(const QWidget& dialog, int column)
    {
        auto* list = Child<QTreeWidget>(dialog, "1009");
        std::vector<std::string> texts;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            texts.push_back(list->topLevelItem(row)->text(column).toStdString());
        return texts;
    }
    static void SelectRow(const QWidget& dialog, int row)
    {
        auto* list = Child<QTreeWidget>(dialog, "1009");
        list->setFocus();
        // A real mouse click at the centre of the row's rectangle selects it the way a user would,
        // so the dialog reacts as it does to a click; the dialog must already be shown for the
        // rectangle to be valid.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(row)).center());
    }
    static QWidget* Editor(const QWidget& dialog) { return Child<QWidget>(dialog, "labelTextEdit"); }
    // The modal dialog as the active window, so that the focus goes where it puts it.
    static void Activate(QWidget& modal)
    {
        QApplication::setActiveWindow(&modal);
        // Events are processed so the activation and the focus the modal sets are in place before
        // the test reads QApplication::focusWidget.
        ProcessEvents();
    }
};

TEST_F(ScaleDataDlgsTest, AddOpensEditMessageWhoseTypedTextIsStored)
{
    // Messages 1, 2 and 4 leave 3 as the first free number, which Add offers in the caption,
    // number and default name.
    AddMessage(4, 1, "Fresh");
    AddMessage(4, 2, "Frozen");
    AddMessage(4, 4, "Local");
    ExMsgListForm form(m_database, TableOf<CExMsgTb>(4), {true, false, false});
    form.SetMode(SelectionListForm::kCloseOnly);
    CExMsgListDlg dialog(form, CodePage::Western);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Select Extra Message");
    // The numbers are padded to two digits and followed by a space.
    EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"01 ", "02 ", "04 "}));
    EXPECT_FALSE(Child<QTabBar>(dialog, "1000")->isVisible());
    EXPECT_EQ(Child<QComboBox>(dialog, "1276")->currentText(), "Msg. No.");

    std::string caption, number, name, length;
    // The handler is registered before the click that opens the modal; the modal's values are
    // copied into locals so they can be checked after Click returns.
    WhenModalShows([&](QWidget& modal) {
        caption = Child<QLabel>(modal, "1057")->text().toStdString();
        number = Child<QLineEdit>(modal, "1177")->text().toStdString();
        name = Child<QLineEdit>(modal, "1047")->text().toStdString();
        Activate(modal);
        EXPECT_EQ(QApplication::focusWidget(), Editor(modal));
        QTest::keyClicks(Editor(modal), "Halal");
        QTest::keyClick(Editor(modal), Qt::Key_Return);
        QTest::keyClicks(Editor(modal), "certified");
        // The length label is read after typing, to show it was updated from its empty value.
        length = Child<QLabel>(modal, "1058")->text().toStdString();
        SetText(modal, "1047", "Halal");
        Click(modal, "ok");
    });
    Click(dialog, "122");
    EXPECT_EQ(caption, "Message #3");
    EXPECT_EQ(number, "3");
    EXPECT_EQ(name, "Message No. 3");
    EXPECT_NE(length, "Len = 0.00mm");
    const CExMsgRec* stored = TableOf<CExMsgTb>(4).FindMessage(3);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetName(), "Halal");
    // Two lines in the extra message's default line font, which prints capitals.
    EXPECT_EQ(stored->GetText(), Esc('C', '2') + "HALAL" + Esc('C', '2') + "CERTIFIED");
    // Sorted by number, the new message 3 falls between 2 and 4: Fresh, Frozen, Halal, Local.
    EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"Fresh", "Frozen", "Halal", "Local"}));
    // Adding message 3 queues exactly one request, for that number alone.
    EXPECT_EQ(TakeRequests(), std::vector<std::string>{"0 4 3-3"});
}

TEST_F(ScaleDataDlgsTest, EditMessageRefusesANumberOutOfRangeAndEscapeInItsEditorCancels)
{
    // A maximum of 99 gives the number edit two digits.
    m_frame.m_setup.m_maxExMessageNo = 99;
    AddMessage(4, 1, "Fresh");
    ExMsgListForm form(m_database, TableOf<CExMsgTb>(4), {true, false, false});
    CExMsgListDlg dialog(form, CodePage::Western);
    Show(dialog);
    SelectRow(dialog, 0);

    bool stillOpen = false;
    bool numberFocused = false;
    bool nameNext = false;
    bool pastedWhole = false;
    WhenModalShows([&](QWidget& modal) {
        Activate(modal);
        // Number 0 is refused with 61269; the second refusal, for the pasted 100, repeats the same
        // prompt.
        SetText(modal, "1177", "0");
        Click(modal, "ok");
        stillOpen = modal.isVisible();

        numberFocused = QApplication::focusWidget() == Child<QLineEdit>(modal, "1177");
        // Three digits pasted into the two-digit edit stay whole and are refused, not cut to 10.
        PasteOver(*Child<QLineEdit>(modal, "1177"), "100");
        pastedWhole = Child<QLineEdit>(modal, "1177")->text() == "100";
        Click(modal, "ok");
        stillOpen = stillOpen && modal.isVisible();
        // Tab from the number edit goes straight to the name edit 1047.
        QTest::keyClick(Child<QLineEdit>(modal, "1177"), Qt::Key_Tab);
        nameNext = QApplication::focusWidget() == Child<QLineEdit>(modal, "1047");
        SetText(modal, "1177", "7");
        Click(modal, "ok");
    });
    // Enter on the selected row 1 opens its edit dialog; saving it as 7 lists 01 and 07, and the
    // list dialog stays open.
    QTest::keyClick(Child<QTreeWidget>(dialog, "1009"), Qt::Key_Return);  // Enter on the list edits
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(numberFocused);
    EXPECT_TRUE(nameNext);
    EXPECT_TRUE(pastedWhole);
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61269, 61269}));
    EXPECT_TRUE(TableOf<CExMsgTb>(4).FindMessage(7));
    EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"01 ", "07 "}));
    EXPECT_TRUE(dialog.isVisible());

    WhenModalShows([&](QWidget& modal) {
        Activate(modal);
        QTest::keyClicks(Editor(modal), "gone");
        // Escape in the editor cancels the whole dialog, so message 2, the number Add offered, is
        // never stored.
        QTest::keyClick(Editor(modal), Qt::Key_Escape);
    });
    Click(dialog, "122");
    EXPECT_FALSE(TableOf<CExMsgTb>(4).FindMessage(2));
}

TEST_F(ScaleDataDlgsTest, FormatInEditMessageGivesTheSelectionItsDetailedSettings)
{
    AddMessage(4, 1, "Fresh");
    ExMsgListForm form(m_database, TableOf<CExMsgTb>(4), {true, false, false});
    CExMsgListDlg dialog(form, CodePage::Western);
    Show(dialog);
    SelectRow(dialog, 0);
    bool formatShown = false;
    WhenModalShows([&](QWidget& modal) {
        Activate(modal);
        formatShown = Child<QPushButton>(modal, "1124")->isVisible();
        // Shift+Right selects only the first letter, so the detailed settings apply to that
        // selection.
        QTest::keyClick(Editor(modal), Qt::Key_Right, Qt::ShiftModifier);  // the first letter
        WhenModalShows([](QWidget& detail) {
            Child<QCheckBox>(detail, "1178")->setChecked(true);  // Shadow
            Click(detail, "ok");
        });
        Click(modal, "1124");
        Click(modal, "ok");
    });
    Click(dialog, "1006");
    EXPECT_TRUE(formatShown);
    const CExMsgRec* stored = TableOf<CExMsgTb>(4).FindMessage(1);
    ASSERT_NE(stored, nullptr);
    // The stored text then contains the sequence Esc('F', '1').
    EXPECT_NE(stored->GetText().find(Esc('F', '1')), std::string::npos) << stored->GetText();
}

TEST_F(ScaleDataDlgsTest, TabsAndTheSortComboChangeTheList)
{
    AddMessage(72, 1, "zucchini");
    AddMessage(72, 2, "Apple");
    AddMessage(73, 1, "Second set");
    // Tables 72 and 73 both hold messages, which makes the tab bar appear with five tabs.
    ExMsgListForm form(m_database, TableOf<CExMsgTb>(72), {true, false, false});
    CExMsgListDlg dialog(form, CodePage::Western);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Free Messages");
    auto* tabs = Child<QTabBar>(dialog, "1000");
    ASSERT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(4), "Free Msg. #5");

    auto* sort = Child<QComboBox>(dialog, "1276");
    // Index 1 sorts by name regardless of case, so "Apple" comes before "zucchini".
    sort->setCurrentIndex(1);
    emit sort->activated(1);
    EXPECT_EQ(Column(dialog, 1), (std::vector<std::string>{"Apple", "zucchini"}));
    // Clicking tab 1 switches the list to table 73.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(Column(dialog, 1), std::vector<std::string>{"Second set"});
}

TEST_F(ScaleDataDlgsTest, PopPickListGivesBackAPredefinedNumber)
{
    m_frame.m_setup.m_defaultScaleFamily = 0;
    // Record 7 is added directly to the pop table and shows as the last row of the list.
    auto* row = dynamic_cast<CPopMsgRec*>(TableOf<CPopMsgTb>(37).GetOrAddRecord(7, CPopMsgRec::kSize));
    row->SetText(Esc('C', '0') + "Special");
    PopMsgListForm form(TableOf<CPopMsgTb>(37));
    form.SetMode(SelectionListForm::kPick);
    form.SetChosenNumber(7);
    CPopMsgListDlg dialog(form, CodePage::Western);
    Show(dialog);
    EXPECT_EQ(Column(dialog, 1).back(), "Special");
    EXPECT_EQ(Child<QPushButton>(dialog, "1")->text(), "Select");
    // In pick mode, selecting row 3 leaves buttons 1006 and 1003 disabled.
    SelectRow(dialog, 3);
    EXPECT_FALSE(Child<QPushButton>(dialog, "1006")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "1003")->isEnabled());
    auto* list = Child<QTreeWidget>(dialog, "1009");
    // A double-click on row 3 accepts the dialog and hands back 3 as the chosen number, replacing
    // the 7 set before.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(3)).center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetChosenNumber(), 3u);
}

// The document's message picker: the number chosen; Cancel gives the current number back, but
// 0xFFFFFFFF for the storage texts.
TEST_F(ScaleDataDlgsTest, SelectMessageNoGivesTheChoiceOrOnCancelWhatItsKindGives)
{
    AddMessage(4, 7, "Seven");
    // One site serves every case, so only the message type and the answer change between runs.
    const ScaleDataListSite site{m_database, {true, false, false}, CodePage::Western, nullptr};
    struct Case {
        const char* name;
        std::uint32_t type;
        bool pick;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"extra message chosen", 2, true, 7},
        {"extra message cancelled", 2, false, 5},
        {"comment cancelled", 11, false, 5},
        {"storage temperature cancelled", 12, false, 0xFFFFFFFF},
        {"storage instruction cancelled", 13, false, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = false;
        WhenModalShows([&](QWidget& modal) {
            opened = true;
            auto* list = Child<QTreeWidget>(modal, "1009");
            for (int row = 0; c.pick && row < list->topLevelItemCount(); ++row)
                if (list->topLevelItem(row)->text(0).trimmed().toUInt() == 7) SelectRow(modal, row);
            // Picking clicks button 1 with row 7 selected; the other cases close the picker with
            // Escape.
            if (c.pick) Click(modal, "1");
            else QTest::keyClick(&modal, Qt::Key_Escape);
        });
        // 5 is the current number that is passed in; after a cancel it comes back for types 2 and
        // 11, while 12 and 13 give 0xFFFFFFFF.
        EXPECT_EQ(SelectMessageNo(m_frame.m_setup, c.type, 5, site), c.expected);
        EXPECT_TRUE(opened);
    }
}

TEST_F(ScaleDataDlgsTest, EditCategoryTakesANumberAndAName)
{
    RuxDeptListForm form(TableOf<CRuxDeptTb>(82));
    CRuxDeptListDlg dialog(form, CodePage::Western);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Department");
    std::string title;
    WhenModalShows([&](QWidget& modal) {
        title = modal.windowTitle().toStdString();
        // The name is longer than the stored field, so it is kept to 26 characters, "Fruit and
        // vegetables of al", behind an Esc('C', '0') prefix.
        SetText(modal, "1004", "Fruit and vegetables of all kinds");
        // 0 and the pasted 10000 each give the same range prompt; only 3 is accepted.
        SetText(modal, "1151", "0");
        Click(modal, "ok");
        PasteOver(*Child<QLineEdit>(modal, "1151"), "10000");  // whole, not cut to 1000
        Click(modal, "ok");
        SetText(modal, "1151", "3");
        Click(modal, "ok");
    });
    Click(dialog, "122");
    EXPECT_EQ(title, "Edit Department");
    EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>(2, "Please enter an integer between 1 and 9999."));
    // The refused paste is stored neither as typed nor cut to 1000.
    EXPECT_FALSE(TableOf<CRuxDeptTb>(82).FindName(1000));
    ASSERT_TRUE(TableOf<CRuxDeptTb>(82).FindName(3));
    EXPECT_EQ(TableOf<CRuxDeptTb>(82).FindName(3)->GetName(), Esc('C', '0') + "Fruit and vegetables of al");
    EXPECT_EQ(Column(dialog, 0), std::vector<std::string>{"03"});
}

TEST_F(ScaleDataDlgsTest, FreeMessageNamesAreCutToTheFamilysLengthAndEverySetIsSent)
{
    // Family 11 gives each name edit a length of 15, so "Cooking instructions" is stored as
    // "Cooking instruc".
    m_frame.m_setup.m_defaultScaleFamily = 11;
    CEditFreeMsgNamesForm form(TableOf<CFreeMsgNameTb>(77));
    CEditFreeMsgNamesDlg dialog(form, CodePage::Western);
    Show(dialog);
    EXPECT_EQ(Child<QLineEdit>(dialog, "1150")->maxLength(), 15);
    SetText(dialog, "1151", "Cooking instructions");
    Click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(CFreeMsgNameTb::GetFreeMsgName(*TableOf<CFreeMsgNameTb>(77).FindName(2)), "Cooking instruc");
    // OK queues five requests, one for each set of free message names.
    EXPECT_EQ(TakeRequests().size(), 5u);
}

}  // namespace
}  // namespace varnel::test
