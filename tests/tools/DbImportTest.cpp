// Database imports from source files into ".pld" and ".mdb" databases: what each kind of row changes,
// logs and sends, what is skipped, and what a source that does not read leaves.
#include "DbImportFixture.h"

#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/store/StoreFailure.h"
#include "db/text/ScaleFontList.h"
#include "platform/Odbc.h"
#include "support/BlockedPldJournal.h"
#include "support/FaultWalk.h"
#include "tools/DbImportDesc.h"
#include "tools/DbImportSettingsForm.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

namespace varnel::test {
namespace {

// The message ids these runs return or show: kCannotLoad for a source that does not open or read,
// kNoData when no kind of row is switched on, kCompleted after a finished run.
constexpr MessageId kCannotLoad = 61221;
constexpr MessageId kNoData = 61391;
constexpr MessageId kCompleted = 61354;

// Each DbImportTest runs twice, its parameter being the extension of the database the fixture
// opens: "pld", then "mdb".
INSTANTIATE_TEST_SUITE_P(Destinations, DbImportTest, ::testing::Values("pld", "mdb"));

// A "Plus" row whose first line is in font '2', the one font the scales have.
class DbImportDescTest : public testing::Test {
protected:
    // The row starts as kRowSize zero bytes with only the first line's font set to '2'; the member
    // initializers of lines and row run before this body.
    DbImportDescTest() { row[lines.font] = '2'; }

    // Font '2' alone, so any other font code in a row ends the description there.
    static CScaleFontList FontTwo()
    {
        CScaleFont two;
        two.m_code = '2';
        return CScaleFontList({two});
    }

