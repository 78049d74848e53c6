// The database and department commands against real database files in a temporary site.
#include "app/AppMessages.h"
#include "app/DatabaseCommands.h"

#include "AutomationSite.h"
#include "FrameSiteFixture.h"
#include "app/SettingsPasswordCommand.h"
#include "db/plu/PluDefTb.h"
#include "settings/UserSetup.h"

#include <algorithm>
#include <filesystem>

namespace varnel::test {
namespace {

// Fixture for the database and department commands; it adds to FrameSiteTest two probes of the
// open document and one of the scripted prompt's last message.
class DatabaseCommandsTest : public FrameSiteTest {
protected:
    // The number of PLUs in the open database; -1 when none is open.
    long OpenPluCount() const
    {
        // Returning -1 keeps "no database open" apart from an open but empty database, which
        // counts 0, as a freshly made file does in the Change Database and New Database tests.
        if (!document->IsDatabaseOpen()) return -1;
        return static_cast<long>(document->GetPluTable()->GetRecordCount());
    }
    // Empty once the document is closed, which the chooser test relies on when no database is
    // opened.
    std::string OpenPath() const { return document->GetPathName(); }
    // The last message's text holds `part`.
    ::testing::AssertionResult LastSaid(const std::string& part) const
    {
        // Only the last text is searched, so a match in an earlier message does not count; the
        // failure shows that last text, or "nothing said" when the prompt got none.
        if (!prompt.m_texts.empty() && prompt.m_texts.back().find(part) != std::string::npos)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << (prompt.m_texts.empty() ? "nothing said" : prompt.m_texts.back());
    }
};

// Open Database never creates a file: a cancel and a name that does not exist both leave the open
// database as it is, and only an existing file replaces it.
TEST_F(DatabaseCommandsTest, OpenDatabaseOpensAnExistingFileOnlyAndACancelKeepsTheOpenOne)
{
    MakePluDatabase(File("shop.pld"), {1, 2}, clock);
    MakePluDatabase(File("back.pld"), {7}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("back.pld")));

    // A queued empty name makes the next file chooser act as if cancelled.
    prompt.QueueSaveName(std::nullopt);
    EXPECT_FALSE(OnOpenDatabase(site));
    EXPECT_EQ(OpenPath(), File("back.pld"));

    // Unlike Change Database, a missing name here is refused and no empty file appears in its
    // place.
    prompt.QueueSaveName(File("missing.pld"));
    EXPECT_FALSE(OnOpenDatabase(site));
    EXPECT_FALSE(std::filesystem::exists(File("missing.pld")));
    EXPECT_EQ(OpenPath(), File("back.pld"));

    prompt.QueueSaveName(File("shop.pld"));
    EXPECT_TRUE(OnOpenDatabase(site));
    EXPECT_EQ(OpenPath(), File("shop.pld"));
    EXPECT_EQ(OpenPluCount(), 2);
    // Asserted first because back() on an empty vector would be undefined.
    ASSERT_FALSE(prompt.m_fileRequests.empty());
    EXPECT_EQ(prompt.m_fileRequests.back().kind, FileRequest::Kind::Open);
    EXPECT_EQ(prompt.m_fileRequests.back().filter, frame.GetDatabaseFileFilter().filter);
}

// Change Database opens an existing file with its records, here 3 PLUs, and makes an empty
// database only for a name that does not exist yet.
TEST_F(DatabaseCommandsTest, ChangeDatabaseMakesANewNameAndLeavesAnExistingFileAsItIs)
{
    MakePluDatabase(File("shop.pld"), {1, 2, 3}, clock);
    MakePluDatabase(File("back.pld"), {7}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("back.pld")));

    prompt.QueueSaveName(File("fresh.pld"));
    EXPECT_TRUE(OnChangeDatabase(site));
    EXPECT_EQ(OpenPath(), File("fresh.pld"));
    EXPECT_EQ(OpenPluCount(), 0);
    // The chooser does not ask to overwrite, since an existing file is opened rather than
    // replaced; New Database asks.
    EXPECT_FALSE(prompt.m_fileRequests.back().askOverwrite);

