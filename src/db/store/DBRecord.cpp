/*
 * Maps catalogued fields to a record's bytes. FieldSpan and WritableField place a field in the
 * header (the key) or in the row's data area. Text conversion (AppendField, ParseField) and
 * variant conversion for the database (GetFieldVariant, SetFieldVariant) go through them: integers
 * are little-endian, dates a raw double, texts end at their terminator. Text writes and
 * SetFieldVariant may grow the row through ReserveData and end with FitData. RecordImage and
 * SetRowData copy a record's bytes out to a file image or back into a row.
 */
#include "db/store/DBRecord.h"

#include "platform/ByteOrder.h"
#include "platform/OleDate.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace varnel {

void CDBRecord::CopyHeader(const std::uint8_t* header)
{
    // The reserved word at offset 6 is not read; SetHeader writes it as 0.
    SetHeader(LoadLe16(header), LoadLe16(header + 2), LoadLe16(header + 4), LoadLe32(header + 8));
}

std::span<const std::uint8_t> CDBRecord::FieldSpan(const DBFieldDef& field) const
{
    // The key lives in the header at offset 8, so only a 4-byte field maps to it; any other size
    // gives no bytes.
    if (field.m_offset == DBFieldDef::kKeyOffset)
        return field.m_size == 4 ? std::span<const std::uint8_t>(&m_header[8], 4) : std::span<const std::uint8_t>{};
    const std::uint8_t* data = GetData();
    const std::size_t room = GetDataRoom();
    // A field must fit within the most the row can grow to and must begin inside its present room.
    if (!data || field.m_size == 0 || std::size_t{field.m_offset} + field.m_size > GetDataLimit() ||
        field.m_offset >= room)
        return {};
    // A text kept at its length can end early: offset 100, size 50 and room 120 give 20 bytes.
    return {data + field.m_offset, std::min<std::size_t>(field.m_size, room - field.m_offset)};
}

std::uint8_t* CDBRecord::WritableField(const DBFieldDef& field)
{
    if (field.m_offset == DBFieldDef::kKeyOffset) return field.m_size == 4 ? &m_header[8] : nullptr;
    const std::size_t end = std::size_t{field.m_offset} + field.m_size;
    // ReserveData may move the data area, so the pointer is fetched again after it.
    if (field.m_size == 0 || end > GetDataLimit() || !ReserveData(end) || !GetData()) return nullptr;
    return GetData() + field.m_offset;
}

std::vector<std::uint8_t> RecordImage(const CDBRecord& record, std::uint16_t dataBytes, std::uint16_t room)
{
    // Starts as all zeros, so every byte past the copied data is already zero.
    std::vector<std::uint8_t> image(CDBRecord::kHeaderSize + room, 0);
    const auto& header = record.GetHeaderBytes();
    std::copy(header.begin(), header.end(), image.begin());
    // The header is copied as the record holds it. The data copy is bounded by the room and by
    // what the row holds: dataBytes 40, room 64 and a data room of 30 copy 30 bytes and leave
    // bytes 30 to 63 zero.
    if (const std::uint8_t* data = record.GetData(); data && dataBytes > 0)
        std::memcpy(image.data() + CDBRecord::kHeaderSize, data,
                    std::min<std::size_t>({dataBytes, room, record.GetDataRoom()}));
    return image;
}

namespace {

std::int64_t LoadInteger(const std::uint8_t* p, std::uint16_t type)
{
    switch (type) {
    // Bytes are read unsigned and shorts signed; every other type is read as a signed 4-byte
    // value.
    case DaoByte: return p[0];
    case DaoShort: return static_cast<std::int16_t>(LoadLe16(p));
    default: return static_cast<std::int32_t>(LoadLe32(p));
    }
}

void StoreInteger(std::uint8_t* p, std::uint16_t type, long value)
{
    switch (type) {
    // Values are cut to the column's width: 300 into a byte stores 44.
    case DaoByte: p[0] = static_cast<std::uint8_t>(value); break;
    case DaoShort: StoreLe16(p, static_cast<std::uint16_t>(value)); break;
    default: StoreLe32(p, static_cast<std::uint32_t>(value)); break;
    }
}

double LoadDate(const std::uint8_t* p)
{
    double value = 0;
    // The 8 bytes are taken as a double in the machine's own byte order, with no little-endian
    // conversion.
    std::memcpy(&value, p, sizeof value);
    return value;
}

bool IsInteger(std::uint16_t type) { return type == DaoByte || type == DaoShort || type == DaoLong; }
bool IsText(std::uint16_t type) { return type == DaoText || type == DaoLongBinary; }

// A text field's text: up to its 0 byte, and never into the field's last byte.
std::string_view TextOf(std::span<const std::uint8_t> bytes, std::uint16_t fieldSize)
{
    if (bytes.empty()) return {};
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    // The text stops at its 0 byte or one byte short of the field's size, whichever comes first,
    // and never runs past the bytes held.
    return {chars, strnlen(chars, std::min<std::size_t>(bytes.size(), fieldSize - 1u))};
}

}  // namespace

