// The numbered-record host file and its ".f25" price files into the real document's database
// (".pld" and ".mdb"), with the "PLUSEND.GEN" they write for the other maker's scales: lines made from
// the files' columns.
#include "HostLines.h"
#include "TextImportFixture.h"
#include "db/site/GeneralSetup.h"
#include "db/plu/PluDefTb.h"
#include "db/records/OrlanSendFile.h"
#include "platform/FileSystem.h"
#include "support/FaultInjectingFileSystem.h"
#include "tools/TextImpProg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace varnel {
namespace {

using Entries = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
using test::Digits;
using test::FixedLine;

// The first value of each pair LastSend returns, as these tests compare it: stored PLUs (type '3'
// price lines and host records) come back with kSendRecords, and deleted ones (type '2' lines)
// with kSendDeletes.
constexpr std::uint32_t kSendRecords = 0;
constexpr std::uint32_t kSendDeletes = 1;

// Builds a "001" record of `length` characters, 640 by default, through FixedLine, with the PLU in
// five digits at offset 6. emplace does not replace a key that is already there, so a caller's own
// field at offset 6 is kept. Other fields, such as a posflag at 4, go in as given.
std::string PluRecord(std::uint32_t plu, std::map<std::size_t, std::string> fields = {}, std::size_t length = 640)
{
    fields.emplace(6, Digits(plu, 5));
    return FixedLine("001", length, fields);
}

// Lines of 60 characters every 61 bytes from byte 4.
std::string TextRecord(const char* type, std::size_t length, const std::vector<std::string>& lines)
{
    std::map<std::size_t, std::string> fields;
    // Line i goes at offset 4 + 61 * i. With two lines they land at 4 and 65.
    for (std::size_t i = 0; i < lines.size(); ++i) fields.emplace(4 + 61 * i, lines[i]);
    return FixedLine(type, length, fields);
}

std::string PriceLine(char type, std::uint32_t plu, const std::string& desc = {}, long price = 0)
{
    // The first character is the record type. The PLU goes at offset 7, the description at 27 and
    // the price in eight digits at 43. Cutting the line to 59 characters with substr gives the
    // short line the tests expect to end a run.
    return FixedLine(std::string(1, type), 60, {{7, Digits(plu, 5)}, {27, desc}, {43, Digits(price, 8)}});
}

// Each TEST_P runs once per database kind. The importer sends into the fixture's `sends` and
// reaches files through the file system and clock set in SetUp.
class NumberedHostImportTest : public test::TextImportTest {
protected:
    void SetUp() override
    {
        // Added before the base SetUp runs, so what that SetUp builds already sees the field with
        // width 6.
        frame.AddFieldDef(FieldDefMap::Plu, 1026).m_width = 6;  // the POS codes the host sends
        test::TextImportTest::SetUp();
        // Limits of 99999, above every PLU number used here. The PLU's messages take its number:
        // Ingredients and Message7 read 4711 for PLU 4711.
        frame.m_setup.m_maxExMessageNo = 99999;
        frame.m_setup.m_maxCouponNo = 99999;
        // The importer writes PLUSEND.GEN into this directory, and SendFile reads it from there.
        frame.m_scaleDataDirectory = dir.Path();
        importer.SendTo(&sends);
        // The real file system by default. ASendFileThatCannotBeWrittenWholeLeavesTheOldOne swaps
        // in a faulty one.
        importer.UseFileSystem(RealFileSystem(), clock);
    }
    MessageId ImportHost(const std::string& text)
    {
        test::WriteWholeFile(dir.File("in.plu"), text);
        // Each call overwrites in.plu, so a test can import several files in turn. The answer is 0
        // for a run that went through.
        return importer.ImportHostFile(*doc, dir.File("in.plu"), false);
    }
    MessageId ImportPrices(const std::string& text)
    {
        test::WriteWholeFile(dir.File("in.f25"), text);
        return importer.ImportPriceFile(*doc, dir.File("in.f25"), false);
    }
    std::string SendFile() const
    {
        return std::filesystem::exists(dir.File("PLUSEND.GEN")) ? test::ReadWholeFile(dir.File("PLUSEND.GEN"))
                                                                 : "<none>";
    }
    std::string Desc(std::uint16_t table, std::uint32_t key) const { return Field(table, key, "Desc"); }
    bool Has(std::uint16_t table, std::uint32_t key) const { return Desc(table, key) != "<none>"; }

