// The text import windows driven through their widgets.
#include "SettingsListSite.h"
#include "support/ui/GuiTest.h"
#include "tools/TextDefinitionLists.h"
#include "tools/ui/TextExportDlgs.h"
#include "tools/ui/TextImportDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace varnel {
namespace {

class TextImportDlgsTest : public test::GuiTest, public test::SettingsListSite {
protected:
    // oldDescLines goes into the site; true makes the settings dialog show its old description
    // lines note.
    TextImportSettingsForm::Site Site(bool oldDescLines = false)
    {
        // The data types are 2, 12 and 14, so data type index 2 below gives 14.
        return {m_frame, CharRule{}, {2, 12, 14}, oldDescLines};
    }

    CTextImportList imports;
};

// Edit and Delete act on the selected row: on an empty list, or with no row selected, they are off
// (they would do nothing); a definition added through "&Add" turns them on, deleting it off again.
void ExpectEditAndDeleteOnlyWithASelectedRow(QDialog& dialog, test::RecordingPrompt& prompt,
                                             const std::function<std::size_t()>& definitions)
{
    // The helper shows the dialog itself, so callers hand it one not yet shown.
    dialog.show();
    auto* edit = test::Child<QPushButton>(dialog, "edit");
    auto* remove = test::Child<QPushButton>(dialog, "delete");
    // Each failure names the dialog and the step, since the same helper runs on two dialogs.
    const auto expectOn = [&](bool on, const char* when) {
        EXPECT_EQ(edit->isEnabled(), on) << dialog.objectName().toStdString() << ": " << when;
        EXPECT_EQ(remove->isEnabled(), on) << dialog.objectName().toStdString() << ": " << when;
    };
    expectOn(false, "empty");
    // Clicks on the disabled buttons must do nothing: no prompt is recorded.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(prompt.m_ids.empty()) << "nothing is asked";

    // Registered before the add click, which opens the settings modal.
    test::WhenModalShows([](QWidget& settings) {
        QTest::keyClicks(test::Child<QLineEdit>(settings, "name"), "Nightly");
        QTest::mouseClick(test::Child<QPushButton>(settings, "ok"), Qt::LeftButton);
    });
    QTest::mouseClick(test::Child<QPushButton>(dialog, "add"), Qt::LeftButton);
    ASSERT_EQ(definitions(), 1u);
    // The newly added definition becomes the selected row.
    expectOn(true, "one row, selected");

    QListWidget* list = test::Child<QListWidget>(dialog, "list");
    const QRect row = list->visualItemRect(list->item(0));
    // Ctrl-click toggles the selected row off, leaving no row selected.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, row.center());
    expectOn(false, "no row selected");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    expectOn(true, "the row selected again");

    // Yes is queued for the confirmation the delete click asks.
    prompt.QueueAnswer(MessageAnswer::Yes);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(definitions(), 0u);
    expectOn(false, "the last row deleted");
}

TEST_F(TextImportDlgsTest, EditAndDeleteAreOffWhileNoDefinitionIsSelected)
{
    EditTextImportsForm importsForm(imports, m_changes, m_frame, [this] { return Site(); });
    CEditTextImportsDlg importsDialog(importsForm, CodePage::Western);
    ExpectEditAndDeleteOnlyWithASelectedRow(importsDialog, m_prompt, [this] { return imports.GetCount(); });

    CTextExportList exports;
    // The export site has no price zones and only data type 2.
    EditTextExportsForm exportsForm(exports, m_changes, m_frame, [this] {
        return TextExportSettingsForm::Site{m_frame, CharRule{}, {}, {2}};
    });
    CEditTextExportsDlg exportsDialog(exportsForm, CodePage::Western);
    // Cleared because the helper expects the prompt to have recorded nothing, and the first run
    // recorded its delete confirmation.
    m_prompt.m_ids.clear();
    ExpectEditAndDeleteOnlyWithASelectedRow(exportsDialog, m_prompt, [&exports] { return exports.GetCount(); });
}

TEST_F(TextImportDlgsTest, ADefinitionIsAddedThroughTheSettingsDialog)
{
    // Site(true) makes the old description lines note visible.
    EditTextImportsForm form(imports, m_changes, m_frame, [this] { return Site(true); });
    CEditTextImportsDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Edit Text Import Settings");
    // Queued before the add click, for the file request the specifyFile click makes.
    m_prompt.QueueSaveName(m_dir.File("host.csv"));
    test::WhenModalShows([](QWidget& settings) {
        ASSERT_EQ(settings.objectName(), "textImportSettingsDialog");
        auto* selectFile = test::Child<QPushButton>(settings, "selectFile");
        EXPECT_FALSE(selectFile->isEnabled());
        EXPECT_TRUE(test::Child<QRadioButton>(settings, "fileAtRunTime")->isChecked());
        // sendToScales starts checked, so the single click below leaves it at 0.
        EXPECT_TRUE(test::Child<QCheckBox>(settings, "sendToScales")->isChecked());
        EXPECT_TRUE(test::Child<QLabel>(settings, "oldDescLinesNote")->isVisible());
        QTest::keyClicks(test::Child<QLineEdit>(settings, "name"), "Host");
        test::Child<QRadioButton>(settings, "specifyFile")->click();
        EXPECT_TRUE(selectFile->isEnabled());
        EXPECT_EQ(selectFile->text(), "&Change File...");
        EXPECT_TRUE(test::Child<QLabel>(settings, "filePath")->text().endsWith("host.csv"));
        auto* format = test::Child<QComboBox>(settings, "format");
        // Six formats; index 1 gives TabDelimited.
        EXPECT_EQ(format->count(), 6);
        format->setCurrentIndex(1);
        // Operation index 2 gives Deletions, as index 1 gives Updates in the customize test.
        test::Child<QComboBox>(settings, "operation")->setCurrentIndex(2);
        test::Child<QComboBox>(settings, "dataType")->setCurrentIndex(2);
        test::Child<QComboBox>(settings, "descFormat")->setCurrentIndex(1);
        // Each box is clicked once: sendToScales ends off, and the other four flags are stored as
        // 1.
        for (const char* check : {"sendToScales", "includesZone", "posCode", "autoAssign", "oldDescLines"})
            test::Child<QCheckBox>(settings, check)->click();
        QTest::mouseClick(test::Child<QPushButton>(settings, "ok"), Qt::LeftButton);
    });
    QTest::mouseClick(test::Child<QPushButton>(dialog, "add"), Qt::LeftButton);
    QListWidget* list = test::Child<QListWidget>(dialog, "list");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Host");
    ASSERT_EQ(imports.GetCount(), 1u);
    const CTextImport& added = imports.GetAt(0);
    EXPECT_EQ(added.m_fileName, m_dir.File("host.csv"));
    EXPECT_EQ(added.m_selectAtRunTime, 0);
    EXPECT_EQ(added.m_format, CTextImport::TabDelimited);
    EXPECT_EQ(added.m_operation, CTextImport::Deletions);
    EXPECT_EQ(added.m_fileType, 14);
    EXPECT_EQ(added.m_descFormat, 1);
    EXPECT_EQ(added.m_sendToScales, 0);
    EXPECT_EQ(added.m_includesPriceZone, 1);
    EXPECT_EQ(added.m_usePosCode, 1);
    EXPECT_EQ(added.m_autoAssignByDept, 1);
    EXPECT_EQ(added.m_replaceBlankLines, 1);
}

TEST_F(TextImportDlgsTest, TheChoiceOfAnImportTakesTheOneDoubleClicked)
{
    for (const char* name : {"Nightly", "Weekly"}) {
        auto definition = std::make_unique<CTextImport>();
        definition->m_name = name;
        imports.Add(std::move(definition));
    }
    SelectTextImportForm form(imports, [this] { return Site(); });
    CSelectTextImportDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Select Text Import");
    EXPECT_TRUE(test::Child<QPushButton>(dialog, "customize")->isEnabled());
    QListWidget* list = test::Child<QListWidget>(dialog, "list");
    ASSERT_EQ(list->count(), 2);
    // The centre of row 1 is computed once, so the click and the double click land on the same
    // row.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    // The single click selects the row and the double click accepts it.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetChosen().m_name, "Weekly");
}

TEST_F(TextImportDlgsTest, CustomizeMakesADefinitionForTheChosenFile)
{
    auto listed = std::make_unique<CTextImport>();
    listed->m_name = "Nightly";
    imports.Add(std::move(listed));
    SelectTextImportForm form(imports, [this] { return Site(); });
    CSelectTextImportDlg dialog(form, CodePage::Western);
    dialog.show();
    m_prompt.QueueSaveName(m_dir.File("today.txt"));
    test::WhenModalShows([](QWidget& settings) {
        ASSERT_EQ(settings.objectName(), "textImportSettingsDialog");
        // Customize opens the settings dialog with neither the name field nor the oldDescLines
        // box.
        EXPECT_EQ(settings.findChild<QLineEdit*>("name"), nullptr) << "no name for a run's own definition";
        EXPECT_EQ(settings.findChild<QCheckBox*>("oldDescLines"), nullptr);
        test::Child<QComboBox>(settings, "operation")->setCurrentIndex(1);
        QTest::mouseClick(test::Child<QPushButton>(settings, "ok"), Qt::LeftButton);
    });
    // The queued name becomes the file, though no file option was clicked, and m_selectAtRunTime
    // ends at 0.
    QTest::mouseClick(test::Child<QPushButton>(dialog, "customize"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetChosen().m_fileName, m_dir.File("today.txt"));
    EXPECT_EQ(form.GetChosen().m_selectAtRunTime, 0);
    EXPECT_EQ(form.GetChosen().m_operation, CTextImport::Updates);
}

}  // namespace
}  // namespace varnel
