#include "keyboards/KeyboardList.h"

#include "db/plu/SendDataLog.h"
#include "db/site/GeneralSetup.h"
#include "keyboards/KeyMeanings.h"
#include "support/RecordingRefusals.h"

#include "support/RecordingEventLog.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace varnel {
namespace {

using NoEventLog = test::RecordingEventLog;

class KeyboardWalks : public ::testing::Test {
protected:
    KeyboardWalks() { m_types.m_tables[CKeyTypeDef::OtherTypes][kMeaningPlu] = 1; }

    CKeyboard& Add(std::uint16_t number, std::uint16_t sysType = 0)
    {
        auto keyboard = std::make_unique<CKeyboard>();
        keyboard->m_sysType = sysType;
        CKeyboard& added = *keyboard;
        m_list.SetKeyboard(number, std::move(keyboard));
        return added;
    }
    static void SetKey(CKeyboard& keyboard, std::size_t cell, std::uint8_t type, std::uint32_t data)
    {
        keyboard.m_keys[cell].m_type = type;
        keyboard.m_keys[cell].m_data = data;
    }

    // Every record of a job over keyboards from..to, as text.
    std::vector<std::string> Walk(std::uint32_t kind, std::uint16_t scaleNo, std::uint16_t family, std::uint16_t linkId,
                                  std::uint32_t from, std::uint32_t to)
    {
        CLinkScaleSettings scale;
        scale.m_scaleNo = scaleNo;
        scale.m_scaleType = family;
        const KeyboardJobSite site{scale, linkId, m_rules, m_types};
        const bool keys = kind == SendKeyboardKeys;
        KeyCursor cursor = keys ? KeyCursor{from} << 16 : KeyCursor{from};
        const std::uint32_t last = keys ? to << 16 | 0xFFFF : to;
        std::vector<std::string> records;
        for (int guard = 0; guard < 2000; ++guard) {
            std::array<std::uint8_t, 64> buffer{};
            ScaleRecordOut out{buffer};
            out.refusals = &m_refusals;
            KeyCursor key = 0;
            const bool made = keys ? m_list.GetNextKeyRecord(site, m_log, cursor, last, out, key)
                                   : m_list.GetNextHeaderRecord(site, cursor, last, out, key);
            if (!made) break;
            records.emplace_back(buffer.begin(), buffer.begin() + out.length);
        }
        return records;
    }

    CKeyboardList m_list;
    CKeyTypeDef m_types;
    TextRules m_rules;
    NoEventLog m_log;
    test::RecordingRefusals m_refusals;
};

// Every cell of the sheets goes out, empty keys too, so the scale's sheet becomes the keyboard.
constexpr std::size_t kSentPerKeyboard = 176;

TEST_F(KeyboardWalks, AScaleTakesTheKeyboardOfItsIdOrTheListsOnlyOneThatServesIt)
{
    SetKey(Add(5), 0, kMeaningPlu, 123);
    std::vector<std::string> sent = Walk(SendKeyboardKeys, 3, 0, 1, 3, 3);
    ASSERT_EQ(sent.size(), kSentPerKeyboard);
    EXPECT_EQ(sent[0], "640011000123");
    EXPECT_EQ(sent[1], "640020000000");
    EXPECT_EQ(sent[88], "641010000000");
    EXPECT_EQ(Walk(SendKeyboardHeaders, 3, 0, 1, 3, 3), (std::vector<std::string>{"15"}));
    EXPECT_TRUE(Walk(SendKeyboardKeys, 3, 2, 1, 3, 3).empty());  // a type-0 keyboard serves no family 2
    EXPECT_TRUE(Walk(SendKeyboardHeaders, 3, 2, 1, 3, 3).empty());

    Add(7);
    EXPECT_TRUE(Walk(SendKeyboardKeys, 3, 0, 1, 3, 3).empty());
    EXPECT_EQ(Walk(SendKeyboardHeaders, 3, 0, 1, 3, 3), (std::vector<std::string>{"15"}));
    CKeyboard& own = Add(3);
    SetKey(own, 1, kMeaningPlu, 4);
    sent = Walk(SendKeyboardKeys, 3, 0, 1, 1, 10);
    ASSERT_EQ(sent.size(), kSentPerKeyboard);
    EXPECT_EQ(sent[1], "640021000004");
    EXPECT_TRUE(Walk(SendKeyboardKeys, 3, 0, 1, 4, 10).empty());
}

TEST_F(KeyboardWalks, ScalesBehindAMasterUnitTakeTheUnitsThirtyOneKeyboards)
{
    for (const std::uint16_t number : {31, 101, 131, 132, 201}) SetKey(Add(number), 0, kMeaningPlu, number);
    // A scale of unit (link) 2, whatever its own id.
    std::vector<std::string> sent = Walk(SendKeyboardKeys, 9, 1, 2, 1, 999);
    ASSERT_EQ(sent.size(), 2 * kSentPerKeyboard);
    EXPECT_EQ(sent[0], "81010011000101");
    EXPECT_EQ(sent[kSentPerKeyboard], "81310011000131");
    sent = Walk(SendKeyboardKeys, 9, 1, 2, 102, 999);
    ASSERT_EQ(sent.size(), kSentPerKeyboard);
    EXPECT_EQ(sent[0], "81310011000131");
    EXPECT_EQ(Walk(SendKeyboardKeys, 9, 1, 2, 1, 101).size(), kSentPerKeyboard);
    EXPECT_EQ(Walk(SendKeyboardHeaders, 9, 3, 2, 1, 999), (std::vector<std::string>{"7001", "7031"}));
    EXPECT_EQ(Walk(SendKeyboardHeaders, 9, 3, 1, 1, 999), (std::vector<std::string>{"7031"}));
    EXPECT_TRUE(Walk(SendKeyboardKeys, 9, 1, 0, 1, 999).empty());
}

TEST_F(KeyboardWalks, AKeyThatDoesNotFitIsReportedAndTheRestGoesOut)
{
    CKeyboard& keyboard = Add(4);
    SetKey(keyboard, 0, kMeaningPlu, 1);
    SetKey(keyboard, 1, 5, 2);  // meaning 5 has code 12 on these scales
    m_types.m_tables[CKeyTypeDef::OtherTypes][5] = 12;
    SetKey(keyboard, 2, kMeaningPlu, 3);
    const std::vector<std::string> sent = Walk(SendKeyboardKeys, 4, 0, 1, 4, 4);
    ASSERT_EQ(sent.size(), kSentPerKeyboard - 1);
    EXPECT_EQ(sent[0], "640011000001");
    EXPECT_EQ(sent[1], "640031000003");
    ASSERT_EQ(m_refusals.m_refused.size(), 1u);
    EXPECT_EQ(m_refusals.m_refused[0].first, (4u << 16) | 1u);
    EXPECT_EQ(m_refusals.m_refused[0].second, "key code");
}

}  // namespace
}  // namespace varnel
