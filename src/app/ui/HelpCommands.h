// The Help menu's "&Index" (also F1 and the tool bar's Index button) and "&Using Help": the user's
// guide in the desktop's text viewer. The guide has no topics to jump to: both open it at its top,
// whose first section says how the guide is laid out and how to read it.
#pragma once

#include <cstdint>
#include <string>

namespace varnel {

class CommandTable;

namespace Commands {
inline constexpr std::uint32_t kHelpIndex = 57666;
inline constexpr std::uint32_t kUsingHelp = 57668;
}  // namespace Commands

// The guide that comes with the program: docs/guide.md of the source it was built from.
std::string UserGuidePath();

// A guide that is not there is reported (90404) rather than handed to the viewer.
void RegisterHelpCommands(CommandTable& commands, const std::string& guidePath);

}  // namespace varnel
