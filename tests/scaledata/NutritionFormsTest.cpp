// The nutrition editors without windows: the panel, the facts of one PLU or shared by several, and
// the custom fields; each hands its row back to the caller, who stores it.
#include "NutritionTestRows.h"
#include "ScaleDataFixture.h"

#include "db/plu/PluDefTb.h"
#include "scaledata/CustomNutrForm.h"
#include "scaledata/NutrFactsForm.h"
#include "scaledata/NutrPanelForm.h"
#include "scaledata/NutritionTb.h"
#include "support/RecordingPrompt.h"

namespace varnel::test {
namespace {

// Gives the tests the nutrition and PLU tables and a prompt that records each message shown and
// answers from a queue.
class NutritionFormsTest : public ScaleDataFixture {
protected:
    CNutritionTb& Nutrition() { return TableOf<CNutritionTb>(CNutritionTb::kTableNo); }
    CPluDefTb& Plus() { return *m_database.GetPluTable(); }

    void AddPlu(std::uint32_t number, std::string_view name) { AddNamedPlu(Plus(), number, name); }
    void AddStandardRow(std::uint32_t key, std::uint16_t calories, std::uint16_t percent1)
    {
        test::AddStandardRow(Nutrition(), key, calories, percent1);
    }
    // A picker that answers every call with the given PLU, whatever number it is passed.
    static PluPicker Picks(std::uint32_t plu)
    {
        return [plu](std::uint32_t) { return std::optional<std::uint32_t>(plu); };
    }

