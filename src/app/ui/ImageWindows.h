// The image list ("VM Images") on the main frame's images, with the image dialog behind Add and Edit:
// each change is queued for the family-11 scales and the site setup saved. Opened from the Setup menu
// and, as a picker, from the VM key dialog.
#pragma once

#include <cstdint>
#include <optional>

class QWidget;

namespace varnel {

class CMainFrame;

// The number chosen in picker mode (`current` selected first); none when cancelled or not a picker.
std::optional<std::uint16_t> RunScaleImageList(CMainFrame& frame, QWidget* parent, bool picker = false,
                                               std::uint16_t current = 0);

}  // namespace varnel
