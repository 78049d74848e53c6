/*
 * Queues keyboard sends and deletes for the link scales through the document. Each public entry
 * checks its range, picks scales with ScalesOf, builds one or more CSendDataLog requests and hands
 * them to QueueOnScales, which asks the document once per scale. Keyboard sends and deletes choose
 * scales by unit or by scale number according to the default family. The preset lists always pass
 * family 0 and get their single request kind and range from PresetJobOf.
 */
#include "app/KeyboardSends.h"

#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/plu/Document.h"
#include "keyboards/KeyboardList.h"

#include <vector>

namespace varnel {
namespace {

constexpr std::uint16_t kHighestKeyboard = 999;

// True when `from` lies in 1..kHighestKeyboard and `to` is not below it; `to` itself is not
// compared with the limit, so 5..1200 passes.
bool IsRange(std::uint16_t from, std::uint16_t to) { return from >= 1 && from <= kHighestKeyboard && to >= from; }

// The scales that take keyboards from..to.
std::vector<const CLinkScale*> ScalesOf(const CIdEnqLinkList& links, std::uint16_t defaultFamily, std::uint16_t from,
                                        std::uint16_t to)
{
    std::vector<const CLinkScale*> scales;
    if (IsUnitFamily(defaultFamily)) {
        // Under a unit family one scale per unit: keyboard n belongs to unit n / 100 + 1, so
        // 150..320 visits units 2, 3 and 4; a unit with no link, or a link without scales, adds
        // nothing.
        for (std::uint32_t unit = from / 100u + 1; unit <= to / 100u + 1; ++unit) {
            const CIdEnqLink* link = links.FindLink(static_cast<std::uint16_t>(unit));
            if (link && !link->m_scales.empty()) scales.push_back(link->m_scales.front().get());
        }
        return scales;
    }
    // Otherwise each scale of each link whose number lies in from..to, in link order, so scales of
    // several links can match.
    for (const auto& link : links.GetLinks())
        for (const auto& scale : link->m_scales)
            if (scale->m_scaleNo >= from && scale->m_scaleNo <= to) scales.push_back(scale.get());
    return scales;
}

bool QueueOnScales(IDocument& document, const std::vector<const CLinkScale*>& scales, const SendRequests& requests,
                   bool showResult)
{
    // No scale means nothing to queue, which every caller reports as false.
    if (scales.empty()) return false;
    bool queued = true;
    // The call comes before `&& queued` so every scale is asked even after one refuses; the result
    // is true only when all of them accepted.
    for (const CLinkScale* scale : scales)
        queued = document.SendDataToScale(IDocument::kDataType, showResult, requests, *scale) && queued;
    return queued;
}

constexpr std::uint32_t kTarnPages = CTarnKeyboard::kPages;
constexpr std::uint32_t kVmPages = CVmKeyboard::kPages;

// Memo and index jobs cover the given from..to; VM and Tarn ignore it and cover their whole page
// range starting at 1.
CSendDataLog PresetJobOf(PresetKeyboard list, PresetKeyboardJob job, std::uint16_t from, std::uint16_t to)
{
    const bool send = job == PresetKeyboardJob::Send;
    switch (list) {
    case PresetKeyboard::Memo: return {send ? SendMemoKeys : SendMemoKeyDeletes, 0, from, to};
    case PresetKeyboard::Vm: return {send ? SendMemoKeys : SendMemoKeyDeletes, 0, 1, kVmPages};
    case PresetKeyboard::Index: return {send ? SendIndexKeys : SendIndexKeyDeletes, 0, from, to};
    case PresetKeyboard::Tarn: return {send ? SendIndexKeys : SendIndexKeyDeletes, 0, 1, kTarnPages};
    }
    // Reached only for a value outside the four enumerators: an empty request.
    return {};
}

}  // namespace

bool QueuePresetKeyboardJob(IDocument& document, const CIdEnqLinkList& links, FamilyKeyboards& keyboards,
                            PresetKeyboard list, PresetKeyboardJob job, std::uint16_t from, std::uint16_t to,
                            bool showResult)
{
    // Checked before anything changes, so a bad range cuts no page names.
    if (from == 0 || to < from) return false;
    const std::vector<const CLinkScale*> scales = ScalesOf(links, 0, from, to);
    // Page names are cut for every matched scale before the job is queued, and stay cut even when
    // no queue then succeeds.
    if (list == PresetKeyboard::Tarn && job == PresetKeyboardJob::Send)
        for (const CLinkScale* scale : scales) keyboards.tarn.CutPageNames(scale->m_scaleNo);
    return QueueOnScales(document, scales, {PresetJobOf(list, job, from, to)}, showResult);
}

bool QueueKeyboardSend(IDocument& document, const CIdEnqLinkList& links, std::uint16_t defaultFamily,
                       std::uint16_t from, std::uint16_t to, bool showResult)
{
    if (!IsRange(from, to)) return false;
    // Two requests per scale, headers first; the key range puts the keyboard number in the high 16
    // bits and spans every low value, so keyboards 5..7 become 0x50000..0x7FFFF.
    const SendRequests requests{
        CSendDataLog(SendKeyboardHeaders, 0, from, to),
        CSendDataLog(SendKeyboardKeys, 0, std::uint32_t{from} << 16, std::uint32_t{to} << 16 | 0xFFFF),
    };
    return QueueOnScales(document, ScalesOf(links, defaultFamily, from, to), requests, showResult);
}

bool QueueKeyboardDelete(IDocument& document, const CIdEnqLinkList& links, std::uint16_t defaultFamily,
                         std::uint16_t from, std::uint16_t to, bool showResult)
{
    if (!IsRange(from, to)) return false;
    bool queued = false;
    // A 32-bit counter, so the loop ends when `to` is 65535; each keyboard gets its own header
    // request and its own scale lookup.
    for (std::uint32_t number = from; number <= to; ++number) {
        const auto keyboard = static_cast<std::uint16_t>(number);
        // Or-ed after the call so every keyboard is tried; the result is true when at least one
        // keyboard was queued on all of its scales.
        const SendRequests requests{CSendDataLog(SendKeyboardHeaders, 0, keyboard, keyboard)};
        queued = QueueOnScales(document, ScalesOf(links, defaultFamily, keyboard, keyboard), requests, showResult) ||
                 queued;
    }
    return queued;
}

}  // namespace varnel