    const CScaleFontList fonts = FontTwo();
    const dbimport::LineColumns& lines = dbimport::plus::kLineColumns;
    std::vector<std::uint8_t> row = std::vector<std::uint8_t>(dbimport::plus::kRowSize, 0);
};

TEST_F(DbImportDescTest, LinesStopAtTheFirstFontTheScalesLackAndRepeatTheirStylesAfterTheText)
{
    // A line's font bytes sit one apart while its texts sit kLineWidth apart, as the offsets below
    // show.
    row[dbimport::StyleOffset(lines, dbimport::LineStyle::Bold, 0)] = 1;
    row[dbimport::StyleOffset(lines, dbimport::LineStyle::Underline, 0)] = 1;
    row[lines.text] = 'A';
    row[lines.text + 1] = 'B';
    row[lines.font + 1] = '3';  // no such font: the second line and all after it are left out
    row[lines.text + dbimport::kLineWidth] = 'C';
    row[lines.font + 2] = '2';
    const std::string desc = BuildDescText(row, lines, fonts, CharRule{}, 2050);
    const std::string expected = "\x1B" "C2" "\x1B" "D1" "\x1B" "D4" "AB" "\x1B" "D1" "\x1B" "D4";
    EXPECT_EQ(desc, expected);

    // The limit holds whatever the lines hold.
    EXPECT_EQ(BuildDescText(row, lines, fonts, CharRule{}, 10), expected.substr(0, 10));
}

TEST_F(DbImportDescTest, TheLimitNeverSplitsADoubleByteCharacter)
{
    const std::string_view text = "A\xA4\x40" "B";  // 'A', a Big5 character, 'B'
    std::ranges::copy(text, row.begin() + lines.text);
    // Under big5 the byte 0xA4 leads a two-byte character, as the cases show by keeping or
    // dropping 0xA4 and 0x40 together.
    const CharRule big5{CharRule::LeadBytes::From160};
    // The font code takes three bytes and 'A' the fourth; a limit of 5 would end after the lead
    // byte 0xA4, so the character is dropped and the result equals that of 4, while 6 holds both
    // its bytes and 99 the whole text.
    const struct {
        std::size_t limit;
        std::string desc;
    } cases[] = {{4, "\x1B" "C2A"}, {5, "\x1B" "C2A"}, {6, "\x1B" "C2A\xA4\x40"}, {99, "\x1B" "C2A\xA4\x40" "B"}};
    for (const auto& c : cases) EXPECT_EQ(BuildDescText(row, lines, fonts, big5, c.limit), c.desc) << c.limit;
}

// PLU 12 has a name, a code, a department and a bold second line in font '2' (character code 50,
// as 49 is '1'); PLU 13 has only a price and takes its name from the description.
TEST_P(DbImportTest, NewPlusTakeTheirRowsFixedFieldsAndLinesAndAreLoggedAndSentOnce)
{
    SourceFile source = MakeSource();
    source.AddPlu(12, {{"UnitPrice", "599"}, {"Name", "'Ham'"}, {"PosCode", "'2001234'"}, {"Dept", "7"},
                       {"DescLine1", "'Sliced'"}, {"DescFont1", "50"}, {"IsBold1", "1"}});
    source.AddPlu(13, {{"UnitPrice", "250"}});

    EXPECT_EQ(Import(), 0u);
    ASSERT_NE(Plu(12), nullptr);
    EXPECT_EQ(Plu(12)->Get(PluCol::UnitPrice), 599);
    EXPECT_EQ(Plu(12)->Get(PluCol::Name), "Ham");
    EXPECT_EQ(Plu(12)->Get(PluCol::PosCode), "2001234");
    EXPECT_EQ(Plu(12)->Get(PluCol::Dept), 7);
    EXPECT_EQ(Plu(12)->Get(PluCol::PluNo1), 12);
    // The first line "Item 12" comes from AddPlu; the bold line's style code stands before and
    // after "Sliced".
    EXPECT_EQ(Plu(12)->GetDesc(), "\x1B" "C1Item 12\x1B" "C2\x1B" "D1Sliced\x1B" "D1");
    EXPECT_EQ(Field(2, 13, "UnitPrice"), "250");
    EXPECT_EQ(Plu(13)->Get(PluCol::Name), "Item 13") << "a row without a name takes the description's";
    // Both new PLUs go in one send of two requests, each on table 2 with the PLU number as key.
    EXPECT_EQ(Sent(), (std::vector<std::tuple<std::uint32_t, std::uint16_t, std::uint32_t>>{{SendRecords, 2, 12},
                                                                                           {SendRecords, 2, 13}}));
    EXPECT_TRUE(LoggedWith("Added"));
    EXPECT_TRUE(LoggedWith("Op: <Database import>"));
    EXPECT_EQ(Shown(), (std::vector<MessageId>{kCompleted}));

    // The same rows again change nothing, so nothing is written or sent.
    frame.m_events.clear();
    // sends.m_sends still holds the first run's send, so a size of 1 means the second run sent
    // nothing.
    EXPECT_EQ(Import(), 0u);
    EXPECT_EQ(sends.m_sends.size(), 1u);
    EXPECT_FALSE(LoggedWith("Op: <Database import>"));

    // A stored file holds what memory holds.
    doc->CloseDatabase();
    ASSERT_TRUE(doc->OpenDatabase(dir.File(std::string("Shop.") + GetParam())));
    EXPECT_EQ(Plu(12)->Get(PluCol::UnitPrice), 599);
}

TEST_P(DbImportTest, PluRowsOfOtherZonesAreSkippedOutsideHeadOfficeAndBecomeZoneValuesInIt)
{
    // Zone 3 is named and field 1005 made a price-zone field of the PLU table, so a zone row has a
    // value to fill; the run's current zone is 1.
    frame.m_priceZones.SetZone(3, "Coast");
    frame.m_priceZoneFields = {1005};
    frame.AddFieldDef(FieldDefMap::Plu, 1005);
    context.currentPriceZone = 1;
    SourceFile source = MakeSource();
    // AddPlu fills the number columns not given with zeros, so this first row is of zone 0 and the
    // next of zone 3.
    source.AddPlu(20, {{"UnitPrice", "100"}});
    source.AddPlu(20, {{"UnitPrice", "130"}, {"PriceZone", "3"}});
    frame.m_setup.m_priceZoneMode = 0;
    frame.m_setup.m_localPriceZone = 1;
    // With zone mode 0 and local zone 1, Import still reports success and completes while both
    // rows are skipped.
    EXPECT_EQ(Import(), 0u);
    // Neither row is of zone 1: both are skipped, but counted.
    EXPECT_EQ(Plu(20), nullptr);
    EXPECT_EQ(Shown().back(), kCompleted);

    // In mode 2 the zone-0 row sets the PLU's own price and the zone-3 row becomes the zone value
    // of field 1005.
    frame.m_setup.m_priceZoneMode = 2;
    EXPECT_EQ(Import(), 0u);
    ASSERT_NE(Plu(20), nullptr);
    EXPECT_EQ(Plu(20)->Get(PluCol::UnitPrice), 100);
    PriceZoneEntries entries;
    ASSERT_TRUE(Plus().GetPriceZoneTable()->LoadZoneEntries(20, 3, entries));
    EXPECT_EQ(GetZoneValue(*Plu(20), entries, 1005, 3), 130);
    // The request count taken now lets the next run show it added none.
    const std::size_t sent = Sent().size();
    EXPECT_EQ(Import(), 0u);
    EXPECT_EQ(Sent().size(), sent) << "the same zone values again send nothing";
}

TEST_P(DbImportTest, PlusNumberedZeroOrAboveTheHighestAreSkippedCountedAndLogged)
{
    SourceFile source = MakeSource();
    // Both numbers are refused, 100000 being above the m_maxPluNo of 99999 the fixture sets; the
    // log counts the two rows together.
    source.AddPlu(0, {});
    source.AddPlu(100000, {});
    EXPECT_EQ(Import(), 0u);
    EXPECT_EQ(Plus().GetRecordCount(), 0u);
    EXPECT_TRUE(sends.m_sends.empty());
    EXPECT_TRUE(LoggedWith("2 rows of \"Plus\" were not imported: their numbers are not allowed here"));
    EXPECT_EQ(Shown().back(), kCompleted);
}

TEST_P(DbImportTest, MessagesChangeByWidthNameOrTextAndAnEqualRowIsLeftAlone)
{
    // PLUs are switched off, so only the extra message, table 4, and the coupon, table 8, are
    // read.
    definition.m_importPlus = 0;
    definition.m_importExtraMessages = 1;
    definition.m_importCoupons = 1;
    SourceFile source = MakeSource();
    source.AddMessage("ExtraMsg", 5, "Fresh", "Fresh today");
    source.AddMessage("Coupon", 6, "Half", "Half price");
    EXPECT_EQ(Import(), 0u);
    EXPECT_EQ(Field(4, 5, "Name"), "Fresh");
    EXPECT_EQ(Field(8, 6, "Name"), "Half");
    EXPECT_EQ(Sent(), (std::vector<std::tuple<std::uint32_t, std::uint16_t, std::uint32_t>>{{SendRecords, 4, 5},
                                                                                           {SendRecords, 8, 6}}));

    // Only the coupon changes, so the second run makes one more send holding just its request.
    source.Exec("UPDATE Coupon SET Name = 'Third'");
    EXPECT_EQ(Import(), 0u);
    EXPECT_EQ(Field(8, 6, "Name"), "Third");
    EXPECT_EQ(sends.m_sends.size(), 2u);
    EXPECT_EQ(sends.m_sends.back().requests.size(), 1u) << "the unchanged extra message is not sent again";
}

TEST_P(DbImportTest, PriceChangesSetTheMarkdownOrTheUnitPriceOfPlusThatExistAndAnEqualPriceNothing)
{
    SourceFile source = MakeSource();
    // The PLU is stored first: the price change for 31 below shows that a missing PLU is skipped,
    // not made.
    source.AddPlu(30, {{"UnitPrice", "500"}});
    ASSERT_EQ(Import(), 0u);
    definition.m_importPlus = 0;
    definition.m_importPriceChanges = 1;
    // Type 0 sets the unit price; type 1 with a mark flag of 1 sets the markdown price and the
    // flag.
    source.AddPriceChange(30, 0, 0, 450);
    source.AddPriceChange(30, 1, 0, 399, 1);
    source.AddPriceChange(31, 0, 0, 100);  // no such PLU: skipped
    // Cleared so that Sent() lists only this run's requests, one of each kind for PLU 30.
    sends.m_sends.clear();
    EXPECT_EQ(Import(), 0u);
    EXPECT_EQ(Plu(30)->Get(PluCol::UnitPrice), 450);
    EXPECT_EQ(Plu(30)->Get(PluCol::MarkPrice), 399);
    EXPECT_EQ(Plu(30)->Get(PluCol::MarkFlag), 1);
    EXPECT_EQ(Plu(31), nullptr);
    EXPECT_EQ(Sent(), (std::vector<std::tuple<std::uint32_t, std::uint16_t, std::uint32_t>>{
                          {SendPriceChanges, 2, 30}, {SendMarkdownChanges, 2, 30}}));
    // The log line gives the price before and after, here 500 and 450.
    EXPECT_TRUE(LoggedWith("Price change for PLU 30 Price=500 -> 450"));

    sends.m_sends.clear();
    // Both prices now equal the source's, so the run sends nothing.
    EXPECT_EQ(Import(), 0u);
    EXPECT_TRUE(sends.m_sends.empty());
}

// The run with each of its file calls failing in turn, once and from then on (on an ".mdb" the
// source's reads too): memory and the file as the next open finds it agree, and only what was kept is
// sent.
TEST_P(DbImportTest, EveryFailedFileCallLeavesMemoryTheFileAndTheSendsAgreeing)
{
    // The database's path, kept so that each run can reopen it and read what the file holds.
    const std::string path = doc->GetPathName();
    const auto price = [this](std::uint32_t plu) { return Field(CPluDefTb::kTableNo, plu, "UnitPrice"); };
    const auto priceInFile = [&](std::uint32_t plu) { return FieldInFile(path, CPluDefTb::kTableNo, plu, "UnitPrice"); };
    // Each store kind of this extension is walked, the multi-user switch set to match whether the
    // kind is shared.
    for (const StoreKind kind : StoreKindsOf(GetParam())) {
        SCOPED_TRACE(::testing::PrintToString(kind));
        host.m_switches.multiUser = IsShared(kind);
        // The callback runs for each call number, with the failure happening once or persisting,
        // and returns whether the fault fired.
        WalkEveryFailingCall([&](std::uint64_t call, bool persistent) {
            // Opened again each run, as after a failure the next open settles what the file holds.
            doc->CloseDatabase();
            EXPECT_TRUE(doc->OpenDatabase(path));
            const std::pair before{price(30), price(31)};
            // A price no earlier run set, so that every run changes both PLUs.
            const std::string cents = std::to_string(call * 2 + (persistent ? 1 : 0) + (IsShared(kind) ? 3000 : 1000));
            definition.m_mdbFile = dir.File("host" + cents + ".mdb");
            {
                SourceFile source(definition.m_mdbFile);
                source.AddPlu(30, {{"UnitPrice", cents}});
                source.AddPlu(31, {{"UnitPrice", cents}});
            }
            sends.m_sends.clear();
            // The fault is armed only around Import and switched off with FailAt(0) before the
            // file and memory are read back.
            storeFaults->FailAt(call, persistent);
            const MessageId result = Import(false);
            const bool fired = storeFaults->Fired();
            storeFaults->FailAt(0);

            // Each stored price must be either the new one or the one from before the run.
            const std::pair inFile{priceInFile(30), priceInFile(31)};
            for (const auto& [now, old] : {std::pair{inFile.first, before.first}, {inFile.second, before.second}})
                EXPECT_TRUE(now == cents || now == old) << "the file holds " << now;
            std::size_t kept = 0;
            // While the database stays open, memory must match the file and as many PLUs must be
            // sent as had their price changed; if it closed, nothing may be sent.
            if (doc->IsDatabaseOpen()) {
                const std::pair held{price(30), price(31)};
                EXPECT_EQ(inFile, held) << "the file as the next open finds it";
                kept = (held.first == cents && before.first != cents ? 1 : 0) +
                       (held.second == cents && before.second != cents ? 1 : 0);
                std::set<std::uint32_t> sentPlus;
                for (const auto& [sendKind, table, key] : Sent()) sentPlus.insert(key);
                EXPECT_EQ(sentPlus.size(), kept) << "what was sent";
            } else {
                EXPECT_TRUE(sends.m_sends.empty());
            }
            // Import returns 0 exactly when both PLUs were kept, and a fault that never fired must
            // leave both kept.
            EXPECT_EQ(result == 0, kept == 2) << "the run's answer";
            if (!fired) EXPECT_EQ(kept, 2u);
            return fired;
        });
    }
}

// A run the ".pld" file refuses at its commit (its folder takes no journal) logs no line of a record it
// did not keep; a run it keeps logs each record's line in the order the run stored them.
class DbImportLinesTest : public DbImportTest {};

// Only "pld": the refusal comes from blocking that database's journal.
INSTANTIATE_TEST_SUITE_P(Refusable, DbImportLinesTest, ::testing::Values("pld"));

TEST_P(DbImportLinesTest, OnlyRecordsTheDatabaseKeptAreLoggedInTheOrderStored)
{
    // PLU 30 is stored at 500 first, so the later run can update it and change its price.
    MakeSource().AddPlu(30, {{"UnitPrice", "500"}});
    ASSERT_EQ(Import(false), 0u);
    definition.m_importExtraMessages = 1;
    definition.m_importPriceChanges = 1;
    definition.m_mdbFile = dir.File("changes.mdb");
    {
        SourceFile source(definition.m_mdbFile);
        source.AddMessage("ExtraMsg", 5, "Fresh", "Fresh today");
        source.AddPlu(31, {{"UnitPrice", "250"}});
        // The same price with a new name, so the run logs it as updated; the price change then
        // moves it to 450.
        source.AddPlu(30, {{"UnitPrice", "500"}, {"Name", "'Ham'"}});
        source.AddPriceChange(30, 0, 0, 450);
    }
    const std::string path = doc->GetPathName();
    // Reopens the database, clears the log and runs the import once, with the journal blocked for
    // the run if refused; returns the run's import and price-change lines.
    const auto linesOf = [&](bool refused) {
        // Opened again, the database has let its journal go: the run's commit must make it anew.
        doc->CloseDatabase();
        EXPECT_TRUE(doc->OpenDatabase(path));
        frame.m_events.clear();
        {
            std::optional<BlockedPldJournal> blocked;
            if (refused) blocked.emplace(path);
            // A refused run returns kMsgDatabaseError instead of 0.
            EXPECT_EQ(Import(false), refused ? kMsgDatabaseError : 0u);
        }
        std::vector<std::string> lines;
        for (const auto& [kind, text] : frame.m_events)
            if (text.find("Op: <Database import>") != std::string::npos || text.starts_with("Price change"))
                lines.push_back(text);
        return lines;
    };
    // The refused run comes first and keeps nothing, so the kept run still finds PLU 31 new and
    // PLU 30 at 500.
    EXPECT_EQ(linesOf(true), std::vector<std::string>{});
    // The order is message, new PLU, updated PLU, then the price change, whose line already names
    // "Ham" from the update in the same run.
    EXPECT_EQ(linesOf(false), (std::vector<std::string>{" Op: <Database import> : Added Extra Message No. 5",
                                                        " Op: <Database import> : Added PLU No. 31",
                                                        " Op: <Database import> : Updated PLU No. 30",
                                                        "Price change for PLU 30 Price=500 -> 450 (Zone=0) (Desc. = Ham)"}));
}

TEST_P(DbImportTest, NoKindSwitchedOnStillOpensTheSourceAndSaysThereWasNoData)
{
    // Every kind is off; a source is still made, so that opening it succeeds.
    definition.m_importPlus = 0;
    MakeSource();
    EXPECT_EQ(Import(), 0u);
    EXPECT_EQ(Shown(), (std::vector<MessageId>{kNoData}));

    // A source that does not open is still a failure.
    definition.m_mdbFile = dir.File("none.mdb");
    // A path with no file there fails to open, and the result is kCannotLoad, not kNoData.
    EXPECT_EQ(Import(), kCannotLoad);
}

TEST_P(DbImportTest, ASourceThatDoesNotReadChangesNothingAndSaysWhy)
{
    SourceFile good = MakeSource();
    good.AddPlu(40, {});
    ASSERT_EQ(Import(), 0u);
    // A copy of PLU 40's description, against which each failed case is compared.
    const std::string before = Plu(40)->GetDesc().data();

    const struct {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* said;  // part of the message shown; empty: 61221's own text
    } cases[] = {
        {"missing", [](const std::string&) {}, "unable to open"},
        {"", [](const std::string&) {}, "No database file is specified."},
        {"not a database", [](const std::string& path) { WriteWholeFile(path, std::string(4096, 'x')); },
         "not a database"},
        {"old version", [](const std::string& path) { SourceFile(path, 111); }, "Unsupported file version"},
        {"no Plus table", [](const std::string& path) { SourceFile(path, 110, false); }, "no such table: Plus"},
        {"a view",
         [](const std::string& path) {
             // The view offers a Plu_No of 40 and a UnitPrice, but being a view refuses the source
             // whatever its columns.
             SourceFile source(path);
             source.Exec("DROP TABLE Plus");
             source.Exec("CREATE VIEW Plus AS SELECT 40 AS Plu_No, 9 AS UnitPrice");
         },
         "it is a view, not a table"},
        {"text prices",
         [](const std::string& path) {
             SourceFile source(path);
             // UnitPrice is rebuilt as a TEXT column, the old one kept under another name, so only
             // the type is wrong.
             source.Exec("ALTER TABLE Plus RENAME COLUMN UnitPrice TO Old");
             source.Exec("ALTER TABLE Plus ADD COLUMN UnitPrice TEXT");
         },
         "\"UnitPrice\" has the type TEXT"},
        {"no key", [](const std::string& path) { SourceFile(path).Exec("ALTER TABLE Plus RENAME COLUMN Plu_No TO Number"); },
         "it lacks columns the import needs: \"Plu_No\""},
    };
    for (const auto& c : cases) {
        // The empty name stands for an unset path, giving "No database file is specified." rather
        // than a missing file.
        const std::string path = *c.name == '\0' ? std::string() : dir.File(std::string(c.name) + ".mdb");
        c.make(path);
        definition.m_mdbFile = path;
        // Cleared so that back() is the text this case showed.
        prompt.m_texts.clear();
        EXPECT_EQ(Import(), kCannotLoad) << c.name;
        ASSERT_FALSE(prompt.m_texts.empty()) << c.name;
        EXPECT_NE(prompt.m_texts.back().find(c.said), std::string::npos) << c.name << ": " << prompt.m_texts.back();
        // Each case leaves the one PLU and its description as the good source made them.
        EXPECT_EQ(Plus().GetRecordCount(), 1u) << c.name;
        EXPECT_EQ(std::string(Plu(40)->GetDesc()), before) << c.name;
    }
    // Unattended, nothing is shown.
    const std::size_t shown = Shown().size();
    EXPECT_EQ(Import(false), kCannotLoad);
    EXPECT_EQ(Shown().size(), shown);
}

// A column the source lacks would put 0 over what the database holds: such a source table is refused
// whole, before any row of any table is read, and the message and the event log name it.
TEST_P(DbImportTest, ATableWithoutAColumnTheImportNeedsRefusesTheSourceAndNamesTheColumns)
{
    // Messages and price changes are switched on, so a bad table of any of the three kinds refuses
    // the source.
    definition.m_importExtraMessages = 1;
    definition.m_importPriceChanges = 1;
    {
        SourceFile good = MakeSource();
        // A tare of 12 and, through AddPlu, a second number of 40 are stored, so that a 0 read
        // from a missing column would show.
        good.AddPlu(40, {{"UnitPrice", "500"}, {"Tare", "12"}});
        good.AddMessage("ExtraMsg", 5, "Fresh", "Fresh today");
    }
    ASSERT_EQ(Import(), 0u);
    const std::string desc = Plu(40)->GetDesc().data();
    const std::size_t sent = sends.m_sends.size();

    const struct {
        const char* name;
        std::vector<const char*> sql;  // on a good source holding changes of PLU 40 and message 5
        const char* said;
    } cases[] = {
        {"price change without its price", {"ALTER TABLE PriceChange DROP COLUMN Price", "ALTER TABLE PriceChange DROP COLUMN MarkFlag"},
         "The database's \"PriceChange\" cannot be read: it lacks columns the import needs: \"Price\", \"MarkFlag\"."},
        {"price change without its zone", {"ALTER TABLE PriceChange DROP COLUMN PriceZone"}, "\"PriceZone\""},
        {"PLUs without the unit price", {"ALTER TABLE Plus DROP COLUMN UnitPrice"},
         "\"Plus\" cannot be read: it lacks columns the import needs: \"UnitPrice\"."},
        {"PLUs without the tare and the second number", {"ALTER TABLE Plus DROP COLUMN Tare", "ALTER TABLE Plus DROP COLUMN Plu_No1"},
         "\"Plu_No1\", \"Tare\""},
        {"PLUs without the first line's font", {"ALTER TABLE Plus DROP COLUMN DescFont0"}, "needs: \"DescFont0\"."},
        {"a line's text without its font", {"ALTER TABLE Plus DROP COLUMN DescFont3"}, "needs: \"DescFont3\"."},
        {"a line's font without its text", {"ALTER TABLE Plus DROP COLUMN DescLine7"}, "needs: \"DescLine7\"."},
        {"messages without their width", {"ALTER TABLE ExtraMsg DROP COLUMN LabelWidth"},
         "\"ExtraMsg\" cannot be read: it lacks columns the import needs: \"LabelWidth\"."},
    };
    for (const auto& c : cases) {
        definition.m_mdbFile = dir.File(std::string(c.name) + ".mdb");
        SourceFile source(definition.m_mdbFile);
        // The rows would change the price, tare, second number, message and unit price, so any row
        // read before the refusal would show in the checks below.
        source.AddPlu(40, {{"UnitPrice", "650"}, {"Tare", "0"}, {"Plu_No1", "0"}});
        source.AddMessage("ExtraMsg", 5, "Old", "Old news");
        source.AddPriceChange(40, 0, 0, 700);
        for (const char* sql : c.sql) source.Exec(sql);
        frame.m_events.clear();
        // Unattended, the refusal is logged; the attended run after it shows the same text.
        EXPECT_EQ(Import(false), kCannotLoad) << c.name;
        EXPECT_TRUE(LoggedWith(c.said)) << c.name;
        prompt.m_texts.clear();
        EXPECT_EQ(Import(), kCannotLoad) << c.name;
        ASSERT_FALSE(prompt.m_texts.empty()) << c.name;
        EXPECT_NE(prompt.m_texts.back().find(c.said), std::string::npos) << c.name << ": " << prompt.m_texts.back();
        // Every value stays as the good source stored it, and no send is made.
        EXPECT_EQ(Plu(40)->Get(PluCol::UnitPrice), 500) << c.name;
        EXPECT_EQ(Plu(40)->Get(PluCol::Tare), 12) << c.name;
        EXPECT_EQ(Plu(40)->Get(PluCol::PluNo1), 40) << c.name;
        EXPECT_EQ(std::string(Plu(40)->GetDesc()), desc) << c.name;
        EXPECT_EQ(Field(4, 5, "Name"), "Fresh") << c.name;
        EXPECT_EQ(sends.m_sends.size(), sent) << c.name;
    }
}

TEST_P(DbImportTest, TheCheckedReaderCutsLongTextsButRefusesNumbersThatDoNotFit)
{
    SourceFile source = MakeSource();
    // A 40-character name, longer than the 29 the column keeps.
    source.AddPlu(50, {{"Name", "'" + std::string(40, 'N') + "'"}});
    source.AddPlu(51, {});
    // A sales mode of 300 does not fit its column and refuses the row.
    source.AddPlu(52, {{"SalesMode", "300"}});
    source.AddPlu(53, {{"UnitPrice", "'cheap'"}});
    source.AddPlu(54, {{"UnitPrice", "5000000000"}});
    // A row without a PLU number is refused too: with 52, 53 and 54 that makes four, and only 50
    // and 51 are stored.
    source.Insert("Plus", {{"UnitPrice", "1"}});  // no PLU number
    // A line the source lacks as a whole and a style only leave the description without them.
    for (const char* column : {"DescLine9", "DescFont9", "IsBold2"}) source.Exec(std::string("ALTER TABLE Plus DROP COLUMN ") + column);

    EXPECT_EQ(Import(), 0u);
    EXPECT_EQ(Plu(50)->Get(PluCol::Name), std::string(29, 'N'));
    EXPECT_EQ(Plu(51)->Get(PluCol::Name), "Item 51") << "not the name of the row before";
    for (const std::uint32_t refused : {52u, 53u, 54u}) EXPECT_EQ(Plu(refused), nullptr) << refused;
    EXPECT_EQ(Plus().GetRecordCount(), 2u);
    EXPECT_TRUE(LoggedWith("the source's \"Plus\" has no column \"IsBold2\", \"DescLine9\", \"DescFont9\""));
    EXPECT_TRUE(LoggedWith("values of \"Plus\" were empty (NULL) and were taken as no text, no style or no further line"));
    EXPECT_TRUE(LoggedWith("1 texts of \"Plus\" were longer than their columns and were cut"));
    // Row 3 is PLU 52, the third row in the source and the first refused.
    const std::string refused = "Database import: 4 rows of \"Plus\" were not imported: a value did not fit its column "
                                "(the first: row 3, column \"SalesMode\": 300).";
    EXPECT_TRUE(LoggedWith(refused));
    EXPECT_EQ(prompt.m_texts.back(), "Data import completed.\n\n" + refused);
}

// A NULL that would be stored (a number; a line's font where text is to follow) would become 0: such a
// row is skipped and nothing of it stored, and the event log and the closing message say how many rows
// of each table were skipped and why. NULL texts are empty, NULL styles off, and a NULL font after
// the last text ends the description.
TEST_P(DbImportTest, ARowThatWouldStoreANullIsSkippedCountedAndTold)
{
    // Messages and price changes are read too, so the NULL counts cover three tables.
    definition.m_importExtraMessages = 1;
    definition.m_importPriceChanges = 1;
    SourceFile source = MakeSource();
    source.AddPlu(30, {{"UnitPrice", "350"}, {"Name", "'Ham'"}});
    source.AddPlu(31, {{"UnitPrice", "200"}});
    source.AddMessage("ExtraMsg", 5, "Fresh", "Fresh today");
    ASSERT_EQ(Import(), 0u);
    // PLU 30's whole record as bytes, so the skipped row can be shown to change none of it.
    const std::string ham = std::string(Plu(30)->Bytes().begin(), Plu(30)->Bytes().end());
    sends.m_sends.clear();
    frame.m_events.clear();

    // The source is emptied and refilled with rows each holding NULLs; only 37 and the fifth price
    // change are taken, as the checks below show.
    source.Exec("DELETE FROM Plus");
    source.Exec("DELETE FROM ExtraMsg");
    // A NULL unit price skips the row, and PLU 30 keeps 350.
    source.AddPlu(30, {{"UnitPrice", "NULL"}, {"Name", "'Ham'"}});
    source.AddPlu(32, {{"Tare", "NULL"}});
    source.AddPlu(33, {{"Group", "NULL"}});
    source.AddPlu(34, {{"DescLine1", "'Sliced'"}});                          // its font NULL
    source.AddPlu(35, {{"DescLine3", "'Thin'"}, {"DescFont3", "50"}});       // lines 1 and 2 without a font
    source.AddPlu(36, {{"PriceZone", "NULL"}});
    source.AddPlu(37, {{"DescLine1", "NULL"}, {"DescFont2", "NULL"}, {"PosCode", "NULL"}});  // taken
    // Inserted without LabelWidth, so its width is NULL and message 5 keeps "Fresh".
    source.Insert("ExtraMsg", {{"Message_No", "5"}, {"Name", "'Stale'"}, {"DescLine0", "'Old'"}, {"DescFont0", "49"}});
    source.AddPriceChange(31, 0, 0, 0);
    // The update has no WHERE, but only the first price change exists at that point, so it alone
    // loses its price.
    source.Exec("UPDATE PriceChange SET Price = NULL");
    source.AddPriceChange(31, 0, 0, 0);
    // Later rows are picked by rowid: 2 loses its zone, 3, a markdown, its flag, and 4 its type.
    source.Exec("UPDATE PriceChange SET PriceZone = NULL WHERE rowid = 2");
    source.AddPriceChange(31, 1, 0, 150);
    source.Exec("UPDATE PriceChange SET MarkFlag = NULL WHERE rowid = 3");
    source.AddPriceChange(31, 0, 0, 0);
    source.Exec("UPDATE PriceChange SET PriceChangeType = NULL WHERE rowid = 4");
    source.AddPriceChange(31, 0, 0, 210);
    source.Exec("UPDATE PriceChange SET MarkFlag = NULL WHERE rowid = 5");  // a unit price takes no flag: taken

    EXPECT_EQ(Import(), 0u);
    // PLU 30 is unchanged byte for byte.
    EXPECT_EQ(std::string(Plu(30)->Bytes().begin(), Plu(30)->Bytes().end()), ham);
    for (const std::uint32_t skipped : {32u, 33u, 34u, 35u, 36u}) EXPECT_EQ(Plu(skipped), nullptr) << skipped;
    ASSERT_NE(Plu(37), nullptr);
    EXPECT_EQ(Plu(37)->GetDesc(), "\x1B" "C1Item 37");
    EXPECT_EQ(Plu(37)->Get(PluCol::PosCode), "");
    EXPECT_EQ(Field(4, 5, "Name"), "Fresh");
    EXPECT_EQ(Plu(31)->Get(PluCol::UnitPrice), 210);
    // The markdown row was skipped, so no markdown price is set, and no logged change ends at 0.
    EXPECT_EQ(Plu(31)->Get(PluCol::MarkPrice), 0);
    EXPECT_FALSE(LoggedWith("-> 0 "));
    // Only the new PLU 37 and PLU 31's unit price are sent.
    EXPECT_EQ(Sent(), (std::vector<std::tuple<std::uint32_t, std::uint16_t, std::uint32_t>>{
                          {SendRecords, 2, 37}, {SendPriceChanges, 2, 31}}));

    // Six Plus rows are skipped (30 and 32 to 36), four price changes and the one message; each
    // line names the first skipped row and its NULL column.
    const std::string lines[] = {
        "Database import: 1 rows of \"ExtraMsg\" were not imported: a value they would store is empty (NULL) in the "
        "source; the first was row 1, column \"LabelWidth\".",
        "Database import: 6 rows of \"Plus\" were not imported: a value they would store is empty (NULL) in the source; "
        "the first was row 1, column \"UnitPrice\".",
        "Database import: 4 rows of \"PriceChange\" were not imported: a value they would store is empty (NULL) in the "
        "source; the first was row 1, column \"Price\".",
    };
    std::string closing = "Data import completed.";
    for (const std::string& line : lines) {
        EXPECT_TRUE(LoggedWith(line)) << line;
        closing += "\n\n" + line;
    }
    EXPECT_EQ(Shown().back(), kCompleted);
    EXPECT_EQ(prompt.m_texts.back(), closing);

    // Which value of each skipped row was NULL.
    const struct {
        std::uint32_t plu;
        const char* column;
    } firsts[] = {{32, "Tare"}, {33, "Group"}, {34, "DescFont1"}, {35, "DescFont1"}, {36, "PriceZone"}};
    for (const auto& first : firsts) {
        source.Exec("DELETE FROM Plus WHERE Plu_No < " + std::to_string(first.plu));
        frame.m_events.clear();
        EXPECT_EQ(Import(false), 0u);
        EXPECT_TRUE(LoggedWith("the first was row 1, column \"" + std::string(first.column) + "\"."))
            << first.plu << ": " << prompt.m_texts.back();
    }
}

// The lists and their name search show the name: a row without one (NULL or empty) is named from its
// description, as the text imports and a pasted PLU are, and importing it again changes nothing.
TEST_P(DbImportTest, RowsWithoutANameAreNamedFromTheirDescription)
{
    definition.m_importExtraMessages = 1;
    definition.m_importCoupons = 1;
    SourceFile source = MakeSource();
    // PLU 12's name is NULL and 13's empty; the extra message's name is empty and the coupon has
    // no Name value.
    source.AddPlu(12, {{"DescLine0", "'Smoked ham'"}});
    source.AddPlu(13, {{"DescLine0", "'Rye bread'"}, {"Name", "''"}});
    source.AddMessage("ExtraMsg", 5, "", "Fresh today");
    source.Insert("Coupon", {{"Message_No", "6"}, {"LabelWidth", "60"}, {"DescLine0", "'Half price'"}, {"DescFont0", "49"}});
    EXPECT_EQ(Import(), 0u);
    EXPECT_EQ(Plu(12)->Get(PluCol::Name), "Smoked ham");
    EXPECT_EQ(Plu(13)->Get(PluCol::Name), "Rye bread");
    // Each takes its first line's text as its name.
    EXPECT_EQ(Field(4, 5, "Name"), "Fresh today");
    EXPECT_EQ(Field(8, 6, "Name"), "Half price");
    const std::size_t sent = sends.m_sends.size();

    frame.m_events.clear();
    // The derived names equal what is stored, so a second run logs and sends nothing.
    EXPECT_EQ(Import(), 0u);
    EXPECT_EQ(sends.m_sends.size(), sent);
    EXPECT_FALSE(LoggedWith("Op: <Database import>"));
}

TEST_P(DbImportTest, AFailedSendIsTheResultOfAnUnattendedRun)
{
    SourceFile source = MakeSource();
    source.AddPlu(60, {});
    // The recording document answers its send with this value; the unattended run returns it while
    // PLU 60 is still stored.
    sends.m_sendNowResult = 61218;
    EXPECT_EQ(Import(false), 61218u);
    EXPECT_EQ(Plu(60)->Get(PluCol::PluNo1), 60);
    sends.m_sendNowResult = 0;
    // With sending off, PLU 61 is imported and the run succeeds with no new send; the count stays
    // at the failed run's one.
    definition.m_sendToScales = 0;
    source.AddPlu(61, {});
    EXPECT_EQ(Import(false), 0u);
    EXPECT_EQ(sends.m_sends.size(), 1u);
}

// A driver manager that records the connect strings it is given and reaches nothing.
class RecordingOdbc final : public IOdbc {
public:
    // No data sources, and every connect fails with a driver-manager message, so Import's shown
    // text can be checked.
    Result<std::vector<OdbcDataSource>> GetDataSources() override { return std::vector<OdbcDataSource>{}; }
    Result<std::unique_ptr<IOdbcConnection>> Connect(const std::string& connect) override
    {
        // Recorded before failing, so the exact string handed over can be compared.
        m_connects.push_back(connect);
        return MakeError(Errc::NotFound, "[unixODBC][Driver Manager]Data source name not found");
    }
    std::vector<std::string> m_connects;
};

TEST_P(DbImportTest, WithODBCAnEmptyConnectStringOpensExactlyODBCAndNoFile)
{
    RecordingOdbc odbc;
    context.odbc = &odbc;
    definition.m_useOdbc = 1;
    // An empty connect string is handed over as "ODBC;".
    definition.m_connect = "";
    EXPECT_EQ(Import(), kCannotLoad);
    definition.m_connect = "DSN=Host";
    EXPECT_EQ(Import(false), kCannotLoad);
    EXPECT_EQ(odbc.m_connects, (std::vector<std::string>{"ODBC;", "DSN=Host"}));
    // The unattended run shows nothing, so the last text is the first run's, the driver manager's
    // message unchanged.
    EXPECT_EQ(prompt.m_texts.back(), "[unixODBC][Driver Manager]Data source name not found");
    // The "ODBC;" prefix is removed whatever its case and the rest kept: "ODBC;" gives "" and
    // "odbc;DSN=Host;UID=x" gives "DSN=Host;UID=x".
    EXPECT_EQ(OdbcDriverConnectString("ODBC;"), "");
    EXPECT_EQ(OdbcDriverConnectString("odbc;DSN=Host;UID=x"), "DSN=Host;UID=x");
}


// The same source reached as an ODBC data source of the SQLite driver, set up once for the program in
// private configuration files the driver manager is pointed at (it reads them once).
class DbImportOdbcTest : public DbImportTest {
protected:
    static void SetUpTestSuite()
    {
        // FindDriver gives an empty string when no path exists; the assertion then ends the setup
        // before s_config is made.
        const std::string driver = FindDriver();
        ASSERT_FALSE(driver.empty()) << "the SQLite ODBC driver (libsqliteodbc) is not installed";
        // The folder holds both configuration files and the source the data source "Host" reads;
        // it lives until TearDownTestSuite.
        s_config = std::make_unique<TempDir>();
        // The driver stays loaded, so that leak reports can name it.
        WriteWholeFile(s_config->File("odbcinst.ini"),
                       "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" + driver + "\nDontDLClose=1\n");
        WriteWholeFile(s_config->File("odbc.ini"), "[Host]\nDriver=SQLite3\nDescription=Head office\nDatabase=" +
                                                       s_config->File("host.mdb") + "\n");
        // The driver manager reads these variables and files once, so they are set for the whole
        // suite and never changed.
        setenv("ODBCSYSINI", s_config->Path().c_str(), 1);
        setenv("ODBCINI", s_config->File("odbc.ini").c_str(), 1);
    }
    static void TearDownTestSuite() { s_config.reset(); }

