/*
 * Builds the request that clears a scale's totals of a given type, choosing its form by scale
 * family. Families 6 and 8 get a four-byte zero word. Families 9 to 12 get a record header
 * followed by "0," for their totals files. The others get a zero-terminated text for PLU totals
 * only. The function returns false when the family has no form for the type or the buffer is too
 * small; otherwise it sets the length and the file number.
 */
#include "comms/idenq/ProdFileCode.h"

#include "db/site/TextRules.h"
#include "db/text/RecordHeader.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace varnel {
namespace {

constexpr std::string_view kFromFirstRecord = "0,";
constexpr std::size_t kZeroWordSize = 4;

std::string_view PluTotalsText(std::uint16_t family, const CGeneralSetup& setup)
{
    switch (family) {
    case 0:
    case 4:
    // Families 0, 4 and 5 use a shorter text in the USA market.
    case 5: return setup.m_market == MarketUsa ? "17" : "1701";
    case 2: return "17";
    case 1:
    case 3: return IsAusNzNutrition(setup) ? "19000000" : "720000";
    default: return {};
    }
}

// The file a network scale of families 9 to 12 clears for the type; none when it keeps that type.
std::optional<std::uint16_t> NetworkTotalsFile(std::uint16_t family, std::uint32_t type, const CGeneralSetup& setup)
{
    // A non-zero production option gives family 9 the files for types 5 and 6.
    const bool meatCutTest = setup.m_productionOption != 0;
    switch (family) {
    case 9:
        // Type 2 gives file 32; type 3 gives file 33 in the Taiwan market only.
        if (type == 1 || type == 2 || (type == 3 && setup.m_market == MarketTaiwan)) return 30 + type;
        if (meatCutTest && type == 5) return 48;
        if (meatCutTest && type == 6) return 42;
        return std::nullopt;
    case 10:
        if (type >= 1 && type <= 3) return 30 + type;
        if (type == 4) return 41;
        return std::nullopt;
    case 11:
    case 12:
        if (type >= 1 && type <= 3) return 30 + type;
        return std::nullopt;
    default: return std::nullopt;
    }
}

}  // namespace

bool GetProdFileCode(const CLinkScaleSettings& scale, const CGeneralSetup& setup, std::uint32_t totalsType,
                     std::span<std::uint8_t> out, std::size_t& length, std::uint16_t& fileNumber)
{
    const std::uint16_t family = scale.GetScaleType(setup.m_defaultScaleFamily);
    if (family == 6 || family == 8) {
        // Type 2 gives file 12; types above 3 have no file.
        if (totalsType > 3 || out.size() < kZeroWordSize) return false;
        std::fill_n(out.begin(), kZeroWordSize, std::uint8_t{0});
        length = kZeroWordSize;
        fileNumber = static_cast<std::uint16_t>(totalsType + 10);
        return true;
    }
    if (const std::optional<std::uint16_t> file = NetworkTotalsFile(family, totalsType, setup)) {
        // The header's length field counts the two bytes of "0,", which follow the header.
        if (out.size() < kRecordHeaderSize + kFromFirstRecord.size()) return false;
        (void)MakeRecordHeader(out.first<kRecordHeaderSize>(), *file, static_cast<std::uint16_t>(kFromFirstRecord.size()));
        std::ranges::copy(kFromFirstRecord, out.begin() + kRecordHeaderSize);
        length = kRecordHeaderSize + kFromFirstRecord.size();
        fileNumber = *file;
        return true;
    }
    // Families without a totals file answer only the PLU totals type.
    if (totalsType != kPluTotals) return false;
    const std::string_view text = PluTotalsText(family, setup);
    // The buffer must hold the terminating zero too: "1701" needs 5 bytes, and the length reported
    // is 4.
    if (text.empty() || out.size() <= text.size()) return false;
    std::ranges::copy(text, out.begin());
    out[text.size()] = 0;
    length = text.size();
    fileNumber = 0;
    return true;
}

}  // namespace varnel
