// What the editors of a whole family-9 keyboard share on their key grid (index keys, memo keys, Tarn
// pages): the working copy of the keyboard, the editor's site, and "Copy Kbd.", which takes the
// keyboard of the scale picked in the preset list, or an empty one when that scale has none.
#pragma once

#include "keyboards/FamilyKeyboardLists.h"
#include "keyboards/edit/KeyGridForm.h"
#include "keyboards/edit/PresetEditorSite.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

namespace varnel {

// The item at `source` dropped on `target` of a keyboard's items; the source emptied unless `copy`.
template <class Items, class Item>
void DropItem(Items& items, std::size_t source, std::size_t target, bool copy, const Item& empty)
{
    items.at(target) = items.at(source);
    if (!copy) items.at(source) = empty;
}

// An item edited in a dialog on a copy: taken back only when the dialog ends with OK (true).
template <class Item>
void EditCopy(Item& item, const std::function<bool(Item&)>& edit)
{
    Item edited = item;
    if (edit && edit(edited)) item = std::move(edited);
}

template <class Keyboard>
class PresetKeyboardForm : public KeyGridForm {
public:
    const Keyboard& GetKeyboard() const { return m_keyboard; }
    const PresetEditorSite& GetSite() const { return m_site; }

    // "Copy Kbd.": false when nothing was picked.
    bool CopyKeyboard()
    {
        const std::optional<std::uint16_t> source = m_site.PickCopySource();
        if (!source) return false;
        const typename ScaleKeyboardList<Keyboard>::Ptr keyboard = m_stored.Find(*source);
        TakeKeyboard(keyboard != nullptr ? *keyboard : EmptyKeyboard());
        return true;
    }

protected:
    PresetKeyboardForm(std::size_t rows, std::size_t columns, const IntRect& dialogUnits, const Keyboard& keyboard,
                       const ScaleKeyboardList<Keyboard>& stored, PresetEditorSite site)
        : KeyGridForm(rows, columns, dialogUnits), m_keyboard(keyboard), m_stored(stored), m_site(std::move(site))
    {
    }

    Keyboard& Working() { return m_keyboard; }
    const Keyboard& Working() const { return m_keyboard; }
    // The keyboard the editor works on from now; an editor fits it to itself.
    virtual void TakeKeyboard(const Keyboard& keyboard) { m_keyboard = keyboard; }
    virtual Keyboard EmptyKeyboard() const { return Keyboard{}; }

private:
    Keyboard m_keyboard;
    const ScaleKeyboardList<Keyboard>& m_stored;
    PresetEditorSite m_site;
};

}  // namespace varnel
