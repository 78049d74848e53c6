// Starting and ending a sale: its new prices (or its old ones) stored and sent to the scales, its
// state and times set, the run logged, all inside one read-modify-write of the sale file.
#pragma once

#include "tools/SaleWizList.h"

#include <string>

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

// Runs the sale of the list: each price stored in its zone, one price send per PLU changed, then the
// send. A PLU missing from the database is passed over; one whose price is refused marks the run
// (state 2 or 4) and the log says so. 0, 31484, the send's failure, or else 90935 when a price was
// refused (the others were stored and sent).
MessageId RunSale(const SaleRunSite& site, CSaleWizList& list, const std::string& name, bool start);

// RunSale inside the sale file's read-modify-write; a failure also goes to the event log (20564).
MessageId StartSale(const SaleRunSite& site, CSaleWizList& list, const std::string& name);
MessageId EndSale(const SaleRunSite& site, CSaleWizList& list, const std::string& name);

}  // namespace varnel
