#include "db/plu/DeptGroupItemCode.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"

#include <charconv>

namespace varnel {
namespace {

constexpr std::size_t kCodeDigits = 8;

struct Widths {
    std::size_t dept;
    std::size_t group;
};

std::optional<Widths> CodeWidths(const FieldDefSet& fields)
{
    // A record of every PLU carries the code, and a store defines many fields: one walk of the
    // definitions finds both (the first of each number, as FindFieldDef does).
    const CLabProp* dept = nullptr;
    const CLabProp* group = nullptr;
    for (const auto& [key, definition] : fields.Map(FieldDefMap::Plu)) {
        if (!definition) continue;
        if (!dept && definition->m_fieldNo == plufield::kDepartment) dept = definition.get();
        if (!group && definition->m_fieldNo == plufield::kGroup) group = definition.get();
        if (dept && group) return Widths{dept->m_width, group->m_width};
    }
    return std::nullopt;
}

// Writes the value zero-padded to exactly `width` digits at `out`; false when it has more (a width
// of 0 takes only 0, as no digits).
bool PutPadded(std::uint32_t value, char* out, std::size_t width)
{
    for (std::size_t digit = width; digit-- > 0; value /= 10) out[digit] = static_cast<char>('0' + value % 10);
    return value == 0;
}

// The part's digits read as a decimal number; none when they do not read whole.
std::optional<std::uint32_t> ReadPart(std::string_view part)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || error != std::errc{} || end != part.data() + part.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> MakeDeptGroupItemCode(const CPluDefRec& row, const FieldDefSet& fields)
{
    std::optional<Widths> widths = CodeWidths(fields);
    if (!widths) return std::nullopt;
    if (widths->dept + widths->group > kCodeDigits) {
        if (widths->dept >= kCodeDigits) return std::nullopt;
        widths->group = kCodeDigits - widths->dept;
    }
    // Made for every PLU a record carries it in, so written in place.
    std::string code(kCodeDigits, '0');
    char* const group = code.data() + widths->dept;
    char* const item = group + widths->group;
    if (!PutPadded(row.GetDept(), code.data(), widths->dept) || !PutPadded(row.Get(PluCol::Group), group, widths->group) ||
        !PutPadded(static_cast<std::uint32_t>(row.Get(PluCol::ItemCode)), item, kCodeDigits - widths->dept - widths->group))
        return std::nullopt;
    return code;
}

void ParseDeptGroupItemCode(CPluDefRec& row, std::string_view code, const FieldDefSet& fields)
{
    const std::optional<Widths> widths = CodeWidths(fields);
    if (!widths || widths->dept > kCodeDigits) return;
    const auto part = [&](std::size_t from, std::size_t count) {
        return from < code.size() ? ReadPart(code.substr(from, count)) : std::nullopt;
    };
    if (const auto dept = part(0, widths->dept)) row.Set(PluCol::Dept, static_cast<std::uint16_t>(*dept));
    if (widths->dept + widths->group > kCodeDigits) return;
    if (const auto group = part(widths->dept, widths->group))
        row.Set(PluCol::Group, static_cast<std::uint16_t>(*group));
    const std::size_t itemStart = widths->dept + widths->group;
    if (const auto item = part(itemStart, kCodeDigits - itemStart))
        row.Set(PluCol::ItemCode, static_cast<std::int32_t>(*item));
}

}  // namespace varnel