    prompt.QueueSaveName(File("shop.pld"));
    EXPECT_TRUE(OnChangeDatabase(site));
    EXPECT_EQ(OpenPluCount(), 3);
    EXPECT_GT(ui.m_titleUpdates, 0);
}

// A recent file that was moved away is told of and leaves the list, where its open made an empty
// database in its place; so does one that does not open.
TEST_F(DatabaseCommandsTest, ARecentFileThatNoLongerOpensLeavesTheListAndOneThatOpensStays)
{
    MakePluDatabase(File("shop.pld"), {1, 2}, clock);
    // A file whose bytes are no database, so its open fails for a reason other than absence.
    WriteWholeFile(File("bad.pld"), "not a database");
    RecentFileList& recent = frame.GetRun().recentFiles;
    recent.Add(File("gone.pld"));
    recent.Add(File("bad.pld"));
    recent.Add(File("shop.pld"));

    // The moved-away file gives kRecentDatabaseGone and no empty file is left behind, with no
    // database open afterwards.
    EXPECT_FALSE(OpenRecentDatabase(site, File("gone.pld")));
    EXPECT_FALSE(std::filesystem::exists(File("gone.pld")));
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{kRecentDatabaseGone});
    EXPECT_FALSE(document->IsDatabaseOpen());

    EXPECT_FALSE(OpenRecentDatabase(site, File("bad.pld")));
    // Both failures have dropped their names, so only shop.pld is left of the three.
    EXPECT_EQ(recent.Files(), std::vector<std::string>{File("shop.pld")});

    EXPECT_TRUE(OpenRecentDatabase(site, File("shop.pld")));
    EXPECT_EQ(OpenPath(), File("shop.pld"));
    // A successful open keeps the name once, with no duplicate added.
    EXPECT_EQ(recent.Files(), std::vector<std::string>{File("shop.pld")});
}

// With departments a recent file is a department's database: it opens as Change Department opens it,
// that department current, from a database of another department or from none. A file of no
// department is neither offered nor opened under the current department; without departments every
// recent file is offered.
TEST_F(DatabaseCommandsTest, ARecentFileOpensWithItsDepartmentAndOneOfNoDepartmentIsNeitherOfferedNorOpened)
{
    MakePluDatabase(File("meat.pld"), {9}, clock);
    MakePluDatabase(File("bakery.pld"), {4, 5}, clock);
    MakePluDatabase(File("other.pld"), {1}, clock);
    AddDepartment(1, "Meat", File("meat.pld"));
    // Bakery's path is spelled with "/./", so the recent name File("bakery.pld") still has to be
    // matched to it.
    AddDepartment(2, "Bakery", dir.Path() + "/./bakery.pld");
    RecentFileList& recent = frame.GetRun().recentFiles;
    recent.Add(File("other.pld"));
    recent.Add(File("bakery.pld"));
    recent.Add(File("meat.pld"));
    // other.pld belongs to no department and is left out; the rest come most recently added first,
    // meat before bakery.
    EXPECT_EQ(OfferedRecentFiles(frame), (std::vector<std::string>{File("meat.pld"), File("bakery.pld")}));

    frame.Departments().SetCurrent(1);
    ASSERT_TRUE(document->OpenDatabase(File("meat.pld")));
    // Opening bakery's file from meat's database makes Bakery, department 2, current.
    EXPECT_TRUE(OpenRecentDatabase(site, File("bakery.pld")));
    EXPECT_EQ(frame.Departments().GetCurrentId(), 2);
    EXPECT_EQ(OpenPluCount(), 2);
    EXPECT_GT(ui.m_titleUpdates, 0);

    // Refused with kRecentDatabaseOfNoDepartment while the open database and current department
    // stay; unlike a file that fails to open, other.pld keeps its place in the list.
    EXPECT_FALSE(OpenRecentDatabase(site, File("other.pld")));
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{kRecentDatabaseOfNoDepartment});
    EXPECT_TRUE(LastSaid("\"" + File("other.pld") + "\" is no department's database"));
    EXPECT_EQ(frame.Departments().GetCurrentId(), 2);
    EXPECT_EQ(OpenPluCount(), 2);
    EXPECT_NE(std::ranges::find(recent.Files(), File("other.pld")), recent.Files().end());

    // From no database open.
    document->OnCloseDocument();
    // With no database open, the recent file still selects its department, Meat.
    EXPECT_TRUE(OpenRecentDatabase(site, File("meat.pld")));
    EXPECT_EQ(frame.Departments().GetCurrentId(), 1);
    EXPECT_EQ(OpenPluCount(), 1);

    // A department's database that was moved away names its department.
    std::filesystem::remove(File("bakery.pld"));
    // The missing file is reported with kRecentDepartmentDatabaseGone naming Bakery, no empty file
    // is made, and Meat stays current.
    EXPECT_FALSE(OpenRecentDatabase(site, File("bakery.pld")));
    EXPECT_EQ(prompt.m_ids.back(), kRecentDepartmentDatabaseGone);
    EXPECT_TRUE(LastSaid("\"" + File("bakery.pld") + "\" of the department \"Bakery\" is not there any more"));
    EXPECT_FALSE(std::filesystem::exists(File("bakery.pld")));
    EXPECT_EQ(frame.Departments().GetCurrentId(), 1);

    while (!frame.Departments().GetDepartments().empty()) frame.Departments().RemoveAt(0);
    // With no departments every recent file is offered, other.pld included.
    EXPECT_EQ(OfferedRecentFiles(frame), recent.Files());
}

