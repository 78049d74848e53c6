// The PLU edit window's Nutrition and Ingredients buttons: the dialog the switches choose.
#include "PluEditFixture.h"

namespace varnel::test {
namespace {

class PluEditNutritionTest : public PluEditFixture, public ::testing::Test {
protected:
    // Each test starts from a ".pld" database holding PLU 7.
    void SetUp() override
    {
        Open(".pld");
        AddPlu(7);
    }
    // Builds a new form on each call, so switches changed between calls take effect, and returns
    // the kind of the first nutrition dialog opened, or nothing when none was.
    std::optional<NutritionDialog> Opened()
    {
        NewForm().Build(FormUnits{6, 13});
        EXPECT_TRUE(Form().ShowPlu(7));
        m_services.m_nutritionDialogs.clear();
        (void)Form().OnNutrition();
        if (m_services.m_nutritionDialogs.empty()) return std::nullopt;
        return std::get<0>(m_services.m_nutritionDialogs.front());
    }
};

TEST_F(PluEditNutritionTest, TheSwitchesChooseTheDialog)
{
    // With no switch on, no dialog opens.
    EXPECT_EQ(Opened(), std::nullopt);
    m_settings.canEditCustomNutrition = true;
    // Each switch turned on overrides the one before it: custom, then facts, then shared facts,
    // then the panel.
    EXPECT_EQ(Opened(), NutritionDialog::Custom);
    m_settings.canEditNutrition = true;
    EXPECT_EQ(Opened(), NutritionDialog::Facts);
    m_frame.m_setup.m_oneToManyNutrition = 1;
    EXPECT_EQ(Opened(), NutritionDialog::SharedFacts);
    m_settings.ausNzNutrition = true;
    EXPECT_EQ(Opened(), NutritionDialog::Panel);
    EXPECT_TRUE(m_prompt.m_ids.empty());
}

TEST_F(PluEditNutritionTest, AHostControlledPanelIsToldFirstAndTheStoredNumberReachesTheRow)
{
    m_settings.canEditNutrition = true;
    m_settings.ausNzNutrition = true;
    m_frame.m_setup.m_hostSupportedShown = 1;
    // With host flags shown, CtrlFlag 6 makes PLU 7 host-controlled, so message 31502 comes before
    // the panel, and the dialog is opened with its third value true.
    dynamic_cast<CPluDefRec*>(Plus().FindRecord(7))->Set(PluCol::CtrlFlag, 6);
    EXPECT_EQ(Opened(), NutritionDialog::Panel);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31502});
    EXPECT_TRUE(std::get<2>(m_services.m_nutritionDialogs.front()));

    m_settings.ausNzNutrition = false;
    m_frame.m_setup.m_hostSupportedShown = 0;  // the PLU may be saved again
    m_services.m_nutritionNumber = 7;
    // The number 7 that the dialog returns goes into the row, and the saved row keeps it.
    EXPECT_EQ(Opened(), NutritionDialog::Facts);
    ASSERT_TRUE(Form().OnSave());  // the number went into the row the window saves
    EXPECT_EQ(Stored(7)->Get(PluCol::NutritionID), 7);
    EXPECT_TRUE(Form().OnIngredients());
    EXPECT_EQ(m_services.m_ingredients, std::vector<std::uint32_t>{7});
}

}  // namespace
}  // namespace varnel::test
