// The records of numbered texts for each family, market and slot, worked out by hand from the record
// layouts, and read back.
#include "ScaleDataFixture.h"

#include "scaledata/MessageEncoding.h"
#include "scaledata/MessageRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel::test {
namespace {

using namespace std::string_literals;

// An escape, the letters C1 and HELLO; the plain-text cases expect it copied unchanged after the
// number and followed by one zero byte, so family 0 in market 0 gives "35", "05", kHello and '\0'.
const std::string kHello = "\x1B" "C1HELLO";
// Font code 2 is quoted as font 13 by every comma-separated family outside the double-byte markets.
const std::string kHelloFont2 = "\x1B" "C2HELLO";

// Each test first sets the frame's setup through Configure, then builds records through Site,
// which reads that setup when it is called.
class MessageRecordTest : public ScaleDataFixture {
protected:
    // Writes the three setup fields each time it is called, so a loop that calls it per case
    // carries nothing over from the case before; the default highest numbers of 99 keep coupon
    // numbers to two digits.
    void Configure(std::uint16_t market, std::uint32_t maxCoupon = 99, std::uint32_t maxMessage = 99)
    {
        m_frame.m_setup.m_market = market;
        m_frame.m_setup.m_maxCouponNo = maxCoupon;
        m_frame.m_setup.m_maxExMessageNo = maxMessage;
    }
    // The test frame's site for a family.
    MessageSite Site(std::uint16_t family) const
    {
        // The site is rebuilt from the current setup on every call, so Configure has to come
        // before Record or Key for the new market and highest numbers to count.
        return MessageSiteOf(m_frame, m_frame.m_setup, m_frame.GetTextRules(), family);
    }
    // BuildInto reports whether a record was made, its bytes, its code and, on refusal, the field
    // that refused it; the tables compare all of these.
    BuiltRecord Record(std::uint16_t family, std::uint32_t kind, std::uint32_t number, const std::string& text) const
    {
        return BuildInto([&](ScaleRecordOut& out) {
            return EncodeMessageRecord(Site(family), ScaleOf(family), {kind, number, text}, out);
        });
    }
    // A key record names a message by kind and number only; no text goes into it.
    BuiltRecord Key(std::uint16_t family, std::uint32_t kind, std::uint32_t number) const
    {
        return BuildInto([&](ScaleRecordOut& out) { return EncodeMessageKeyRecord(Site(family), kind, number, out); });
    }
};

// One row of a table: the setup to configure, the message to encode, and the expected bytes and
// code.
struct RecordCase {
    const char* what;
    std::uint16_t family;
    std::uint16_t market;
    std::uint32_t maxCoupon;
    std::uint32_t kind;
    std::uint32_t number;
    std::string text;
    std::string bytes;  // empty: nothing is encoded
    // The record code reported; 0 where no record is made.
    std::uint16_t code;
};

TEST_F(MessageRecordTest, EachFamilyGetsItsRecordLayout)
{
    // The number field grows with the setup: market 0 writes two digits (5 as "05"), other markets
    // put a slot tag first ("01" in New Zealand), and a highest coupon of 9999 gives four digits
    // (120 as "0120"). Families 6 and 8 write the number in BCD over four bytes, then the text
    // length in two bytes low byte first: "AB" gives 02 00, and header length 4 + 2 + 2 = 8. For
    // family 9 the last Header argument is the body length: 7 for 7,"AB",. In these rows the code
    // is 1000 plus the second Header byte's hex digits read as decimal, so 0x13 gives 1013.
    const RecordCase cases[] = {
        {"text record, market 0", 0, MarketUsa, 99, MsgExtra, 5, kHello, "3505" + kHello + '\0', 35},
        {"text record with the slot tag", 0, MarketNewZealand, 99, MsgExtra, 5, kHello, "350105" + kHello + '\0', 35},
        {"family 4 as family 0", 4, MarketUsa, 99, MsgExtra, 5, kHello, "3505" + kHello + '\0', 35},
        {"coupon under the USA numbering", 0, MarketUsa, 9999, MsgCoupon, 120, kHello, "610120" + kHello + '\0', 61},
        {"coupon above its highest number", 0, MarketUsa, 99, MsgCoupon, 120, kHello, "", 0},
        {"coupon of market 10, 16 bytes", 0, MarketTaiwan, 99, MsgCoupon, 5, "ABCDEFGHIJKLMNOPQRST",
         "610205ABCDEFGHIJKLMNOP"s + '\0', 61},
        {"second set, market 10", 0, MarketTaiwan, 99, MsgExtra2, 5, "AB", "690205AB"s + '\0', 69},
        {"second set, market 0: no slot", 0, MarketUsa, 99, MsgExtra2, 5, "AB", "", 0},
        {"family 1", 1, MarketUsa, 99, MsgExtra, 5, kHello, "350005" + kHello + '\0', 35},
        {"family 1 takes no coupons", 1, MarketUsa, 99, MsgCoupon, 5, kHello, "", 0},
        {"family 3", 3, MarketUsa, 99, MsgExtra, 5, kHello, "3505" + kHello + '\0', 35},
        {"family 6: short header, BCD number, line text", 6, MarketUsa, 99, MsgExtra, 5, kHello,
         ShortHeader(0x32, 14) + "\x00\x00\x00\x05\x08\x00"s + "\r\x08HELLO\0"s, 32},
        {"family 8 coupon", 8, MarketUsa, 99, MsgCoupon, 12, "AB",
         ShortHeader(0x35, 8) + "\x00\x00\x00\x12\x02\x00"s + "AB", 35},
        {"family 9", 9, MarketUsa, 99, MsgExtra, 5, kHelloFont2,
         Header(0x10, 0x03, 18) + R"(5,"\x0D\x0DHELLO",)", 1003},
        {"family 9 free message 2", 9, MarketUsa, 99, MsgFree1 + 1, 7, "AB", Header(0x10, 0x05, 7) + R"(7,"AB",)",
         1005},
        {"family 9, market 10: ingredients", 9, MarketTaiwan, 99, MsgIngredients, 7, "AB",
         Header(0x10, 0x10, 7) + R"(7,"AB",)", 1010},
        {"family 11: comments are no coupons", 11, MarketUsa, 99, MsgComment, 5, "AB", "", 0},
        {"family 7 takes none", 7, MarketUsa, 99, MsgExtra, 5, "AB", "", 0},
        {"family 9 storage temperature", 9, MarketUsa, 99, MsgStorageTemp, 5, "AB",
         Header(0x10, 0x13, 7) + R"(5,"AB",)", 1013},
        {"family 0 storage temperature without a slot", 0, MarketUsa, 99, MsgStorageTemp, 5, "AB", "", 0},
    };
    // Configure runs for every case so each row's market and highest coupon apply alone; a record
    // counts as made exactly when bytes are expected.
    for (const RecordCase& c : cases) {
        Configure(c.market, c.maxCoupon);
        const BuiltRecord built = Record(c.family, c.kind, c.number, c.text);
        EXPECT_EQ(built.made, !c.bytes.empty()) << c.what;
        EXPECT_EQ(built.bytes, c.bytes) << c.what;
        EXPECT_EQ(built.code, c.code) << c.what;
    }
}

TEST_F(MessageRecordTest, KeyRecordsNameTheNumberForEachFamily)
{
    // The key code need not match the leading digits: market 3's coupon key starts "12" but
    // reports 21. A highest coupon of 99999 widens the number to six digits, so 120 becomes
    // "000120" after the slot tag "02". Family 6 keys are only the four BCD number bytes, with
    // code 2 for the extra text and 5 for a coupon.
    const RecordCase cases[] = {
        {"market 0", 0, MarketUsa, 99, MsgExtra, 5, "", "1305", 13},
        {"market 0 coupon", 5, MarketUsa, 99, MsgCoupon, 5, "", "2105", 21},
        {"other markets", 0, MarketNewZealand, 99, MsgExtra, 5, "", "130105", 13},
        {"other markets' coupon", 0, MarketSouthAmerica, 99, MsgCoupon, 5, "", "210205", 21},
        {"market 3's coupon", 0, MarketThailand, 99, MsgCoupon, 5, "", "120205", 21},
        {"market 3's third slot", 0, MarketThailand, 99, MsgExtra2, 5, "", "800205", 80},
        {"market 10's third slot", 0, MarketTaiwan, 99, MsgExtra2, 5, "", "110105", 11},
        {"market 10's coupon: none", 0, MarketTaiwan, 99, MsgCoupon, 5, "", "", 0},
        {"six digits for a wide slot", 0, MarketNewZealand, 99999, MsgCoupon, 120, "", "2102000120", 21},
        {"family 1", 1, MarketUsa, 99, MsgExtra, 5, "", "1305", 13},
        {"family 2 coupon: none", 2, MarketUsa, 99, MsgCoupon, 5, "", "", 0},
        {"family 6", 6, MarketUsa, 99, MsgExtra, 5, "", "\x00\x00\x00\x05"s, 2},
        {"family 6 coupon", 6, MarketUsa, 99, MsgCoupon, 5, "", "\x00\x00\x00\x05"s, 5},
        {"family 9", 9, MarketUsa, 99, MsgExtra, 5, "", Header(0x00, 0x03, 2) + "5,", 3},
        {"family 9 storage", 9, MarketUsa, 99, MsgStorageTemp, 5, "", Header(0x00, 0x13, 2) + "5,", 13},
        {"family 11 storage: none", 11, MarketUsa, 99, MsgStorageTemp, 5, "", "", 0},
        {"family 7: none", 7, MarketUsa, 99, MsgExtra, 5, "", "", 0},
    };
    // The same check as the record table, through the key encoder.
    for (const RecordCase& c : cases) {
        Configure(c.market, c.maxCoupon);
        const BuiltRecord built = Key(c.family, c.kind, c.number);
        EXPECT_EQ(built.made, !c.bytes.empty()) << c.what;
        EXPECT_EQ(built.bytes, c.bytes) << c.what;
        EXPECT_EQ(built.code, c.code) << c.what;
    }
}

TEST_F(MessageRecordTest, ANumberWiderThanItsFieldRefusesTheRecordInsteadOfNamingAnotherMessage)
{
    // A highest coupon of 9999 gives the coupon record four digits, while the market-0 key keeps
    // two, so 120 fits one and not the other.
    Configure(MarketUsa, 9999, 999);
    // The market-0 key record has two digits; the coupon's record has four.
    EXPECT_TRUE(Record(0, MsgCoupon, 120, "AB").made);
    const BuiltRecord key = Key(0, MsgCoupon, 120);
    EXPECT_FALSE(key.made);
    // A refusal names the field that could not hold the value and leaves no bytes, so no shortened
    // number is sent in its place.
    EXPECT_EQ(key.refusedField, "message number");
    EXPECT_EQ(key.bytes, "");
    // Families 2 and 3 write two digits whatever the highest number.
    const BuiltRecord family2 = Record(2, MsgExtra, 120, "AB");
    EXPECT_FALSE(family2.made);
    EXPECT_EQ(family2.refusedField, "message number");
    EXPECT_EQ(Key(3, MsgExtra, 120).refusedField, "message number");
}

TEST_F(MessageRecordTest, CommentsGoAsCouponsToFamily10InMarket2)
{
    // Market 2 is the one where family 10 takes comments in the coupon slot, but only once a link
    // scale of family 10 is added.
    Configure(MarketAustralia);
    EXPECT_FALSE(Record(10, MsgComment, 5, "AB").made);
    AddLinkScale(10);
    // The comma-separated body 42,"AB", is 8 bytes, matching the Header length.
    const BuiltRecord built = Record(10, MsgComment, 42, "AB");
    EXPECT_TRUE(built.made);
    EXPECT_EQ(built.code, 1006);
    EXPECT_EQ(built.bytes, Header(0x10, 0x06, 8) + R"(42,"AB",)");
    // In the coupon slot a comment's number is held to the coupons' highest.
    EXPECT_FALSE(Record(10, MsgComment, 100, "AB").made);
    // Adding the family 10 link scale does not open the slot to family 11.
    EXPECT_FALSE(Record(11, MsgComment, 5, "AB").made);
}

TEST_F(MessageRecordTest, TextsAreCutToTheFamilysLimit)
{
    Configure(MarketUsa);
    // 3000 bytes is more than any limit below, so each family's cut is what the count of 'x' bytes
    // in the record measures.
    const std::string longText(3000, 'x');
    struct Case {
        std::uint16_t family;
        std::uint32_t kind;
        std::size_t textBytes;
    } const cases[] = {
        {0, MsgExtra, 1000},  // without the USA coupon numbering
        {6, MsgCoupon, 510},
        {9, MsgExtra, 1022},
        {10, MsgExtra, 2047},
        {9, MsgStorageTemp, 240},
    };
    for (const Case& c : cases) {
        // Number 5 fits every numbering here, so only the text length decides the outcome.
        const BuiltRecord built = Record(c.family, c.kind, 5, longText);
        ASSERT_TRUE(built.made) << c.family;
        EXPECT_EQ(std::count(built.bytes.begin(), built.bytes.end(), 'x'), static_cast<std::ptrdiff_t>(c.textBytes))
            << c.family << " kind " << c.kind;
    }
}

// A buffer too short for a comma-separated record either takes a shorter text or makes no record: the
// record never goes without its text field.
TEST_F(MessageRecordTest, AShortBufferNeverLeavesOutTheQuotedTextField)
{
    Configure(MarketUsa);
    // These families write comma-separated records with the text in quotes.
    for (const std::uint16_t family : {9, 10, 11, 12}) {
        const BuiltRecord whole = Record(family, MsgExtra, 5, kHello);
        ASSERT_TRUE(whole.made) << family;
        // Tries every buffer from one byte up to one byte short of the whole record.
        for (std::size_t room = 1; room < whole.bytes.size(); ++room) {
            std::vector<std::uint8_t> buffer(room);
            ScaleRecordOut out{buffer};
            // A refusal is allowed; only a record that was written is checked.
            if (!EncodeMessageRecord(Site(family), ScaleOf(family), {MsgExtra, 5, kHello}, out)) continue;
            // out.length is how many bytes the encoder wrote into the short buffer.
            const std::string_view record(reinterpret_cast<const char*>(buffer.data()), out.length);
            // Any record that was written must still contain the opening quote of its text field.
            EXPECT_NE(record.find('"'), std::string_view::npos) << family << " room " << room;
        }
    }
}

// Every record a family is sent reads back to its number and text.
TEST_F(MessageRecordTest, EveryRecordReadsBackAsItWasWritten)
{
    const std::uint16_t markets[] = {MarketUsa, MarketNewZealand, MarketThailand, MarketTaiwan};
    const std::uint32_t kinds[] = {MsgCoupon, MsgExtra, MsgExtra2, MsgExtra3, MsgFree1, MsgIngredients};
    int read = 0;
    for (const std::uint16_t market : markets) {
        for (const std::uint32_t maxCoupon : {99u, 9999u, 99999u}) {
            // The highest extra-message number of 99999 keeps number 42 inside every field width.
            Configure(market, maxCoupon, 99999);
            for (std::uint16_t family = 0; family <= 12; ++family) {
                for (const std::uint32_t kind : kinds) {
                    // When coupons are numbered past 99, coupons use 120 so the four- and
                    // six-digit fields are read back too; 42 fits the two-digit fields.
                    const std::uint32_t number = kind == MsgCoupon && maxCoupon > 99 ? 120 : 42;
                    const BuiltRecord built = Record(family, kind, number, kHelloFont2);
                    // Refused kinds and families are skipped; the count below makes sure enough
                    // pairs remain.
                    if (!built.made) continue;
                    std::string body = built.bytes;
                    // From family 6 up, the first 8 bytes are the header written before the body,
                    // and the decoder takes the body alone.
                    if (family >= 6) body.erase(0, 8);
                    const auto received = DecodeMessageRecord(Site(family), ScaleOf(family), kind, BytesOf(body), 2100);
                    ASSERT_TRUE(received) << family << " " << market << " " << kind;
                    EXPECT_EQ(received->number, number) << family << " " << market << " " << kind;
                    EXPECT_EQ(received->text, kHelloFont2) << family << " " << market << " " << kind;
                    ++read;
                }
            }
        }
    }
    // Guards against the loops passing by building almost nothing.
    EXPECT_GT(read, 100);
}

TEST_F(MessageRecordTest, ABinaryRecordShorterThanItsNumberAndLengthIsRefused)
{
    Configure(MarketUsa);
    // Empty input, three bytes (less than the four-byte BCD number), and five bytes (number and
    // only half the length field) are each refused.
    for (const std::string& record : {""s, "\x00\x00\x00"s, "\x00\x00\x00\x05\x02"s})
        EXPECT_FALSE(DecodeMessageRecord(Site(6), ScaleOf(6), MsgExtra, BytesOf(record), 2100)) << record.size();
    // Number 5 with a length of 00 00 is complete and reads as an empty text.
    const auto empty = DecodeMessageRecord(Site(6), ScaleOf(6), MsgExtra, BytesOf("\x00\x00\x00\x05\x00\x00"s), 2100);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text, "");
}

