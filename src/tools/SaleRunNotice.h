// What the sale list tells the user after "Start Sale Now" or "End Sale Now" ran the sale: what the
// run stored and sent, and what became of the timer that would have run it again.
#pragma once

#include "platform/Messages.h"
#include "platform/Result.h"
#include "platform/UserPrompt.h"
#include "tools/SaleRun.h"

#include <string>

namespace varnel {

constexpr MessageId kMsgSaleStartedWithErrors = 91060;
constexpr MessageId kMsgSaleEndedWithErrors = 91061;
constexpr MessageId kMsgSalePricesNotStored = 91062;
constexpr MessageId kMsgOldPricesNotStored = 91063;
constexpr MessageId kMsgSalePricesWaiting = 91064;
constexpr MessageId kMsgSalePricesNotWaiting = 91065;
constexpr MessageId kMsgSaleRunNotSaved = 91066;
constexpr MessageId kMsgSaleStartTimerDeleted = 91067;
constexpr MessageId kMsgSaleEndTimerDeleted = 91068;
constexpr MessageId kMsgSaleStartTimerLeft = 91069;
constexpr MessageId kMsgSaleEndTimerLeft = 91070;
constexpr MessageId kMsgAndMore = 91074;
constexpr MessageId kMsgSaleStartedNoTimer = 91075;
constexpr MessageId kMsgSaleEndedNoTimer = 91076;

struct SaleRunNotice {
    MessageId id = 0;
    std::string text;
    MessageIcon icon = MessageIcon::Information;
};

// The notice of a run that ran (`run.ran`), by what became of the timer that would run it again
// (`timerDeleted` as DeleteSaleTask answers): 31485 or 31486 for one without fault whose timer was
// deleted, 91075 or 91076 when it had none, 90857 or 90858 when it could not be deleted; else 91060 or
// 91061 with a paragraph for each fault (the PLUs refused, the send's failure and whether the prices
// wait for the scales, the sale file not saved) and one for a timer deleted or left.
SaleRunNotice DescribeSaleRun(const SaleRunOutcome& run, bool start, bool pricesWaiting,
                              const Result<bool>& timerDeleted);

}  // namespace varnel
