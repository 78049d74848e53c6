/*
 * Runs the PLU edit window's nutrition and ingredients dialogs against the open document's tables.
 * RunPluNutrition finds the PLU and nutrition tables. It then fills a form from the PLU's
 * nutrition row, or from a default row when the PLU has none, and stores through RunUntilStored,
 * which reopens the dialog on the entered values while the store refuses them. The shared-facts
 * path opens on the row that the PLU's NutritionID names, together with every PLU assigned to that
 * row, and refreshes all views once a change is taken. RunPluIngredients passes EditPluIngredients
 * a callback that shows the message edit dialog.
 */
#include "app/ui/PluEditorNutrition.h"

#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/RecordPickers.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "pluedit/EditUntilStored.h"
#include "scaledata/CustomNutrForm.h"
#include "scaledata/EditExMsgForm.h"
#include "scaledata/ExMsgTb.h"
#include "db/site/TextRules.h"
#include "scaledata/NutrFactsForm.h"
#include "scaledata/NutrPanelForm.h"
#include "scaledata/NutritionTb.h"
#include "scaledata/PluNutrition.h"
#include "scaledata/SharedNutrition.h"
#include "scaledata/ui/MessageTextEditDlgs.h"
#include "scaledata/ui/NutritionDlgs.h"

#include <algorithm>

