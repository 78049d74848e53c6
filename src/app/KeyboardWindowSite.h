// The keyboard window's site over the main frame and the document: the frame's layout keyboards, key
// types and default layouts, the families of the scales on the links, and the site setup saved for
// each keyboard stored, which is then queued to its scales (or cleared from them) through the
// document.
#pragma once

#include "keyboards/edit/KbdViewForm.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace varnel {

class CMainFrame;
class CVrn3Doc;

// `askKeyboardType` is the "Specify Keyboard Type" question; `palette` the colours the text export
// writes (the window's, kept for the session).
KbdViewSite MakeKbdViewSite(CMainFrame& frame, CVrn3Doc& document,
                            std::function<std::optional<std::uint16_t>(std::uint16_t proposed)> askKeyboardType,
                            const KeyPalette* palette);

}  // namespace varnel
