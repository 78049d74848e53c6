/*
 * Tests the setup commands for the host interface, e-mail settings, default line fonts and the
 * scale data directory. Each test installs its own main frame through SetMainFrame and restores
 * the previous one afterwards. Callbacks stand in for the user of each dialog. RecordingPrompt
 * records the messages shown and serves queued file names to the file choosers. The checks are
 * that settings change only after OK and, once a user is logged in, only with the update right;
 * otherwise message 61328 is shown.
 */
#include "app/SetupCommands.h"

#include "app/MainFrame.h"
#include "app/ScaleDataDirForm.h"
#include "settings/DefLineFontsForm.h"
#include "settings/HostInterfaceForm.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

class SetupCommandsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so m_frame exists when it is installed. The
    // destructor body runs before the members are destroyed, so the previous frame is back in
    // place while m_frame is still alive.
    SetupCommandsTest() { m_previous = SetMainFrame(&m_frame); }
    ~SetupCommandsTest() override { SetMainFrame(m_previous); }

    // Logs in a user whose setup rights are `permission` (view, update bits of table 1).
    void LogInWithSetupRights(std::uint8_t permission)
    {
        // Each call adds another user rather than replacing one, and makes the newest user
        // current. The second login in the line-font test therefore becomes the current user with
        // both rights.
        auto user = std::make_unique<CUserSetup>();
        user->m_name = "ann";
        // Every table's rights are cleared first, so only the setup table's rights can decide the
        // outcome.
        user->m_tablePermission.fill(0);
        user->m_tablePermission[kSetupTable] = permission;
        CUserSetupList& users = *m_frame.GetUserList();
        users.Add(std::move(user));
        users.SetCurrentUser(users.GetCount() - 1);
    }
    // A dialog that ticks every box, picks a file and ends with `ok`.
    static std::function<bool(HostInterfaceForm&)> TickEverything(bool ok)
    {
        return [ok](HostInterfaceForm& form) {
            form.Settings() = {true, true, true, true, "/srv/pos/update.txt"};
            return ok;
        };
    }

    test::TempDir m_dir;
    test::RecordingPrompt m_prompt;
    CMainFrame m_frame{m_dir.Path()};
    IMainFrame* m_previous = nullptr;
};

