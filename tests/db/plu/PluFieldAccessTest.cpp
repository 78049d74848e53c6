// Field access by number: storage kinds and values, decimals, the extra price mapping, fixed-point
// texts, and the field definitions with their archive form.
#include "db/plu/PluDefRec.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/RuxPriceLayout.h"
#include "platform/Archive.h"
#include "platform/Messages.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

CLabProp Definition(std::uint16_t fieldNo)
{
    // A definition with only the field number set; every other member keeps the defaults checked
    // in LabPropTest below, such as the range 0 to 255.
    CLabProp definition;
    definition.m_fieldNo = fieldNo;
    return definition;
}

TEST(PluFieldAccessTest, EveryNumberHasTheKindOfItsColumn)
{
    // Numbers 1001, 1033, 1102 and 1200 give FieldNone, while text columns such as 1011, 1026 and
    // 1086 give FieldText.
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {
        {1001, FieldNone}, {1002, FieldByte}, {1005, FieldLong}, {1010, FieldWord}, {1011, FieldText},
        {1026, FieldText}, {1033, FieldNone}, {1053, FieldLong}, {1086, FieldText}, {1101, FieldWord},
        {1102, FieldNone}, {1200, FieldNone}};
    for (const auto& [fieldNo, kind] : cases) EXPECT_EQ(GetPluFieldType(Definition(fieldNo)), kind) << fieldNo;
}

TEST(PluFieldAccessTest, EveryPluFieldNumberNamesItsCaptionInTheMessageTable)
{
    // Every number from 1000 to 1102 has a non-empty caption; five of them are checked word for
    // word.
    for (MessageId number = 1000; number <= 1102; ++number)
        EXPECT_FALSE(GetMessageText(number).empty()) << number;
    const std::pair<MessageId, std::string_view> captions[] = {
        {1000, "User-Defined"}, {1001, "PLU Code"}, {1002, "Sales Mode"}, {1026, "POS Code"}, {1101, "Logo #3"}};
    for (const auto& [number, caption] : captions) EXPECT_EQ(GetMessageText(number), caption) << number;
}

TEST(PluFieldAccessTest, ValuesAreReadUnsignedForBytesAndWordsAndCutToTheColumnWidth)
{
    CPluDefRec row;
    struct Case {
        std::uint16_t fieldNo;
        std::int32_t written;
        std::int32_t read;
    };
    // Bytes and words come back unsigned and cut to their width. 0x1FF keeps its low byte 0xFF,
    // 0x12345 keeps its low word 0x2345, and 200 stays 200 instead of reading as a negative byte.
    // A long keeps its sign, so -5 reads as -5.
    const Case cases[] = {{1002, 200, 200}, {1002, 0x1FF, 0xFF}, {1010, 0xFFFF, 0xFFFF}, {1010, 0x12345, 0x2345},
                          {1005, -5, -5},   {1053, 0x7FFFFFFF, 0x7FFFFFFF}};
    for (const Case& c : cases) {
        EXPECT_TRUE(SetPluFieldValue(row, Definition(c.fieldNo), c.written)) << c.fieldNo;
        EXPECT_EQ(GetPluFieldValue(row, Definition(c.fieldNo)), c.read) << c.fieldNo;
    }
}

TEST(PluFieldAccessTest, FieldsWithoutANumericColumnStoreNothing)
{
    CPluDefRec row;
    row.Set(PluCol::PosCode, "123");
    // The copy keeps the row's bytes from before the loop for the comparison at the end.
    const CPluDefRec before = row;
    // The text numbers 1011, 1026 and 1086, the columnless 1001 and 1033, and 1500 each refuse the
    // write and read as 0.
    for (std::uint16_t fieldNo : {1001, 1011, 1026, 1086, 1033, 1500}) {
        EXPECT_FALSE(SetPluFieldValue(row, Definition(fieldNo), 7)) << fieldNo;
        EXPECT_EQ(GetPluFieldValue(row, Definition(fieldNo)), 0) << fieldNo;
    }
    EXPECT_TRUE(std::ranges::equal(row.Bytes(), before.Bytes()));
}

