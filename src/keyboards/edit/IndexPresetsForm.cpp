// Edit Index Presets.
#include "keyboards/edit/IndexPresetsForm.h"

#include "keyboards/edit/PresetKeyLabels.h"

namespace varnel {

// kSide is passed for both dimensions of the grid, which makes it square.
IndexPresetsForm::IndexPresetsForm(const CIndexKeyboard& keyboard, const CIndexKeyboardList& stored,
                                   PresetEditorSite site, KeyEditor editKey)
    : PresetKeyboardForm(kSide, kSide, kGridUnits, keyboard, stored, std::move(site)), m_editKey(std::move(editKey))
{
}

std::string IndexPresetsForm::GetCellLabel(std::size_t cell) const
{
    // The label comes from the key text together with the site's market.
    return IndexKeyLabel(Working().m_keys.at(cell).m_text, GetSite().market);
}

void IndexPresetsForm::EditFocusKey() { EditCopy(Working().m_keys.at(GetFocusCell()), m_editKey); }

// A default-constructed key is the cleared key.
void IndexPresetsForm::DeleteFocusKey() { Working().m_keys.at(GetFocusCell()) = CIndexKey{}; }

void IndexPresetsForm::DropKey(std::size_t source, std::size_t target, bool copy)
{
    // DropItem gets the same blank key that DeleteFocusKey leaves behind.
    DropItem(Working().m_keys, source, target, copy, CIndexKey{});
}

}  // namespace varnel
