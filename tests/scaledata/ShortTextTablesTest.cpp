// The pop-up and origin, storage, department and group name and free-message name tables: their
// records for each family and the records they store.
#include "ScaleDataFixture.h"

#include "db/store/StoreFailure.h"
#include "scaledata/EditFreeMsgNamesForm.h"
#include "scaledata/FreeMsgNameTb.h"
#include "scaledata/MessageRules.h"
#include "scaledata/PopMsgTb.h"
#include "scaledata/PopMsgText.h"
#include "scaledata/RuxDeptTb.h"
#include "scaledata/ShortMsgTb.h"
#include "support/RecordingDocument.h"
#include "support/RecordingPrompt.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel::test {
namespace {

using namespace std::string_literals;

class ShortTextTablesTest : public ScaleDataFixture {
protected:
    // Builds the record of one stored row for a scale of the given family while holding the
    // table's build lock. The row must exist, because FindRecord is dereferenced unchecked.
    template <class Table>
    static BuiltRecord Encode(Table& table, std::uint16_t family, std::uint32_t key)
    {
        return BuildInto([&](ScaleRecordOut& out) {
            const BuildLock lock = table.LockRecordBuild();
            return table.EncodeRecord(lock, ScaleOf(family), *table.FindRecord(key), out);
        });
    }
    // Builds the key-only record for a number, without reading a row. Groups has no row 3, yet its
    // key record is still made below.
    template <class Table>
    static BuiltRecord EncodeKey(Table& table, std::uint16_t family, std::uint32_t key)
    {
        return BuildInto([&](ScaleRecordOut& out) {
            const BuildLock lock = table.LockRecordBuild();
            return table.EncodeKeyRecord(lock, ScaleOf(family), key, out);
        });
    }
    // Adds a row of the table's row class, shaped by `fill`.
    template <class Row, class Table, class Fill>
    static void AddRow(Table& table, std::uint32_t key, Fill fill)
    {
        auto row = std::make_unique<Row>();
        fill(*row);
        // Each row is added at its class's full size.
        ASSERT_TRUE(table.AddRecord(key, static_cast<std::uint16_t>(Row::kSize), std::move(row)));
    }

    // Table numbers 37, 79, 80, 82, 83 and 77 as used throughout the tests.
    CPopMsgTb& Pop() { return TableOf<CPopMsgTb>(37); }
    CPopMsgTb& Origin() { return TableOf<CPopMsgTb>(79); }
    CShortMsgTb& StorageTemp() { return TableOf<CShortMsgTb>(80); }
    CRuxDeptTb& Departments() { return TableOf<CRuxDeptTb>(82); }
    CRuxDeptTb& Groups() { return TableOf<CRuxDeptTb>(83); }
    CFreeMsgNameTb& FreeNames() { return TableOf<CFreeMsgNameTb>(77); }
};

TEST_F(ShortTextTablesTest, StyleCodesAreStrippedOrMadeStyleTwoThroughout)
{
    // Style codes are ESC followed by 'C' or 'D' and a digit: three bytes each.
    const std::string c1 = "\x1B" "C1", c2 = "\x1B" "C2", d1 = "\x1B" "D1", d2 = "\x1B" "D2";
    struct Case {
        std::string text, stripped, wrapped;
    } const cases[] = {
        {"", "", d2},
        {"AB", "AB", "AB" + d2},
        {c1 + d1 + "AB" + d1, c1 + "AB", c1 + d2 + "AB" + d2},
        {c1 + "AB" + c2 + "CD", c1 + "AB" + c2 + "CD", c1 + d2 + "AB" + d2 + c2 + d2 + "CD" + d2},
        {"AB\x1B" "D", "AB\x1B" "D", "AB\x1B" "D" + d2},  // a code cut by the end is no style code
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripStyleCodes(c.text), c.stripped) << c.text;
        EXPECT_EQ(WrapStyleTwo(c.text), c.wrapped) << c.text;
    }
}

