// The database import windows driven through their widgets.
#include "SettingsListSite.h"
#include "support/ui/GuiTest.h"
#include "tools/DbImport.h"
#include "tools/ui/DbImportDlgs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace varnel {
namespace {

// Fixture joining the GUI setup with the settings-list site, which supplies m_frame, m_prompt,
// m_changes, m_dir and the message and log helpers used below.
class DbImportDlgsTest : public test::GuiTest, public test::SettingsListSite {
protected:
    // Forms get the site through factory lambdas that call this, so each settings dialog they open
    // is handed a newly built site on the fixture's frame.
    DbImportSettingsForm::Site Site() { return {m_frame, CharRule{}, nullptr}; }

    CDbImportList imports;
};

TEST_F(DbImportDlgsTest, ADefinitionIsAddedOnceItHasANameAndItsSourceAndKindsAreTaken)
{
    EditDbImportSettingsForm form(imports, m_changes, m_frame, [this] { return Site(); });
    CEditDbImportSettingsDlg dialog(form, CodePage::Western);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Edit Database Import Settings");
    // Queued before the add click, because choosing the MDB option asks for a file at once and
    // this queued name is its answer.
    m_prompt.QueueSaveName(m_dir.File("host.mdb"));
    // First OK without a name: 61318, and the dialog comes again.
    test::WhenModalShows([](QWidget& settings) {
        // First modal: checks the defaults a new definition opens with and presses OK without a
        // name; that shows 61318 and the dialog opens again for the second handler.
        ASSERT_EQ(settings.objectName(), "dbImportSettingsDialog");
        EXPECT_TRUE(test::Child<QRadioButton>(settings, "1451")->isChecked());
        EXPECT_TRUE(test::Child<QLineEdit>(settings, "1453")->isEnabled());
        EXPECT_FALSE(test::Child<QPushButton>(settings, "1270")->isEnabled());
        EXPECT_EQ(test::Child<QLabel>(settings, "1459")->text(), "<No file specified>");
        QTest::mouseClick(test::Child<QPushButton>(settings, "ok"), Qt::LeftButton);
    });
    test::WhenModalShows([](QWidget& settings) {
        // Second modal: the name is typed before the option change, so the OK at its end has both
        // a name and a file.
        QTest::keyClicks(test::Child<QLineEdit>(settings, "1004"), "Head office");
        // "MDB File" without a file asks for one at once.
        test::Child<QRadioButton>(settings, "1454")->click();
        // The MDB option turns off 1453 and 1460 and turns on 1270, the opposite of the defaults
        // checked in the first modal.
        EXPECT_FALSE(test::Child<QLineEdit>(settings, "1453")->isEnabled());
        EXPECT_FALSE(test::Child<QPushButton>(settings, "1460")->isEnabled());
        EXPECT_TRUE(test::Child<QPushButton>(settings, "1270")->isEnabled());
        EXPECT_TRUE(test::Child<QLabel>(settings, "1459")->text().endsWith("host.mdb"));
        // Each of the five boxes is clicked exactly once, flipping it from its default.
        for (const char* check : {"1455", "1456", "1457", "1458", "1377"}) test::Child<QCheckBox>(settings, check)->click();
        QTest::mouseClick(test::Child<QPushButton>(settings, "ok"), Qt::LeftButton);
    });
    // This one click runs both queued modal handlers in turn, the refused OK and then the accepted
    // one.
    QTest::mouseClick(test::Child<QPushButton>(dialog, "add"), Qt::LeftButton);
    // Exactly one message so far: the refusal of the nameless OK.
    EXPECT_EQ(Shown(), std::vector<MessageId>{61318});
    ASSERT_EQ(m_prompt.m_fileRequests.size(), 1u);
    // The filter holds description and pattern pairs separated by pipes and ends with a double
    // pipe.
    EXPECT_EQ(m_prompt.m_fileRequests[0].filter, "MDB Database (*.mdb) |*.mdb|All Files (*.*)|*.*||");
    EXPECT_EQ(m_prompt.m_fileRequests[0].fileName, "*.mdb");
    QListWidget* list = test::Child<QListWidget>(dialog, "list");
    ASSERT_EQ(list->count(), 1);
    // List rows pad the name with trailing spaces to 30 characters.
    EXPECT_EQ(list->item(0)->text(), QString("Head office").leftJustified(30));
    ASSERT_EQ(imports.GetCount(), 1u);
    const CDbImport& added = imports.GetAt(0);
    EXPECT_EQ(added.m_name, "Head office");
    // 0 here because the MDB option replaced the default one.
    EXPECT_EQ(added.m_useOdbc, 0);
    EXPECT_EQ(added.m_mdbFile, m_dir.File("host.mdb"));
    EXPECT_EQ(added.m_importPlus, 0);
    EXPECT_EQ(added.m_importPriceChanges, 1);
    EXPECT_EQ(added.m_importExtraMessages, 1);
    EXPECT_EQ(added.m_importCoupons, 1);
    EXPECT_EQ(added.m_sendToScales, 0);

    // Deleting asks first.
    m_prompt.QueueAnswer(MessageAnswer::Yes);
    // The Yes is queued before the click because the confirmation is asked during it.
    QTest::mouseClick(test::Child<QPushButton>(dialog, "delete"), Qt::LeftButton);
    EXPECT_EQ(Shown().back(), 61390u);
    EXPECT_EQ(imports.GetCount(), 0u);
    // The log lines are checked after ReleaseChanges; they show the addition recorded as a
    // modification, then the deletion, in that order.
    ReleaseChanges();
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"G : Setup modified - Database import settings :  Head office",
                                                     "G : Setup deleted - Database import settings :  Head office"}));
}

