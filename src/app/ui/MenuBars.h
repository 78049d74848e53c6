// The menus on screen, built from the command data: a menu node's commands become the command table's
// actions under the node's labels, its popups submenus, its recent-files item one command per recent
// file ("&1 " and the path), its child-windows item one item per open child window ("&1 " and its
// title) that activates it; the accelerator tables give the actions their keys.
#pragma once

#include "app/MenuCommands.h"
#include "app/ui/CommandTable.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QMdiArea;
class QMenu;
class QWidget;

namespace varnel {

// Replaces the menu's items by the node's; `children` holds the child windows listed (none: no list).
void FillMenu(QMenu& menu, const MenuNode& node, CommandTable& commands, const std::vector<std::string>& recentFiles,
              QMdiArea* children = nullptr);

// The object name of a top-level menu: "&File" is "fileMenu".
QString MenuObjectName(const std::string& label);

// Registers the window's own commands of its menu bar under their labels: `run` carries a command
// out and `state` says whether it is offered and ticked, both in the window that is active.
void RegisterWindowCommands(CommandTable& commands, MenuWindow window, const std::function<void(std::uint32_t)>& run,
                            const std::function<CommandState(std::uint32_t)>& state);

// The same for a window whose view carries its commands out (OnCommand) and answers for them
// (StateOf, with `enabled` and `checked`); without a view they are disabled.
template <class View>
void RegisterViewCommands(CommandTable& commands, MenuWindow window, std::function<View*()> activeView)
{
    RegisterWindowCommands(
        commands, window,
        [activeView](std::uint32_t command) {
            if (View* view = activeView()) view->OnCommand(command);
        },
        [activeView](std::uint32_t command) {
            const View* view = activeView();
            if (view == nullptr) return CommandState{false, std::nullopt};
            const auto state = view->StateOf(command);
            return CommandState{state.enabled, state.checked};
        });
}

// Gives the commands the keys of the active window (AcceleratorsFor), takes every other key of the
// tables 128 and 156 away, and puts the actions on `window` so the keys work while no menu shows them.
void ApplyAccelerators(CommandTable& commands, QWidget& window, MenuWindow active);

}  // namespace varnel
