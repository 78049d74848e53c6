/*
 * Exercises CKeyboardList's key and header walks the way a scale job runs them. The fixture fills
 * the list with type-0 keyboards, then calls GetNextKeyRecord or GetNextHeaderRecord record by
 * record, and each call moves on a cursor shared from call to call; every record is collected as
 * text. The tests check which keyboard a scale is given: its own number, the list's only keyboard
 * that serves its family, or the keyboards of its link unit. They also check that a key that
 * cannot be encoded is reported through the refusals and skipped, that a walk hold keeps the
 * keyboards a job began with, and that ReplaceKeyboardIfSaved lets walks see an edited keyboard
 * only after its save succeeded.
 */
#include "keyboards/KeyboardList.h"

#include "db/plu/SendDataLog.h"
#include "db/site/GeneralSetup.h"
#include "keyboards/KeyMeanings.h"
#include "support/RecordingRefusals.h"

#include "support/RecordingEventLog.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace varnel {
namespace {

using NoEventLog = test::RecordingEventLog;

class KeyboardWalks : public ::testing::Test {
protected:
    // The other types give kMeaningPlu code 1, which shows in each PLU key's record, as the 1
    // after key 001 in "640011000123".
    KeyboardWalks() { m_types.m_tables[CKeyTypeDef::OtherTypes][kMeaningPlu] = 1; }

    struct Key {
        std::size_t cell;
        std::uint8_t type;
        std::uint32_t data;
    };
    // A keyboard of type 0 with these keys, as keyboard `number` of the list.
    void Add(std::uint16_t number, std::initializer_list<Key> keys = {})
    {
        // Each call hands the list a new keyboard, so adding a number already present replaces it;
        // the walk-hold tests rely on this.
        auto keyboard = std::make_unique<CKeyboard>();
        keyboard->m_sysType = 0;
        for (const Key& key : keys) {
            // Cells not listed keep a fresh CKeyboard's keys, and walks still send them as keys
            // with code 0 and data 0, as "640020000000" shows.
            keyboard->m_keys[key.cell].m_type = key.type;
            keyboard->m_keys[key.cell].m_data = key.data;
        }
        m_list.SetKeyboard(number, std::move(keyboard));
    }

