// The nutrition table: the panel and the standard, custom, binary and comma-separated records worked
// out by hand for each family and market, key records, the decoders of records from scales, files and
// Data Save files, its rows in ".pld" and ".mdb" files and its send requests.
#include "ScaleDataFixture.h"

#include "comms/DataSaveFixture.h"
#include "comms/filelink/DataSaveStore.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/text/ScaleFontCodes.h"
#include "scaledata/NutritionTb.h"
#include "support/RecordingDocument.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel::test {
namespace {

using namespace std::string_literals;

// Concatenates text the given number of times, so zero gives an empty string; it builds the runs
// of identical nutrient fields in the expected records.
std::string Repeat(const std::string& text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// A record of the comma-separated families: the header of its code's BCD digits, then the body.
std::string WithHeader(std::uint8_t code0, std::uint8_t code1, const std::string& body)
{
    // The length handed to Header is the body's byte count narrowed to 16 bits, so the header
    // always matches the body that follows it.
    return Header(code0, code1, static_cast<std::uint16_t>(body.size())) + body;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Each search restarts one character past the last hit, so overlapping matches are counted
    // too; the tests use this to count the line prefixes of a panel.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Adds nutrition helpers to ScaleDataFixture; every helper works on the nutrition table of the
// fixture's database and reads the market from m_frame.m_setup, so the helpers' results follow
// whatever market the test has set.
class NutritionTableTest : public ScaleDataFixture {
protected:
    CNutritionTb& Nutrition() { return TableOf<CNutritionTb>(CNutritionTb::kTableNo); }

    // Panel rows are written and read by the tests only after these two settings; the Australian
    // market alone, without nutrition in use, is not what the panel tests run under.
    void UseAusNz()
    {
        m_frame.m_setup.m_market = MarketAustralia;
        m_frame.m_setup.m_nutritionInUse = 1;
    }
    // The example row: key 123, 85g, 4 servings, 120 calories, 45 from fat, nutrient 1 "5" at 8 %.
    void AddStandard(std::uint32_t key, void (*shape)(StandardNutrition&) = nullptr)
    {
        auto row = std::make_unique<CNutritionRec>();
        // Starting from a new row's own values keeps every field this helper does not set at that
        // row's defaults.
        StandardNutrition values = row->GetValues();
        values.plu = key;
        values.serveSize = "85g";
        values.serveCont = "4";
        values.calories = 120;
        values.fatCalories = 45;
        // Each standard nutrient is {content, percent, unit}: here nutrient 1 holds content "5",
        // percent 8 and unit 1.
        values.nutrients[0] = {"5", 8, 1};
        if (shape) shape(values);
        row->SetValues(values);
        ASSERT_TRUE(Nutrition().AddRecord(key, CNutritionRowBase::kSize, std::move(row)));
    }
    // Builds a panel row with three nutrients filled in; extra1 names the extra nutrient, and a
    // non-empty name adds an eleventh line to the printed panel.
    void AddPanel(std::uint32_t key, const std::string& extra1)
    {
        auto row = std::make_unique<CNutrPanelRec>();
        PanelNutrition panel;
        panel.plu = key;
        panel.serveCont = "4";
        panel.serveSize = "85";
        panel.extra1 = extra1;
        // The Panel constants count from 1, so each one is reduced by one to index the array. A
        // panel nutrient is {perServe, per100, unitServe, unit100}; for protein, unit 0 prints
        // "mg" and 1 prints "g", as the family-9 check below shows.
        panel.nutrients[PanelEnergy - 1] = {"500", "1000", 1, 1};
        panel.nutrients[PanelProtein - 1] = {"5.0", "9", 0, 1};
        panel.nutrients[PanelExtra - 1] = {"2", "3", 1, 1};
        row->SetValues(panel);
        ASSERT_TRUE(Nutrition().AddRecord(key, CNutritionRowBase::kSize, std::move(row)));
    }
    // Key 123 is the default because it is the key of the example rows; the returned record tells
    // whether it was made, its bytes, its record code and any field it refused.
    BuiltRecord Record(std::uint16_t family, std::uint32_t key = 123)
    {
        return EncodeRow(Nutrition(), family, key);
    }
    BuiltRecord Key(std::uint16_t family, std::uint32_t key = 123)
    {
        return EncodeKey(Nutrition(), family, key);
    }
    StandardNutrition Values(std::uint32_t key)
    {
        // A missing key or a row of the other kind fails the dynamic_cast and yields default
        // values, so a check on an absent row fails its comparison instead of dereferencing null.
        const auto* row = dynamic_cast<const CNutritionRec*>(Nutrition().FindRecord(key));
        return row ? row->GetValues() : StandardNutrition{};
    }
    PanelNutrition Panel(std::uint32_t key)
    {
        const auto* row = dynamic_cast<const CNutrPanelRec*>(Nutrition().FindRecord(key));
        return row ? row->GetValues() : PanelNutrition{};
    }
    // Field numbers from 1402 read the percentage of nutrient 1 onwards (see NutritionRowTest), so
    // 1402 and 1405 are the percentages of nutrients 1 and 4, with widths 3 and 2 in the text
    // record.
    void DefineCustomFields()
    {
        m_frame.AddFieldDef(FieldDefMap::Nutrition, 1402).m_width = 3;
        m_frame.AddFieldDef(FieldDefMap::Nutrition, 1405).m_width = 2;
    }
};

// Nutrients 2 to 8, the percentages 9 to 12 and content 16 of the example row in the text record.
const std::string kTextTail = "  0g 0  0" "  0mg0  0" "   0mg0  0" "   0g 0  0" "  0g 0  0" "  0g 0  0" "  0g 0  0"
                              "0  0" "0  0" "0  0" "0  0" "   0g ";
// The example row's standard body: fixed unit bytes, 4-digit percentages.
const std::string kBinaryBody = "       85g\0   4\0\x01\x20\x00\x45"s + "  5\0\x01\x00\x08"s + "  0\0\x01\x00\x00"s +
                                "  0\0\x00\x00\x00"s + "   0\0\x00\x00\x00"s + "   0\0\x01\x00\x00"s +
                                Repeat("  0\0\x01\x00\x00"s, 3) + std::string(8, '\0');

// Each case sets the market, encodes key 123 for one family and compares made, bytes and record
// code; an empty expected string means no record is made at all.
TEST_F(NutritionTableTest, StandardRowsGoToEachFamilyInItsRecord)
{
    AddStandard(123);
    struct Case {
        const char* what;
        std::uint16_t family;
        std::uint16_t market;
        std::string bytes;  // empty: no record
        std::uint16_t code;
    };
    const Case cases[] = {
        {"text, market 0", 0, MarketUsa, "60000123       85g000000   4 120  45  5g 0  8" + kTextTail, 60},
        {"text, other markets", 2, MarketSouthAfrica, "6002000123       85g000000   4 120  45  5g 0  8" + kTextTail, 60},
        {"family 5 outside market 5 as family 0", 5, MarketUsa, "60000123       85g000000   4 120  45  5g 0  8" + kTextTail, 60},
        {"family 6", 6, MarketUsa, ShortHeader(0x46, 91) + "\x00\x00\x01\x23"s + kBinaryBody + '\0', 46},
        {"family 9", 9, MarketUsa,
         WithHeader(0x10, 0x26, R"(123,"\x0d\x03       85g",   4,120,45,5,8,)" + Repeat("0,", 19)), 1026},
        {"family 10", 10, MarketUsa,
         WithHeader(0x10, 0x26, R"(123,"       85g","   4",120,45,"5",1,8,"0",1,0,"0",0,0,"0",0,0,)"
                                R"("0",1,0,"0",1,0,"0",1,0,"0",1,0,0,0,0,0,"0",1,)"),
         1026},
        {"family 1 without the panel: none", 1, MarketUsa, "", 0},
        {"family 3: none", 3, MarketUsa, "", 0},
        {"family 7: none", 7, MarketUsa, "", 0},
    };
    // The market set by each case stays set after the loop, so the checks after it start in the
    // last case's market, MarketUsa.
    for (const Case& c : cases) {
        m_frame.m_setup.m_market = c.market;
        const BuiltRecord built = Record(c.family);
        // made must be false exactly when no bytes are expected, which tells a family without a
        // record apart from one that makes an empty record.
        EXPECT_EQ(built.made, !c.bytes.empty()) << c.what;
        EXPECT_EQ(built.bytes, c.bytes) << c.what;
        EXPECT_EQ(built.code, c.code) << c.what;
    }
    // In the USA market the text record starts "60000123", eight characters, and elsewhere
    // "6002000123", ten characters, so New Zealand's record is two bytes longer: 134 against 132.
    EXPECT_EQ(Record(0).bytes.size(), 132u);
    m_frame.m_setup.m_market = MarketNewZealand;
    EXPECT_EQ(Record(0).bytes.size(), 134u);
}

TEST_F(NutritionTableTest, AValueWiderThanItsFieldRefusesTheRecord)
{
    // A percentage of 1000 has four digits, one more than the text record's percentage field; the
    // comma-separated record of family 9 has no fixed widths and is still made.
    AddStandard(123, [](StandardNutrition& v) { v.nutrients[0].percent = 1000; });
    EXPECT_EQ(Record(0).refusedField, "Percent");
    EXPECT_TRUE(Record(9).made);
    // A second key keeps row 123 untouched; 10000 calories needs five digits and family 8's binary
    // record names Calories as the refused field.
    AddStandard(124, [](StandardNutrition& v) { v.calories = 10000; });
    EXPECT_EQ(Record(8, 124).refusedField, "Calories");
}

TEST_F(NutritionTableTest, CustomNutritionCarriesTheDefinedFields)
{
    DefineCustomFields();
    AddStandard(123, [](StandardNutrition& v) {
        v.energyKj = 500;
        v.nutrients[0].percent = 12;
        v.nutrients[3].percent = 7;
    });
    // With the Hong Kong market, family 5 writes the custom record instead of falling back to
    // family 0's standard record.
    m_frame.m_setup.m_market = MarketHongKong;
    const BuiltRecord text = Record(5);
    // Traced: "6002" and the six-digit key 000123 (10), energy " 500" (4), calories "120" (3),
    // then the defined fields " 12" (width 3) and " 7" (width 2), and 21 zeros: 10 + 4 + 3 + 3 + 2
    // + 21 = 43.
    EXPECT_EQ(text.bytes, "6002000123 500120 12 7" + std::string(21, '0'));
    EXPECT_EQ(text.bytes.size(), 43u);
    // The binary form carries the key 123 in packed BCD (4 bytes), energy and calories (2 bytes
    // each) and the two defined fields (1 byte each), then 21 zero bytes: 10 + 21 = 31, the length
    // given to ShortHeader.
    EXPECT_EQ(Record(8).bytes, ShortHeader(0x46, 31) + "\x00\x00\x01\x23\x05\x00\x01\x20\x12\x07"s + std::string(21, '\0'));
    // The comma-separated form lists only the key, energy, calories and the two defined fields,
    // each followed by a comma, with no padding.
    EXPECT_EQ(Record(11).bytes, WithHeader(0x10, 0x26, "123,500,120,12,7,"));
    m_frame.m_setup.m_market = MarketSouthAfrica;
    // Skipping the 8-byte header shows that family 12 in South Africa carries the same body as
    // family 11 in Hong Kong.
    EXPECT_EQ(Record(12).bytes.substr(8), "123,500,120,12,7,");

    // And back, from a text record while custom nutrition is in use (a family-5 scale in market 5).
    m_frame.m_setup.m_market = MarketHongKong;
    m_frame.m_setup.m_nutritionInUse = 1;
    AddLinkScale(5);
    // The text record decodes by the same widths it was encoded with: key 200, energy 900,
    // calories 80, and percentages 33 and 4 into nutrients 1 and 4.
    ASSERT_TRUE(Nutrition().ReceiveScaleRecord(ScaleOf(5), BytesOf("6002000200 900 80 33 4" + std::string(21, '0'))));
    EXPECT_EQ(Values(200).energyKj, 900);
    EXPECT_EQ(Values(200).calories, 80);
    EXPECT_EQ(Values(200).nutrients[0].percent, 33);
    EXPECT_EQ(Values(200).nutrients[3].percent, 4);
    // The binary form of a family-8 scale stores key 201 with the same energy of 900.
    ASSERT_TRUE(Nutrition().ReceiveScaleRecord(ScaleOf(8), BytesOf("\x00\x00\x02\x01\x09\x00\x00\x80\x33\x04"s)));
    EXPECT_EQ(Values(201).energyKj, 900);
}

TEST_F(NutritionTableTest, PanelsHaveTenLinesOrElevenWithTheExtraNutrient)
{
    // The panel rows exist only under these settings; the standard rows of the other tests are not
    // involved.
    UseAusNz();
    AddPanel(123, "");
    AddPanel(124, "Fibre");
    const BuiltRecord family9 = Record(9);
    EXPECT_EQ(family9.code, 1044);
    // The raw string holds the six literal characters backslash, x, 0, D, backslash... that start
    // each panel line, not control bytes; the panel text is one quoted field after the key.
    EXPECT_TRUE(family9.bytes.substr(8).starts_with(R"(123,"\x0D\x01        NUTRITIONAL INFORMATION\x0D\x01SERVES/PACK 4      SERVE SIZE 85 g)"));
    EXPECT_TRUE(family9.bytes.ends_with("\","));
    // Without an extra nutrient the panel has ten lines, each starting with that prefix.
    EXPECT_EQ(Count(family9.bytes, R"(\x0D\x01)"), 10u);
    const std::string eleven = Record(9, 124).bytes;
    EXPECT_EQ(Count(eleven, R"(\x0D\x01)"), 11u);
    // The extra nutrient's line is the last one: it is followed directly by the closing quote and
    // comma of the field.
    EXPECT_NE(eleven.find(R"(\x0D\x01Fibre                    2 g      3 g ",)"), std::string::npos);
    EXPECT_NE(eleven.find("ENERGY                 500 kJ  1000 kJ"), std::string::npos);
    EXPECT_NE(eleven.find("PROTEIN                5.0 mg     9 g "), std::string::npos);
    // Family 10 sends a panel under record code 1005, where a standard row goes under 1026.
    EXPECT_EQ(Record(10).code, 1005);

    bool effect2 = false;
    // The font code the scale expects is taken from the current text rules rather than written
    // out; effect2 is only an out-parameter here and is not checked.
    const char font7 = FontToScaleFontCode(CurrentTextRules(), 7, effect2);
    const std::string family0 = Record(0).bytes;
    // Family 0 in this market keeps its long text prefix and then an escape, 'C' and the font code
    // before the first panel line.
    EXPECT_TRUE(family0.starts_with("6002000123\x1B" "C"s + font7 + "        NUTRITIONAL INFORMATION"));
    // Family 2 keeps the short "60000123" prefix even in this market.
    EXPECT_TRUE(Record(2).bytes.starts_with("60000123\x1B"));
    EXPECT_TRUE(Record(1).made);
    EXPECT_FALSE(Record(3).made);
    EXPECT_FALSE(Record(8).made);  // families 6 and 8 take no panel

    // The PLU records take the lines without the prefix.
    EXPECT_TRUE(Nutrition().GetPanelText(0, 123).starts_with("\x1B" "C"s + font7 + "        NUTRITIONAL"));
}

// Each case chooses New Zealand with nutrition in use, or the USA without it, because several
// families make a key record only in the first setting.
TEST_F(NutritionTableTest, KeyRecordsNameTheKeyForEachFamily)
{
    struct Case {
        const char* what;
        std::uint16_t family;
        bool ausNz;
        bool made;
        std::string bytes;
        std::uint16_t code;
    };
    const Case cases[] = {
        {"family 0", 0, false, true, "24000123", 24},
        {"family 0, Australia/New Zealand", 0, true, true, "2402000123", 24},
        {"family 1", 1, false, false, "", 0},
        {"family 1, Australia/New Zealand", 1, true, true, "24000123", 24},
        {"family 8", 8, false, true, "\x00\x00\x01\x23"s, 15},
        {"family 9", 9, false, true, Header(0x00, 0x26, 4) + "123,", 26},
        {"family 10, Australia/New Zealand", 10, true, true, Header(0x00, 0x05, 4) + "123,", 5},
        {"family 11, Australia/New Zealand", 11, true, true, Header(0x00, 0x44, 4) + "123,", 44},
        // An empty record would reach the scale: families without a key record make none.
        {"family 2: none", 2, false, false, "", 0},
        {"family 3: none", 3, false, false, "", 0},
        {"family 7, Australia/New Zealand: none", 7, true, false, "", 0},
    };
    for (const Case& c : cases) {
        // Both settings are rewritten for each case, so no case depends on the one before it.
        m_frame.m_setup.m_market = c.ausNz ? MarketNewZealand : MarketUsa;
        m_frame.m_setup.m_nutritionInUse = c.ausNz ? 1 : 0;
        const BuiltRecord built = Key(c.family);
        EXPECT_EQ(built.made, c.made) << c.what;
        EXPECT_EQ(built.bytes, c.bytes) << c.what;
        EXPECT_EQ(built.code, c.code) << c.what;
    }
}

// Each case encodes a row, deletes it and has it decoded from the record alone, so every field
// that comes back was carried by that family's record.
TEST_F(NutritionTableTest, StandardRecordsReadBackFromEachFamily)
{
    // The shape gives nutrient 2 unit 1 and nutrient 6 unit 0, sets a percentage on nutrient 10
    // and a content on nutrient 16, so that fields outside the example row are carried too.
    const auto shape = [](StandardNutrition& v) {
        v.nutrients[1] = {"1.5", 3, 1};
        v.nutrients[5] = {"2", 4, 0};
        v.nutrients[9].percent = 10;
        v.nutrients[15].content = "0.5";
    };
    struct Case {
        std::uint16_t family;
        std::uint16_t market;
        std::uint8_t unit6;  // the unit that comes back: the text record carries it, others fix it
        bool carriesContent16;
    };
    const Case cases[] = {{0, MarketUsa, 0, true},  {0, MarketSouthAfrica, 0, true}, {6, MarketUsa, 1, false},
                          {8, MarketNewZealand, 1, false}, {9, MarketUsa, 1, true}, {10, MarketUsa, 1, true}};
    for (const Case& c : cases) {
        m_frame.m_setup.m_market = c.market;
        AddStandard(123, shape);
        const StandardNutrition sent = Values(123);
        // Records of families 6 and above begin with an 8-byte header that ReceiveScaleRecord does
        // not take, so it is cut off; the text record of family 0 is passed whole.
        const std::string record = Record(c.family).bytes.substr(c.family >= 6 ? 8 : 0);
        // Deleting the row first means the decoder has to create it instead of updating the row
        // that is already there.
        ASSERT_TRUE(Nutrition().DeleteKey(123));
        ASSERT_TRUE(Nutrition().ReceiveScaleRecord(ScaleOf(c.family), BytesOf(record))) << c.family;
        const StandardNutrition back = Values(123);
        EXPECT_EQ(back.serveSize, sent.serveSize) << c.family;
        EXPECT_EQ(back.serveCont, sent.serveCont) << c.family;
        EXPECT_EQ(back.calories, sent.calories) << c.family;
        EXPECT_EQ(back.fatCalories, sent.fatCalories) << c.family;
        // Only the first 15 nutrients are compared field by field; nutrient 16's content is
        // checked separately because families 6 and 8 do not carry it and return "0".
        for (std::size_t i = 0; i < 15; ++i) {
            EXPECT_EQ(back.nutrients[i].content, sent.nutrients[i].content) << c.family << " " << i;
            EXPECT_EQ(back.nutrients[i].percent, sent.nutrients[i].percent) << c.family << " " << i;
        }
        EXPECT_EQ(back.nutrients[15].content, c.carriesContent16 ? "0.5" : "0") << c.family;
        // Families 6, 8, 9 and 10 return unit 1 for nutrient 6 even though the row sent 0, because
        // their records use fixed units; only the text record carries the row's own unit.
        EXPECT_EQ(back.nutrients[5].unit, c.unit6) << c.family;
        // The row is deleted again so the next case's AddStandard adds it afresh.
        ASSERT_TRUE(Nutrition().DeleteKey(123));
    }

    // Keys outside the table pass with success; an unreadable one fails; family 2 sends none back.
    m_frame.m_setup.m_market = MarketUsa;
    // Key 0 is outside the table: these three records succeed but store nothing.
    EXPECT_TRUE(Nutrition().ReceiveScaleRecord(ScaleOf(9), BytesOf("0,")));
    EXPECT_TRUE(Nutrition().ReceiveScaleRecord(ScaleOf(8), BytesOf("\x00\x00\x00\x00"s)));
    EXPECT_TRUE(Nutrition().ReceiveScaleRecord(ScaleOf(0), BytesOf("60000000")));
    // A comma with no key, a text key with non-digits and a binary record shorter than its 4-byte
    // key all fail.
    EXPECT_FALSE(Nutrition().ReceiveScaleRecord(ScaleOf(9), BytesOf(",")));
    EXPECT_FALSE(Nutrition().ReceiveScaleRecord(ScaleOf(0), BytesOf("60AB")));
    EXPECT_FALSE(Nutrition().ReceiveScaleRecord(ScaleOf(8), BytesOf("\x00\x00"s)));
    // A family-2 scale sends no nutrition back, so its records are refused.
    EXPECT_FALSE(Nutrition().ReceiveScaleRecord(ScaleOf(2), BytesOf("60000123")));
    // No row is left, which shows that the successful key-0 records stored nothing.
    EXPECT_EQ(Nutrition().GetRecordCount(), 0u);
    // A text record cut short stores what it holds and reads nothing past its end.
    ASSERT_TRUE(Nutrition().ReceiveScaleRecord(ScaleOf(0), BytesOf("60000300      100g000000   2 150")));
    EXPECT_EQ(Values(300).serveSize, "100g");
    EXPECT_EQ(Values(300).serveCont, "2");
    EXPECT_EQ(Values(300).calories, 150);
    // The cut record ends after the calories, so fat calories read as 0 and nothing past the end
    // is read.
    EXPECT_EQ(Values(300).fatCalories, 0);
}

TEST_F(NutritionTableTest, ReceivedPanelsReplaceEveryPanelField)
{
    UseAusNz();
    AddPanel(123, "Fibre");
    // A family-9 panel as this table writes it comes back whole.
    const std::string sent = Record(9, 123).bytes.substr(8);
    PanelNutrition expected = Panel(123);
    ASSERT_TRUE(Nutrition().DeleteKey(123));
    ASSERT_TRUE(Nutrition().ReceiveScaleRecord(ScaleOf(9), BytesOf(sent)));
    const PanelNutrition back = Panel(123);
    EXPECT_EQ(back.serveCont, expected.serveCont);
    EXPECT_EQ(back.serveSize, expected.serveSize);
    EXPECT_EQ(back.extra1, "Fibre");
    for (const std::size_t n : {PanelEnergy, PanelProtein, PanelExtra}) {
        EXPECT_EQ(back.nutrients[n - 1].perServe, expected.nutrients[n - 1].perServe) << n;
        EXPECT_EQ(back.nutrients[n - 1].per100, expected.nutrients[n - 1].per100) << n;
    }
    // Protein's unit per serve of 0 survives the round trip and is not reset to 1.
    EXPECT_EQ(back.nutrients[PanelProtein - 1].unitServe, 0);

    // A family-8 scale's panel: its key in packed BCD, then the lines; what the text lacks is cleared.
    AddPanel(130, "Salt");
    // Panel text for family 8 is taken from row 130, and only its first 145 characters are kept.
    const std::string lines = Nutrition().GetPanelText(8, 130).substr(0, 145);  // cut inside the energy line
    // The record's key 123 wins over the row the text came from, so row 123 is replaced.
    ASSERT_TRUE(Nutrition().ReceiveScaleRecord(ScaleOf(8), BytesOf("\x00\x00\x01\x23"s + lines)));
    const PanelNutrition cut = Panel(123);
    EXPECT_EQ(cut.serveCont, "4");
    EXPECT_EQ(cut.serveSize, "85");
    // Fields whose lines are missing from the cut text are cleared: the extra nutrient's name,
    // energy per 100 and all of protein.
    EXPECT_EQ(cut.extra1, "");
    EXPECT_EQ(cut.nutrients[PanelEnergy - 1].perServe, "500");
    EXPECT_EQ(cut.nutrients[PanelEnergy - 1].per100, "");
    EXPECT_EQ(cut.nutrients[PanelProtein - 1].perServe, "");
    // A missing line leaves protein's unit per serve at 1, not at the 0 stored before.
    EXPECT_EQ(cut.nutrients[PanelProtein - 1].unitServe, 1);

    // A panel text shorter than 10 characters is not read.
    ASSERT_TRUE(Nutrition().ReceiveScaleRecord(ScaleOf(9), BytesOf(R"(125,"\x0D\x01",)")));
    // The short panel text still returns success but creates no row.
    EXPECT_EQ(Nutrition().FindRecord(125), nullptr);
}

TEST_F(NutritionTableTest, PanelsComeBackAsTheyWereSentToEveryFamilyAndMarket)
{
    // Each route is a family and how its record travels: through EncodeLumenRecord and
    // DecodeLumenRecord for the file link, otherwise through the scale record encoder and
    // ReceiveScaleRecord.
    struct Route {
        std::uint16_t family;
        bool fileLink;  // through the file link's records, else a scale's
    };
    // Family 2 sends no nutrition back, and families 3, 6 and 8 are sent no panel by their links.
    const Route routes[] = {{0, false}, {1, false}, {4, false}, {5, false}, {9, false},  {10, false},
                            {11, false}, {12, false}, {6, true}, {7, true}, {8, true}};
    PanelNutrition sent;
    sent.plu = 123;
    sent.serveCont = "10";
    sent.serveSize = "12.5";
    sent.extra1 = "Fibre";
    const std::size_t printed[] = {PanelEnergy, PanelProtein, PanelTotalFat, PanelSaturatedFat, PanelCarbohydrate,
                                   PanelSugars, PanelSodium, PanelExtra};
    // Each printed nutrient n gets perServe "n.5" and per100 "100+n"; its unit per serve
    // alternates with i and its unit per 100 alternates every two, so i = 2 gives 0 and 1 and i =
    // 3 gives 1 and 1, covering all four unit pairs.
    for (std::size_t i = 0; i < std::size(printed); ++i) {
        const auto n = static_cast<int>(printed[i]);
        sent.nutrients[printed[i] - 1] = {std::to_string(n) + ".5", std::to_string(100 + n),
                                          static_cast<std::uint8_t>(i % 2), static_cast<std::uint8_t>((i / 2) % 2)};
    }
    sent.nutrients[PanelEnergy - 1].unitServe = sent.nutrients[PanelEnergy - 1].unit100 = 1;  // kJ, printed as such

    for (const std::uint16_t market : {MarketAustralia, MarketNewZealand}) {
        m_frame.m_setup.m_market = market;
        m_frame.m_setup.m_nutritionInUse = 1;
        for (const Route& route : routes) {
            const std::string what = std::to_string(route.family) + (route.fileLink ? " file link" : "") + ", market " +
                                     std::to_string(market);
            auto row = std::make_unique<CNutrPanelRec>();
            row->SetValues(sent);
            ASSERT_TRUE(Nutrition().AddRecord(123, CNutritionRowBase::kSize, std::move(row))) << what;
            std::string record;
            // The file link writes into a 1024-byte buffer and reports the length written; only
            // the scale records of families 9 and above carry the 8-byte header that is cut off.
            if (route.fileLink) {
                std::array<std::uint8_t, 1024> buffer{};
                std::uint16_t length = 0;
                ASSERT_TRUE(Nutrition().EncodeLumenRecord(route.family, 123, buffer, length)) << what;
                record.assign(reinterpret_cast<const char*>(buffer.data()), length);
            } else {
                const BuiltRecord built = Record(route.family);
                ASSERT_TRUE(built.made) << what;
                record = built.bytes.substr(route.family >= 9 ? 8 : 0);
            }
            // The row is deleted before decoding so that everything checked afterwards comes from
            // the record.
            ASSERT_TRUE(Nutrition().DeleteKey(123));

            const bool stored = route.fileLink ? Nutrition().DecodeLumenRecord(route.family, BytesOf(record))
                                               : Nutrition().ReceiveScaleRecord(ScaleOf(route.family), BytesOf(record));
            ASSERT_TRUE(stored) << what;
            // Exactly one row after decoding shows that the record was stored under key 123 and
            // made no second row.
            ASSERT_EQ(Nutrition().GetRecordCount(), 1u) << what;
            const PanelNutrition back = Panel(123);
            EXPECT_EQ(back.serveCont, sent.serveCont) << what;
            EXPECT_EQ(back.serveSize, sent.serveSize) << what;
            EXPECT_EQ(back.extra1, sent.extra1) << what;
            for (const std::size_t n : printed) {
                const PanelNutrient& want = sent.nutrients[n - 1];
                const PanelNutrient& got = back.nutrients[n - 1];
                EXPECT_EQ(got.perServe, want.perServe) << what << ", nutrient " << n;
                EXPECT_EQ(got.per100, want.per100) << what << ", nutrient " << n;
                EXPECT_EQ(got.unitServe, want.unitServe) << what << ", nutrient " << n;
                EXPECT_EQ(got.unit100, want.unit100) << what << ", nutrient " << n;
            }
            ASSERT_TRUE(Nutrition().DeleteKey(123));
        }
    }
}

TEST_F(NutritionTableTest, DataSaveAndFileRecordsGoBothWays)
{
    AddStandard(123, [](StandardNutrition& v) { v.nutrients[5].unit = 0; });
    std::array<std::uint8_t, 128> buffer{};
    // EncodeItemRecord returns the number of bytes written: a 3-byte key and the 86-byte standard
    // body, 89 in all.
    const std::size_t length = Nutrition().EncodeItemRecord(*Nutrition().FindRecord(123), buffer);
    const std::string dataSave(reinterpret_cast<const char*>(buffer.data()), length);
    std::string ownUnits = kBinaryBody;
    // Byte 61 of the body is nutrient 6's unit, which is 1 in the example body and 0 in this row.
    ownUnits[61] = '\0';  // nutrient 6's unit, as the row has it
    EXPECT_EQ(dataSave, "\x00\x01\x23"s + ownUnits);
    EXPECT_EQ(dataSave.size(), 89u);
    // A buffer of 88 bytes, one short of the record, yields a length of 0.
    EXPECT_EQ(Nutrition().EncodeItemRecord(*Nutrition().FindRecord(123), std::span(buffer).first(88)), 0u);

    // A held row changes only while the load overwrites.
    std::string changed = dataSave;
    changed[19] = 0x02;  // 220 calories
    // Decoding reports success, but with overwrite off the row that is already held keeps its 120
    // calories.
    EXPECT_TRUE(Nutrition().DecodeItemRecord(BytesOf(changed)));
    EXPECT_EQ(Values(123).calories, 120);
    m_frame.m_setup.m_overwriteExisting = 1;
    EXPECT_TRUE(Nutrition().DecodeItemRecord(BytesOf(changed)));
    EXPECT_EQ(Values(123).calories, 220);
    // The data-save record carries the row's own unit for nutrient 6, so the 0 comes back.
    EXPECT_EQ(Values(123).nutrients[5].unit, 0);
    // A record one byte short of 89 is refused.
    EXPECT_FALSE(Nutrition().DecodeItemRecord(BytesOf(changed.substr(0, 88))));

    // The file link's record: the key in six digits and the standard body with fixed units.
    std::uint16_t fileLength = 0;
    // The row now holds 220 calories, so body bytes 16 and 17 differ from the example body; the
    // rest matches kBinaryBody, fixed unit 1 for nutrient 6 included.
    ASSERT_TRUE(Nutrition().EncodeLumenRecord(8, 123, buffer, fileLength));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), fileLength),
              "\x00\x01\x23"s + kBinaryBody.substr(0, 16) + "\x02\x20"s + kBinaryBody.substr(18));
    const std::string file(reinterpret_cast<const char*>(buffer.data()), fileLength);
    // A key without a row makes no record.
    EXPECT_FALSE(Nutrition().EncodeLumenRecord(8, 999, buffer, fileLength));
    ASSERT_TRUE(Nutrition().DeleteKey(123));
    // A family-7 decoder reads the family-8 record and restores the deleted row with its 220
    // calories; family 0 does not take this form.
    EXPECT_TRUE(Nutrition().DecodeLumenRecord(7, BytesOf(file)));
    EXPECT_EQ(Values(123).calories, 220);
    EXPECT_FALSE(Nutrition().DecodeLumenRecord(0, BytesOf(file)));
}

TEST_F(NutritionTableTest, NutritionGoesThroughAWholeDataSaveFileAsItWasRead)
{
    AddStandard(123, [](StandardNutrition& v) { v.nutrients[6].unit = 0; });
    AddStandard(999999);
    std::array<std::uint8_t, 128> buffer{};
    std::string section;
    // Each record in the section is wrapped by WithLength; key 999999 is the largest that fits the
    // 3-byte BCD key.
    for (const std::uint32_t key : {123u, 999999u}) {
        const std::size_t length = Nutrition().EncodeItemRecord(*Nutrition().FindRecord(key), buffer);
        section += WithLength(std::string(reinterpret_cast<const char*>(buffer.data()), length));
    }
    // Deleting both rows means only the loaded file can bring them back.
    ASSERT_TRUE(Nutrition().DeleteKey(123));
    ASSERT_TRUE(Nutrition().DeleteKey(999999));
    TempDir dir;
    const std::string path = dir.File("ingr.dsv");
    WriteWholeFile(path, DataSaveBytes({{"INGR", section}}));
    CDataSaveStore store(m_database, nullptr, m_frame.m_setup);
    CDataSaveFiles files(store, LinkRoles::Of(m_frame));
    ASSERT_TRUE(files.LoadDataSaveFile(path));
    EXPECT_EQ(Values(123).nutrients[6].unit, 0);
    EXPECT_EQ(Values(999999).calories, 120);
    const std::string rewritten = dir.File("again.dsv");
    ASSERT_TRUE(files.WriteDataSaveFile(rewritten));
    // Writing the file again must give the same bytes, so the row's own unit for nutrient 7 and
    // the six-digit key survive both directions.
    EXPECT_EQ(ReadWholeFile(rewritten), DataSaveBytes({{"INGR", section}}));
}

TEST_F(NutritionTableTest, RowsKeepEveryUnitFlagAndEnergyInPldAndMdbFiles)
{
    TempDir dir;
    // The standard row is written under the USA market without nutrition in use and the panel row
    // under Australia with it; the table creates its row kind from these settings.
    for (const bool panel : {false, true}) {
        m_frame.m_setup.m_market = panel ? MarketAustralia : MarketUsa;
        m_frame.m_setup.m_nutritionInUse = panel ? 1 : 0;
        for (const char* name : {"plu.pld", "plu.mdb"}) {
            const std::string path = dir.File(std::string(panel ? "panel-" : "") + name);
            StandardNutrition standard = CNutritionRec().GetValues();
            PanelNutrition panelValues;
            for (std::size_t i = 0; i < kNutrients; ++i) {
                standard.nutrients[i] = {std::to_string(i), static_cast<std::uint16_t>(i * 3), static_cast<std::uint8_t>(i % 2)};
                panelValues.nutrients[i] = {std::to_string(i), std::to_string(i + 1), static_cast<std::uint8_t>(i % 3 == 0),
                                            static_cast<std::uint8_t>(i % 2)};
            }
            // A value above 255 checks that both bytes of the energy survive the file.
            standard.energyKj = 0x1234;
            panelValues.extra1 = "Fibre";
            {
                // The inner block ends the writing database's lifetime before the same file is
                // opened again for reading.
                const auto db = OpenDatabaseFile(path, true);
                ASSERT_NE(db, nullptr);
                auto& table = dynamic_cast<CNutritionTb&>(*db->GetTable(CNutritionTb::kTableNo));
                // The row kind CreateRecord returns follows the settings above; a reference
                // dynamic_cast to the other kind would throw std::bad_cast.
                std::unique_ptr<CDBRecord> row = table.CreateRecord(512);
                if (panel)
                    dynamic_cast<CNutrPanelRec&>(*row).SetValues(panelValues);
                else
                    dynamic_cast<CNutritionRec&>(*row).SetValues(standard);
                ASSERT_TRUE(table.AddRecord(7, CNutritionRowBase::kSize, std::move(row)));
            }
            const auto reopened = OpenDatabaseFile(path, false);
            ASSERT_NE(reopened, nullptr) << name;
            const CDBRecord* row = reopened->GetTable(CNutritionTb::kTableNo)->FindRecord(7);
            ASSERT_NE(row, nullptr) << name;
            if (panel) {
                const PanelNutrition back = dynamic_cast<const CNutrPanelRec&>(*row).GetValues();
                EXPECT_EQ(back.extra1, "Fibre") << name;
                for (std::size_t i = 0; i < kNutrients; ++i) {
                    EXPECT_EQ(back.nutrients[i].per100, panelValues.nutrients[i].per100) << name << i;
                    EXPECT_EQ(back.nutrients[i].unitServe, panelValues.nutrients[i].unitServe) << name << i;
                    EXPECT_EQ(back.nutrients[i].unit100, panelValues.nutrients[i].unit100) << name << i;
                }
            } else {
                const StandardNutrition back = dynamic_cast<const CNutritionRec&>(*row).GetValues();
                EXPECT_EQ(back.energyKj, 0x1234) << name;
                for (std::size_t i = 0; i < kNutrients; ++i) {
                    EXPECT_EQ(back.nutrients[i].content, standard.nutrients[i].content) << name << i;
                    EXPECT_EQ(back.nutrients[i].percent, standard.nutrients[i].percent) << name << i;
                    EXPECT_EQ(back.nutrients[i].unit, standard.nutrients[i].unit) << name << i;
                }
            }
        }
    }
}

TEST_F(NutritionTableTest, NewNumbersAndRequestsForTheScales)
{
    // A free number comes back unchanged and 0 gives 1; once 1, 2 and 4 are taken, 2 moves up to 3
    // and 7 stays 7; once 3 is taken too, 4 moves up to 5.
    EXPECT_EQ(Nutrition().GetFreeNumber(5), 5u);
    EXPECT_EQ(Nutrition().GetFreeNumber(0), 1u);
    for (const std::uint32_t key : {1u, 2u, 4u}) AddStandard(key);
    EXPECT_EQ(Nutrition().GetFreeNumber(2), 3u);
    EXPECT_EQ(Nutrition().GetFreeNumber(7), 7u);
    AddStandard(3);
    EXPECT_EQ(Nutrition().GetFreeNumber(4), 5u);

    // The recording document collects every send the table queues, so the checks can read what was
    // asked for.
    RecordingDocument document(m_frame);
    // Without standard or custom nutrition nothing is queued, and that is success.
    EXPECT_TRUE(Nutrition().QueueKeySend(1, false));
    EXPECT_TRUE(Nutrition().QueueKeyDelete(1, false));
    EXPECT_TRUE(Nutrition().QueueRangeSend(1, 4, false));
    EXPECT_TRUE(document.m_sends.empty());
    m_frame.m_setup.m_nutritionInUse = 1;
    // With nutrition in use, one send is queued and its first request names the nutrition table.
    EXPECT_TRUE(Nutrition().QueueKeySend(1, false));
    ASSERT_EQ(document.m_sends.size(), 1u);
    EXPECT_EQ(document.m_sends[0].requests[0].m_tableId, CNutritionTb::kTableNo);

    document.m_sends.clear();
    // An empty key list queues nothing and still succeeds.
    EXPECT_TRUE(Nutrition().QueueDeletedKeys({}));
    EXPECT_TRUE(document.m_sends.empty());
    // Deleted keys 2 and 3 make one immediate send with two requests, the second being a key
    // delete that starts at 3.
    EXPECT_TRUE(Nutrition().QueueDeletedKeys({2, 3}));
    ASSERT_EQ(document.m_sends.size(), 1u);
    EXPECT_TRUE(document.m_sends[0].now);
    ASSERT_EQ(document.m_sends[0].requests.size(), 2u);
    EXPECT_EQ(document.m_sends[0].requests[1].m_kind, SendKeyDeletes);
    EXPECT_EQ(document.m_sends[0].requests[1].m_rangeStart, 3u);
    EXPECT_TRUE(Nutrition().QueueDeleteAll(false));
    EXPECT_EQ(document.m_sends[1].requests[0].m_kind, SendKeyDeletes);
    document.m_sendNowResult = 61218;
    // Setting the recorded send result to 61218 makes QueueDeleteAll report failure.
    EXPECT_FALSE(Nutrition().QueueDeleteAll(false));
}

TEST_F(NutritionTableTest, AnInactivePluKeepsItsNutritionOffTheScales)
{
    AddStandard(123);
    auto& plus = *m_database.GetPluTable();
    auto plu = std::make_unique<CPluDefRec>();
    plus.InitNewPlu(123, *plu);
    plu->Set(PluCol::CtrlFlag, 1);
    // The PLU row's own data size is passed to AddRecord.
    const std::uint16_t size = plu->CalcDataSize();
    ASSERT_TRUE(plus.AddRecord(123, size, std::move(plu)));
    // The control flag of 1 stops the nutrition record only once the active/inactive setting is
    // on.
    EXPECT_TRUE(Record(0).made);
    m_frame.m_setup.m_pluActiveInactive = 1;
    EXPECT_FALSE(Record(0).made);
}

TEST(NutritionRowTest, ACustomFieldReadsItsOwnColumn)
{
    CNutritionRec row;
    StandardNutrition values = row.GetValues();
    values.energyKj = 1050;
    values.calories = 250;
    // Percentages run 10, 11, 12 and so on, so each field number's value shows which nutrient it
    // reads.
    for (std::size_t i = 0; i < values.nutrients.size(); ++i) values.nutrients[i].percent = static_cast<std::uint16_t>(10 + i);
    values.serveGram = 85;
    row.SetValues(values);
    // 1400 reads energy and 1401 calories, and 1402 + i reads nutrient i + 1's percentage: 1407
    // gives 15 and 1413 gives 21. The numbers just outside this range, 1399 and 1414, read 0.
    for (const auto& [fieldNo, value] :
         {std::pair{1400, 1050}, {1401, 250}, {1402, 10}, {1407, 15}, {1413, 21}, {1399, 0}, {1414, 0}})
        EXPECT_EQ(row.GetFieldValue(static_cast<std::uint16_t>(fieldNo)), value) << fieldNo;
}

}  // namespace
}  // namespace varnel::test
