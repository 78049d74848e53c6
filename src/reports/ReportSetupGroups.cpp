/*
 * Implements the controls the report setups share. These are a scale choice list, a department and
 * group range packed to and from 32-bit query keys, and a PLU number edit whose text is parsed
 * only when Take or Select reads it.
 */
#include "reports/ReportSetupGroups.h"

#include "platform/NumberEntry.h"
#include "reports/ProdQuery.h"

#include <charconv>

namespace varnel {

ScaleChoice::ScaleChoice(const ReportSetupSite& site, bool withUserAdjustment, std::uint16_t scale)
{
    // Names and numbers are pushed together, so an index into m_items is the same index into
    // m_scales.
    const auto add = [this, &site](std::uint16_t scaleNo) {
        m_items.push_back(site.scaleName(scaleNo));
        m_scales.push_back(scaleNo);
    };
    add(kAllScales);
    for (const auto& department : site.departments.GetDepartments())
        for (const auto& def : department->m_scales) add(def->m_scaleId);
    if (withUserAdjustment) add(kUserAdjustment);
    m_selected = 0;
    // The first match wins; a scale that is not listed selects index 0, All Scales.
    for (std::size_t i = 0; i < m_scales.size(); ++i)
        if (m_scales[i] == scale) {
            m_selected = i;
            break;
        }
}

void ScaleChoice::Select(std::optional<std::size_t> index)
{
    m_selected = index && *index < m_scales.size() ? index : std::nullopt;
}

std::uint16_t ScaleChoice::Chosen() const { return m_selected ? m_scales[*m_selected] : kAllScales; }

// A key holds the department in its high 16 bits and the group in its low 16: 0x00030007 splits
// into department 3, group 7.
DeptGroupRange::DeptGroupRange(const ReportSetupSite& site, std::uint32_t fromKey, std::uint32_t toKey)
    : m_codes(site.deptCodes),
      m_display(site.deptDisplay),
      m_from{static_cast<std::uint16_t>(fromKey >> 16), static_cast<std::uint16_t>(fromKey)},
      m_to{static_cast<std::uint16_t>(toKey >> 16), static_cast<std::uint16_t>(toKey)}
{
}

FieldChoices DeptGroupRange::Departments(Side side) const
{
    return m_codes.FillDeptCombo(m_display, false, Bound(side).department);
}

FieldChoices DeptGroupRange::Groups(Side side) const
{
    // Group lists are filled with their all entry (true); department lists are not (false).
    return m_codes.FillGroupCombo(m_display, true, Bound(side).department, Bound(side).group);
}

void DeptGroupRange::ChooseDepartment(Side side, std::optional<std::size_t> index)
{
    std::uint16_t department = 0;
    // A rejected selection returns here, leaving the bound as it was.
    if (!m_codes.GetSelectedDept(index, false, department)) return;
    Bound(side) = {department, CDeptCodeList::kAll};
}

void DeptGroupRange::ChooseGroup(Side side, std::optional<std::size_t> index)
{
    std::uint16_t group = 0;
    if (m_codes.GetSelectedGroup(index, true, Bound(side).department, group)) Bound(side).group = group;
}

std::uint32_t DeptGroupRange::FromKey() const
{
    return DeptGroupKey(m_from.department, m_from.group == CDeptCodeList::kAll ? 0 : m_from.group);
}

// Keeps the group as chosen, kAll included, so a To bound of All Groups reaches every group of its
// department.
std::uint32_t DeptGroupRange::ToKey() const { return DeptGroupKey(m_to.department, m_to.group); }

PluEntry::PluEntry(std::uint32_t pluNo) : m_text(std::to_string(pluNo)) {}

std::optional<std::uint32_t> PluEntry::Take(std::uint32_t low, std::uint32_t high) const
{
    return ReadNumberInRange(m_text, low, high);
}

bool PluEntry::Select(const PluPicker& pick)
{
    if (!pick) return false;
    std::uint32_t current = 0;
    (void)std::from_chars(m_text.data(), m_text.data() + m_text.size(), current);
    const std::optional<std::uint32_t> chosen = pick(current);
    if (!chosen) return false;
    m_text = std::to_string(*chosen);
    return true;
}

}  // namespace varnel