    // Holds the id and text of each message in order; a queued answer is used by the next
    // question.
    RecordingPrompt m_prompt;
};

TEST_F(NutritionFormsTest, PanelKeepsEachUnitFlagAndCutsItsTextsOnOk)
{
    // Market 2 with nutrition in use gives the panel layout.
    m_frame.m_setup.m_market = MarketAustralia;
    m_frame.m_setup.m_nutritionInUse = 1;
    PanelNutrition values;
    values.plu = 12;
    NutrPanelForm form(&Nutrition(), values);
    EXPECT_EQ(form.GetPluText(), "12");
    form.Values().serveSize = "250 g";
    form.Values().extra1 = "Dietary fibre, total";
    form.Values().nutrients[PanelSodium - 1].perServe = "1234567";
    form.Values().nutrients[PanelSodium - 1].unitServe = 0;  // "mg"
    // OK cuts each text to its field: "250 g" keeps four bytes, the extra line keeps 14, and seven
    // digits of sodium keep five.
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(form.Values().serveSize, "250 ");
    EXPECT_EQ(form.Values().extra1, "Dietary fibre,");
    EXPECT_EQ(form.Values().nutrients[PanelSodium - 1].perServe, "12345");
    EXPECT_EQ(form.Values().nutrients[PanelSodium - 1].unitServe, 0);
    // A unit flag not edited keeps the value it started with.
    EXPECT_EQ(form.Values().nutrients[PanelSugars - 1].unitServe, 1);

    form.SetPluText("0");
    // PLU 0 is outside the range the message names, so OK refuses it.
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(m_prompt.m_texts.back(), "Please enter an integer between 1 and 99999999.");

    // Copy From: a PLU without a row says so; one with a row brings its panel, the PLU stays.
    form.OnCopyFrom(Picks(40));
    // PLU 40 has no nutrition row, so nothing is copied and message 61398 is shown.
    EXPECT_EQ(m_prompt.m_ids.back(), 61398);
    auto* other = dynamic_cast<CNutrPanelRec*>(Nutrition().GetOrAddRecord(41, CNutritionRowBase::kSize));
    ASSERT_NE(other, nullptr);
    PanelNutrition copied;
    copied.plu = 41;
    copied.serveCont = "4";
    other->SetValues(copied);
    // The copy takes the other row's values but not its PLU, which stays 12.
    form.OnCopyFrom(Picks(41));
    EXPECT_EQ(form.Values().serveCont, "4");
    EXPECT_EQ(form.Values().plu, 12u);
}

TEST_F(NutritionFormsTest, FactsOfOnePluCheckANewNumberAndTheRanges)
{
    AddPlu(5, "BEEF");
    AddPlu(6, "LAMB");
    AddStandardRow(6, 100, 0);
    NutrFactsForm form(&Plus(), &Nutrition(), CNutritionRec().GetValues(), 5);
    // A form for one PLU uses template 174; the shared form below uses 281.
    EXPECT_EQ(form.GetTemplateId(), 174);
    EXPECT_EQ(form.Plu().GetName(), "BEEF");

    // 10000 calories is over the range, and the refusal moves the focus to that field.
    form.SetNumberText(NutrFactsForm::kCalories, "10000");
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(form.GetFocus(), NutrFactsForm::kCalories);
    form.SetNumberText(NutrFactsForm::kCalories, "250");
    // Field 1188 is the first nutrient's percent, as the accepted 12 shows after the second OK.
    form.SetNumberText(1188, "1000");
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(form.GetFocus(), 1188);
    form.SetNumberText(1188, "12");

    form.Plu().SetText("x");
    EXPECT_FALSE(form.OnOK());
    // PLU 9 is not in the PLU table and is refused.
    form.Plu().SetText("9");
    EXPECT_FALSE(form.OnOK());
    form.Plu().SetText("6");
    // PLU 6 already has a row; cancelling the question keeps the dialog open with focus on the PLU
    // number.
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(form.GetFocus(), NutrFactsForm::kPluNumber);
    EXPECT_EQ(m_prompt.m_ids.back(), 61393);
    form.Values().nutrients[0].content = "12.5g";
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(form.Values().plu, 6u);
    EXPECT_EQ(form.Values().calories, 250);
    EXPECT_EQ(form.Values().nutrients[0].percent, 12);
    // The content field keeps three bytes, so "12.5g" becomes "12.".
    EXPECT_EQ(form.Values().nutrients[0].content, "12.");
    // The last four messages: 61236 for the text x, 61394 for the missing PLU 9, and 61393 asked
    // at both OKs on PLU 6.
    const std::vector<MessageId> asked{61236, 61394, 61393, 61393};
    EXPECT_EQ(std::vector<MessageId>(m_prompt.m_ids.end() - 4, m_prompt.m_ids.end()), asked);

    form.Plu().OnSelect(Picks(5));
    EXPECT_EQ(form.Plu().GetText(), "5");
    EXPECT_EQ(form.Plu().GetName(), "BEEF");
}

TEST_F(NutritionFormsTest, SharedFactsKeepTheirPlusInOrderAndAskBeforeLosingThem)
{
    for (const auto& [number, name] : {std::pair{5u, "BEEF"}, std::pair{7u, "VEAL"}, std::pair{9u, "PORK"}})
        AddPlu(number, name);
    AddStandardRow(1, 100, 0);
    AddStandardRow(2, 100, 0);
    // PLUs are given as {9, 5} with 9 current; the list sorts them and the selection follows PLU 9
    // to index 1.
    NutrFactsForm form(&Plus(), &Nutrition(), CNutritionRec().GetValues(), 1, {9, 5}, 9);
    EXPECT_EQ(form.GetTemplateId(), 281);
    EXPECT_EQ(form.GetListItems(), (std::vector<std::string>{"5 BEEF", "9 PORK"}));
    EXPECT_EQ(form.GetListSelection(), 1);

    // A newly assigned PLU goes in number order and becomes the selection: 7 lands at index 1.
    form.OnAssign(Picks(7));
    EXPECT_EQ(form.GetListItems(), (std::vector<std::string>{"5 BEEF", "7 VEAL", "9 PORK"}));
    EXPECT_EQ(form.GetListSelection(), 1);
    // Assigning a PLU already listed adds nothing and just selects it.
    form.OnAssign(Picks(5));
    EXPECT_EQ(form.GetAssignedPlus().size(), 3u);
    EXPECT_EQ(form.GetListSelection(), 0);

    // New Nutrition gives the current PLU a row of its own: the first free number after rows 1 and 2.
    form.OnListSelect(2);
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    form.OnNewNutrition();
    EXPECT_EQ(m_prompt.m_texts.back(), "This will create a new nutrition data record and assign it to the selected PLU "
                                       "only\n (PLU# 9 : PORK)\nOK to proceed?");
    // After Cancel the form still uses row 1.
    EXPECT_EQ(form.GetNutritionNumber(), 1u);
    // With no queued answer the question is accepted, and only PLU 9 stays on the new row.
    form.OnNewNutrition();
    EXPECT_EQ(form.GetAssignedPlus(), std::vector<std::uint32_t>{9});
    EXPECT_EQ(form.GetNutritionNumber(), 9u);
    EXPECT_FALSE(form.CanCreateNew());

    // Removing the last PLU leaves none current; OK then asks before the row loses every PLU.
    form.OnRemove();
    EXPECT_TRUE(form.GetListItems().empty());
    EXPECT_EQ(form.GetListSelection(), -1);
    EXPECT_FALSE(form.CanRemove());
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(form.OnOK());
    EXPECT_EQ(m_prompt.m_ids.back(), 31470);
    // With nothing queued the question is accepted and OK goes through.
    EXPECT_TRUE(form.OnOK());
}

TEST_F(NutritionFormsTest, RemovingKeepsTheSelectionAtItsPlaceOrTheLast)
{
    for (const std::uint32_t number : {1u, 2u, 3u}) AddPlu(number, "X");
    NutrFactsForm form(&Plus(), &Nutrition(), CNutritionRec().GetValues(), 4, {1, 2, 3}, 2);
    // Removing PLU 2 at index 1 leaves PLU 3 at that same index selected.
    form.OnRemove();
    EXPECT_EQ(form.GetListItems(), (std::vector<std::string>{"1 X", "3 X"}));
    EXPECT_EQ(form.GetListSelection(), 1);
    // Removing the last entry moves the selection to the new last one, index 0.
    form.OnRemove();
    EXPECT_EQ(form.GetListItems(), std::vector<std::string>{"1 X"});
    EXPECT_EQ(form.GetListSelection(), 0);
}

class CustomNutritionTest : public NutritionFormsTest {
protected:
    // Installs the custom nutrition definitions before each test, so the rows below follow them.
    CustomNutritionTest() { DefineCustomNutrition(m_frame); }
};

TEST_F(CustomNutritionTest, RowsFollowTheDisplayedDefinitionsAndEditsAreCheckedAsTheyAreLeft)
{
    AddPlu(3, "DUCK");
    StandardNutrition values = CNutritionRec().GetValues();
    // Fills the values from the definitions' defaults; the energy default shows as "10".
    CustomNutrForm::ApplyDefaults(m_frame.GetFieldDefMap(FieldDefMap::Nutrition), values);
    CustomNutrForm form(&Plus(), &Nutrition(), values, 3);
    // A reference to the form's rows, so later checks see its edits.
    const std::vector<CustomNutrForm::Row>& rows = form.GetRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].definition->m_name, "Energy");
    EXPECT_EQ(rows[0].id, 1800);
    EXPECT_EQ(rows[0].text, "10");
    // One decimal place, at most five characters.
    EXPECT_EQ(rows[1].text, "0.0");
    EXPECT_EQ(rows[1].textLimit, 5u);
    EXPECT_EQ(rows[2].id, 1902);
    EXPECT_TRUE(rows[2].IsList());
    EXPECT_EQ(form.Plu().GetName(), "DUCK");