std::string CDBRecord::FormatField(const DBFieldDef& field) const
{
    std::string text;
    AppendField(text, field);
    return text;
}

void CDBRecord::AppendField(std::string& out, const DBFieldDef& field) const
{
    const std::span<const std::uint8_t> bytes = FieldSpan(field);
    if (IsText(field.m_daoType)) {
        out.append(TextOf(bytes, field.m_size));
        return;
    }
    // A number or date the row does not hold in full appends nothing.
    if (bytes.size() < field.m_size) return;
    const std::uint8_t* p = bytes.data();
    if (IsInteger(field.m_daoType)) {
        char digits[24];
        // Writes the value as decimal digits; 24 bytes hold any 64-bit integer. A short with bytes
        // FF FF prints as -1.
        out.append(digits, std::to_chars(digits, digits + sizeof digits, LoadInteger(p, field.m_daoType)).ptr);
        return;
    }
    // A value that gives no date parts appends nothing, and so does every other type.
    if (field.m_daoType == DaoDate && field.m_size >= sizeof(double))
        if (const auto parts = OleDateToParts(LoadDate(p))) out.append(FormatDateTime(*parts));
}

bool CDBRecord::ParseField(const DBFieldDef& field, std::string_view text, bool& changed)
{
    changed = false;
    // May grow the row to hold the whole field; a field the row cannot hold fails before anything
    // is parsed.
    std::uint8_t* p = WritableField(field);
    if (!p) return false;
    if (IsInteger(field.m_daoType)) {
        long value = 0;
        // A text that does not begin with a number (after blanks) fails and leaves the field as it
        // was.
        if (std::sscanf(std::string(text).c_str(), "%ld", &value) != 1) return false;
        const std::int64_t old = LoadInteger(p, field.m_daoType);
        StoreInteger(p, field.m_daoType, value);
        // The comparison is made after storing, so a value is judged by what was stored: 256 into
        // a byte field holding 0 stores 0 and reports no change.
        changed = LoadInteger(p, field.m_daoType) != old;
        return true;
    }
    if (field.m_daoType == DaoDate && field.m_size >= sizeof(double)) {
        const auto parts = ParseDateTime(text);
        const auto value = parts ? PartsToOleDate(*parts) : std::nullopt;
        // A text that is not a date, or a date with no double value, fails without writing.
        if (!value) return false;
        changed = LoadDate(p) != *value;
        std::memcpy(p, &*value, sizeof(double));
        return true;
    }
    if (IsText(field.m_daoType)) {
        const std::size_t limit = field.m_size - 1u;
        // find returns npos when the text holds no 0 byte, so the other two limits decide.
        const std::size_t length = std::min<std::size_t>({text.size(), limit, text.find('\0')});
        const std::string_view stored(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), limit));
        changed = stored != text.substr(0, length);
        std::memcpy(p, text.data(), length);
        // The text is terminated after the copy and again at the field's last byte; the bytes in
        // between keep their old values.
        p[length] = 0;
        p[limit] = 0;
        FitData();
        return true;
    }
    return false;
}

namespace {

// Copies up to `size` - 1 bytes of a text and zeroes the rest of the field, so a value read from the
// database leaves no bytes of the old one behind its terminator.
void StoreText(std::uint8_t* p, std::uint16_t size, std::string_view text)
{
    const std::size_t length = std::min<std::size_t>({text.size(), size - 1u, text.find('\0')});
    if (length > 0) std::memcpy(p, text.data(), length);
    std::fill(p + length, p + size, std::uint8_t{0});
}

}  // namespace

