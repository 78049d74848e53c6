/*
 * Reads and writes department and group codes in archives, including the version 100 form, and
 * keeps them in id order, finds them by id, copies them and drives the pickers. The list owns its
 * departments through unique_ptr and each department owns its groups, so a copy rebuilds every
 * object rather than sharing pointers. FillDeptCombo and FillGroupCombo build rows with an
 * optional "all" row first. GetSelectedDept and GetSelectedGroup map a picker row back through
 * ReadPicker, so each must get the same withAll flag, and for groups the same department id, as
 * the fill call. Print writes the list as text.
 */
#include "settings/DeptCode.h"

#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/site/FieldDefSet.h"
#include "db/site/GeneralSetup.h"
#include "db/text/NumberText.h"
#include "platform/ArchiveCollections.h"
#include "platform/ArchiveExchange.h"
#include "platform/TextFormat.h"
#include "settings/SettingsMessages.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace varnel {
namespace {

// Only records stored with exactly this version are read in the old form.
constexpr std::uint16_t kOldVersion = 100;
// The upper end of the PLU range given to a department read in the old form, whose range starts at
// 1.
constexpr std::uint32_t kOldLastPlu = 999999;

// Example: id 7 with width 3 gives "007 Name"; with width 0 it gives "7 Name"; with nameOnly it
// gives "Name".
std::string DisplayText(bool nameOnly, std::uint16_t width, std::uint16_t id, const std::string& name)
{
    if (nameOnly) return name;
    return (width > 0 ? FormatLongPadded(id, '0', width) : std::to_string(id)) + " " + name;
}

std::uint16_t DisplayWidth(std::uint16_t fieldNo, const FieldDefSet& fields)
{
    // A field with no definition in the PLU map gives width 0, so DisplayText prints the bare
    // number.
    const CLabProp* definition = FindFieldDef(fieldNo, fields.Map(FieldDefMap::Plu));
    return definition ? definition->m_width : 0;
}

// Inserts by ascending m_id: an entry of the same id is replaced, else the new one goes before the
// first greater one.
template <class Entry>
std::size_t InsertByCode(std::vector<std::unique_ptr<Entry>>& entries, std::unique_ptr<Entry> entry)
{
    // The scan finds the first entry whose id is not less than the new one, so order holds only if
    // the vector is already ascending. Example with ids 2, 5, 9: inserting 5 replaces the entry at
    // 1, inserting 6 goes in at 2, and inserting 12 goes in at 3, the end.
    const auto at = std::ranges::find_if(entries, [&](const auto& other) { return other->m_id >= entry->m_id; });
    const auto position = static_cast<std::size_t>(at - entries.begin());
    // Assigning over the unique_ptr destroys the entry it replaces.
    if (at != entries.end() && (*at)->m_id == entry->m_id) *at = std::move(entry);
    else entries.insert(at, std::move(entry));
    return position;
}

// The old forms kept the code as characters: read as "%d" reads them, 0 when they are no number.
std::uint16_t ReadOldCode(CArchive& ar, std::size_t characters)
{
    // Zeroed, and `characters` must be at most 2 for the span's first().
    std::array<std::uint8_t, 2> bytes{};
    ar.Read(std::span(bytes).first(characters));
    // Built from exactly the bytes read, so for one character the unused zero byte is not part of
    // the text.
    const std::string text(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(characters));
    int value = 0;
    // Example: "12" gives 12, "3x" gives 3, "ab" gives 0.
    return std::sscanf(text.c_str(), "%d", &value) == 1 ? static_cast<std::uint16_t>(value) : 0;
}

// A picker's selection: its "all" row (the first, when there is one) or the row of the list below it.
struct PickedRow {
    bool all;
    // Index into the list under the "all" row; used only when `all` is false.
    std::size_t row;
};

// Example with withAll: selection 0 gives the "all" row, selection 3 gives row 2; without it,
// selection 3 gives row 3. No selection gives nothing.
std::optional<PickedRow> ReadPicker(std::optional<std::size_t> selection, bool withAll)
{
    if (!selection) return std::nullopt;
    if (withAll && *selection == 0) return PickedRow{true, 0};
    return PickedRow{false, *selection - (withAll ? 1 : 0)};
}

template <class T>
void CopyOwned(std::vector<std::unique_ptr<T>>& to, const std::vector<std::unique_ptr<T>>& from)
{
    // Clears first, then builds a new T from each item with T's copy constructor; every item in
    // `from` is dereferenced, so none may be null.
    to.clear();
    for (const auto& item : from) to.push_back(std::make_unique<T>(*item));
}

}  // namespace

DeptCodeDisplay DeptCodeDisplay::Of(const CGeneralSetup& setup, const FieldDefSet& fields)
{
    // namesOnly follows the setup's host import switch; the widths come from the PLU map's Dept
    // and Group definitions.
    return {setup.m_kauriAucklandHostImport != 0, DisplayWidth(plufield::kDepartment, fields), DisplayWidth(plufield::kGroup, fields)};
}