// Open Database and Change Database start on the format of the database the site has: the open one's,
// else the last one's, else the default format; they offer both formats in the default format's order.
// New Database starts on the default format.
TEST_F(DatabaseCommandsTest, TheDatabaseChoosersStartOnTheFormatOfTheSitesDatabase)
{
    MakePluDatabase(File("shop.pld"), {1}, clock);
    MakePluDatabase(File("back.mdb"), {2}, clock);
    struct Case {
        const char* name;
        std::uint16_t defaultFormat;  // 1: SQLite (".mdb")
        const char* open;             // none: "", with `last` the last database used
        const char* last;
        const char* start;
        const char* newStart;
    };
    // Trace "none open, the last one a .pld": default 1 would give mdb, but the last path Shop.PLD
    // matches .pld despite its case, so Open and Change start on pld while New starts on the
    // default's mdb; "shop.db" matches neither and falls back to the default.
    const Case cases[] = {
        {"nothing used yet", 1, "", "", "mdb", "mdb"},
        {"nothing used yet, Norvik default", 0, "", "", "pld", "pld"},
        {"a .pld open on a fresh site", 1, "shop.pld", "", "pld", "mdb"},
        {"an .mdb open, Norvik default", 0, "back.mdb", "", "mdb", "pld"},
        {"none open, the last one a .pld", 1, "", "Shop.PLD", "pld", "mdb"},
        {"none open, the last one an .mdb", 0, "", "back.MDB", "mdb", "pld"},
        {"none open, the last one of neither name", 1, "", "shop.db", "mdb", "mdb"},
    };
    // The two "nothing used yet" cases come first because SetLastDatabasePath is never undone
    // between cases, so any later case would see a last path.
    for (const Case& c : cases) {
        // Each case starts with no database open so the previous case's file cannot decide the
        // start format.
        document->OnCloseDocument();
        frame.GeneralSetup().m_defaultDatabaseFormat = c.defaultFormat;
        if (*c.open != '\0') ASSERT_TRUE(document->OpenDatabase(File(c.open))) << c.name;
        if (*c.last != '\0') frame.SetLastDatabasePath(File(c.last));
        prompt.m_fileRequests.clear();
        // One cancel per chooser, consumed in call order by Open, Change and New.
        for (int chooser = 0; chooser < 3; ++chooser) prompt.QueueSaveName(std::nullopt);
        EXPECT_FALSE(OnOpenDatabase(site));
        EXPECT_FALSE(OnChangeDatabase(site));
        EXPECT_FALSE(OnNewDatabase(site));
        ASSERT_EQ(prompt.m_fileRequests.size(), 3u) << c.name;
        // Only Open and Change are checked for the start format and filter; New, the third
        // request, is checked for its extension alone.
        for (std::size_t chooser = 0; chooser < 2; ++chooser) {
            const FileRequest& asked = prompt.m_fileRequests[chooser];
            EXPECT_EQ(asked.defaultExtension, c.start) << c.name << " " << asked.title;
            // For example a start of "pld" makes the proposed name "*.pld".
            EXPECT_EQ(asked.fileName, std::string("*.") + c.start) << c.name << " " << asked.title;
            EXPECT_EQ(asked.filter, frame.GetDatabaseFileFilter().filter) << c.name << " " << asked.title;
        }
        EXPECT_EQ(prompt.m_fileRequests[2].defaultExtension, c.newStart) << c.name;
        // Cancelling all three choosers leaves the case's open database, or none, exactly as
        // before.
        EXPECT_EQ(OpenPath(), *c.open == '\0' ? std::string() : File(c.open)) << c.name;
    }
}

