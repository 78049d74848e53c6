// Keyboards queued through the document reach simulated scales through the real link manager. Layout
// keyboards: an ID-ENQ scale of family 0 on loopback TCP and block scales of families 10 and 12; the
// clear record goes first, then every key of the keyboard's sheets. Family keyboards: block scales of
// families 9 (in the USA and elsewhere) and 11, sent and received. Scale images: family-11 scales only.
#include "app/KeyboardSends.h"

#include "KeyboardSendsFixture.h"
#include "app/ImageSends.h"
#include "keyboards/KeyMeanings.h"
#include "keyboards/KeyboardTb.h"
#include "support/InstalledFrameRoles.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

TEST_F(KeyboardSends, AnIdEnqScaleGetsTheClearRecordThenEveryKey)
{
    // The SimulatedScale is built and its link added before OpenSite, so it is already running
    // when the links start.
    SimulatedScale scale{Transport::Tcp, nullptr};
    m_frame.Links().Add(scale.MakeLink(1, 3, SystemClock(), m_pinger));
    // Maps the PLU meaning to 1 in the OtherTypes table, so key 0 goes out as a PLU key.
    m_frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::OtherTypes][kMeaningPlu] = 1; });
    CKeyboard keyboard = KeyboardOfType(0);
    keyboard.m_keys[0].m_type = kMeaningPlu;
    keyboard.m_keys[0].m_data = 123;
    AddKeyboard(3, keyboard);
    OpenSite();

    EXPECT_FALSE(QueueKeyboardSend(m_document, m_frame.Links(), 0, 4, 9, false));  // no scale 4 to 9
    // A range that starts at 0 is refused, even though it covers scale 3.
    EXPECT_FALSE(QueueKeyboardSend(m_document, m_frame.Links(), 0, 0, 9, false));
    ASSERT_TRUE(QueueKeyboardSend(m_document, m_frame.Links(), 0, 1, 5, false));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    const std::vector<Bytes> packets = scale.Sim().Packets(1);
    // One clear record, then 176 key records: every key of the sheet is sent, not only key 0, the
    // one that is set.
    ASSERT_EQ(packets.size(), 1u + 176u);
    EXPECT_EQ(Text(packets[0]), "15");
    EXPECT_EQ(Text(packets[1]), "640011000123");
    EXPECT_EQ(Text(packets[176]), "641880000000");

    // Deleting keyboard 3 sends only the clear record again, giving 177 + 1 = 178 packets.
    ASSERT_TRUE(QueueKeyboardDelete(m_document, m_frame.Links(), 0, 3, 3, false));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    ASSERT_EQ(scale.Sim().Packets(1).size(), 178u);
    EXPECT_EQ(Text(scale.Sim().Packets(1).back()), "15");
}

TEST_F(KeyboardSends, TheDatabasesKeyboardTableSendsItsKeyboardsThroughTheLinks)
{
    SimulatedScale scale{Transport::Tcp, nullptr};
    m_frame.Links().Add(scale.MakeLink(1, 3, SystemClock(), m_pinger));
    m_frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::OtherTypes][kMeaningPlu] = 1; });
    RegisterKeyboardTables(FrameRoles(), m_frame.KeyTypes());
    OpenSite();
    auto* keyboards = dynamic_cast<CKeyboardTb*>(m_document.GetPluDatabase()->GetTable(CKeyboardTb::kTableNo));
    ASSERT_NE(keyboards, nullptr);
    CKbdPresetPageRec page;
    // The header's last argument is the keyboard number, here 3, matching the scale.
    page.SetHeader(CKbdPresetPageTb::kTableNo, CKbdPresetPageRec::kSize, CKbdPresetPageRec::kSize, 3);
    page.SetKey(0, kMeaningPlu, 123);
    page.SetKey(88, kMeaningPlu, 7);
    page.SetKey(89, kMeaningPlu, 1234567);  // too wide: refused, the rest goes out
    ASSERT_TRUE(keyboards->WriteKeyboardPage(page));
    // The same page gets key 1 and is renumbered 4, then written as a second keyboard.
    page.SetKey(1, kMeaningPlu, 9);
    page.SetHeader(CKbdPresetPageTb::kTableNo, CKbdPresetPageRec::kSize, CKbdPresetPageRec::kSize, 4);
    ASSERT_TRUE(keyboards->WriteKeyboardPage(page));  // scale 3 never gets keyboard 4

    // The range 1–999 holds both keyboards, but only keyboard 3 has a scale to go to.
    ASSERT_TRUE(keyboards->QueueKeyboardRange(1, 999, false));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    const std::vector<Bytes> packets = scale.Sim().Packets(1);
    std::vector<std::string> texts;
    for (const Bytes& packet : packets) texts.push_back(Text(packet));
    // Only the clear record and keys 0 and 88 arrive; key 89 is refused and nothing of keyboard 4
    // is sent.
    EXPECT_EQ(texts, (std::vector<std::string>{"15", "640011000123", "641011000007"}));
}

