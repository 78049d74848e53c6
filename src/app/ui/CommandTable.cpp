// Actions by command number.
#include "app/ui/CommandTable.h"

#include "app/MenuCommands.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace varnel {

// The timer keeps the tool bars' buttons current between menu openings; the application-wide
// filter refreshes the actions before key shortcuts are matched.
CommandTable::CommandTable(QObject* parent, int toolBarUpdateMs) : QObject(parent)
{
    connect(&m_toolBarTimer, &QTimer::timeout, this, &CommandTable::UpdateActions);
    m_toolBarTimer.start(toolBarUpdateMs);
    // Without an application object no filter is installed, and the actions follow only the timer
    // and menu openings.
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

// A disabled action's key does nothing, so the keys of the accelerator tables (Ctrl or Alt with a
// key, Shift+Insert and Shift+Delete, the function keys) find the commands as they stand now.
bool CommandTable::eventFilter(QObject* watched, QEvent* event)
{
    // ShortcutOverride comes before Qt matches the key against shortcuts, so an action that has
    // just become enabled can still take the key.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Plain letters pass without running every rule; Insert and Delete count with or without
        // Shift, so Shift+Insert and Shift+Delete are covered.
        const bool mayBeShortcut = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0 ||
                                   key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete ||
                                   (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35);
        if (mayBeShortcut) UpdateActions();
    }
    // The base filter returns false, so the event always goes on to its target.
    return QObject::eventFilter(watched, event);
}

// The map's operator[] makes an empty Entry on first request; its action starts disabled with an
// empty handler, which is how an unregistered placeholder behaves.
CommandTable::Entry& CommandTable::EntryFor(std::uint32_t command)
{
    Entry& entry = m_entries[command];
    if (entry.action == nullptr) {
        entry.action = new QAction(this);
        entry.action->setObjectName(QStringLiteral("command%1").arg(command));
        entry.action->setData(command);
        entry.action->setEnabled(false);
        // The meaning is looked up by number when the action fires, so a later Register or a
        // change of active window takes effect without reconnecting.
        connect(entry.action, &QAction::triggered, this, [this, command] {
            const Meaning& current = Current(m_entries.at(command));
            if (current.handler) current.handler();
        });
    }
    return entry;
}

const CommandTable::Meaning& CommandTable::Current(const Entry& entry) const
{
    // A window without its own meaning falls back to the common one, for example any window other
    // than the scheduler for a number only the scheduler registered for itself.
    const auto own = entry.own.find(m_activeWindow);
    return own != entry.own.end() ? own->second : entry.common;
}

QAction* CommandTable::Register(std::uint32_t command, const QString& text, Handler handler, UpdateRule rule,
                                const QKeySequence& shortcut)
{
    Entry& entry = EntryFor(command);
    entry.common = {text, std::move(handler), std::move(rule)};
    // While the active window has its own meaning, the action keeps that text; the common meaning
    // is stored for when another window becomes active.
    if (!IsOwnMeaning(entry)) {
        entry.action->setText(text);
        entry.action->setToolTip(QString(text).remove('&'));
        // The action is enabled at once when it has a handler; the registered rule applies from
        // the next UpdateActions.
        entry.action->setEnabled(static_cast<bool>(entry.common.handler));
    }
    // An empty sequence leaves any shortcut set earlier in place.
    if (!shortcut.isEmpty()) entry.action->setShortcut(shortcut);
    return entry.action;
}

QAction* CommandTable::RegisterFor(MenuWindow window, std::uint32_t command, const QString& text, Handler handler,
                                   UpdateRule rule)
{
    Entry& entry = EntryFor(command);
    entry.own[window] = {text, std::move(handler), std::move(rule)};
    // Re-applying the active window refreshes every action's text and reruns the rules, so the new
    // meaning shows at once.
    if (window == m_activeWindow) SetActiveWindow(window);
    return entry.action;
}

QAction* CommandTable::Action(std::uint32_t command)
{
    return EntryFor(command).action;
}

void CommandTable::SetActiveWindow(MenuWindow window)
{
    m_activeWindow = window;
    for (auto& [command, entry] : m_entries) {
        const Meaning& current = Current(entry);
        // A placeholder that was never registered has no text and keeps whatever a tool bar gave
        // it.
        if (current.text.isEmpty()) continue;
        entry.action->setText(current.text);
        // The tooltip drops the mnemonic ampersand: "E&xit" shows as "Exit".
        entry.action->setToolTip(QString(current.text).remove('&'));
    }
    UpdateActions();
}

MenuState CommandTable::CurrentState() const
{
    MenuState state = m_stateSource ? m_stateSource() : MenuState{};
    // The table's active window always overrides what the source reports.
    state.window = m_activeWindow;
    return state;
}

void CommandTable::UpdateActions()
{
    // The model is read once per pass, not once per command; without a source the data rules are
    // skipped.
    const std::optional<MenuState> state = m_stateSource ? std::optional(CurrentState()) : std::nullopt;
    for (auto& [command, entry] : m_entries) {
        const Meaning& current = Current(entry);
        if (!current.handler) {
            entry.action->setEnabled(false);
            continue;
        }
        // A command without a rule counts as enabled and not checkable.
        CommandState commandState = current.rule ? current.rule() : CommandState{};
        // A window's own meaning answers for itself; the frame's and document's follow the data rule too.
        if (state && !IsOwnMeaning(entry)) {
            // A number absent from the command data keeps only its registered rule's answer.
            if (const CommandDef* data = FindCommand(command); data != nullptr)
                commandState.enabled = commandState.enabled && IsCommandEnabled(*data, *state);
        }
        entry.action->setEnabled(commandState.enabled);
        // A command is a check item only while its rule returns a checked value.
        entry.action->setCheckable(commandState.checked.has_value());
        if (commandState.checked) entry.action->setChecked(*commandState.checked);
    }
}

}  // namespace varnel
