// "Edit Memo Presets" (dialog 312) over MemoPresetsForm: a page of 28 memo keys, the page chosen in
// "Key Page" with the radios "Page 1" (1222) and "Page 2" (1223) in Taiwan, else in the page box
// (1264).
#pragma once

#include "keyboards/edit/MemoPresetsForm.h"
#include "keyboards/ui/KeyGridDlg.h"

namespace varnel {

class CMemoPresetsDlg final : public CKeyGridDlg {
    Q_OBJECT
public:
    CMemoPresetsDlg(MemoPresetsForm& form, CodePage codePage, QWidget* parent = nullptr);
};

}  // namespace varnel