TEST_F(KeyboardSends, BlockScalesOfFamilies10And12TakeTheCommaRecords)
{
    // Each case gives a scale family, its keyboard's sysType, and text that one of its code-1024
    // blocks must contain.
    const struct {
        std::uint16_t family, sysType;
        const char* lowerFirst;
    } cases[] = {{10, 8, "94,1,5,"}, {12, 12, "86,0,1,5,"}};
    std::vector<std::unique_ptr<TcpScaleLine>> lines;
    std::vector<std::unique_ptr<BlockScaleSimulator>> sims;
    std::uint16_t scaleNo = 21;
    for (const auto& c : cases) {
        lines.push_back(std::make_unique<TcpScaleLine>(nullptr));
        sims.push_back(std::make_unique<BlockScaleSimulator>(*lines.back(), sorrel::Form::Long));
        sims.back()->Start();
        AddBlockScale(lines.back()->Port(), scaleNo, c.family);
        CKeyboard keyboard = KeyboardOfType(c.sysType);
        // Key 120 is the only key set, so the expected text comes from it.
        keyboard.m_keys[120].m_type = kMeaningPlu;
        keyboard.m_keys[120].m_data = 5;
        AddKeyboard(scaleNo++, keyboard);
    }
    // The PLU meaning is mapped in the Type8 and Type12 tables, matching the sysTypes 8 and 12 of
    // the two keyboards.
    m_frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::Type8][kMeaningPlu] = 1; });
    m_frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::Type12][kMeaningPlu] = 1; });
    OpenSite();

    ASSERT_TRUE(QueueKeyboardSend(m_document, m_frame.Links(), 0, 21, 22, false));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].family);
        const std::vector<BlockMessage> messages = sims[i]->Messages();
        const auto clear = std::ranges::find_if(messages, [](const BlockMessage& m) { return m.code == 24; });
        ASSERT_NE(clear, messages.end());
        // The clear block has an 8-byte header whose bytes 6–7 give the body length, 2, followed
        // by the body "0,".
        EXPECT_EQ(clear->payload, (Bytes{0x00, 0x24, 0, 0, 0, 0, 0, 2, '0', ','}));
        EXPECT_TRUE(std::ranges::any_of(messages, [&](const BlockMessage& m) {
            return m.code == 1024 && Text(m.payload).find(cases[i].lowerFirst) != std::string::npos;
        }));
    }
}

std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string all;
    for (std::size_t i = 0; i < times; ++i) all += piece;
    return all;
}

