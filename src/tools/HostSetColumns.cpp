/*
 * Matches header names to column codes and maps nutrient codes to their nutrient and kind. Both
 * rest on one rule: a name's place in kHostSetColumnNames is its code. ReadHostSetHeader turns
 * "Desc<n>" into description line n and any other name into its code. A name that is empty or
 * unknown refuses the whole header. The unnamed codes 48 to 63 cannot match, because empty names
 * are refused before the search.
 */
#include "tools/HostSetColumns.h"

#include <charconv>

namespace varnel {

const std::array<std::string_view, kHostSetCodes> kHostSetColumnNames{
    "Cmd", "Seq_No", "Plu_No", "HostPrice", "HostFlag", "HostCtrlFlag", "ActiveFlag", "DescLarge", "DescSmall1",
    "DescSmall2", "Message_No", "Nutrition_No", "ServeSize", "ServeCont", "AdditionalName_1", "AdditionalName_2",
    "FatTotal", "FatTotal100", "FatTotalUnits", "FatTotal100Units",
    "FatSat", "FatSat100", "FatSatUnits", "FatSat100Units",
    "Cholest", "Cholest100", "CholestUnits", "Cholest100Units",
    "Sodium", "Sodium100", "SodiumUnits", "Sodium100Units",
    "CarboTotal", "CarboTotal100", "CarboTotalUnits", "CarboTotal100Units",
    "FiberTotal", "FiberTotal100", "FiberTotalUnits", "FiberTotal100Units",
    "Protein", "Protein100", "ProteinUnits", "Protein100Units",
    "Sugars", "Sugars100", "SugarsUnits", "Sugars100Units",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "Energy", "Energy100", "EnergyUnits", "Energy100Units",
    "Additional_1", "Additional100_1", "Additional_1Units", "Additional100_1Units",
    "Additional_2", "Additional100_2", "Additional_2Units", "Additional100_2Units",
};

std::optional<NutrientColumn> NutrientOfCode(std::uint16_t code)
{
    if (code < HostFirstNutrient || code >= kHostSetCodes) return std::nullopt;
    const std::size_t offset = code - HostFirstNutrient;
    // For example code 17 gives offset 1: nutrient 0, Per100. Code 64, "Energy", gives offset 48:
    // nutrient 12, Value.
    return NutrientColumn{offset / 4, static_cast<NutrientKind>(offset % 4)};
}

std::optional<std::vector<HostSetColumn>> ReadHostSetHeader(std::span<const std::string_view> names)
{
    constexpr std::string_view kDesc = "Desc";
    std::vector<HostSetColumn> columns;
    columns.reserve(names.size());
    for (const std::string_view name : names) {
        if (name.empty()) return std::nullopt;
        // "Desc" alone, "Desc0" or "Desc3x" are not line numbers and fall through to the name
        // search. "DescLarge" matches code 7 there.
        if (name.starts_with(kDesc) && name.size() > kDesc.size()) {
            std::size_t line = 0;
            const std::string_view digits = name.substr(kDesc.size());
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), line);
            if (error == std::errc() && end == digits.data() + digits.size() && line > 0) {
                // The code stays 0 for a description line, so readers must check descLine before
                // code, as HostSetBatch does.
                columns.push_back({0, line});
                continue;
            }
        }
        std::size_t code = 0;
        while (code < kHostSetCodes && kHostSetColumnNames[code] != name) ++code;
        if (code == kHostSetCodes) return std::nullopt;
        columns.push_back({static_cast<std::uint16_t>(code), 0});
    }
    return columns;
}

}  // namespace varnel
