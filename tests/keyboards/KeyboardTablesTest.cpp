// The PLU database's keyboard tables: rows and pages byte for byte, the conversions of older ".pld"
// rows and pages, the key and clear records of each family worked out by hand, the walks of send and
// clear jobs under the default families, the send queue, and the rows kept in ".pld" and ".mdb" files.
#include "db/plu/PluDatabase.h"
#include "keyboards/KeyboardTb.h"
#include "platform/ByteOrder.h"
#include "support/BuiltRecord.h"
#include "support/InstalledFrameRoles.h"
#include "support/RecordingDocument.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

// These are the meaning numbers the stored keys carry; the fixture gives them codes.
constexpr std::uint8_t kPlu = 1;
constexpr std::uint8_t kDiscount = 3;

// Builds a scale with only its id and family set; everything else keeps CLinkScaleSettings's
// defaults.
CLinkScaleSettings Scale(std::uint16_t id, std::uint16_t family)
{
    CLinkScaleSettings scale;
    scale.m_scaleNo = id;
    scale.m_scaleType = family;
    return scale;
}

class KeyboardTablesTest : public ::testing::Test {
protected:
    KeyboardTablesTest()
    {
        // PLU gets code 1 and discount code 3 for the other types, and PLU gets 5 for type 2, so
        // type-2 records show code 5, as in "81080025000123".
        m_types.Change([](CKeyTypeDef& types) {
            types.m_tables[CKeyTypeDef::OtherTypes][kPlu] = 1;
            types.m_tables[CKeyTypeDef::OtherTypes][kDiscount] = 3;
            types.m_tables[CKeyTypeDef::Type2][kPlu] = 5;
        });
        RegisterPluTablesForTests();
        // The keyboard tables are registered with the frame roles and the shared key types before
        // the database makes its tables.
        RegisterKeyboardTables(FrameRoles(), m_types);
        m_database = std::make_unique<CPluDatabase>();
        m_database->CreateAllTables();
    }

    // The dynamic_cast of a reference throws std::bad_cast if the table under kTableNo is not a
    // CKeyboardTb.
    CKeyboardTb& Keyboards() { return dynamic_cast<CKeyboardTb&>(*m_database->GetTable(CKeyboardTb::kTableNo)); }
    CKeyDataTb& KeyData() { return *Keyboards().GetKeyDataTable(); }
    // A new ".pld" file at `path`, open, and its table of old pages.
    CObjDBTable& CreatePld(const std::string& path)
    {
        // The file is created, then opened; the returned table holds old preset pages, which the
        // conversion tests fill.
        EXPECT_TRUE(m_database->Create(path));
        EXPECT_TRUE(m_database->Open(path));
        return *m_database->GetTable(CKbdPresetPageTb::kTableNo);
    }

    void AddKeyboard(std::uint32_t number, std::uint16_t sysType, const std::vector<PageKey>& keys)
    {
        CKbdPresetPageRec page;
        // The system type goes in the page's first two bytes, low byte first.
        StoreLe16(page.GetData(), sysType);  // as an older file holds it
        page.SetHeader(CKbdPresetPageTb::kTableNo, CKbdPresetPageRec::kSize, CKbdPresetPageRec::kSize, number);
        // Positions count from 1 and SetKey's index counts from 0, so position 176 is index 175.
        for (const PageKey& key : keys) page.SetKey(key.position - 1u, key.meaning, key.data);
        // The write fails the test if the page is refused, for example when its keyboard number is
        // already held.
        ASSERT_TRUE(Keyboards().WriteKeyboardPage(page));
    }

    // Every record a send (kind 0) or clear job (kind 1, or 2 for held keyboards) gives the scale.
    std::vector<std::string> Walk(std::uint32_t kind, const CLinkScaleSettings& scale, std::uint32_t from,
                                  std::uint32_t to)
    {
        std::vector<std::string> records;
        // The cursor starts at `from` and each call moves it on. The walk ends at the first call
        // that makes no record, with no cap on the count.
        KeyCursor cursor = from;
        for (;;) {
            KeyCursor key = 0;
            const BuiltRecord built = BuildInto([&](ScaleRecordOut& out) {
                return kind == SendRecords
                           ? Keyboards().EncodeNextInRange(scale, cursor, to, out, key)
                           : Keyboards().EncodeKeyInRange(scale, cursor, to, out, key, kind == SendExistingDeletes);
            });
            if (!built.made) return records;
            records.push_back(built.bytes);
        }
    }