TEST_F(KeyboardSends, AFamily9ScaleTakesItsMemoAndIndexKeyboardsOutsideTheUsa)
{
    m_frame.GeneralSetup().m_market = MarketAustralia;
    BlockScaleSimulator& sim = AddSimulatedBlockScale(31, 9);
    FamilyKeyboards& presets = m_frame.PresetKeyboards();
    auto memoKeys = std::make_unique<CMemoKeyboard>(MarketAustralia);
    memoKeys->m_keys[0] = 4711;
    presets.memo.SetKeyboard(31, std::move(memoKeys));
    auto indexKeys = std::make_unique<CIndexKeyboard>();
    indexKeys->m_keys[0].m_text = "Fruit";
    presets.index.SetKeyboard(31, std::move(indexKeys));
    OpenSite();

    // Refused in turn: a range starting at 0, a reversed range, and a range that holds no scale.
    EXPECT_FALSE(QueuePresets(PresetKeyboard::Memo, PresetKeyboardJob::Send, 0, 40));
    EXPECT_FALSE(QueuePresets(PresetKeyboard::Memo, PresetKeyboardJob::Send, 40, 31));
    EXPECT_FALSE(QueuePresets(PresetKeyboard::Memo, PresetKeyboardJob::Send, 32, 40));  // no scale there
    ASSERT_TRUE(QueuePresets(PresetKeyboard::Memo, PresetKeyboardJob::Send, 1, 40));
    ASSERT_TRUE(QueuePresets(PresetKeyboard::Index, PresetKeyboardJob::Send, 31, 31));
    ASSERT_TRUE(QueuePresets(PresetKeyboard::Memo, PresetKeyboardJob::Delete, 31, 31));
    ASSERT_TRUE(QueuePresets(PresetKeyboard::Index, PresetKeyboardJob::Delete, 31, 31));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));

    const std::vector<BlockMessage> memo = MessagesOf(sim, 1018);
    ASSERT_EQ(memo.size(), 1u);
    // The memo body is 280 comma-ended numbers: key 0's 4711 followed by 279 zeros.
    const std::string memoBody = "4711," + Repeat("0,", 279);
    // Bytes 6 and 7 of the header carry the body length, high byte first.
    EXPECT_EQ(Text(memo[0].payload).substr(0, 8),
              (std::string{0x10, 0x18, 0, 0, 0, 0, static_cast<char>(memoBody.size() >> 8),
                           static_cast<char>(memoBody.size() & 0xFF)}));
    EXPECT_EQ(BodyOf(memo[0]), memoBody);
    const std::vector<BlockMessage> index = MessagesOf(sim, 1019);
    ASSERT_EQ(index.size(), 1u);
    const std::string firstKey = Repeat("0,", 11) + "\"\\x0d\\x06Fruit\",";
    EXPECT_EQ(BodyOf(index[0]).substr(0, firstKey.size()), firstKey);
    // Each delete arrives as a code-18 or code-19 block whose body is "0,".
    EXPECT_EQ(MessagesOf(sim, 18).at(0).payload, (Bytes{0x00, 0x18, 0, 0, 0, 0, 0, 2, '0', ','}));
    EXPECT_EQ(MessagesOf(sim, 19).at(0).payload, (Bytes{0x00, 0x19, 0, 0, 0, 0, 0, 2, '0', ','}));
}

TEST_F(KeyboardSends, AFamily9ScaleInTheUsaTakesTarnPages)
{
    m_frame.GeneralSetup().m_market = MarketUsa;
    BlockScaleSimulator& sim = AddSimulatedBlockScale(31, 9);
    auto tarn = std::make_unique<CTarnKeyboard>();
    tarn->m_pages[0].m_keys[0] = 12;
    tarn->m_pages[0].m_firstName = "Vegetables";
    m_frame.PresetKeyboards().tarn.SetKeyboard(31, std::move(tarn));
    OpenSite();

    ASSERT_TRUE(QueuePresets(PresetKeyboard::Tarn, PresetKeyboardJob::Send, 31, 31));
    ASSERT_TRUE(QueuePresets(PresetKeyboard::Tarn, PresetKeyboardJob::Delete, 31, 31));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    const std::vector<std::string> pages = RecordsOf(sim, 1019);
    ASSERT_EQ(pages.size(), 12u);
    // The page name is cut to eight characters, "Vegetabl".
    EXPECT_EQ(pages[0].substr(8), "1,12," + Repeat("0,", 104) + "\"\\x0d\\x0dVegetabl\",");
    // The trimmed name is stored back into the keyboard list as well as sent.
    EXPECT_EQ(m_frame.PresetKeyboards().tarn.Find(31)->m_pages[0].m_firstName, "Vegetabl");
    const std::vector<std::string> deletes = RecordsOf(sim, 19);
    ASSERT_EQ(deletes.size(), 12u);
    // The delete sends one record per page, 12 in all; the last carries page number 12, since
    // pages are numbered from 1.
    EXPECT_EQ(deletes[11], std::string("\x00\x19\x00\x00\x00\x00\x00\x03" "12,", 11));
}

