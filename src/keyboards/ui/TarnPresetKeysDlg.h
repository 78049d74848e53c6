// "Edit Index Preset Keys" (dialog 335) over TarnPresetKeysForm: the page's two names in "Key Name"
// (1127 and 1267, 8 characters each), the line shown chosen in "Key Line" (1266, "Line 1" to
// "Line 15") and its 7 keys in the grid; Up and Down in the grid show the line before or after.
#pragma once

#include "keyboards/edit/TarnPresetKeysForm.h"
#include "keyboards/ui/KeyGridDlg.h"

class QComboBox;

namespace varnel {

class CTarnPresetKeysDlg final : public CKeyGridDlg {
    Q_OBJECT
public:
    CTarnPresetKeysDlg(TarnPresetKeysForm& form, CodePage codePage, QWidget* parent = nullptr);

    void accept() override;

private:
    TarnPresetKeysForm& m_form;
    QComboBox* m_lines;
};

}  // namespace varnel