    SharedValue<CKeyTypeDef> m_types;
    // The tests change m_frame.m_setup's market and default family between calls, and the encoders
    // follow those settings.
    TestMainFrame m_frame;
    std::unique_ptr<CPluDatabase> m_database;
};

TEST_F(KeyboardTablesTest, APageWritesAKeyboardRowAndARowPerKeyWithAMeaning)
{
    AddKeyboard(7, 2, {{1, kPlu, 250}, {176, kDiscount, 5}});
    const auto* row = dynamic_cast<const CKeyboardRec*>(Keyboards().FindRecord(7));
    ASSERT_NE(row, nullptr);
    // The keyboard row is two bytes long, and its system type reads back as 2.
    EXPECT_EQ(row->GetLength(), 2u);
    EXPECT_EQ(row->GetSysType(), 2u);
    ASSERT_EQ(KeyData().GetRecordCount(), 2u);
    // Key rows are numbered keyboard * 65536 + position, here 7 * 65536 + 176 = 458928.
    const auto* last = dynamic_cast<const CKeyDataRec*>(KeyData().FindRecord(7 * 65536 + 176));
    ASSERT_NE(last, nullptr);
    const std::uint8_t* bytes = last->GetData();
    // The twelve bytes are keyboard 7 in four bytes low first, position 176, the meaning, two zero
    // bytes, then data 5 in four bytes low first.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 12),
              (std::vector<std::uint8_t>{7, 0, 0, 0, 176, kDiscount, 0, 0, 5, 0, 0, 0}));
    // Reading the page back gives the stored keys in position order.
    const std::vector<PageKey> page = KeyData().ReadKeyboardPage(7);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].position, 1u);
    EXPECT_EQ(page[0].data, 250u);
    EXPECT_EQ(page[1].position, 176u);

    // A keyboard held already is left as it is.
    CKbdPresetPageRec other;
    other.SetHeader(CKbdPresetPageTb::kTableNo, CKbdPresetPageRec::kSize, CKbdPresetPageRec::kSize, 7);
    other.SetKey(5, kPlu, 9);
    // A second page for keyboard 7 is refused and writes no key rows, so the count stays at 2.
    EXPECT_FALSE(Keyboards().WriteKeyboardPage(other));
    EXPECT_EQ(KeyData().GetRecordCount(), 2u);
}

TEST_F(KeyboardTablesTest, APageReadTakesItsOwnKeyboardsKeysAndStopsAt176)
{
    // Keyboards 6 and 8 sit on either side of 7, so a read of 7 that ran past its own rows would
    // pick up theirs.
    for (const std::uint32_t number : {6u, 8u}) AddKeyboard(number, 0, {{1, kPlu, number}, {2, kPlu, number}});
    AddKeyboard(7, 0, {{3, kPlu, 7}});
    for (const std::uint32_t number : {6u, 8u}) {
        const std::vector<PageKey> page = KeyData().ReadKeyboardPage(number);
        ASSERT_EQ(page.size(), 2u) << number;
        EXPECT_EQ(page[1].data, number);
    }
    ASSERT_EQ(KeyData().ReadKeyboardPage(7).size(), 1u);
    EXPECT_EQ(KeyData().ReadKeyboardPage(7)[0].position, 3u);
    // A number with no rows reads as an empty page.
    EXPECT_TRUE(KeyData().ReadKeyboardPage(5).empty());

    // Rows for keyboard 9 go straight into the key table, positions 1 to 180, past the 176 keys a
    // page holds.
    for (std::uint8_t key = 1; key <= 180; ++key) {
        auto row = std::make_unique<CKeyDataRec>();
        row->Set(9, key, kPlu, key);
        ASSERT_TRUE(KeyData().AddRecord(CKeyDataRec::KeyOf(9, key), CKeyDataRec::kSize, std::move(row)));
    }
    // The read stops at 176 rows.
    EXPECT_EQ(KeyData().ReadKeyboardPage(9).size(), 176u);
}

