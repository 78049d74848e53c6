// Layout keyboards queued for the scales: a send clears keyboards from..to on the scales that take
// them (job kind 10) and then sends their keys (kind 9); a delete clears each keyboard. Under the
// families 1 and 3 a keyboard goes to the first scale of its unit's link (keyboard n: link
// n / 100 + 1), under the others to the scale whose id is the keyboard's number.
#pragma once

#include <cstdint>

namespace varnel {

class CIdEnqLinkList;
class IDocument;

// False, queueing nothing, for keyboards outside 1 to 999, a `to` below `from` or no scale to take
// them; else the document's answer for every scale.
bool QueueKeyboardSend(IDocument& document, const CIdEnqLinkList& links, std::uint16_t defaultFamily,
                       std::uint16_t from, std::uint16_t to, bool showResult);
bool QueueKeyboardDelete(IDocument& document, const CIdEnqLinkList& links, std::uint16_t defaultFamily,
                         std::uint16_t from, std::uint16_t to, bool showResult);

}  // namespace varnel
