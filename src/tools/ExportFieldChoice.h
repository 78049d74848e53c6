// What "Specify Fields..." of a text export does to the definition's field choice around the field
// selection and "Set Field Sequence" dialogs: the selection is indexed by PLU field number - 1000,
// the sequence lists PLU field numbers.
#pragma once

#include "db/site/LabProp.h"

#include <cstdint>
#include <vector>

namespace varnel {

constexpr std::size_t kExportFieldSlots = 102;

// Before the selection is shown: exactly 102 entries, the new ones 1 when there were none (every
// field exported) and 0 otherwise.
void PrepareFieldSelection(std::vector<std::uint16_t>& selected);
// After the selection: the sequence loses each field no longer selected or without a definition, and
// gains, by field number, each selected field other than 1001 (the PLU number) it lacks.
void MatchFieldSequence(std::vector<std::uint16_t>& sequence, const std::vector<std::uint16_t>& selected,
                        const CLabPropMap& pluFieldDefs);

}  // namespace varnel