TEST_F(KeyboardTablesTest, OlderRowsAndPagesTakeTheCurrentForm)
{
    // The old ten-byte row holds the position at byte 4, the meaning at byte 5 and the data in
    // bytes 6 and 7, low byte first.
    CKeyDataRec key;
    std::uint8_t* data = key.GetData();
    data[4] = 3;
    data[5] = kPlu;
    data[6] = 0x34;
    data[7] = 0x12;
    key.SetHeader(CKeyDataTb::kTableNo, 10, 10, 3);
    // Conversion widens the row to 12 bytes and keeps the data 0x1234.
    key.ConvertOldLayout();
    EXPECT_EQ(key.GetKeyData(), 0x1234u);
    EXPECT_EQ(key.GetLength(), 12u);
    EXPECT_EQ(key.GetCapacity(), 12u);

    CKbdPresetPageRec page;
    // An old page holds the system type at byte 0, then six bytes per key from byte 2: the meaning
    // at 2 + 6k and four data bytes, low first, from 4 + 6k, so bytes 4 and 1 give 0x01000004.
    std::uint8_t* old = page.GetData();
    old[0] = 2;                     // system type
    old[2] = 3;                     // key 1: meaning 3, data 250
    old[4] = 250;
    old[2 + 6 * 175] = kPlu;        // key 176: data 0x01020304
    old[4 + 6 * 175] = 4;
    old[7 + 6 * 175] = 1;
    page.SetHeader(CKbdPresetPageTb::kTableNo, CKbdPresetPageRec::kOldSize, CKbdPresetPageRec::kOldSize, 1);
    page.ConvertOldLayout();
    // The converted page is 1922 bytes long, with key 1's meaning at byte 4 and its data from byte
    // 8.
    EXPECT_EQ(page.GetLength(), 1922u);
    EXPECT_EQ(page.GetSysType(), 2u);
    EXPECT_EQ(page.GetData()[4], 3u);
    EXPECT_EQ(page.GetData()[8], 250u);
    EXPECT_EQ(page.GetMeaning(0), 3u);
    EXPECT_EQ(page.GetKeyData(0), 250u);
    EXPECT_EQ(page.GetMeaning(175), kPlu);
    EXPECT_EQ(page.GetKeyData(175), 0x01000004u);
    // Key 2 was never set, so its meaning reads 0.
    EXPECT_EQ(page.GetMeaning(1), 0u);

    // Converting again changes nothing.
    page.ConvertOldLayout();
    EXPECT_EQ(page.GetKeyData(0), 250u);
}

