// What the sale list tells the user of a sale it ran.
#include "tools/SaleRunNotice.h"

#include "platform/TextFormat.h"
#include "tools/SaleTasks.h"

#include <algorithm>
#include <vector>

namespace varnel {
namespace {

// A message box holds so many PLU numbers; the rest are counted.
constexpr std::size_t kPlusNamed = 20;

// Names at most kPlusNamed numbers, joined with commas. For example, with 23 PLUs the first 20 are
// listed and kMsgAndMore adds the count 3.
std::string PluList(const std::vector<std::uint32_t>& plus)
{
    const std::size_t named = std::min(plus.size(), kPlusNamed);
    std::string list;
    for (std::size_t i = 0; i < named; ++i) list += (i == 0 ? "" : ", ") + std::to_string(plus[i]);
    if (named == plus.size()) return list;
    return FormatMessage(kMsgAndMore, list.c_str(), static_cast<int>(plus.size() - named));
}

std::string NoticeText(MessageId id) { return std::string(GetMessageText(id)); }

}  // namespace

SaleRunNotice DescribeSaleRun(const SaleRunOutcome& run, bool start, bool pricesWaiting,
                              const Result<bool>& timerDeleted)
{
    // Holds the deletion's error text, which is empty whenever the deletion answered true or
    // false.
    const std::string timerLeft = timerDeleted ? std::string() : timerDeleted.GetError().message;
    if (run.result == 0) {
        // A run without fault: true means a timer existed and was deleted, false that there was
        // none, and both only inform.
        if (timerDeleted) {
            const MessageId deleted = start ? kMsgSaleTaskStartDeleted : kMsgSaleTaskEndDeleted;
            const MessageId id = *timerDeleted ? deleted : (start ? kMsgSaleStartedNoTimer : kMsgSaleEndedNoTimer);
            return {id, NoticeText(id), MessageIcon::Information};
        }
        // The run was clean but the timer remains, so the notice is a warning that carries why.
        const MessageId id = start ? kMsgSaleStartedTimerLeft : kMsgSaleEndedTimerLeft;
        return {id, FormatMessage(id, timerLeft.c_str()), MessageIcon::Warning};
    }
    // On any fault, the heading comes first, then one paragraph per fault in this order, each
    // after a blank line.
    const MessageId id = start ? kMsgSaleStartedWithErrors : kMsgSaleEndedWithErrors;
    std::string text = NoticeText(id);
    const auto add = [&text](const std::string& paragraph) { text += "\n\n" + paragraph; };
    if (!run.refused.empty())
        add(FormatMessage(start ? kMsgSalePricesNotStored : kMsgOldPricesNotStored, PluList(run.refused).c_str()));
    if (run.sendFailure != 0)
        add(FormatMessage(pricesWaiting ? kMsgSalePricesWaiting : kMsgSalePricesNotWaiting,
                          NoticeText(run.sendFailure).c_str()));
    // When kept is false the file does not hold the run, and run.result then names why.
    if (!run.kept) add(FormatMessage(kMsgSaleRunNotSaved, NoticeText(run.result).c_str()));
    // No paragraph is added when there was no timer to delete (false).
    if (!timerDeleted)
        add(FormatMessage(start ? kMsgSaleStartTimerLeft : kMsgSaleEndTimerLeft, timerLeft.c_str()));
    else if (*timerDeleted)
        add(NoticeText(start ? kMsgSaleStartTimerDeleted : kMsgSaleEndTimerDeleted));
    return {id, text, MessageIcon::Warning};
}

}  // namespace varnel
