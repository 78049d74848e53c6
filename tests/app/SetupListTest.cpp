// The setup list: its lines from the frame's settings, and the command that writes and shows it.
#include "app/SetupList.h"

#include "FrameSiteFixture.h"
#include "MemoryLink.h"
#include "support/RecordingTextViewer.h"

#include <filesystem>

namespace varnel::test {
namespace {

// Matches any substring. Expected values therefore carry their padding and trailing CR LF, so they
// match whole lines rather than fragments.
bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

using SetupListTest = FrameSiteTest;

TEST_F(SetupListTest, TheListIsDatedEndsEveryLineInCrLfAndNeverHoldsThePassword)
{
    SetSetupPassword("hunter2x");
    const std::string text = BuildSetupList(frame);

    // The expected header has a fixed timestamp, so this passes only while the fixture's clock
    // gives exactly that time. Each label is padded so the colon falls in the same column.
    EXPECT_TRUE(text.starts_with("        --- Varnel Setup Data ---        03/09/2026 10:00:00\r\n"));
    EXPECT_TRUE(Holds(text, "  Max. PLU No.                        : 999999\r\n"));
    EXPECT_TRUE(Holds(text, "  Setup password                      : Enabled\r\n"));
    EXPECT_TRUE(Holds(text, "  Default database file format        : SQLite (*.MDB)\r\n"));
    EXPECT_FALSE(Holds(text, "hunter2x"));
    // Walks every line feed and requires a carriage return just before it. The at > 0 guard keeps
    // text[at - 1] in range when the text starts with a line feed. ASSERT stops at the first bare
    // line feed.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a bare line feed at " << at;
}

TEST_F(SetupListTest, LinesFollowTheSettings)
{
    struct Case {
        const char* name;
        std::function<void(CGeneralSetup&)> set;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Unnamed values behave differently by field. Family 12 and market 20 keep their lines with
    // nothing after the colon. Family 13 and start day 0 drop the line entirely. Data Save mode 0
    // drops the overwrite line, and backups off drop the backup directory line.
    const Case cases[] = {
        {"family 6, market 14", [](CGeneralSetup& s) { s.m_defaultScaleFamily = 6; s.m_market = 14; },
         {"  Default system type                 : LumenXT\r\n", "  Version                             : Sweden\r\n"},
         {}},
        {"a family and a market without names", [](CGeneralSetup& s) { s.m_defaultScaleFamily = 12; s.m_market = 20; },
         {"  Default system type                 : \r\n", "  Version                             : \r\n"},
         {}},
        {"a family past 12", [](CGeneralSetup& s) { s.m_defaultScaleFamily = 13; }, {}, {"Default system type"}},
        {"the POS check switched off",
         [](CGeneralSetup& s) { s.m_posCheckNewPlu = 1; },
         {"  POS/item code check for new PLU     : Disabled\r\n"},
         {}},
        {"no backups", [](CGeneralSetup& s) { s.m_autoBackup = 0; },
         {"  Automatic database file backup      : Disabled\r\n"},
         {"Backup directory"}},
        {"Data Save mode 2",
         [](CGeneralSetup& s) { s.m_dataSaveOpenMode = 2; s.m_overwriteExisting = 1; },
         {"  Data Save file open mode            : Import, add to current database\r\n",
          "  Overwrite existing records?         : Yes\r\n"},
         {}},
        {"Data Save mode 0", [](CGeneralSetup& s) { s.m_dataSaveOpenMode = 0; },
         {"  Data Save file open mode            : Open file but don't import\r\n"},
         {"Overwrite existing records?"}},
        {"start day 1", [](CGeneralSetup& s) { s.m_startDayOfWeek = 1; },
         {"  Start day of week                   : Sunday\r\n"},
         {}},
        {"no start day", [](CGeneralSetup& s) { s.m_startDayOfWeek = 0; }, {}, {"Start day of week"}},
        {"the PLD format", [](CGeneralSetup& s) { s.m_defaultDatabaseFormat = 0; },
         {"  Default database file format        : Norvik (*.PLD)\r\n"},
         {}},
        {"price zones off", [](CGeneralSetup& s) { s.m_priceZoneMode = 1; },
         {"Price Zone Settings:\r\n  Price zone mode:  Disabled\r\n"},
         {}},
        {"a local store of an unknown zone", [](CGeneralSetup& s) { s.m_priceZoneMode = 0; s.m_localPriceZone = 7; },
         {"  Price zone mode:  Local store\r\n"},
         {}},
        {"family 9 lists the RUX field sets", [](CGeneralSetup& s) { s.m_defaultScaleFamily = 9; },
         {"PLU Fields (RUX):\r\n", "RUX Price Fields:\r\n"},
         {}},
    };
    for (const Case& c : cases) {
        // Names the case in every failure raised inside this iteration.
        SCOPED_TRACE(c.name);
        // The setup is copied before the case changes it and restored right after the list is
        // built. This way no case's change leaks into the next one.
        const CGeneralSetup saved = frame.GetGeneralSetup();
        c.set(frame.GeneralSetup());
        const std::string text = BuildSetupList(frame);
        frame.GeneralSetup() = saved;
        for (const std::string& line : c.present) EXPECT_TRUE(Holds(text, line)) << line;
        for (const std::string& part : c.absent) EXPECT_FALSE(Holds(text, part)) << part;
    }
}

TEST_F(SetupListTest, TheProfileAndTheFieldSetsAreListed)
{
    // The profile section is absent until a PLU range exists.
    EXPECT_FALSE(Holds(BuildSetupList(frame), "PLU Profile:"));
    frame.Access().m_activePluRanges.Append(CPluRange(100, 199, "Meat"));
    auto field = std::make_unique<CLabProp>();
    field->m_name = "Unit Price";
    field->m_display = 1;
    field->m_print = 0;
    field->m_width = 6;
    // Index 1 of the PLU field map is filled. A display of 1 prints as Yes, a print of 0 as No,
    // and the width as a number.
    frame.FieldDefs(FieldDefMap::Plu)[1] = std::move(field);

    const std::string text = BuildSetupList(frame);
    // The section is a heading, a column header and a row per range, followed by a blank line.
    EXPECT_TRUE(Holds(text, "PLU Profile:\r\n        From      To  Comment\r\n         100       199  Meat\r\n\r\n"));
    EXPECT_TRUE(Holds(text, "PLU Fields:\r\n                 Name   Display  Print  Width\r\n"
                            "            Unit Price     Yes     No      6\r\n\r\n"));
}

TEST_F(SetupListTest, TheLinksAreListedAfterTheRuxSettingsAndBeforeTheUsers)
{
    // No links section appears until a link is added.
    EXPECT_FALSE(Holds(BuildSetupList(frame), "Scale Comms Setup:"));
    auto link = std::make_unique<MemoryLink>();
    link->m_linkId = 3;
    link->m_name = "Deli";
    frame.Links().Add(std::move(link));
    frame.Access().m_users.Add(std::make_unique<CUserSetup>()).m_name = "Ann";

    const std::string text = BuildSetupList(frame);
    // Link id 3 becomes the heading "Scale ID 3", with its name on the line below.
    const std::size_t links = text.find("Scale Comms Setup:\r\nScale ID 3\r\n"
                                        "  Name                                : Deli\r\n");
    ASSERT_NE(links, std::string::npos);
    // find returns npos, the largest value, when the text is missing. So a missing RUX Settings
    // heading also fails this check.
    EXPECT_LT(text.find("RUX Settings:"), links);
    EXPECT_LT(links, text.find("Users:\r\n"));
}

TEST_F(SetupListTest, TheFileIsOfferedForViewingAndAFileThatCannotBeWrittenIsTold)
{
    RecordingTextViewer viewer;
    prompt.QueueSaveName(File("setup.txt"));
    prompt.QueueAnswer(MessageAnswer::Yes);
    // With a save name and a Yes answer queued, the command writes exactly what BuildSetupList
    // gives. It asks only kViewSetupList and opens the file in the viewer once.
    EXPECT_TRUE(OnOutputSetupList(site));
    EXPECT_TRUE(ReadWholeFile(File("setup.txt")) == BuildSetupList(frame));
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{kViewSetupList}));
    EXPECT_EQ(viewer.m_shown, (std::vector<std::string>{File("setup.txt")}));

    prompt.QueueSaveName(File("setup.txt"));
    prompt.QueueAnswer(MessageAnswer::No);
    // A No answer still counts as success but opens no viewer.
    EXPECT_TRUE(OnOutputSetupList(site));
    EXPECT_EQ(viewer.m_shown.size(), 1u);

    WriteWholeFile(File("setup.txt"), "the old list");
    // Earlier prompts are cleared so only the failing run's messages are compared.
    prompt.m_ids.clear();
    prompt.QueueSaveName(File("setup.txt"));
    fs.FailAt(1, true);
    // With the file system set to fail, the command returns false. It shows kMsgFileOpenError
    // alone, leaves the earlier file's contents as they were, and opens no viewer.
    EXPECT_FALSE(OnOutputSetupList(site));
    // The failure is cleared before reading the file back, so the check reads through a working
    // file system.
    fs.FailAt(0);
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{kMsgFileOpenError}));
    EXPECT_EQ(ReadWholeFile(File("setup.txt")), "the old list");
    EXPECT_EQ(viewer.m_shown.size(), 1u);
}

}  // namespace
}  // namespace varnel::test
