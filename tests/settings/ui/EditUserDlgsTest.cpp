// The user dialogs driven through their widgets over the frame's users.
#include "../SettingsListSite.h"
#include "../UserSheetSite.h"
#include "settings/ui/EditUserDlgs.h"
#include "settings/ui/FieldSetupDlg.h"
#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <gmock/gmock.h>

namespace varnel {
namespace {

// Each test starts with two users, "ann" and "bob", and ann is the current user.
class EditUserDlgsTest : public test::GuiTest, public test::SettingsListSite {
protected:
    EditUserDlgsTest()
    {
        for (const char* name : {"ann", "bob"}) {
            auto user = std::make_unique<CUserSetup>();
            user->m_name = name;
            Users().Add(std::move(user));
        }
        // The current user is marked with an asterisk in the list, which is why row 0 reads
        // "ann*".
        Users().SetCurrentUser(0);
    }
    CUserSetupList& Users() { return m_frame.m_access.m_users; }
    // A click on the button's left end, where a check box has its box.
    static void Click(QWidget& parent, const char* button)
    {
        // Taken as QAbstractButton so the same helper clicks push buttons and check boxes.
        QAbstractButton* target = test::Child<QAbstractButton>(parent, button);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(8, target->height() / 2));
    }

    // Built from m_frame, which the SettingsListSite base holds; bases are built before members,
    // so the frame exists here, before the constructor body adds the users.
    test::UserSheetSiteFixture m_sheetSite{m_frame};
};

TEST_F(EditUserDlgsTest, EditingAUsersGridAndRightsThroughTheSheetStoresThem)
{
    EditUsersForm form(Users(), m_changes, m_sheetSite.m_site);
    CEditUsersDlg dialog(form, CodePage::Western);
    dialog.show();
    QListWidget* list = test::Child<QListWidget>(dialog, "list");
    EXPECT_EQ(list->item(0)->text(), "ann*");
    // Bob is made current so the edit opens the sheet on row 1.
    list->setCurrentRow(1);
    test::WhenModalShows([](QWidget& sheet) {
        ASSERT_EQ(sheet.objectName(), "editUserSheet");
        EXPECT_EQ(sheet.windowTitle(), "Edit User");
        QTabWidget* pages = test::Child<QTabWidget>(sheet, "pages");
        EXPECT_EQ(pages->count(), 3);  // default system type 10: the RUX page too
        QLineEdit* name = test::Child<QLineEdit>(sheet, "name");
        name->selectAll();
        QTest::keyClicks(name, "robert");
        // Each box is clicked with its page showing: delete4 on the first page, update70 on page
        // 2, right6 on page 1; every click clears a box that was set.
        Click(sheet, "delete4");  // Extra Messages: no delete
        pages->setCurrentIndex(2);
        Click(sheet, "update70");  // Comments/Lot Msg.: no update
        pages->setCurrentIndex(1);
        Click(sheet, "right6");  // no scheduler
        Click(sheet, "ok");
    });
    Click(dialog, "edit");
    const CUserSetup& bob = Users().GetAt(1);
    EXPECT_EQ(bob.m_name, "robert");
    // The delete4 box takes delete away from tables 4, 29 and 30 alike, leaving View and Update on
    // each of them.
    for (const std::size_t table : {4, 29, 30}) EXPECT_EQ(bob.m_tablePermission[table], AccessView | AccessUpdate) << table;
    EXPECT_EQ(bob.m_tablePermission[70], AccessView | AccessDelete);
    // Table 5 has no permission at all for bob.
    EXPECT_EQ(bob.m_tablePermission[5], 0);
    EXPECT_FALSE(bob.HasRight(RightScheduler));
    // The row shows the new name without an asterisk, because bob is not the current user.
    EXPECT_EQ(list->item(1)->text(), "robert");
}

TEST_F(EditUserDlgsTest, TheFieldSwitchesAndACopiedProfileReachTheSheet)
{
    // A profile "Clerk" with View access and the batch mode right cleared; copying it later must
    // clear those boxes on the sheet.
    m_sheetSite.AddProfile("Clerk", AccessView).m_rights[RightBatchMode] = 0;
    CUserSetup& bob = Users().GetAt(1);
    EditUserForm form(bob, m_sheetSite.m_site);
    CEditUser sheet(form, CodePage::Western);
    sheet.show();
    test::WhenModalShows([](QWidget& fields) {
        ASSERT_EQ(fields.objectName(), "fieldSetupDialog");
        EXPECT_EQ(fields.windowTitle(), "User Access PLU Field Selection");
        // Clicking field1005 clears the flag at index 5 of the user's field flags.
        Click(fields, "field1005");
        Click(fields, "ok");
    });
    Click(sheet, "fieldSwitches");
    EXPECT_EQ(form.User().m_fieldFlags[5], 0);
    // Select takes the only profile, Clerk; the copy is first confirmed through
    // kMsgCopyFromProfile, and afterwards update1 and right0 are unchecked while the name stays
    // "bob".
    test::WhenModalShows([](QWidget& picker) {
        ASSERT_EQ(picker.objectName(), "selectUserProfileDialog");
        Click(picker, "select");
    });
    Click(sheet, "copyProfile");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{EditUserForm::kMsgCopyFromProfile});
    EXPECT_FALSE(test::Child<QCheckBox>(sheet, "update1")->isChecked());
    EXPECT_FALSE(test::Child<QCheckBox>(sheet, "right0")->isChecked());
    EXPECT_EQ(test::Child<QLineEdit>(sheet, "name")->text(), "bob");
}

TEST_F(EditUserDlgsTest, TheFieldSelectionTakesMoreColumnsWhereALargeFontMakesItTallerThanTheScreen)
{
    // Keeps the application font at size 12 while this test runs.
    const test::ApplicationFontSize large(12);
    EditUserForm sheet(Users().GetAt(1), m_sheetSite.m_site);
    FieldSelectionForm selection = sheet.MakeFieldSelection();
    CFieldSetupDlg dialog(selection, CodePage::Western);
    dialog.show();
    // Processing events lets the layout settle before the geometry is read.
    test::ProcessEvents();
    EXPECT_LE(dialog.frameGeometry().height(), dialog.screen()->availableGeometry().height());
    // An empty CutTexts result means no text in the dialog is clipped.
    EXPECT_THAT(test::CutTexts(dialog), ::testing::IsEmpty());
}

TEST_F(EditUserDlgsTest, RemoveAllClosesTheListAsOk)
{
    EditUsersForm form(Users(), m_changes, m_sheetSite.m_site);
    CEditUsersDlg dialog(form, CodePage::Western);
    dialog.show();
    // Remove All is confirmed through kMsgRemoveAll, then closes the list as accepted with no
    // users left.
    Click(dialog, "removeAll");
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{EditUsersForm::kMsgRemoveAll});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Users().GetCount(), 0u);
}

TEST_F(EditUserDlgsTest, TheProfileListHasNoRemoveAllAndItsOwnCaption)
{
    // With true the fixture provides profiles; the list over them has its own title and neither
    // the removeAll button nor the currentNote label, which the unshown dialog is enough to check.
    test::UserSheetSiteFixture profiles(m_frame, true);
    EditUsersForm form(profiles.m_profiles, m_changes, profiles.m_site);
    CEditUsersDlg dialog(form, CodePage::Western);
    EXPECT_EQ(dialog.windowTitle(), "Edit Default User Profiles");
    EXPECT_EQ(dialog.findChild<QPushButton*>("removeAll"), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>("currentNote"), nullptr);
}

}  // namespace
}  // namespace varnel
