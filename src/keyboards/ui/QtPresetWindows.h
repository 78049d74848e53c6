// The preset lists' windows on screen: the two list dialogs and the editors of index, Tarn and memo
// keyboards, each editor on a copy of the keyboard, the key dialogs ("Edit Index Preset Key", "Edit
// Index Preset Keys") opened from its grid.
#pragma once

#include "keyboards/FamilyKeyboardLists.h"
#include "keyboards/edit/PresetListForm.h"
#include "keyboards/edit/VmPresetKeyForm.h"
#include "platform/CodePage.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>

namespace varnel {

// What the VM preset editor needs of the site besides the list's: what its key dialog reads and picks
// from, and its Save, which stores the scale's keyboard (true once stored) and (on line) sends it.
struct VmEditorSite {
    const VmKeySources& keys;
    VmKeyPickers pickers;
    std::function<bool(std::uint16_t scaleId, const CVmKeyboard& keyboard)> store;
    std::function<bool()> canUseOnlineComms;
    std::function<void(std::uint16_t scaleId)> queueSend;
};

class QtPresetWindows : public IPresetWindows {
public:
    // `stored` holds the keyboards "Copy Kbd." copies from; `maxPlu` bounds the index keys' ranges.
    QtPresetWindows(const FamilyKeyboards& stored, std::uint32_t maxPlu, CodePage codePage, QWidget* parent);

    // The VM preset editor is offered once it has its site.
    void SetVmEditor(VmEditorSite site) { m_vm.emplace(std::move(site)); }
    bool HasVmEditor() const override { return m_vm.has_value(); }
    bool EditVmPresets(const PresetEditorSite& site, CVmKeyboard& keyboard, bool& saved) override;

    bool RunIndexList(IndexPresetListForm& list) override;
    bool RunPresetScaleList(PresetScaleListForm& list) override;
    bool EditIndexPresets(const PresetEditorSite& site, CIndexKeyboard& keyboard) override;
    bool EditTarnPresets(const PresetEditorSite& site, CTarnKeyboard& keyboard) override;
    bool EditMemoPresets(const PresetEditorSite& site, CMemoKeyboard& keyboard) override;

protected:
    // The window the next dialog opens over: the one in front, else the parent.
    QWidget* DialogParent() const;
    CodePage GetCodePage() const { return m_codePage; }
    // A dialog over a form, run over the window in front; true when it ended with OK.
    template <class Dialog, class Form>
    bool Exec(Form& form) const
    {
        Dialog dialog(form, m_codePage, DialogParent());
        return dialog.exec() == QDialog::Accepted;
    }

private:
    const FamilyKeyboards& m_stored;
    std::uint32_t m_maxPlu;
    CodePage m_codePage;
    QWidget* m_parent;
    std::optional<VmEditorSite> m_vm;
};

}  // namespace varnel
