/*
 * Edits a private copy of a VM key setup. Colours and colour names are written straight into the
 * copy, and the first list is edited in the copy's meaning-keyed map and shown sorted by scale
 * code. The second list is taken out of the copy into a vector kept in display order. GetSetup
 * puts the vector back into a fresh copy, so nothing reaches the caller's setup until it takes
 * that result.
 */
#include "keyboards/VmPresetKeySetupForm.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace varnel {
namespace {

std::string Line(const CVmKeyType& type)
{
    std::array<char, 16> code{};
    // %.3d pads the code to three digits: 7 gives "007  " before the name.
    std::snprintf(code.data(), code.size(), "%.3d  ", type.m_scaleCode);
    return code.data() + type.m_name;
}

}  // namespace

VmPresetKeySetupForm::VmPresetKeySetupForm(const CVmKeySetup& setup) : m_setup(setup)
{
    for (const auto& [code, type] : m_setup.m_scaleCodes) Place(*type);
    // The copy's map is emptied so that GetSetup rebuilds it from the vector alone.
    m_setup.m_scaleCodes.clear();
}

void VmPresetKeySetupForm::SetColourName(std::size_t row, std::string_view name)
{
    m_setup.m_colourNames.at(row) = name.substr(0, kMaxColourName);
}

std::vector<std::uint16_t> VmPresetKeySetupForm::KeyTypeOrder() const
{
    std::vector<std::uint16_t> order;
    for (const auto& [meaning, type] : m_setup.m_keyTypes) order.push_back(meaning);
    // The stable sort by scale code keeps types of equal code in the map's iteration order.
    std::ranges::stable_sort(order, {}, [this](std::uint16_t meaning) { return m_setup.m_keyTypes.at(meaning)->m_scaleCode; });
    return order;
}

std::vector<std::string> VmPresetKeySetupForm::GetKeyTypeLines() const
{
    std::vector<std::string> lines;
    for (const std::uint16_t meaning : KeyTypeOrder()) lines.push_back(Line(*m_setup.m_keyTypes.at(meaning)));
    return lines;
}

VmKeyTypeForm VmPresetKeySetupForm::EditKeyType(std::size_t row) const
{
    const std::uint16_t meaning = KeyTypeOrder().at(row);
    const CVmKeyType& type = *m_setup.m_keyTypes.at(meaning);
    return {type.m_name, meaning, type.m_scaleCode};
}

std::size_t VmPresetKeySetupForm::StoreKeyType(std::optional<std::size_t> row, const VmKeyTypeForm& edited)
{
    // A form with no meaning stores its type under meaning 0.
    const std::uint16_t meaning = edited.GetMeaning().value_or(0);
    if (row) {
        const std::uint16_t old = KeyTypeOrder().at(*row);
        // A type moved to another meaning is dropped from its old one; the assignment below then
        // replaces any type already stored under the new meaning.
        if (old != meaning) m_setup.m_keyTypes.erase(old);
    }
    m_setup.m_keyTypes[meaning] = std::make_unique<CVmKeyType>(edited.GetName(), edited.GetScaleCode(), meaning);
    const std::vector<std::uint16_t> order = KeyTypeOrder();
    // The row is looked up again because a new scale code can move the type in the order.
    return static_cast<std::size_t>(std::ranges::find(order, meaning) - order.begin());
}

void VmPresetKeySetupForm::DeleteKeyType(std::size_t row) { m_setup.m_keyTypes.erase(KeyTypeOrder().at(row)); }

std::vector<std::string> VmPresetKeySetupForm::GetScaleCodeLines() const
{
    std::vector<std::string> lines;
    for (const CVmKeyType& entry : m_scaleCodes) lines.push_back(Line(entry));
    return lines;
}

CPropValue VmPresetKeySetupForm::EditScaleCode(std::size_t row) const
{
    const CVmKeyType& entry = m_scaleCodes.at(row);
    return {entry.m_name, entry.m_scaleCode};
}

std::size_t VmPresetKeySetupForm::StoreScaleCode(std::optional<std::size_t> row, const CPropValue& edited)
{
    CVmKeyType entry;
    if (row && *row < m_scaleCodes.size()) {
        // Editing starts from the stored entry, so fields other than name and code keep their
        // values; a row past the end counts as a new entry.
        entry = m_scaleCodes[*row];
        m_scaleCodes.erase(m_scaleCodes.begin() + static_cast<std::ptrdiff_t>(*row));
    }
    entry.m_name = edited.m_text;
    entry.m_scaleCode = edited.m_number;
    return Place(entry);
}

std::size_t VmPresetKeySetupForm::Place(const CVmKeyType& entry)
{
    // upper_bound places the entry after every entry of equal code: with codes 3, 5, 5 and 8, a
    // new 5 takes row 3.
    const auto place = std::ranges::upper_bound(m_scaleCodes, entry.m_scaleCode, {}, &CVmKeyType::m_scaleCode);
    const auto stored = m_scaleCodes.insert(place, entry);
    return static_cast<std::size_t>(stored - m_scaleCodes.begin());
}

void VmPresetKeySetupForm::DeleteScaleCode(std::size_t row)
{
    if (row < m_scaleCodes.size()) m_scaleCodes.erase(m_scaleCodes.begin() + static_cast<std::ptrdiff_t>(row));
}

CVmKeySetup VmPresetKeySetupForm::GetSetup() const
{
    CVmKeySetup setup(m_setup);
    for (const CVmKeyType& entry : m_scaleCodes) setup.m_scaleCodes[entry.m_scaleCode] = std::make_unique<CVmKeyType>(entry);
    return setup;
}

}  // namespace varnel