VARNEL_IMPLEMENT_SERIAL(CGroupCode, 1)
VARNEL_IMPLEMENT_SERIAL(CDeptCode, 1)
VARNEL_IMPLEMENT_SERIAL(CDeptCodeList, 1)

void CGroupCode::Serialize(CArchive& ar)
{
    // Starts at kVersion so that storing writes 101; loading overwrites it with the stored version
    // before it is tested.
    std::uint16_t version = kVersion;
    Exchange(ar, version, m_name);
    // Any version other than 100 is read in the current form.
    if (ar.IsLoading() && version == kOldVersion) m_id = ReadOldCode(ar, 2);
    else Exchange(ar, m_id);
}

std::string CGroupCode::GetDisplayText(const DeptCodeDisplay& display) const
{
    return DisplayText(display.namesOnly, display.groupWidth, m_id, m_name);
}

CDeptCode::CDeptCode(std::uint16_t id, std::string name, std::uint32_t pluTo)
    : m_name(std::move(name)), m_id(id), m_pluTo(pluTo)
{
}

// Delegates to operator= so that the groups are copied, not shared.
CDeptCode::CDeptCode(const CDeptCode& other) : CObject(other) { *this = other; }

CDeptCode& CDeptCode::operator=(const CDeptCode& other)
{
    // Needed because CopyOwned clears the target first, which would empty the groups on
    // self-assignment.
    if (this == &other) return *this;
    m_name = other.m_name;
    m_id = other.m_id;
    m_pluFrom = other.m_pluFrom;
    m_pluTo = other.m_pluTo;
    CopyOwned(m_groups, other.m_groups);
    return *this;
}

void CDeptCode::Serialize(CArchive& ar)
{
    std::uint16_t version = kVersion;
    Exchange(ar, version, m_name);
    // The old form has a one-character id and no range, so the range is set to 1 to 999999.
    if (ar.IsLoading() && version == kOldVersion) {
        m_id = ReadOldCode(ar, 1);
        m_pluFrom = 1;
        m_pluTo = kOldLastPlu;
    } else {
        Exchange(ar, m_id, m_pluFrom, m_pluTo);
    }
    SerializeObjectList(ar, m_groups);
    // Null entries read from the archive are dropped, so later lookups can dereference every
    // group.
    if (ar.IsLoading()) std::erase(m_groups, nullptr);
}

std::string CDeptCode::GetDisplayText(const DeptCodeDisplay& display) const
{
    return DisplayText(display.namesOnly, display.deptWidth, m_id, m_name);
}

std::size_t CDeptCode::InsertInto(std::vector<std::unique_ptr<CGroupCode>>& groups, std::unique_ptr<CGroupCode> group)
{
    return InsertByCode(groups, std::move(group));
}

const CGroupCode* CDeptCode::FindGroup(std::uint16_t id) const
{
    // A linear search that returns the first group with the id, or null.
    const auto found = std::ranges::find_if(m_groups, [&](const auto& group) { return group->m_id == id; });
    return found == m_groups.end() ? nullptr : found->get();
}

CDeptCodeList::CDeptCodeList(const CDeptCodeList& other) : CObject(other) { *this = other; }

CDeptCodeList& CDeptCodeList::operator=(const CDeptCodeList& other)
{
    // Same self-assignment guard as CDeptCode, since CopyOwned clears first.
    if (this != &other) CopyOwned(m_codes, other.m_codes);
    return *this;
}

void CDeptCodeList::Serialize(CArchive& ar)
{
    SerializeObjectList(ar, m_codes);
    if (ar.IsLoading()) std::erase(m_codes, nullptr);
}

CDeptCode& CDeptCodeList::Add(std::unique_ptr<CDeptCode> code)
{
    // Appends without ordering, so the list is in id order only if callers add in that order or
    // use Insert.
    m_codes.push_back(std::move(code));
    return *m_codes.back();
}

std::size_t CDeptCodeList::Insert(std::unique_ptr<CDeptCode> code) { return InsertByCode(m_codes, std::move(code)); }

std::unique_ptr<CDeptCode> CDeptCodeList::RemoveAt(std::size_t index)
{
    // at() throws std::out_of_range for an index past the end, before anything is erased.
    std::unique_ptr<CDeptCode> code = std::move(m_codes.at(index));
    m_codes.erase(m_codes.begin() + static_cast<std::ptrdiff_t>(index));
    return code;
}

// By position, so these are the lowest and highest ids only while the list is kept in id order.
std::uint16_t CDeptCodeList::GetFirstDeptId() const { return m_codes.empty() ? 0 : m_codes.front()->m_id; }
std::uint16_t CDeptCodeList::GetLastDeptId() const { return m_codes.empty() ? 0 : m_codes.back()->m_id; }

