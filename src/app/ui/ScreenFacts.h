// The screen and style measures that the window rules of the core take, read from Qt (the dialog
// units of a window's font: pluedit/ui/DialogUnits.h).
#pragma once

#include "app/ChildFrames.h"

namespace varnel {

// The full-screen size of the primary screen and the style's scroll bar, border and caption sizes.
ScreenMetrics CurrentScreenMetrics();

}  // namespace varnel
