// Edit Memo Presets.
#include "keyboards/edit/MemoPresetsForm.h"

#include "keyboards/edit/PresetKeyLabels.h"
#include "platform/TextFormat.h"

namespace varnel {
namespace {

constexpr std::uint16_t kMarketTaiwan = 10;

}  // namespace

MemoPresetsForm::MemoPresetsForm(const CMemoKeyboard& keyboard, const CMemoKeyboardList& stored,
                                 PresetEditorSite site)
    : PresetKeyboardForm(kRows, kColumns, kGridUnits, keyboard, stored, std::move(site))
{
    // The qualified call runs this class's version during construction. It pads the working
    // keyboard after the base constructor has set it up.
    MemoPresetsForm::TakeKeyboard(keyboard);
}

void MemoPresetsForm::TakeKeyboard(const CMemoKeyboard& keyboard)
{
    PresetKeyboardForm::TakeKeyboard(keyboard);
    const std::size_t keys = CMemoKeyboard::KeysOnMarket(GetSite().market);
    // Missing keys are padded with 0, the empty key, up to the market's count. A longer list is
    // never cut.
    if (Working().m_keys.size() < keys) Working().m_keys.resize(keys, 0);
}

bool MemoPresetsForm::UsesPageRadios() const { return GetSite().market == kMarketTaiwan; }

// Whole pages of kPageKeys keys only: integer division drops a partial page.
std::size_t MemoPresetsForm::GetPageCount() const { return CMemoKeyboard::KeysOnMarket(GetSite().market) / kPageKeys; }

std::vector<std::string> MemoPresetsForm::GetPageNames() const
{
    std::vector<std::string> names;
    // Pages are named from 1, while SetPage takes them from 0.
    for (std::size_t page = 1; page <= GetPageCount(); ++page) names.push_back(FormatText("Page %zu", page));
    return names;
}

void MemoPresetsForm::SetPage(std::size_t page)
{
    // A page past the market's count is ignored.
    if (page < GetPageCount()) m_page = page;
}

std::string MemoPresetsForm::GetCellLabel(std::size_t cell) const
{
    const std::size_t key = KeyOfCell(cell);
    // Keys are numbered from 1 on their label. A PLU with no name found shows an empty name.
    return MemoKeyLabel(key + 1, FindPluName(GetSite().plus, Working().m_keys.at(key)).value_or(std::string()));
}

void MemoPresetsForm::EditFocusKey()
{
    std::uint32_t& key = Working().m_keys.at(KeyOfCell(GetFocusCell()));
    // The PLU picker opens on the key's current PLU, and a cancel keeps it.
    if (const std::optional<std::uint32_t> chosen = GetSite().PickPlu(key)) key = *chosen;
}

void MemoPresetsForm::DeleteFocusKey() { Working().m_keys.at(KeyOfCell(GetFocusCell())) = 0; }

void MemoPresetsForm::DropKey(std::size_t source, std::size_t target, bool copy)
{
    // Both cells are turned into key indexes through KeyOfCell before DropItem moves or copies the
    // key, with 0 given as the empty value.
    DropItem(Working().m_keys, KeyOfCell(source), KeyOfCell(target), copy, 0u);
}

}  // namespace varnel
