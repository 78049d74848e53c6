// The nutrition rows of the "HPLU" file: a run of consecutive 'V' lines gives the values of one PLU,
// one nutrient a line, and becomes that PLU's record of the nutrition table (replacing what it held);
// the PLU, where it exists, is linked to it. Columns of a 'V' line:
//
//   offset  width  content
//   1       6      PLU number
//   11      2      row number 1 to 9: energy, protein, fat total, saturated fat, carbohydrate, sugars,
//                  sodium, additional 1, additional 2
//   13      6      value per serve           19  2  its unit, "mg" or "g" (blank: g)
//   21      6      value per 100 g           27  2  its unit
//
// A line that lacks a column or holds another row number or unit is malformed (61319).
#pragma once

#include "platform/Messages.h"
#include "scaledata/NutritionRows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

class HostImportRun;

// The nutrients (their places in the nutrition row) in the order the host files list them: energy,
// protein, fat total, saturated fat, carbohydrate, sugars, sodium, additional 1, additional 2.
inline constexpr std::array<std::size_t, 9> kHostNutrientOrder{12, 6, 0, 1, 4, 7, 3, 13, 14};
// A unit as the host files write it: 1 for grams ("g" or blank), 0 for milligrams ("mg"); none for
// any other. Leading and trailing blanks do not count.
std::optional<std::uint8_t> ReadHostNutrientUnit(std::string_view unit);
// A value as the nutrition row keeps it: without leading blanks, at most 5 characters.
std::string HostNutrientValue(std::string_view text);

class HostNutritionRows {
public:
    explicit HostNutritionRows(HostImportRun& run) : m_run(run) {}

    bool IsOpen() const { return m_plu.has_value(); }
    // One 'V' line; a line of another PLU writes the open one first.
    MessageId Read(std::string_view line);
    // Writes the open PLU's record, links its PLU and queues both for the scales.
    MessageId Close();

private:
    HostImportRun& m_run;
    std::optional<std::uint32_t> m_plu;
    PanelNutrition m_values;
};

}  // namespace varnel