// New Database asks before overwriting and then leaves the chosen existing file open as an empty
// database; a cancel keeps the 3 PLUs.
TEST_F(DatabaseCommandsTest, NewDatabaseReplacesTheChosenFileWithAnEmptyOne)
{
    MakePluDatabase(File("shop.pld"), {1, 2, 3}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));

    prompt.QueueSaveName(std::nullopt);
    EXPECT_FALSE(OnNewDatabase(site));
    EXPECT_EQ(OpenPluCount(), 3);

    prompt.QueueSaveName(File("shop.pld"));
    EXPECT_TRUE(OnNewDatabase(site));
    EXPECT_EQ(prompt.m_fileRequests.back().title, "Specify Database File");
    EXPECT_TRUE(prompt.m_fileRequests.back().askOverwrite);
    EXPECT_EQ(OpenPath(), File("shop.pld"));
    EXPECT_EQ(OpenPluCount(), 0);
}

TEST_F(DatabaseCommandsTest, NewDatabaseLeavesAFileAnotherOpenerHoldsAsItIsAndTheOpenDatabaseOpen)
{
    MakePluDatabase(File("shop.pld"), {1, 2, 3}, clock);
    MakePluDatabase(File("back.pld"), {7}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("back.pld")));
    const std::string before = ReadWholeFile(File("shop.pld"));
    // The handle lives to the end of the test, so its deny-write share is in force while New
    // Database tries to replace the file.
    auto held = RealFileSystem().Open(File("shop.pld"), FileAccess::ReadWrite, FileShare::DenyWrite);
    ASSERT_TRUE(held);

    prompt.QueueSaveName(File("shop.pld"));
    EXPECT_FALSE(OnNewDatabase(site));
    // kMsgFileNotSaved is the only message, and its text ends with the quoted path followed by the
    // reason.
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{kMsgFileNotSaved}));
    EXPECT_TRUE(LastSaid("Error saving file. File not saved!\n\n\"" + File("shop.pld") + "\": "));
    EXPECT_TRUE(ReadWholeFile(File("shop.pld")) == before);
    // The failed replacement leaves back.pld open rather than closing it.
    EXPECT_EQ(OpenPath(), File("back.pld"));
}

// A department whose database is missing is told of (61378) and does not stay current: the department
// before it is, over the database that stays open, so that no send goes to its scales.
TEST_F(DatabaseCommandsTest, OpenDepartmentOpensTheDepartmentsDatabaseAndTellsWhenItIsMissing)
{
    MakePluDatabase(File("deli.pld"), {4, 5}, clock);
    AddDepartment(1, "Deli", File("deli.pld"));
    AddDepartment(2, "Bakery", File("bakery.pld"));

    // No department chosen, as when the dialog is cancelled: nothing opens.
    ui.m_department.reset();
    EXPECT_FALSE(OnOpenDepartment(site));
    EXPECT_FALSE(document->IsDatabaseOpen());

    ui.m_department = 1;
    EXPECT_TRUE(OnOpenDepartment(site));
    EXPECT_EQ(OpenPath(), File("deli.pld"));
    EXPECT_EQ(OpenPluCount(), 2);
    EXPECT_EQ(frame.Departments().GetCurrentId(), 1);

    ui.m_department = 2;
    // bakery.pld was never made, so the command reports kDepartmentDatabaseMissing, makes no file
    // and leaves Deli both open and current.
    EXPECT_FALSE(OnOpenDepartment(site));
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{kDepartmentDatabaseMissing}));
    EXPECT_TRUE(LastSaid("Cannot find database file for selected department\n\n\"" + File("bakery.pld") + "\""));
    EXPECT_FALSE(std::filesystem::exists(File("bakery.pld")));
    EXPECT_EQ(OpenPath(), File("deli.pld"));
    EXPECT_EQ(frame.Departments().GetCurrentId(), 1);
}