TEST_F(KeyboardTablesTest, KeyRecordsOfEachFamily)
{
    // Keyboard 7 is type 0 and keyboard 8 is type 2. Position 90's data has seven digits, and
    // position 91's meaning 9 has no code.
    AddKeyboard(7, 0, {{1, kPlu, 123}, {88, kPlu, 123}, {89, kPlu, 123}, {90, kPlu, 1234567}, {91, 9, 1}});
    AddKeyboard(8, 2, {{2, kPlu, 123}, {8, kPlu, 1}, {12, kPlu, 123}, {67, kPlu, 1}, {100, kPlu, 123}});
    // Position 88 is key 088 and position 89 is key 101. On type-2 keyboard 8, positions 12, 2 and
    // 100 become keys 025, 075 and 125. Family 2 in Australia keeps four data digits.
    const struct {
        std::uint16_t family, market;
        std::uint32_t keyboard;
        std::uint8_t key;
        const char* record;  // empty: none; else the record or, after '!', the refused field
        std::uint16_t file;
    } cases[] = {
        {0, MarketUsa, 7, 88, "640881000123", 64},
        {0, MarketUsa, 7, 89, "641011000123", 64},
        {4, MarketAustralia, 7, 1, "38020011000123", 38},
        {5, MarketAustralia, 7, 89, "38021011000123", 38},
        {0, MarketUsa, 7, 90, "!key data", 0},   // seven digits
        {0, MarketUsa, 7, 91, "641030000001", 64},  // a meaning without a code goes as code 0
        {1, MarketUsa, 7, 89, "81071011000123", 81},
        {1, MarketUsa, 8, 12, "81080025000123", 81},  // type 2's numbers and codes
        {2, MarketAustralia, 8, 12, "3800250123", 38},
        {2, MarketAustralia, 8, 2, "3800750123", 38},
        {2, MarketUsa, 8, 100, "381025000123", 38},
        {3, MarketUsa, 8, 100, "81081025000123", 81},
        {2, MarketUsa, 8, 8, "!key number", 0},   // column 7: no key on a type-2 scale
        {2, MarketUsa, 8, 67, "!key number", 0},  // row 6: would take key 2's number 7
        {2, MarketUsa, 7, 1, "", 0},              // a keyboard of another type
        {0, MarketUsa, 8, 2, "", 0},
        {6, MarketUsa, 7, 1, "", 0},              // families that take no pages
        {10, MarketUsa, 7, 1, "", 0},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE names the case in any failure inside the loop.
        SCOPED_TRACE(testing::Message() << "family " << c.family << " keyboard " << c.keyboard << " key "
                                        << int{c.key});
        m_frame.m_setup.m_market = c.market;
        const auto* row = dynamic_cast<const CKeyDataRec*>(KeyData().FindRecord(CKeyDataRec::KeyOf(c.keyboard, c.key)));
        ASSERT_NE(row, nullptr);
        const auto* keyboard = dynamic_cast<const CKeyboardRec*>(Keyboards().FindRecord(c.keyboard));
        const KeyboardRecordSite site{c.family, c.market, false};
        const BuiltRecord built = BuildInto([&](ScaleRecordOut& out) {
            // The record is built from the key row's position, meaning and data, with the keyboard
            // row's system type and the current key types.
            return EncodePageKeyRecord(site, keyboard->GetSysType(), *m_types.Get(), static_cast<std::uint16_t>(c.keyboard),
                                       {row->GetKeyNo(), row->GetKeyType(), row->GetKeyData()}, out);
        });
        const std::string expected = c.record;
        // No record and no refused field means the keyboard's type or the family takes no record.
        if (expected.empty()) {
            EXPECT_FALSE(built.made);
            EXPECT_TRUE(built.refusedField.empty());
        } else if (expected[0] == '!') {
            EXPECT_FALSE(built.made);
            EXPECT_EQ(built.refusedField, expected.substr(1));
        } else {
            EXPECT_TRUE(built.made);
            EXPECT_EQ(built.bytes, expected);
            EXPECT_EQ(built.code, c.file);
        }
    }
}

TEST_F(KeyboardTablesTest, ClearRecordsOfEachFamily)
{
    // Family 1 clears keyboard 31 as "7031" but gives keyboard 131 nothing; families 6 and 12 give
    // no clear record here.
    const struct {
        std::uint16_t family, market;
        std::uint32_t keyboard;
        const char* record;
        std::uint16_t file;
    } cases[] = {
        {0, MarketUsa, 3, "15", 15},         {4, MarketAustralia, 3, "1501", 15}, {2, MarketUsa, 3, "1501", 15},
        {3, MarketUsa, 7, "7007", 70},       {1, MarketAustralia, 31, "7031", 70}, {1, MarketUsa, 131, "", 0},
        {6, MarketUsa, 3, "", 0},            {12, MarketUsa, 3, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " keyboard " << c.keyboard);
        m_frame.m_setup.m_market = c.market;
        const BuiltRecord built = BuildInto([&](ScaleRecordOut& out) {
            // The lock from LockRecordBuild is held for the one call that takes it.
            const BuildLock lock = Keyboards().LockRecordBuild();
            return Keyboards().EncodeKeyRecord(lock, Scale(1, c.family), c.keyboard, out);
        });
        // A record is expected exactly when the case's text is not empty.
        EXPECT_EQ(built.made, *c.record != 0);
        EXPECT_EQ(built.bytes, c.record);
        EXPECT_EQ(built.code, c.file);
    }
}