TEST(PluFieldAccessTest, ExtraPriceRecordsByNumber)
{
    // The record starts all zero, so each write shows up only in its own bytes.
    std::array<std::uint8_t, kRuxPriceRecordSize> record{};
    EXPECT_TRUE(SetRuxPriceFieldValue(record, Definition(1200), 1234));
    // The byte at offset 32, the place of field 1200, holds 0xD2, the low byte of 1234 (0x04D2).
    EXPECT_EQ(record[32], 0xD2);
    EXPECT_TRUE(SetRuxPriceFieldValue(record, Definition(1234), 77));
    // Field 1234 writes 77 at offset 100.
    EXPECT_EQ(record[100], 77);
    EXPECT_TRUE(SetRuxPriceFieldValue(record, Definition(1230), 250));  // kind 4, yet a byte
    EXPECT_EQ(GetRuxPriceFieldValue(record, Definition(1230)), 250);
    EXPECT_EQ(GetRuxPriceFieldType(Definition(1230)), FieldNone);
    EXPECT_EQ(GetRuxPriceFieldType(Definition(1205)), FieldWord);
    // 1218 is a text field, so a number cannot be written to it.
    EXPECT_FALSE(SetRuxPriceFieldValue(record, Definition(1218), 1));
    EXPECT_EQ(GetRuxPriceFieldType(Definition(1218)), FieldText);
}

TEST(PluFieldAccessTest, PluFieldsMapToTheirExtraPriceFields)
{
    TestMainFrame frame;
    // The frame knows three extra-price definitions: 1200, 1205 and 1218.
    for (std::uint16_t fieldNo : {1200, 1205, 1218}) frame.AddFieldDef(FieldDefMap::RuxPrice, fieldNo);
    // 1010 maps to 1205, the text fields 1011 and 1026 both map to 1218, and 1006 maps to 1200.
    // 1012, 1102 and 1001 map to nothing and give a null pointer.
    const std::pair<std::uint16_t, int> cases[] = {{1010, 1205}, {1011, 1218}, {1026, 1218}, {1006, 1200},
                                                   {1012, 0},    {1102, 0},    {1001, 0}};
    for (const auto& [fieldNo, expected] : cases) {
        const CLabProp* mapped = MapPluFieldToRuxPrice(Definition(fieldNo), FieldDefSet(frame));
        EXPECT_EQ(mapped ? mapped->m_fieldNo : 0, expected) << fieldNo;
    }
    const CLabProp rux = Definition(1230);
    // A definition already among the extra-price numbers maps to itself: the very object passed in
    // comes back.
    EXPECT_EQ(MapPluFieldToRuxPrice(rux, FieldDefSet(frame)), &rux);
}

TEST(PluFieldAccessTest, DecimalsComeFromTheMapOfTheNumbersRange)
{
    TestMainFrame frame;
    // The same field 1005 has 2 decimals in the first PLU map and 3 in the second.
    frame.AddFieldDef(FieldDefMap::Plu, 1005).m_decimals = 2;
    frame.AddFieldDef(FieldDefMap::Plu2, 1005).m_decimals = 3;
    frame.AddFieldDef(FieldDefMap::RuxPrice, 1200).m_decimals = 1;
    frame.AddFieldDef(FieldDefMap::Nutrition, 1200).m_decimals = 4;  // the extra price map's wins
    frame.AddFieldDef(FieldDefMap::Nutrition, 1501).m_decimals = 1;
    frame.AddFieldDef(FieldDefMap::Production, 1601).m_decimals = 2;
    const FieldDefSet fields(frame);
    // Each number is looked up in the map of its range: 1005 in the PLU map, 1501 in nutrition and
    // 1601 in production. 1006 and 1700 have no definition and get 0.
    EXPECT_EQ(GetFieldDecimals(1005, fields), 2);
    EXPECT_EQ(GetFieldDecimals(1200, fields), 1);
    EXPECT_EQ(GetFieldDecimals(1501, fields), 1);
    EXPECT_EQ(GetFieldDecimals(1601, fields), 2);
    EXPECT_EQ(GetFieldDecimals(1006, fields), 0);
    EXPECT_EQ(GetFieldDecimals(1700, fields), 0);
    // fields was built before this change, yet the next answer follows it: under scale mix 2, 1005
    // takes the second PLU map's 3.
    frame.m_ruxScaleMix = 2;
    EXPECT_EQ(GetFieldDecimals(1005, fields), 3);
}

