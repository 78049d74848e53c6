// The operator dialogs driven through their widgets, over the list a frame keeps.
#include "../SettingsListSite.h"
#include "settings/OperatorList.h"
#include "settings/ui/EditOperatorDlgs.h"
#include "support/ui/GuiTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace varnel {
namespace {

// Each test starts with one operator in the list, ID 5 named Anna, so its dialog opens with the
// single row "05  Anna".
class EditOperatorDlgsTest : public test::GuiTest, public test::SettingsListSite {
protected:
    EditOperatorDlgsTest()
    {
        // The family is set before SelectScaleFontSet so that the font set it picks, and the scale
        // fonts Site() passes to the entry, come from family 10.
        m_frame.m_setup.m_defaultScaleFamily = 10;
        m_frame.SelectScaleFontSet();
        auto op = std::make_unique<COperator>();
        op->m_id = 5;
        op->m_name = "Anna";
        // SetOperator takes the unique_ptr, so the list owns the operator from here on.
        m_operators.SetOperator(std::move(op));
    }

    // Built from the frame's setup and scale fonts each time it is called, with true as its flag
    // and an empty last argument; each test hands the result to its form.
    OperatorEntrySite Site() const
    {
        return OperatorEntrySite::Of(m_frame.m_setup, true, m_frame.m_scaleFonts, {});
    }
    // Gives the item texts of the dialog's "list" in row order, so a test can compare the whole
    // list in one check; an empty list gives an empty QStringList.
    static QStringList Rows(const QWidget& dialog)
    {
        QStringList rows;
        const QListWidget* list = test::Child<QListWidget>(dialog, "list");
        for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
        return rows;
    }
    static void Click(const QWidget& dialog, const char* button)
    {
        QTest::mouseClick(test::Child<QPushButton>(dialog, button), Qt::LeftButton);
    }
    // Selecting everything first makes the keys replace the edit's text (such as "Anna" in the
    // name) instead of adding to it.
    static void Type(QWidget& dialog, const char* field, const QString& text)
    {
        QLineEdit* edit = test::Child<QLineEdit>(dialog, field);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    COperatorList m_operators;
};

TEST_F(EditOperatorDlgsTest, AddTypesAnOperatorIntoTheEntryAndTheListShowsIt)
{
    // The last argument false opens the list for editing; the pick-mode test passes true.
    EditOperatorsForm form(m_operators, m_frame, m_changes, Site(), false);
    CEditOperatorsDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_EQ(Rows(dialog), QStringList{"05  Anna"});
    // The handler has to be registered before the click that opens the entry, because that click
    // does not return until the modal entry closes.
    test::WhenModalShows([](QWidget& entry) {
        ASSERT_EQ(entry.objectName(), "editOperatorDialog");
        EXPECT_EQ(entry.windowTitle(), "Edit Operator");
        EXPECT_FALSE(test::Child<QComboBox>(entry, "font")->isEnabled());
        EXPECT_TRUE(test::Child<QLineEdit>(entry, "password")->isEnabled());
        EXPECT_EQ(test::Child<QLineEdit>(entry, "password")->maxLength(), 6);
        // Only "12" is kept from "12x"; the row then shows it padded like "05", as "12  Cy".
        Type(entry, "operatorId", "12x");  // digits only
        Type(entry, "name", "Cy");
        Type(entry, "password", "4711");
        Type(entry, "logoffTimer", "30");
        test::Child<QComboBox>(entry, "accessLevel")->setCurrentIndex(2);
        Click(entry, "ok");
    });
    Click(dialog, "add");
    // The new operator sorts after ID 5 and becomes the current row, index 1.
    EXPECT_EQ(Rows(dialog), (QStringList{"05  Anna", "12  Cy"}));
    EXPECT_EQ(test::Child<QListWidget>(dialog, "list")->currentRow(), 1);
    const COperator* cy = m_operators.Find(12);
    ASSERT_NE(cy, nullptr);
    EXPECT_EQ(cy->m_password, "4711");
    EXPECT_EQ(cy->m_logoffTimer, 30);
    EXPECT_EQ(cy->m_accessLevel, 2);
    // Releasing the collected changes produces exactly one send and one log line that names the
    // new operator's ID and name.
    ReleaseChanges(m_operators);
    ASSERT_EQ(m_document.m_sends.size(), 1u);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"G : Setup modified - Operator :  ID=12 : Cy"});
}

TEST_F(EditOperatorDlgsTest, AnIdOutOfRangeKeepsTheEntryOpenAndADoubleClickEdits)
{
    EditOperatorsForm form(m_operators, m_frame, m_changes, Site(), false);
    CEditOperatorsDlg dialog(form, CodePage::Western);
    dialog.show();
    QListWidget* list = test::Child<QListWidget>(dialog, "list");
    // Captures this so the handler can read what the recording prompt collected while the entry is
    // still open.
    test::WhenModalShows([this](QWidget& entry) {
        EXPECT_EQ(test::Child<QLineEdit>(entry, "name")->text(), "Anna");
        Type(entry, "operatorId", "0");
        Click(entry, "ok");
        // With ID 0 the OK is refused: the entry stays visible and one message is recorded before
        // the second try with 6.
        EXPECT_TRUE(entry.isVisible());
        EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{0});  // the range message
        Type(entry, "operatorId", "6");
        Click(entry, "ok");
    });
    // A single click selects Anna's row first; the double click on the same point then opens her
    // entry for editing.
    const QPoint row = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    EXPECT_EQ(Rows(dialog), QStringList{"06  Anna"});
    // Changing the ID replaces operator 5 instead of adding a copy, so only "06  Anna" remains.
    EXPECT_EQ(m_operators.Find(5), nullptr);
}

TEST_F(EditOperatorDlgsTest, InPickModeOkReadsSelectAndTheOtherButtonsAreOff)
{
    // With true the dialog picks instead of editing: OK reads "Select", the other buttons are
    // disabled, and OK accepts with the current row's ID, 5.
    EditOperatorsForm form(m_operators, m_frame, m_changes, Site(), true);
    CEditOperatorsDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_EQ(test::Child<QPushButton>(dialog, "ok")->text(), "Select");
    for (const char* button : {"add", "edit", "delete"}) EXPECT_FALSE(test::Child<QPushButton>(dialog, button)->isEnabled());
    Click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetPicked(), 5u);
}

TEST_F(EditOperatorDlgsTest, DeleteAsksAndEmptiesTheList)
{
    EditOperatorsForm form(m_operators, m_frame, m_changes, Site(), false);
    CEditOperatorsDlg dialog(form, CodePage::Western);
    dialog.show();
    // Deleting the only row empties both the widget list and the operator list; OK still accepts
    // afterwards.
    Click(dialog, "delete");
    EXPECT_TRUE(Rows(dialog).isEmpty());
    EXPECT_TRUE(m_operators.GetOperators().empty());
    Click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace varnel
