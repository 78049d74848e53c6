// The records of the family keyboards byte for byte, their walks per scale, and what their decoders
// take back.
#include "keyboards/FamilyKeyboardLists.h"
#include "keyboards/FamilyKeyboardRecords.h"
#include "keyboards/VmKeyText.h"
#include "keyboards/VmKeyboardRecords.h"

#include "db/site/GeneralSetup.h"
#include "support/BuiltRecord.h"
#include "support/RecordingEventLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

using test::BuildInto;
using test::BuiltRecord;

// The 8-byte record header: two code bytes, four zero bytes, then the body length as two bytes,
// high byte first.
std::string Header(std::uint8_t high, std::uint8_t low, std::size_t length)
{
    return std::string{static_cast<char>(high), static_cast<char>(low), 0, 0, 0, 0,
                       static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
}

// Drops the 8-byte header and leaves the comma-separated body.
std::string Body(const BuiltRecord& record) { return record.bytes.substr(8); }

// Views a string's bytes as the span the decoders take.
std::span<const std::uint8_t> Span(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string all;
    for (std::size_t i = 0; i < times; ++i) all += piece;
    return all;
}

// The seven comma-ended fields of one slot that holds no key, as a clear record writes them for
// every one of its 40 slots and as a received page may state them.
const std::string kEmptySlot = "15,0,3,0,0,\"\",0,";

// Every test works on scale 7. Site sets the family and market and pairs the scale with the rules
// to give the site the list walks need.
class FamilyKeyboardRecords : public ::testing::Test {
protected:
    FamilyKeyboardRecords() { m_scale.m_scaleNo = 7; }

    // Sets the scale's family through m_scaleType and stores the market in the text rules.
    FamilyKeyboardSite Site(std::uint16_t family, std::uint16_t market = MarketUsa)
    {
        m_scale.m_scaleType = family;
        m_rules.market = market;
        return {m_scale, m_rules};
    }

    // Every record of a walk, as the record source calls it.
    template <class Step>
    std::vector<BuiltRecord> Walk(KeyCursor first, std::uint32_t last, Step walk)
    {
        return test::WalkRecords(first, last, walk);
    }

    // The scale these tests send to. Walks for another scale number find no keyboard.
    CLinkScaleSettings m_scale;
    TextRules m_rules;
    // Key types for the VM pages. Tests that expect scale code 21 add a type 1 with that code.
    CVmKeySetup m_setup;
    FamilyKeyboards m_lists;
    // Collects the lines that VM walks log, such as a page that was too long.
    test::RecordingEventLog m_log;
};

// A delete record's body is its number in ASCII followed by a comma, two bytes long. Code 18 goes
// out as the bytes 0x00 0x18, and 19 as 0x00 0x19.
TEST_F(FamilyKeyboardRecords, DeleteRecordsAreTheirNumberBehindALongHeader)
{
    const BuiltRecord memo = BuildInto([](ScaleRecordOut& out) { return EncodeKeyboardDeleteRecord(18, 0, out); });
    EXPECT_EQ(memo.bytes, std::string("\x00\x18\x00\x00\x00\x00\x00\x02\x30\x2C", 10));
    EXPECT_EQ(memo.code, 18);
    const BuiltRecord tarn = BuildInto([](ScaleRecordOut& out) { return EncodeKeyboardDeleteRecord(19, 3, out); });
    EXPECT_EQ(tarn.bytes, std::string("\x00\x19\x00\x00\x00\x00\x00\x02\x33\x2C", 10));
}

// One memo keyboard and one index keyboard on scale 7, family 9. Each list's walk must give
// exactly one record for that scale.
TEST_F(FamilyKeyboardRecords, MemoAndIndexKeyboardsGoOnceToEachFamily9Scale)
{
    auto memo = std::make_unique<CMemoKeyboard>(MarketTaiwan);
    memo->m_keys[1] = 123;
    m_lists.memo.SetKeyboard(7, std::move(memo));
    auto index = std::make_unique<CIndexKeyboard>();
    index->m_keys[0].m_ranges[0] = {1, 9};
    index->m_keys[0].m_trimChars = 2;
    index->m_keys[0].m_text = "Say \"hi\"";
    m_lists.index.SetKeyboard(7, std::move(index));

    const FamilyKeyboardSite site = Site(9, MarketTaiwan);
    const auto memoRecords = Walk(5, 9, [&](KeyCursor& c, std::uint32_t l, ScaleRecordOut& o, KeyCursor& k) {
        return m_lists.memo.GetNextRecord(site, c, l, o, k);
    });
    ASSERT_EQ(memoRecords.size(), 1u);
    // 56 values in all: key 0, then 123, then 54 zeros.
    const std::string memoBody = "0,123," + Repeat("0,", 54);
    EXPECT_EQ(memoRecords[0].bytes, Header(0x10, 0x18, memoBody.size()) + memoBody);

    const auto indexRecords = Walk(5, 9, [&](KeyCursor& c, std::uint32_t l, ScaleRecordOut& o, KeyCursor& k) {
        return m_lists.index.GetNextRecord(site, c, l, o, k);
    });
    ASSERT_EQ(indexRecords.size(), 1u);
    EXPECT_EQ(indexRecords[0].code, 1019);
    // Each index key has 12 fields: 10 range numbers, the trim count and the quoted text. The text
    // starts with the mark written as the escaped text \x0d\x06, and an inner quote is doubled.
    const std::string emptyKey = Repeat("0,", 11) + "\"\\x0d\\x06\",";
    // Key 0 fills its first range with 1 and 9, and 35 empty keys follow, making 36 keys.
    const std::string indexBody = "1,9," + Repeat("0,", 8) + "2,\"\\x0d\\x06Say \"\"hi\"\"\"," + Repeat(emptyKey, 35);
    EXPECT_EQ(Body(indexRecords[0]), indexBody);

    // Another family, or a scale without a keyboard, gets nothing; deletes need no keyboard.
    const auto none = [&](const FamilyKeyboardSite& s) {
        return Walk(0, 99, [&](KeyCursor& c, std::uint32_t l, ScaleRecordOut& o, KeyCursor& k) {
                   return m_lists.memo.GetNextRecord(s, c, l, o, k);
               }).size();
    };
    EXPECT_EQ(none(Site(11)), 0u);
    m_scale.m_scaleNo = 8;
    EXPECT_EQ(none(Site(9)), 0u);
    // A delete walk gives one record, "0,", for a family-9 scale even though scale 8 has no index
    // keyboard.
    const auto deletes = Walk(0, 99, [&](KeyCursor& c, std::uint32_t l, ScaleRecordOut& o, KeyCursor& k) {
        return m_lists.index.GetNextDeleteRecord(Site(9), c, l, o, k);
    });
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(Body(deletes[0]), "0,");
}

// The 12 pages each carry their number, 105 key values and one text that holds both names. Each
// name follows its own escaped mark and is cut to 8 characters.
TEST_F(FamilyKeyboardRecords, TarnPagesGoWithNamesOfEightCharacters)
{
    auto tarn = std::make_unique<CTarnKeyboard>();
    tarn->m_pages[0].m_keys[0] = 55;
    tarn->m_pages[0].m_firstName = "Vegetables";
    tarn->m_pages[1].m_firstName = "Fish";
    tarn->m_pages[1].m_secondName = "Shellfish";
    m_lists.tarn.SetKeyboard(7, std::move(tarn));
    const FamilyKeyboardSite site = Site(9);
    const auto pages = Walk(0, 12, [&](KeyCursor& c, std::uint32_t l, ScaleRecordOut& o, KeyCursor& k) {
        return m_lists.tarn.GetNextRecord(site, c, l, o, k);
    });
    ASSERT_EQ(pages.size(), 12u);
    EXPECT_EQ(Body(pages[0]), "1,55," + Repeat("0,", 104) + "\"\\x0d\\x0dVegetabl\",");
    EXPECT_EQ(Body(pages[1]), "2," + Repeat("0,", 105) + "\"\\x0d\\x0dFish\\x0d\\x0dShellfis\",");
    EXPECT_EQ(pages[11].code, 1019);

    // The keyboard keeps what it sent once its names are cut before the send.
    m_lists.tarn.CutPageNames(7);
    EXPECT_EQ(m_lists.tarn.Find(7)->m_pages[0].m_firstName, "Vegetabl");

    // A delete walk from cursor 3 gives one record each for pages 3 to 12.
    const auto deletes = Walk(3, 40, [&](KeyCursor& c, std::uint32_t l, ScaleRecordOut& o, KeyCursor& k) {
        return m_lists.tarn.GetNextDeleteRecord(site, c, l, o, k);
    });
    ASSERT_EQ(deletes.size(), 10u);  // pages 3 to 12
    EXPECT_EQ(Body(deletes.back()), "12,");
}

// A keyboard with no keys still sends 3 pages. Key 250 lies on page 6 (250 / 40 = 6.25), so pages
// 0 to 6 make 7 records.
TEST_F(FamilyKeyboardRecords, VmPagesGoWhileTheKeyboardHasKeysThatFar)
{
    const FamilyKeyboardSite site = Site(11);
    const auto pagesSent = [&] {
        return Walk(0, 100, [&](KeyCursor& c, std::uint32_t l, ScaleRecordOut& o, KeyCursor& k) {
                   return m_lists.vm.GetNextRecord(site, m_setup, m_log, c, l, o, k);
               }).size();
    };
    m_lists.vm.SetKeyboard(7, std::make_unique<CVmKeyboard>());
    EXPECT_EQ(pagesSent(), 3u);
    CVmKey key;
    key.m_keyNo = 250;
    key.m_type = 1;
    auto keyed = std::make_unique<CVmKeyboard>();
    keyed->SetKey(key);
    m_lists.vm.SetKeyboard(7, std::move(keyed));
    EXPECT_EQ(pagesSent(), 7u);

    const auto clears = Walk(0, 100, [&](KeyCursor& c, std::uint32_t l, ScaleRecordOut& o, KeyCursor& k) {
        return m_lists.vm.GetNextClearRecord(site, c, l, o, k);
    });
    // Clearing walks all 100 pages whatever the keyboard holds. Each page has 40 empty slots
    // behind its page number.
    ASSERT_EQ(clears.size(), 100u);
    EXPECT_EQ(clears[99].bytes.substr(0, 8), Header(0x10, 0x18, Body(clears[99]).size()));
    EXPECT_EQ(Body(clears[99]), "99," + Repeat(kEmptySlot, 40));
}

// Keys 0 to 9 all sit on page 0, and each has 150 bytes that each become 4 characters. That makes
// page 0 too long for its record, so it is logged once and skipped, and the other two pages still
// go.
TEST_F(FamilyKeyboardRecords, AVmPageTooLongForItsRecordIsReportedAndTheNextPagesStillGo)
{
    auto keyboard = std::make_unique<CVmKeyboard>();
    for (std::uint16_t slot = 0; slot < 10; ++slot) {
        CVmKey key;
        key.m_keyNo = slot;
        key.m_text = std::string(150, '\x01');  // each byte goes as a 4-character code
        keyboard->SetKey(key);
    }
    m_lists.vm.SetKeyboard(7, std::move(keyboard));
    const FamilyKeyboardSite site = Site(11);
    std::vector<KeyCursor> keys;
    const auto pages = Walk(0, 100, [&](KeyCursor& c, std::uint32_t l, ScaleRecordOut& o, KeyCursor& k) {
        const bool made = m_lists.vm.GetNextRecord(site, m_setup, m_log, c, l, o, k);
        // `k` is the cursor to resume from after each record made: 2 after page 1 and 3 after page
        // 2.
        if (made) keys.push_back(k);
        return made;
    });
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_EQ(keys, (std::vector<KeyCursor>{2, 3}));
    ASSERT_EQ(m_log.m_lines.size(), 1u);
    EXPECT_NE(m_log.m_lines[0].find("key text"), std::string::npos);
}

// Each slot writes its background, text colour, size, the key type's scale code, data, text and
// image. A slot covered by a larger key, or left empty, takes the keyboard's default colours with
// size 4 or 3.
TEST_F(FamilyKeyboardRecords, AVmPageWritesSevenFieldsASlot)
{
    m_setup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 21, 1);
    CVmKeyboard keyboard;
    keyboard.m_defaultKey.m_background = 9;
    keyboard.m_defaultKey.m_textColour = 2;
    CVmKey plu;
    plu.m_keyNo = 40;  // page 2, slot 0
    plu.m_background = 4;
    plu.m_textColour = 1;
    plu.m_size = 1;
    plu.m_type = 1;
    plu.m_data = 1234;
    plu.m_imageId = 6;
    plu.m_text = "AB";
    keyboard.SetKey(plu);
    CVmKey styled = plu;
    styled.m_keyNo = 42;
    styled.m_size = 3;
    styled.m_useDefault = 1;
    keyboard.SetKey(styled);

    const FamilyKeyboardSite site = Site(11);
    const BuiltRecord page = BuildInto([&](ScaleRecordOut& out) {
        return EncodeVmPageRecord({site.scale, site.rules, m_setup}, keyboard, 2, out);
    });
    const std::string covered = "9,2,4,0,0,\"\",0,";
    const std::string empty = "9,2,3,0,0,\"\",0,";
    // The first value comes before the slot fields. The slots then run: key 40, one covered slot,
    // key 42 with the default colours and no text, 5 empty slots, 2 covered slots, and 30 empty
    // slots, 40 in all.
    const std::string expected = "1,4,1,1,21,1234,\"AB\",6," + covered + "9,2,3,21,1234,\"\",6," + Repeat(empty, 5) +
                                 covered + covered + Repeat(empty, 30);
    EXPECT_EQ(Body(page), expected);
}