TEST_F(ShortTextTablesTest, PopMessagesStartAt7WhileAFamily0ScaleIsInUseAndOriginMessagesDoNot)
{
    AddLinkScale(0);
    EXPECT_FALSE(Pop().IsKeyAllowed(5));
    EXPECT_TRUE(Pop().IsKeyAllowed(7));
    EXPECT_TRUE(Origin().IsKeyAllowed(5));
    // The pop record for number 5 is accepted but skipped, because pop keys start at 7, so no row
    // is stored. Origin keeps it.
    EXPECT_TRUE(Pop().ReceiveScaleRecord(ScaleOf(9), BytesOf(R"(5,"AB",)")));
    EXPECT_EQ(Pop().GetRecordCount(), 0u);
    EXPECT_TRUE(Origin().ReceiveScaleRecord(ScaleOf(9), BytesOf(R"(5,"AB",)")));
    ASSERT_NE(Origin().FindMessage(5), nullptr);
    EXPECT_EQ(Origin().FindMessage(5)->GetText(), "AB");
    // A received origin row is stored at 128 bytes, however short its text.
    EXPECT_EQ(Origin().FindMessage(5)->GetLength(), 128);
    // Market 10 with a family-6 scale: 99 at most.
    m_frame.m_setup.m_market = MarketTaiwan;
    EXPECT_EQ(Pop().GetMaxKey(), 999u);
    AddLinkScale(6);
    // Adding a family-6 scale lowers the pop maximum from 999 to 99. Origin messages stay at 999.
    EXPECT_EQ(Pop().GetMaxKey(), 99u);
    EXPECT_EQ(Origin().GetMaxKey(), 999u);
}

TEST_F(ShortTextTablesTest, PopRecordsForEachFamily)
{
    // A style-1 ESC 'D' code followed by 20 letters.
    AddRow<CPopMsgRec>(Pop(), 5, [](CPopMsgRec& r) { r.SetText("\x1B" "D1" "ABCDEFGHIJKLMNOPQRST"); });
    AddRow<CPopMsgRec>(Origin(), 5, [](CPopMsgRec& r) { r.SetText("AB"); });
    EXPECT_FALSE(Encode(Pop(), 0, 5).made);  // family 0 only in market 10
    m_frame.m_setup.m_market = MarketTaiwan;
    const BuiltRecord family0 = Encode(Pop(), 0, 5);
    // The family 0 record drops the ESC 'D' code, keeps the first 16 letters and ends with a NUL.
    EXPECT_EQ(family0.bytes, "610205ABCDEFGHIJKLMNOP"s + '\0');
    EXPECT_EQ(family0.code, 61);
    EXPECT_EQ(EncodeKey(Pop(), 0, 5).bytes, "210205");

    m_frame.m_setup.m_market = MarketUsa;
    const BuiltRecord family6 = Encode(Pop(), 6, 5);
    EXPECT_EQ(family6.code, 49);
    // The body is key 5, then a two-byte length of 15, low byte first, then the text cut to 15
    // letters.
    EXPECT_EQ(family6.bytes, "\x49\0\0\0\0\0\x12\0"s + "\x05\x0F\x00"s + "ABCDEFGHIJKLMNO");
    EXPECT_EQ(EncodeKey(Pop(), 6, 5).bytes, "\x05");
    EXPECT_EQ(EncodeKey(Pop(), 6, 5).code, 18);
    // Origin messages make no family-6 record, neither full nor key.
    EXPECT_FALSE(Encode(Origin(), 6, 5).made);
    EXPECT_FALSE(EncodeKey(Origin(), 6, 5).made);

    // Family 9 in a system of family-0 scales gets the text in style 2; the default family 9 as stored.
    const BuiltRecord wrapped = Encode(Origin(), 9, 5);
    EXPECT_EQ(wrapped.code, 1012);
    // The Header's third argument is the body length. The wrapped body is 11 characters, because
    // the raw string keeps the four characters of \x06. The plain 5,"AB", is 7.
    EXPECT_EQ(wrapped.bytes, Header(0x10, 0x12, 11) + R"(5,"AB\x06",)");
    m_frame.m_setup.m_defaultScaleFamily = 9;
    EXPECT_EQ(Encode(Origin(), 9, 5).bytes, Header(0x10, 0x12, 7) + R"(5,"AB",)");
    EXPECT_EQ(EncodeKey(Origin(), 9, 5).bytes, Header(0x00, 0x12, 2) + "5,");
    // Family 11 takes pop records with code 1011, but origin records are not made for it.
    EXPECT_EQ(Encode(Pop(), 11, 5).code, 1011);
    EXPECT_FALSE(Encode(Origin(), 11, 5).made);
}

