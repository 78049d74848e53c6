// The image dialog (CEditImageDlg, template 331) on screen over EditImageForm: "Name", "Image No.",
// the preview and the size lines. OK applies the form and closes only when it took the number.
#pragma once

#include "keyboards/edit/EditImageForm.h"
#include "platform/CodePage.h"

#include <QDialog>

namespace varnel {

class CEditImageDlg final : public QDialog {
    Q_OBJECT
public:
    CEditImageDlg(EditImageForm& form, CodePage codePage, QWidget* parent = nullptr);

    void accept() override;

private:
    EditImageForm& m_form;
};

}  // namespace varnel