// A received page replaces only the keys of the pages it names. A slot stated empty removes its
// key.
TEST_F(FamilyKeyboardRecords, AReceivedVmPageReplacesTheKeysItNames)
{
    m_setup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 21, 1);
    const FamilyKeyboardSite site = Site(11);
    const VmRecordSite vmSite{site.scale, site.rules, m_setup};
    CVmKeyboard keyboard;
    CVmKey old;
    old.m_keyNo = 41;
    old.m_type = 1;
    keyboard.SetKey(old);
    old.m_keyNo = 45;
    keyboard.SetKey(old);
    old.m_keyNo = 300;
    keyboard.SetKey(old);

    // Page 1 (keys 40 to 79): slot 1 a key, slot 5 blank; the scale code names type 1.
    const std::string page1 = "1," + kEmptySlot + "3,0,3,21,77,\"Hi\",2," + Repeat(kEmptySlot, 3) + kEmptySlot;
    // Scale code 21 is mapped back to key type 1, and the old key 41 is replaced rather than
    // duplicated.
    ASSERT_TRUE(DecodeVmPageRecord(vmSite, Span(page1), keyboard));
    ASSERT_NE(keyboard.Find(41), nullptr);
    EXPECT_EQ(keyboard.Find(41)->m_data, 77u);
    EXPECT_EQ(keyboard.Find(41)->m_type, 1);
    EXPECT_EQ(keyboard.Find(41)->m_text, "Hi");
    EXPECT_EQ(keyboard.Find(45), nullptr);  // the scale says the slot is empty
    EXPECT_NE(keyboard.Find(300), nullptr);  // a page the record does not name stays
    EXPECT_EQ(std::ranges::count(keyboard.GetKeys(), 41, &CVmKey::m_keyNo), 1);

    // Page 0 replaces the whole keyboard; a page of 100 or a page that is no number changes nothing.
    EXPECT_FALSE(DecodeVmPageRecord(vmSite, Span("100,3,0,3,21,1,\"x\",0,"), keyboard));
    EXPECT_FALSE(DecodeVmPageRecord(vmSite, Span("x,"), keyboard));
    EXPECT_EQ(keyboard.GetKeys().size(), 2u);
    // A page-0 record clears every page and leaves only the key it names.
    ASSERT_TRUE(DecodeVmPageRecord(vmSite, Span("0,3,0,3,99,5,\"\",0"), keyboard));
    ASSERT_EQ(keyboard.GetKeys().size(), 1u);
    EXPECT_EQ(keyboard.GetKeys()[0].m_keyNo, 0);
    EXPECT_EQ(keyboard.GetKeys()[0].m_type, 0);  // no key type has scale code 99
}

