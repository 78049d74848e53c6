// The PLU list panel: building the list, keeping the current row, finding typed PLUs and what the
// host's controls show.
#include "pluedit/PluListPanelForm.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/text/DbcsString.h"
#include "pluedit/PluListOrder.h"
#include "settings/DeptCode.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace varnel {
namespace {

// The search combo shows the current PLU's name cut by DbcsLeft to at most this many bytes.
constexpr std::size_t kSearchComboBytes = 19;

// The width from the PLU field's definition, or 0 when the field has none, which then adds nothing
// to the department-group column's width.
std::uint16_t FieldWidth(std::uint16_t fieldNo, const FieldDefSet& fields)
{
    const CLabProp* definition = FindFieldDef(fieldNo, fields.Map(FieldDefMap::Plu));
    return definition ? definition->m_width : 0;
}

}  // namespace

PluListPanelForm::PluListPanelForm(CPluDefTb* plus, const CDeptCodeList& departments, PluListSettings settings)
    : m_plus(plus), m_departments(departments), m_settings(settings)
{
}

long PluListPanelForm::GetEditNumber(std::string_view text)
{
    if (text.empty()) return 1;
    // As "%ld" reads it: blanks, a sign and digits; a number too large for a long reads as the largest.
    const std::string digits(text);
    char* end = nullptr;
    const long number = std::strtol(digits.c_str(), &end, 10);
    // An end pointer still at the start means no number was read, as in "abc" or " -".
    return end == digits.c_str() ? -1 : number;
}

void PluListPanelForm::Create(const PluListArea& area, const PluListTextWidth& textWidth,
                              const PluListHeaderTexts& headers)
{
    // Without a table there are no rows to lay out, and no definitions either.
    const FieldDefSet fields = m_plus != nullptr ? m_plus->GetRoles().Fields() : FieldDefSet();
    const CLabProp* posCode = FindFieldDef(plufield::kPosCode, fields.Map(FieldDefMap::Plu));
    // The column needs both the setting and a field definition, but the width and name are kept
    // whenever the definition exists, since LayOutColumns is given them either way.
    m_shown.posCode = m_settings.showPosCode && posCode != nullptr;
    if (posCode) {
        m_widths.posCode = posCode->m_width;
        m_posCodeName = posCode->m_name;
    }
    m_widths.priceDecimals = GetFieldDecimals(plufield::kUnitPrice, fields);
    m_shown.costPrice = m_settings.costColumn;
    m_shown.deptGroup = m_settings.showDeptGroup;
    if (m_shown.deptGroup) {
        m_widths.dept = FieldWidth(plufield::kDepartment, fields);
        m_widths.group = FieldWidth(plufield::kGroup, fields);
    }
    // The department and group widths are passed as one sum, the width of the joined "dept-group"
    // text.
    m_columns = LayOutColumns(textWidth, headers,
                              {m_shown.posCode, m_posCodeName, m_widths.posCode, m_shown.deptGroup,
                               m_widths.dept + m_widths.group});
    m_area = area;
    m_geometry = LayOutRows(area, m_settings.twoLines, m_shown.costPrice);
    // The lock is held through BuildList and FillDeptGroupCombos and ends when Create returns.
    const BuildLock lock = LockTable();
    BuildList();
    FillDeptGroupCombos();
    m_scrollPos = 0;
    // With no current row this keeps the list at the top; otherwise it scrolls the current row
    // into view.
    UpdateScrollRange();
}

void PluListPanelForm::SetArea(const PluListArea& area)
{
    m_area = area;
    // A new area can change how many rows fit, so the scroll position is clamped again.
    m_geometry = LayOutRows(area, m_settings.twoLines, m_shown.costPrice);
    UpdateScrollRange();
}

// Without a table the lock is empty, which is enough because nothing is read.
BuildLock PluListPanelForm::LockTable() const { return m_plus ? m_plus->LockRecordBuild() : BuildLock(); }

const CPluDefRec* PluListPanelForm::RecordOfRow(std::size_t row, std::uint32_t& pluNumber) const
{
    if (!m_plus || row >= m_rows.size()) return nullptr;
    // Null past the list's end and when the table gives no record, or a record that is not a PLU,
    // at that position; pluNumber is filled by GetRecordAt.
    return dynamic_cast<const CPluDefRec*>(m_plus->GetRecordAt(m_rows[row], pluNumber));
}

