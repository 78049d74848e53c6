// Pieces of the settings dialogs.
#include "platform/ui/DialogParts.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

namespace varnel {

QDialogButtonBox* MakeOkCancel(QDialog& dialog, Qt::Orientation orientation)
{
    // The box is parented to the dialog, so Qt deletes it along with the dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, orientation, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
    // Makes OK the button that Enter presses in the dialog.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    // Without these two connections the buttons would emit their signals but never close the
    // dialog with a result.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

QPushButton* MakeButton(QWidget& parent, const QString& text, const char* objectName)
{
    auto* button = new QPushButton(text, &parent);
    button->setObjectName(objectName);
    // A QPushButton in a dialog is auto-default, so while it had focus Enter would press it
    // instead of OK.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* MakeCheckBox(QWidget& parent, const QString& text, const char* objectName, bool checked)
{
    auto* box = new QCheckBox(text, &parent);
    box->setObjectName(objectName);
    box->setChecked(checked);
    return box;
}

QLabel* MakeLabel(QWidget& parent, std::string_view text)
{
    // The size is passed along because a string_view need not end in a null.
    return new QLabel(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), &parent);
}

}  // namespace varnel
