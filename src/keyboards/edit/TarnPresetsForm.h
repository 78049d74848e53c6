// "Edit Index Presets" of a family-9 scale in the USA: a copy of its Tarn keyboard, the 12 pages in a
// grid of 3 by 4, each page edited in "Edit Index Preset Keys" (TarnPresetKeysForm), emptied, or
// dragged onto another; "Copy Kbd." takes the pages of another scale's Tarn keyboard (all 12 emptied
// when it has none).
#pragma once

#include "keyboards/TarnKeyboard.h"
#include "keyboards/edit/PresetKeyboardForm.h"

#include <functional>

namespace varnel {

class TarnPresetsForm final : public PresetKeyboardForm<CTarnKeyboard> {
public:
    static constexpr IntRect kGridUnits{65, 25, 350, 200};

    // "Edit Index Preset Keys" on the page; true after OK, the page then edited.
    using PageEditor = std::function<bool(CTarnKey& page)>;

    TarnPresetsForm(const CTarnKeyboard& keyboard, const CTarnKeyboardList& stored, PresetEditorSite site,
                    PageEditor editPage);

    std::string GetCellLabel(std::size_t cell) const override;
    bool ElidesLongWords() const override { return true; }
    void EditFocusKey() override;
    // The page's 105 keys become 0 and both its names empty.
    void DeleteFocusKey() override;

protected:
    void DropKey(std::size_t source, std::size_t target, bool copy) override;

private:
    PageEditor m_editPage;
};

}  // namespace varnel
