// "Edit Memo Presets": a copy of the memo keyboard of a family-9 scale, shown a page of 28 keys (4 by
// 7) at a time: page p's cell c is key 28 p + c. Taiwan's keyboards of 56 keys have two pages, chosen
// with the "Page 1" and "Page 2" radios; the other markets' 280 keys have ten, chosen in the page box.
// A key is a PLU number picked in the PLU picker, cleared, or dragged onto another key of the page;
// "Copy Kbd." takes the keys of another scale's memo keyboard.
//
// A keyboard shorter than its market's (one stored with 56 keys, say) is filled up with empty keys,
// so that every page shown has its keys.
#pragma once

#include "keyboards/MemoKeyboard.h"
#include "keyboards/edit/PresetKeyboardForm.h"

#include <string>
#include <vector>

namespace varnel {

class MemoPresetsForm final : public PresetKeyboardForm<CMemoKeyboard> {
public:
    static constexpr IntRect kGridUnits{65, 25, 350, 200};
    static constexpr std::size_t kRows = 4;
    static constexpr std::size_t kColumns = 7;
    static constexpr std::size_t kPageKeys = kRows * kColumns;

    MemoPresetsForm(const CMemoKeyboard& keyboard, const CMemoKeyboardList& stored, PresetEditorSite site);

    // Taiwan chooses its two pages with radios; the other markets in the page box ("Page 1" ...).
    bool UsesPageRadios() const;
    std::size_t GetPageCount() const;
    std::vector<std::string> GetPageNames() const;
    std::size_t GetPage() const { return m_page; }
    void SetPage(std::size_t page);
    std::size_t KeyOfCell(std::size_t cell) const { return m_page * kPageKeys + cell; }

    std::string GetCellLabel(std::size_t cell) const override;
    // The PLU picker on the key's number; a PLU chosen becomes the key's.
    void EditFocusKey() override;
    void DeleteFocusKey() override;

protected:
    void DropKey(std::size_t source, std::size_t target, bool copy) override;
    // Filled up to the market's keys.
    void TakeKeyboard(const CMemoKeyboard& keyboard) override;
    CMemoKeyboard EmptyKeyboard() const override { return CMemoKeyboard(GetSite().market); }

private:
    std::size_t m_page = 0;
};

}  // namespace varnel