TEST(PluFieldAccessTest, MarkdownAndExpiryTimeDecimalsDependOnThePlu)
{
    TestMainFrame frame;
    CLabProp markdown = Definition(1004);
    markdown.m_decimals = 2;
    CLabProp expiry = Definition(1023);
    expiry.m_decimals = 2;
    CPluDefRec row;
    row.Set(PluCol::MarkFlag, 3);  // a percentage for family 0
    // A percentage markdown takes m_markdownPercentDecimal, first 0 and then 1, in place of the
    // definition's 2.
    EXPECT_EQ(GetPluFieldDecimals(markdown, row, PriceDecimalRulesOf(frame.m_setup)), 0);
    frame.m_setup.m_markdownPercentDecimal = 1;
    EXPECT_EQ(GetPluFieldDecimals(markdown, row, PriceDecimalRulesOf(frame.m_setup)), 1);
    // Flag 1 is no percentage, so the definition's 2 holds.
    row.Set(PluCol::MarkFlag, 1);
    EXPECT_EQ(GetPluFieldDecimals(markdown, row, PriceDecimalRulesOf(frame.m_setup)), 2);
    // The expiry time keeps 0 decimals until ExpTimeFlag is 2; then the definition's 2 apply.
    EXPECT_EQ(GetPluFieldDecimals(expiry, row, PriceDecimalRulesOf(frame.m_setup)), 0);
    row.Set(PluCol::ExpTimeFlag, 2);
    EXPECT_EQ(GetPluFieldDecimals(expiry, row, PriceDecimalRulesOf(frame.m_setup)), 2);

    // "Different dec. pt. for unit/fixed price": one more for a weighed PLU's price and an
    // extra-decimal markdown, none for a percentage.
    CLabProp price = Definition(1005);
    price.m_decimals = 2;
    frame.m_setup.m_unitFixedPriceDecimal = 1;
    // With SalesMode at its initial value the price gets the definition's 2 plus one, which is 3;
    // with SalesMode 1 it keeps 2.
    EXPECT_EQ(GetPluFieldDecimals(price, row, PriceDecimalRulesOf(frame.m_setup)), 3);
    row.Set(PluCol::SalesMode, 1);
    EXPECT_EQ(GetPluFieldDecimals(price, row, PriceDecimalRulesOf(frame.m_setup)), 2);
    // Flag 4 gives the markdown 2 + 1 = 3, while flag 3, a percentage, takes the percent setting's
    // 1.
    row.Set(PluCol::MarkFlag, 4);
    EXPECT_EQ(GetPluFieldDecimals(markdown, row, PriceDecimalRulesOf(frame.m_setup)), 3);
    row.Set(PluCol::MarkFlag, 3);
    EXPECT_EQ(GetPluFieldDecimals(markdown, row, PriceDecimalRulesOf(frame.m_setup)), 1);
}

TEST(PluFieldAccessTest, PercentageMarkdownFlagsByDefaultFamily)
{
    struct Case {
        std::uint16_t family;
        std::uint8_t flag;
        bool percent;
    };
    // The same flag is a percentage in one family and not in another: 3 is one for families 0 and
    // 12 but not for family 3, and 6 is one for family 8 but not for family 0.
    const Case cases[] = {{2, 2, true}, {3, 3, false}, {0, 3, true}, {7, 2, false}, {8, 6, true}, {12, 3, true},
                          {0, 6, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPercentMarkdown(c.flag, c.family), c.percent) << c.family << " " << int{c.flag};
    EXPECT_TRUE(IsExtraDecimalMarkdown(5));
    EXPECT_FALSE(IsExtraDecimalMarkdown(3));
}

TEST(PluFieldAccessTest, FixedPointTexts)
{
    struct Case {
        std::uint16_t decimals;
        char point;
        std::int32_t value;
        const char* text;
    };
    // A point of 0 gives '.', and values below one get a leading 0 and keep their sign. INT32_MIN
    // prints without overflow.
    const Case cases[] = {{2, ',', -5, "-0,05"}, {0, '.', 1234, "1234"},  {2, 0, 1234, "12.34"},
                          {3, '.', 7, "0.007"},  {1, '.', -10, "-1.0"}, {4, '.', INT32_MIN, "-214748.3648"},
                          // the longest text there is: the most fraction digits, the longest value
                          {UINT16_MAX, '.', INT32_MIN, "-0.000000002147483648"}};
    // With 65535 decimals the text holds 18 fraction digits: eight zeros, then the ten digits of
    // 2147483648.
    for (const Case& c : cases) EXPECT_EQ(FormatFixedPoint(c.decimals, c.point, c.value), c.text);
}

TEST(PluFieldAccessTest, DefinitionsForTheScaleMix)
{
    TestMainFrame frame;
    // 1010 is added before 1005 in the first map, yet the list below gives 1005 first.
    frame.AddFieldDef(FieldDefMap::Plu, 1010).m_name = "first";
    frame.AddFieldDef(FieldDefMap::Plu, 1005).m_name = "first";
    frame.AddFieldDef(FieldDefMap::Plu2, 1010).m_name = "second";
    // Builds a fresh FieldDefSet on each call, so every call sees the current scale mix.
    const auto names = [&frame] {
        std::vector<std::string> out;
        for (const CLabProp* definition : GetPluFieldDefs(FieldDefSet(frame)))
            out.push_back(std::to_string(definition->m_fieldNo) + definition->m_name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"1005first", "1010first"}));
    // Mix 2 gives the second map alone; mix 4 takes 1010 from the second map and keeps 1005 from
    // the first.
    frame.m_ruxScaleMix = 2;
    EXPECT_EQ(names(), (std::vector<std::string>{"1010second"}));
    frame.m_ruxScaleMix = 4;
    EXPECT_EQ(names(), (std::vector<std::string>{"1005first", "1010second"}));
    // FindPluFieldDefAny still gives the first map's 1010 under mix 4.
    EXPECT_EQ(FindPluFieldDefAny(1010, FieldDefSet(frame))->m_name, "first");
}

