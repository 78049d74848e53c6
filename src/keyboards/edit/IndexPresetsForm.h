// "Edit Index Presets": a copy of the index keyboard of a family-9 scale outside the USA, its 36 keys
// in a grid of 6 by 6, each key edited in "Edit Index Preset Key" (IndexPresetKeyForm), cleared, or
// dragged onto another; "Copy Kbd." takes the keys of another scale's index keyboard.
#pragma once

#include "keyboards/IndexKeyboard.h"
#include "keyboards/edit/PresetKeyboardForm.h"

#include <functional>

namespace varnel {

class IndexPresetsForm final : public PresetKeyboardForm<CIndexKeyboard> {
public:
    static constexpr IntRect kGridUnits{65, 25, 350, 200};
    static constexpr std::size_t kSide = 6;

    // "Edit Index Preset Key" on the key; true after OK, the key then edited.
    using KeyEditor = std::function<bool(CIndexKey& key)>;

    IndexPresetsForm(const CIndexKeyboard& keyboard, const CIndexKeyboardList& stored, PresetEditorSite site,
                     KeyEditor editKey);

    std::string GetCellLabel(std::size_t cell) const override;
    void EditFocusKey() override;
    // The key loses its ranges, its trim count and its text.
    void DeleteFocusKey() override;

protected:
    void DropKey(std::size_t source, std::size_t target, bool copy) override;

private:
    KeyEditor m_editKey;
};

}  // namespace varnel
