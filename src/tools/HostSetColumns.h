// The columns of the host file set ("PLU.vrn", "Nutrition.vrn", "Ingredient.vrn", "Message.vrn") and
// of the records automation adds: a header line names them, each name either "Desc" and a line number
// (a description line) or one of the 76 names below, whose place in the list is the column's code.
// Codes 48 to 63 have no name and never match.
//
//   0 "Cmd"  1 "Seq_No"  2 "Plu_No"  3 "HostPrice"  4 "HostFlag"  5 "HostCtrlFlag"  6 "ActiveFlag"
//   7 "DescLarge"  8 "DescSmall1"  9 "DescSmall2"  10 "Message_No"  11 "Nutrition_No"  12 "ServeSize"
//   13 "ServeCont"  14 "AdditionalName_1"  15 "AdditionalName_2"
//   16 on: four columns a nutrient (its value, value per 100, unit, unit per 100): FatTotal, FatSat,
//   Cholest, Sodium, CarboTotal, FiberTotal, Protein, Sugars (nutrients 0 to 7), then after the gap
//   Energy, Additional_1, Additional_2 (nutrients 12 to 14). Code c from 16 on is nutrient
//   (c - 16) / 4 of kind (c - 16) mod 4.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace varnel {

enum HostSetCode : std::uint16_t {
    HostCmd = 0,
    HostSeqNo = 1,
    HostPluNo = 2,
    HostPrice = 3,
    HostFlag = 4,
    HostCtrlFlag = 5,
    HostActiveFlag = 6,
    HostDescLarge = 7,
    HostDescSmall1 = 8,
    HostDescSmall2 = 9,
    HostMessageNo = 10,
    HostNutritionNo = 11,
    HostServeSize = 12,
    HostServeCont = 13,
    HostAdditionalName1 = 14,
    HostAdditionalName2 = 15,
    HostFirstNutrient = 16,
};

inline constexpr std::size_t kHostSetCodes = 76;
extern const std::array<std::string_view, kHostSetCodes> kHostSetColumnNames;

enum class NutrientKind { Value, Per100, Unit, Unit100 };
struct NutrientColumn {
    std::size_t nutrient = 0;
    NutrientKind kind = NutrientKind::Value;
};
// The nutrient column of a code; none below 16.
std::optional<NutrientColumn> NutrientOfCode(std::uint16_t code);

struct HostSetColumn {
    std::uint16_t code = 0;      // the column's code, unless it is a description line
    std::size_t descLine = 0;    // "Desc<n>": the description line n (from 1); 0 for a named column
};

// The columns a header names; none when a name is neither (an empty name among them).
std::optional<std::vector<HostSetColumn>> ReadHostSetHeader(std::span<const std::string_view> names);

}  // namespace varnel