TEST_F(MessageRecordTest, FileAndDataSaveRecordsCarryTheNumberInTheirFormsWidth)
{
    Configure(MarketUsa);
    std::array<std::uint8_t, 64> buffer{};
    std::uint16_t length = 0;
    // Family 7's file record holds 5 in a single byte, two bytes after it, then the length and
    // text; family 8 uses four BCD number bytes and a two-byte length written high byte first.
    ASSERT_TRUE(EncodeMessageFileRecord(Site(7), {MsgExtra, 5, "AB"}, buffer, length));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), length), "\x05\x00\x00\x02" "AB"s);
    ASSERT_TRUE(EncodeMessageFileRecord(Site(8), {MsgExtra, 5, "AB"}, buffer, length));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), length), "\x00\x00\x00\x05\x00\x02" "AB"s);
    const auto file = DecodeMessageFileRecord(Site(8), MsgExtra, std::span(buffer).first(length), 2100);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->number, 5u);
    EXPECT_EQ(file->text, "AB");
    // Family 5 gets no file record.
    EXPECT_FALSE(EncodeMessageFileRecord(Site(5), {MsgExtra, 5, "AB"}, buffer, length));

    struct Case {
        std::uint16_t form;  // the general setup's switch
        std::string bytes;
    } const cases[] = {
        {0, "\x01\x23\x08\x00\r\x08HELLO\0"s},
        {1, "\x23\r\x08HELLO\0"s},
    };
    for (const Case& c : cases) {
        m_frame.m_setup.m_itemRecordExtension = c.form;
        // The number is first reduced to what the form can hold: 123 % 10000 = 123 for form 0, 123
        // % 100 = 23 for form 1.
        const std::size_t written = EncodeMessageDataSaveRecord(Site(0), 123 % (c.form ? 100 : 10000), kHello, buffer);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), written), c.bytes) << c.form;
        const auto back = DecodeMessageDataSaveRecord(Site(0), BytesOf(c.bytes), 2100);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->text, kHello);
        EXPECT_EQ(back->number, c.form ? 23u : 123u);
    }
    // Form 1 again, now with the unreduced 123.
    m_frame.m_setup.m_itemRecordExtension = 1;
    EXPECT_EQ(EncodeMessageDataSaveRecord(Site(0), 123, kHello, buffer), 0u);  // three digits in a 2-digit field
}

}  // namespace
}  // namespace varnel::test
