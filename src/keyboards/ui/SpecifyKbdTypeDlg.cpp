// Specify Keyboard Type.
#include "keyboards/ui/SpecifyKbdTypeDlg.h"

#include "platform/ui/DialogParts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

CSpecifyKbdTypeDlg::CSpecifyKbdTypeDlg(const SpecifyKbdTypeForm& form, QWidget* parent) : QDialog(parent)
{
    setObjectName("specifyKbdTypeDialog");
    setWindowTitle("Specify Keyboard Type");
    auto* answers = new QHBoxLayout;
    // Each answer becomes a button that stores its system type and closes with OK. The type is
    // captured by value, so the lambda no longer reads the form after construction.
    const auto addAnswer = [&](const SpecifyKbdTypeForm::Answer& answer, const char* id) {
        QPushButton* button = MakeButton(*this, QString::fromLatin1(answer.caption), id);
        connect(button, &QPushButton::clicked, this, [this, sysType = answer.sysType] {
            m_sysType = sysType;
            accept();
        });
        answers->addWidget(button);
    };
    addAnswer(form.GetFirst(), "1099");
    addAnswer(form.GetSecond(), "1100");
    // The box holds only Cancel, because the two answer buttons act as OK. Rejecting leaves
    // m_sysType at 0.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Which type of keyboard do you wish to  create?", this));
    layout->addLayout(answers);
    layout->addWidget(buttons);
}

}  // namespace varnel
