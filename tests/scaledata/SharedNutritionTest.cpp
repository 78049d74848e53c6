// Nutrition rows shared by PLUs: what the shared dialog's OK stores, and a row no PLU names released.
#include "NutritionTestRows.h"
#include "ScaleDataFixture.h"

#include "db/plu/PluDefTb.h"
#include "scaledata/NutritionTb.h"
#include "scaledata/SharedNutrition.h"
#include "support/RecordingDocument.h"

namespace varnel::test {
namespace {

// Fixture with nutrition turned on and two rows: row 5 (named by PLUs 1 and 2) and row 9 (named
// only by PLU 3). PLU 4 names 0, which these tests treat as no row at all.
class SharedNutritionTest : public ScaleDataFixture {
protected:
    void SetUp() override
    {
        m_frame.m_setup.m_nutritionInUse = 1;
        AddStandardRow(Nutrition(), 5, 120, 10);
        AddStandardRow(Nutrition(), 9, 90, 4);
        // Each pair is a PLU number and the nutrition number it names. AddNamedPlu runs first, so
        // the PLU row exists before its NutritionID is set.
        for (const auto& [plu, nutrition] : {std::pair{1u, 5}, {2u, 5}, {3u, 9}, {4u, 0}}) {
            AddNamedPlu(Plus(), plu, "PLU");
            Row(plu).Set(PluCol::NutritionID, nutrition);
        }
    }
    CNutritionTb& Nutrition() { return TableOf<CNutritionTb>(CNutritionTb::kTableNo); }
    CPluDefTb& Plus() { return *m_database.GetPluTable(); }
    // The PLU must exist and be a CPluDefRec, because the cast result is dereferenced without a
    // check.
    CPluDefRec& Row(std::uint32_t plu) { return *dynamic_cast<CPluDefRec*>(Plus().FindRecord(plu)); }
    std::int32_t NutritionOf(std::uint32_t plu) { return Row(plu).Get(PluCol::NutritionID); }
    StandardNutrition ValuesOf(std::uint32_t number)
    {
        // Same precondition as Row: the nutrition row must exist.
        return dynamic_cast<CNutritionRec*>(Nutrition().FindRecord(number))->GetValues();
    }