    // Waits and retries of the importer pass on this clock. A test can then check a one-second
    // wait without sleeping.
    test::FakeClock clock;
    CTextImpProg importer;
};

// Every TEST_P below runs with GetParam() "pld" and then "mdb".
INSTANTIATE_TEST_SUITE_P(Databases, NumberedHostImportTest, ::testing::Values("pld", "mdb"));

TEST_P(NumberedHostImportTest, APluWithItsTextMessageAndNutritionIsStoredSentAndWrittenForTheOtherScales)
{
    std::map<std::size_t, std::string> nutrition{{4, "100g"}, {19, "5"}};
    const char* values[] = {"1500  750   g ", "20    10    g ", "12    6     g ", "5     2.5   g ",
                            "40    20    g ", "3     1.5   g ", "450   225   mg"};
    // Seven 14-character value columns from offset 26: 26, 40, up to 110.
    for (std::size_t i = 0; i < 7; ++i) nutrition.emplace(26 + 14 * i, values[i]);
    // Posflag, POS code and PLU number overlap as the host writes them.
    const std::string file = PluRecord(4711, {{4, "21"}, {31, "Chicken breast"}, {57, "free range"},
                                              {161, "007"}, {167, "W"}, {169, "Y"}}) +
                             "\n" + TextRecord("010", 640, {"Chicken 98%", "salt"}) + "\n" +
                             TextRecord("020", 396, {"water"}) + "\n" + TextRecord("030", 396, {"Keep chilled"}) +
                             "\n" + FixedLine("040", 124, nutrition) + "\n";
    // The 010, 020, 030 and 040 records follow the PLU record and belong to it.
    ASSERT_EQ(ImportHost(file), 0);

    // "007" at 161 gives ShelfLife 7. With the byte at 165 blank, BestBefore takes the same value.
    // "W" at 167 and "Y" at 169 give SalesMode 0 and DateFlag 1, as the second case of the next
    // test does.
    const std::map<std::string, std::string> expected{{"Posflag", "21"}, {"PosCode", "104711"}, {"ShelfLife", "7"}, {"BestBefore", "7"}, {"BestBeforeFlag", "1"},
                                                      {"SalesMode", "0"}, {"DateFlag", "1"},   {"Ingredients", "4711"},
                                                      {"Message7", "4711"}, {"NutritionID", "4711"}, {"Nutrition", "1"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(Field(2, 4711, name), value) << name;
    const std::string desc = Desc(2, 4711);
    // A missing first text gives npos, the largest value, and fails the check. It passes when the
    // first text comes before the second.
    EXPECT_LT(desc.find("Chicken breast"), desc.find("free range"));
    const std::string ingredients = Desc(8, 4711);
    EXPECT_LT(ingredients.find("Chicken 98%"), ingredients.find("water"));
    EXPECT_EQ(Field(8, 4711, "Name"), "PLU #4711");
    EXPECT_NE(Desc(4, 4711).find("Keep chilled"), std::string::npos);
    EXPECT_EQ(Field(9, 4711, "Plu_No"), "4711");
    EXPECT_EQ(LastSend(), (Entries{{kSendRecords, 4711}, {kSendRecords, 4711}, {kSendRecords, 4711},
                                   {kSendRecords, 4711}}));

    const std::string sendFile = SendFile();
    EXPECT_EQ(sendFile.substr(0, 3), "NAA");
    EXPECT_EQ(sendFile.substr(12, 6), "004711");
    EXPECT_NE(sendFile.find("Keep chilled"), std::string::npos) << sendFile;
}

TEST_P(NumberedHostImportTest, TheLifeSalesModeAndDateBytesFollowTheirRules)
{
    struct Case {
        std::string life, lifeKind, salesMode, dateKind;
        std::string shelfLife, bestBefore, dateFlag, storedSalesMode;
    };
    const Case cases[] = {
        {"005", "U", " ", "Y", "5", "0", "3", "1"},  // use-by: no best before, the date of packing
        {"005", " ", "W", "Y", "5", "5", "1", "0"},
        {"   ", "U", " ", "Y", "0", "0", "1", "1"},  // no life at all
        {"010", " ", " ", "N", "10", "10", "4", "1"},
    };
    // Each case uses its own PLU, from 100, so one case's row never answers for another's.
    std::uint32_t plu = 100;
    for (const Case& c : cases) {
        ASSERT_EQ(ImportHost(PluRecord(plu, {{161, c.life}, {165, c.lifeKind}, {167, c.salesMode}, {169, c.dateKind}}) +
                             "\n"),
                  0);
        EXPECT_EQ(Field(2, plu, "ShelfLife"), c.shelfLife) << plu;
        EXPECT_EQ(Field(2, plu, "BestBefore"), c.bestBefore) << plu;
        EXPECT_EQ(Field(2, plu, "DateFlag"), c.dateFlag) << plu;
        EXPECT_EQ(Field(2, plu, "SalesMode"), c.storedSalesMode) << plu;
        ++plu;
    }
}

TEST_P(NumberedHostImportTest, RecordsWithoutTheirPluAreSkippedAndAFailedFileStoresNothing)
{
    // With 1000 as the highest PLU, PLU 5000 is refused. That makes the whole run answer kRefused,
    // while PLU 7 after it is still stored.
    frame.m_setup.m_maxPluNo = 1000;
    // A text before any PLU and the records of a refused PLU are skipped.
    EXPECT_EQ(ImportHost(TextRecord("010", 640, {"orphan"}) + "\n" + PluRecord(5000) + "\n" +
                         TextRecord("010", 640, {"refused"}) + "\n" + PluRecord(7) + "\n" + "999 other\n"),
              test::kRefused);
    EXPECT_TRUE(Has(2, 7));
    EXPECT_FALSE(Has(2, 5000));
    // Neither the "orphan" text, which comes before any PLU, nor the "refused" text after PLU 5000
    // makes a row in table 8.
    EXPECT_FALSE(Has(8, 7));
    EXPECT_FALSE(Has(8, 5000));

    // Cleared so the checks after the loop see only what the malformed runs leave.
    sends.m_sends.clear();
    std::filesystem::remove(dir.File("PLUSEND.GEN"));
    // The four bad files are: a PLU record one short of 640, a 020 record of 395 instead of 396, a
    // line with no valid type, and a life that is not all digits. PLU 8 comes first in three of
    // them yet is never stored.
    for (const std::string& bad : {PluRecord(8) + "\n" + PluRecord(9, {}, 639) + "\n",
                                   PluRecord(8) + "\n" + TextRecord("020", 395, {}) + "\n", std::string("0x1 no type\n"),
                                   PluRecord(8, {{161, "1X1"}}) + "\n"}) {
        EXPECT_EQ(ImportHost(bad), test::kBadFormat);
        EXPECT_FALSE(Has(2, 8));
    }
    EXPECT_TRUE(sends.m_sends.empty());
    EXPECT_EQ(SendFile(), "<none>");
}

TEST_P(NumberedHostImportTest, AFileOutOfOrderStoresEachPluOnceAndWritesThemInNumberOrder)
{
    // Enough PLUs for "PLUSEND.GEN" to be written in several blocks, then some out of order; PLU 10
    // comes twice: its second record replaces the first one's description, and the message record
    // after the first one stays its message.
    std::string file;
    // PLUs 1000 to 1599 make a send file of more than 128 KiB, as checked further down.
    for (std::uint32_t plu = 1000; plu < 1600; ++plu) file += PluRecord(plu, {{31, "Item " + std::to_string(plu)}}) + "\n";
    // The order is 30, 10, the message, 20, then 10 again.
    file += PluRecord(30, {{31, "Thirty"}}) + "\n" + PluRecord(10, {{31, "First ten"}}) + "\n" +
            TextRecord("030", 396, {"Keep chilled"}) + "\n" + PluRecord(20, {{31, "Twenty"}}) + "\n" +
            PluRecord(10, {{31, "Second ten"}}) + "\n";
    ASSERT_EQ(ImportHost(file), 0);

    EXPECT_NE(Desc(2, 10).find("Second ten"), std::string::npos);
    EXPECT_EQ(Desc(2, 10).find("First ten"), std::string::npos);
    EXPECT_NE(Desc(4, 10).find("Keep chilled"), std::string::npos);
    // PLU 10 keeps the message number taken from the text record after its first record.
    EXPECT_EQ(Field(2, 10, "Message7"), "10");
    // Each PLU was added once, in number order.
    std::vector<std::string> added;
    for (const auto& [kind, text] : frame.m_events)
        if (text.find(" : Added ") != std::string::npos && text.find("PLU") != std::string::npos) added.push_back(text);
    // 603 is 600 plus PLUs 10, 20 and 30. The second record of PLU 10 adds no second PLU.
    ASSERT_EQ(added.size(), 603u);
    EXPECT_NE(added[0].find("No. 10"), std::string::npos) << added[0];
    EXPECT_NE(added[1].find("No. 20"), std::string::npos) << added[1];
    EXPECT_NE(added[2].find("No. 30"), std::string::npos) << added[2];
    EXPECT_NE(added[3].find("No. 1000"), std::string::npos) << added[3];

    // The file holds the records the writer makes of the stored PLUs, in number order.
    const auto& plus = dynamic_cast<const CPluDefTb&>(*doc->GetCachedTable(2));
    const OrlanSendSite site{dir.Path(), frame.GetTextRules().chars, frame};
    std::string expected;
    KeyCursor cursor = 0;
    // The expected bytes come from WriteOrlanPluRecords over the table, read in key order through
    // PeekNextRecord from cursor 0.
    while (const auto* row = dynamic_cast<const CPluDefRec*>(plus.PeekNextRecord(cursor)))
        ASSERT_TRUE(WriteOrlanPluRecords(site, plus, *row, expected)) << row->GetKey();
    // More than 2 * 64 KiB, so the writer needed several blocks.
    EXPECT_GT(expected.size(), 2u * 64 * 1024);
    EXPECT_EQ(SendFile(), expected);
}

TEST_P(NumberedHostImportTest, ASendFileThatCannotBeWrittenWholeLeavesTheOldOne)
{
    std::string file;
    for (std::uint32_t plu = 1; plu <= 600; ++plu) file += PluRecord(plu, {{31, "Item " + std::to_string(plu)}}) + "\n";
    test::FaultInjectingFileSystem faulty;
    importer.UseFileSystem(faulty, clock);
    // Each wait moves the fake clock by a second, so retries finish at once.
    clock.MoveWhileWaitedOn(std::chrono::seconds(1));  // a failed take is tried again a second later
    bool succeeded = false;
    // FailAt(n) fails the n-th file call. The loop climbs from 1 until a run makes fewer than n
    // calls and nothing fires, so every call of the import fails once.
    for (std::uint64_t n = 1; !succeeded; ++n) {
        // "old" is put back each time, so a run that never replaced the file can be recognised.
        test::WriteWholeFile(dir.File("PLUSEND.GEN"), "old");
        faulty.FailAt(n);
        const MessageId result = ImportHost(file);
        succeeded = !faulty.Fired();
        const bool written = SendFile().find("Item 600") != std::string::npos;
        // A take that failed is tried again; a failed directory sync, after the new file stands in
        // place, still fails the run.
        if (result == 0) EXPECT_TRUE(written) << n;
        else EXPECT_TRUE(result == 61216U && (written || SendFile() == "old")) << n << " " << result;
        // No PLUSEND.GEN.tmp is left behind by any run.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_EQ(entry.path().filename().string().find("PLUSEND.GEN.tmp"), std::string::npos) << n;
        // PLU 600 is stored even when writing the send file fails.
        EXPECT_TRUE(Has(2, 600)) << n;
    }
}

TEST_P(NumberedHostImportTest, APriceFileWritesAndDeletesPlusForBothMakersScales)
{
    // Type '3' lines store a PLU with its description and price.
    ASSERT_EQ(ImportPrices(PriceLine('3', 21, "Pork chops", 1299) + "\n" + PriceLine('3', 22, "Lamb", 899) + "\n"), 0);
    EXPECT_EQ(Price(21), "1299");
    EXPECT_NE(Desc(2, 21).find("Pork chops"), std::string::npos);
    EXPECT_EQ(LastSend(), (Entries{{kSendRecords, 21}, {kSendRecords, 22}}));

    // Type '2' lines delete. PLU 23 never existed yet is still sent as a delete, and the "X
    // skipped" line does not fail the run.
    ASSERT_EQ(ImportPrices(PriceLine('2', 22) + "\n" + PriceLine('2', 23) + "\nX skipped\n"), 0);
    EXPECT_FALSE(Has(2, 22));
    EXPECT_EQ(LastSend(), (Entries{{kSendDeletes, 22}, {kSendDeletes, 23}}));
    // Only the PLU that existed is deleted on the other maker's scales.
    const std::string sendFile = SendFile();
    EXPECT_EQ(sendFile.substr(0, 3), "DAA");
    EXPECT_EQ(sendFile.substr(12, 6), "000022");
    EXPECT_EQ(sendFile.find("000023"), std::string::npos);

    // A short line ends the run; the PLU stored before it still goes to both.
    EXPECT_EQ(ImportPrices(PriceLine('3', 24, "Veal", 1999) + "\n" + PriceLine('3', 25).substr(0, 59) + "\n"),
              test::kBadFormat);
    EXPECT_EQ(LastSend(), (Entries{{kSendRecords, 24}}));
    EXPECT_NE(SendFile().find("000024"), std::string::npos);
}

// "PLUSEND.GEN" is neither made nor replaced by a price file import that fails before it stored a PLU:
// the other maker's program would send an empty file, or lose the one that waits for it.
TEST_P(NumberedHostImportTest, APriceFileImportThatStoresNothingLeavesTheSendFileAsItWas)
{
    test::WriteWholeFile(dir.File("good.f25"), PriceLine('3', 41, "Veal", 1999) + "\n");
    // Imports a named file directly, so the "none.f25" case can ask for a file that does not
    // exist.
    const auto file = [&](const char* name) { return importer.ImportPriceFile(*doc, dir.File(name), false); };
    const struct {
        const char* what;
        std::function<MessageId()> import;
        MessageId result;
    } cases[] = {
        {"no file to import", [&] { return file("none.f25"); }, 61216U},
        {"a malformed first line", [&] { return ImportPrices(PriceLine('3', 41).substr(0, 59) + "\n"); }, test::kBadFormat},
        {"no database open",
         [&] {
             // Closed only for this import and reopened, so later cases and the final run have a
             // database.
             doc->CloseDatabase();
             const MessageId result = file("good.f25");
             EXPECT_TRUE(doc->OpenDatabase(dir.File(std::string("Shop.") + GetParam())));
             return result;
         },
         31508U},
    };
    for (const auto& c : cases) {
        // Each case runs with no send file and with one holding "old", and must leave it as it
        // was.
        for (const std::string before : {"<none>", "old"}) {
            std::filesystem::remove(dir.File("PLUSEND.GEN"));
            if (before != "<none>") test::WriteWholeFile(dir.File("PLUSEND.GEN"), before);
            EXPECT_EQ(c.import(), c.result) << c.what;
            EXPECT_EQ(SendFile(), before) << c.what;
            EXPECT_FALSE(Has(2, 41)) << c.what;
        }
    }
    // A run that stores its PLUs makes the file.
    std::filesystem::remove(dir.File("PLUSEND.GEN"));
    // The same file imports once the database is open and no fault is set.
    EXPECT_EQ(file("good.f25"), 0U);
    EXPECT_NE(SendFile().find("000041"), std::string::npos);
}

TEST_P(NumberedHostImportTest, ASendFileHeldByTheOtherMakersProgramIsTriedOnceMoreAfterASecond)
{
    // Every wait advances the fake clock by a second, so the retry after a second happens at once.
    clock.MoveWhileWaitedOn(std::chrono::seconds(1));
    test::WriteWholeFile(dir.File("PLUSEND.GEN"), "old");
    // Held open with DenyWrite, so the importer's replace of PLUSEND.GEN is refused on the first
    // try and on the retry.
    auto held = RealFileSystem().Open(dir.File("PLUSEND.GEN"), FileAccess::ReadWrite, FileShare::DenyWrite);
    ASSERT_TRUE(held);
    const auto before = clock.MonotonicNow();
    EXPECT_EQ(ImportPrices(PriceLine('3', 31, "Beef", 100) + "\n"), 61216U);
    // At least one second passed, which is the importer's wait before its retry.
    EXPECT_GE(clock.MonotonicNow() - before, std::chrono::seconds(1));
    // When the send file cannot be taken, PLU 31 is not stored either.
    EXPECT_FALSE(Has(2, 31));
    EXPECT_EQ(SendFile(), "old");
}

}  // namespace
}  // namespace varnel
