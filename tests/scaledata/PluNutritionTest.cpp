// What the PLU edit window's Nutrition and Ingredients dialogs store for its PLU.
#include "NutritionTestRows.h"
#include "ScaleDataFixture.h"

#include "db/plu/PluDefTb.h"
#include "db/store/StoreFailure.h"
#include "scaledata/EditExMsgForm.h"
#include "scaledata/ExMsgRec.h"
#include "scaledata/ExMsgTb.h"
#include "scaledata/NutritionTb.h"
#include "scaledata/PluNutrition.h"
#include "settings/UserSetup.h"
#include "support/RecordingDocument.h"
#include "support/RecordingPrompt.h"

namespace varnel::test {
namespace {

// Every test starts with nutrition in use and PLU 12 named "Ham", whose nutrition number is 40, so
// a store that moves that number to 12 can be seen.
class PluNutritionTest : public ScaleDataFixture {
protected:
    void SetUp() override
    {
        m_frame.m_setup.m_nutritionInUse = 1;
        AddNamedPlu(Plus(), 12, "Ham");
        Row(12).Set(PluCol::NutritionID, 40);
    }
    CNutritionTb& Nutrition() { return TableOf<CNutritionTb>(CNutritionTb::kTableNo); }
    CExMsgTb& Ingredients() { return TableOf<CExMsgTb>(78); }
    CPluDefTb& Plus() { return *m_database.GetPluTable(); }
    // The PLU row is returned by reference, so Row is only called for keys the test has added.
    CPluDefRec& Row(std::uint32_t plu) { return *dynamic_cast<CPluDefRec*>(Plus().FindRecord(plu)); }

    // m_sends records the sends queued through the frame and m_prompt the messages shown, so the
    // tests can check both without a window.
    RecordingDocument m_sends{m_frame};
    RecordingPrompt m_prompt;
};

TEST_F(PluNutritionTest, AStandardRowIsStoredUnderThePluWhichTakesItsNumber)
{
    StandardNutrition values;
    values.plu = 12;
    values.calories = 210;
    // The row is stored under the PLU's own number, 12, which also replaces the 40 the PLU named
    // before.
    EXPECT_EQ(StoreStandardNutrition(Plus(), Nutrition(), values, true), std::optional<std::uint32_t>(12));
    EXPECT_EQ(dynamic_cast<CNutritionRec*>(Nutrition().FindRecord(12))->GetValues().calories, 210);
    EXPECT_EQ(Row(12).Get(PluCol::NutritionID), 12);
    EXPECT_FALSE(m_sends.m_sends.empty());
    ASSERT_GE(m_frame.m_events.size(), 2u);
    // At least two events are logged, and the first says a row was added.
    EXPECT_NE(m_frame.m_events[0].second.find("Added"), std::string::npos);
}

TEST_F(PluNutritionTest, WithoutTheRightToUpdateNothingIsStored)
{
    auto user = std::make_unique<CUserSetup>();
    user->m_name = "Ann";
    // Every table permission set to 1 makes the current user view-only.
    user->m_tablePermission.fill(1);  // view only
    m_frame.m_access.m_users.Add(std::move(user));
    m_frame.m_access.m_users.SetCurrentUser(0);
    StandardNutrition values;
    values.plu = 12;
    EXPECT_EQ(StoreStandardNutrition(Plus(), Nutrition(), values, true), std::nullopt);
    // The refusal is shown as message 61328, and no row is stored.
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61328});
    EXPECT_EQ(Nutrition().FindRecord(12), nullptr);
}

