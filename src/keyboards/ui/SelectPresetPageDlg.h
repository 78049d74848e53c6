// "Select Preset Key Page" (dialog 328) over SelectPresetPageForm: the preset pages in list 1215;
// "Select" (or a double click) closes it with the entry chosen.
#pragma once

#include "keyboards/SelectPresetPageForm.h"

#include <QDialog>

namespace varnel {

class CSelectPresetPageDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CSelectPresetPageDlg(SelectPresetPageForm& form, QWidget* parent = nullptr);
};

}  // namespace varnel
