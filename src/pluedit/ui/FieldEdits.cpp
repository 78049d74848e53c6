// The field input controls.
#include "pluedit/ui/FieldEdits.h"

#include "db/plu/FieldChoices.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/NumberEdits.h"
#include "pluedit/NumEditFilter.h"

#include <QSignalBlocker>

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

namespace varnel {

// The blocker keeps clear, addItem and setCurrentIndex from emitting index-change signals to
// listeners, and it lifts on return. An index of -1 leaves no item selected.
void ShowChoices(QComboBox& combo, const FieldChoices& choices, CodePage codePage)
{
    const QSignalBlocker quiet(combo);
    combo.clear();
    for (const std::string& item : choices.items) combo.addItem(ToDisplayText(item, codePage));
    combo.setCurrentIndex(choices.selected ? static_cast<int>(*choices.selected) : -1);
}

// -1, which means no item or an empty combo, becomes nullopt.
std::optional<std::size_t> ChosenIndex(const QComboBox& combo)
{
    const int index = combo.currentIndex();
    return index < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(index));
}

// ActiveWindowFocusReason comes when another window, such as a message box, takes over;
// PopupFocusReason comes when a drop list or menu opens. Every other reason, such as Tab, a click
// or OtherFocusReason, counts as a move within the window.
bool IsFocusMovedWithinWindow(const QFocusEvent& event)
{
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

namespace {

// A right click the host takes is the host's; otherwise the control behaves as it would.
template <class Base>
bool TakeRightClick(QMouseEvent& event, IFieldEditHost& host, Base& control, const CLabProp& definition)
{
    // Only the right button is offered to the host. When the host declines, the caller runs the
    // base handler.
    if (event.button() != Qt::RightButton || !host.OnRightButton(control, definition)) return false;
    event.accept();
    return true;
}

}  // namespace

CNumEdit::CNumEdit(const CLabProp& definition, IFieldEditHost& host, QWidget* parent)
    : QLineEdit(parent), m_definition(definition), m_host(host), m_separator(NumEditSeparator(definition))
{
}

void CNumEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Typed characters pass the filter; shortcuts (the paste among them) and keys that type none
    // (arrows, Delete, Tab) pass as they are.
    if (TypesText(*event) && text.size() == 1) {
        const char16_t typed = text.at(0).unicode();
        // Non-ASCII is refused before the narrowing cast to char, which would otherwise change the
        // character. Accepting the event swallows the key.
        if (typed > 0x7F || !NumEditAccepts(m_separator, static_cast<char>(typed))) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The base handler runs first, so the edit has lost the focus before the host may put it back.
    if (IsFocusMovedWithinWindow(*event)) m_host.UpdateFromEdit(*this);
}

void CNumEdit::mousePressEvent(QMouseEvent* event)
{
    // Whether the press was taken is kept so that the context menu event that follows can be
    // swallowed.
    m_rightTaken = TakeRightClick(*event, m_host, *this, m_definition);
    if (!m_rightTaken) QLineEdit::mousePressEvent(event);
}

void CNumEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The exchange resets the flag, so only the one menu after a taken click is suppressed.
    if (std::exchange(m_rightTaken, false))
        event->accept();
    else
        QLineEdit::contextMenuEvent(event);
}

CPluCombo::CPluCombo(const CLabProp& definition, IFieldEditHost& host, QWidget* parent)
    : QComboBox(parent), m_definition(definition), m_host(host)
{
}

void CPluCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // Same hand-off as CNumEdit: only a focus move within the window commits the combo.
    if (IsFocusMovedWithinWindow(*event)) m_host.UpdateFromCombo(*this);
}

void CPluCombo::mousePressEvent(QMouseEvent* event)
{
    m_rightTaken = TakeRightClick(*event, m_host, *this, m_definition);
    if (!m_rightTaken) QComboBox::mousePressEvent(event);
}

void CPluCombo::contextMenuEvent(QContextMenuEvent* event)
{
    if (std::exchange(m_rightTaken, false))
        event->accept();
    else
        QComboBox::contextMenuEvent(event);
}

}  // namespace varnel
