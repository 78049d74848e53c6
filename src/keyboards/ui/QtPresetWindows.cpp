// The preset lists' windows.
#include "keyboards/ui/QtPresetWindows.h"

#include "keyboards/ui/IndexPresetKeyDlg.h"
#include "keyboards/ui/IndexPresetsDlg.h"
#include "keyboards/ui/MemoPresetsDlg.h"
#include "keyboards/ui/PresetListDlgs.h"
#include "keyboards/ui/SelectPresetPageDlg.h"
#include "keyboards/ui/TarnPresetKeysDlg.h"
#include "keyboards/ui/TarnPresetsDlg.h"
#include "keyboards/ui/VmPresetKeyDlg.h"
#include "keyboards/ui/VmPresetsDlg.h"

#include <QApplication>

namespace varnel {

QtPresetWindows::QtPresetWindows(const FamilyKeyboards& stored, std::uint32_t maxPlu, CodePage codePage,
                                 QWidget* parent)
    : m_stored(stored), m_maxPlu(maxPlu), m_codePage(codePage), m_parent(parent)
{
}

// A dialog opened from inside another modal dialog stacks over that dialog instead of the main
// window.
QWidget* QtPresetWindows::DialogParent() const
{
    QWidget* front = QApplication::activeModalWidget();
    return front != nullptr ? front : m_parent;
}

bool QtPresetWindows::RunIndexList(IndexPresetListForm& list) { return Exec<CIndexPresetListDlg>(list); }

bool QtPresetWindows::RunPresetScaleList(PresetScaleListForm& list) { return Exec<CPresetScaleListDlg>(list); }

bool QtPresetWindows::EditIndexPresets(const PresetEditorSite& site, CIndexKeyboard& keyboard)
{
    // The key editor works on a form over the key, and only OK copies the edited key back. Cancel
    // returns false and leaves the key as it was.
    IndexPresetsForm form(keyboard, m_stored.index, site, [this, &site](CIndexKey& key) {
        IndexPresetKeyForm edit(key, m_maxPlu, site.pickPlu);
        if (!Exec<CIndexPresetKeyDlg>(edit)) return false;
        key = edit.GetKey();
        return true;
    });
    // The caller's keyboard is replaced only when the editor ends with OK; Cancel leaves it
    // untouched.
    if (!Exec<CIndexPresetsDlg>(form)) return false;
    keyboard = form.GetKeyboard();
    return true;
}

bool QtPresetWindows::EditTarnPresets(const PresetEditorSite& site, CTarnKeyboard& keyboard)
{
    // A Tarn key is edited as a page of keys in its own dialog, and only OK writes the edited page
    // back.
    TarnPresetsForm form(keyboard, m_stored.tarn, site, [this, &site](CTarnKey& page) {
        TarnPresetKeysForm edit(page, site);
        if (!Exec<CTarnPresetKeysDlg>(edit)) return false;
        page = edit.GetPage();
        return true;
    });
    if (!Exec<CTarnPresetsDlg>(form)) return false;
    keyboard = form.GetKeyboard();
    return true;
}

bool QtPresetWindows::EditMemoPresets(const PresetEditorSite& site, CMemoKeyboard& keyboard)
{
    MemoPresetsForm form(keyboard, m_stored.memo, site);
    if (!Exec<CMemoPresetsDlg>(form)) return false;
    keyboard = form.GetKeyboard();
    return true;
}

bool QtPresetWindows::EditVmPresets(const PresetEditorSite& site, CVmKeyboard& keyboard, bool& saved)
{
    // Saved is cleared first so that it is false on every return, including when there is no VM
    // editor.
    saved = false;
    if (!m_vm) return false;
    // The scale id is copied so that the store and send callbacks capture a value instead of the
    // caller's site.
    const std::uint16_t scaleId = site.scaleId;
    VmPresetsSite vmSite{
        site,
        m_stored.vm,
        m_vm->keys,
        m_vm->pickers,
        [this](VmPresetKeyForm& key) { return Exec<CVmPresetKeyDlg>(key); },
        [this](std::size_t lastPage) -> std::optional<std::size_t> {
            // The page picker starts from the last page and returns the chosen page, or nothing
            // after Cancel.
            SelectPresetPageForm pages(lastPage);
            CSelectPresetPageDlg dialog(pages, DialogParent());
            if (dialog.exec() != QDialog::Accepted) return std::nullopt;
            return pages.GetChosenPage();
        },
        [this, scaleId](const CVmKeyboard& edited) {
            // With no store function a Save counts as stored.
            return !m_vm->store || m_vm->store(scaleId, edited);
        },
        m_vm->canUseOnlineComms,
        [this, scaleId] {
            // The send is queued only when a send function was supplied.
            if (m_vm->queueSend) m_vm->queueSend(scaleId);
        }};
    VmPresetsForm form(keyboard, std::move(vmSite));
    const bool accepted = Exec<CVmPresetsDlg>(form);
    // Saved is read before OK is checked, so a Save made before Cancel is still reported to the
    // caller.
    saved = form.WasSaved();
    if (!accepted) return false;
    keyboard = form.GetKeyboard();
    return true;
}

}  // namespace varnel