    // A non-number (61236) and a value over the range (61237) are refused, leaving the row text
    // and the value as they were.
    EXPECT_FALSE(form.UpdateFromEdit(0, "12x"));
    EXPECT_FALSE(form.UpdateFromEdit(0, "10000"));
    EXPECT_EQ(rows[0].text, "10");
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61236, 61237}));
    EXPECT_EQ(form.Values().energyKj, 10);  // the refused entries left the value
    EXPECT_TRUE(form.UpdateFromEdit(1, "12.5"));
    // The value is held in tenths: "12.5" is stored as 125.
    EXPECT_EQ(form.Values().calories, 125);
    // Choosing entry 1 of the list sets the nutrient's percent to 2.
    form.UpdateFromCombo(2, 1);
    EXPECT_EQ(form.Values().nutrients[1].percent, 2);

    // OK checks the focused edit as leaving it would, and stays open when it refuses.
    EXPECT_FALSE(form.OnOK(CustomNutrForm::FocusedEdit{0, "99999"}));
    EXPECT_EQ(form.GetFocus(), 1800);
    EXPECT_EQ(form.Values().energyKj, 10);
    ASSERT_TRUE(form.OnOK(CustomNutrForm::FocusedEdit{0, "42"}));
    EXPECT_EQ(form.Values().energyKj, 42);
    EXPECT_EQ(form.Values().plu, 3u);
}

TEST_F(CustomNutritionTest, CopyFromLoadsAnotherPlusValues)
{
    AddStandardRow(8, 321, 0);
    CustomNutrForm form(&Plus(), &Nutrition(), CNutritionRec().GetValues(), 3);
    // PLU 4 has no row, so only message 61398 is shown.
    form.OnCopyFrom(Picks(4));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61398});
    form.OnCopyFrom(Picks(8));
    // Row 8's 321 calories show in tenths as "32.1", while the PLU stays 3.
    EXPECT_EQ(form.GetRows()[1].text, "32.1");
    EXPECT_EQ(form.Values().plu, 3u);
    // The PLU number is checked as in the facts dialog: a PLU the table lacks is refused.
    form.Plu().SetText("4");
    // nullopt: no edit has the focus when OK is pressed.
    EXPECT_FALSE(form.OnOK(std::nullopt));
    EXPECT_EQ(form.GetFocus(), CustomNutrForm::kPluNumber);
    EXPECT_EQ(m_prompt.m_ids.back(), 61394);
}

}  // namespace
}  // namespace varnel::test
