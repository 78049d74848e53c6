// The frame's lists as links and conversions reach them: operators and keyboard keys sent by a job and
// received from a scale come back as they went; a keyboard of a system type starts from that type's
// template.
#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "comms/idenq/LinkScale.h"
#include "support/FakeClock.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>

namespace varnel {
namespace {

using test::FakeClock;
using test::TempDir;

// The sender's operator list holds one entry with id 7. NextListJobRecord is asked for
// SendOperators, writes one record into buffer through out, and reports the id it wrote through
// key.
TEST(FrameListRecords, AnOperatorSentByAJobIsReadBackFromTheScalesRecord)
{
    TempDir dir;
    FakeClock clock{DateTimeParts{2024, 3, 9, 14, 5, 7}};
    CMainFrame sender{dir.Path() + "/", RealFileSystem(), clock};
    MainFrameModel senderModel{sender};
    auto anna = std::make_unique<COperator>();
    anna->m_id = 7;
    anna->m_name = "Anna";
    sender.Operators().SetOperator(std::move(anna));

    CLinkScale scale;
    scale.m_scaleType = 10;
    std::array<std::uint8_t, 512> buffer{};
    ScaleRecordOut out{buffer};
    // cursor is passed by reference, so the SendKeyboardKeys call continues from wherever the
    // operators call left it. Here that call returns false.
    KeyCursor cursor = 1;
    KeyCursor key = 0;
    ASSERT_TRUE(senderModel.NextListJobRecord(SendOperators, scale, sender, cursor, 10, out, key));
    EXPECT_EQ(key, 7);
    EXPECT_FALSE(senderModel.NextListJobRecord(SendKeyboardKeys, scale, sender, cursor, 10, out, key));

    CMainFrame receiver{dir.Path() + "/", RealFileSystem(), clock};
    MainFrameModel receiverModel{receiver};
    // The scale sends the record back without its 8-byte header.
    const std::span<const std::uint8_t> record(buffer.data() + 8, out.length - 8u);
    // The receiver is a separate frame over the same directory. It looks up the stored operator by
    // the id carried in the record, 7, and it must have its name.
    ASSERT_TRUE(receiverModel.StoreListRecord(13, scale, record));
    ASSERT_NE(receiver.Operators().Find(7), nullptr);
    EXPECT_EQ(receiver.Operators().Find(7)->m_name, "Anna");
}

TEST(FrameListRecords, LumenKeysSentByOneFrameLandInTheSameCellsOfAnother)
{
    TempDir dir;
    FakeClock clock{DateTimeParts{2024, 3, 9, 14, 5, 7}};
    CMainFrame sender{dir.Path() + "/", RealFileSystem(), clock};
    MainFrameModel senderModel{sender};
    // Both frames get the same change to the Type6 table, entry 1 set to 7, so sender and receiver
    // encode and decode key type 1 alike.
    sender.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::Type6][1] = 7; });
    auto keyboard = std::make_unique<CKeyboard>();
    keyboard->m_sysType = 6;
    keyboard->m_keys[13].m_type = 1;
    keyboard->m_keys[13].m_data = 4321;
    keyboard->m_keys[120].m_type = 1;
    keyboard->m_keys[120].m_data = 5;
    // The keyboard is stored under number 4, which is the number set in scale.m_scaleNo below.
    // That is how NextLumenKeyboardRecord finds it.
    sender.Keyboards().SetKeyboard(4, std::move(keyboard));

    CLinkScaleSettings scale;
    scale.m_scaleNo = 4;
    scale.m_scaleType = 0;
    CMainFrame receiver{dir.Path() + "/", RealFileSystem(), clock};
    receiver.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::Type6][1] = 7; });
    MainFrameModel receiverModel{receiver};
    std::size_t position = 0;
    std::size_t sent = 0;
    std::array<std::uint8_t, 64> buffer{};
    std::uint32_t length = 0;
    // Each call fills buffer with one five-byte record and moves position on, until the call
    // returns false. Every record goes straight to the receiver, which rebuilds keyboard 4 key by
    // key. This keyboard takes 88 records.
    while (senderModel.NextLumenKeyboardRecord(scale, position, buffer, length)) {
        ASSERT_EQ(length, 5u);
        ASSERT_TRUE(receiverModel.StoreLumenListRecord(3, scale, std::span(buffer).first(length)));
        ++sent;
    }
    EXPECT_EQ(sent, 88u);
    const auto received = receiver.Keyboards().Find(4);
    ASSERT_NE(received, nullptr);
    // The receiver starts with no keyboard of its own in this test. The system type and both keys,
    // cells 13 and 120, come only from the records it was sent.
    EXPECT_EQ(received->m_sysType, 6);
    EXPECT_EQ(received->m_keys[13].m_type, 1);
    EXPECT_EQ(received->m_keys[13].m_data, 4321u);
    EXPECT_EQ(received->m_keys[120].m_data, 5u);

    // A key outside the scale's numbers is refused and changes nothing.
    const std::array<std::uint8_t, 5> bad{89, 7, 0, 0, 1};
    EXPECT_FALSE(receiverModel.StoreLumenListRecord(3, scale, bad));
    // Moving to scale number 5 with position reset to 0 finds nothing, so the keyboard is looked
    // up by scale number.
    scale.m_scaleNo = 5;
    position = 0;
    EXPECT_FALSE(senderModel.NextLumenKeyboardRecord(scale, position, buffer, length));  // no keyboard 5
    // The list's one keyboard serves every scale whose family its type serves.
    scale.m_scaleType = 12;
    ASSERT_TRUE(senderModel.NextLumenKeyboardRecord(scale, position, buffer, length));
    // The record is comma-separated text, compared here as exactly length bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), length), "1,1,0,0,");  // cell 0, numbered as type 6
}

