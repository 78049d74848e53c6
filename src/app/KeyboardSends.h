// Layout keyboards queued for the scales: a send clears keyboards from..to on the scales that take
// them (job kind 10) and then sends their keys (kind 9); a delete clears each keyboard. Under the
// families 1 and 3 a keyboard goes to the first scale of its unit's link (keyboard n: link
// n / 100 + 1), under the others to the scale whose id is the keyboard's number.
//
// The family keyboards (memo, index, Tarn, VM) go to the scales whose ids lie in from..to, one job
// each:
//   list    send                              delete or clear
//   memo    kind 11 over from..to             kind 12 over from..to
//   index   kind 13 over from..to             kind 14 over from..to
//   Tarn    kind 13 over pages 1..12          kind 14 over pages 1..12
//   VM      kind 11 over pages 1..100         kind 12 over pages 1..100
// A Tarn send first cuts the page names of the scales' keyboards to what the scales show.
#pragma once

#include "keyboards/FamilyKeyboardLists.h"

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

enum class PresetKeyboardJob { Send, Delete };

// False, queueing nothing, for a `from` of 0, a `to` below `from` or no scale in the range; else the
// document's answer for every scale.
bool QueuePresetKeyboardJob(IDocument& document, const CIdEnqLinkList& links, FamilyKeyboards& keyboards,
                            PresetKeyboard list, PresetKeyboardJob job, std::uint16_t from, std::uint16_t to,
                            bool showResult);

}  // namespace varnel
