// The keyboard windows of the program: the layout editor (CKbdView in a CKbdChildWnd) opened for a
// scale's keyboard or a family's default layout, at most one at a time. Key Template Settings is
// opened on the site's tables and pickers with the editor's 16-colour palette, kept for the session.
// The image list opens on the frame's images (ImageWindows.h); the preset scale list and the index
// preset list run over the frame's family keyboards.
#pragma once

#include "app/KeyboardCommands.h"
#include "keyboards/edit/PresetListForm.h"
#include "keyboards/ui/QtPresetWindows.h"
#include "keyboards/ui/KeyTemplateSettingsDlg.h"

#include <cstdint>
#include <optional>

namespace varnel {

class CMainFrame;
class CVrn3Doc;
class IFrameModel;
class MainFrameWindow;

class KeyboardWindows final : public IKeyboardWindows {
public:
    KeyboardWindows(CMainFrame& frame, IFrameModel& model, MainFrameWindow& window, CVrn3Doc& document);

    bool HasPresetLists() const override { return true; }
    void EditPresetScales() override;
    void EditIndexPresets() override;
    void EditImages() override;
    bool HasImages() const override;
    bool IsKeyboardWindowOpen() const override;
    void BringKeyboardWindowToTop() override;
    bool OpenKeyboardWindow(const KeyboardWindowTarget& target) override;

private:
    // The dialog in front, over which the pickers open.
    QWidget* FrontWindow() const;
    PluPicker PluPickerOverFront();
    PresetListSite MakePresetSite();
    QtPresetWindows MakePresetWindows() const;
    VmKeySources MakeVmKeySources(const CVmKeySetup& keySetup);
    VmEditorSite MakeVmEditorSite(const VmKeySources& keys);
    // Copy Keyboard from's "Select Scale": the number of the keyboard chosen.
    std::optional<std::uint16_t> PickSourceKeyboard(std::uint16_t own, QWidget* parent) const;

    CMainFrame& m_frame;
    IFrameModel& m_model;
    MainFrameWindow& m_window;
    CVrn3Doc& m_document;
    CKeyTemplateSettingsDlg::Palette m_palette{};
};

}  // namespace varnel