TEST_F(KeyboardTablesTest, SendJobsWalkTheScalesKeyboardOrEveryKeyboardOfTheUnitFamilies)
{
    AddKeyboard(3, 0, {{1, kPlu, 1}, {89, kPlu, 2}});
    AddKeyboard(4, 0, {{2, kPlu, 3}});
    AddKeyboard(5, 2, {{1, kPlu, 4}});
    AddKeyboard(6, 0, {{3, kPlu, 5}});
    // Keys whose keyboard row is gone are passed over.
    Keyboards().DeleteKey(4);

    // Under default family 0, scale 3 gets keyboard 3's keys and no others.
    m_frame.m_setup.m_defaultScaleFamily = 0;
    // Keyboard 3's positions 1 and 89 go out as keys 001 and 101.
    EXPECT_EQ(Walk(SendRecords, Scale(3, 0), 1, 999), (std::vector<std::string>{"640011000001", "641011000002"}));
    // A cursor of 3 << 16 | 2 starts inside keyboard 3, past position 1.
    EXPECT_EQ(Walk(SendRecords, Scale(3, 0), 3 << 16 | 2, 999), (std::vector<std::string>{"641011000002"}));
    EXPECT_TRUE(Walk(SendRecords, Scale(3, 0), 4, 999).empty());
    // No keyboard 9 is held, so scale 9 gets nothing.
    EXPECT_TRUE(Walk(SendRecords, Scale(9, 0), 1, 999).empty());
    // A clear job gives scale 3 the one record "15". With held keyboards only, scale 9 gets none.
    EXPECT_EQ(Walk(SendKeyDeletes, Scale(3, 0), 1, 999), (std::vector<std::string>{"15"}));
    EXPECT_EQ(Walk(SendExistingDeletes, Scale(3, 0), 1, 999), (std::vector<std::string>{"15"}));
    EXPECT_TRUE(Walk(SendExistingDeletes, Scale(9, 0), 1, 999).empty());
    EXPECT_TRUE(Walk(SendKeyDeletes, Scale(3, 0), 4, 999).empty());

    // Behind master units every keyboard of the range goes to every scale; a family-3 scale passes
    // over keyboards of the other types.
    m_frame.m_setup.m_defaultScaleFamily = 3;
    // Keyboard 4's keys are passed over because its row is gone, and the type-2 keyboard 5 shows
    // type 2's code 5.
    EXPECT_EQ(Walk(SendRecords, Scale(2, 1), 1, 31),
              (std::vector<std::string>{"81030011000001", "81031011000002", "81050015000004", "81060031000005"}));
    // A family-3 scale takes only the type-2 keyboard 5.
    EXPECT_EQ(Walk(SendRecords, Scale(2, 3), 1, 31), (std::vector<std::string>{"81050015000004"}));
    EXPECT_EQ(Walk(SendRecords, Scale(2, 1), 5, 5), (std::vector<std::string>{"81050015000004"}));
    // Clearing 2..4 gives a record for each number, held or not. With held keyboards only, 2..31
    // gives 3, 5 and 6, since keyboard 4's row is gone.
    EXPECT_EQ(Walk(SendKeyDeletes, Scale(2, 3), 2, 4), (std::vector<std::string>{"7002", "7003", "7004"}));
    EXPECT_EQ(Walk(SendExistingDeletes, Scale(2, 3), 2, 31), (std::vector<std::string>{"7003", "7005", "7006"}));

    // With family 6 or 8 as the default, neither send nor clear jobs give scale 3 anything.
    for (const std::uint16_t family : {6, 8}) {
        m_frame.m_setup.m_defaultScaleFamily = family;
        EXPECT_TRUE(Walk(SendRecords, Scale(3, 0), 1, 999).empty());
        EXPECT_TRUE(Walk(SendKeyDeletes, Scale(3, 0), 1, 999).empty());
    }
}