void PluListPanelForm::BuildList()
{
    // The rows are cleared first so that without a table the list is empty rather than stale.
    m_rows.clear();
    if (!m_plus) return;
    // A group filter without a department filter is ignored.
    const std::uint16_t group = m_deptFilter == kAny ? kAny : m_groupFilter;
    // The name search applies only with text; the department and group filters pass along with it.
    if (m_nameSearch && !m_searchText.empty()) {
        m_plus->FindPlusByName(m_searchText, m_deptFilter, group, m_rows);
    } else if (m_deptFilter == kAny) {
        m_rows.resize(m_plus->GetRecordCount());
        // Unfiltered, every table position is listed in index order; three records give 0, 1, 2.
        std::iota(m_rows.begin(), m_rows.end(), std::size_t{0});
    } else {
        std::size_t position = 0;
        for (const auto& entry : m_plus->GetIndex()) {
            const auto* row = dynamic_cast<const CPluDefRec*>(entry.record.get());
            if (row && row->GetDept() == m_deptFilter && (group == kAny || row->Get(PluCol::Group) == group))
                m_rows.push_back(position);
            // Each index entry is counted, PLU or not, so the listed numbers stay positions in the
            // table.
            ++position;
        }
    }
    // Record order keeps the positions as built; the other two orders re-sort them.
    if (m_order == kPosCodeOrder) SortByPosCode(*m_plus, m_rows);
    else if (m_order == kNameOrder) SortByName(*m_plus, m_rows, m_settings.chars);
}

void PluListPanelForm::Refresh()
{
    const BuildLock lock = LockTable();
    // RefreshLocked assumes its caller already holds the lock, as OnTypedSearch does.
    RefreshLocked();
}

void PluListPanelForm::RefreshLocked()
{
    // The current PLU stays current where it is still listed; else the PLU that now stands at its
    // place in the table (the next one after it was deleted), or the table's first PLU.
    const std::size_t keptPosition = m_current && *m_current < m_rows.size() ? m_rows[*m_current] : 0;
    BuildList();
    m_current.reset();
    if (m_currentPlu) m_current = FindRowOfKey(*m_currentPlu);
    if (!m_current) {
        const auto row = std::find(m_rows.begin(), m_rows.end(), keptPosition);
        if (row != m_rows.end()) m_current = static_cast<std::size_t>(row - m_rows.begin());
    }
    // Failing both, the first row becomes current, or none in an empty list.
    if (!m_current && !m_rows.empty()) m_current = 0;
    UpdateScrollRange();
    // ShowCurrent comes after the rebuild so the edits, m_currentPlu and the command state follow
    // the new current row.
    ShowCurrent(TypedEdit::None);
    FillDeptGroupCombos();
}

std::optional<std::size_t> PluListPanelForm::FindRowOfKey(std::uint32_t pluNumber) const
{
    bool found = false;
    // The index finds the record position from the PLU number; the list is then searched linearly
    // because it may be sorted by another key.
    const std::size_t position = m_plus->GetIndex().FindPosition(pluNumber, found);
    if (!found) return std::nullopt;
    const auto row = std::find(m_rows.begin(), m_rows.end(), position);
    if (row == m_rows.end()) return std::nullopt;
    return static_cast<std::size_t>(row - m_rows.begin());
}

std::size_t PluListPanelForm::GetScrollMax() const
{
    const auto visible = static_cast<std::size_t>(std::max(m_geometry.visibleRows, 0));
    // With 50 rows and 20 visible the maximum is 30; a negative row count counts as 0.
    return m_rows.size() > visible ? m_rows.size() - visible : 0;
}

void PluListPanelForm::SetScrollPos(std::size_t position) { m_scrollPos = std::min(position, GetScrollMax()); }

void PluListPanelForm::UpdateScrollRange()
{
    if (m_current) EnsureVisible();
    else m_scrollPos = 0;
    // The position is clamped after EnsureVisible, because the list may have shrunk below it.
    SetScrollPos(m_scrollPos);
}

void PluListPanelForm::EnsureVisible()
{
    if (!m_current) return;
    // At least one row, so that a zero count cannot scroll past the current row; current 25,
    // position 0 and 20 visible give 6, making row 25 the last in view.
    const auto visible = static_cast<std::size_t>(std::max(m_geometry.visibleRows, 1));
    if (*m_current < m_scrollPos) SetScrollPos(*m_current);
    else if (*m_current >= m_scrollPos + visible) SetScrollPos(*m_current - visible + 1);
}

