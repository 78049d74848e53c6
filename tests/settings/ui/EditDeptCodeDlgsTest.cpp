// The department code dialogs driven through their widgets: a group code added inside the entry, and
// the list's buttons as the selection and the user's rights allow them.
#include "../SettingsListSite.h"
#include "settings/ui/EditDeptCodeDlgs.h"
#include "support/DeptCodes.h"
#include "support/ui/GuiTest.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdint>

namespace varnel {
namespace {

// Joins the widget harness with the settings site, so the dialogs get the recording frame, the
// change set and the login helper.
class EditDeptCodeDlgsTest : public test::GuiTest, public test::SettingsListSite {
protected:
    // Selecting everything first makes the typed text replace the field's contents instead of
    // adding to them.
    static void Type(QWidget& dialog, const char* field, const char* text)
    {
        QLineEdit* edit = test::Child<QLineEdit>(dialog, field);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void Click(QWidget& parent, const char* button)
    {
        QTest::mouseClick(test::Child<QPushButton>(parent, button), Qt::LeftButton);
    }
};

TEST_F(EditDeptCodeDlgsTest, ADepartmentCodeWithAGroupIsAddedThroughTheNestedDialogs)
{
    CDeptCodeList codes;
    EditDeptCodesForm form(codes, m_changes, nullptr, m_frame, DeptCodeDisplay{}, CharRule{});
    CEditDeptCodesDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_FALSE(test::Child<QPushButton>(dialog, "autoGenerate")->isEnabled());
    // The handler is registered before the click that opens the entry, and the checks after that
    // click see its results, so the click returns only once the nested dialogs are done.
    test::WhenModalShows([](QWidget& entry) {
        ASSERT_EQ(entry.objectName(), "editDeptCodeDialog");
        Type(entry, "code", "7");
        Type(entry, "name", "Bakery");
        // The range is typed backwards on purpose; the stored code holds it as 100 to 500, so the
        // ends are swapped.
        Type(entry, "from", "500");
        Type(entry, "to", "100");
        QWidget* groups = test::Child<QWidget>(entry, "groups");
        test::WhenModalShows([](QWidget& group) {
            ASSERT_EQ(group.objectName(), "editGroupCodeDialog");
            Type(group, "code", "2");
            Type(group, "name", "Bread");
            Click(group, "ok");
        });
        Click(*groups, "add");
        const QListWidget* list = test::Child<QListWidget>(*groups, "list");
        ASSERT_EQ(list->count(), 1);
        // Group rows read as code, a space, then name.
        EXPECT_EQ(list->item(0)->text(), "2 Bread");
        Click(entry, "ok");
    });
    Click(dialog, "add");
    ASSERT_EQ(codes.GetCount(), 1u);
    EXPECT_EQ(codes.GetAt(0).m_pluFrom, 100u);
    EXPECT_EQ(codes.GetAt(0).m_pluTo, 500u);
    ASSERT_EQ(codes.GetAt(0).m_groups.size(), 1u);
    EXPECT_EQ(codes.GetAt(0).m_groups[0]->m_name, "Bread");
    EXPECT_EQ(test::Child<QListWidget>(dialog, "list")->item(0)->text(), "7 Bakery");
}

// "&Edit" and "&Delete" need a selected code, and "&Delete" the right to delete the setup as well:
// a clerk who may only view and update the setup edits the selected code but never deletes it.
TEST_F(EditDeptCodeDlgsTest, EditAndDeleteNeedASelectedCodeAndDeleteTheRightToDelete)
{
    const struct {
        const char* user;
        std::uint8_t rights;
        bool deleteWhenSelected;
    } cases[] = {
        {"every right", AccessView | AccessUpdate | AccessDelete, true},
        {"no right to delete", AccessView | AccessUpdate, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // Each case adds a new clerk and makes them current, so the second case runs with only
        // view and update rights.
        LogInWithSetupRights(c.rights);
        CDeptCodeList codes;
        codes.Add(test::MakeDeptCode(5, "Deli", {}));
        EditDeptCodesForm form(codes, m_changes, nullptr, m_frame, DeptCodeDisplay{}, CharRule{});
        CEditDeptCodesDlg dialog(form, CodePage::Western);
        dialog.show();
        auto* list = test::Child<QListWidget>(dialog, "list");
        const auto expectOn = [&](bool edit, bool remove, const char* when) {
            EXPECT_EQ(test::Child<QPushButton>(dialog, "edit")->isEnabled(), edit) << when;
            EXPECT_EQ(test::Child<QPushButton>(dialog, "delete")->isEnabled(), remove) << when;
        };
        // Opening the list selects its first code, which enables the buttons at once.
        expectOn(true, c.deleteWhenSelected, "the first code selected as the list opens");
        // An invalid index clears the selection, and both buttons turn off whatever the rights.
        list->setCurrentIndex(QModelIndex());
        expectOn(false, false, "the selection cleared");
        list->setCurrentRow(0);
        expectOn(true, c.deleteWhenSelected, "the code selected again");
    }
}

}  // namespace
}  // namespace varnel
