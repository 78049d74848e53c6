// The field-set commands.
#include "app/FieldSetCommands.h"

#include "app/MainFrame.h"
#include "db/plu/PluFieldNumbers.h"
#include "platform/UserPrompt.h"
#include "settings/UserSetup.h"
#include "settings/UserSetupList.h"

#include <algorithm>
#include <memory>

namespace varnel {

namespace {

// The department, group and item code widths together must fit in this many digits.
constexpr std::uint16_t kBarCodeDigits = 8;
constexpr std::uint16_t kRuxFamily = 9;
constexpr std::uint32_t kBothPluSets = 1;  // the scale mix that uses both PLU sets
constexpr MessageId kMsgItemCodeTooLong = 31474;

// Matches on each definition's m_fieldNo, not on the map key, and returns the first match found.
// It returns null when no non-null definition has that field number.
CLabProp* FindByFieldNo(CLabPropMap& set, std::uint16_t fieldNo)
{
    for (auto& [key, definition] : set)
        if (definition && definition->m_fieldNo == fieldNo) return definition.get();
    return nullptr;
}

// An absent field counts as width 0, so a missing department or group takes no digits from the
// item code.
std::uint16_t WidthOf(CLabPropMap& set, std::uint16_t fieldNo)
{
    const CLabProp* definition = FindByFieldNo(set, fieldNo);
    return definition != nullptr ? definition->m_width : 0;
}

bool IsPluSet(FieldDefMap set)
{
    return set == FieldDefMap::Plu || set == FieldDefMap::Plu2;
}

}  // namespace

// Drops every key that `edited` lacks. Definitions that already exist are updated in place through
// Copy rather than replaced, and new keys get fresh copies. A key that `edited` holds with a null
// definition keeps whatever `set` already had under it, or stays absent.
void TakeFieldSet(CLabPropMap& set, const CLabPropMap& edited)
{
    std::erase_if(set, [&edited](const auto& entry) { return !edited.contains(entry.first); });
    for (const auto& [key, definition] : edited) {
        if (!definition) continue;
        std::unique_ptr<CLabProp>& kept = set[key];
        if (kept)
            kept->Copy(*definition);
        else
            kept = std::make_unique<CLabProp>(*definition);
    }
}

// Returns nullopt when the three widths fit; otherwise it returns the item width that fills what
// is left. The sum is taken as unsigned. Example: department 2, group 2, item 5 gives taken 4 and
// 9 > 8, so the result is 4. Department 5, group 4 gives taken 9 >= 8, so the result is 0.
std::optional<std::uint16_t> FittedItemCodeWidth(std::uint16_t dept, std::uint16_t group, std::uint16_t item)
{
    const unsigned taken = 0u + dept + group;
    if (taken + item <= kBarCodeDigits) return std::nullopt;
    return static_cast<std::uint16_t>(taken >= kBarCodeDigits ? 0 : kBarCodeDigits - taken);
}

// Warns the user before shrinking. A fitted width of 0 also turns off the item code's display and
// print.
void FitItemCodeWidth(CLabPropMap& pluSet)
{
    CLabProp* item = FindByFieldNo(pluSet, plufield::kItem);
    if (item == nullptr) return;
    const std::optional<std::uint16_t> width =
        FittedItemCodeWidth(WidthOf(pluSet, plufield::kDepartment), WidthOf(pluSet, plufield::kGroup), item->m_width);
    if (!width) return;
    ShowMessage(kMsgItemCodeTooLong, MessageButtons::Ok, MessageIcon::Warning);
    item->m_width = *width;
    if (*width == 0) {
        item->m_display = 0;
        item->m_print = 0;
    }
}

// Every field displayed in `edited` is hidden in `other` by field number. The PLU code field is
// skipped, so it may show in both sets.
void HideFieldsShownIn(const CLabPropMap& edited, CLabPropMap& other)
{
    for (const auto& [key, definition] : edited) {
        if (!definition || definition->m_display == 0 || definition->m_fieldNo == kPluCodeField) continue;
        for (auto& [otherKey, hidden] : other)
            if (hidden && hidden->m_fieldNo == definition->m_fieldNo) hidden->m_display = 0;
    }
}

// The steps run in this order: password, dialog, permission, take, width and visibility rules,
// save, log. A refusal at any gate before TakeFieldSet leaves the set untouched and returns false.
bool EditFieldSet(CMainFrame& frame, const FieldSetCommand& command, const EnterSetupPassword& enterPassword,
                  const std::function<bool(FieldSetupForm&)>& runDialog)
{
    if (!PassSetupPassword(frame.GetGeneralSetup(), enterPassword)) return false;
    CLabPropMap& set = frame.FieldDefs(command.set);
    FieldSetupForm form(set, command.range);
    if (!runDialog(form)) return false;
    // This is checked only after the dialog, so edits made by a user without update access are
    // discarded.
    if (!CheckUserPermission(frame, kSetupTable, AccessUpdate, true)) return false;
    TakeFieldSet(set, form.GetDefinitions());
    // Both rules change the set before it is saved, so the file holds what the frame uses.
    if (command.set == FieldDefMap::Plu && frame.GetGeneralSetup().m_defaultScaleFamily < kRuxFamily)
        FitItemCodeWidth(set);
    if (IsPluSet(command.set) && frame.GetRuxScaleMix() == kBothPluSets)
        HideFieldsShownIn(set, frame.FieldDefs(command.set == FieldDefMap::Plu ? FieldDefMap::Plu2 : FieldDefMap::Plu));
    // The save says itself when it fails, and leaves its file as it was: the log then has no change.
    if (frame.SaveGeneralSetup(frame.GetGeneralSetupPath()) && command.logSubject != 0)
        frame.EventLog().LogSetupModified(command.logSubject, {});
    // Returns true once the edits are taken, even if the save failed.
    return true;
}

}  // namespace varnel
