// "Specify Keyboard Type" (dialog 329) of "Edit keyboard" over KbdSeriesForm: the question and its two
// answers as buttons, either closing the dialog with OK; Cancel leaves no answer.
#pragma once

#include "keyboards/KbdSeriesForm.h"

#include <QDialog>

namespace varnel {

class CKbdSeriesDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CKbdSeriesDlg(KbdSeriesForm& form, QWidget* parent = nullptr);
};

}  // namespace varnel
