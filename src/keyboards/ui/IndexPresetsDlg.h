// "Edit Index Presets" (dialog 314) over IndexPresetsForm: the 6 by 6 grid of index keys.
#pragma once

#include "keyboards/edit/IndexPresetsForm.h"
#include "keyboards/ui/KeyGridDlg.h"

namespace varnel {

class CIndexPresetsDlg final : public CKeyGridDlg {
    Q_OBJECT
public:
    CIndexPresetsDlg(IndexPresetsForm& form, CodePage codePage, QWidget* parent = nullptr);
};

}  // namespace varnel
