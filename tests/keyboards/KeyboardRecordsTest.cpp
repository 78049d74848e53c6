/*
 * Checks the free functions that build single keyboard records against bytes worked out by hand.
 * EncodeKeyRecord builds one key's record, EncodeKeyboardClearRecord a keyboard's clear record,
 * and EncodeLumenKeyRecord and DecodeLumenKeyRecord turn keys into the Lumen form and back. The
 * fixture keeps one keyboard and one ScaleRecordOut over a 256-byte buffer; each helper encodes
 * into them, and Finish copies the bytes, file code and any refused field into a Built. The cases
 * run over scale families, markets and keyboard types, covering text, packed-decimal and comma
 * records, keys that get no record at all, and keys refused because a field does not fit.
 */
#include "keyboards/KeyboardRecords.h"

#include "db/site/GeneralSetup.h"
#include "keyboards/KeyMeanings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace varnel {
namespace {

// Holds the result of one encoder call: whether a record was made, its bytes, its file code and
// the name of any refused field.
struct Built {
    bool made = false;
    std::string bytes;
    std::uint16_t file = 0;
    std::string refused;
};

class KeyboardRecords : public ::testing::Test {
protected:
    KeyboardRecords()
    {
        // Meaning 1 (PLU) is code 1 everywhere, the tare code 2, the operator code 3; meaning 5 has
        // a code of two digits.
        for (auto& table : m_types.m_tables) {
            table[kMeaningPlu] = 1;
            table[kMeaningTare] = 2;
            table[kMeaningOperator] = 3;
            table[5] = 12;
        }
    }

    // Only the type changes. Keys set by earlier calls stay in m_keyboard, so a test that switches
    // type keeps the cells it set before.
    CKeyboard& Keyboard(std::uint16_t sysType)
    {
        m_keyboard.m_sysType = sysType;
        return m_keyboard;
    }
    void SetKey(std::size_t cell, std::uint8_t meaning, std::uint32_t data)
    {
        m_keyboard.m_keys[cell].m_type = meaning;
        m_keyboard.m_keys[cell].m_data = data;
    }

    Built Key(KeyboardRecordSite site, std::uint16_t keyboardNo, std::size_t cell)
    {
        return Finish(EncodeKeyRecord(site, m_keyboard, m_types, keyboardNo, cell, m_out));
    }
    Built Clear(KeyboardRecordSite site, std::uint16_t keyboardNo)
    {
        return Finish(EncodeKeyboardClearRecord(site, keyboardNo, m_out));
    }
    Built Lumen(std::uint16_t family, std::size_t cell)
    {
        return Finish(EncodeLumenKeyRecord(family, m_keyboard, m_types, cell, m_out));
    }

    CKeyTypeDef m_types;
    CKeyboard m_keyboard;

private:
    // Finish clears refusedField after copying it, so a refused key does not show up again in the
    // next Built.
    Built Finish(bool made)
    {
        Built built{made, std::string(m_buffer.begin(), m_buffer.begin() + m_out.length), m_out.code,
                    std::string(m_out.refusedField)};
        m_out.refusedField = {};
        return built;
    }

    // m_buffer is declared before m_out, so it is already built when m_out is made over it.
    std::array<std::uint8_t, 256> m_buffer{};
    ScaleRecordOut m_out{m_buffer};
};

// The market defaults to the USA and ausNz to false; the three values fill KeyboardRecordSite in
// order.
constexpr KeyboardRecordSite Site(std::uint16_t family, std::uint16_t market = MarketUsa, bool ausNz = false)
{
    return {family, market, ausNz};
}

// Builds a string from byte values, so records holding zero bytes can be compared whole; for
// example {0x36, 0} gives two chars.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (const int b : bytes) out.push_back(static_cast<char>(b));
    return out;
}

