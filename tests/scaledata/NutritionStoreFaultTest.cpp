// The nutrition dialogs' OK on a ".pld" database whose file fails at any one call and every call after
// it: the nutrition row and the PLUs' links to it are kept whole or not at all, in memory and in the
// file as the next open finds it; the scales and the event log hear only of what was kept, and a
// refusal is shown (61246 with the store's words) before the dialog runs again.
#include "NutritionTestRows.h"
#include "ScaleDataFixture.h"

#include "pluedit/EditUntilStored.h"
#include "scaledata/PluNutrition.h"
#include "scaledata/SharedNutrition.h"
#include "support/RecordingDocument.h"
#include "support/RecordingPrompt.h"
#include "support/ReopenedCopy.h"

#include <functional>
#include <map>

namespace varnel::test {
namespace {

// The PLUs' nutrition numbers and the rows' calories.
struct NutritionState {
    std::map<std::uint32_t, std::int32_t> links;
    std::map<std::uint32_t, std::uint16_t> calories;
    bool operator==(const NutritionState&) const = default;
};

void PrintTo(const NutritionState& state, std::ostream* os)
{
    for (const auto& [plu, number] : state.links) *os << "PLU " << plu << "->" << number << " ";
    for (const auto& [number, calories] : state.calories) *os << "row " << number << ":" << calories << " ";
}

NutritionState StateOf(CPluDatabase& database)
{
    NutritionState state;
    for (const auto& entry : database.GetPluTable()->GetIndex())
        state.links[entry.key] = dynamic_cast<const CPluDefRec&>(*entry.record).Get(PluCol::NutritionID);
    for (const auto& entry : database.GetTable(CNutritionTb::kTableNo)->GetIndex())
        state.calories[entry.key] = dynamic_cast<const CNutritionRec&>(*entry.record).GetValues().calories;
    return state;
}

class NutritionStoreFaultTest : public ::testing::Test, protected ScaleDataRegistration {
protected:
    NutritionStoreFaultTest() { m_frame.m_setup.m_nutritionInUse = 1; }

    // PLUs 1 and 2 share row 5, PLU 3 has row 9 alone and PLU 4 none, all of it stored.
    static void Fill(CPluDatabase& database)
    {
        CPluDefTb& plus = *database.GetPluTable();
        auto& nutrition = dynamic_cast<CNutritionTb&>(*database.GetTable(CNutritionTb::kTableNo));
        AddStandardRow(nutrition, 5, 120, 10);
        AddStandardRow(nutrition, 9, 90, 4);
        for (CDBRecord* row : {nutrition.FindRecord(5), nutrition.FindRecord(9)})
            ASSERT_TRUE(nutrition.UpdateRecord(row, CNutritionRowBase::kSize));
        for (const auto& [number, row] : {std::pair{1u, 5}, {2u, 5}, {3u, 9}, {4u, 0}}) {
            AddNamedPlu(plus, number, "PLU");
            auto& plu = dynamic_cast<CPluDefRec&>(*plus.FindRecord(number));
            plu.Set(PluCol::NutritionID, row);
            ASSERT_TRUE(plus.UpdatePlu(plu, plu.CalcDataSize()));
        }
    }

    // Runs the dialog's OK, as its window does, with the file's `call`-th call failing and every one
    // after it, for each call until one passes untouched; checks each run.
    void ExpectWholeOrNothing(const std::function<bool(CPluDatabase&)>& store, const NutritionState& after)
    {
        for (std::uint64_t call = 1;; ++call) {
            SCOPED_TRACE("call " + std::to_string(call));
            RefusingDatabaseFile file;
            CPluDatabase& database = file.Database();
            Fill(database);
            const NutritionState before = StateOf(database);
            RecordingDocument sends(m_frame);
            m_frame.m_events.clear();
            RecordingPrompt prompt;
            const auto& nutrition = dynamic_cast<const CNutritionTb&>(*database.GetTable(CNutritionTb::kTableNo));
            int edits = 0;
            file.FileSystem().FailAt(call, true);
            const bool stored = EditUntilStored(
                nutrition, [&edits] { return edits++ == 0; }, [&] { return store(database); });
            const bool fired = file.FileSystem().Fired();
            file.FileSystem().FailAt(0);

            EXPECT_EQ(StateOf(database), stored ? after : before);
            const std::unique_ptr<CPluDatabase> reopened = OpenDatabaseFile(CopyAsLeft(database.GetPath()), false);
            ASSERT_NE(reopened, nullptr);
            EXPECT_EQ(StateOf(*reopened), StateOf(database)) << "the file as the next open finds it";
            EXPECT_EQ(sends.m_sends.empty(), !stored);
            EXPECT_EQ(m_frame.m_events.empty(), !stored);
            EXPECT_EQ(prompt.m_ids, stored ? std::vector<MessageId>{} : std::vector<MessageId>{61246});
            if (!fired) {
                EXPECT_TRUE(stored);
                break;
            }
        }
    }

    TestMainFrame m_frame;
};

// PLU 2 leaves row 5, PLUs 3 and 4 take it, and row 9, which PLU 3 alone named, is released.
TEST_F(NutritionStoreFaultTest, TheSharedEditKeepsTheRowAndEveryLinkOrNone)
{
    ExpectWholeOrNothing(
        [](CPluDatabase& database) {
            auto& nutrition = dynamic_cast<CNutritionTb&>(*database.GetTable(CNutritionTb::kTableNo));
            StandardNutrition values = dynamic_cast<const CNutritionRec&>(*nutrition.FindRecord(5)).GetValues();
            values.calories = 150;
            return !ApplySharedNutrition(*database.GetPluTable(), nutrition, 5, values, {1, 3, 4}, 1).refused;
        },
        NutritionState{{{1, 5}, {2, 0}, {3, 5}, {4, 5}}, {{5, 150}}});
}

// PLU 4's own row is made and the PLU takes its number.
TEST_F(NutritionStoreFaultTest, TheStandardEditKeepsTheRowAndThePlusLinkOrNeither)
{
    ExpectWholeOrNothing(
        [](CPluDatabase& database) {
            auto& nutrition = dynamic_cast<CNutritionTb&>(*database.GetTable(CNutritionTb::kTableNo));
            StandardNutrition values;
            values.plu = 4;
            values.calories = 210;
            return StoreStandardNutrition(*database.GetPluTable(), nutrition, values, true).has_value();
        },
        NutritionState{{{1, 5}, {2, 5}, {3, 9}, {4, 4}}, {{4, 210}, {5, 120}, {9, 90}}});
}

}  // namespace
}  // namespace varnel::test