FieldVariant CDBRecord::GetFieldVariant(const DBFieldDef& field) const
{
    const std::span<const std::uint8_t> bytes = FieldSpan(field);
    // A field that lies outside the row gives a default variant.
    if (bytes.empty()) return {};
    const std::uint8_t* p = bytes.data();
    // Texts may be held short; every other type must be held whole.
    if (!IsText(field.m_daoType) && bytes.size() < field.m_size) return {};
    switch (field.m_daoType) {
    // Bytes are passed on unsigned; shorts and longs signed.
    case DaoByte: return p[0];
    case DaoShort: return static_cast<std::int16_t>(LoadInteger(p, DaoShort));
    case DaoLong: return static_cast<std::int32_t>(LoadInteger(p, DaoLong));
    case DaoDate:
        if (field.m_size < sizeof(double)) return {};
        // The stored double is passed on as valid, without checking it.
        return COleDateTime{LoadDate(p), DateTimeStatus::Valid};
    case DaoText: {
        std::string text(TextOf(bytes, field.m_size));
        return text.empty() ? std::string(" ") : text;
    }
    case DaoLongBinary: {
        // Up to the last byte in use: a description of a few words is not stored as 2 KB of zeros.
        const std::uint8_t* end = p + bytes.size();
        while (end != p && end[-1] == 0) --end;
        return std::vector<std::uint8_t>(p, end);
    }
    default: return {};
    }
}

bool CDBRecord::SetFieldVariant(const DBFieldDef& field, const FieldVariant& value)
{
    // A value of nothing is rejected before WritableField can grow the row.
    if (std::holds_alternative<std::monostate>(value)) return false;
    std::uint8_t* p = WritableField(field);
    if (!p) return false;
    const std::uint16_t type = field.m_daoType;
    const bool stored = std::visit(
        [&](const auto& v) -> bool {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_integral_v<V>) {
                if (IsInteger(type)) {
                    // Integers go into integer fields cut to the width, and into text fields as
                    // decimal: 42 as "42".
                    StoreInteger(p, type, v);
                    return true;
                }
                if (IsText(type)) {
                    StoreText(p, field.m_size, std::to_string(v));
                    return true;
                }
                return false;
            } else if constexpr (std::is_same_v<V, std::string>) {
                if (IsInteger(type)) {
                    int number = 0;
                    // A text that is no number stores 0 and still counts as stored.
                    if (std::sscanf(v.c_str(), "%d", &number) != 1) number = 0;
                    StoreInteger(p, type, number);
                    return true;
                }
                if (!IsText(type)) return false;
                StoreText(p, field.m_size, v == " " ? std::string_view{} : std::string_view(v));
                return true;
            } else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>) {
                if (!IsText(type)) return false;
                // A byte list as long as the field loses its last byte to the terminator set
                // below.
                const std::size_t copied = std::min<std::size_t>(v.size(), field.m_size);
                std::copy_n(v.begin(), copied, p);
                std::fill(p + copied, p + field.m_size, std::uint8_t{0});
                p[field.m_size - 1] = 0;
                return true;
            } else if constexpr (std::is_same_v<V, COleDateTime>) {
                // Only a valid date goes in, and only into a date field wide enough for a double.
                if (type != DaoDate || field.m_size < sizeof(double) || v.status != DateTimeStatus::Valid) return false;
                std::memcpy(p, &v.value, sizeof(double));
                return true;
            } else {
                return false;
            }
        },
        value);
    // Runs even when nothing was stored, giving back room that WritableField may have grown for
    // the field.
    FitData();
    return stored;
}

void SetRowData(CDBRecord& row, std::span<const std::uint8_t> data)
{
    // The callers put back bytes the row held, or a fresh row's fewer ones: its room takes them.
    (void)row.ReserveData(data.size());
    std::uint8_t* to = row.GetData();
    if (to == nullptr) return;
    // The whole room is zeroed first, so bytes past `data` keep no old values: 20 bytes into a
    // room of 30 leave bytes 20 to 29 zero.
    std::fill_n(to, row.GetDataRoom(), std::uint8_t{0});
    std::copy_n(data.begin(), std::min(data.size(), row.GetDataRoom()), to);
    row.FitData();
}

}  // namespace varnel
