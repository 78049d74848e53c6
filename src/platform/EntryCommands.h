// The one rule of every list window's commands that act on its selected entry ("&Edit", "&Delete",
// "Properties", "&Up" and "&Down", "Print...", "Start Sale Now" and their kin): such a command is on
// only while an entry is selected, and then only as far as the window's own rules allow it (the
// user's rights, a mode, the kind of entry selected). A command that those rules turn off stays off
// whatever is selected; an empty list, or one whose selection was cleared, offers only the commands
// that need no entry, so that no button is on that would do nothing.
#pragma once

#include <optional>

namespace varnel {

// `allowed`: what the window's own rules say of the command.
constexpr bool IsEntryCommandEnabled(bool entrySelected, bool allowed = true) { return entrySelected && allowed; }

// The entry a command acts on: the selected one while the command is enabled, else none. The
// command's action takes its entry from here, so that it never acts where its button is off.
template <class Entry>
constexpr std::optional<Entry> EntryCommandTarget(const std::optional<Entry>& selection, bool allowed = true)
{
    return IsEntryCommandEnabled(selection.has_value(), allowed) ? selection : std::nullopt;
}

}  // namespace varnel