    // Every record of a job over keyboards from..to, as text.
    // With `hold`, the records of one walk of a job (kept from call to call, as a link keeps it).
    std::vector<std::string> Walk(std::uint32_t kind, std::uint16_t scaleNo, std::uint16_t family, std::uint16_t linkId,
                                  std::uint32_t from, std::uint32_t to, std::unique_ptr<JobWalkHold>* hold = nullptr)
    {
        CLinkScaleSettings scale;
        scale.m_scaleNo = scaleNo;
        scale.m_scaleType = family;
        const KeyboardJobSite site{scale, linkId, m_rules, m_types};
        // For key walks the cursor packs the keyboard number into the high 16 bits and the cell
        // into the low 16, so keyboards 3..3 run from 3 << 16 up to 3 << 16 | 0xFFFF, every cell
        // of keyboard 3. Header walks count keyboard numbers alone.
        const bool keys = kind == SendKeyboardKeys;
        KeyCursor cursor = keys ? KeyCursor{from} << 16 : KeyCursor{from};
        const std::uint32_t last = keys ? to << 16 | 0xFFFF : to;
        std::vector<std::string> records;
        // The guard caps a walk at 2000 records, so a walk that never ends fails the size checks
        // instead of hanging; a whole keyboard is 176 records.
        for (int guard = 0; guard < 2000; ++guard) {
            std::array<std::uint8_t, 64> buffer{};
            // Each record gets a fresh zeroed 64-byte buffer, and out.length gives the number of
            // bytes written.
            ScaleRecordOut out{buffer};
            out.refusals = &m_refusals;
            out.walkHold = hold;
            KeyCursor key = 0;
            // The cursor is passed by reference and moved on by each call; the loop ends at the
            // first call that makes no record.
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
    // Keyboard 5 is the list's only keyboard and is of type 0, so scale 3 of family 0 is given it,
    // although the walk asks for keyboard 3.
    Add(5, {{0, kMeaningPlu, 123}});
    std::vector<std::string> sent = Walk(SendKeyboardKeys, 3, 0, 1, 3, 3);
    ASSERT_EQ(sent.size(), kSentPerKeyboard);
    // Cell 0 goes out as key 001 with code 1 and data 000123. Cell 1 was never set, so it goes out
    // as key 002 with code 0 and data 0.
    EXPECT_EQ(sent[0], "640011000123");
    EXPECT_EQ(sent[1], "640020000000");
    // Index 88 is the first cell of the second sheet, whose keys are numbered from 101.
    EXPECT_EQ(sent[88], "641010000000");
    EXPECT_EQ(Walk(SendKeyboardHeaders, 3, 0, 1, 3, 3), (std::vector<std::string>{"15"}));
    EXPECT_TRUE(Walk(SendKeyboardKeys, 3, 2, 1, 3, 3).empty());  // a type-0 keyboard serves no family 2
    EXPECT_TRUE(Walk(SendKeyboardHeaders, 3, 2, 1, 3, 3).empty());

    // With two keyboards and none numbered 3, no keyboard is the only one serving the scale, so no
    // keys go out; the clear record still does.
    Add(7);
    EXPECT_TRUE(Walk(SendKeyboardKeys, 3, 0, 1, 3, 3).empty());
    EXPECT_EQ(Walk(SendKeyboardHeaders, 3, 0, 1, 3, 3), (std::vector<std::string>{"15"}));
    // Keyboard 3 now matches the scale's id and is taken over the others.
    Add(3, {{1, kMeaningPlu, 4}});
    sent = Walk(SendKeyboardKeys, 3, 0, 1, 1, 10);
    ASSERT_EQ(sent.size(), kSentPerKeyboard);
    EXPECT_EQ(sent[1], "640021000004");
    // The range 4..10 leaves out keyboard 3, the scale's own, so nothing is sent, although
    // keyboards 5 and 7 lie in it.
    EXPECT_TRUE(Walk(SendKeyboardKeys, 3, 0, 1, 4, 10).empty());
}

TEST_F(KeyboardWalks, ScalesBehindAMasterUnitTakeTheUnitsThirtyOneKeyboards)
{
    // Each keyboard's key 0 carries its own number as data, so the records show which keyboard
    // went out.
    for (const std::uint16_t number : {31, 101, 131, 132, 201}) Add(number, {{0, kMeaningPlu, number}});
    // A scale of unit (link) 2, whatever its own id.
    std::vector<std::string> sent = Walk(SendKeyboardKeys, 9, 1, 2, 1, 999);
    // Link 2 takes keyboards 101 to 131, so only 101 and 131 of the five go out; 31, 132 and 201
    // are left.
    ASSERT_EQ(sent.size(), 2 * kSentPerKeyboard);
    // After file number 81 the record names keyboard 101 by "01", and keyboard 131 by "31".
    EXPECT_EQ(sent[0], "81010011000101");
    EXPECT_EQ(sent[kSentPerKeyboard], "81310011000131");
    // Starting the range at 102 passes over keyboard 101.
    sent = Walk(SendKeyboardKeys, 9, 1, 2, 102, 999);
    ASSERT_EQ(sent.size(), kSentPerKeyboard);
    EXPECT_EQ(sent[0], "81310011000131");
    EXPECT_EQ(Walk(SendKeyboardKeys, 9, 1, 2, 1, 101).size(), kSentPerKeyboard);
    // Link 2 gives one header record per keyboard of its unit held, "7001" and "7031", named by
    // the same two digits. Link 1 holds only keyboard 31.
    EXPECT_EQ(Walk(SendKeyboardHeaders, 9, 3, 2, 1, 999), (std::vector<std::string>{"7001", "7031"}));
    EXPECT_EQ(Walk(SendKeyboardHeaders, 9, 3, 1, 1, 999), (std::vector<std::string>{"7031"}));
    // Link 0 gives no unit, so a family-1 scale there gets nothing.
    EXPECT_TRUE(Walk(SendKeyboardKeys, 9, 1, 0, 1, 999).empty());
}

TEST_F(KeyboardWalks, AKeyThatDoesNotFitIsReportedAndTheRestGoesOut)
{
    Add(4, {{0, kMeaningPlu, 1}, {1, 5, 2}, {2, kMeaningPlu, 3}});  // meaning 5 has code 12 on these scales
    // Setting the code after Add works because the walk reads m_types only when it runs.
    m_types.m_tables[CKeyTypeDef::OtherTypes][5] = 12;
    const std::vector<std::string> sent = Walk(SendKeyboardKeys, 4, 0, 1, 4, 4);
    // Cell 1's code 12 has two digits, so its record is refused; the other 175 cells still go out.
    ASSERT_EQ(sent.size(), kSentPerKeyboard - 1);
    EXPECT_EQ(sent[0], "640011000001");
    // With cell 1 dropped, index 1 holds cell 2's record, key 003.
    EXPECT_EQ(sent[1], "640031000003");
    ASSERT_EQ(m_refusals.m_refused.size(), 1u);
    // The refusal is keyed by keyboard 4 in the high 16 bits and cell 1 in the low 16, the same
    // packing as the cursor.
    EXPECT_EQ(m_refusals.m_refused[0].first, (4u << 16) | 1u);
    EXPECT_EQ(m_refusals.m_refused[0].second, "key code");
}

TEST_F(KeyboardWalks, AJobsWalkKeepsTheKeyboardsItsFirstRecordFound)
{
    Add(3, {{0, kMeaningPlu, 1}, {1, kMeaningPlu, 1}});
    CLinkScaleSettings scale;
    scale.m_scaleNo = 3;
    const KeyboardJobSite site{scale, 1, m_rules, m_types};
    // The hold starts empty. The first call fills it, and later calls given the same out.walkHold
    // keep using what it holds.
    std::unique_ptr<JobWalkHold> hold;
    KeyCursor cursor = KeyCursor{3} << 16;
    const auto nextOfJob = [&] {
        std::array<std::uint8_t, 64> buffer{};
        ScaleRecordOut out{buffer};
        out.walkHold = &hold;
        KeyCursor key = 0;
        // The end is keyboard 3's last possible cell, and each call moves the shared cursor on by
        // one record.
        EXPECT_TRUE(m_list.GetNextKeyRecord(site, m_log, cursor, 3u << 16 | 0xFFFF, out, key));
        return std::string(buffer.begin(), buffer.begin() + out.length);
    };
    EXPECT_EQ(nextOfJob(), "640011000001");
    // Replacing keyboard 3 mid-walk does not reach this walk: its second record still carries data
    // 1, from the keyboard the hold kept.
    Add(3, {{0, kMeaningPlu, 2}, {1, kMeaningPlu, 2}});
    EXPECT_EQ(nextOfJob(), "640021000001");
    // A job walked afresh takes the keyboard as it is now.
    EXPECT_EQ(Walk(SendKeyboardKeys, 3, 0, 1, 3, 3).at(1), "640021000002");
}

TEST_F(KeyboardWalks, AKeyboardBeingSavedReachesTheWalksOnlyOnceTheSaveKeptIt)
{
    Add(3, {{0, kMeaningPlu, 1}});
    // The keyboard is held by shared_ptr, so the save callback can compare it with what Find(3)
    // returns.
    auto edited = std::make_shared<CKeyboard>();
    edited->m_sysType = 0;
    edited->m_keys[0].m_type = kMeaningPlu;
    edited->m_keys[0].m_data = 2;
    const auto firstKeySent = [this] {
        const std::vector<std::string> sent = Walk(SendKeyboardKeys, 3, 0, 1, 3, 3);
        return sent.empty() ? std::string() : sent.front();
    };
    std::string sentWhileSaving;
    const auto save = [&](bool kept) {
        // kept is copied because save's parameter is gone once save returns. Everything else is
        // captured by reference and lives for the whole test body.
        return [&, kept] {
            // The save writes the new keyboard; a send begun meanwhile still goes out with the file's.
            EXPECT_EQ(m_list.Find(3), edited);
            // A walk run inside the save records what a send begun during the save would put out.
            sentWhileSaving = firstKeySent();
            return kept;
        };
    };

    // A failed save returns false and leaves keyboard 3 as it was, with data 1, for walks both
    // during and after the save.
    EXPECT_FALSE(m_list.ReplaceKeyboardIfSaved(3, edited, save(false)));
    EXPECT_EQ(sentWhileSaving, "640011000001");
    EXPECT_EQ(m_list.Find(3)->m_keys[0].m_data, 1u);
    EXPECT_EQ(firstKeySent(), "640011000001");

    // A save that succeeds returns true. Walks during it still see data 1, and those after it see
    // data 2.
    EXPECT_TRUE(m_list.ReplaceKeyboardIfSaved(3, edited, save(true)));
    EXPECT_EQ(sentWhileSaving, "640011000001");
    EXPECT_EQ(firstKeySent(), "640011000002");

    // A keyboard deleted goes on being sent until the file has let it go.
    edited = nullptr;
    // The callback reads edited through its reference, now null, so during a delete Find(3)
    // already gives nothing, while walks still send data 2.
    EXPECT_TRUE(m_list.ReplaceKeyboardIfSaved(3, nullptr, save(true)));
    EXPECT_EQ(sentWhileSaving, "640011000002");
    // With keyboard 3 deleted the list holds no keyboard, so the walk sends nothing.
    EXPECT_EQ(firstKeySent(), "");
}

}  // namespace
}  // namespace varnel
