// The keyboard layout editor on screen over the KbdViewForm it owns: the keysheet drawn to scale at the zoom
// (one twip is logical dpi × zoom / 100 / 1440 pixels, y up on the sheet), the focused key in the
// highlight colours, keys focused and edited by mouse (a drag moves a key, with Ctrl copies it) and
// keyboard, cut, copied and pasted through the desktop's clipboard, the sheet printed and previewed,
// and the dialog bar: "Save", "Close", "Print", "Edit Key", "Delete Key", the "Display" radios
// "Upper", "Lower" and "Keysheet", "Zoom %" (1000) and after "Scale:" the keyboard's title (1469).
// A change repaints only the keys it touched.
//
// Editing a key or the default key opens Key Template Settings through `editKey`, which the caller
// builds (it needs the site's tables and pickers).
#pragma once

#include "keyboards/edit/KbdViewForm.h"
#include "keyboards/ui/KeysheetPainter.h"
#include "pluedit/KeyInputSink.h"

#include <QAbstractScrollArea>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QComboBox;

namespace varnel {

// The clipboard format of a copied key: its two levels as one block (KeyPairBlock.h).
inline constexpr const char* kKbdKeyMimeType = "application/x-varnel-CKbdKey";

// Keys come through a capture edit (object name "keyCapture") that holds the view's focus.
class CKbdView final : public QAbstractScrollArea, private CKeyInputSink {
    Q_OBJECT
public:
    // The dialog's upper and lower key after OK; none after Cancel.
    using KeyEditor = std::function<std::optional<std::array<CKbdKey, 2>>(const KeyTemplateSettingsForm::Key&)>;
    // The stored keyboard Copy Keyboard from takes (the "Select Scale" choice); none: cancelled.
    using SourcePicker = std::function<std::optional<std::uint16_t>()>;
    static constexpr MessageId kMsgDeleteKey = 61450;

    using Look = KeysheetLook;

    CKbdView(std::unique_ptr<KbdViewForm> form, KeyEditor editKey, Look look, QWidget* parent = nullptr);

    KbdViewForm& Form() { return *m_form; }
    const KbdViewForm& Form() const { return *m_form; }

    // The frame's dialog bar, with `title` after "Scale:".
    QWidget* MakeDialogBar(const QString& title);
    void SetSourcePicker(SourcePicker pick) { m_pickSource = std::move(pick); }

    // The commands of the window's menu (KbdCommand) and whether each is offered and ticked.
    void OnCommand(std::uint32_t command);
    KbdCommandState StateOf(std::uint32_t command) const;

    void EditKey();
    void SetDefault();
    void DeleteKey();
    void CutKey();
    void CopyKey();
    void PasteKey();
    void Save();
    void SetZoom(int zoom);
    void SetDisplay(KbdDisplay display);
    void CustomZoom();
    void ClearChanges();
    void DeleteKeyboard();
    void CopyKeyboardFrom();
    void ImportTemplate();
    void ExportText();
    void Print();
    void PrintPreview();

    // The sheet's twips on the viewport at the zoom and scroll.
    SheetMapping Mapping() const;

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void OnSinkKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnSinkChar(std::uint32_t /*ch*/, std::uint32_t /*repeat*/, std::uint32_t /*flags*/) override {}
    void OnSinkCtrlChar(std::uint32_t /*ch*/, std::uint32_t /*repeat*/, std::uint32_t /*flags*/) override {}
    void OnSinkSetFocus() override {}
    void OnSinkKillFocus() override {}
    KeysheetPainter Painter() const;
    bool ClipboardHoldsKey() const;
    void UpdateScrollBars();
    // Repaints what a key's drawing may cover; the focused key after it moved.
    void UpdateKey(std::size_t position);
    void MoveFocus(const std::function<void()>& move);
    void ShowBarState();
    // Everything again: the sheet, its size and the bar.
    void Refresh();

    std::unique_ptr<KbdViewForm> m_form;
    KeyEditor m_editKey;
    SourcePicker m_pickSource;
    Look m_look;
    bool m_dragging = false;
    QButtonGroup* m_displays = nullptr;
    QComboBox* m_zoom = nullptr;
};

}  // namespace varnel
