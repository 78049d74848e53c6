/*
 * Backs the data range filter dialog. The constructor lists the types a filter may take: each
 * number up to 91 that has a table in the database with a caption, plus the department-and-group
 * kind even when it has no table. SelectType records the row and its type and loads that type's
 * key bounds. SetFrom and SetTo accept only numbers within those bounds, and Apply puts From and
 * To in order. The form edits its own copy of the filter, so the caller's filter is untouched
 * until it takes what Apply returns.
 */
#include "comms/idenq/DataRangeFilterForm.h"

#include "db/plu/DBComTb.h"
#include "db/store/ObjDatabase.h"
#include "db/text/DisplayText.h"
#include "platform/NumberEntry.h"
#include "settings/SettingsMessages.h"

#include <algorithm>
#include <utility>

namespace varnel {
namespace {

constexpr std::uint16_t kHighestType = 91;
constexpr std::uint32_t kHighestDeptGroupCode = 99999999;

// Null when there is no database, or when the table at that number is not a CDBComTb.
const CDBComTb* ScaleTable(const CObjDatabase* database, std::uint16_t number)
{
    return database ? dynamic_cast<const CDBComTb*>(database->GetTable(number)) : nullptr;
}

}  // namespace

DataRangeFilterForm::DataRangeFilterForm(const CObjDatabase* database, const CLinkFilter& filter, bool isNew)
    : m_database(database), m_filter(filter)
{
    for (std::uint16_t number = 0; number <= kHighestType; ++number) {
        std::string caption;
        if (ScaleTable(database, number)) caption = GetDataTypeCaption(number);
        // The department-and-group kind is listed even when the database has no table for it,
        // under its own message text.
        if (number == CLinkFilter::kDeptGroupKind && caption.empty()) caption = GetMessageText(kMsgDeptGroupCode);
        if (!caption.empty()) m_types.push_back({number, std::move(caption)});
    }
    // A new filter starts with From and To at 0 and no type chosen, so CanApply stays false and
    // the bounds stay at their defaults until the user picks a row.
    if (isNew) {
        m_filter.m_from = 0;
        m_filter.m_to = 0;
        return;
    }
    // An existing filter's kind is matched to its row. If the kind is not among the listed types,
    // no row is selected and the default bounds remain.
    const auto found = std::ranges::find_if(m_types, [&](const DataType& type) { return type.number == filter.m_kind; });
    if (found != m_types.end()) SelectType(static_cast<std::size_t>(found - m_types.begin()));
}

void DataRangeFilterForm::SelectType(std::size_t index)
{
    if (index >= m_types.size()) return;
    m_typeIndex = index;
    m_filter.m_kind = m_types[index].number;
    TakeRange(m_types[index].number);
}

void DataRangeFilterForm::TakeRange(std::uint16_t type)
{
    if (type == CLinkFilter::kDeptGroupKind) {
        m_lowest = 0;
        m_highest = kHighestDeptGroupCode;
    } else if (const CDBComTb* table = ScaleTable(m_database, type)) {
        // The table's lowest and highest keys become the bounds that SetFrom and SetTo check
        // against.
        m_lowest = table->GetMinKey();
        m_highest = table->GetMaxKey();
    }
}

// A selected optional converts to true even for row 0, so the note shows only for the department
// kind once a row has been chosen.
bool DataRangeFilterForm::ShowsDeptGroupNote() const { return m_filter.m_kind == CLinkFilter::kDeptGroupKind && m_typeIndex; }

bool DataRangeFilterForm::SetFrom(std::string_view text)
{
    // A rejected text leaves the stored From as it was; only the return value tells the caller.
    const std::optional<std::uint32_t> number = ReadNumberInRange(text, m_lowest, m_highest);
    if (number) m_filter.m_from = *number;
    return number.has_value();
}

bool DataRangeFilterForm::SetTo(std::string_view text)
{
    const std::optional<std::uint32_t> number = ReadNumberInRange(text, m_lowest, m_highest);
    if (number) m_filter.m_to = *number;
    return number.has_value();
}

const CLinkFilter& DataRangeFilterForm::Apply()
{
    // For example, From 500 and To 100 become From 100 and To 500; equal values are left alone.
    if (m_filter.m_from > m_filter.m_to) std::swap(m_filter.m_from, m_filter.m_to);
    return m_filter;
}

}  // namespace varnel
