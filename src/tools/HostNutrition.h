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

#include <cstdint>
#include <optional>
#include <string_view>

namespace varnel {

class HostImportRun;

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
