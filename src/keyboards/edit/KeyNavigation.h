// The moves of the focus that the keyboard makes in the editors that draw their own keys (the layout
// editor's keysheet, the preset key grids): Tab and Shift+Tab, Home and End, the four arrows.
#pragma once

#include <cstdint>
#include <optional>

namespace varnel {

enum class KbdNavigation : std::uint8_t { Tab, BackTab, Home, End, Left, Right, Up, Down };

// The move of the focus that a virtual key (with its Shift and Ctrl flags) makes; none for a key that
// does not move it.
std::optional<KbdNavigation> NavigationOfKey(std::uint32_t virtualKey, std::uint32_t flags);

}  // namespace varnel
