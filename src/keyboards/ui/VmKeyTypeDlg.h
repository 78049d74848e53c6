// "Preset Key Type Definition" on screen (keyboards/VmKeyTypeForm.h): "Name" 1004, "Meaning" 1218 (the
// key functions by name, the index being the meaning), "Scale Code" 1219. OK reads the code in 0..255
// (the range message keeps the dialog on the edit) and waits for a meaning.
#pragma once

#include "keyboards/VmKeyTypeForm.h"
#include "platform/CodePage.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace varnel {

class CVmKeyTypeDlg final : public QDialog {
    Q_OBJECT
public:
    CVmKeyTypeDlg(VmKeyTypeForm& form, std::uint16_t market, CodePage codePage, QWidget* parent = nullptr);

    void accept() override;

private:
    VmKeyTypeForm& m_form;
    CodePage m_codePage;
    QLineEdit* m_name;
    QComboBox* m_meaning;
    QLineEdit* m_scaleCode;
    QPushButton* m_ok;
};

}  // namespace varnel
