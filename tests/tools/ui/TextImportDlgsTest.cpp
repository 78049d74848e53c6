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

namespace varnel {
namespace {

class TextImportDlgsTest : public test::GuiTest, public test::SettingsListSite {
protected:
    TextImportSettingsForm::Site Site(bool oldDescLines = false)
    {
        return {m_frame, CharRule{}, {2, 12, 14}, oldDescLines};
    }

    CTextImportList imports;
};

TEST_F(TextImportDlgsTest, ADefinitionIsAddedThroughTheSettingsDialog)
{
    EditTextImportsForm form(imports, m_log, m_frame, [this] { return Site(true); });
    CEditTextImportsDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Edit Text Import Settings");
    m_prompt.QueueSaveName(m_dir.File("host.csv"));
    test::WhenModalShows([](QWidget& settings) {
        ASSERT_EQ(settings.objectName(), "textImportSettingsDialog");
        auto* selectFile = test::Child<QPushButton>(settings, "selectFile");
        EXPECT_FALSE(selectFile->isEnabled());
        EXPECT_TRUE(test::Child<QRadioButton>(settings, "fileAtRunTime")->isChecked());
        EXPECT_TRUE(test::Child<QCheckBox>(settings, "sendToScales")->isChecked());
        EXPECT_TRUE(test::Child<QLabel>(settings, "oldDescLinesNote")->isVisible());
        QTest::keyClicks(test::Child<QLineEdit>(settings, "name"), "Host");
        test::Child<QRadioButton>(settings, "specifyFile")->click();
        EXPECT_TRUE(selectFile->isEnabled());
        EXPECT_EQ(selectFile->text(), "&Change File...");
        EXPECT_TRUE(test::Child<QLabel>(settings, "filePath")->text().endsWith("host.csv"));
        auto* format = test::Child<QComboBox>(settings, "format");
        EXPECT_EQ(format->count(), 6);
        format->setCurrentIndex(1);
        test::Child<QComboBox>(settings, "operation")->setCurrentIndex(2);
        test::Child<QComboBox>(settings, "dataType")->setCurrentIndex(2);
        test::Child<QComboBox>(settings, "descFormat")->setCurrentIndex(1);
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
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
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
        EXPECT_EQ(settings.findChild<QLineEdit*>("name"), nullptr) << "no name for a run's own definition";
        EXPECT_EQ(settings.findChild<QCheckBox*>("oldDescLines"), nullptr);
        test::Child<QComboBox>(settings, "operation")->setCurrentIndex(1);
        QTest::mouseClick(test::Child<QPushButton>(settings, "ok"), Qt::LeftButton);
    });
    QTest::mouseClick(test::Child<QPushButton>(dialog, "customize"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetChosen().m_fileName, m_dir.File("today.txt"));
    EXPECT_EQ(form.GetChosen().m_selectAtRunTime, 0);
    EXPECT_EQ(form.GetChosen().m_operation, CTextImport::Updates);
}

}  // namespace
}  // namespace varnel
