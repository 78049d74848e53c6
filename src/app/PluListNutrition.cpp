// The PLU list's nutrition and ingredients dialogs on the current PLU (their deletes are with the
// others, PluListDeletes.cpp).
#include "app/PluListViewForm.h"

#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluEditMessages.h"
#include "pluedit/PluListPanelForm.h"

namespace varnel {

// Standard editing comes first: with it, the Australian/New Zealand switch picks the panel
// whatever nutritionPerPlu says. The custom dialog is chosen only when standard editing is off.
std::optional<NutritionDialog> PluListViewForm::ChooseNutritionDialog() const
{
    if (m_settings.canEditNutrition) {
        if (m_settings.ausNzNutrition) return NutritionDialog::Panel;
        return m_settings.nutritionPerPlu ? NutritionDialog::Facts : NutritionDialog::SharedFacts;
    }
    if (m_settings.canEditCustomNutrition) return NutritionDialog::Custom;
    return std::nullopt;
}

bool PluListViewForm::EditSelectedNutrition()
{
    const std::optional<std::uint32_t> plu = Selected();
    if (!IsEnabled(PluCommand::kNutrition) || !plu) return false;
    const std::optional<NutritionDialog> dialog = ChooseNutritionDialog();
    const auto* row = dynamic_cast<const CPluDefRec*>(Plus()->FindRecord(*plu));
    // A site that edits no nutrition and a PLU that is not stored both end here quietly, with no
    // message.
    if (!dialog || row == nullptr) return false;
    // The shared editor changes the PLU's nutrition number, which the open editor would write back.
    if (*dialog == NutritionDialog::SharedFacts && m_host.GetPluInEditor() == *plu) {
        ShowMessage(kMsgPluBeingEdited);
        return false;
    }
    // A host-controlled PLU still gets its dialog. Only the panel warns first with 31502, and the
    // flag goes to the host, which does not store that panel.
    const bool hostControlled = row->IsCtrlFlagPairSet(m_site.GetGeneralSetup());
    if (*dialog == NutritionDialog::Panel && hostControlled) ShowMessage(kMsgHostControlled);
    m_host.EditNutrition(*dialog, *plu, hostControlled);
    Refresh();
    return true;
}

bool PluListViewForm::EditSelectedIngredients()
{
    const std::optional<std::uint32_t> plu = Selected();
    if (!IsEnabled(PluCommand::kIngredients) || !plu || Ingredients() == nullptr) return false;
    const auto* row = dynamic_cast<const CPluDefRec*>(Plus()->FindRecord(*plu));
    if (row == nullptr) return false;
    // The row's label width, narrowed to 16 bits, gives the width of the empty text shown when the
    // PLU has no ingredients yet.
    m_host.EditIngredients(*plu, static_cast<std::uint16_t>(row->Get(PluCol::LabelWidth)));
    Refresh();
    return true;
}

}  // namespace varnel