TEST_F(KeyboardSends, AFamily11ScaleTakesItsVmPagesOneABlock)
{
    BlockScaleSimulator& sim = AddSimulatedBlockScale(41, 11);
    BlockScaleSimulator& other = AddSimulatedBlockScale(42, 9);
    auto vm = std::make_unique<CVmKeyboard>();
    CVmKey key;
    // Key 250 falls on page 6 at index 10, because a page holds 40 keys: 6 × 40 + 10 = 250.
    key.m_keyNo = 250;
    key.m_type = 1;
    key.m_data = 99;
    vm->SetKey(key);
    m_frame.PresetKeyboards().vm.SetKeyboard(41, std::move(vm));
    m_frame.VmKeySetup().Change([](CVmKeySetup& setup) { setup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 21, 1); });
    OpenSite();

    ASSERT_TRUE(QueuePresets(PresetKeyboard::Vm, PresetKeyboardJob::Send, 41, 42));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    const std::vector<BlockMessage> pages = MessagesOf(sim, 1018);
    // Pages 0 to 6 are sent, which ends at the page that holds the last key that is set.
    ASSERT_EQ(pages.size(), 7u);
    EXPECT_EQ(RecordsOf(sim, 1018).size(), pages.size());  // one page a block
    const std::string empty = "15,0,3,0,0,\"\",0,";
    // Page 6 body: its number, 10 empty keys, key 250 written through VM key type 1 as 21 and 99,
    // then 29 empty keys, 40 keys in all.
    EXPECT_EQ(BodyOf(pages[6]), "6," + Repeat(empty, 10) + "15,0,3,21,99,\"\",0," + Repeat(empty, 29));
    EXPECT_TRUE(MessagesOf(other, 1018).empty());  // the family-9 scale has no memo keyboard

    ASSERT_TRUE(QueuePresets(PresetKeyboard::Vm, PresetKeyboardJob::Delete, 41, 41));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    const std::vector<BlockMessage> all = MessagesOf(sim, 1018);
    // The delete adds 100 blocks, pages 0 to 99, each holding 40 empty keys; 7 + 100 = 107.
    ASSERT_EQ(all.size(), 107u);
    EXPECT_EQ(BodyOf(all.back()), "99," + Repeat(empty, 40));
}

TEST_F(KeyboardSends, KeyboardsReceivedFromScalesAreKeptPerScale)
{
    m_frame.GeneralSetup().m_market = MarketAustralia;
    BlockScaleSimulator& vmScale = AddSimulatedBlockScale(41, 11);
    BlockScaleSimulator& indexScale = AddSimulatedBlockScale(42, 9);
    m_frame.VmKeySetup().Change([](CVmKeySetup& setup) { setup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 21, 1); });
    const std::string empty = "15,0,3,0,0,\"\",0,";
    auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    // The VM scale answers code 2018 with page 0 and a short page 1.
    vmScale.SetRecords(2018, 2018, {bytes("0,4,1,3,21,77,\"Hi\",0," + Repeat(empty, 39)), bytes("1,4,1,3,21,78,")});
    indexScale.SetRecords(2018, 2018, {bytes("9,8,")});
    // The family-9 scale answers both memo (2018) and index (2019) requests.
    indexScale.SetRecords(2019, 2019, {bytes(Repeat("2,", 10) + "3,\"\\x0d\\x06Nuts\",")});
    OpenSite();

    // After both receives, each keyboard is stored under the number of the scale that sent it.
    ReceiveKind(36);
    ReceiveKind(37);
    const FamilyKeyboards& presets = m_frame.PresetKeyboards();
    ASSERT_NE(presets.vm.Find(41), nullptr);
    ASSERT_EQ(presets.vm.Find(41)->GetKeys().size(), 2u);
    EXPECT_EQ(presets.vm.Find(41)->GetKeys()[0].m_data, 77u);
    // The second key came from page 1 key 0, so its number is 1 × 40 = 40; empty keys are not
    // kept.
    EXPECT_EQ(presets.vm.Find(41)->GetKeys()[1].m_keyNo, 40);
    ASSERT_NE(presets.memo.Find(42), nullptr);
    EXPECT_EQ(presets.memo.Find(42)->m_keys[1], 8u);
    ASSERT_NE(presets.index.Find(42), nullptr);
    EXPECT_EQ(presets.index.Find(42)->m_keys[0].m_text, "Nuts");
    EXPECT_EQ(presets.index.Find(42)->m_keys[0].m_trimChars, 3u);
}

