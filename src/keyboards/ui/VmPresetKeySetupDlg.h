// "VM-8100b/QF Preset Key Setup" on screen (keyboards/VmPresetKeySetupForm.h): per colour row 0 to 15 a
// "Name" edit and a "Color..." button (the dialog's control ids as object names), the first "Preset
// Key Types" list 1237 with "Add..." 122, "Edit..." 1006 and "Delete..." 1002, and the second list 1238
// with 123, 1007 and 1003. A double click on a list edits its entry. The colour dialog, "Preset Key
// Type Definition" and "Set Property Value" open through the editors given (by default the real
// windows), each true on OK.
#pragma once

#include "db/site/PropValue.h"
#include "keyboards/VmPresetKeySetupForm.h"
#include "platform/CodePage.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace varnel {

class CVmPresetKeySetupDlg final : public QDialog {
    Q_OBJECT
public:
    struct Editors {
        std::function<std::optional<std::uint32_t>(std::uint32_t rgb, QWidget* parent)> pickColour;
        std::function<bool(VmKeyTypeForm& form, QWidget* parent)> editKeyType;
        std::function<bool(CPropValue& value, QWidget* parent)> editScaleCode;
    };
    // The real windows, for the store's market and code page.
    static Editors RealEditors(std::uint16_t market, CodePage codePage);

    CVmPresetKeySetupDlg(VmPresetKeySetupForm& form, CodePage codePage, Editors editors, QWidget* parent = nullptr);

private:
    void PickColour(std::size_t row);
    void ShowColour(std::size_t row);
    void EditKeyType(std::optional<std::size_t> row);
    void EditScaleCode(std::optional<std::size_t> row);
    void FillLists(int keyTypeRow, int scaleCodeRow);

    VmPresetKeySetupForm& m_form;
    CodePage m_codePage;
    Editors m_editors;
    std::array<QLabel*, CVmKeySetup::kColours> m_swatches{};
    QListWidget* m_keyTypes;
    QListWidget* m_scaleCodes;
};

}  // namespace varnel
