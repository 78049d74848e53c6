// The "HPLU" host file and its price files into the real document's database (".pld" and ".mdb"):
// lines made by small generators from the file's columns.
#include "HostLines.h"
#include "TextImportFixture.h"
#include "db/site/GeneralSetup.h"
#include "tools/TextImpFSAuck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace varnel {
namespace {

using Entries = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

constexpr MessageId kLineTooLong = 31489;

using test::Digits;

// Puts a one-letter record kind at byte 0 of the shared fixed-width line.
std::string FixedLine(char kind, std::size_t length, const std::map<std::size_t, std::string>& fields)
{
    return test::FixedLine(std::string(1, kind), length, fields);
}

// A 'P' record of 110 bytes: the PLU, its date bytes "000", and `fields` over them.
std::string PluLine(std::uint32_t plu, std::map<std::size_t, std::string> fields = {}, std::size_t length = 110)
{
    // emplace adds only keys the caller left out, so a caller's own field at 1 or 65 wins. For
    // example, PluLine(42) is 'P' followed by "000042" in bytes 1 to 6, with "000" at byte 65.
    fields.emplace(1, Digits(plu, 6));
    fields.emplace(65, "000");
    return FixedLine('P', length, fields);
}

std::string DescLine(std::uint32_t plu, int lineNo, const std::string& text)
{
    // An 'N' line holds the six-digit PLU at byte 1 and the two-digit line number at byte 7, with
    // bytes 9 to 12 blank and the text from byte 13. Its length fits the text exactly.
    return FixedLine('N', 13 + text.size(), {{1, Digits(plu, 6)}, {7, Digits(lineNo, 2)}, {13, text}});
}

class HostPluImportTest : public test::TextImportTest {
protected:
    MessageId ImportHost(const std::string& text)
    {
        // Each call writes the file anew and points the importer's sends at the recorder.
        test::WriteWholeFile(dir.File("in.plu"), text);
        importer.SendTo(&sends);
        return importer.ImportHostFile(*doc, dir.File("in.plu"), false);
    }
    MessageId ImportPrices(const std::string& text, CTextImpFSAuck::PriceTarget target)
    {
        test::WriteWholeFile(dir.File("prices.csv"), text);
        importer.SendTo(&sends);
        return importer.ImportPriceFile(*doc, dir.File("prices.csv"), target, false);
    }
    std::string Desc(std::uint16_t table, std::uint32_t key) const { return Field(table, key, "Desc"); }
    bool Has(std::uint16_t table, std::uint32_t key) const { return Field(table, key, "Desc") != "<none>"; }