TEST_F(KeyboardSends, ImagesGoToFamily11ScalesAndComeBack)
{
    BlockScaleSimulator& sim = AddSimulatedBlockScale(41, 11);
    BlockScaleSimulator& other = AddSimulatedBlockScale(42, 10);
    const Bytes bitmap = MakeBmp({.width = 66, .height = 49});
    for (const std::uint16_t number : {5, 2})
        m_frame.Images().SetImage(MakeImage(number, "", {.width = 66, .height = 49}));
    m_frame.RecalcSetupFlags();
    OpenSite();

    ASSERT_TRUE(QueueImageSend(m_frame, 1, 999, false));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    const std::vector<std::string> images = RecordsOf(sim, 1036);
    // Images go out in number order: 2 before 5, although 5 was set first.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].substr(8), "2," + Text(bitmap) + ",");
    EXPECT_EQ(images[1].substr(8, 2), "5,");
    // The family-10 scale gets no image.
    EXPECT_TRUE(MessagesOf(other, 1036).empty());

    ASSERT_TRUE(QueueImageDelete(m_frame, 0, 0, false));
    ASSERT_TRUE(WaitUntilSent(m_frame.Links()));
    // Deleting with range 0–0 sends one code-36 record with body "0," to the family-11 scale only.
    EXPECT_EQ(RecordsOf(sim, 36),
              std::vector<std::string>{std::string("\x00\x36\x00\x00\x00\x00\x00\x02\x30\x2C", 10)});
    EXPECT_TRUE(MessagesOf(other, 36).empty());
}

TEST_F(KeyboardSends, ReceivedImagesAreKeptUnderTheirNumbers)
{
    BlockScaleSimulator& sim = AddSimulatedBlockScale(41, 11);
    const Bytes bitmap = MakeBmp({.width = 135, .height = 101});
    Bytes record = {'7', ','};
    record.insert(record.end(), bitmap.begin(), bitmap.end());
    record.push_back(',');
    sim.SetRecords(2036, 2036, {record});
    OpenSite();

    ReceiveKind(40);
    const CNorImageList::Image received = m_frame.Images().Find(7);
    ASSERT_TRUE(received);
    // A received image is named from its number.
    EXPECT_EQ(received->m_name, "Image No. 7");
    EXPECT_EQ(received->GetUnpackedSize(), bitmap.size());
}

TEST_F(KeyboardSends, WithoutFamily11ScalesNoImageIsQueued)
{
    BlockScaleSimulator& sim = AddSimulatedBlockScale(42, 10);
    m_frame.RecalcSetupFlags();
    OpenSite();
    // The call succeeds yet queues nothing, and the family-10 scale receives no message at all.
    EXPECT_TRUE(QueueImageSend(m_frame, 1, 999, false));
    EXPECT_FALSE(m_frame.Links().IsDataWaiting(nullptr));
    EXPECT_TRUE(sim.Messages().empty());
}

}  // namespace
}  // namespace varnel::test