namespace varnel {
namespace {

// Returns null both when the key has no record and when the record found is of another row type.
template <class Row>
const Row* FindRow(const CNutritionTb& nutrition, std::uint32_t key)
{
    return dynamic_cast<const Row*>(nutrition.FindRecord(key));
}

// The dialog runs again on what was typed when the store refuses it.
template <class Store>
auto RunUntilStored(QDialog& window, const CNutritionTb& nutrition, const Store& store) -> decltype(store())
{
    // The return type is whatever the store callback returns, so the helper serves stores that
    // give a number as well as stores that give a change record.
    return EditUntilStored(nutrition, [&window] { return window.exec() == QDialog::Accepted; }, store);
}

StandardNutrition StandardOf(const CNutritionTb& nutrition, std::uint32_t key)
{
    const auto* row = FindRow<CNutritionRec>(nutrition, key);
    // A PLU with no row gets a default-constructed record's values. The key is written into plu
    // either way, so the form always carries the number it edits.
    StandardNutrition values = row != nullptr ? row->GetValues() : CNutritionRec().GetValues();
    values.plu = key;
    return values;
}

// Template 281 on the row the PLU names, with the PLUs that share it.
std::optional<std::uint32_t> RunSharedNutrition(CVrn3Doc& document, CPluDefTb& plus, CNutritionTb& nutrition,
                                                const PluPicker& picker, CodePage codePage, QWidget* parent,
                                                std::uint32_t pluNumber)
{
    const auto* plu = dynamic_cast<const CPluDefRec*>(plus.FindRecord(pluNumber));
    // A PLU that is not in the table gives nutrition number 0. The form then opens on
    // StandardOf(nutrition, 0) with the PLUs found for 0.
    const std::uint32_t number = plu != nullptr ? static_cast<std::uint32_t>(plu->Get(PluCol::NutritionID)) : 0;
    std::vector<std::uint32_t> assigned = FindPlusOfNutrition(plus, number);
    // The edited PLU is appended when the search did not find it, so it is always in the form's
    // list of sharing PLUs.
    if (std::ranges::find(assigned, pluNumber) == assigned.end()) assigned.push_back(pluNumber);
    NutrFactsForm form(&plus, &nutrition, StandardOf(nutrition, number), number, assigned, pluNumber);
    CNutrFactsDlg dialog(form, picker, codePage, parent);
    const std::optional<SharedNutritionChange> taken = RunUntilStored(dialog, nutrition, [&] {
        const SharedNutritionChange change = ApplySharedNutrition(
            plus, nutrition, form.GetNutritionNumber(), form.Values(), form.GetAssignedPlus(), pluNumber);
        // A refused change becomes an empty optional; any other change is returned whole.
        return change.refused ? std::nullopt : std::optional(change);
    });
    // When no change was taken, the function returns nothing and does not update any view.
    if (!taken) return std::nullopt;
    const SharedNutritionChange& change = *taken;
    document.UpdateAllViews();
    // A number reported for the edited PLU takes precedence; otherwise a stored change is answered
    // by reading the PLU again.
    if (change.editedPluNumber) return change.editedPluNumber;
    if (!change.stored) return std::nullopt;
    const auto* stored = dynamic_cast<const CPluDefRec*>(plus.FindRecord(pluNumber));
    // Rereads the PLU after the store, so the result is its NutritionID as it now stands, or
    // nothing if the PLU is gone.
    return stored != nullptr ? std::optional<std::uint32_t>(stored->Get(PluCol::NutritionID)) : std::nullopt;
}

}  // namespace

// Returns nothing when the document lacks the PLU table or the nutrition table; otherwise it
// returns the chosen dialog's result.
std::optional<std::uint32_t> RunPluNutrition(CMainFrame& frame, CVrn3Doc& document, QWidget* parent,
                                             NutritionDialog dialog, std::uint32_t pluNumber, bool hostControlled)
{
    CPluDefTb* plus = document.GetPluTable();
    auto* nutrition = dynamic_cast<CNutritionTb*>(document.GetDatabase().GetTable(CNutritionTb::kTableNo));
    if (plus == nullptr || nutrition == nullptr) return std::nullopt;
    const PluPicker picker = FramePluPicker(frame, document, parent);
    const CodePage codePage = StoreCodePage(frame.GetGeneralSetup());
    switch (dialog) {
    case NutritionDialog::Panel: {
        const auto* row = FindRow<CNutrPanelRec>(*nutrition, pluNumber);
        // The same default-row rule as StandardOf, applied to panel records.
        PanelNutrition values = row != nullptr ? row->GetValues() : CNutrPanelRec().GetValues();
        values.plu = pluNumber;
        NutrPanelForm form(nutrition, values);
        CNutrPanelDlg window(form, picker, codePage, parent);
        // A host-controlled PLU's panel is shown, never stored.
        if (hostControlled) {
            (void)window.exec();
            return std::nullopt;
        }
        // A successful store returns the PLU number the form holds, and a refusal returns nothing,
        // which leads to another run of the dialog.
        return RunUntilStored(window, *nutrition, [&]() -> std::optional<std::uint32_t> {
            if (!StorePanelNutrition(*plus, *nutrition, form.Values())) return std::nullopt;
            return form.Values().plu;
        });
    }
    case NutritionDialog::Custom: {
        StandardNutrition values = StandardOf(*nutrition, pluNumber);
        // A PLU's first custom row starts from the definitions' defaults.
        if (nutrition->FindRecord(pluNumber) == nullptr)
            CustomNutrForm::ApplyDefaults(frame.GetFieldDefMap(FieldDefMap::Nutrition), values);
        CustomNutrForm form(plus, nutrition, values, pluNumber);
        CCustomNutr window(form, picker, codePage, parent);
        // A custom row goes with its PLU only to the scales that print it.
        const bool requeue = frame.HasScaleType(6, false) || frame.HasScaleType(8, false);
        return RunUntilStored(window, *nutrition,
                              [&] { return StoreStandardNutrition(*plus, *nutrition, form.Values(), requeue); });
    }
    case NutritionDialog::Facts: {
        // Unlike the custom case, the facts store always passes true as its last argument.
        NutrFactsForm form(plus, nutrition, StandardOf(*nutrition, pluNumber), pluNumber);
        CNutrFactsDlg window(form, picker, codePage, parent);
        return RunUntilStored(window, *nutrition,
                              [&] { return StoreStandardNutrition(*plus, *nutrition, form.Values(), true); });
    }
    case NutritionDialog::SharedFacts:
        return RunSharedNutrition(document, *plus, *nutrition, picker, codePage, parent, pluNumber);
    }
    // Reached only by a dialog value that matches none of the four cases.
    return std::nullopt;
}

// Returns false when either table is missing; otherwise returns EditPluIngredients' result, with
// the callback reporting OK as true.
bool RunPluIngredients(CMainFrame& frame, CVrn3Doc& document, QWidget* parent, std::uint16_t tableNo,
                       std::uint32_t pluNumber, std::uint16_t labelWidth)
{
    CPluDefTb* plus = document.GetPluTable();
    auto* ingredients = dynamic_cast<CExMsgTb*>(document.GetDatabase().GetTable(tableNo));
    if (plus == nullptr || ingredients == nullptr) return false;
    const CodePage codePage = StoreCodePage(frame.GetGeneralSetup());
    return EditPluIngredients(*plus, *ingredients, pluNumber, labelWidth, [codePage, parent](EditExMsgForm& form) {
        CEditExMsg window(form, codePage, parent);
        return window.exec() == QDialog::Accepted;
    });
}

}  // namespace varnel
