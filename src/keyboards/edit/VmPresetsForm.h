// "Edit VM-8100b/QF Presets": a copy of a family-11 scale's preset keyboard, shown a page of 40 slots
// (5 rows of 8) at a time: page 0 the function keys, page 1 the category keys, pages 2 to 99 the preset
// keys, slot s of page p holding key p x 40 + s. A key covers one cell (Small), two across (Medium)
// or two across and two down (Large); a slot under a larger key holds none. Keys are edited in the key
// dialog (VmPresetKeyForm), deleted, dragged (copied with Ctrl), and laid out in the default key's
// size where the keyboard uses default keys; pages are added and copied, another scale's keys taken
// over; Save stores and sends the keyboard at once.
//
// Kept as the editor works (the reasons the slots' rules hold):
//   (1) the keyboard's keys stay in key-number order;
//   (2) a slot that lies under a larger key holds no key of its own: loading a page removes such keys,
//       and ApplyKeySize clears what a placed key now covers or would overlap;
//   (3) a Large key never starts in column 7 or row 4, a Medium one never in column 7.
#pragma once

#include "keyboards/FamilyKeyboardLists.h"
#include "keyboards/VmKeyboard.h"
#include "keyboards/edit/KeyGridForm.h"
#include "keyboards/edit/PresetEditorSite.h"
#include "keyboards/edit/VmPresetKeyForm.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

// What the editor reads and writes besides its copy.
struct VmPresetsSite {
    PresetEditorSite editor;
    const CVmKeyboardList& stored;  // the keyboards "Copy Kbd." copies from
    const VmKeySources& keys;       // the key setup, the images and what the key dialog reads
    VmKeyPickers pickers;
    // The key dialog over its form (a key's or the default key's); true after OK.
    std::function<bool(VmPresetKeyForm& form)> editKey;
    // "Select Preset Key Page" for the pages 2 to `lastPage`: the page chosen; none when cancelled.
    std::function<std::optional<std::size_t>(std::size_t lastPage)> selectPage;
    // Save: the keyboard becomes the scale's, true once the site setup holds it (a failed save shows
    // its own message); when on-line communication can be used it is then sent.
    std::function<bool(const CVmKeyboard& keyboard)> store;
    std::function<bool()> canUseOnlineComms;
    std::function<void()> queueSend;
};

class VmPresetsForm final : public KeyGridForm {
public:
    static constexpr IntRect kGridUnits{125, 25, 525, 285};
    static constexpr std::size_t kRows = 5;
    static constexpr std::size_t kColumns = 8;
    static constexpr std::size_t kLastPossiblePage = CVmKeyboard::kPages - 1;
    static constexpr MessageId kMsgFunctionPage = 18104;
    static constexpr MessageId kMsgCategoryPage = 18105;
    static constexpr MessageId kMsgCategoryName = 18158;
    static constexpr MessageId kMsgNoKeyboard = 31536;
    static constexpr MessageId kMsgSending = 31540;
    static constexpr MessageId kMsgUnsaved = 61414;
    static constexpr MessageId kMsgDeleteAll = 61459;

    // Key sizes as stored.
    static constexpr std::uint16_t kLarge = 1;
    static constexpr std::uint16_t kMedium = 2;
    static constexpr std::uint16_t kSmall = 3;

    VmPresetsForm(const CVmKeyboard& keyboard, VmPresetsSite site);

    const CVmKeyboard& GetKeyboard() const { return m_keyboard; }
    const PresetEditorSite& GetSite() const { return m_site.editor; }
    bool IsChanged() const { return m_changed; }
    bool WasSaved() const { return m_saved; }

    // The page list: the function keys, the category keys and "Preset Key Page 2" to the last page.
    std::vector<std::string> GetPageNames() const;
    std::size_t GetPage() const { return m_page; }
    void SelectPage(std::size_t page);
    bool IsCopyPageEnabled() const { return m_page >= 2; }
    bool IsAddPageEnabled() const { return m_lastPage < kLastPossiblePage; }

    // What a slot shows: nothing for a slot under a larger key; else its cell and text rectangles
    // (in window pixels, spanning the cells of its size), colours (0x00BBGGRR), text and font, and
    // image. A default key shows the default key's colours alone, as an empty slot does.
    struct Cell {
        std::size_t slot = 0;
        IntRect rect;
        IntRect textRect;
        bool focus = false;
        std::uint32_t background = 0xFFFFFF;
        std::uint32_t textColour = 0;
        std::string text;  // lines joined by CR LF
        std::uint8_t font = 1;
        std::uint16_t image = 0;
    };
    std::vector<Cell> GetCells() const;
    // The bitmap of an image of the site; null for a number the site has none of.
    const CDib* FindImage(std::uint16_t number) const;

    // The key in a slot of the page shown; null for an empty slot.
    const CVmKey* KeyInSlot(std::size_t slot) const;

    std::string GetCellLabel(std::size_t cell) const override;
    void EditFocusKey() override;
    void DeleteFocusKey() override;
    // "Delete &All", after 61459.
    void DeleteAll();
    // "Default Key".
    void EditDefaultKey();
    // "Add Page": false with 100 pages.
    bool AddPage();
    // "Copy Page...": a preset page chosen onto the page shown.
    void CopyPage();
    // "Copy Kbd.".
    void CopyKeyboard();
    // "Save": a keyboard the site setup could not keep stays changed and is not sent.
    void Save();
    // OK: true closes; the caller then stores and sends the keyboard.
    bool OnOK();
    // Cancel: 61414 while changed (Yes acts as OK); none keeps the dialog open, else whether it closes
    // with OK.
    std::optional<bool> OnCancel();

protected:
    void Move(KbdNavigation move) override;
    std::size_t FocusOwner(std::size_t cell) const override;
    bool CanDrag(std::size_t cell) const override;
    void DropKey(std::size_t source, std::size_t target, bool copy) override;

private:
    using PageSizes = VmPageSizes;
    std::uint16_t KeyNumber(std::size_t slot) const
    {
        return static_cast<std::uint16_t>(m_page * CVmKeyboard::kSlots + slot);
    }
    static std::uint16_t SizeOf(const CVmKey& key);
    PageSizes SizesOfPage(std::size_t page) const;
    // Removes the keys of the page that lie under larger keys (2).
    void LoadPageSlots();
    void ApplyKeySize(std::size_t slot, std::uint16_t size);
    void RefillDefaultKeys();
    void AddDefaultKeys(std::size_t page);
    void BuildCategoryList();
    void BuildImageMap();
    void RemoveKey(std::uint16_t keyNumber);
    void ResetLastPage();
    // The key dialog over a key's values; the values after OK.
    std::optional<VmKeyValues> RunKeyDialog(VmPresetKeyForm::Kind kind, const VmKeyValues& values,
                                            const VmKeyPlace& place, bool noGroup);
    bool PageHoldsGroupKey() const;

    CVmKeyboard m_keyboard;
    VmPresetsSite m_site;
    std::size_t m_page = 0;
    std::size_t m_lastPage = 2;
    bool m_changed = false;
    bool m_saved = false;
    VmCategories m_categories;
    std::map<std::uint16_t, CDib> m_images;
};

}  // namespace varnel
