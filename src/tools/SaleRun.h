// Starting and ending a sale: its new prices (or its old ones) stored and sent to the scales, its
// state and times set, the run logged, all inside one read-modify-write of the sale file.
#pragma once

#include "tools/SaleWizList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

class IEventLog;
class ISalePrices;

constexpr MessageId kMsgNoSuchSale = 31484;      // "The specified sale does not exist!"
constexpr MessageId kMsgSaleRunFailed = 20564;   // "Error occurred loading SaleWizard sale %s : %s"
constexpr MessageId kMsgSalePricesRefused = 90935;

struct SaleRunSite {
    const SaleWizSite& files;
    ISalePrices& prices;
    const IEventLog& events;
};

// What a run of a sale came to.
struct SaleRunOutcome {
    // 0, 31484, the sale file's failure, the send's failure, or else 90935 when a price was refused.
    MessageId result = 0;
    // The sale ran: its prices were stored (but those refused) and sent, whatever failed after.
    bool ran = false;
    // The sale file holds the run (it may not when writing it back failed).
    bool kept = false;
    // The PLUs whose price the database refused, each once, in the sale's order.
    std::vector<std::uint32_t> refused;
    // The send's failure; 0 when the send went out, or when no price changed and nothing was sent.
    MessageId sendFailure = 0;
};

// Runs the sale of the list: each price stored in its zone, one price send per PLU changed, then the
// send. A PLU missing from the database is passed over; one whose price is refused marks the run
// (state 2 or 4) and the log says so.
SaleRunOutcome RunSale(const SaleRunSite& site, CSaleWizList& list, const std::string& name, bool start);

// RunSale inside the sale file's read-modify-write; a failure also goes to the event log (20564).
SaleRunOutcome RunStoredSale(const SaleRunSite& site, CSaleWizList& list, const std::string& name, bool start);

}  // namespace varnel