TEST_F(KeyboardRecords, TextKeyRecordsOfEachFamilyAndMarket)
{
    Keyboard(0);
    SetKey(0, kMeaningPlu, 123);
    // Cell 120 + 15 is on the second sheet, numbered from 101; it goes out as key 112 with tare
    // code 2, as in "641122000045".
    SetKey(120 + 15, kMeaningTare, 45);
    // Families 0 and 4 write file 64, while family 5 in New Zealand and family 0 in Sweden write a
    // longer record of file 38. Family 1 writes file 81 with the keyboard's last two digits, so
    // 105 gives "05"; with ausNz set it writes file 64, so 131 gives "31".
    const struct {
        KeyboardRecordSite site;
        std::uint16_t keyboardNo;
        std::size_t cell;
        std::uint16_t file;
        const char* record;
    } cases[] = {
        {Site(0), 1, 0, 64, "640011000123"},
        {Site(4), 1, 120 + 15, 64, "641122000045"},
        {Site(5, MarketNewZealand), 1, 0, 38, "38020011000123"},
        {Site(0, MarketSweden), 1, 120 + 15, 38, "38021122000045"},
        {Site(1), 105, 0, 81, "81050011000123"},
        {Site(1, MarketAustralia, true), 131, 120 + 15, 64, "64311122000045"},
    };
    for (const auto& c : cases) {
        const Built built = Key(c.site, c.keyboardNo, c.cell);
        EXPECT_TRUE(built.made) << c.record;
        EXPECT_EQ(built.bytes, c.record);
        EXPECT_EQ(built.file, c.file) << c.record;
    }

    // Type 2 keyboards: numbered down the columns, with type 2's codes.
    Keyboard(2);
    SetKey(1, kMeaningPlu, 123);  // row 0, column 1: key 7
    // Type-2 keys take their code from the Type2 table, here 4, rather than the 1 the constructor
    // set in every table.
    m_types.m_tables[CKeyTypeDef::Type2][kMeaningPlu] = 4;
    // In New Zealand the data takes four digits, 0123, where the USA gives six, 000123.
    EXPECT_EQ(Key(Site(2, MarketNewZealand), 1, 1).bytes, "3800740123");
    EXPECT_EQ(Key(Site(2), 1, 1).bytes, "380074000123");
    // Families 3 and 1 give the same record for a type-2 keyboard, with keyboard 207 named "07".
    EXPECT_EQ(Key(Site(3), 207, 1).bytes, "81070074000123");
    EXPECT_EQ(Key(Site(1), 207, 1).bytes, "81070074000123");
    SetKey(120 + 11, kMeaningPlu, 9);  // the lower sheet's row 1, column 0: key 2
    // Key 2 of the lower sheet is numbered 102, as the "102" in the record shows.
    EXPECT_EQ(Key(Site(3), 7, 120 + 11).bytes, "81071024000009");
}

TEST_F(KeyboardRecords, AKeyOfAnotherTypeOrFamilyHasNoRecord)
{
    Keyboard(2);
    SetKey(0, kMeaningPlu, 1);
    // A type-2 keyboard under these families makes no record and names no refused field, because a
    // key that is not sent is not a refusal.
    for (const std::uint16_t family : {0, 4, 5, 7, 9, 11}) {
        const Built built = Key(Site(family), 1, 0);
        EXPECT_FALSE(built.made) << family;
        EXPECT_EQ(built.refused, "") << family;
    }
    // A type-8 keyboard gets no record under families 2 and 3.
    Keyboard(8);
    EXPECT_FALSE(Key(Site(2), 1, 0).made);
    EXPECT_FALSE(Key(Site(3), 1, 0).made);
    EXPECT_EQ(Key(Site(3), 1, 0).refused, "");
}

TEST_F(KeyboardRecords, AValueTooWideForItsPlaceRefusesTheKeyInsteadOfShiftingTheRecord)
{
    Keyboard(0);
    SetKey(0, 5, 123);          // code 12 would push the data one place on
    SetKey(1, kMeaningPlu, 1234567);
    SetKey(2, kMeaningPlu, 10000);
    SetKey(11, kMeaningPlu, 1);  // column 11: no key on the scale
    // A refused key names the field that failed: "key code", "key data" or "key number".
    EXPECT_EQ(Key(Site(0), 1, 0).refused, "key code");
    EXPECT_FALSE(Key(Site(0), 1, 0).made);
    // In Sweden, 1234567 has too many digits for its data place.
    EXPECT_EQ(Key(Site(0, MarketSweden), 1, 1).refused, "key data");
    EXPECT_EQ(Key(Site(0), 1, 11).refused, "key number");
    Keyboard(2);
    SetKey(2, kMeaningPlu, 10000);
    // The data 10000 is refused in Sweden on a type-2 keyboard.
    EXPECT_EQ(Key(Site(2, MarketSweden), 1, 2).refused, "key data");
    EXPECT_TRUE(Key(Site(2), 1, 2).made);  // six digits in the USA
    Keyboard(6);
    SetKey(20, kMeaningOperator, 100);
    SetKey(21, kMeaningTare, 10000);
    // Family 6 refuses data 100 on an operator key, and family 8 refuses data 10000 on a tare key.
    EXPECT_EQ(Key(Site(6), 1, 20).refused, "key data");
    EXPECT_EQ(Key(Site(8), 1, 21).refused, "key data");
    // Switching back to type 0 keeps the keys set before; cells 20 and 21 are left over and play
    // no part.
    Keyboard(0);
    SetKey(11, kMeaningPlu, 1);
    EXPECT_EQ(Key(Site(6), 6, 11).refused, "key number");  // column 11 is no key of type 6
}

