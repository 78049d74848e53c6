/*
 * Keeps a PLU row's data sized to its description. The text setter, FitData and CalcDataSize all
 * size through SizeWithDesc, so the row holds the fixed part plus the description and its 0 byte
 * in whole 4-byte words. ReserveData lets a loader grow the room up to kPluDataRoom beforehand.
 * The file also derives the department-and-group code that the PLU filter compares, and reads and
 * writes CtrlFlag bits.
 */
#include "db/plu/PluDefRec.h"

#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/site/SiteRules.h"
#include "db/text/DbcsString.h"

#include <algorithm>

namespace varnel {

bool CPluDefRec::ReserveData(std::size_t bytes)
{
    // Above kPluDataRoom nothing changes; a request below the current room keeps the data as it is
    // and never shrinks it.
    if (bytes > kPluDataRoom) return false;
    if (bytes > m_data.size()) m_data.resize(bytes);
    return true;
}

void CPluDefRec::FitData()
{
    // Drops room reserved past what the current description needs and frees the spare capacity.
    m_data.resize(SizeWithDesc(GetDesc().size()));
    m_data.shrink_to_fit();
}

std::size_t CPluDefRec::SizeWithDesc(std::size_t length)
{
    // The description and its 0 byte, in whole 4-byte words.
    const std::size_t bytes = kPluDescOffset + 1 + std::min(length, kPluDescMax);
    return std::max((bytes + 3) / 4 * 4, kPluEmptyDescRoom);
}

void CPluDefRec::Clear()
{
    // Resizing first leaves exactly the fixed room, dropping any old description bytes before the
    // zero fill.
    m_data.resize(kPluEmptyDescRoom);
    std::ranges::fill(m_data, std::uint8_t{0});
}

void CPluDefRec::Set(TextColumn c, std::string_view text)
{
    if (c.offset != PluCol::Desc.offset) {
        WriteColumn(m_data, c, text);
        return;
    }
    // The text is cut at the column size less one byte for the terminating 0 and at its first
    // embedded 0 byte; find gives npos when there is none, which leaves the length alone.
    const std::size_t length = std::min<std::size_t>({text.size(), c.size - 1u, text.find('\0')});
    m_data.resize(SizeWithDesc(length));
    m_data.shrink_to_fit();
    std::copy_n(text.data(), length, m_data.begin() + c.offset);
    // Zeroes from the text's end to the row's end, which writes the terminator and the padding up
    // to the 4-byte word.
    std::fill(m_data.begin() + c.offset + static_cast<std::ptrdiff_t>(length), m_data.end(), std::uint8_t{0});
}

void CPluDefRec::SetDesc(std::string_view desc, const CharRule& chars)
{
    Set(PluCol::Desc, DbcsLeft(desc, kPluDescMax, chars));
}

std::uint16_t CPluDefRec::CalcDataSize() const
{
    return static_cast<std::uint16_t>(SizeWithDesc(GetDesc().size()));
}

void CPluDefRec::SetNameFromDesc(const CharRule& chars)
{
    Set(PluCol::Name, NameFromDesc(GetDesc(), PluCol::Name.size - 1, chars));
}

std::uint64_t CPluDefRec::GetDeptGroupCode(const FieldDefSet& fields) const
{
    // Widths past 14 digits could not hold a 16-bit group beside any department anyway.
    constexpr std::uint16_t kWidestGroup = 14;
    const CLabProp* groupDef = FindFieldDef(plufield::kGroup, fields.Map(FieldDefMap::Plu));
    std::uint64_t scale = 1;
    // Example: width 3, group 45 and department 12 give 12 * 1000 + 45 = 12045.
    if (groupDef && groupDef->m_width >= 1)
        for (std::uint16_t i = 0; i < std::min(groupDef->m_width, kWidestGroup); ++i) scale *= 10;
    return Get(PluCol::Group) + std::uint64_t{GetDept()} * scale;
}

bool CPluDefRec::MatchesFilter(std::uint16_t kind, std::uint32_t low, std::uint32_t high,
                               const FieldDefSet& fields) const
{
    constexpr std::uint16_t kDeptGroupFilter = 16;
    if (kind != kDeptGroupFilter) return true;
    const std::uint64_t code = GetDeptGroupCode(fields);
    // The 64-bit code is compared with 32-bit bounds, so a code above 0xFFFFFFFF never matches.
    return code >= low && code <= high;
}

bool CPluDefRec::TestCtrlFlag(std::uint32_t mask) const
{
    return (static_cast<std::uint32_t>(Get(PluCol::CtrlFlag)) & mask) != 0;
}

void CPluDefRec::SetCtrlFlag(std::uint32_t mask, bool on)
{
    const auto flags = static_cast<std::uint32_t>(Get(PluCol::CtrlFlag));
    // Read-modify-write through an unsigned value, so only the mask's bits change.
    Set(PluCol::CtrlFlag, static_cast<std::int32_t>(on ? flags | mask : flags & ~mask));
}

bool CPluDefRec::IsCtrlFlagPairSet(const CGeneralSetup& setup) const
{
    constexpr std::uint32_t kPair = 0x6;
    return setup.m_hostSupportedShown != 0 &&
           (static_cast<std::uint32_t>(Get(PluCol::CtrlFlag)) & kPair) == kPair;
}

// Defined beside the row, which the site's layer does not know.
bool ISiteRules::IsPluRecordAllowed(const CPluDefRec& row) const { return IsPluNumberAllowed(row.GetKey()); }

}  // namespace varnel
