/*
 * Drives the two settings dialogs through their real widgets, found by object name. Each test
 * builds the data a dialog edits, shows the dialog, types or clicks, then checks what reached that
 * data after OK or Cancel. The host-interface test answers the dialog's file prompt from a queued
 * name. The e-mail tests check how text moves between the store's code-page bytes and the widgets'
 * Unicode text.
 */
#include "settings/EMailSettings.h"
#include "settings/HostInterfaceForm.h"
#include "settings/ui/EMailSettingsDlg.h"
#include "settings/ui/HostInterfaceDlg.h"
#include "support/RecordingPrompt.h"
#include "support/ui/GuiTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace varnel {
namespace {

class SettingsDlgTest : public test::GuiTest {
protected:
    // Finds the button child by its object name and clicks it with the left mouse button, as a
    // user would, so the dialog's own signal handling runs.
    static void Click(QWidget& dialog, const char* button)
    {
        QTest::mouseClick(test::Child<QAbstractButton>(dialog, button), Qt::LeftButton);
    }
    // Supplies the answers to the dialog's prompts. The first test shows a name queued here
    // becoming the file the select button picks.
    test::RecordingPrompt m_prompt;
};

TEST_F(SettingsDlgTest, HostInterfaceTakesTheBoxesAndTheChosenFileOnOk)
{
    HostInterfaceForm form({true, false, false, false, "/srv/pos.txt"}, CharRule{});
    CHostInterfaceDlg dialog(form);
    dialog.show();
    EXPECT_EQ(test::Child<QLabel>(dialog, "posUpdateFile")->text(), "/srv/pos.txt");
    // Each click toggles one box. Starting from {true, false, false, false}, these three clicks
    // lead to the {false, false, true, true} that is checked after OK.
    Click(dialog, "kauriAuckland");
    Click(dialog, "totara");
    Click(dialog, "posUpdateOutput");
    m_prompt.QueueSaveName("/srv/pos/a/long/way/down/the/tree/of/the/store/update.txt");
    Click(dialog, "select");
    // The label elides the middle of a long path but keeps the file name, while the form later
    // gets the full path.
    EXPECT_EQ(test::Child<QLabel>(dialog, "posUpdateFile")->text().toStdString(), "/srv/pos/a/long/way/down/t.../update.txt");
    // The boxes reach the form only with OK.
    EXPECT_TRUE(form.Settings().kauriAucklandImport);
    Click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.Settings(), (HostInterfaceSettings{false, false, true, true,
                                                      "/srv/pos/a/long/way/down/the/tree/of/the/store/update.txt"}));
}

TEST_F(SettingsDlgTest, EMailSettingsEditTheTenTextsInTheStoreCodePage)
{
    CEMailSettings settings;
    settings.m_storeId = "Caf\xE9 12";  // Windows-1252
    settings.m_bodyText2 = "line one\r\nline two";
    settings.m_reserved = "kept";
    CEMailSettingsDlg dialog(settings, CodePage::Western);
    dialog.show();
    // The stored bytes are shown as text decoded with the Western code page.
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "storeId")->text(), QString::fromUtf16(u"Café 12"));
    const std::pair<const char*, const char*> typed[] = {
        {"smtpServer", "smtp.shop"}, {"smtpUserName", "ann"}, {"smtpPassword", "pw"},
        {"from", "ann@shop"},        {"to", "head@office"},   {"cc", "boss@shop"}};
    // Types each text key by key into its line edit, so the edits see ordinary input.
    for (const auto& [name, text] : typed) QTest::keyClicks(test::Child<QLineEdit>(dialog, name), text);
    // The password shows as dots, and is stored as typed.
    EXPECT_EQ(test::Child<QLineEdit>(dialog, "smtpPassword")->echoMode(), QLineEdit::Password);
    test::Child<QPlainTextEdit>(dialog, "bodyText1")->setPlainText(QString::fromUtf16(u"Grüße"));
    Click(dialog, "ok");
    // After OK, the untouched store id comes back as the same code-page bytes, not as UTF-8.
    EXPECT_EQ(settings.m_storeId, "Caf\xE9 12");
    EXPECT_EQ(settings.m_smtpServer, "smtp.shop");
    EXPECT_EQ(settings.m_smtpUserName, "ann");
    EXPECT_EQ(settings.m_smtpPassword, "pw");
    EXPECT_EQ(settings.m_from, "ann@shop");
    EXPECT_EQ(settings.m_to, "head@office");
    EXPECT_EQ(settings.m_cc, "boss@shop");
    // The expected bytes are split into two literals because a hex escape takes every hex digit
    // after it, so the letter after the last escape would otherwise join that escape.
    EXPECT_EQ(settings.m_bodyText1, "Gr\xFC\xDF" "e");
    // A field the dialog has no widget for is left as it was.
    EXPECT_EQ(settings.m_reserved, "kept");
}

TEST_F(SettingsDlgTest, EMailSettingsCancelledChangeNothing)
{
    CEMailSettings settings;
    settings.m_to = "head@office";
    CEMailSettingsDlg dialog(settings, CodePage::Western);
    dialog.show();
    QTest::keyClicks(test::Child<QLineEdit>(dialog, "to"), ", more@office");
    Click(dialog, "cancel");
    // Cancel leaves the settings as they were, even though the edit held the extra text.
    EXPECT_EQ(settings.m_to, "head@office");
}

}  // namespace
}  // namespace varnel