TEST_F(DatabaseCommandsTest, ChangeDepartmentSwitchesOnlyToAnotherNamedDatabase)
{
    struct Case {
        const char* name;
        std::optional<std::uint16_t> chosen;
        std::string expectedPath;  // relative to the site
        long expectedPlus;
        bool done;
        std::uint16_t current;  // the department current after
        std::string said;       // part of the message shown; "": none
    };
    // Trace "the open database by another case": Deli's path DELI.PLD differs from the open
    // deli.pld only in case, so the command succeeds, makes Deli current and keeps the 2 PLUs open
    // without reopening; Unnamed, with an empty path, likewise only becomes current.
    const Case cases[] = {
        {"cancelled", std::nullopt, "deli.pld", 2, false, 0, ""},
        {"the open database by another case", 2, "deli.pld", 2, true, 2, ""},
        {"no database named", 3, "deli.pld", 2, true, 3, ""},
        {"another database", 1, "meat.pld", 1, true, 1, ""},
        {"a database not made yet", 4, "new.pld", 0, true, 4, ""},
        {"a database that cannot be made", 5, "deli.pld", 2, false, 0,
         "Error saving file. File not saved!\n\n\"" + File("no such folder/gone.pld") + "\": "},
    };
    MakePluDatabase(File("deli.pld"), {4, 5}, clock);
    MakePluDatabase(File("meat.pld"), {9}, clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing new.pld makes every case start without it, so "a database not made yet" always
        // creates it with 0 PLUs.
        std::filesystem::remove(File("new.pld"));
        // Current is reset to 0 before the departments are rebuilt, so each case's expected
        // current comes from the command alone.
        frame.Departments().SetCurrent(0);
        while (!frame.Departments().GetDepartments().empty()) frame.Departments().RemoveAt(0);
        AddDepartment(1, "Meat", File("meat.pld"));
        AddDepartment(2, "Deli", dir.Path() + "/DELI.PLD");
        AddDepartment(3, "Unnamed", "");
        AddDepartment(4, "New", File("new.pld"));
        AddDepartment(5, "Gone", File("no such folder/gone.pld"));
        ASSERT_TRUE(document->OpenDatabase(File("deli.pld")));
        ui.m_department = c.chosen;
        prompt.m_texts.clear();

        EXPECT_EQ(OnChangeDepartment(site), c.done);
        // A failed make must give both the not-saved text and the system's reason; every other
        // case must say nothing.
        if (c.said.empty()) EXPECT_TRUE(prompt.m_texts.empty());
        else EXPECT_TRUE(LastSaid(c.said) && LastSaid("No such file or directory"));
        EXPECT_EQ(OpenPath(), File(c.expectedPath));
        EXPECT_EQ(OpenPluCount(), c.expectedPlus);
        EXPECT_EQ(frame.Departments().GetCurrentId(), c.current);
        // Closed so the next case's open of deli.pld starts from no database.
        document->CloseDatabase();
    }
}

TEST_F(DatabaseCommandsTest, ChangeDepartmentWithoutADatabaseDoesNothing)
{
    AddDepartment(1, "Meat", File("meat.pld"));
    ui.m_department = 1;
    EXPECT_FALSE(OnChangeDepartment(site));
    // Without an open database the department dialog is never even shown and no department becomes
    // current.
    EXPECT_EQ(ui.m_departmentDialogs, 0);
    EXPECT_EQ(frame.Departments().GetCurrent(), nullptr);
}

