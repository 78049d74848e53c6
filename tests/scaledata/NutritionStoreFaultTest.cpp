// The nutrition dialogs' OK (shared facts, facts, custom nutrition and the panel) and the ingredients'
// on each kind of store whose file fails at one call, or at one call and every call after it: the
// nutrition row and the PLUs' links to it, or the ingredients, are kept whole or not at all, in memory and in the file as the next open finds it; the
// scales and the event log hear only of what was kept, and a refusal is shown (61246 with the store's
// words) before the dialog runs again.
#include "NutritionTestRows.h"
#include "StoreFaultFixture.h"

#include "pluedit/EditUntilStored.h"
#include "scaledata/CustomNutrForm.h"
#include "scaledata/EditExMsgForm.h"
#include "scaledata/ExMsgTb.h"
#include "scaledata/PluNutrition.h"
#include "scaledata/SharedNutrition.h"
#include "support/InstalledFrameRoles.h"

#include <string>
#include <tuple>

namespace varnel::test {
namespace {

constexpr std::uint16_t kIngredients = 78;

CNutritionTb& NutritionOf(CPluDatabase& database)
{
    return dynamic_cast<CNutritionTb&>(*database.GetTable(CNutritionTb::kTableNo));
}

// PLUs 1 and 2 share row 5, PLU 3 has row 9 alone and PLU 4 none; PLU 1 has its ingredients.
void FillNutrition(CPluDatabase& database)
{
    CPluDefTb& plus = *database.GetPluTable();
    AddStandardRow(NutritionOf(database), 5, 120, 10);
    AddStandardRow(NutritionOf(database), 9, 90, 4);
    for (const auto& [number, row] : {std::pair{1u, 5}, {2u, 5}, {3u, 9}, {4u, 0}}) {
        AddNamedPlu(plus, number, "PLU");
        dynamic_cast<CPluDefRec&>(*plus.FindRecord(number)).Set(PluCol::NutritionID, row);
    }
    auto& ingredients =
        dynamic_cast<CExMsgRec&>(*database.GetTable(kIngredients)->GetOrAddRecord(1, CExMsgRec::kMaxSize));
    ingredients.SetName("PLU #1");
    ingredients.SetText(Esc('C', '0') + "Flour");
    StoreWhatMemoryHolds(database);
}

// In the panel layout (Australia and New Zealand): PLUs 1 to 4, PLU 1 with its panel.
void FillPanels(CPluDatabase& database)
{
    CPluDefTb& plus = *database.GetPluTable();
    for (const std::uint32_t number : {1u, 2u, 3u, 4u}) AddNamedPlu(plus, number, "PLU");
    auto& panel = dynamic_cast<CNutrPanelRec&>(*NutritionOf(database).GetOrAddRecord(1, CNutritionRowBase::kSize));
    PanelNutrition values = panel.GetValues();
    values.plu = 1;
    values.serveSize = "100g";
    panel.SetValues(values);
    StoreWhatMemoryHolds(database);
}

// The dialog's OK as its window takes it: stored, or shown refused and the dialog run again (and cancelled).
template <class Store>
void RunUntilStored(CPluDatabase& database, const Store& store)
{
    int runs = 0;
    (void)EditUntilStored(
        NutritionOf(database), [&runs] { return runs++ == 0; }, store);
}

struct NutritionCommand {
    const char* name;
    StoreFaultFixture::Command run;
    StoreFaultFixture::Command fill = FillNutrition;
    // The site the dialog runs in, as its market and the nutrition definitions make it.
    std::function<void(TestMainFrame&)> site = [](TestMainFrame&) {};
};

void PrintTo(const NutritionCommand& command, std::ostream* os) { *os << command.name; }

const NutritionCommand kNutritionCommands[] = {
    // PLU 2 leaves row 5, PLUs 3 and 4 take it, and row 9, which PLU 3 alone named, is released.
    {"shared facts",
     [](CPluDatabase& database) {
         RunUntilStored(database, [&] {
             StandardNutrition values =
                 dynamic_cast<const CNutritionRec&>(*NutritionOf(database).FindRecord(5)).GetValues();
             values.calories = 150;
             return !ApplySharedNutrition(*database.GetPluTable(), NutritionOf(database), 5, values, {1, 3, 4}, 1)
                         .refused;
         });
     }},
    // PLU 4's own row is made and the PLU takes its number.
    {"facts",
     [](CPluDatabase& database) {
         RunUntilStored(database, [&] {
             StandardNutrition values;
             values.plu = 4;
             values.calories = 210;
             return StoreStandardNutrition(*database.GetPluTable(), NutritionOf(database), values, true).has_value();
         });
     }},
    // PLU 4's first custom row, from the definitions' defaults with the calories typed.
    {"custom",
     [](CPluDatabase& database) {
         RunUntilStored(database, [&] {
             StandardNutrition values;
             values.plu = 4;
             CustomNutrForm::ApplyDefaults(FrameRoles().Fields().Map(FieldDefMap::Nutrition), values);
             CustomNutrForm form(database.GetPluTable(), &NutritionOf(database), values, 4);
             EXPECT_TRUE(form.UpdateFromEdit(1, "120.5"));
             return StoreStandardNutrition(*database.GetPluTable(), NutritionOf(database), form.Values(), false)
                 .has_value();
         });
     },
     FillNutrition, DefineCustomNutrition},
    // PLU 2's first panel.
    {"panel",
     [](CPluDatabase& database) {
         RunUntilStored(database, [&] {
             PanelNutrition values = CNutrPanelRec().GetValues();
             values.plu = 2;
             values.serveSize = "150g";
             return StorePanelNutrition(*database.GetPluTable(), NutritionOf(database), values);
         });
     },
     FillPanels, [](TestMainFrame& frame) { frame.m_setup.m_market = MarketAustralia; }},
    {"ingredients",
     [](CPluDatabase& database) {
         (void)EditPluIngredients(*database.GetPluTable(), dynamic_cast<CExMsgTb&>(*database.GetTable(kIngredients)), 1,
                                  60, FirstRunOnly<EditExMsgForm>([](EditExMsgForm& dialog) {
                                      dialog.SetText(Esc('C', '0') + "Flour, salt", 60);
                                      return dialog.OnOK();
                                  }));
     }},
};

class NutritionStoreFaultTest : public StoreFaultFixture,
                                public ::testing::WithParamInterface<std::tuple<StoreKind, NutritionCommand>> {
protected:
    NutritionStoreFaultTest()
    {
        m_frame.m_setup.m_nutritionInUse = 1;
        m_tables = {CPluDefTb::kTableNo, CNutritionTb::kTableNo, kIngredients};
    }
};

TEST_P(NutritionStoreFaultTest, EveryFailedFileCallKeepsTheChangeWholeOrNoneAndTellsOnlyWhatWasKept)
{
    const auto& [kind, command] = GetParam();
    command.site(m_frame);
    ExpectWholeOrNone(kind, command.fill, command.run);
}

INSTANTIATE_TEST_SUITE_P(Editors, NutritionStoreFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kEveryStoreKind),
                                            ::testing::ValuesIn(kNutritionCommands)),
                         StoreAndCommandName<NutritionCommand>);

}  // namespace
}  // namespace varnel::test
