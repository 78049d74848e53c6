/*
 * Builds the on-screen menus from `MenuNode` trees, taking each command's `QAction` from the
 * `CommandTable` and relabelling it every time a menu is filled, so that one shared action carries
 * the command's text, state and keys. `FillMenu` clears a menu and rebuilds it recursively, and
 * `MainFrameWindow` calls it both when the bar is rebuilt and again just before each top-level
 * menu shows. `RegisterWindowCommands` walks a window's bar and registers the commands that window
 * owns. `ApplyAccelerators` resets the keys of every command in the accelerator tables and
 * attaches the actions to the window so the keys work with no menu open.
 */
#include "app/ui/MenuBars.h"


#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <map>

namespace varnel {
namespace {

QString MenuText(const std::string& text) { return QString::fromStdString(text); }

// The open child windows in the order they opened, numbered, the active one checked; choosing one
// brings it to the front.
void AddChildWindows(QMenu& menu, QMdiArea* children)
{
    if (children == nullptr) return;
    const QList<QMdiSubWindow*> windows = children->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) return;
    menu.addSeparator();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* child = windows[i];
        // The first nine items get mnemonics &1 to &9; later ones show plain numbers, for example
        // index 9 shows "10".
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QString::number(i + 1);
        QAction* item = menu.addAction(QStringLiteral("%1 %2").arg(number, child->windowTitle()));
        item->setObjectName(QStringLiteral("childWindow%1").arg(i + 1));
        item->setCheckable(true);
        item->setChecked(child == children->activeSubWindow());
        // `QPointer` becomes null if the child closes while the menu still lists it, and the
        // trigger then does nothing.
        QObject::connect(item, &QAction::triggered, children, [children, chosen = QPointer(child)] {
            if (chosen == nullptr) return;
            if (chosen->isMinimized()) chosen->showNormal();
            children->setActiveSubWindow(chosen);
        });
    }
}

}  // namespace

void FillMenu(QMenu& menu, const MenuNode& node, CommandTable& commands, const std::vector<std::string>& recentFiles,
              QMdiArea* children)
{
    // Actions the menu created, such as the child-window items, go with `clear`; command actions
    // are only removed from the menu.
    menu.clear();
    // Submenus of an earlier filling go with it.
    for (QMenu* old : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
    for (const MenuNode& item : node.children) {
        switch (item.kind) {
        case MenuNode::Kind::Separator: menu.addSeparator(); break;
        case MenuNode::Kind::Popup: {
            auto* submenu = new QMenu(MenuText(item.label), &menu);
            FillMenu(*submenu, item, commands, recentFiles, children);
            menu.addMenu(submenu);
            break;
        }
        case MenuNode::Kind::RecentFiles:
            // Capped because only `kRecentFileCount` recent-file commands are registered.
            for (std::size_t i = 0; i < recentFiles.size() && i < kRecentFileCount; ++i) {
                QAction* action = commands.Action(kFirstRecentFileCommand + static_cast<std::uint32_t>(i));
                action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(recentFiles[i])));
                menu.addAction(action);
            }
            break;
        case MenuNode::Kind::ChildWindows: AddChildWindows(menu, children); break;
        case MenuNode::Kind::Command: {
            QAction* action = commands.Action(item.command);
            action->setText(MenuText(item.label));
            menu.addAction(action);
            break;
        }
        }
    }
}

QString MenuObjectName(const std::string& label)
{
    QString name;
    // Only letters and digits are kept, lowercased: "&Window" gives "windowMenu".
    for (const QChar c : MenuText(label))
        if (c.isLetterOrNumber()) name += c.toLower();
    return name + QStringLiteral("Menu");
}

void RegisterWindowCommands(CommandTable& commands, MenuWindow window, const std::function<void(std::uint32_t)>& run,
                            const std::function<CommandState(std::uint32_t)>& state)
{
    ForEachMenuItem(MenuBarOf(window), [&](const MenuNode& item) {
        // Only command items marked `windowOwn` are registered for the window; all other commands
        // are registered elsewhere.
        if (item.kind != MenuNode::Kind::Command || !item.windowOwn) return;
        const std::uint32_t command = item.command;
        commands.RegisterFor(
            window, command, MenuText(item.label), [run, command] { run(command); },
            [state, command] { return state(command); });
    });
}

void ApplyAccelerators(CommandTable& commands, QWidget& window, MenuWindow active)
{
    std::map<std::uint32_t, QList<QKeySequence>> keys;
    for (const int each : {128, 156})
        for (const Accelerator& accelerator : AcceleratorTable(each)) keys[accelerator.command];
    for (const Accelerator& accelerator : AcceleratorsFor(active))
        keys[accelerator.command].push_back(QKeySequence(QString::fromLatin1(accelerator.keys)));
    for (const auto& [command, sequences] : keys) {
        QAction* action = commands.Action(command);
        action->setShortcuts(sequences);
        // Added only once, so repeated calls do not stack duplicate actions on the window.
        if (!window.actions().contains(action)) window.addAction(action);
    }
}

}  // namespace varnel
