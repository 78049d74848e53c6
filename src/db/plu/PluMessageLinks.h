// The four message slots of a PLU (1 coupon, 2 extra message, 3 extra message #2, 4 extra message
// #3) as the general setup's message file mapping redirects them: a setting of 0 keeps the slot's
// own column, 5 to 13 use another message column instead (5 to 9 the free messages 1 to 5, 10
// ingredients, 11 comment, 12 storage temperature, 13 storage instructions).
#pragma once

#include "db/plu/PluDefRec.h"
#include "db/site/GeneralSetup.h"

#include <array>
#include <cstdint>

namespace varnel {

// The slots' own columns, in slot order.
inline constexpr std::array<LongColumn, 4> kMessageSlotColumns{PluCol::Coupon, PluCol::Message7, PluCol::ExMessage2,
                                                               PluCol::ExMessage3};

// By the setup's mapping. 0 for a slot outside 1 to 4; a setting outside 0 and 5 to 13 reads the
// slot's own column.
std::uint32_t GetMessageLink(const CGeneralSetup& setup, const CPluDefRec& row, int slot);
// The same for a slot the caller names when it is built. A record writer reads every slot of each
// PLU it sends, so a slot the setup leaves unredirected is read here in place.
template <int Slot>
    requires(Slot >= 1 && Slot <= 4)
std::uint32_t GetMessageLink(const CGeneralSetup& setup, const CPluDefRec& row)
{
    if (setup.m_messageFileMapping[Slot - 1] != 0) return GetMessageLink(setup, row, Slot);
    return static_cast<std::uint32_t>(row.Get(kMessageSlotColumns[Slot - 1]));
}
// Writes nothing for a slot outside 1 to 4 or a setting outside 0 and 5 to 13, and, through a
// redirection, nothing above 65535 except to the ingredients column; the short columns take the
// value's low 16 bits.
void SetMessageLink(const CGeneralSetup& setup, CPluDefRec& row, int slot, std::uint32_t value);

}  // namespace varnel