// A found row near the end is centred too: the list then scrolls past its last full page (the rows
// after the end stay blank) up to half a page, where the scroll bar stops at that page.
void PluListPanelForm::Centre()
{
    if (!m_current) return;
    const auto half = static_cast<std::size_t>(std::max(m_geometry.visibleRows, 0) / 2);
    if (*m_current < half) m_scrollPos = 0;
    else m_scrollPos = std::min(*m_current - half, m_rows.size() > half ? m_rows.size() - half : 0);
}

void PluListPanelForm::ShowCurrent(TypedEdit typed)
{
    if (m_rows.empty()) m_current.reset();
    else if (m_current && *m_current >= m_rows.size()) m_current = m_rows.size() - 1;
    std::uint32_t pluNumber = 0;
    const CPluDefRec* plu = m_current ? RecordOfRow(*m_current, pluNumber) : nullptr;
    if (!plu) {
        m_currentPlu.reset();
        // No current PLU disables the active/inactive command and leaves it without text.
        m_activeCommand = {};
        return;
    }
    m_currentPlu = pluNumber;
    // The edit the user is typing in is left as typed; the other shows the current PLU.
    if (typed != TypedEdit::PluNo) m_pluNoText = std::to_string(pluNumber);
    if (typed != TypedEdit::PosCode) m_posCodeText = plu->Get(PluCol::PosCode);
    // During a name search the combo keeps the search text instead of the current name.
    if (!m_nameSearch) m_searchComboText = DbcsLeft(plu->Get(PluCol::Name), kSearchComboBytes, m_settings.chars);
    m_activeCommand = {true, plu->TestCtrlFlag(kPluInactiveFlag) ? kMsgMakeActive : kMsgMakeInactive};
}

void PluListPanelForm::FillDeptGroupCombos()
{
    if (!m_shown.deptGroup) return;
    // Both combos are refilled from the current filters, the group list for the filtered
    // department.
    m_deptChoices = m_departments.FillDeptCombo(m_settings.deptCodeDisplay, true, m_deptFilter);
    m_groupChoices = m_departments.FillGroupCombo(m_settings.deptCodeDisplay, true, m_deptFilter, m_groupFilter);
}

std::optional<std::uint32_t> PluListPanelForm::GetSelectedPluNumber() const
{
    if (!m_current) return std::nullopt;
    const BuildLock lock = LockTable();
    std::uint32_t pluNumber = 0;
    // None when the listed position no longer reaches a PLU record.
    if (!RecordOfRow(*m_current, pluNumber)) return std::nullopt;
    return pluNumber;
}

void PluListPanelForm::SelectPlu(std::uint32_t pluNumber)
{
    if (!m_plus) return;
    const BuildLock lock = LockTable();
    const std::optional<std::size_t> row = FindRowOfKey(pluNumber);
    // A PLU that is not listed, for instance filtered out, leaves the current row unchanged.
    if (!row) return;
    m_current = row;
    ShowCurrent(TypedEdit::None);
    EnsureVisible();
}

std::optional<std::size_t> PluListPanelForm::FindPlu(std::string_view text) const
{
    // An empty list finds nothing; rowOf below can then always subtract one.
    if (m_rows.empty()) return std::nullopt;
    const auto keyOf = [this](std::size_t position) {
        std::uint32_t pluNumber = 0;
        return m_plus->GetRecordAt(position, pluNumber) ? std::optional<std::uint32_t>(pluNumber) : std::nullopt;
    };
    const auto rowOf = [this](std::vector<std::size_t>::const_iterator found) {
        // A search that runs past the end lands on the last row instead of none.
        return std::min(static_cast<std::size_t>(found - m_rows.begin()), m_rows.size() - 1);
    };
    if (m_order == kPosCodeOrder) {
        // Leading zeros are dropped, so "007" looks for "7"; codes compare by length first, so "5"
        // comes before "12".
        const std::string_view wanted = TrimPosCode(text);
        return rowOf(std::partition_point(m_rows.begin(), m_rows.end(), [&](std::size_t position) {
            std::uint32_t pluNumber = 0;
            const auto* row = dynamic_cast<const CPluDefRec*>(m_plus->GetRecordAt(position, pluNumber));
            // Rows without a PLU record count as not before, which matches their place at the end
            // of a POS code sort.
            return row && PosCodeBefore(TrimPosCode(row->Get(PluCol::PosCode)), wanted);
        }));
    }
    const long number = GetEditNumber(text);
    if (m_order == kNameOrder) {
        const auto found = std::find_if(m_rows.begin(), m_rows.end(), [&](std::size_t position) {
            // Name order is not ordered by number, so only an exact PLU number match is found, by
            // a linear scan; a negative number finds nothing.
            return number >= 0 && keyOf(position) == static_cast<std::uint32_t>(number);
        });
        if (found == m_rows.end()) return std::nullopt;
        return static_cast<std::size_t>(found - m_rows.begin());
    }
    // An unreadable number counts as above the highest PLU number.
    if (number == -1 || number > static_cast<long>(m_settings.maxPluNo)) return std::nullopt;
    // The first row whose PLU number is not below the typed one: rows 1, 3, 8 and typed 5 give the
    // row of 8.
    return rowOf(std::partition_point(m_rows.begin(), m_rows.end(), [&](std::size_t position) {
        const std::optional<std::uint32_t> pluNumber = keyOf(position);
        return pluNumber && static_cast<long>(*pluNumber) < number;
    }));
}

