// Number edits.
#include "platform/ui/NumberEdits.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace varnel {
namespace {

// This event filter is a child of the edit and dies with it. It swallows a typing key press that
// would push the edit past m_maxLength.
class TypingLimitFilter final : public QObject {
public:
    TypingLimitFilter(QLineEdit& edit, std::size_t maxLength) : QObject(&edit), m_maxLength(maxLength)
    {
        edit.installEventFilter(this);
    }

    void SetMaxLength(std::size_t maxLength) { m_maxLength = maxLength; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* edit = qobject_cast<const QLineEdit*>(watched);
        // Returning false lets every other event, pastes and drops included, reach the edit.
        if (edit == nullptr || event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (!TypesText(key)) return false;
        // Selected text is replaced by the key, so it does not count. Example: with limit 6 and
        // "123456" with "56" selected, typing "7" gives 4+1=5, which is let through.
        const qsizetype kept = edit->text().size() - edit->selectedText().size();
        return static_cast<std::size_t>(kept + key.text().size()) > m_maxLength;
    }

private:
    std::size_t m_maxLength;
};

}  // namespace

bool TypesText(const QKeyEvent& key)
{
    const QString text = key.text();
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    return !text.isEmpty() && text.front().isPrint() && modifiers != Qt::ControlModifier &&
           modifiers != (Qt::ControlModifier | Qt::ShiftModifier);
}

void LimitTyping(QLineEdit& edit, std::size_t maxLength)
{
    // Reuses a filter from an earlier call, so a second call changes the limit instead of adding
    // another filter.
    for (QObject* child : edit.children()) {
        if (auto* filter = dynamic_cast<TypingLimitFilter*>(child)) {
            filter->SetMaxLength(maxLength);
            return;
        }
    }
    new TypingLimitFilter(edit, maxLength);
}

void LimitLength(QLineEdit& edit, std::size_t maxLength, EditContent content)
{
    // QLineEdit's own limit also cuts pasted text, which is wanted for text fields only.
    if (content == EditContent::Text) edit.setMaxLength(static_cast<int>(maxLength));
    else LimitTyping(edit, maxLength);
}

void AcceptDigitsOnly(QLineEdit& edit)
{
    edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &edit));
}

void LimitToDigits(QLineEdit& edit, std::size_t maxDigits)
{
    AcceptDigitsOnly(edit);
    LimitTyping(edit, maxDigits);
}

}  // namespace varnel
