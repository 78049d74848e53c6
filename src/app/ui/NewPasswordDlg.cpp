// The new-password dialog.
#include "app/ui/NewPasswordDlg.h"

#include "platform/ui/CodePageText.h"
#include "settings/LoginForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

// Both edits are created as children of the dialog, so Qt deletes them with it; the constructor
// only builds and lays out the widgets and does not touch the form.
CNewPasswordDlg::CNewPasswordDlg(LoginForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_newPassword(new QLineEdit(this)),
      m_confirmation(new QLineEdit(this))
{
    setObjectName("newPasswordDialog");
    setWindowTitle("Enter New Password");
    // The entry and its confirmation share the masked echo mode and the 12-character cap, so each
    // can hold whatever the other can.
    for (QLineEdit* edit : {m_newPassword, m_confirmation}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(12);
    }
    m_newPassword->setObjectName("newPassword");
    m_confirmation->setObjectName("confirmPassword");
    // A vertical button box, which the horizontal layout below puts to the right of the two
    // fields.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    // OK goes to this class's accept override, not straight to QDialog's, so the form checks the
    // password before the dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewPasswordDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewPasswordDlg::reject);

    auto* fields = new QFormLayout;
    fields->addRow("New password", m_newPassword);
    fields->addRow("Enter again to confirm", m_confirmation);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(buttons);
    // The minimum width follows the font: at an average character width of 7 pixels it is 63 × 7 =
    // 441 pixels.
    setMinimumWidth(fontMetrics().averageCharWidth() * 63);
}

// Converts both fields to the code page's bytes and passes them to the form; the dialog closes
// with Accepted only when ChangePassword returns true.
void CNewPasswordDlg::accept()
{
    std::string entry = FromDisplayText(m_newPassword->text(), m_codePage);
    std::string confirmation = FromDisplayText(m_confirmation->text(), m_codePage);
    if (m_form.ChangePassword(entry, confirmation)) {
        QDialog::accept();
        return;
    }
    // On refusal the dialog stays open and shows both strings as they stand after the call,
    // converted back to display text.
    m_newPassword->setText(ToDisplayText(entry, m_codePage));
    m_confirmation->setText(ToDisplayText(confirmation, m_codePage));
    m_newPassword->setFocus();
}

}  // namespace varnel
