// The event-log line of a price change applied to a PLU.
#pragma once

#include "platform/Messages.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

class CPluDefRec;
class CPluDefTb;
struct CharRule;
struct TableRoles;

constexpr MessageId kMsgMarkdownPriceChange = 20523;
constexpr MessageId kMsgPriceChange = 20524;

// 20524 "Price change for PLU %ld Price=%ld -> %ld (Zone=%hd) (Desc. = %s)" with the row's unit price,
// or 20523 with the markdown mode and the row's markdown price; "Desc." names the row's Name (its 30
// bytes, whole characters). Written as kind 4 (import) with `import`, else kind 5 (price change), to
// the event log of the PLU table's roles, under their character rule, once its database keeps the
// change (KeptChangeLog.h); any other message writes nothing.
void LogPriceChange(const CPluDefTb& plus, MessageId id, const CPluDefRec& row, std::int32_t newPrice,
                    std::uint32_t markdownMode, std::uint16_t zone, bool import);
// The same in two steps, for a caller that changes the row between them: the line (empty for any
// other message), made while the row still holds its old prices, and its writing.
std::string PriceChangeLine(const TableRoles& roles, MessageId id, const CPluDefRec& row, std::int32_t newPrice,
                            std::uint32_t markdownMode, std::uint16_t zone);
void WritePriceChangeLine(const CPluDefTb& plus, std::string line, bool import);
// The PLU as a price-change line names it: its Name, at most 30 bytes of whole characters.
std::string PriceChangeLogName(const CPluDefRec& row, const CharRule& chars);

}  // namespace varnel
