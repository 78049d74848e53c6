// Edit Index Preset Keys.
#include "keyboards/edit/TarnPresetKeysForm.h"

#include "keyboards/edit/PresetKeyLabels.h"
#include "keyboards/edit/PresetKeyboardForm.h"

namespace varnel {

// The grid is one row of kLineKeys cells; m_line picks which keys of the page that row shows, so
// the same seven cells serve every line.
TarnPresetKeysForm::TarnPresetKeysForm(const CTarnKey& page, PresetEditorSite site)
    : KeyGridForm(1, kLineKeys, kGridUnits), m_page(page), m_site(std::move(site))
{
    // The page's names go through the setters, so a longer stored name is already cut to
    // CTarnKey::kMaxName characters here.
    SetFirstName(page.m_firstName);
    SetSecondName(page.m_secondName);
}

void TarnPresetKeysForm::SetLine(std::size_t line)
{
    // A line at or past kLines is ignored and the shown line stays as it was.
    if (line < kLines) m_line = line;
}

void TarnPresetKeysForm::SetFirstName(std::string_view name) { m_firstName = name.substr(0, CTarnKey::kMaxName); }

void TarnPresetKeysForm::SetSecondName(std::string_view name) { m_secondName = name.substr(0, CTarnKey::kMaxName); }

void TarnPresetKeysForm::OnOK()
{
    // Only the names wait for OK; keys are changed in m_page as they are edited.
    m_page.m_firstName = m_firstName;
    m_page.m_secondName = m_secondName;
}

std::string TarnPresetKeysForm::GetCellLabel(std::size_t cell) const
{
    const std::uint32_t plu = m_page.m_keys.at(KeyOfCell(cell));
    return TarnKeyLabel(plu, FindPluName(m_site.plus, plu));
}

void TarnPresetKeysForm::EditFocusKey()
{
    std::uint32_t& key = m_page.m_keys.at(GetFocusKey());
    // The picker starts on the key's current number; a cancelled pick leaves the key unchanged.
    if (const std::optional<std::uint32_t> chosen = m_site.PickPlu(key)) key = *chosen;
}

void TarnPresetKeysForm::DeleteFocusKey() { m_page.m_keys.at(GetFocusKey()) = 0; }

void TarnPresetKeysForm::Move(KbdNavigation move)
{
    // Up and Down stop at the first and last line, and the focus cell is not changed here, so the
    // column stays the same. Other moves go to the grid.
    if (move == KbdNavigation::Up) {
        if (m_line > 0) --m_line;
    } else if (move == KbdNavigation::Down) {
        if (m_line + 1 < kLines) ++m_line;
    } else {
        KeyGridForm::Move(move);
    }
}

void TarnPresetKeysForm::DropKey(std::size_t source, std::size_t target, bool copy)
{
    // Source and target cells are turned into keys of the shown line; 0u is the same empty key
    // value that DeleteFocusKey writes.
    DropItem(m_page.m_keys, KeyOfCell(source), KeyOfCell(target), copy, 0u);
}

}  // namespace varnel