std::uint16_t CDeptCodeList::GetFirstGroupId() const
{
    if (m_codes.empty() || m_codes.front()->m_groups.empty()) return 0;
    return m_codes.front()->m_groups.front()->m_id;
}

const CDeptCode* CDeptCodeList::FindDept(std::uint16_t id) const
{
    const auto found = std::ranges::find_if(m_codes, [&](const auto& code) { return code->m_id == id; });
    return found == m_codes.end() ? nullptr : found->get();
}

bool CDeptCodeList::HasGroup(std::uint16_t departmentId, std::uint16_t groupId) const
{
    const CDeptCode* department = FindDept(departmentId);
    return department && department->FindGroup(groupId);
}

bool CDeptCodeList::GetNames(std::uint32_t key, std::string& departmentName, std::string& groupName) const
{
    // Example: key 0x00030007 names department 3 and group 7.
    const CDeptCode* department = FindDept(static_cast<std::uint16_t>(key >> 16));
    if (!department) return false;
    departmentName = department->m_name;
    if (const CGroupCode* group = department->FindGroup(static_cast<std::uint16_t>(key & 0xFFFF)))
        groupName = group->m_name;
    return true;
}

FieldChoices CDeptCodeList::FillDeptCombo(const DeptCodeDisplay& display, bool withAll, std::uint32_t selectedId) const
{
    FieldChoices choices;
    if (withAll) {
        choices.items.emplace_back(GetMessageText(kMsgAllDepartments));
        // selectedId is 32-bit, so any value from 65535 upward selects the "all" row.
        if (selectedId >= kAll) choices.selected = 0;
    }
    for (const auto& code : m_codes) {
        // Taken before the push, so it is this department's row, after the "all" row when there is
        // one.
        if (code->m_id == selectedId) choices.selected = choices.items.size();
        choices.items.push_back(code->GetDisplayText(display));
    }
    return choices;
}

bool CDeptCodeList::GetSelectedDept(std::optional<std::size_t> selection, bool withAll, std::uint16_t& id) const
{
    const std::optional<PickedRow> picked = ReadPicker(selection, withAll);
    // A row past the list gives false and leaves `id` unchanged.
    if (!picked || (!picked->all && picked->row >= m_codes.size())) return false;
    id = picked->all ? kAll : m_codes[picked->row]->m_id;
    return true;
}

FieldChoices CDeptCodeList::FillGroupCombo(const DeptCodeDisplay& display, bool withAll, std::uint32_t departmentId,
                                           std::uint32_t selectedGroupId) const
{
    FieldChoices choices;
    if (withAll) {
        choices.items.emplace_back(GetMessageText(kMsgAllGroups));
        // Then for department kAll only the "all" row, if any, is returned.
        if (departmentId >= kAll || selectedGroupId >= kAll) choices.selected = 0;
    }
    if (departmentId >= kAll) return choices;
    // An unknown department also gives only the "all" row, if any.
    if (const CDeptCode* department = FindDept(static_cast<std::uint16_t>(departmentId)))
        for (const auto& group : department->m_groups) {
            if (group->m_id == selectedGroupId) choices.selected = choices.items.size();
            choices.items.push_back(group->GetDisplayText(display));
        }
    return choices;
}

bool CDeptCodeList::GetSelectedGroup(std::optional<std::size_t> selection, bool withAll, std::uint32_t departmentId,
                                     std::uint16_t& id) const
{
    const std::optional<PickedRow> picked = ReadPicker(selection, withAll);
    // Checked before the "all" row, so department kAll gives false even for that row.
    if (!picked || departmentId >= kAll) return false;
    if (picked->all) {
        id = kAll;
        return true;
    }
    const CDeptCode* department = FindDept(static_cast<std::uint16_t>(departmentId));
    // A department that is not found, or a row past its groups, gives false and leaves `id`
    // unchanged.
    if (!department || picked->row >= department->m_groups.size()) return false;
    id = department->m_groups[picked->row]->m_id;
    return true;
}

void CDeptCodeList::Print(std::string& out) const
{
    if (m_codes.empty()) return;
    out += "Department Codes:\r\n";
    for (const auto& code : m_codes) {
        out += FormatText("Dept. ID: %d\r\n", int{code->m_id});
        out += FormatText("  Name                                : %s\r\n", code->m_name.c_str());
        // The range values are 32-bit and are cast to int to match %d.
        out += FormatText("  PLU Range                           : %6d to %6d\r\n", static_cast<int>(code->m_pluFrom),
                          static_cast<int>(code->m_pluTo));
        out += "  Group Codes:\r\n";
        for (const auto& group : code->m_groups)
            out += FormatText("    ID: %04.4d  Name: %s\r\n", int{group->m_id}, group->m_name.c_str());
        out += "\r\n";
    }
    // The list ends with two more blank lines after the last department's own.
    out += "\r\n\r\n";
}

}  // namespace varnel