TEST_F(PluNutritionTest, IngredientsOpenOnThePlusRowOrAnEmptyOneNamedAfterIt)
{
    std::string shownName;
    // The dialog callback records the name the form opens with, types one character and accepts
    // the form.
    const auto dialog = [&shownName](EditExMsgForm& form) {
        shownName = form.GetName();
        form.Editor().OnSinkChar('F', 1, 0);
        return form.OnOK();
    };
    // A PLU without ingredients opens an empty row named after the PLU, which is stored under key
    // 12 with the label width of 60 that was passed in.
    EXPECT_TRUE(EditPluIngredients(Plus(), Ingredients(), 12, 60, dialog));
    EXPECT_EQ(shownName, "PLU #12");
    const CExMsgRec* stored = Ingredients().FindMessage(12);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetName(), "PLU #12");
    EXPECT_EQ(stored->GetLabelWidth(), 60);

    // A host-controlled PLU is told so first and keeps its row.
    m_frame.m_setup.m_hostSupportedShown = 1;
    // The host-supported setting together with control flag 6 makes the PLU host-controlled.
    Row(12).Set(PluCol::CtrlFlag, 6);
    const std::string before(stored->GetText());
    // The edit is refused with message 31502 before the dialog changes anything, so the stored
    // text is unchanged.
    EXPECT_FALSE(EditPluIngredients(Plus(), Ingredients(), 12, 60, dialog));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31502});
    EXPECT_EQ(Ingredients().FindMessage(12)->GetText(), before);
}

// The store refuses the writes: a nutrition row is neither stored, queued nor logged and its PLU keeps
// the number it named; the ingredients dialog says so (61246) and opens again on what was typed, and
// its OK once the disk is back stores, queues and logs them once.
TEST_F(PluNutritionTest, WhatTheStoreRefusesIsNeitherQueuedNorLoggedAndTheIngredientsDialogOpensAgain)
{
    // A separate database file whose writes can be refused on demand; the PLU and its nutrition
    // number are set up in it while writes are still allowed.
    RefusingDatabaseFile file;
    CPluDefTb& plus = *file.Database().GetPluTable();
    AddNamedPlu(plus, 12, "Ham");
    auto& plu = dynamic_cast<CPluDefRec&>(*plus.FindRecord(12));
    plu.Set(PluCol::NutritionID, 40);
    auto& nutrition = file.TableOf<CNutritionTb>(CNutritionTb::kTableNo);
    file.RefuseWrites();
    StandardNutrition values;
    values.plu = 12;
    EXPECT_EQ(StoreStandardNutrition(plus, nutrition, values, true), std::nullopt);
    EXPECT_EQ(nutrition.FindRecord(12), nullptr);
    EXPECT_EQ(plu.Get(PluCol::NutritionID), 40);
    EXPECT_TRUE(m_sends.m_sends.empty());
    EXPECT_TRUE(m_frame.m_events.empty());

    std::vector<std::string> shownNames;
    // On the first opening the name is changed and OK fails against the refusing store; on the
    // second opening writes are allowed again before OK.
    const auto dialog = [&](EditExMsgForm& form) {
        shownNames.push_back(form.GetName());
        if (shownNames.size() == 1)
            form.SetName("Ham, salt");
        else
            file.AllowWrites();
        return form.OnOK();
    };
    EXPECT_TRUE(EditPluIngredients(plus, file.TableOf<CExMsgTb>(78), 12, 60, dialog));
    // The second opening shows the name typed in the first, so what was typed is not lost when the
    // store refuses it.
    EXPECT_EQ(shownNames, (std::vector<std::string>{"PLU #12", "Ham, salt"}));
    // The refusal is shown once as the database error message.
    ASSERT_EQ(m_prompt.m_ids, std::vector<MessageId>{kMsgDatabaseError});
    EXPECT_TRUE(m_prompt.m_texts[0].starts_with("Database error!\n"));
    ASSERT_NE(file.TableOf<CExMsgTb>(78).FindMessage(12), nullptr);
    EXPECT_EQ(file.TableOf<CExMsgTb>(78).FindMessage(12)->GetName(), "Ham, salt");
    // The ingredients are logged only once, by the OK that succeeded.
    ASSERT_EQ(m_frame.m_events.size(), 1u);
    EXPECT_NE(m_frame.m_events[0].second.find("Added"), std::string::npos);
}

}  // namespace
}  // namespace varnel::test
