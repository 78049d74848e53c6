// The buttons of a list window that act on the list's current row ("&Edit", "&Delete", "&Set
// Default"), for windows whose model leaves the selection to the list: they follow the row, on only
// while one is current (EntryCommands.h).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

class QListWidget;
class QPushButton;
class QTreeWidget;

namespace varnel {

// The list's current row, the entry those buttons act on; none while no row is current.
std::optional<std::size_t> SelectedRow(const QListWidget& list);
std::optional<std::size_t> SelectedRow(const QTreeWidget& list);

// Sets the buttons now and again whenever the list's current row changes.
void KeepEntryButtons(QListWidget& list, std::vector<QPushButton*> buttons);

}  // namespace varnel
