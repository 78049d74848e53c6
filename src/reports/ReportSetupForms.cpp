/*
 * Setup forms for the production and PLU list reports. Each form binds to the caller's query by
 * reference and seeds its controls from the query's current values: dates, scale choice,
 * department and group range, PLU entries and mode. Apply writes those controls back. Forms with
 * number entries read and check them before writing anything, so a false return leaves the query
 * unchanged. The period form also decides which controls are enabled, from its mode and whether it
 * is a batch report. It keeps separate department fields for its department mode and its
 * department-and-group mode.
 */
#include "reports/ReportSetupForm.h"

#include "platform/Messages.h"
#include "reports/ReportMessages.h"

namespace varnel {
namespace {

constexpr MessageId kMsgSingleBatchId = 18099;
constexpr MessageId kMsgBatchIdRange = 18100;
// The PLU Production and PLU list entries accept 0 up to this number; the period report's entries
// start at 1.
constexpr std::uint32_t kHighestPluEntry = PeriodReportForm::kHighestPlu;

}  // namespace

// Copies only the period bounds; each form's Apply writes the rest of the query.
void ReportDates::WriteTo(ProdQuery& query) const
{
    query.from = m_from;
    query.to = m_to;
}

// Every control starts from the query's values, so a reopened setup shows the last choices; m_sort
// holds the ProdSortKey value as a plain index.
PluProdReportForm::PluProdReportForm(const ReportSetupSite& site, ProdQuery& query)
    : m_site(site),
      m_query(query),
      m_dates(query),
      m_scales(site, true, query.scale),
      m_range(site, query.deptGroupFrom, query.deptGroupTo),
      m_pluFrom(query.pluFrom),
      m_pluTo(query.pluTo),
      m_sort(static_cast<std::size_t>(query.sort))
{
}

bool PluProdReportForm::Apply()
{
    // Both entries are read before anything is written: a rejected entry returns false with the
    // query as it was.
    const std::optional<std::uint32_t> from = m_pluFrom.Take(0, kHighestPluEntry);
    if (!from) return false;
    const std::optional<std::uint32_t> to = m_pluTo.Take(0, kHighestPluEntry);
    if (!to) return false;
    m_dates.WriteTo(m_query);
    m_query.scale = m_scales.Chosen();
    m_query.deptGroupFrom = m_range.FromKey();
    m_query.deptGroupTo = m_range.ToKey();
    m_query.pluFrom = *from;
    m_query.pluTo = *to;
    m_query.sort = static_cast<ProdSortKey>(m_sort);
    return true;
}

PeriodReportForm::PeriodReportForm(const ReportSetupSite& site, ProdQuery& query)
    : m_site(site),
      m_query(query),
      m_mode(query.selection),
      m_dates(query),
      m_scales(site, true, query.scale),
      m_singlePlu(query.pluFrom),
      m_pluFrom(query.pluFrom),
      m_pluTo(query.pluTo),
      m_department(query.department),
      m_groupDepartment(query.department),
      m_group(query.group)
{
    // Passing the query's mode through SetMode means a batch report never opens on a department
    // selection.
    SetMode(m_mode);
}

std::string PeriodReportForm::SinglePluCaption() const
{
    return IsBatchReport() ? std::string(GetMessageText(kMsgSingleBatchId)) : "Single PLU";
}

std::string PeriodReportForm::PluRangeCaption() const
{
    return IsBatchReport() ? std::string(GetMessageText(kMsgBatchIdRange)) : "PLU Range";
}

void PeriodReportForm::SetMode(PeriodSelection mode)
{
    // The batch reports total by batch IDs only.
    const bool byDepartment = mode == PeriodSelection::Department || mode == PeriodSelection::DepartmentAndGroup;
    // Example: a batch report given DepartmentAndGroup falls back to OnePlu; a non-batch report
    // keeps any mode.
    m_mode = IsBatchReport() && byDepartment ? PeriodSelection::OnePlu : mode;
}

bool PeriodReportForm::IsEnabled(Control control) const
{
    // Batch reports keep the PLU entries but lose the department buttons and the Select buttons.
    // For example, a batch report in PluRange enables kFromPlu and kToPlu but disables kSelectFrom
    // and kSelectTo.
    const bool batch = IsBatchReport();
    switch (control) {
    case kSinglePluButton:
    case kPluRangeButton: return true;
    case kDepartmentButton:
    case kDeptGroupButton: return !batch;
    case kSinglePlu: return m_mode == PeriodSelection::OnePlu;
    case kSelectSingle: return !batch && m_mode == PeriodSelection::OnePlu;
    case kFromPlu:
    case kToPlu: return m_mode == PeriodSelection::PluRange;
    case kSelectFrom:
    case kSelectTo: return !batch && m_mode == PeriodSelection::PluRange;
    case kDepartment: return m_mode == PeriodSelection::Department;
    case kGroupDepartment:
    case kGroup: return m_mode == PeriodSelection::DepartmentAndGroup;
    }
    return false;
}

FieldChoices PeriodReportForm::Departments() const
{
    return m_site.deptCodes.FillDeptCombo(m_site.deptDisplay, false, m_department);
}

void PeriodReportForm::ChooseDepartment(std::optional<std::size_t> index)
{
    (void)m_site.deptCodes.GetSelectedDept(index, false, m_department);
}

FieldChoices PeriodReportForm::GroupDepartments() const
{
    return m_site.deptCodes.FillDeptCombo(m_site.deptDisplay, false, m_groupDepartment);
}

void PeriodReportForm::ChooseGroupDepartment(std::optional<std::size_t> index)
{
    // A new group department makes the old group meaningless, so the group goes back to 0 whenever
    // the selection is taken.
    if (m_site.deptCodes.GetSelectedDept(index, false, m_groupDepartment)) m_group = 0;
}

FieldChoices PeriodReportForm::Groups() const
{
    return m_site.deptCodes.FillGroupCombo(m_site.deptDisplay, false, m_groupDepartment, m_group);
}

void PeriodReportForm::ChooseGroup(std::optional<std::size_t> index)
{
    (void)m_site.deptCodes.GetSelectedGroup(index, false, m_groupDepartment, m_group);
}

bool PeriodReportForm::Apply()
{
    // Only the entries of the mode chosen are read: the others are disabled and keep what the
    // caller gave them.
    std::uint32_t from = m_query.pluFrom;
    std::uint32_t to = m_query.pluTo;
    // In OnePlu only the lower bound changes; pluTo keeps the value the query came with.
    if (m_mode == PeriodSelection::OnePlu) {
        const std::optional<std::uint32_t> single = m_singlePlu.Take(1, kHighestPlu);
        if (!single) return false;
        from = *single;
    } else if (m_mode == PeriodSelection::PluRange) {
        const std::optional<std::uint32_t> low = m_pluFrom.Take(1, kHighestPlu);
        if (!low) return false;
        const std::optional<std::uint32_t> high = m_pluTo.Take(1, kHighestPlu);
        if (!high) return false;
        from = *low;
        to = *high;
    }
    m_dates.WriteTo(m_query);
    m_query.scale = m_scales.Chosen();
    m_query.selection = m_mode;
    m_query.pluFrom = from;
    m_query.pluTo = to;
    // Each mode writes the department its own controls set, so neither department field overwrites
    // the other; m_group is written in every mode.
    m_query.department = m_mode == PeriodSelection::DepartmentAndGroup ? m_groupDepartment : m_department;
    m_query.group = m_group;
    return true;
}

ScaleReportForm::ScaleReportForm(const ReportSetupSite& site, ProdQuery& query)
    : m_query(query), m_dates(query), m_scales(site, false, query.scale)
{
}

bool ScaleReportForm::Apply()
{
    m_dates.WriteTo(m_query);
    m_query.scale = m_scales.Chosen();
    return true;
}

OperatorReportForm::OperatorReportForm(const ReportSetupSite& site, ProdQuery& query)
    : m_query(query), m_dates(query), m_scales(site, false, query.scale)
{
    // Index 0 is the all-operators entry, stored as operator number 0. The operators follow in
    // GetOperators' order, with name and number at the same index.
    m_operatorNames.emplace_back(GetMessageText(kMsgAllOperators));
    m_operatorNos.push_back(0);
    for (const auto& [number, entry] : site.operators.GetOperators()) {
        m_operatorNames.push_back(entry->m_name);
        m_operatorNos.push_back(number);
    }
    // An operator number that is not listed leaves the all-operators entry selected.
    m_operator = 0;
    for (std::size_t i = 0; i < m_operatorNos.size(); ++i)
        if (m_operatorNos[i] == query.operatorNo) m_operator = i;
}

void OperatorReportForm::SelectOperator(std::optional<std::size_t> index)
{
    // An index past the list clears the selection, and Apply then writes 0, the all-operators
    // number.
    m_operator = index && *index < m_operatorNos.size() ? index : std::nullopt;
}

bool OperatorReportForm::Apply()
{
    m_dates.WriteTo(m_query);
    m_query.scale = m_scales.Chosen();
    m_query.operatorNo = m_operator ? m_operatorNos[*m_operator] : 0;
    return true;
}

// m_content is the radio index: 1 for Department, 0 for department and group. Any other mode opens
// on 0.
DeptGroupReportForm::DeptGroupReportForm(const ReportSetupSite& site, ProdQuery& query)
    : m_query(query),
      m_dates(query),
      m_scales(site, true, query.scale),
      m_range(site, query.deptGroupFrom, query.deptGroupTo),
      m_content(query.mode == DeptGroupMode::Department ? 1 : 0)
{
}

bool DeptGroupReportForm::Apply()
{
    m_dates.WriteTo(m_query);
    m_query.scale = m_scales.Chosen();
    m_query.deptGroupFrom = m_range.FromKey();
    m_query.deptGroupTo = m_range.ToKey();
    m_query.mode = m_content == 1 ? DeptGroupMode::Department : DeptGroupMode::DepartmentAndGroup;
    return true;
}

PluListReportForm::PluListReportForm(const ReportSetupSite& site, PluListQuery& query)
    : m_site(site),
      m_query(query),
      m_range(site, query.deptGroupFrom, query.deptGroupTo),
      m_pluFrom(query.pluFrom),
      m_pluTo(query.pluTo)
{
}

bool PluListReportForm::Apply()
{
    // Same checks as the PLU Production form: 0 to kHighestPluEntry, and nothing is written unless
    // both entries read.
    const std::optional<std::uint32_t> from = m_pluFrom.Take(0, kHighestPluEntry);
    if (!from) return false;
    const std::optional<std::uint32_t> to = m_pluTo.Take(0, kHighestPluEntry);
    if (!to) return false;
    m_query.pluFrom = *from;
    m_query.pluTo = *to;
    m_query.deptGroupFrom = m_range.FromKey();
    m_query.deptGroupTo = m_range.ToKey();
    return true;
}

}  // namespace varnel
