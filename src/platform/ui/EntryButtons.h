// The buttons of a list window that act on the list's current row ("&Edit", "&Delete", "&Set
// Default"), for windows whose model leaves the selection to the list: they follow the row, on only
// while one is current (EntryCommands.h).
#pragma once

#include <vector>

class QListWidget;
class QPushButton;

namespace varnel {

// Sets the buttons now and again whenever the list's current row changes.
void KeepEntryButtons(QListWidget& list, std::vector<QPushButton*> buttons);

}  // namespace varnel