TEST_F(KeyboardTablesTest, ARangeQueuesTheClearRecordsThenTheKeys)
{
    // RecordingDocument keeps each batch queued on the frame, so its requests can be read back.
    RecordingDocument document(m_frame);
    AddKeyboard(3, 0, {{1, kPlu, 1}});
    // One batch holds two requests: the clear over keyboard numbers 3..5, then the keys over
    // cursors 3 << 16 to 5 << 16 | 0xFFFF. The true asks for the result to be shown.
    EXPECT_TRUE(Keyboards().QueueKeyboardRange(3, 5, true));
    ASSERT_EQ(document.m_sends.size(), 1u);
    const SendRequests& requests = document.m_sends[0].requests;
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].m_kind, SendKeyDeletes);
    EXPECT_EQ(requests[0].m_tableId, CKeyboardTb::kTableNo);
    EXPECT_EQ(requests[0].m_rangeStart, 3u);
    EXPECT_EQ(requests[0].m_rangeEnd, 5u);
    EXPECT_EQ(requests[1].m_kind, SendRecords);
    EXPECT_EQ(requests[1].m_rangeStart, 3u << 16);
    EXPECT_EQ(requests[1].m_rangeEnd, 5u << 16 | 0xFFFF);
    EXPECT_TRUE(document.m_sends[0].showResult);

    // A single keyboard's key send ends at its last cell, 3 << 16 | 0xFFFF.
    EXPECT_TRUE(Keyboards().QueueKeySend(3, false));
    EXPECT_EQ(document.m_sends.back().requests[1].m_rangeEnd, 3u << 16 | 0xFFFF);
    // A range starting at 0, or one that runs backwards, is refused.
    EXPECT_FALSE(Keyboards().QueueKeyboardRange(0, 5, false));
    EXPECT_FALSE(Keyboards().QueueKeyboardRange(5, 4, false));
    m_frame.m_setup.m_defaultScaleFamily = 1;
    // Under default family 1, keyboards 32..40 lie past the 31 allowed, so the range is refused.
    EXPECT_FALSE(Keyboards().QueueKeyboardRange(32, 40, false));
    // Refused ranges queue nothing, leaving only the two batches.
    EXPECT_EQ(document.m_sends.size(), 2u);
}

