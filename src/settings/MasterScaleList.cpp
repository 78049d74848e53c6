/*
 * Keeps the site's departments as owned objects plus a raw pointer to the current one, which
 * points into m_departments or is null. Each change that can drop a department (load, copy,
 * RemoveAt) rebinds or clears that pointer. Ids link the two: storing writes the current
 * department as its id, and loading turns the id back into a pointer only after the new list is in
 * place. Lookups and link or scale removals walk the list in order and hand the per-department
 * work to CMasterScale.
 */
#include "settings/MasterScaleList.h"

#include "platform/ArchiveCollections.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CMasterScaleList, 1)

void CMasterScaleList::Serialize(CArchive& ar)
{
    // The current department is written as its id rather than the pointer, so 0 stands for none.
    if (ar.IsStoring()) {
        SerializeObjectList(ar, m_departments);
        ar << GetCurrentId();
        return;
    }
    // Reading goes into a local list so that a damaged archive leaves m_departments and m_current
    // untouched.
    std::vector<std::unique_ptr<CMasterScale>> loaded;
    SerializeObjectList(ar, loaded);
    std::uint16_t current = 0;
    ar >> current;
    // A null entry would be dereferenced by every later lookup, so it fails the whole load.
    if (std::ranges::any_of(loaded, [](const auto& department) { return department == nullptr; }))
        ar.Fail(Errc::Corrupt, "the department list holds a null department");
    if (!ar.Ok()) return;
    m_departments = std::move(loaded);
    // This must follow the move, because SetCurrent searches m_departments. A stored id of 3 finds
    // department 3 of the new list; an id absent from it leaves none current.
    SetCurrent(current);
}

CMasterScaleList::CMasterScaleList(const CMasterScaleList& other) : CObject(other) { *this = other; }

CMasterScaleList& CMasterScaleList::operator=(const CMasterScaleList& other)
{
    if (this == &other) return *this;
    std::vector<std::unique_ptr<CMasterScale>> copied;
    // The current pointer cannot be copied as it is, since it points into other's list. It is
    // matched while copying and pointed at the new object made from it.
    CMasterScale* current = nullptr;
    for (const auto& department : other.m_departments) {
        copied.push_back(std::make_unique<CMasterScale>(*department));
        if (department.get() == other.m_current) current = copied.back().get();
    }
    m_departments = std::move(copied);
    m_current = current;
    return *this;
}

void CMasterScaleList::Add(std::unique_ptr<CMasterScale> department) { m_departments.push_back(std::move(department)); }

void CMasterScaleList::RemoveAt(std::size_t index)
{
    // Cleared before the erase destroys the object, so m_current does not dangle; at() rejects a
    // bad index before anything changes.
    if (m_departments.at(index).get() == m_current) m_current = nullptr;
    m_departments.erase(m_departments.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::uint16_t> CMasterScaleList::GetFreeId() const
{
    // One flag per possible u16 id; with ids 1, 2 and 4 in use the loop returns 3. Id 0 is skipped
    // because SetCurrent and GetCurrentId use it for no department.
    std::vector<bool> used(std::size_t{65536}, false);
    for (const auto& department : m_departments) used[department->m_id] = true;
    for (std::size_t id = 1; id < used.size(); ++id)
        if (!used[id]) return static_cast<std::uint16_t>(id);
    return std::nullopt;
}

void CMasterScaleList::SetCurrent(std::uint16_t id) { m_current = id == 0 ? nullptr : FindById(id); }

std::uint16_t CMasterScaleList::GetCurrentId() const { return m_current ? m_current->m_id : 0; }

std::string CMasterScaleList::GetCurrentName() const { return m_current ? m_current->m_name : std::string{}; }

std::string CMasterScaleList::GetCurrentDatabase() const
{
    return m_current ? m_current->m_database : std::string{};
}

CMasterScale* CMasterScaleList::FindById(std::uint16_t id) const
{
    // If two departments share an id, the first in the list is the one found.
    const auto found = std::ranges::find_if(m_departments, [id](const auto& department) { return department->m_id == id; });
    return found == m_departments.end() ? nullptr : found->get();
}

std::string CMasterScaleList::GetNameById(std::uint16_t id) const
{
    const CMasterScale* department = FindById(id);
    return department ? department->m_name : std::string{};
}

CMasterScale* CMasterScaleList::FindByName(std::string_view name, const CharRule& chars) const
{
    const auto found = std::ranges::find_if(m_departments, [name, &chars](const auto& department) {
        return EqualsIgnoringCase(department->m_name, name, chars);
    });
    return found == m_departments.end() ? nullptr : found->get();
}

bool CMasterScaleList::IsLinkAssigned(std::uint16_t linkNo) const
{
    return std::ranges::any_of(m_departments, [linkNo](const auto& department) { return department->HasLink(linkNo); });
}

bool CMasterScaleList::IsScaleAssigned(std::uint16_t scaleNo) const
{
    return std::ranges::any_of(m_departments,
                               [scaleNo](const auto& department) { return department->HasScale(scaleNo); });
}

void CMasterScaleList::RemoveLink(std::uint16_t linkNo)
{
    for (const auto& department : m_departments) department->RemoveLink(linkNo);
}

void CMasterScaleList::RemoveScale(std::uint16_t scaleNo)
{
    for (const auto& department : m_departments) department->RemoveScale(scaleNo);
}

void CMasterScaleList::Print(std::string& out) const
{
    if (m_departments.empty()) return;
    out += "Master Scales\r\n";
    for (const auto& department : m_departments) {
        // %02.2d gives at least two digits: id 7 prints as 07, id 123 as 123.
        out += FormatText("  Id: %02.2d  Name: %s\r\n", int{department->m_id}, department->m_name.c_str());
        out += FormatText("  Database: %s\r\n", department->m_database.c_str());
        out += "\r\n";
    }
    out += "\r\n\r\n";
}

}  // namespace varnel