void PluListPanelForm::EnterTypedSearch(OrderMode order)
{
    // In name order a typed search keeps name order instead of switching.
    const int wanted = m_order == kNameOrder ? kNameOrder : order;
    if (!m_nameSearch && m_order == wanted) return;
    m_nameSearch = false;
    m_order = wanted;
    // Unlocked refresh, as its callers already hold the lock.
    RefreshLocked();
}

void PluListPanelForm::OnPluNoChange(std::string_view text) { OnTypedSearch(TypedEdit::PluNo, text); }

void PluListPanelForm::OnPosCodeChange(std::string_view text) { OnTypedSearch(TypedEdit::PosCode, text); }

void PluListPanelForm::OnTypedSearch(TypedEdit typed, std::string_view text)
{
    const BuildLock lock = LockTable();
    // The PLU number edit searches in record order, the POS code edit in POS code order.
    EnterTypedSearch(typed == TypedEdit::PluNo ? kRecordOrder : kPosCodeOrder);
    // A rebuild shows the current PLU in the edits; the text being typed stays as typed.
    std::string& edit = typed == TypedEdit::PluNo ? m_pluNoText : m_posCodeText;
    // Set after EnterTypedSearch, whose rebuild may have overwritten the edit with the current
    // PLU.
    edit = text;
    const std::optional<std::size_t> row = FindPlu(edit);
    if (!row) return;
    m_current = row;
    // The typed edit is passed so ShowCurrent leaves its text alone.
    ShowCurrent(typed);
    Centre();
}

void PluListPanelForm::SetSearchText(std::string_view text)
{
    // Upper-cased by the table's character rule for FindPlusByName, while the combo keeps the text
    // as the user wrote it.
    m_searchText = UpperCaseText(text, m_settings.chars);
    m_searchComboText = text;
    m_nameSearch = true;
    Refresh();
}

void PluListPanelForm::OnSearchSelect(std::size_t index)
{
    // Empty history entries are ignored, as an empty search text would turn off the name search.
    if (index >= m_history.size() || m_history[index].empty()) return;
    const std::string entry = m_history[index];
    SetSearchText(entry);
}

void PluListPanelForm::AddSearchHistory()
{
    if (!m_nameSearch || m_searchText.empty()) return;
    // A search already in the history is neither added again nor moved to the front.
    if (std::find(m_history.begin(), m_history.end(), m_searchText) == m_history.end())
        m_history.push_front(m_searchText);
    // The history is capped at the number of visible rows; with none visible it is emptied.
    const auto most = static_cast<std::size_t>(std::max(m_geometry.visibleRows, 0));
    while (m_history.size() > most) m_history.pop_back();
}

void PluListPanelForm::OnDeptChange(std::optional<std::size_t> selection)
{
    std::uint16_t department = kAny;
    // Nothing happens when no department can be read from the selection or it is already the
    // filter; a new department clears the group filter.
    if (!m_departments.GetSelectedDept(selection, true, department) || department == m_deptFilter) return;
    m_deptFilter = department;
    m_groupFilter = kAny;
    Refresh();
}

void PluListPanelForm::OnGroupChange(std::optional<std::size_t> selection)
{
    std::uint16_t group = kAny;
    // A group can be chosen only while a department is filtered.
    if (m_deptFilter == kAny || !m_departments.GetSelectedGroup(selection, true, m_deptFilter, group)) return;
    m_groupFilter = group;
    Refresh();
}

void PluListPanelForm::OnSortChange(std::size_t selection)
{
    // Selection 0 is record order and any other is name order; POS code order is reached only by
    // typing in the POS code edit.
    m_order = selection == 0 ? kRecordOrder : kNameOrder;
    m_pluNoEditEnabled = m_order == kRecordOrder;
    Refresh();
}

}  // namespace varnel