TEST_F(ShortTextTablesTest, ABinaryPopRecordOfNumber0FailsAndOthersAreStoredWithoutALabelWidth)
{
    // Key 0 fails, and a two-byte record too short to hold any text fails.
    EXPECT_FALSE(Pop().ReceiveScaleRecord(ScaleOf(6), BytesOf("\x00\x02\x00" "AB"s)));
    EXPECT_FALSE(Pop().ReceiveScaleRecord(ScaleOf(6), BytesOf("\x05\x02"s)));
    // The length field says 9, but only "AB" follows, so the text is cut to the record. Binary pop
    // rows are stored with label width 0.
    EXPECT_TRUE(Pop().ReceiveScaleRecord(ScaleOf(6), BytesOf("\x08\x09\x00" "AB"s)));  // length cut to the record
    ASSERT_NE(Pop().FindMessage(8), nullptr);
    EXPECT_EQ(Pop().FindMessage(8)->GetText(), "AB");
    EXPECT_EQ(Pop().FindMessage(8)->GetLabelWidth(), 0);
}

TEST_F(ShortTextTablesTest, StorageMessagesGoWhereTheSetupAssignsThem)
{
    AddRow<CShortMsgRec>(StorageTemp(), 5, [](CShortMsgRec& r) { r.SetText("AB"); });
    EXPECT_FALSE(Encode(StorageTemp(), 0, 5).made);
    // Families 9 and 11 get storage records with code 1013. Family 0 gets none until the setup
    // assigns a slot below.
    EXPECT_EQ(Encode(StorageTemp(), 9, 5).code, 1013);
    EXPECT_EQ(Encode(StorageTemp(), 11, 5).code, 1013);
    m_frame.m_setup.m_messageFileMapping[1] = MsgStorageTemp;  // slot 2
    const BuiltRecord family0 = Encode(StorageTemp(), 0, 5);
    EXPECT_EQ(family0.bytes, "3505AB"s + '\0');
    EXPECT_EQ(EncodeKey(StorageTemp(), 0, 5).bytes, "1305");

    // Received: numbers above 99 skipped; the name from the text, at most 30 bytes.
    EXPECT_TRUE(StorageTemp().ReceiveScaleRecord(ScaleOf(9), BytesOf(R"(100,"AB",)")));
    EXPECT_EQ(StorageTemp().GetRecordCount(), 1u);
    // The name is taken from the text, 30 bytes at most. The row's length comes out at 288.
    EXPECT_TRUE(StorageTemp().ReceiveScaleRecord(ScaleOf(9), BytesOf("7,\"\\x0D\\x0D" + std::string(40, 'N') + "\",")));
    ASSERT_NE(StorageTemp().FindMessage(7), nullptr);
    EXPECT_EQ(StorageTemp().FindMessage(7)->GetName(), std::string(30, 'N'));
    EXPECT_EQ(StorageTemp().FindMessage(7)->GetLength(), 288);
    CShortMsgRec typed;
    // SetName also cuts to 30 characters. CalcDataSize for this 30-character name plus "AB" is 40.
    typed.SetName(std::string(31, 'x'));
    EXPECT_EQ(typed.GetName().size(), 30u);
    typed.SetText("AB");
    EXPECT_EQ(typed.CalcDataSize(), 40);
}

