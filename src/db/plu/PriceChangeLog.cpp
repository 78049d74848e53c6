/*
 * Builds and writes the event-log line of a PLU price change. PriceChangeLine formats one of two
 * messages from the row's current prices and the new price, naming the PLU by at most 30 bytes of
 * its Name, cut at whole characters. WritePriceChangeLine passes a non-empty line to LogWhenKept,
 * under the import or the price-change event kind. Because the two steps are separate, a caller
 * can format the line before it changes the row's prices.
 */
#include "db/plu/PriceChangeLog.h"

#include "db/text/DbcsString.h"
#include "db/site/TableRoles.h"
#include "db/plu/KeptChangeLog.h"
#include "db/plu/PluDefTb.h"
#include "platform/TextFormat.h"

#include <string>
#include <utility>

namespace varnel {
namespace {

constexpr std::size_t kLoggedNameBytes = 30;

}  // namespace

std::string PriceChangeLogName(const CPluDefRec& row, const CharRule& chars)
{
    // The escape-coded description would show its codes; the Name is what the user knows the PLU by.
    return std::string(DbcsLeft(row.Get(PluCol::Name), kLoggedNameBytes, chars));
}

std::string PriceChangeLine(const TableRoles& roles, MessageId id, const CPluDefRec& row, std::int32_t newPrice,
                            std::uint32_t markdownMode, std::uint16_t zone)
{
    const std::string desc = PriceChangeLogName(row, roles.Text().chars);
    const long plu = static_cast<long>(row.GetKey());
    if (id == kMsgPriceChange)
        return FormatMessage(id, plu, long{row.Get(PluCol::UnitPrice)}, long{newPrice}, static_cast<short>(zone),
                             desc.c_str());
    if (id == kMsgMarkdownPriceChange)
        return FormatMessage(id, plu, static_cast<int>(markdownMode), long{row.Get(PluCol::MarkPrice)}, long{newPrice},
                             static_cast<short>(zone), desc.c_str());
    // Any other message id gives an empty line, which WritePriceChangeLine then drops.
    return {};
}

void WritePriceChangeLine(const CPluDefTb& plus, std::string line, bool import)
{
    if (!line.empty())
        LogWhenKept(plus.GetDatabase(), plus.GetRoles().log, import ? EventImport : EventPriceChange, std::move(line));
}

void LogPriceChange(const CPluDefTb& plus, MessageId id, const CPluDefRec& row, std::int32_t newPrice,
                    std::uint32_t markdownMode, std::uint16_t zone, bool import)
{
    WritePriceChangeLine(plus, PriceChangeLine(plus.GetRoles(), id, row, newPrice, markdownMode, zone), import);
}

}  // namespace varnel
