// "Edit Index Presets" of the USA (dialog 334) over TarnPresetsForm: the 12 Tarn pages in a 3 by 4
// grid, each shown by its two names (a word too long for its cell cut with an ellipsis).
#pragma once

#include "keyboards/edit/TarnPresetsForm.h"
#include "keyboards/ui/KeyGridDlg.h"

namespace varnel {

class CTarnPresetsDlg final : public CKeyGridDlg {
    Q_OBJECT
public:
    CTarnPresetsDlg(TarnPresetsForm& form, CodePage codePage, QWidget* parent = nullptr);
};

}  // namespace varnel
