// "Edit Index Preset Key" (dialog 315) over IndexPresetKeyForm: "Key Text" (1004), "No. Left\nTrim
// Chars" (1187), the five "PLU No. Ranges" rows of "Start" and "End" (1172/1173 ... 1180/1181) and
// "&Select..." (3), which works while a range edit has the focus.
#pragma once

#include "keyboards/edit/IndexPresetKeyForm.h"
#include "platform/CodePage.h"

#include <QDialog>

#include <map>

class QLineEdit;
class QPushButton;

namespace varnel {

class CIndexPresetKeyDlg final : public QDialog {
    Q_OBJECT
public:
    CIndexPresetKeyDlg(IndexPresetKeyForm& form, CodePage codePage, QWidget* parent = nullptr);
    ~CIndexPresetKeyDlg() override;

    void accept() override;

    // The edit of a field (the control ids as object names).
    static int ControlId(IndexPresetKeyForm::Field field);

private:
    QLineEdit* AddEdit(IndexPresetKeyForm::Field field);
    void OnFocusChanged(QWidget* now);

    IndexPresetKeyForm& m_form;
    CodePage m_codePage;
    std::map<IndexPresetKeyForm::Field, QLineEdit*> m_edits;
    QPushButton* m_select = nullptr;
    QMetaObject::Connection m_focusWatch;
};

}  // namespace varnel
