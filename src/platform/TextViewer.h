// Showing a text file to the user: the desktop's text viewer ("xdg-open"), or the program that the
// environment variable VARNEL_VIEWER names. The program with windows installs a viewer that shows the
// file in a window of its own where no such viewer does; tests install a viewer of their own.
#pragma once

#include "platform/Result.h"

#include <string>

namespace varnel {

class ITextViewer {
public:
    virtual ~ITextViewer() = default;
    // Starts showing `path` and returns without waiting for the viewer to close; an error, with a text
    // for the user, when no viewer shows it.
    virtual Result<void> Show(const std::string& path) = 0;
};

// Installs the process's viewer (null puts back the desktop's) and returns the one it replaces.
ITextViewer* SetTextViewer(ITextViewer* viewer);

// Shows `path` in the installed viewer, by default the desktop's.
Result<void> OpenInTextViewer(const std::string& path);

// Shows `path` in the desktop's viewer, or in VARNEL_VIEWER's program where it names one; an error, with
// a text for the user, when the viewer cannot be started or ends at once with a failure.
Result<void> ShowInDesktopViewer(const std::string& path);

// Whether a program that can show a text file itself should try the desktop's viewer first:
// VARNEL_VIEWER names a viewer, or a desktop session runs ($XDG_CURRENT_DESKTOP), in which "xdg-open"
// starts the desktop's own viewer. Outside one it starts whatever it finds (a web browser, or a pager
// on the terminal the program was started from) or fails.
bool IsDesktopViewerChosen();

}  // namespace varnel
