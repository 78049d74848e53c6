/*
 * Turns one source row of SQL values into an import record. The constructor picks the catalogue
 * fields that have a source column, key first. Read walks them and hands each value to ReadValue,
 * which checks the value against its field's type and size and writes it into the record. Read
 * gathers NULL fields in the caller's NullFields and counts rows, cut texts and refused rows in
 * the SourceReadReport, describing only the first refusal. A row stops at its first refused value;
 * fields written before it stay in the record.
 */
#include "tools/SourceRowReader.h"

#include "db/store/ObjDBTable.h"
#include "db/text/DbcsString.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace varnel {
namespace {

// The values a field of the type may take: a key any of 32 unsigned bits, a 16-bit field either
// reading of its bits, a long either reading of its 32.
bool Fits(const DBFieldDef& field, std::int64_t value)
{
    // The key takes 0 to 4294967295, whatever its type.
    if (field.m_offset == DBFieldDef::kKeyOffset) return value >= 0 && value <= std::numeric_limits<std::uint32_t>::max();
    switch (field.m_daoType) {
    case DaoByte: return value >= 0 && value <= 0xFF;
    // From -32768 to 65535, so both readings of 16 bits pass; for example, 40000 and -25536 give
    // the same bits.
    case DaoShort: return value >= std::numeric_limits<std::int16_t>::min() && value <= 0xFFFF;
    case DaoLong:
        return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::uint32_t>::max();
    default: return false;
    }
}

// Little-endian; any type other than byte and short is written as four bytes. The casts keep the
// low bits, so -1 in a short becomes 0xFFFF.
void Store(std::uint8_t* p, std::uint16_t type, std::int64_t value)
{
    switch (type) {
    case DaoByte: p[0] = static_cast<std::uint8_t>(value); break;
    case DaoShort: StoreLe16(p, static_cast<std::uint16_t>(value)); break;
    default: StoreLe32(p, static_cast<std::uint32_t>(value)); break;
    }
}

bool IsNumberField(const DBFieldDef& field)
{
    return field.m_daoType == DaoByte || field.m_daoType == DaoShort || field.m_daoType == DaoLong;
}

std::string ShownValue(const SqlValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, double>) return std::to_string(v);
            else if constexpr (std::is_same_v<V, std::string>) return "\"" + v.substr(0, 40) + "\"";
            else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>) return "bytes";
            else return "NULL";
        },
        value);
}

}  // namespace

const DBFieldDef* NullFields::At(std::uint16_t offset) const
{
    // The first NULL field with that offset, found by a linear search.
    const auto found = std::ranges::find(m_fields, offset, &DBFieldDef::m_offset);
    return found != m_fields.end() ? *found : nullptr;
}

std::string RowColumnText(std::size_t row, const DBFieldDef& field)
{
    return "row " + std::to_string(row) + ", column \"" + field.m_name + "\"";
}

SourceRowReader::SourceRowReader(const CObjDBTable& table, const CharRule& chars) : m_chars(chars)
{
    // The key first, so that a refusal can name the row.
    const std::vector<DBFieldDef>& fields = table.GetFields();
    const std::size_t keyColumn = table.GetKeyColumn();
    // Step 0 takes the key column, and steps 1 to size take field at-1, skipping the key so it is
    // not read twice. With three fields and key column 1, the order is 1, 0, 2. Fields with a
    // negative ordinal, which have no source column, are left out.
    for (std::size_t at = 0; at <= fields.size(); ++at) {
        const std::size_t index = at == 0 ? keyColumn : at - 1;
        if (at > 0 && index == keyColumn) continue;
        if (index < fields.size() && fields[index].m_ordinal >= 0) m_read.push_back(&fields[index]);
    }
}

bool SourceRowReader::Read(const std::vector<SqlValue>& values, CDBRecord& record, NullFields& nulls,
                           SourceReadReport& report) const
{
    // Counted first, so report.rows is this row's 1-based number in the refusal text.
    ++report.rows;
    // Holds only this row's NULL fields.
    nulls.Clear();
    bool refused = false;
    for (auto at = m_read.begin(); at != m_read.end() && !refused; ++at) {
        const DBFieldDef& field = **at;
        // A field whose ordinal lies past the given values is skipped, and the record keeps what
        // it had there.
        if (static_cast<std::size_t>(field.m_ordinal) >= values.size()) continue;
        const SqlValue& value = values[static_cast<std::size_t>(field.m_ordinal)];
        switch (ReadValue(field, value, record)) {
        case Outcome::Taken: break;
        case Outcome::Null: nulls.Add(field); break;
        case Outcome::Cut: ++report.cutTexts; break;
        case Outcome::Refused:
            refused = true;
            // Only the first refusal of the table is described; later ones are only counted.
            if (report.refusedRows == 0)
                report.firstRefusal = RowColumnText(report.rows, field) + ": " + ShownValue(value);
            ++report.refusedRows;
            break;
        }
    }
    return !refused;
}

SourceRowReader::Outcome SourceRowReader::ReadValue(const DBFieldDef& field, const SqlValue& value,
                                                    CDBRecord& record) const
{
    // A row without its key has nothing to be stored under.
    if (std::holds_alternative<std::monostate>(value))
        return field.m_offset == DBFieldDef::kKeyOffset ? Outcome::Refused : Outcome::Null;
    std::uint8_t* p = record.WritableField(field);
    // A field the record gives no place to is refused.
    if (p == nullptr) return Outcome::Refused;
    if (IsNumberField(field)) {
        std::int64_t number = 0;
        if (const auto* whole = std::get_if<std::int64_t>(&value)) {
            number = *whole;
        } else if (const auto* real = std::get_if<double>(&value);
                   real != nullptr && std::isfinite(*real) && std::trunc(*real) == *real && std::fabs(*real) < 1e15) {
            number = static_cast<std::int64_t>(*real);
        } else {
            return Outcome::Refused;
        }
        // A number outside its field is refused, never cut.
        if (!Fits(field, number)) return Outcome::Refused;
        Store(p, field.m_daoType, number);
        return Outcome::Taken;
    }
    std::string_view text;
    std::string spelled;
    if (const auto* chars = std::get_if<std::string>(&value)) {
        text = *chars;
    } else if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value)) {
        // Binary values are taken as text byte for byte.
        text = std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    } else if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        // A whole number in a text field is spelled in decimal, so 42 becomes "42"; a double in a
        // text field is refused.
        spelled = std::to_string(*whole);
        text = spelled;
    } else {
        return Outcome::Refused;
    }
    // The text ends at its first NUL.
    text = text.substr(0, text.find('\0'));
    // At most m_size-1 bytes are kept, leaving room for a terminating zero, and the cut falls
    // between whole characters by m_chars.
    const std::string_view kept = DbcsLeft(text, field.m_size - 1u, m_chars);
    std::copy(kept.begin(), kept.end(), p);
    // The rest of the field is zero-filled, so a short text leaves no bytes of an earlier value.
    std::fill(p + kept.size(), p + field.m_size, std::uint8_t{0});
    // Cut when bytes were dropped; the shortened text is still written.
    return kept.size() < text.size() ? Outcome::Cut : Outcome::Taken;
}

}  // namespace varnel