TEST_F(ShortTextTablesTest, DepartmentAndGroupNamesGoToTheCommaSeparatedFamiliesOnly)
{
    AddRow<CRuxDeptRec>(Departments(), 3, [](CRuxDeptRec& r) { r.SetName(std::string(40, 'D')); });
    const BuiltRecord built = Encode(Departments(), 10, 3);
    EXPECT_EQ(built.code, 1015);
    // The family 10 name is cut to 28 characters. The body length of 33 is 3,"" (three
    // characters), plus 28, plus ", (two characters).
    EXPECT_EQ(built.bytes, Header(0x10, 0x15, 33) + "3,\"" + std::string(28, 'D') + "\",");
    EXPECT_EQ(EncodeKey(Groups(), 12, 3).code, 16);
    EXPECT_EQ(EncodeKey(Departments(), 9, 3).bytes, Header(0x00, 0x15, 2) + "3,");
    // Families 0 and 6 get no department records, neither full nor key.
    EXPECT_FALSE(Encode(Departments(), 0, 3).made);
    EXPECT_FALSE(EncodeKey(Departments(), 6, 3).made);

    // Number 10000 is skipped without failing, and no row is stored.
    EXPECT_TRUE(Groups().ReceiveScaleRecord(ScaleOf(9), BytesOf(R"(10000,"X",)")));
    EXPECT_EQ(Groups().GetRecordCount(), 0u);
    // The text's leading pair is stored as the ESC 'C' '2' opening.
    EXPECT_TRUE(Groups().ReceiveScaleRecord(ScaleOf(11), BytesOf(R"(12,"\x0D\x0DMeat",)")));
    ASSERT_NE(Groups().FindName(12), nullptr);
    EXPECT_EQ(Groups().FindName(12)->GetName(), "\x1B" "C2Meat");
    DescLine line;
    // Three characters from the start give "Mea", and the font is the digit of the opening code.
    Groups().GetDescLine(*Groups().FindName(12), 0, 3, line, CharRule{});
    EXPECT_EQ(line.text, "Mea");
    EXPECT_EQ(line.font, '2');
    EXPECT_EQ(Groups().FindName(12)->CalcDataSize(), 8);
}

TEST_F(ShortTextTablesTest, FreeMessageNamesAreEditedInTheDefaultFamilysLengthAndEverySetIsSent)
{
    m_frame.m_setup.m_defaultScaleFamily = 11;
    RecordingDocument document(m_frame);
    AddRow<CFreeMsgNameRec>(FreeNames(), 2, [](CFreeMsgNameRec& r) { r.SetArea("plain"); });
    AddRow<CFreeMsgNameRec>(FreeNames(), 3, [](CFreeMsgNameRec& r) { r.SetArea("\x1B" "C0Kept"); });
    CEditFreeMsgNamesForm form(FreeNames());
    // The default family 11 gives names of at most 15 characters.
    EXPECT_EQ(form.GetMaxLength(), 15u);
    // An area not opened by ESC 'C' shows as empty. An opened area shows without its code.
    EXPECT_EQ(form.GetName(2), "");  // not opened by ESC 'C'
    EXPECT_EQ(form.GetName(3), "Kept");
    form.SetName(1, "ABCDEFGHIJKLMNOPQRST");
    // OK writes every set: set 1 is cut to 15 letters, set 2 gets the bare opening code and set 3
    // is unchanged. The table then holds five rows, each sent once; the fifth send is for table
    // 77.
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(FreeNames().FindName(1)->GetArea(), "\x1B" "C0ABCDEFGHIJKLMNO");
    EXPECT_EQ(FreeNames().FindName(2)->GetArea(), "\x1B" "C0");
    EXPECT_EQ(FreeNames().FindName(3)->GetArea(), "\x1B" "C0Kept");
    EXPECT_EQ(FreeNames().GetRecordCount(), 5u);
    ASSERT_EQ(document.m_sends.size(), 5u);
    EXPECT_EQ(document.m_sends[4].requests.front().m_tableId, 77);
    // Only the changed names are logged.
    EXPECT_EQ(m_frame.m_events.size(), 2u);

    const BuiltRecord family11 = Encode(FreeNames(), 11, 1);
    EXPECT_EQ(family11.code, 1009);
    EXPECT_EQ(EncodeKey(FreeNames(), 9, 1).code, 9);
    EXPECT_FALSE(Encode(FreeNames(), 0, 1).made);
    EXPECT_FALSE(EncodeKey(FreeNames(), 0, 1).made);
    // The record for name 6 is accepted, yet no row 6 is stored.
    EXPECT_TRUE(FreeNames().ReceiveScaleRecord(ScaleOf(9), BytesOf(R"(6,"X",)")));
    EXPECT_EQ(FreeNames().FindName(6), nullptr);
}