TEST_F(DbImportDlgsTest, WithoutTheRightToChangeTheSetupTheFullDialogTakesNothing)
{
    // With view-only setup rights, the settings dialog below must refuse to take anything.
    LogInWithSetupRights(AccessView);
    auto definition = std::make_unique<CDbImport>();
    definition->m_name = "Nightly";
    imports.Add(std::move(definition));
    DbImportSettingsForm form(imports.GetAt(0), true, Site());
    CDbImportSettingsDlg dialog(form, CodePage::Western);
    dialog.show();
    test::Child<QCheckBox>(dialog, "1456")->click();
    // OK is refused: the dialog stays visible, the toggled box never reaches the result, and 61328
    // is the only message shown.
    QTest::mouseClick(test::Child<QPushButton>(dialog, "ok"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(form.GetResult().m_importPriceChanges, 0);
    EXPECT_EQ(Shown(), std::vector<MessageId>{61328});
}

TEST_F(DbImportDlgsTest, TheChoiceTakesTheDefinitionPickedOrOneMadeInTheShortDialog)
{
    // Two definitions are added so that row 1 is "Weekly".
    for (const char* name : {"Nightly", "Weekly"}) {
        auto definition = std::make_unique<CDbImport>();
        definition->m_name = name;
        imports.Add(std::move(definition));
    }
    {
        SelectDbImportForm form(imports, [this] { return Site(); });
        CSelectDbImportDlg dialog(form, CodePage::Western);
        EXPECT_EQ(dialog.windowTitle(), "Select Database Import");
        dialog.show();
        QListWidget* list = test::Child<QListWidget>(dialog, "list");
        // setCurrentRow picks by index, so row 1 is the second one added.
        list->setCurrentRow(1);
        QTest::mouseClick(test::Child<QPushButton>(dialog, "select"), Qt::LeftButton);
        EXPECT_EQ(form.GetChosen().m_name, "Weekly");
    }
    // With none on the list, the short dialog (no name) opens at once.
    CDbImportList none;
    // With an empty list the short settings dialog opens as soon as exec runs, so its handler has
    // to be registered before exec.
    SelectDbImportForm form(none, [this] { return Site(); });
    CSelectDbImportDlg dialog(form, CodePage::Western);
    test::WhenModalShows([](QWidget& settings) {
        // findChild returning nullptr shows the short dialog has no 1004 field at all.
        EXPECT_EQ(settings.findChild<QLineEdit*>("1004"), nullptr);
        QTest::keyClicks(test::Child<QLineEdit>(settings, "1453"), "DSN=Host");
        QTest::mouseClick(test::Child<QPushButton>(settings, "ok"), Qt::LeftButton);
    });
    // exec returns Accepted because the short dialog's OK both makes the definition and chooses
    // it.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(form.GetChosen().m_connect, "DSN=Host");
    // The default option was left as it was, so the typed connect text is stored with m_useOdbc at
    // 1.
    EXPECT_EQ(form.GetChosen().m_useOdbc, 1);
}

}  // namespace
}  // namespace varnel