TEST_F(FamilyKeyboardRecords, AVmKeyTextComesBackAsItWent)
{
    const FamilyKeyboardSite site = Site(11);
    const VmRecordSite vmSite{site.scale, site.rules, m_setup};
    CVmKeyboard keyboard;
    CVmKey key;
    key.m_keyNo = 3;
    key.m_background = 2;
    // The text holds a CR LF and quotes, and must survive the encode and decode as the same key.
    key.m_text = MakeVmKeyText("", "Red\r\n\"Apples\"", 1);
    keyboard.SetKey(key);
    const BuiltRecord page =
        BuildInto([&](ScaleRecordOut& out) { return EncodeVmPageRecord(vmSite, keyboard, 1, out); });
    CVmKeyboard back;
    ASSERT_TRUE(DecodeVmPageRecord(vmSite, Span(Body(page)), back));
    ASSERT_EQ(back.GetKeys().size(), 1u);
    EXPECT_EQ(back.GetKeys()[0], key);
}

TEST_F(FamilyKeyboardRecords, ReceivedMemoIndexAndTarnRecords)
{
    const FamilyKeyboardSite site = Site(9, MarketTaiwan);
    // A field that is not a number is stored as 0, and keys past the record are filled with 0 up
    // to 56.
    ASSERT_TRUE(m_lists.memo.ImportRecord(site, Span("5,6,x,8")));
    const CMemoKeyboardList::Ptr memo = m_lists.memo.Find(7);
    ASSERT_NE(memo, nullptr);
    ASSERT_EQ(memo->m_keys.size(), 56u);
    EXPECT_EQ((std::vector<std::uint32_t>(memo->m_keys.begin(), memo->m_keys.begin() + 5)),
              (std::vector<std::uint32_t>{5, 6, 0, 8, 0}));

    // Index texts: at most 19 bytes, the scale's mark taken off.
    const struct {
        std::string received, text;
    } texts[] = {
        {"Short", "Short"},
        {"\\x0d\\x06Pears", "Pears"},
        {"\\x0d\x06Plums", "Plums"},
        {"\\x0dxxPlums", ""},
        {"Bananas and more text", "Bananas and more te"},
    };
    for (const auto& t : texts) {
        // Ten "1," fields set every range bound to 1, and "4," sets the trim count, before the
        // text.
        const std::string record = Repeat("1,", 10) + "4,\"" + t.received + "\",";
        ASSERT_TRUE(m_lists.index.ImportRecord(site, Span(record)));
        EXPECT_EQ(m_lists.index.Find(7)->m_keys[0].m_text, t.text) << t.received;
    }
    // The last record imported sets the trim count to 4 and every range bound to 1.
    EXPECT_EQ(m_lists.index.Find(7)->m_keys[0].m_trimChars, 4u);
    EXPECT_EQ(m_lists.index.Find(7)->m_keys[0].m_ranges[4].end, 1u);

    // Tarn: pages 1 to 12 only; the names split at their marks, at most 8 each.
    ASSERT_TRUE(m_lists.tarn.ImportRecord(site, Span("13,1,2,")));
    EXPECT_EQ(m_lists.tarn.Find(7)->m_pages[11].m_keys[0], 0u);
    const std::string page = "12,9," + Repeat("0,", 104) + "\"\\x0d\\x0dAB\\x0d\\x0dCD\",";
    ASSERT_TRUE(m_lists.tarn.ImportRecord(site, Span(page)));
    const CTarnKey& back = m_lists.tarn.Find(7)->m_pages[11];
    EXPECT_EQ(back.m_keys[0], 9u);
    EXPECT_EQ(back.m_firstName, "AB");
    // The escaped text runs 4 + 4 + 2 + 4 + 4 + 2 = 20 characters. Reading 19 drops the final D.
    EXPECT_EQ(back.m_secondName, "C");  // the text is read to 19 bytes
    // A name with no mark is taken whole, then cut to 8 characters.
    ASSERT_TRUE(m_lists.tarn.ImportRecord(site, Span("1," + Repeat("0,", 105) + "\"NineChars\"")));
    EXPECT_EQ(m_lists.tarn.Find(7)->m_pages[0].m_firstName, "NineChar");
}

// The list is chosen from the family, the market and whether the keyboard is of the memo kind.
// Family 11 of the memo kind goes to VM, while family 9 of the memo kind goes to Memo. Family 9 of
// the other kind goes to Tarn in the USA and to Index in Taiwan.
TEST_F(FamilyKeyboardRecords, EachKindGoesToItsList)
{
    const struct {
        std::uint16_t family, market;
        bool memoKind;
        PresetKeyboard list;
    } cases[] = {
        {11, MarketUsa, true, PresetKeyboard::Vm},     {9, MarketUsa, true, PresetKeyboard::Memo},
        {9, MarketUsa, false, PresetKeyboard::Tarn},   {9, MarketTaiwan, false, PresetKeyboard::Index},
        {11, MarketUsa, false, PresetKeyboard::Index}, {10, MarketUsa, true, PresetKeyboard::Memo},
    };
    for (const auto& c : cases) EXPECT_EQ(PresetKeyboardOf(c.memoKind, Site(c.family, c.market)), c.list);
}

}  // namespace
}  // namespace varnel