// The store refuses the names: OK says so (61246 with the store's own words) and answers false, which
// keeps the dialog open; each set keeps its stored name, in memory too, so no later send takes the
// name that was refused, and nothing refused is queued or logged. Once the disk is back OK stores it.
TEST_F(ShortTextTablesTest, FreeMessageNamesTheStoreRefusesAreShownAndKeepTheirStoredNames)
{
    RecordingPrompt prompt;
    RecordingDocument document(m_frame);
    RefusingDatabaseFile file;
    auto& names = file.TableOf<CFreeMsgNameTb>(CFreeMsgNameTb::kTableNo);
    // The row is added before writes are refused, so the store holds "Old".
    AddRow<CFreeMsgNameRec>(names, 1, [](CFreeMsgNameRec& r) { r.SetArea("\x1B" "C0Old"); });
    CEditFreeMsgNamesForm form(names);
    form.SetName(1, "New");
    file.RefuseWrites();
    EXPECT_FALSE(form.OnOK());
    ASSERT_EQ(prompt.m_ids, std::vector<MessageId>{kMsgDatabaseError});
    EXPECT_TRUE(prompt.m_texts[0].starts_with("Database error!\n"));
    EXPECT_EQ(names.FindName(1)->GetArea(), "\x1B" "C0Old");
    // No send request of any job starts at set 1.
    for (const RecordingDocument::Send& send : document.m_sends)
        for (const CSendDataLog& job : send.requests) EXPECT_NE(job.m_rangeStart, 1u);
    EXPECT_TRUE(m_frame.m_events.empty());

    file.AllowWrites();
    document.m_sends.clear();
    // The same form stores the name once writes are allowed. It sends all five sets again and logs
    // the one change.
    EXPECT_TRUE(form.OnOK());
    EXPECT_EQ(names.FindName(1)->GetArea(), "\x1B" "C0New");
    EXPECT_EQ(document.m_sends.size(), 5u);
    EXPECT_EQ(m_frame.m_events.size(), 1u);
}

// A record received for a row the store then refuses to update fails, and the row keeps in memory
// what the store holds, where the lists, the next send and a compaction of the file would have taken
// the refused change; once the disk is back the same record is stored.
TEST_F(ShortTextTablesTest, AReceivedChangeTheStoreRefusesLeavesTheRowAsStored)
{
    struct Case {
        std::uint16_t tableNo;
        std::string record;
    };
    // The same check runs for the origin, free-name and department tables, each on a fresh
    // refusing file.
    for (const Case& c : {Case{79, R"(5,"New",)"}, Case{77, R"(5,"New",)"}, Case{82, R"(5,"New",)"}}) {
        RefusingDatabaseFile file;
        auto& table = dynamic_cast<CDBComTb&>(*file.Database().GetTable(c.tableNo));
        // The first receive, made while writes are allowed, stores "Old" as the baseline.
        ASSERT_TRUE(table.ReceiveScaleRecord(ScaleOf(9), BytesOf(R"(5,"Old",)"))) << c.tableNo;
        const auto bytesOf = [&table] {
            const CDBRecord& row = *table.FindRecord(5);
            // Copies the row's whole data room, so any in-memory change shows as a difference.
            return std::vector<std::uint8_t>(row.GetData(), row.GetData() + row.GetDataRoom());
        };
        const std::vector<std::uint8_t> stored = bytesOf();
        file.RefuseWrites();
        EXPECT_FALSE(table.ReceiveScaleRecord(ScaleOf(9), BytesOf(c.record))) << c.tableNo;
        EXPECT_EQ(bytesOf(), stored) << c.tableNo;
        file.AllowWrites();
        EXPECT_TRUE(table.ReceiveScaleRecord(ScaleOf(9), BytesOf(c.record))) << c.tableNo;
        EXPECT_NE(bytesOf(), stored) << c.tableNo;
    }
}

}  // namespace
}  // namespace varnel::test
