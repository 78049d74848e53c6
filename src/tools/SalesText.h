// Sales as text: one line per sale price after the header
//   SALES_NO, SALES_NAME, PLU_NO, OLD_PRICE, NEW_PRICE, START_DATE, END_DATE
// the sale's position (from 1), its quoted name, the PLU, the old and new prices in the unit price's
// decimals with ".", and the dates as "%m/%d/%Y %H:%M:%S". An import also reads a price zone (8th
// column), a schedule type (9th) and, for weekly sales, the start and end weekdays (10th and 11th:
// seven characters from Sunday, "Y" or "y" for a day on).
#pragma once

#include "tools/SaleTasks.h"
#include "tools/SaleWizList.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace varnel {

class IEventLog;
class ISalePrices;

constexpr MessageId kMsgInvalidSaleDate = 31495;
constexpr MessageId kMsgSalesImported = 31493;
constexpr MessageId kMsgSalesImportLogged = 20576;
constexpr MessageId kMsgSalesImportFailed = 20577;
constexpr MessageId kMsgSalesImportRunFailed = 20579;

// Writes every price of every sale in list order; the old file is replaced only once the new one is
// whole. 0 or 61216.
MessageId ExportSales(IFileSystem& fs, const std::string& path, const CSaleWizList& list, std::uint16_t decimals);

struct SalesImport {
    std::size_t sales = 0;
    std::size_t prices = 0;
    std::size_t invalid = 0;
    // The sales read, new or reused by name, in the list's order of reading.
    std::vector<std::string> names;
    // After a failure: the failure as the user is told it, where it says more than its message (the
    // line too long); empty otherwise.
    std::string failure;
};

// Reads the file into `list`: a sale of a name already there is reused with its prices cleared, any
// other appended. 0, 61216 (the file does not open), 31489 (a line too long), 61319 or 31495; on a
// failure the list is left as it was.
MessageId ImportSalesFile(IFileSystem& fs, const std::string& path, CSaleWizList& list, ISalePrices& prices,
                          SalesImport& counts);

// The import inside the sale file's read-modify-write; each sale read gets its timers from
// `makeTasks` (the first failure, with its text, becomes the import's once every sale is in the file).
// The event log gets 20576 or 20577 (and 20579 for any failure); `showMessages` shows 31493 or the
// failure; `report`, where given, receives the counts and the failure as the user is told it (empty
// after a success).
struct SalesImportSite {
    const SaleWizSite& files;
    ISalePrices& prices;
    const IEventLog& events;
    std::function<SaleTasksOutcome(CSaleWizSale&)> makeTasks;
};
MessageId ImportSales(const SalesImportSite& site, CSaleWizList& list, const std::string& path, bool showMessages,
                      SalesImport* report = nullptr);
// The event log's line of an import of `path` that succeeded: 20576 with its counts.
std::string DescribeSalesImport(const std::string& path, const SalesImport& counts);

}  // namespace varnel