TEST_F(KeyboardRecords, PackedAndCommaKeyRecords)
{
    Keyboard(6);
    SetKey(0, kMeaningOperator, 5);
    SetKey(13, kMeaningTare, 1234);
    SetKey(120, kMeaningPlu, 12345678);
    // A family-6 record is an eight-byte head starting 0x36, then the key number, the code and
    // four data bytes, two decimal digits to a byte. Operator data 5 gives 0x05 0 0 0, and cell 0
    // is key 1.
    EXPECT_EQ(Key(Site(6), 6, 0).bytes, Bytes({0x36, 0, 0, 0, 0, 0, 6, 0, 1, 3, 0x05, 0, 0, 0}));
    EXPECT_EQ(Key(Site(6), 6, 0).file, 36);
    // Tare data 1234 fills 0x12 0x34 from the front of the data bytes; cell 13 is key 9.
    EXPECT_EQ(Key(Site(6), 6, 13).bytes, Bytes({0x36, 0, 0, 0, 0, 0, 6, 0, 9, 2, 0x12, 0x34, 0, 0}));
    // Eight digits fill all four data bytes; cell 120 is key 45.
    EXPECT_EQ(Key(Site(6), 6, 120).bytes, Bytes({0x36, 0, 0, 0, 0, 0, 6, 0, 45, 1, 0x12, 0x34, 0x56, 0x78}));
    // Family 12 writes the same key as comma text after an eight-byte head. The head's last byte,
    // 16, is the length of "45,1,1,12345678,".
    EXPECT_EQ(Key(Site(12), 6, 120).bytes, Bytes({0x10, 0x24, 0, 0, 0, 0, 0, 16}) + "45,1,1,12345678,");

    Keyboard(8);
    SetKey(14, kMeaningPlu, 77);
    SetKey(120, kMeaningPlu, 5);
    // A type-8 keyboard under family 8 puts PLU data 77 in the last byte, 0 0 0 0x77; cell 14 is
    // key 13.
    EXPECT_EQ(Key(Site(8), 8, 14).bytes, Bytes({0x36, 0, 0, 0, 0, 0, 6, 0, 13, 1, 0, 0, 0, 0x77}));
    // Family 10 writes key 94, code 1 and data 5 as comma text, and the head's last byte, 7, is
    // its length.
    EXPECT_EQ(Key(Site(10), 8, 120).bytes, Bytes({0x10, 0x24, 0, 0, 0, 0, 0, 7}) + "94,1,5,");
    EXPECT_EQ(Key(Site(10), 8, 120).file, 1024);

    Keyboard(12);
    SetKey(13, kMeaningPlu, 3);
    // "12,0,1,3," is 9 characters, which is the head's last byte.
    EXPECT_EQ(Key(Site(12), 12, 13).bytes, Bytes({0x10, 0x24, 0, 0, 0, 0, 0, 9}) + "12,0,1,3,");
}

TEST_F(KeyboardRecords, Family12CodesComeFromItsOwnTableWhateverTheKeyboardsNumbering)
{
    constexpr std::uint8_t kMeaning = 40;  // a key the type-12 scales know and the type-6 ones do not
    // One meaning is given code 0 in the Type6 table and 3 in the Type12 table, so each record
    // shows which table its family read.
    m_types.m_tables[CKeyTypeDef::Type6][kMeaning] = 0;
    m_types.m_tables[CKeyTypeDef::Type12][kMeaning] = 3;
    for (const std::uint16_t sysType : {0, 2, 6, 8}) {
        Keyboard(sysType);
        SetKey(0, kMeaning, 77);  // key 1 of the type-6 numbering
        // Under each of these keyboard types, family 12 codes meaning 40 as 3.
        EXPECT_EQ(Key(Site(12), 6, 0).bytes, Bytes({0x10, 0x24, 0, 0, 0, 0, 0, 9}) + "1,1,3,77,") << sysType;
        // For family 12 the Lumen form is the comma text alone, without the head.
        EXPECT_EQ(Lumen(12, 0).bytes, "1,1,3,77,") << sysType;
    }
    Keyboard(12);
    SetKey(0, kMeaning, 77);
    // A type-12 keyboard turns the second field to 0, and the code stays 3.
    EXPECT_EQ(Key(Site(12), 12, 0).bytes, Bytes({0x10, 0x24, 0, 0, 0, 0, 0, 9}) + "1,0,3,77,");
    EXPECT_EQ(Lumen(6, 0).bytes, Bytes({1, 0, 0, 0, 0, 0x77})) << "family 6 keeps the type-6 codes";
}

