// The index preset list and the preset scale list.
#include "keyboards/edit/PresetListForm.h"

#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "scaledata/ScaleDataMessages.h"
#include "settings/AppEventLog.h"
#include "settings/MasterScale.h"
#include "settings/UserSetupList.h"

#include <algorithm>
#include <memory>

namespace varnel {
namespace {

constexpr std::string_view kIndexTitle = "Index Presets";
constexpr std::string_view kPresetTitle = "PZ4/Tarn4/VM-8100b/QF Presets";
constexpr std::uint16_t kIndexFamily = 9;

bool IndexKeyInUse(const CIndexKey& key)
{
    // A range counts when either end is non-zero, so a key with no text and only zero ranges is
    // unused.
    return !key.m_text.empty() || std::ranges::any_of(key.m_ranges, [](const CIndexKey::PluRange& range) {
               return range.start != 0 || range.end != 0;
           });
}

// A copy of the scale's stored keyboard, or `fresh` when it has none.
template <class Keyboard>
std::unique_ptr<Keyboard> CopyOrNew(const ScaleKeyboardList<Keyboard>& list, std::uint16_t scaleId, Keyboard fresh)
{
    const typename ScaleKeyboardList<Keyboard>::Ptr stored = list.Find(scaleId);
    // The editor gets its own keyboard, so the stored one is untouched until Store replaces it.
    return std::make_unique<Keyboard>(stored != nullptr ? *stored : std::move(fresh));
}

template <class Values>
std::size_t CountNonZero(const Values& values)
{
    return static_cast<std::size_t>(std::ranges::count_if(values, [](std::uint32_t value) { return value != 0; }));
}

}  // namespace

std::size_t CountKeysInUse(const FamilyKeyboards& keyboards, PresetKeyboard keyboard, std::uint16_t scaleId)
{
    // Each kind reads its own list; a scale with no stored keyboard counts 0.
    switch (keyboard) {
    case PresetKeyboard::Index: {
        const auto found = keyboards.index.Find(scaleId);
        return found != nullptr ? static_cast<std::size_t>(std::ranges::count_if(found->m_keys, IndexKeyInUse)) : 0;
    }
    case PresetKeyboard::Tarn: {
        const auto found = keyboards.tarn.Find(scaleId);
        std::size_t used = 0;
        // A Tarn keyboard's count is the sum of the non-zero keys over all its pages.
        if (found != nullptr)
            for (const CTarnKey& page : found->m_pages) used += CountNonZero(page.m_keys);
        return used;
    }
    case PresetKeyboard::Memo: {
        const auto found = keyboards.memo.Find(scaleId);
        return found != nullptr ? CountNonZero(found->m_keys) : 0;
    }
    case PresetKeyboard::Vm: {
        const auto found = keyboards.vm.Find(scaleId);
        if (found == nullptr) return 0;
        return static_cast<std::size_t>(
            std::ranges::count_if(found->GetKeys(), [](const CVmKey& key) { return key.m_useDefault == 0; }));
    }
    }
    // Reached only for a value outside the four enumerators.
    return 0;
}

PresetListForm::PresetListForm(PresetListSite& site, IPresetWindows& windows, Kind kind,
                               std::vector<std::uint16_t> families, bool byDepartment)
    : m_site(site), m_windows(windows), m_kind(kind)
{
    // Every change is stored at once: the list only closes.
    SetMode(kCloseOnly);
    AddColumn(kMsgColumnName, kColumnPercent);
    AddColumn(kColumnKeys, kColumnPercent);
    // Rows keep the link order of site.scales. The department filter applies only when
    // byDepartment is set and a department is chosen; with no department, every scale of the
    // families is listed.
    for (const CLinkScaleSettings* scale : site.scales) {
        if (std::ranges::find(families, FamilyOf(*scale)) == families.end()) continue;
        if (byDepartment && site.department != nullptr && !site.department->HasScale(scale->m_scaleNo)) continue;
        m_rows.push_back(scale);
    }
}

std::uint16_t PresetListForm::FamilyOf(const CLinkScaleSettings& scale) const
{
    // The site's default family is passed to GetScaleType along with the scale.
    return scale.GetScaleType(m_site.rules.GetGeneralSetup().m_defaultScaleFamily);
}

PresetKeyboard PresetListForm::KeyboardOf(const CLinkScaleSettings& scale) const
{
    const TextRules rules = m_site.rules.GetTextRules();
    // Whether a scale gets index, Tarn, memo or VM keys depends on this list's kind and on the
    // scale under the current text rules.
    return PresetKeyboardOf(m_kind.memoKeyboards, FamilyKeyboardSite{scale, rules});
}

const CLinkScaleSettings* PresetListForm::ScaleOfRow(int index) const
{
    // Negative or past-the-end indices give null, and every caller then does nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= m_rows.size()) return nullptr;
    return m_rows[static_cast<std::size_t>(index)];
}

bool PresetListForm::GetRowText(int index, std::vector<std::string>& texts)
{
    const CLinkScaleSettings* scale = ScaleOfRow(index);
    if (scale == nullptr) return false;
    // The count is read from the stored keyboards each time the row is drawn, so a store or delete
    // shows on the next redraw.
    const std::size_t used = CountKeysInUse(m_site.keyboards, KeyboardOf(*scale), scale->m_scaleNo);
    texts.push_back(scale->m_name);
    texts.push_back(FormatMessage(kMsgKeysUsed, static_cast<int>(used)));
    return true;
}

void PresetListForm::InitList(int& /*selIndex*/)
{
    Surface().SetTitle(m_kind.title);
    Surface().ShowButton(ListButton::Add, false);
    // In picking mode Edit and Delete are hidden, so the delete right is not checked.
    if (GetMode() == kPick) {
        Surface().ShowButton(ListButton::Edit, false);
        Surface().ShowButton(ListButton::Delete, false);
        return;
    }
    AllowButton(ListButton::Delete, m_site.rules.HasTableAccess(m_kind.table, AccessDelete));
}

void PresetListForm::OnSelChange(int index)
{
    // Edit is enabled only for a selected scale whose keyboard kind has an editor; a VM scale
    // needs HasVmEditor.
    if (GetMode() == kPick) return;
    const CLinkScaleSettings* scale = ScaleOfRow(index);
    AllowButton(ListButton::Edit, scale != nullptr && CanEdit(*scale));
}

bool PresetListForm::CanEdit(const CLinkScaleSettings& scale) const
{
    return KeyboardOf(scale) != PresetKeyboard::Vm || m_windows.HasVmEditor();
}

PresetEditorSite PresetListForm::EditorSite(const CLinkScaleSettings& scale,
                                            std::function<std::optional<std::uint16_t>()> pickScale) const
{
    const std::uint16_t family = FamilyOf(scale);
    // The count covers every scale on the links, not just this list's rows, and includes the scale
    // itself. Two family-9 scales give 2, so "Copy Kbd." is offered.
    const auto sameFamily = std::ranges::count_if(
        m_site.scales, [&](const CLinkScaleSettings* other) { return FamilyOf(*other) == family; });
    PresetEditorSite site;
    site.scaleId = scale.m_scaleNo;
    site.scaleName = scale.m_name;
    site.market = m_site.rules.GetGeneralSetup().m_market;
    site.plus = m_site.plus;
    site.pickPlu = m_site.pickPlu;
    site.offersCopy = sameFamily > 1;
    site.pickScale = std::move(pickScale);
    return site;
}

bool PresetListForm::EditItem(int& index, bool& /*inserted*/)
{
    const CLinkScaleSettings* scale = ScaleOfRow(index);
    // CanEdit is checked again because EditItem can be reached without a selection change having
    // enabled Edit.
    return scale != nullptr && CanEdit(*scale) && Edit(*scale);
}

template <class Keyboard, class Editor>
bool PresetListForm::EditAndStore(ScaleKeyboardList<Keyboard>& list, const CLinkScaleSettings& scale, Keyboard fresh,
                                  const Editor& edit)
{
    // A scale with no stored keyboard is edited starting from fresh. A cancelled editor returns
    // before anything is stored.
    std::unique_ptr<Keyboard> copy = CopyOrNew(list, scale.m_scaleNo, std::move(fresh));
    if (!edit(*copy)) return false;
    // The right is checked only after the editor ends with OK; without it the edited copy is
    // dropped.
    if (!CheckUserPermission(m_site.rules, m_kind.table, AccessUpdate, true)) return false;
    return Store(list, scale, std::move(copy), m_kind.editedLine);
}

template <class Keyboard>
bool PresetListForm::Store(ScaleKeyboardList<Keyboard>& list, const CLinkScaleSettings& scale,
                           std::unique_ptr<Keyboard> keyboard, MessageId line)
{
    // The scale and the log hear only of a keyboard the site setup holds; a failed save shows its own
    // message.
    const auto save = [this] { return !m_site.saveSiteSetup || m_site.saveSiteSetup(); };
    // The lambda counts a missing saveSiteSetup as saved. When the save fails, Store returns
    // before queueing or logging.
    if (!list.ReplaceKeyboardIfSaved(scale.m_scaleNo, std::move(keyboard), save)) return false;
    // The result of queueing is not looked at; the keyboard is already stored.
    if (m_site.queueSend) (void)m_site.queueSend(KeyboardOf(scale), scale.m_scaleNo);
    m_site.log.WriteEvent(EventGeneral, FormatMessage(line, scale.m_name.c_str()));
    return true;
}

bool PresetListForm::Edit(const CLinkScaleSettings& scale)
{
    const std::uint16_t family = FamilyOf(scale);
    // The picker is bound to this scale's family; only PresetScaleListForm uses it, and
    // IndexPresetListForm ignores it.
    const PresetEditorSite site = EditorSite(scale, [this, family] { return PickScaleOf(family); });
    FamilyKeyboards& keyboards = m_site.keyboards;
    switch (KeyboardOf(scale)) {
    case PresetKeyboard::Index:
        return EditAndStore(keyboards.index, scale, CIndexKeyboard{},
                            [&](CIndexKeyboard& copy) { return m_windows.EditIndexPresets(site, copy); });
    case PresetKeyboard::Tarn:
        return EditAndStore(keyboards.tarn, scale, CTarnKeyboard{},
                            [&](CTarnKeyboard& copy) { return m_windows.EditTarnPresets(site, copy); });
    case PresetKeyboard::Memo:
        // A memo keyboard made for a scale without one is sized for the site's market.
        return EditAndStore(keyboards.memo, scale, CMemoKeyboard(site.market),
                            [&](CMemoKeyboard& copy) { return m_windows.EditMemoPresets(site, copy); });
    case PresetKeyboard::Vm: {
        bool saved = false;
        // The VM editor may store the keyboard itself even when it ends without OK, so both
        // results refresh the row.
        const bool stored = EditAndStore(keyboards.vm, scale, CVmKeyboard{},
                                         [&](CVmKeyboard& copy) { return m_windows.EditVmPresets(site, copy, saved); });
        // A keyboard saved from the editor shows its keys in the row too.
        return stored || saved;
    }
    }
    return false;
}

bool PresetListForm::DeleteItem(int index)
{
    const CLinkScaleSettings* scale = ScaleOfRow(index);
    if (scale == nullptr) return false;
    // The user confirms first; the delete right is checked only after OK.
    if (ShowMessage(kMsgDeleteKeys, MessageButtons::OkCancel) != MessageAnswer::Ok) return false;
    if (!CheckUserPermission(m_site.rules, m_kind.table, AccessDelete, true)) return false;
    // The scale keeps its row, its count now 0, or as it was when the site setup could not keep the
    // change (which the failed save said).
    (void)StoreEmptied(*scale);
    return false;
}

bool PresetListForm::StoreEmptied(const CLinkScaleSettings& scale)
{
    const std::uint16_t id = scale.m_scaleNo;
    FamilyKeyboards& keyboards = m_site.keyboards;
    const MessageId line = m_kind.deletedLine;
    switch (KeyboardOf(scale)) {
    // Index and Tarn keyboards are replaced outright by default-constructed ones.
    case PresetKeyboard::Index: return Store(keyboards.index, scale, std::make_unique<CIndexKeyboard>(), line);
    case PresetKeyboard::Tarn: return Store(keyboards.tarn, scale, std::make_unique<CTarnKeyboard>(), line);
    case PresetKeyboard::Memo: {
        // The memo keyboard keeps its length and only has every key set to 0, so 280 keys stay 280
        // empty keys. A scale with no keyboard gets one sized for the market.
        auto memo = CopyOrNew(keyboards.memo, id, CMemoKeyboard(m_site.rules.GetGeneralSetup().m_market));
        std::ranges::fill(memo->m_keys, 0u);
        return Store(keyboards.memo, scale, std::move(memo), line);
    }
    case PresetKeyboard::Vm: {
        // The default key's colours and size stay the keyboard's.
        auto vm = CopyOrNew(keyboards.vm, id, CVmKeyboard{});
        vm->RemoveAll();
        return Store(keyboards.vm, scale, std::move(vm), line);
    }
    }
    return false;
}

bool PresetListForm::OnSelect(int index)
{
    const CLinkScaleSettings* scale = ScaleOfRow(index);
    if (scale == nullptr) return false;
    // Read by the list that started the picker, through GetChosenScale, after the dialog closes.
    m_chosen = scale->m_scaleNo;
    return true;
}

IndexPresetListForm::IndexPresetListForm(PresetListSite& site, IPresetWindows& windows)
    : PresetListForm(site, windows, {kIndexTitle, kTable, false, kMsgEdited, kMsgDeleted}, {kIndexFamily}, false)
{
}

std::optional<std::uint16_t> IndexPresetListForm::PickScaleOf(std::uint16_t /*family*/) const
{
    // A separate list on the same site and windows runs in picking mode; its choice is read only
    // when its dialog ends with OK.
    IndexPresetListForm picker(Site(), Windows());
    picker.SetMode(kPick);
    if (!Windows().RunIndexList(picker)) return std::nullopt;
    return picker.GetChosenScale();
}

PresetScaleListForm::PresetScaleListForm(PresetListSite& site, IPresetWindows& windows,
                                         std::vector<std::uint16_t> families)
    : PresetListForm(site, windows, {kPresetTitle, kTable, true, kMsgEdited, kMsgDeleted}, std::move(families), true)
{
}

std::optional<std::uint16_t> PresetScaleListForm::PickScaleOf(std::uint16_t family) const
{
    // Only the scales of the edited scale's family are offered to copy from.
    PresetScaleListForm picker(Site(), Windows(), {family});
    picker.SetMode(kPick);
    if (!Windows().RunPresetScaleList(picker)) return std::nullopt;
    return picker.GetChosenScale();
}

}  // namespace varnel
