// The department dialogs and Change Department driven through their widgets.
#include "../SettingsListSite.h"
#include "platform/ui/QtUserPrompt.h"
#include "settings/DepartmentChoice.h"
#include "settings/MasterScaleList.h"
#include "settings/ui/EditDeptDlgs.h"
#include "settings/ui/PickerDlgs.h"
#include "support/TempDir.h"
#include "support/ui/CutTexts.h"
#include "support/ui/GuiTest.h"

#include <gmock/gmock.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace varnel {
namespace {

// The static Choices offers the same two scales for any department, and m_departments is the list
// the settings dialog edits.
class EditDeptDlgsTest : public test::GuiTest, public test::SettingsListSite {
protected:
    static void Click(QWidget& parent, const char* button)
    {
        QTest::mouseClick(test::Child<QPushButton>(parent, button), Qt::LeftButton);
    }
    static std::vector<CScaleChoice> Choices(const CMasterScale&)
    {
        // The second value is the scale id: picking row 1 yields "Deli 2" with id 12.
        return {{1, 11, "Deli 1", false}, {1, 12, "Deli 2", false}};
    }
    CMasterScaleList m_departments;
};

TEST_F(EditDeptDlgsTest, ADepartmentIsAddedWithItsDatabaseAndAScalePicked)
{
    EditDeptSettingsForm form(m_departments, m_changes, m_frame, Choices,
                              {"pld", "*.pld", "Varnel database (*.pld) |*.pld||"}, CharRule{});
    CEditDeptSettingsDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_EQ(test::Child<QLabel>(dialog, "currentNote")->text(), "*: Current department");
    // The recording prompt answers the next save-name request with this path, which the entry's
    // "change" button takes as the database.
    m_prompt.QueueSaveName("/srv/deli.pld");
    test::WhenModalShows([](QWidget& entry) {
        ASSERT_EQ(entry.objectName(), "editDeptDialog");
        QTest::keyClicks(test::Child<QLineEdit>(entry, "name"), "Deli");
        Click(entry, "change");
        EXPECT_EQ(test::Child<QLabel>(entry, "database")->text(), "/srv/deli.pld");
        test::WhenModalShows([](QWidget& picker) {
            ASSERT_EQ(picker.objectName(), "selectScaleDialog");
            test::Child<QListWidget>(picker, "list")->setCurrentRow(1);
            Click(picker, "select");
        });
        Click(entry, "addScale");
        const QListWidget* scales = test::Child<QListWidget>(entry, "scales");
        ASSERT_EQ(scales->count(), 1);
        EXPECT_EQ(scales->item(0)->text(), "Deli 2");
        Click(entry, "ok");
    });
    Click(dialog, "add");
    ASSERT_EQ(m_departments.GetDepartments().size(), 1u);
    const CMasterScale& deli = *m_departments.GetDepartments()[0];
    EXPECT_EQ(deli.m_database, "/srv/deli.pld");
    ASSERT_EQ(deli.m_scales.size(), 1u);
    EXPECT_EQ(deli.m_scales[0]->m_scaleId, 12);
    EXPECT_EQ(test::Child<QListWidget>(dialog, "list")->item(0)->text(), "Deli");
}

// "Change..." on screen takes the name of a database that is not there yet, which Change Department
// makes; a path longer than the dialog's room shows its folders shortened and the file's name whole,
// the whole path as the tool tip, and nothing of the dialog cut.
TEST_F(EditDeptDlgsTest, ChangeTakesANewDatabaseNameAndItsFileNameAlwaysShows)
{
    const test::TempDir dir;
    // Only the folders are made; the database file itself does not exist yet, which "Change..."
    // has to accept.
    const std::string folder = dir.File("databases of the store, kept apart from everything else/this year");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/Delicatessen.pld";
    CMasterScale deli;
    EditDeptForm form(deli, Choices(deli), {"pld", "*.pld", "Varnel database (*.pld) |*.pld||"}, CharRule{});
    CEditDeptDlg dialog(form, CodePage::Western);
    dialog.show();
    {
        // A real screen prompt in this scope makes "change" open an actual file dialog, and
        // ModalAnswers answers it; both end at the closing brace, before the checks run.
        const QtUserPrompt screen("Varnel");
        test::ModalAnswers modals;
        modals.Expect([&path](QWidget& chooser) {
            auto* files = qobject_cast<QFileDialog*>(&chooser);
            ASSERT_NE(files, nullptr) << test::DescribeWindow(chooser);
            test::ChooseInFileDialog(*files, QString::fromStdString(path));
        });
        Click(dialog, "change");
    }
    // Lets queued events deliver the chosen path to the label.
    test::ProcessEvents();

    EXPECT_EQ(form.GetDatabase(), path);
    const QLabel* shown = test::Child<QLabel>(dialog, "database");
    EXPECT_TRUE(shown->text().endsWith("/Delicatessen.pld")) << shown->text().toStdString();
    // A shorter text than the path shows the folders were shortened while the file name stayed
    // whole.
    EXPECT_LT(shown->text().size(), static_cast<qsizetype>(path.size())) << shown->text().toStdString();
    EXPECT_EQ(shown->toolTip().toStdString(), path);
    // No text in the dialog may be clipped by its widget.
    EXPECT_THAT(test::CutTexts(dialog), ::testing::IsEmpty());
}

TEST_F(EditDeptDlgsTest, ChangeDepartmentSelectsTheChosenRow)
{
    // Ids 3 and 5 differ from the rows' positions, so the check below tells a row apart from an
    // id.
    for (const auto& [id, name] : {std::pair{3, "Deli"}, std::pair{5, "Meat"}}) {
        auto department = std::make_unique<CMasterScale>();
        department->m_id = static_cast<std::uint16_t>(id);
        department->m_name = name;
        m_departments.Add(std::move(department));
    }
    // ChooseCurrent hands the picker to this callback and makes the chosen row's department
    // current when it reports acceptance.
    const bool selected = ChooseCurrent(m_departments, CharRule{}, [](PickerForm& picker) {
        CChangeDeptDlg dialog(picker);
        test::WhenModalShows([](QWidget& modal) {
            EXPECT_EQ(modal.windowTitle(), "Change Department");
            QListWidget* list = test::Child<QListWidget>(modal, "list");
            // The dialog opens with the first row selected.
            EXPECT_EQ(list->currentRow(), 0);
            list->setCurrentRow(1);
            Click(modal, "select");
        });
        return dialog.exec() == QDialog::Accepted;
    });
    EXPECT_TRUE(selected);
    // Row 1 is Meat, so id 5 becomes current.
    EXPECT_EQ(m_departments.GetCurrentId(), 5);
}

}  // namespace
}  // namespace varnel