TEST(LabPropTest, ANewDefinitionAllowsZeroTo255AndIsDisplayedNotPrinted)
{
    const CLabProp definition;
    EXPECT_EQ(definition.m_fieldNo, 1000);
    EXPECT_EQ(definition.m_min, 0);
    EXPECT_EQ(definition.m_max, 255);
    EXPECT_EQ(definition.m_display, 1);
    EXPECT_EQ(definition.m_print, 0);
    // A new definition allows 0 to 255, so 255 passes and 256 is refused.
    EXPECT_TRUE(definition.IsValueAllowed(255));
    EXPECT_FALSE(definition.IsValueAllowed(256));
}

TEST(LabPropTest, CopiesOwnTheirValuesAndTheArchiveFormRoundTrips)
{
    auto original = std::make_unique<CLabProp>();
    original->m_name = "Unit";
    original->m_fieldNo = 1028;
    original->m_key = 3;
    original->m_default = 2;
    original->m_width = 4;
    original->m_decimals = 1;
    original->m_print = 1;
    // Adding key 5 a second time replaces its text, so two values remain.
    original->AddValue(std::make_unique<CPropValue>("kg", 2));
    original->AddValue(std::make_unique<CPropValue>("lb", 5));
    original->AddValue(std::make_unique<CPropValue>("pound", 5));  // replaces "lb"
    const CLabProp copy = *original;
    // The copy is read only after the original is destroyed, so it must hold values of its own.
    original.reset();
    ASSERT_EQ(copy.m_values.size(), 2u);
    EXPECT_EQ(copy.m_values.at(5)->m_text, "pound");
    // The key shows as four digits; value 2 is marked with a star and value 5 with two spaces.
    EXPECT_EQ(copy.m_values.at(2)->Format(2), "* 0002 kg");
    EXPECT_EQ(copy.m_values.at(5)->Format(2), "  0005 pound");
    // 3 lies within 0 to 255 but is none of the listed values, and is refused.
    EXPECT_FALSE(copy.IsValueAllowed(3));

    // Serialize serves both saving and loading and is not const, hence the const_cast on the copy.
    auto bytes = SaveArchive([&](CArchive& ar) { const_cast<CLabProp&>(copy).Serialize(ar); });
    ASSERT_TRUE(bytes);
    // name, default, key, minimum, maximum, width, decimals, display, print, field number, values
    const std::vector<std::uint8_t> head{4, 'U', 'n', 'i', 't', 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 255, 0, 0, 0,
                                         4, 0, 1, 0, 1, 0, 1, 0, 0x04, 0x04, 2, 0};
    // The name is a length byte followed by its letters. The field number 1028 is 0x0404, so it is
    // two bytes of 0x04, and the head ends with the count of values, 2.
    ASSERT_GE(bytes->size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes->begin()));
    CLabProp read;
    // Reading into a fresh definition gives back the name, the field number, the width and both
    // values.
    ASSERT_TRUE(LoadArchive(*bytes, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(read.m_name, "Unit");
    EXPECT_EQ(read.m_fieldNo, 1028);
    EXPECT_EQ(read.m_width, 4);
    ASSERT_EQ(read.m_values.size(), 2u);
    EXPECT_EQ(*read.m_values.at(2), *copy.m_values.at(2));
}

}  // namespace
}  // namespace varnel::test
