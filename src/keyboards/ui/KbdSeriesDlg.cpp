// Specify Keyboard Type, layout keyboards or preset keys.
#include "keyboards/ui/KbdSeriesDlg.h"

#include "platform/ui/DialogParts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

CKbdSeriesDlg::CKbdSeriesDlg(KbdSeriesForm& form, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("kbdSeriesDialog"));
    setWindowTitle(QStringLiteral("Specify Keyboard Type"));
    auto* answers = new QHBoxLayout;
    // Each answer button carries its index in kAnswers as the answer. The one equal to
    // kLayoutKeyboards is named layoutKeyboards, and every other one is named presetKeys.
    for (std::size_t entry = 0; entry < KbdSeriesForm::kAnswers.size(); ++entry) {
        const auto answer = static_cast<std::uint16_t>(entry);
        const std::string_view caption = KbdSeriesForm::kAnswers.at(entry);
        QPushButton* button = MakeButton(*this, QString::fromLatin1(caption.data(), static_cast<int>(caption.size())),
                                         answer == KbdSeriesForm::kLayoutKeyboards ? "layoutKeyboards" : "presetKeys");
        // The answer is recorded in the form before the dialog is accepted, so a caller that sees
        // Accepted finds it set. The form is captured by reference and must outlive the dialog.
        connect(button, &QPushButton::clicked, this, [this, &form, answer] {
            form.Answer(answer);
            accept();
        });
        answers->addWidget(button);
    }
    // Cancel is the only standard button; it rejects without touching the form.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    const std::string_view question = KbdSeriesForm::kQuestion;
    // The question, like the captions, is read as Latin-1 text.
    layout->addWidget(new QLabel(QString::fromLatin1(question.data(), static_cast<int>(question.size())), this));
    layout->addLayout(answers);
    layout->addWidget(buttons);
}

}  // namespace varnel