TEST_F(DatabaseCommandsTest, ChangeDepartmentKeepsRecordingTheBatchIntoTheNewDatabase)
{
    MakePluDatabase(File("deli.pld"), {4}, clock);
    MakePluDatabase(File("meat.pld"), {9}, clock);
    AddDepartment(1, "Meat", File("meat.pld"));
    ASSERT_TRUE(document->OpenDatabase(File("deli.pld")));
    // Batch recording into changes.bch starts on deli's database before the switch.
    ASSERT_TRUE(document->GetDatabase().BeginBatch(File("changes.bch"), "Deli", false));
    ui.m_department = 1;

    EXPECT_TRUE(OnChangeDepartment(site));
    EXPECT_EQ(OpenPath(), File("meat.pld"));
    // After the switch batch mode stays on and keeps the same file, now recording meat's changes.
    EXPECT_TRUE(document->IsBatchMode());
    EXPECT_EQ(document->GetBatchFilePath(), File("changes.bch"));
}

// The batch file went with its stick while batch mode recorded: after the department's database opens,
// recording cannot go on into it, which 90433 tells with the file, the database and why; batch mode is
// then off and the titles say so.
TEST_F(DatabaseCommandsTest, ChangeDepartmentTellsWhenTheBatchCannotGoOnAndEndsBatchMode)
{
    MakePluDatabase(File("deli.pld"), {4}, clock);
    MakePluDatabase(File("meat.pld"), {9}, clock);
    AddDepartment(1, "Meat", File("meat.pld"));
    std::filesystem::create_directory(File("stick"));
    const std::string batchFile = File("stick/changes.bch");
    ASSERT_TRUE(document->OpenDatabase(File("deli.pld")));
    ASSERT_TRUE(document->GetDatabase().BeginBatch(batchFile, "Deli", false));
    // Removing the folder after BeginBatch leaves batch mode on but its file gone, so continuing
    // into the new database must fail.
    std::filesystem::remove_all(File("stick"));
    ui.m_department = 1;
    // Cleared so only the messages of this command are compared.
    prompt.m_ids.clear();

    EXPECT_TRUE(OnChangeDepartment(site));
    EXPECT_EQ(OpenPath(), File("meat.pld"));
    EXPECT_FALSE(document->IsBatchMode());
    ASSERT_EQ(prompt.m_ids, std::vector<MessageId>{CVrn3Doc::kMsgBatchNotContinued});
    const std::string& said = prompt.m_texts.back();
    EXPECT_NE(
        said.find("\"" + batchFile + "\" could not take the changes of the database \"" + File("meat.pld") + "\""),
        std::string::npos)
        << said;
    EXPECT_NE(said.find("No such file or directory"), std::string::npos) << said;
    // At least two title updates, as the titles follow both the database change and the end of
    // batch mode.
    EXPECT_GE(ui.m_titleUpdates, 2);
}

TEST_F(DatabaseCommandsTest, TheSettingsPasswordShowsOnlyToAUserWhoMayUpdateTheSetup)
{
    SetSetupPassword("secret12");
    // Written after the eight characters set above, so the expected text stays "secret12".
    frame.GeneralSetup().m_setupPassword[8] = '3';  // a ninth character is never shown
    struct Case {
        const char* name;
        std::optional<std::uint8_t> rights;  // none: nobody logged in
        std::vector<MessageId> shown;        // 0: the password's own text
    };
    const Case cases[] = {
        {"nobody logged in", std::nullopt, {0}},
        {"view and update", AccessView | AccessUpdate, {0}},
        {"view only", AccessView, {61328}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUserSetupList& users = *frame.GetUserList();
        while (users.GetCount() > 0) users.RemoveAt(0);
        if (c.rights) {
            auto user = std::make_unique<CUserSetup>();
            // Zeroing every table keeps the setup table's rights as the only ones in play.
            user->m_tablePermission.fill(0);
            user->m_tablePermission[kSetupTable] = *c.rights;
            users.Add(std::move(user));
            users.SetCurrentUser(0);
        }
        prompt.m_ids.clear();
        prompt.m_texts.clear();
        // Only the view-only user is refused; an empty optional is unequal to AccessView, so
        // nobody logged in is allowed, like view and update.
        EXPECT_EQ(OnShowSettingsPassword(frame), c.rights != AccessView);
        EXPECT_EQ(prompt.m_ids, c.shown);
        // Only the cases that show the password have a text to compare; the view-only case gets
        // message 61328 instead.
        if (c.shown.front() == 0) {
            EXPECT_EQ(prompt.m_texts.front(), "secret12");
        }
    }
}

}  // namespace
}  // namespace varnel::test