    void SetUp() override
    {
        // Null when the suite's setup stopped, which then stops each test here.
        ASSERT_NE(s_config, nullptr);
        // Removed so that each test's MakeSource starts a new file at the data source's path.
        std::remove(SourcePath().c_str());
        // The base SetUp sets m_mdbFile through the virtual SourcePath, so this override's path is
        // used; the two lines after it switch the run to ODBC.
        DbImportTest::SetUp();
        definition.m_useOdbc = 1;
        definition.m_connect = "ODBC;DSN=Host";
    }
    // The data source's Database, so MakeSource writes where "Host" reads.
    std::string SourcePath() const override { return s_config->File("host.mdb"); }

    static std::string FindDriver()
    {
        // The first of these paths that exists is used.
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
                                 "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/odbc/libsqlite3odbc.so"})
            if (RealFileSystem().Exists(path)) return path;
        return {};
    }

    static inline std::unique_ptr<TempDir> s_config;
};

INSTANTIATE_TEST_SUITE_P(Destinations, DbImportOdbcTest, ::testing::Values("pld", "mdb"));

TEST_P(DbImportOdbcTest, TheRowsOfADataSourceImportAsTheFilesDo)
{
    SourceFile source = MakeSource();
    source.AddPlu(12, {{"UnitPrice", "599"}, {"Name", "'Ham'"}, {"DescLine1", "'Sliced'"}, {"DescFont1", "50"}});
    // PLU 0 is refused by its number, and PLU 14's NULL price skips it as row 3.
    source.AddPlu(0, {});
    source.AddPlu(14, {{"UnitPrice", "NULL"}});
    source.AddMessage("Coupon", 6, "Half", "Half price");
    source.AddPriceChange(12, 1, 0, 499, 1);
    definition.m_importCoupons = 1;
    definition.m_importPriceChanges = 1;

    EXPECT_EQ(Import(), 0u) << (prompt.m_texts.empty() ? "" : prompt.m_texts.back());
    ASSERT_NE(Plu(12), nullptr);
    EXPECT_EQ(Plu(12)->Get(PluCol::UnitPrice), 599);
    EXPECT_EQ(Plu(12)->Get(PluCol::Name), "Ham");
    EXPECT_EQ(Plu(12)->Get(PluCol::MarkPrice), 499);
    // No bold column is set here, so the second line has no style codes.
    EXPECT_EQ(Plu(12)->GetDesc(), "\x1B" "C1Item 12\x1B" "C2Sliced");
    EXPECT_EQ(Field(8, 6, "Name"), "Half");
    EXPECT_EQ(Plus().GetRecordCount(), 1u);
    EXPECT_TRUE(LoggedWith("1 rows of \"Plus\" were not imported: their numbers are not allowed here"));
    EXPECT_TRUE(LoggedWith("1 rows of \"Plus\" were not imported: a value they would store is empty (NULL) in the "
                           "source; the first was row 3, column \"UnitPrice\"."));
    // Sent in the order PLU, coupon, markdown, all from this one run.
    EXPECT_EQ(Sent(), (std::vector<std::tuple<std::uint32_t, std::uint16_t, std::uint32_t>>{
                          {SendRecords, 2, 12}, {SendRecords, 8, 6}, {SendMarkdownChanges, 2, 12}}));

    // A table without a column the import needs, or a view, refuses the data source as it does a file.
    source.Exec("ALTER TABLE Plus DROP COLUMN UnitPrice");
    // 61221 is kCannotLoad; the price of 599 stays.
    EXPECT_EQ(Import(), 61221u);
    EXPECT_NE(prompt.m_texts.back().find("\"Plus\" cannot be read: it lacks columns the import needs: \"UnitPrice\""),
              std::string::npos)
        << prompt.m_texts.back();
    EXPECT_EQ(Plu(12)->Get(PluCol::UnitPrice), 599);
    // The column comes back and the Coupon table is replaced by a view, so the view alone refuses
    // the run.
    source.Exec("ALTER TABLE Plus ADD COLUMN UnitPrice INTEGER");
    source.Exec("DROP TABLE Coupon");
    source.Exec("CREATE VIEW Coupon AS SELECT * FROM ExtraMsg");
    EXPECT_EQ(Import(), 61221u);
    EXPECT_NE(prompt.m_texts.back().find("it is a VIEW, not a table"), std::string::npos) << prompt.m_texts.back();
}

TEST_P(DbImportOdbcTest, BrowseOffersTheDataSourcesTheDriverManagerKnows)
{
    // Built on the fixture's definition, whose connect string SetUp made "ODBC;DSN=Host".
    DbImportSettingsForm form(definition, true, {frame, CharRule{}, nullptr});
    std::vector<std::string> offered;
    // The chooser collects every offered name and returns the index of "Host", or nullopt when it
    // is absent.
    EXPECT_TRUE(form.BrowseDataSources([&](const std::vector<OdbcDataSource>& sources) -> std::optional<std::size_t> {
        for (const OdbcDataSource& source : sources) offered.push_back(source.name);
        const auto found = std::ranges::find(offered, "Host");
        if (found == offered.end()) return std::nullopt;
        return static_cast<std::size_t>(found - offered.begin());
    }));
    EXPECT_NE(std::ranges::find(offered, "Host"), offered.end());
    // Choosing the data source sets the connect string to "DSN=Host", without the "ODBC;" prefix.
    EXPECT_EQ(form.m_connect, "DSN=Host");
}

}  // namespace
}  // namespace varnel::test
