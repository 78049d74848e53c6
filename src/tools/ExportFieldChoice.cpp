/*
 * Keeps a text export's field selection and field sequence in agreement. The selection is first
 * padded to its fixed slot count. After it has been edited, the sequence is trimmed to fields that
 * are selected and defined, then extended with the selected ones it lacks.
 */
#include "tools/ExportFieldChoice.h"

#include "db/plu/PluFieldNumbers.h"

#include <algorithm>
#include <set>

namespace varnel {
namespace {

constexpr std::uint16_t kFirstField = 1000;

}  // namespace

void PrepareFieldSelection(std::vector<std::uint16_t>& selected)
{
    // An empty selection becomes 102 ones, so every field is selected. Otherwise, existing entries
    // keep their values, new slots get 0, and entries past 102 are cut off.
    const std::uint16_t fill = selected.empty() ? 1 : 0;
    selected.resize(kExportFieldSlots, fill);
}

void MatchFieldSequence(std::vector<std::uint16_t>& sequence, const std::vector<std::uint16_t>& selected,
                        const CLabPropMap& pluFieldDefs)
{
    std::set<std::uint16_t> defined;
    for (const auto& [key, definition] : pluFieldDefs)
        if (definition) defined.insert(definition->m_fieldNo);
    const auto isSelected = [&selected](std::uint16_t fieldNo) {
        // Field 1005 maps to slot 5. For numbers below 1000 the subtraction wraps, but the first
        // test in the next line rejects them.
        const std::size_t slot = fieldNo - static_cast<std::size_t>(kFirstField);
        return fieldNo >= kFirstField && slot < selected.size() && selected[slot] != 0;
    };
    std::erase_if(sequence, [&](std::uint16_t fieldNo) { return !isSelected(fieldNo) || !defined.contains(fieldNo); });
    // The set iterates in ascending order, so added fields follow field number after the kept
    // ones.
    for (const std::uint16_t fieldNo : defined)
        if (fieldNo != plufield::kPluCode && isSelected(fieldNo) && std::ranges::find(sequence, fieldNo) == sequence.end())
            sequence.push_back(fieldNo);
}

}  // namespace varnel
