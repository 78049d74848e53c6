// Scale images queued for the scales: one job of kind 15 (send) or 16 (delete) over the image numbers
// from..to, for every scale through the document; the images' walks give records to family-11 scales
// only. While the site has no family-11 scale nothing is queued and the answer is true.
#pragma once

#include <cstdint>

namespace varnel {

class CMainFrame;

// False when no database is open to send through, or the document did not queue the job.
bool QueueImageSend(CMainFrame& frame, std::uint16_t from, std::uint16_t to, bool showResult);
bool QueueImageDelete(CMainFrame& frame, std::uint16_t from, std::uint16_t to, bool showResult);

}  // namespace varnel
