// The department and group code entries' rules.
#include "settings/EditDeptCodeForm.h"

#include "db/text/DbcsString.h"
#include "platform/NumberEntry.h"
#include "platform/UserPrompt.h"

#include <algorithm>

namespace varnel {
namespace {

// A code field with no display width still gets five digits; the cap below keeps such codes at
// 65534 or less.
constexpr std::size_t kDigitsWithoutWidth = 5;
// kAll stands for "all" in the pickers, so it is one past the highest code an entry accepts.
constexpr std::uint32_t kHighestCode = CDeptCodeList::kAll - 1;

// The entry edits deep copies of the department's groups, so the stored department is untouched
// until TakeDeptCode builds a new one from the copies.
std::vector<std::unique_ptr<CGroupCode>> CopyGroups(const CDeptCode& code)
{
    std::vector<std::unique_ptr<CGroupCode>> groups;
    for (const auto& group : code.m_groups) groups.push_back(std::make_unique<CGroupCode>(*group));
    return groups;
}

// One row per group in vector order, so row i always shows m_groups[i].
std::vector<std::string> GroupRows(const std::vector<std::unique_ptr<CGroupCode>>& groups,
                                   const DeptCodeDisplay& display)
{
    std::vector<std::string> rows;
    for (const auto& group : groups) rows.push_back(group->GetDisplayText(display));
    return rows;
}

}  // namespace

// m_code holds the starting code as edit text, while m_number keeps the number itself; GetCode
// returns the starting code until AcceptCode succeeds.
CodeEntry::CodeEntry(std::uint16_t width, std::uint16_t code, std::string name, const CharRule& chars)
    : m_code(std::to_string(code)), m_name(std::move(name)), m_chars(chars),
      m_digits(width > 0 ? width : kDigitsWithoutWidth), m_number(code)
{
}

bool CodeEntry::AcceptCode()
{
    // A code longer than its edit is typed in (pasted) is refused as out of range, not cut.
    const auto code = ReadNumberInRange(m_code, 0, std::min(kHighestCode, LargestOfDigits(m_digits)));
    if (!code) return false;
    // The name is cut before the empty check, and m_name keeps the cut text even when the entry is
    // then refused.
    m_name = std::string(DbcsLeft(m_name, kNameLimit, m_chars));
    if (m_name.empty()) {
        ShowMessage(kMsgNoName);
        return false;
    }
    // Only an accepted entry changes m_number; a refused one leaves the previous code in place.
    m_number = static_cast<std::uint16_t>(*code);
    return true;
}

EditGroupCodeForm::EditGroupCodeForm(const DeptCodeDisplay& display, const CharRule& chars)
    : CodeEntry(display.groupWidth, 0, {}, chars)
{
}

EditGroupCodeForm::EditGroupCodeForm(const CGroupCode& group, const DeptCodeDisplay& display, const CharRule& chars)
    : CodeEntry(display.groupWidth, group.m_id, group.m_name, chars)
{
}

GroupCodesForm::GroupCodesForm(std::vector<std::unique_ptr<CGroupCode>> groups, const ISiteRules& rights,
                               const DeptCodeDisplay& display, const CharRule& chars)
    : SettingsListForm(Rule::None, rights), m_groups(std::move(groups)), m_display(display), m_chars(chars)
{
    // The list opens with its first row selected.
    SetRows(GroupRows(m_groups, m_display), 0);
}

void GroupCodesForm::Insert(const EditGroupCodeForm& entry)
{
    // InsertInto returns the index where the group ended up, and that row is selected once all
    // rows are rebuilt from the vector.
    const std::size_t at = CDeptCode::InsertInto(m_groups, std::make_unique<CGroupCode>(entry.GetCode(), entry.m_name));
    SetRows(GroupRows(m_groups, m_display), at);
}

void GroupCodesForm::Add()
{
    EditGroupCodeForm entry(m_display, m_chars);
    // With no UI set, or when the entry is cancelled, nothing is added.
    if (m_ui != nullptr && m_ui->RunGroupCodeEntry(entry)) Insert(entry);
}

void GroupCodesForm::EditRow(std::size_t row)
{
    EditGroupCodeForm entry(*m_groups.at(row), m_display, m_chars);
    if (m_ui == nullptr || !m_ui->RunGroupCodeEntry(entry)) return;
    // The old group is removed only after OK. It is then inserted again, so a changed code moves
    // the group to its place in code order.
    m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(row));
    Insert(entry);
}

void GroupCodesForm::DeleteRow(std::size_t row)
{
    // The vector and the rows are cut at the same index, which keeps row i matched to m_groups[i].
    m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(row));
    RemoveRow(row);
}

EditDeptCodeForm::EditDeptCodeForm(const ISiteRules& rights, const DeptCodeDisplay& display, const CharRule& chars)
    : CodeEntry(display.deptWidth, 0, {}, chars), m_groups({}, rights, display, chars)
{
}

EditDeptCodeForm::EditDeptCodeForm(const CDeptCode& code, const ISiteRules& rights, const DeptCodeDisplay& display,
                                   const CharRule& chars)
    : CodeEntry(display.deptWidth, code.m_id, code.m_name, chars), m_from(std::to_string(code.m_pluFrom)),
      m_to(std::to_string(code.m_pluTo)), m_groups(CopyGroups(code), rights, display, chars), m_pluFrom(code.m_pluFrom),
      m_pluTo(code.m_pluTo)
{
}

bool EditDeptCodeForm::Accept()
{
    // Both PLU texts are read before the code. Nothing is stored unless From, To and the code all
    // pass, and the first failure ends the check.
    const auto from = ReadNumberInRange(m_from, 1, kMaxPlu);
    if (!from) return false;
    const auto to = ReadNumberInRange(m_to, 1, kMaxPlu);
    if (!to) return false;
    if (!AcceptCode()) return false;
    // The range is stored in order, so From 500 and To 20 give m_pluFrom 20 and m_pluTo 500.
    m_pluFrom = std::min(*from, *to);
    m_pluTo = std::max(*from, *to);
    return true;
}

std::unique_ptr<CDeptCode> EditDeptCodeForm::TakeDeptCode()
{
    // The group list form's groups are moved into the new code. Call this after a successful
    // Accept, since it uses the accepted code and range.
    auto code = std::make_unique<CDeptCode>(GetCode(), m_name, m_pluTo);
    code->m_pluFrom = m_pluFrom;
    code->m_groups = m_groups.TakeGroups();
    return code;
}

}  // namespace varnel