    RecordingDocument m_sends{m_frame};
};

TEST_F(SharedNutritionTest, PlusTakenOffTheListLoseTheRowAndTheLastOneReleasesIt)
{
    // Only PLUs 1 and 2 name row 5, so they are the whole expected list.
    EXPECT_EQ(FindPlusOfNutrition(Plus(), 5), (std::vector<std::uint32_t>{1, 2}));
    StandardNutrition values = ValuesOf(5);
    values.calories = 150;
    // The arguments are the row, the edited values, the PLUs that keep the row and the PLU being
    // edited. PLU 2 is left off the list, so it drops to 0. editedPluNumber then reports 0, the
    // number PLU 2 ends with. Row 5 survives with the new calories because PLU 1 still names it.
    const SharedNutritionChange kept = ApplySharedNutrition(Plus(), Nutrition(), 5, values, {1}, 2);
    EXPECT_TRUE(kept.stored);
    EXPECT_EQ(kept.editedPluNumber, std::optional<std::uint32_t>(0));
    EXPECT_EQ(NutritionOf(2), 0);
    EXPECT_EQ(NutritionOf(1), 5);
    EXPECT_EQ(ValuesOf(5).calories, 150);

    // Cleared so that the count of two below covers only the second call.
    m_sends.m_sends.clear();
    // With an empty keep list, PLU 1 also drops to 0. Nothing names row 5 any more, so it is
    // deleted and stored is false.
    const SharedNutritionChange emptied = ApplySharedNutrition(Plus(), Nutrition(), 5, values, {}, 1);
    EXPECT_FALSE(emptied.stored);
    EXPECT_EQ(NutritionOf(1), 0);
    EXPECT_EQ(Nutrition().FindRecord(5), nullptr);
    // The PLU's send and the row's delete.
    ASSERT_EQ(m_sends.m_sends.size(), 2u);
    // The last send's first request is the row delete. Its range starts at the row number, 5, and
    // its kind is not a records send.
    const CSendDataLog& deleted = m_sends.m_sends.back().requests.front();
    EXPECT_EQ(deleted.m_tableId, CNutritionTb::kTableNo);
    EXPECT_EQ(deleted.m_rangeStart, 5u);
    EXPECT_NE(deleted.m_kind, SendRecords);
    ASSERT_FALSE(m_frame.m_events.empty());
    EXPECT_NE(m_frame.m_events.back().second.find("Deleted"), std::string::npos);
}

TEST_F(SharedNutritionTest, PlusAddedTakeTheRowAndTheirOldRowIsReleasedWhenNoneKeepsIt)
{
    // PLU 3 moves from row 9 to row 5 and PLU 4 moves from 0 to 5, so editedPluNumber is 5. Row 9
    // is then named by no PLU and is released.
    const SharedNutritionChange change = ApplySharedNutrition(Plus(), Nutrition(), 5, ValuesOf(5), {1, 2, 3, 4}, 4);
    EXPECT_TRUE(change.stored);
    EXPECT_EQ(change.editedPluNumber, std::optional<std::uint32_t>(5));
    for (const std::uint32_t plu : {1u, 2u, 3u, 4u}) EXPECT_EQ(NutritionOf(plu), 5) << plu;
    EXPECT_EQ(Nutrition().FindRecord(9), nullptr);  // PLU 3 was its only user
    EXPECT_NE(Nutrition().FindRecord(5), nullptr);
}

TEST_F(SharedNutritionTest, ARowOfItsOwnTakesAFreeNumber)
{
    StandardNutrition values;
    values.calories = 75;
    // Row number 0 asks for a new row. The test expects number 4, which neither row 5 nor row 9
    // holds.
    const SharedNutritionChange change = ApplySharedNutrition(Plus(), Nutrition(), 0, values, {4}, 4);
    EXPECT_TRUE(change.stored);
    EXPECT_EQ(change.editedPluNumber, std::optional<std::uint32_t>(4));
    EXPECT_EQ(NutritionOf(4), 4);
    EXPECT_EQ(ValuesOf(4).calories, 75);
    EXPECT_EQ(NutritionOf(1), 5);  // the other rows are left as they were
}

// The store refuses the change: it is refused whole, nothing is queued or logged, and the PLUs name
// the numbers they named.
TEST_F(SharedNutritionTest, AChangeTheStoreRefusesIsNeitherQueuedNorLogged)
{
    // A separate database whose writes can be refused. Its PLUs 1 and 2 are never given a
    // nutrition number, so they start at 0.
    RefusingDatabaseFile file;
    CPluDefTb& plus = *file.Database().GetPluTable();
    auto& nutrition = file.TableOf<CNutritionTb>(CNutritionTb::kTableNo);
    AddStandardRow(nutrition, 5, 120, 10);
    for (const std::uint32_t number : {1u, 2u}) AddNamedPlu(plus, number, "PLU");
    const auto nutritionOf = [&plus](std::uint32_t number) {
        return dynamic_cast<const CPluDefRec&>(*plus.FindRecord(number)).Get(PluCol::NutritionID);
    };
    // Writes are refused only after the rows above are in place, so only the change itself meets
    // the refusal.
    file.RefuseWrites();
    const StandardNutrition values = dynamic_cast<const CNutritionRec&>(*nutrition.FindRecord(5)).GetValues();
    const SharedNutritionChange change = ApplySharedNutrition(plus, nutrition, 5, values, {1, 2}, 1);
    EXPECT_TRUE(change.refused);
    EXPECT_FALSE(change.stored);
    EXPECT_EQ(change.editedPluNumber, std::nullopt);
    // Both PLUs still name 0, the number they had before the refused call.
    EXPECT_EQ(nutritionOf(1), 0);
    EXPECT_EQ(nutritionOf(2), 0);
    EXPECT_TRUE(m_sends.m_sends.empty());
    EXPECT_TRUE(m_frame.m_events.empty());
}

TEST_F(SharedNutritionTest, ARowStillNamedOrNumberZeroIsNotReleased)
{
    // Row 5 is still named by PLUs 1 and 2, and number 0 is never released.
    EXPECT_FALSE(ReleaseNutrition(Plus(), Nutrition(), 5));
    EXPECT_FALSE(ReleaseNutrition(Plus(), Nutrition(), 0));
    EXPECT_NE(Nutrition().FindRecord(5), nullptr);
    // Clearing PLU 3 leaves row 9 unnamed, so the next release succeeds.
    Row(3).Set(PluCol::NutritionID, 0);
    EXPECT_TRUE(ReleaseNutrition(Plus(), Nutrition(), 9));
    EXPECT_EQ(Nutrition().FindRecord(9), nullptr);
}

}  // namespace
}  // namespace varnel::test