TEST_F(KeyboardRecords, ClearRecordsOfEachFamily)
{
    // Family 0 clears with the bare "15". Families 2 and 5 add two digits, 3 writes file 70, and 1
    // names keyboard 231 by "31". Families 6 and 8 give one zero byte in file 6, and 10 and 12
    // give "0," after a head whose last byte, 2, is its length.
    const struct {
        KeyboardRecordSite site;
        std::uint16_t keyboardNo;
        std::uint16_t file;
        std::string record;
    } cases[] = {
        {Site(0), 1, 15, "15"},
        {Site(5, MarketSweden), 1, 15, "1501"},
        {Site(2), 1, 15, "1501"},
        {Site(3), 7, 70, "7007"},
        {Site(1), 231, 70, "7031"},
        {Site(1, MarketNewZealand, true), 7, 15, "1507"},
        {Site(6), 1, 6, Bytes({0})},
        {Site(8), 1, 6, Bytes({0})},
        {Site(10), 1, 24, Bytes({0x00, 0x24, 0, 0, 0, 0, 0, 2, 0x30, 0x2C})},
        {Site(12), 1, 24, Bytes({0x00, 0x24, 0, 0, 0, 0, 0, 2, 0x30, 0x2C})},
    };
    for (const auto& c : cases) {
        const Built built = Clear(c.site, c.keyboardNo);
        EXPECT_TRUE(built.made) << c.site.family;
        EXPECT_EQ(built.bytes, c.record) << c.site.family;
        EXPECT_EQ(built.file, c.file) << c.site.family;
    }
    // Families 7, 9 and 11 make no clear record.
    for (const std::uint16_t family : {7, 9, 11}) EXPECT_FALSE(Clear(Site(family), 1).made) << family;
}

TEST_F(KeyboardRecords, LumenKeysBothWays)
{
    Keyboard(6);
    SetKey(0, kMeaningTare, 1234);
    SetKey(13, kMeaningPlu, 654321);
    // Family 0 gives the key number, the code and three data bytes filled from the front, so 1234
    // is 0x12 0x34 0. Family 6 gives four data bytes filled from the back.
    EXPECT_EQ(Lumen(0, 0).bytes, Bytes({1, 2, 0x12, 0x34, 0}));
    EXPECT_EQ(Lumen(0, 13).bytes, Bytes({9, 1, 0x65, 0x43, 0x21}));
    EXPECT_EQ(Lumen(6, 13).bytes, Bytes({9, 1, 0, 0x65, 0x43, 0x21}));
    EXPECT_EQ(Lumen(12, 13).bytes, "9,1,1,654321,");
    SetKey(14, kMeaningPlu, 1000000);
    // Seven digits do not fit in three bytes, so 1000000 is refused as key data.
    EXPECT_EQ(Lumen(0, 14).refused, "key data");

    // A received record is key number, code and three data bytes. Key 45 reads as cell 120, key 9
    // as cell 13, and key 88 as cell 120 + 4 * 13 + 8. A code no table holds reads with no type
    // but keeps its data. Key 0, key 89, a record one byte short and a data nibble above 9 are not
    // read.
    const struct {
        std::vector<std::uint8_t> record;
        bool read;
        std::size_t cell;
        std::optional<std::uint8_t> type;
        std::uint32_t data;
    } received[] = {
        {{45, 1, 0x65, 0x43, 0x21}, true, 120, kMeaningPlu, 654321},
        {{9, 2, 0x12, 0x34, 0}, true, 13, kMeaningTare, 1234},
        {{1, 77, 0x00, 0x00, 0x05}, true, 0, std::nullopt, 5},
        {{88, 1, 0, 0, 1}, true, 120 + 4 * 13 + 8, kMeaningPlu, 1},
        {{0, 1, 0, 0, 1}, false, 0, std::nullopt, 0},
        {{89, 1, 0, 0, 1}, false, 0, std::nullopt, 0},
        {{9, 1, 0x65, 0x43}, false, 0, std::nullopt, 0},
        {{9, 1, 0x6A, 0x43, 0x21}, false, 0, std::nullopt, 0},
    };
    for (const auto& r : received) {
        // Codes are read back to meanings through m_types.
        const std::optional<ReceivedKey> key = DecodeLumenKeyRecord(m_types, r.record);
        ASSERT_EQ(key.has_value(), r.read) << int{r.record[0]};
        if (!key) continue;
        EXPECT_EQ(key->cell, r.cell);
        EXPECT_EQ(key->type, r.type);
        EXPECT_EQ(key->data, r.data);
    }
}

}  // namespace
}  // namespace varnel