// One record for scale 9 is enough to give the frame a keyboard 9 of system type 6.
TEST(FrameListRecords, AKeyboardKeyReceivedFromAScaleLandsInItsKeyboard)
{
    TempDir dir;
    FakeClock clock{DateTimeParts{2024, 3, 9, 14, 5, 7}};
    CMainFrame frame{dir.Path() + "/", RealFileSystem(), clock};
    frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::Type6][1] = 7; });
    MainFrameModel model{frame};
    CLinkScale scale;
    scale.m_scaleNo = 9;
    const std::array<std::uint8_t, 5> key{45, 7, 0x00, 0x12, 0x34};  // the lower sheet's first key
    // The last three bytes, 0x00 0x12 0x34, are read as BCD digits, which gives 1234 in m_data of
    // cell 120.
    ASSERT_TRUE(model.StoreListRecord(6, scale, key));
    const auto keyboard = frame.Keyboards().Find(9);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->m_sysType, 6);
    EXPECT_EQ(keyboard->m_keys[120].m_type, 1);
    EXPECT_EQ(keyboard->m_keys[120].m_data, 1234u);

    const std::array<std::uint8_t, 5> bad{45, 7, 0x0A, 0, 0};  // no BCD
    EXPECT_FALSE(model.StoreListRecord(6, scale, bad));
    // The refused record leaves the key already stored at 1234 unchanged.
    EXPECT_EQ(keyboard->m_keys[120].m_data, 1234u);
}

// Each case pairs a system type with the index of the frame keyboard that GetLayoutKeyboard must
// return for it. Types 0 and 7 share keyboard 3.
TEST(FrameListRecords, EachSystemTypeTakesItsTemplateKeyboard)
{
    TempDir dir;
    FakeClock clock{DateTimeParts{2024, 3, 9, 14, 5, 7}};
    CMainFrame frame{dir.Path() + "/", RealFileSystem(), clock};
    const struct {
        std::uint16_t sysType;
        std::size_t keyboard;
    } cases[] = {{6, 1}, {8, 2}, {0, 3}, {7, 3}, {2, 4}, {12, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(&frame.GetLayoutKeyboard(c.sysType), &frame.Keyboard(c.keyboard)) << "type " << c.sysType;
}

}  // namespace
}  // namespace varnel