TEST_F(SetupCommandsTest, HostInterfaceIsStoredOnlyAfterOkAndWithTheUpdateRight)
{
    struct Case {
        const char* name;
        bool ok;
        std::optional<std::uint8_t> setupRights;  // none: nobody logged in
        bool stored;
        std::vector<MessageId> messages;
    };
    // With nobody logged in the change is stored. A user with view rights only gets 61328, and
    // nothing is stored.
    const Case cases[] = {
        {"ok, nobody logged in", true, std::nullopt, true, {}},
        {"ok, view and update", true, AccessView | AccessUpdate, true, {}},
        {"cancelled", false, std::nullopt, false, {}},
        {"ok, view only", true, AccessView, false, {61328}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame for each case, so flags stored by one case cannot carry over into the next.
        // It is installed as the main frame and restored at the end of the loop; the EXPECTs are
        // non-fatal, so that restore always runs.
        CMainFrame frame(m_dir.Path());
        IMainFrame* previous = SetMainFrame(&frame);
        if (c.setupRights) {
            auto user = std::make_unique<CUserSetup>();
            user->m_tablePermission.fill(0);
            user->m_tablePermission[kSetupTable] = *c.setupRights;
            frame.GetUserList()->Add(std::move(user));
            frame.GetUserList()->SetCurrentUser(0);
        }
        // A distinct old file makes a refused or cancelled edit visible, because it must survive.
        frame.EventLog().PosUpdateFile = "/old/pos.txt";
        m_prompt.m_ids.clear();

        EXPECT_EQ(EditHostInterface(frame, TickEverything(c.ok)), c.stored);
        const CGeneralSetup& setup = frame.GetGeneralSetup();
        // TickEverything sets every box, so all four flags are 1 together exactly when the
        // dialog's settings were stored.
        const std::uint8_t flag = c.stored ? 1 : 0;
        EXPECT_EQ(setup.m_kauriAucklandHostImport, flag);
        EXPECT_EQ(setup.m_kauriSouthIslandHostImport, flag);
        EXPECT_EQ(setup.m_totaraHostImport, flag);
        EXPECT_EQ(setup.m_posUpdateFileOutput, flag);
        const std::string file = c.stored ? "/srv/pos/update.txt" : "/old/pos.txt";
        EXPECT_EQ(frame.EventLog().PosUpdateFile, file);
        EXPECT_EQ(m_prompt.m_ids, c.messages);
        SetMainFrame(previous);
    }
}

TEST_F(SetupCommandsTest, HostInterfaceDialogStartsFromTheSettings)
{
    m_frame.GeneralSetup().m_totaraHostImport = 1;
    m_frame.GeneralSetup().m_posUpdateFileOutput = 1;
    m_frame.EventLog().PosUpdateFile = "/home/ann/a/very/long/folder/name/of/the/store/pos/update.txt";
    EditHostInterface(m_frame, [](HostInterfaceForm& form) {
        EXPECT_EQ(form.Settings(), (HostInterfaceSettings{false, false, true, true,
                                                          "/home/ann/a/very/long/folder/name/of/the/store/pos/update.txt"}));
        // The label keeps the start of the path and its file name, with "..." between them.
        // Settings() still holds the full path.
        EXPECT_EQ(form.GetFileText(), "/home/ann/a/very/long/fold.../update.txt");
        // The dialog is cancelled, so this test checks only the values the dialog starts from.
        return false;
    });
}

TEST_F(SetupCommandsTest, HostInterfaceFileChooserKeepsTheFileWhenCancelled)
{
    HostInterfaceForm form({false, false, false, false, "/srv/pos.txt"}, CharRule{});
    // A queued std::nullopt stands for a dismissed chooser: SelectFile returns false and the
    // earlier file stays.
    m_prompt.QueueSaveName(std::nullopt);
    EXPECT_FALSE(form.SelectFile());
    EXPECT_EQ(form.Settings().posUpdateFile, "/srv/pos.txt");
    m_prompt.QueueSaveName("/srv/new.txt");
    EXPECT_TRUE(form.SelectFile());
    EXPECT_EQ(form.Settings().posUpdateFile, "/srv/new.txt");
    // Both attempts asked for a Save-kind chooser, so the save dialog count is 2 whether or not a
    // name came back.
    ASSERT_EQ(m_prompt.m_fileRequests.size(), 2u);
    EXPECT_EQ(m_prompt.m_fileRequests.back().kind, FileRequest::Kind::Save);
    EXPECT_EQ(m_prompt.m_saveDialogs, 2);
}

TEST_F(SetupCommandsTest, EMailSettingsAreCopiedBackOnlyAfterOk)
{
    m_frame.EMailSettings().m_smtpServer = "mail.old";
    for (const bool ok : {false, true}) {
        // The cancelled pass runs first, so on the OK pass the callback must still find
        // "mail.old". On the cancelled pass, the m_cc it set never reaches the frame.
        EditEMailSettings(m_frame, [ok](CEMailSettings& settings) {
            EXPECT_EQ(settings.m_smtpServer, "mail.old");
            settings.m_smtpServer = "mail.new";
            settings.m_cc = "boss@shop";
            return ok;
        });
        EXPECT_EQ(m_frame.EMailSettings().m_smtpServer, ok ? "mail.new" : "mail.old");
        if (!ok) {
            EXPECT_EQ(m_frame.EMailSettings().m_cc, "");
        }
    }
}

TEST_F(SetupCommandsTest, DefaultLineFontsAreStoredAndSavedOnlyAfterOkWithTheUpdateRight)
{
    const auto chooseFont3 = [](bool ok) {
        return [ok](DefLineFontsForm& form) {
            form.CurrentSet().entries[0] = 3;
            return ok;
        };
    };
    // The order matters. A cancel changes nothing; a view-only user is refused with no setup file
    // written; the update right stores the change and saves it, which the reload from disk
    // confirms.
    EXPECT_FALSE(EditDefaultLineFonts(m_frame, chooseFont3(false)));
    EXPECT_NE(m_frame.LineFonts().m_positions[0][0], 3);
    LogInWithSetupRights(AccessView);
    EXPECT_FALSE(EditDefaultLineFonts(m_frame, chooseFont3(true)));
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61328}));
    // The file's absence shows the refusal came before any write.
    EXPECT_FALSE(RealFileSystem().Exists(m_frame.GetGeneralSetupPath()));
    LogInWithSetupRights(AccessView | AccessUpdate);
    EXPECT_TRUE(EditDefaultLineFonts(m_frame, chooseFont3(true)));
    EXPECT_EQ(m_frame.LineFonts().m_positions[0][0], 3);
    CMainFrame reloaded(m_dir.Path());
    ASSERT_TRUE(reloaded.LoadGeneralSetup(m_frame.GetGeneralSetupPath()));
    EXPECT_EQ(reloaded.LineFonts().m_positions[0][0], 3);
}

TEST_F(SetupCommandsTest, ScaleDataDirectoryTakesTheFolderOfTheChosenFileOnlyWhenOneIsChosen)
{
    ScaleDataDirForm form("/srv/scales");
    m_prompt.QueueSaveName(std::nullopt);
    EXPECT_FALSE(form.Browse());
    EXPECT_EQ(form.GetDirectory(), "/srv/scales");
    ASSERT_EQ(m_prompt.m_fileRequests.size(), 1u);
    const FileRequest& request = m_prompt.m_fileRequests[0];
    EXPECT_EQ(request.kind, FileRequest::Kind::Open);
    EXPECT_EQ(request.title, "Specify Scale Data Directory");
    // The chooser opens pre-filled with ITEM.001 and the pattern "00?", starting in the current
    // directory.
    EXPECT_EQ(request.fileName, "ITEM.001");
    EXPECT_EQ(request.defaultExtension, "00?");
    EXPECT_EQ(request.initialDirectory, "/srv/scales");

    // The directory becomes the folder part of the chosen file. A file at the root gives "/", not
    // an empty string.
    for (const auto& [file, folder] : {std::pair{"/media/usb/day2/ITEM.002", "/media/usb/day2"},
                                       std::pair{"/ITEM.001", "/"}}) {
        m_prompt.QueueSaveName(file);
        EXPECT_TRUE(form.Browse());
        EXPECT_EQ(form.GetDirectory(), folder);
    }
    // 300 characters are cut down to kMaxLength.
    form.SetDirectory(std::string(300, 'd'));
    EXPECT_EQ(form.GetDirectory().size(), ScaleDataDirForm::kMaxLength);
}

}  // namespace
}  // namespace varnel