TEST_F(KeyboardTablesTest, RowsAreKeptInPldAndMdbFiles)
{
    TempDir dir;
    // Both file kinds run through the same steps.
    for (const char* name : {"plu.pld", "plu.mdb"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.File(name);
        {
            CPluDatabase created;
            created.CreateAllTables();
            ASSERT_TRUE(created.Create(path));
        }
        m_database = std::make_unique<CPluDatabase>();
        m_database->CreateAllTables();
        ASSERT_TRUE(m_database->Open(path)) << m_database->GetLastErrorText();
        // Keyboard 500 stays even while the default family allows only 31 keyboards.
        m_frame.m_setup.m_defaultScaleFamily = 1;
        // Data 70000 needs more than 16 bits, so reading it back checks all four data bytes.
        AddKeyboard(500, 2, {{1, kPlu, 250}, {176, kDiscount, 70000}});
        ASSERT_TRUE(m_database->Close());

        // A fresh database opened on the file reads the rows from the file.
        m_database = std::make_unique<CPluDatabase>();
        m_database->CreateAllTables();
        ASSERT_TRUE(m_database->Open(path)) << m_database->GetLastErrorText();
        const auto* keyboard = dynamic_cast<const CKeyboardRec*>(Keyboards().FindRecord(500));
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(keyboard->GetSysType(), 2u);
        const std::vector<PageKey> page = KeyData().ReadKeyboardPage(500);
        ASSERT_EQ(page.size(), 2u);
        EXPECT_EQ(page[1].position, 176u);
        EXPECT_EQ(page[1].meaning, kDiscount);
        EXPECT_EQ(page[1].data, 70000u);
        ASSERT_TRUE(m_database->Close());
    }
}

TEST_F(KeyboardTablesTest, OldPagesOfAPldFileBecomeKeyboards)
{
    TempDir dir;
    const std::string path = dir.File("old.pld");
    CObjDBTable& pages = CreatePld(path);
    for (const std::uint32_t number : {4u, 5u}) {
        std::unique_ptr<CDBRecord> page = pages.CreateRecord(CKbdPresetPageRec::kOldSize);
        // In the old layout, key 1's meaning is byte 2 and its data starts at byte 4.
        page->GetData()[2] = kDiscount;  // key 1
        page->GetData()[4] = 250;
        ASSERT_TRUE(pages.AddRecord(number, CKbdPresetPageRec::kOldSize, std::move(page)));
    }
    AddKeyboard(5, 0, {});  // a keyboard of that number in the tables already
    ASSERT_TRUE(m_database->Close());

    m_database = std::make_unique<CPluDatabase>();
    m_database->CreateAllTables();
    ASSERT_TRUE(m_database->Open(path));
    // Rows are brought to their current form before the pages are turned into keyboards.
    m_database->ConvertAllRecords();
    ConvertKeyboardPages(*m_database);
    // Every page is taken out, keyboard 5's too.
    EXPECT_EQ(m_database->GetTable(CKbdPresetPageTb::kTableNo)->GetRecordCount(), 0u);
    const std::vector<PageKey> page = KeyData().ReadKeyboardPage(4);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].position, 1u);
    EXPECT_EQ(page[0].meaning, kDiscount);
    EXPECT_EQ(page[0].data, 250u);
    // Keyboard 5 keeps the empty key set it had, and the old page's key is not added.
    EXPECT_TRUE(KeyData().ReadKeyboardPage(5).empty());
}

// A page whose keys cannot all be written (a row of one of its keys is there already) is not half made: its
// keyboard and the keys written are taken out again, and the page stays, named; a row held stays as it was.
TEST_F(KeyboardTablesTest, APageWhoseKeysCannotAllBeWrittenStaysWhole)
{
    TempDir dir;
    CObjDBTable& pages = CreatePld(dir.File("old.pld"));
    for (const std::uint32_t number : {4u, 5u}) {
        CKbdPresetPageRec page;
        page.SetHeader(CKbdPresetPageTb::kTableNo, CKbdPresetPageRec::kSize, CKbdPresetPageRec::kSize, number);
        // Each page has keys at positions 1 and 2.
        page.SetKey(0, kDiscount, 250);
        page.SetKey(1, kPlu, 7);
        ASSERT_TRUE(pages.AddRecord(number, CKbdPresetPageRec::kSize, std::make_unique<CKbdPresetPageRec>(page)));
    }
    auto held = std::make_unique<CKeyDataRec>();
    // This row is key 2 of keyboard 5, where page 5's second key would go.
    held->Set(5, 2, kPlu, 9);
    ASSERT_TRUE(KeyData().AddRecord(CKeyDataRec::KeyOf(5, 2), CKeyDataRec::kSize, std::move(held)));

    // The return lists the numbers of the pages left unconverted.
    EXPECT_EQ(ConvertKeyboardPages(*m_database), std::vector<std::uint32_t>{5});
    EXPECT_EQ(pages.GetRecordCount(), 1u);
    ASSERT_NE(pages.FindRecord(5), nullptr);
    EXPECT_EQ(Keyboards().FindRecord(5), nullptr);
    // Key 1 of keyboard 5 was written and then taken out again.
    EXPECT_EQ(KeyData().FindRecord(CKeyDataRec::KeyOf(5, 1)), nullptr);
    const std::vector<PageKey> kept = KeyData().ReadKeyboardPage(5);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].data, 9u);
    // Page 4 has no clash, so it becomes a keyboard with both keys.
    EXPECT_EQ(KeyData().ReadKeyboardPage(4).size(), 2u);
}

}  // namespace
}  // namespace varnel::test