    CTextImpFSAuck importer;
};

INSTANTIATE_TEST_SUITE_P(Databases, HostPluImportTest, ::testing::Values("pld", "mdb"));

TEST_P(HostPluImportTest, APluRecordWritesItsColumnsAndTheDescriptionLinesFollow)
{
    const std::string file = "HPLU 2024\n" +
                             PluLine(42, {{7, "BEEF MINCE PREMIUM LEAN"},
                                          {25, "012"},
                                          {28, "003"},
                                          {35, "0001"},
                                          {43, "001250"},
                                          {59, "005"},
                                          {62, "007"},
                                          {69, "T"},
                                          {80, "000899"},
                                          {86, "21"},
                                          {88, "12345"},
                                          {98, "015"},
                                          {101, "001099"},
                                          {107, "F"},
                                          {108, "17"}}) +
                             "\n" + DescLine(42, 1, "Beef mince") + "\n" + DescLine(42, 2, "premium") + "\nDskipped\n";
    // The file ends with a "D" line, and the run still answers 0.
    ASSERT_EQ(ImportHost(file), 0);
    // Name reads bytes 7 to 24, so "BEEF MINCE PREMIUM LEAN" is cut to its first 18 bytes, "BEEF
    // MINCE PREMIUM". Zero-padded numbers lose their zeros: "012" gives 12, and "001250" at byte
    // 43 gives 1250.
    const std::map<std::string, std::string> expected{
        {"Name", "BEEF MINCE PREMIUM"}, {"Dept", "12"},      {"Group", "3"},      {"SalesMode", "1"},
        {"CostPrice", "1250"},          {"ShelfLife", "5"},  {"BestBefore", "7"}, {"MarkPrice", "899"},
        {"Posflag", "21"},              {"PosCode", "12345"}, {"Tare", "15"},     {"UnitPrice", "1099"},
        {"Message7", "17"},             {"PackQuant", "1"},  {"DescLen", "100"},  {"DateFlag", "1"},
        {"CtrlFlag", "5"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(Field(2, 42, name), value) << name;
    const std::string desc = Desc(2, 42);
    EXPECT_NE(desc.find("Beef mince"), std::string::npos);
    EXPECT_LT(desc.find("Beef mince"), desc.find("premium"));
    EXPECT_EQ(LastSend(), (Entries{{SendRecords, 42}}));
}

TEST_P(HostPluImportTest, TheDateBytesSalesModeAndAZeroPriceFollowTheirRules)
{
    struct Case {
        std::string dateBytes;
        std::string salesMode;
        std::string dateFlag;
        std::string salesModeStored;
    };
    // Date bytes "000", "100", "001" and "1 1" give DateFlag 1 to 4. SalesMode "0001" is stored as
    // 1, and "0000", "0002" and "0009" all as 0.
    const Case cases[] = {
        {"000", "0000", "1", "0"}, {"100", "0001", "2", "1"}, {"001", "0002", "3", "0"}, {"1 1", "0009", "4", "0"}};
    AddPlu(7);
    std::uint32_t plu = 7;
    for (const Case& c : cases) {
        // Each case uses the next PLU from 7, so only the first updates a stored PLU. The "000000"
        // price at byte 101 leaves PLU 7's price at 999.
        ASSERT_EQ(ImportHost("HPLU\n" + PluLine(plu, {{65, c.dateBytes}, {35, c.salesMode}, {101, "000000"}}) + "\n"), 0);
        EXPECT_EQ(Field(2, plu, "DateFlag"), c.dateFlag) << c.dateBytes;
        EXPECT_EQ(Field(2, plu, "SalesMode"), c.salesModeStored) << c.salesMode;
        ++plu;
    }
    EXPECT_EQ(Price(7), "999");
}

TEST_P(HostPluImportTest, ColumnsPastTheLinesEndReadAsAbsent)
{
    AddPlu(5);
    // 101 bytes end before the price: the price stays; the flags after it are not read.
    ASSERT_EQ(ImportHost("HPLU\n" + PluLine(5, {{7, "SHORT"}}, 101) + "\n"), 0);
    EXPECT_EQ(Price(5), "999");
    EXPECT_EQ(Field(2, 5, "Name"), "SHORT");
    // 104 bytes hold part of the price only.
    ASSERT_EQ(ImportHost("HPLU\n" + PluLine(5, {{101, "000"}}, 104) + "\n"), 0);
    EXPECT_EQ(Price(5), "999");
    // A message line of 152 bytes lacks its number.
    EXPECT_EQ(ImportHost("HPLU\n" + FixedLine('M', 152, {{1, "HELLO"}}) + "\n"), test::kBadFormat);
    EXPECT_FALSE(Has(4, 0));
}

TEST_P(HostPluImportTest, AFileRefusedAtItsFirstLineChangesNothing)
{
    // The cases are a wrong header word, a file with no header and a file of blank lines; each
    // answers kBadFormat and stores nothing.
    for (const std::string& file : {std::string("HPLX\n") + PluLine(3) + "\n", PluLine(3) + "\n", std::string("\n\n")}) {
        EXPECT_EQ(ImportHost(file), test::kBadFormat) << file.substr(0, 5);
        EXPECT_FALSE(Has(2, 3));
    }
    EXPECT_TRUE(sends.m_sends.empty());
}

TEST_P(HostPluImportTest, AMalformedLineStopsTheRunAndWhatWasStoredIsStillSent)
{
    // The 100-byte line for PLU 2 stops the run. PLU 1, read before it, is stored and sent, and
    // PLU 3 is never read.
    const std::string file = "HPLU\n" + PluLine(1) + "\n" + PluLine(2, {}, 100) + "\n" + PluLine(3) + "\n";
    EXPECT_EQ(ImportHost(file), test::kBadFormat);
    EXPECT_TRUE(Has(2, 1));
    EXPECT_FALSE(Has(2, 3));
    EXPECT_EQ(LastSend(), (Entries{{SendRecords, 1}}));

    // Description lines read before the bad line stay with their PLU.
    EXPECT_EQ(ImportHost("HPLU\n" + PluLine(7) + "\n" + DescLine(7, 1, "SEVEN") + "\n" + PluLine(8, {}, 100) + "\n"),
              test::kBadFormat);
    EXPECT_NE(Desc(2, 7).find("SEVEN"), std::string::npos);
    EXPECT_EQ(LastSend(), (Entries{{SendRecords, 7}}));

    // A letter in a number column is malformed too, and so is a line too long to read.
    EXPECT_EQ(ImportHost("HPLU\n" + PluLine(4, {{25, "1X2"}}) + "\n"), test::kBadFormat);
    EXPECT_FALSE(Has(2, 4));
    EXPECT_EQ(ImportHost("HPLU\n" + PluLine(6) + "\n" + std::string(5000, 'P') + "\n"), kLineTooLong);
    EXPECT_EQ(importer.GetHostFailureText(), "Text file line is too long (Line 3)");
    EXPECT_TRUE(Has(2, 6));
}

TEST_P(HostPluImportTest, RefusedPluNumbersAreSkippedAndReportedAtTheEnd)
{
    frame.m_setup.m_maxPluNo = 100;
    // PLU 500 is over the limit of 100 and skipped; PLU 50 after it is stored and is the only
    // send.
    EXPECT_EQ(ImportHost("HPLU\n" + PluLine(500) + "\n" + PluLine(50) + "\n"), test::kRefused);
    EXPECT_FALSE(Has(2, 500));
    EXPECT_TRUE(Has(2, 50));
    EXPECT_EQ(LastSend(), (Entries{{SendRecords, 50}}));
}

TEST_P(HostPluImportTest, AnExistingPlusNewDescriptionKeepsTheFontsOfItsLines)
{
    AddPlu(9);
    auto& plus = dynamic_cast<CPluDefTb&>(*doc->GetCachedTable(2));
    auto& row = dynamic_cast<CPluDefRec&>(*plus.GetRecord(9));
    row.SetDesc("\x1b" "C5OLD", frame.GetTextRules().chars);
    ASSERT_TRUE(plus.UpdatePlu(row, row.GetDataSize()));
    // The first line keeps the \x1b "C5" it had, while its old text "OLD" goes.
    ASSERT_EQ(ImportHost("HPLU\n" + PluLine(9) + "\n" + DescLine(9, 1, "NEW") + "\n" + DescLine(9, 2, "TWO") + "\n"), 0);
    const std::string after = Desc(2, 9);
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after.substr(0, 3), "\x1b" "C5");
    EXPECT_EQ(after.find("OLD"), std::string::npos);
    EXPECT_NE(after.find("NEW"), std::string::npos);
    // The second line had no font before: it takes its line's default, not the first line's.
    const std::size_t second = after.find('\x1b', 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(after[second + 2], '5') << after;
}

TEST_P(HostPluImportTest, DescriptionLinesOfAnEarlierPluKeepItsFormerFontsInAFileOutOfOrder)
{
    auto& plus = dynamic_cast<CPluDefTb&>(*doc->GetCachedTable(2));
    for (const auto& [plu, font] : {std::pair(9u, '5'), std::pair(7u, '6')}) {
        AddPlu(plu);
        auto& row = dynamic_cast<CPluDefRec&>(*plus.GetRecord(plu));
        row.SetDesc(std::string("\x1b" "C") + font + "OLD", frame.GetTextRules().chars);
        ASSERT_TRUE(plus.UpdatePlu(row, row.GetDataSize()));
    }
    // PLU 7 comes after 9, and 9's lines after 7's record.
    ASSERT_EQ(ImportHost("HPLU\n" + PluLine(9) + "\n" + PluLine(7) + "\n" + DescLine(9, 1, "NINE") + "\n" +
                         DescLine(7, 1, "SEVEN") + "\n"),
              0);
    // Each PLU's lines take the font that PLU had before. PLU 9's lines come after PLU 7's record,
    // and they still get 9's own "C5".
    EXPECT_EQ(Desc(2, 9).substr(0, 7), "\x1b" "C5NINE");
    EXPECT_EQ(Desc(2, 7).substr(0, 8), "\x1b" "C6SEVEN");
}

TEST_P(HostPluImportTest, IngredientsGoIntoTheDescriptionOrTheirOwnRecord)
{
    // An 'I' line with no line number adds its text to the PLU's description, and no ingredient
    // record is made.
    const std::string ingredient = FixedLine('I', 13, {{1, Digits(11, 6)}}) + "Salt, pepper";
    ASSERT_EQ(ImportHost("HPLU\n" + PluLine(11) + "\n" + ingredient + "\n"), 0);
    EXPECT_NE(Desc(2, 11).find("Salt, pepper"), std::string::npos);
    EXPECT_FALSE(Has(8, 11));

    // With the Australian market and nutrition in use, numbered 'I' lines go to ingredient record
    // 11 in order. They stay out of the PLU's description.
    frame.m_setup.m_market = MarketAustralia;
    frame.m_setup.m_nutritionInUse = 1;
    const auto line = [](int lineNo, const std::string& text) {
        return FixedLine('I', 13, {{1, Digits(11, 6)}, {7, Digits(lineNo, 2)}}) + text;
    };
    ASSERT_EQ(ImportHost("HPLU\n" + PluLine(11) + "\n" + line(1, "Beef 90%") + "\n" + line(2, "Salt") + "\n"), 0);
    EXPECT_EQ(Field(8, 11, "Name"), "PLU #11");
    const std::string record = Desc(8, 11);
    EXPECT_LT(record.find("Beef 90%"), record.find("Salt"));
    EXPECT_EQ(Desc(2, 11).find("Salt"), std::string::npos);
    // A later run starts the record again at its line 1.
    ASSERT_EQ(ImportHost("HPLU\n" + line(1, "Lamb") + "\n"), 0);
    EXPECT_EQ(Desc(8, 11).find("Beef"), std::string::npos);
}

TEST_P(HostPluImportTest, MessageLinesOfOneNumberMakeOneMessage)
{
    const auto line = [](std::uint32_t number, const std::string& text) {
        // A message line is 157 bytes: the text from byte 1 and the six-digit number at byte 151.
        // Lines with the same number join into one record.
        return FixedLine('M', 157, {{1, text}, {151, Digits(number, 6)}});
    };
    ASSERT_EQ(ImportHost("HPLU\n" + line(12, "Keep refrigerated") + "\n" + line(12, "Use within 3 days") + "\n" +
                         line(13, "Halal") + "\n"),
              0);
    const std::string twelve = Desc(4, 12);
    EXPECT_LT(twelve.find("Keep refrigerated"), twelve.find("Use within 3 days"));
    EXPECT_NE(Desc(4, 13).find("Halal"), std::string::npos);
    EXPECT_EQ(LastSend(), (Entries{{SendRecords, 12}, {SendRecords, 13}}));
    // A number beyond the extra messages' range is refused.
    EXPECT_EQ(ImportHost("HPLU\n" + line(999999, "Far") + "\n"), test::kRefused);
    // The extra message limit is left at its default here, so 999999 is refused and not stored.
    EXPECT_FALSE(Has(4, 999999));
}

TEST_P(HostPluImportTest, NutritionLinesBecomeThePlusNutritionRecord)
{
    const auto line = [](int row, const std::string& value, const std::string& unit) {
        // A nutrition line holds the PLU at 1, the row at 11, and two six-byte values at 13 and
        // 21, each followed by a two-byte unit.
        return FixedLine('V', 29, {{1, Digits(21, 6)}, {11, Digits(row, 2)}, {13, value}, {19, unit},
                                   {21, value}, {27, unit}});
    };
    ASSERT_EQ(ImportHost("HPLU\n" + PluLine(21) + "\n" + line(1, "  1200", "g ") + "\n" + line(7, "   450", "mg") +
                         "\n" + PluLine(22) + "\n"),
              0);
    // The lines make nutrition record 21 and link it from the PLU's NutritionID.
    EXPECT_EQ(Field(2, 21, "NutritionID"), "21");
    EXPECT_NE(Field(9, 21, "Plu_No"), "<none>");
    // Row 10 and unit "kg" are both bad formats.
    EXPECT_EQ(ImportHost("HPLU\n" + line(10, "1", "g ") + "\n"), test::kBadFormat);
    EXPECT_EQ(ImportHost("HPLU\n" + line(1, "1", "kg") + "\n"), test::kBadFormat);
}

TEST_P(HostPluImportTest, PriceFilesSetPricesOrRrpsOfPlusThatExist)
{
    AddPlu(123);
    // PLU 999 does not exist, so its line neither creates it nor fails the run. "4.5" is stored as
    // 450 and sent as a price change.
    ASSERT_EQ(ImportPrices("123,4.5\n999,1.00\n", CTextImpFSAuck::PriceTarget::UnitPrice), 0);
    EXPECT_EQ(Price(123), "450");
    EXPECT_FALSE(Has(2, 999));
    EXPECT_EQ(LastSend(), (Entries{{SendPriceChanges, 123}}));
    EXPECT_TRUE(HasEvent(4, "Price change for PLU 123 Price=999 -> 450 (Zone=0) (Desc. = OLD)"));

    // The Rrp target writes CostPrice and leaves the unit price alone; the blank after the comma
    // is accepted.
    ASSERT_EQ(ImportPrices("123, 2.75\n", CTextImpFSAuck::PriceTarget::Rrp), 0);
    EXPECT_EQ(Field(2, 123, "CostPrice"), "275");
    EXPECT_EQ(Price(123), "450");

    // The host's own prices are not written back to its POS update file, and the switch stays on.
    frame.m_setup.m_posUpdateFileOutput = 1;
    frame.m_posUpdateFile = dir.File("posupdate.txt");
    ASSERT_EQ(ImportPrices("123,5.00\n", CTextImpFSAuck::PriceTarget::UnitPrice), 0);
    EXPECT_EQ(Price(123), "500");
    EXPECT_FALSE(std::filesystem::exists(dir.File("posupdate.txt")));
    EXPECT_EQ(frame.m_setup.m_posUpdateFileOutput, 1);

    // A comment line, a letter in the PLU, a price that is not a number and a line with no price
    // each answer kBadFormat. The stored price stays 500.
    for (const std::string_view bad : {"; a comment\n", "12x,1.00\n", "123,abc\n", "123\n"})
        EXPECT_EQ(ImportPrices(std::string(bad), CTextImpFSAuck::PriceTarget::UnitPrice), test::kBadFormat) << bad;
    EXPECT_EQ(Price(123), "500");
}

TEST_P(HostPluImportTest, AMissingFileOrDatabaseIsReported)
{
    // A missing file and a closed database each give their own answer.
    EXPECT_EQ(importer.ImportHostFile(*doc, dir.File("absent.plu"), false), 61216);
    doc->CloseDatabase();
    EXPECT_EQ(ImportHost("HPLU\n"), 31508);
}

}  // namespace
}  // namespace varnel
