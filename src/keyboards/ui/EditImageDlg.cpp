/*
 * Builds the image dialog over a form it references but does not own. Each user edit of the name
 * or number is written straight into the form. The preview and the two size labels are filled
 * once, at construction. OK closes the dialog only when the form's Apply succeeds, so a refused
 * number keeps the dialog open with the user's text in place.
 */
#include "keyboards/ui/EditImageDlg.h"

#include "keyboards/ui/DibPreview.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/NumberEdits.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varnel {

CEditImageDlg::CEditImageDlg(EditImageForm& form, CodePage codePage, QWidget* parent) : QDialog(parent), m_form(form)
{
    setObjectName("editImageDialog");
    setWindowTitle("Image");
    // The name goes through the code page both ways, so the edit shows Unicode while the form
    // keeps code-page text.
    auto* name = new QLineEdit(ToDisplayText(form.GetName(), codePage), this);
    name->setObjectName("name");
    connect(name, &QLineEdit::textEdited, this,
            [this, codePage](const QString& text) { m_form.SetName(FromDisplayText(text, codePage)); });
    auto* number = new QLineEdit(QString::fromStdString(form.GetNumberText()), this);
    number->setObjectName("number");
    // This only limits what can be typed to three digits; whether the number is taken is left to
    // Apply.
    LimitToDigits(*number, 3);
    connect(number, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.SetNumberText(text.toStdString()); });
    auto* preview = new CDibPreview(this);
    preview->SetBitmap(form.GetBitmap());
    auto* size = new QLabel(QString::fromStdString(form.GetSizeText()), this);
    size->setObjectName("size");
    auto* sizeClass = new QLabel(QString::fromStdString(form.GetSizeClassText()), this);
    sizeClass->setObjectName("sizeClass");

    auto* fields = new QFormLayout;
    fields->addRow("Name", name);
    fields->addRow("Image No.", number);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(preview, 1);
    layout->addWidget(size);
    layout->addWidget(sizeClass);
    layout->addWidget(MakeOkCancel(*this));
}

void CEditImageDlg::accept()
{
    if (m_form.Apply()) QDialog::accept();
}

}  // namespace varnel
