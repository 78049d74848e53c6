// The text export windows driven through their widgets.
#include "SettingsListSite.h"
#include "support/ui/GuiTest.h"
#include "tools/TextDefinitionLists.h"
#include "tools/ui/TextExportDlgs.h"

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

class TextExportDlgsTest : public test::GuiTest, public test::SettingsListSite {
protected:
    // Site with one price zone, 5 "North", and the data types 2, 14 and 18; zone index 1 gives 5
    // and data type index 1 gives 14 in the stored definition below.
    TextExportSettingsForm::Site Site() { return {m_frame, CharRule{}, {{5, "North"}}, {2, 14, 18}}; }

    CTextExportList exports;
};

TEST_F(TextExportDlgsTest, ADefinitionIsAddedThroughTheSettingsDialog)
{
    EditTextExportsForm form(exports, m_changes, m_frame, [this] { return Site(); });
    CEditTextExportsDlg dialog(form, CodePage::Western);
    dialog.show();
    // Queued before the add click, because choosing specifyFile asks for a file at once and takes
    // this name.
    m_prompt.QueueSaveName(m_dir.File("plus.txt"));
    test::WhenModalShows([](QWidget& settings) {
        ASSERT_EQ(settings.objectName(), "textExportSettingsDialog");
        auto* zone = test::Child<QComboBox>(settings, "zone");
        auto* selectFile = test::Child<QPushButton>(settings, "selectFile");
        // The zone combo and the file button stay off until includeZone and specifyFile are
        // chosen.
        EXPECT_FALSE(zone->isEnabled());
        EXPECT_FALSE(selectFile->isEnabled());
        EXPECT_TRUE(test::Child<QRadioButton>(settings, "fileAtRunTime")->isChecked());
        // The first data type, 2, is the one with a field choice.
        EXPECT_TRUE(test::Child<QPushButton>(settings, "specifyFields")->isEnabled()) << "PLUs have a field choice";
        QTest::keyClicks(test::Child<QLineEdit>(settings, "name"), "Nightly");
        // Naming the file asks for one at once.
        test::Child<QRadioButton>(settings, "specifyFile")->click();
        EXPECT_TRUE(selectFile->isEnabled());
        EXPECT_EQ(selectFile->text(), "&Change File...");
        EXPECT_TRUE(test::Child<QLabel>(settings, "filePath")->text().endsWith("plus.txt"));
        test::Child<QCheckBox>(settings, "includeZone")->click();
        EXPECT_TRUE(zone->isEnabled());
        zone->setCurrentIndex(1);
        test::Child<QComboBox>(settings, "dataType")->setCurrentIndex(1);
        test::Child<QComboBox>(settings, "format")->setCurrentIndex(1);
        QTest::mouseClick(test::Child<QPushButton>(settings, "ok"), Qt::LeftButton);
    });
    // The add click opens the settings modal handled above and adds the definition when it is
    // accepted.
    QTest::mouseClick(test::Child<QPushButton>(dialog, "add"), Qt::LeftButton);
    QListWidget* list = test::Child<QListWidget>(dialog, "list");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "Nightly");
    ASSERT_EQ(exports.GetCount(), 1u);
    const CTextExport& added = exports.GetAt(0);
    EXPECT_EQ(added.m_filePath, m_dir.File("plus.txt"));
    // 0 because specifyFile replaced the run-time choice.
    EXPECT_EQ(added.m_selectAtRunTime, 0);
    EXPECT_EQ(added.m_priceZone, 5);
    EXPECT_EQ(added.m_includePriceZone, 1);
    EXPECT_EQ(added.m_dataType, 14);
    EXPECT_EQ(added.m_format, 1);
}

TEST_F(TextExportDlgsTest, TheChoiceOfADefinitionTakesTheOneSelected)
{
    for (const char* name : {"Nightly", "Weekly"}) {
        auto definition = std::make_unique<CTextExport>();
        definition->m_name = name;
        exports.Add(std::move(definition));
    }
    SelectTextExportForm form(exports, [this] { return Site(); });
    CSelectTextExportDlg dialog(form, CodePage::Western);
    dialog.show();
    QListWidget* list = test::Child<QListWidget>(dialog, "list");
    // Clicking the centre of row 1 in the viewport selects "Weekly" the way a user would.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QTest::mouseClick(test::Child<QPushButton>(dialog, "select"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.GetChosen().m_name, "Weekly");
}

TEST_F(TextExportDlgsTest, SpecifyFieldsRunsTheFieldChoiceAndTheOrderDialogs)
{
    // Only these three PLU fields get definitions, so 1002 has no box.
    for (const std::uint16_t fieldNo : {1001, 1005, 1026}) m_frame.AddFieldDef(FieldDefMap::Plu, fieldNo);
    TextExportSettingsForm form(CTextExport(), false, Site());
    CTextExportSettingsDlg dialog(form, CodePage::Western);
    dialog.show();
    auto* specify = test::Child<QPushButton>(dialog, "specifyFields");
    ASSERT_TRUE(specify->isEnabled());
    // The order dialog opens from the field dialog's OK, so its handler is registered inside,
    // before that click.
    test::WhenModalShows([](QWidget& fields) {
        ASSERT_EQ(fields.objectName(), "fieldSetupDialog");
        EXPECT_EQ(fields.findChild<QCheckBox*>("field1002"), nullptr) << "no definition, no box";
        auto* plu = test::Child<QCheckBox>(fields, "field1001");
        // field1001 is disabled and stays checked after clearAll, so it cannot be left out.
        EXPECT_FALSE(plu->isEnabled());
        test::Child<QPushButton>(fields, "clearAll")->click();
        EXPECT_TRUE(plu->isChecked());
        EXPECT_FALSE(test::Child<QCheckBox>(fields, "field1005")->isChecked());
        test::Child<QCheckBox>(fields, "field1026")->click();
        test::WhenModalShows([](QWidget& order) {
            auto* list = test::Child<QListWidget>(order, "1095");
            // One row, because only 1026 was ticked; 1001 does not appear in the sequence.
            EXPECT_EQ(list->count(), 1);
            QTest::mouseClick(test::Child<QPushButton>(order, "1"), Qt::LeftButton);
        });
        QTest::mouseClick(test::Child<QPushButton>(fields, "ok"), Qt::LeftButton);
    });
    QTest::mouseClick(specify, Qt::LeftButton);
    // Accept is called on the form directly, without the dialog's OK, to build the result read
    // below.
    ASSERT_TRUE(form.Accept());
    // The entries are indexed by field number less 1000: 1005 cleared gives 0 at index 5, 1026
    // ticked gives 1 at index 26.
    ASSERT_EQ(form.GetResult().m_selectedFields.size(), 102u);
    EXPECT_EQ(form.GetResult().m_selectedFields[5], 0);
    EXPECT_EQ(form.GetResult().m_selectedFields[26], 1);
    EXPECT_EQ(form.GetResult().m_fieldSequence, std::vector<std::uint16_t>{1026});
    test::Child<QComboBox>(dialog, "dataType")->setCurrentIndex(1);
    // Switching to data type 14 turns specifyFields off.
    EXPECT_FALSE(specify->isEnabled()) << "price changes have no field choice";
}

}  // namespace
}  // namespace varnel
