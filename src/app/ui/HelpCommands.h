// The Help menu's "&Index" (also F1 and the tool bar's Index button) and "&Using Help": the user's
// guide, which is built into the program, in a window of the main window's own. The guide has no
// topics to jump to: both show it from its top, whose first section says how the guide is laid out
// and how to read it.
#pragma once

#include <QString>

#include <cstdint>

namespace varnel {

class MainFrameWindow;

namespace Commands {
inline constexpr std::uint32_t kHelpIndex = 57666;
inline constexpr std::uint32_t kUsingHelp = 57668;
}  // namespace Commands

// The guide's Markdown text as the program carries it.
QString UserGuideText();

void RegisterHelpCommands(MainFrameWindow& window);

}  // namespace varnel
