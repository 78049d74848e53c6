/*
 * Reads the fields of scale totals records. Each of the three codings, packed BCD nibbles,
 * comma-separated decimal text and fixed-position decimal text, reduces a field to a 64-bit value
 * or none. ReadTotalsFields picks the reader by the layout's coding and then narrows quantity,
 * weight and price to 32-bit signed values. NetworkTotalsLayout maps a network family to its
 * coding. A ProdCsvReader walks its text once, so its fields must be read in record order.
 */
#include "reports/ProdFields.h"

#include <algorithm>

namespace varnel {
namespace {

// "%ld" over the text: blanks, a sign, then at least one digit; none beyond 32 bits.
std::optional<std::int64_t> ParseDecimal(std::string_view text)
{
    // A lone sign or blanks alone read as none, and digits stop at the first non-digit, so "12ab"
    // reads 12.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Checking inside the loop stops before the 64-bit value could overflow: 4294967296 fails
        // at its last digit.
        if (value > std::int64_t{UINT32_MAX}) return std::nullopt;
    }
    // The sign applies after the magnitude check, so -4294967295 still reads here and is dropped
    // only by the later narrowing.
    return negative ? -value : value;
}

std::string_view TextOf(std::span<const std::uint8_t> record)
{
    const auto* chars = reinterpret_cast<const char*>(record.data());
    // The text ends at the first 0 byte, or at the record's end when there is none.
    const auto end = std::find(chars, chars + record.size(), '\0');
    return {chars, static_cast<std::size_t>(end - chars)};
}

}  // namespace

std::optional<std::int64_t> ReadBcdField(std::span<const std::uint8_t> record, std::size_t first, std::size_t digits)
{
    // An odd digit count rounds up to whole bytes, and every nibble is read, padding included: 5
    // digits over 0x01 0x23 0x45 read 3 bytes and give 12345.
    const std::size_t bytes = (digits + 1) / 2;
    // The check is written as a subtraction after the first comparison so that first + bytes
    // cannot wrap.
    if (first > record.size() || record.size() - first < bytes) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = 0; i < bytes * 2; ++i) {
        const std::uint8_t byte = record[first + i / 2];
        const int nibble = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
        // A nibble from A to F makes the whole field none rather than a number.
        if (nibble > 9) return std::nullopt;
        value = value * 10 + nibble;
    }
    return value;
}

std::optional<std::int64_t> ReadTextField(std::span<const std::uint8_t> record, std::size_t first, std::size_t width)
{
    if (first > record.size() || record.size() - first < width) return std::nullopt;
    return ParseDecimal({reinterpret_cast<const char*>(record.data()) + first, width});
}

ProdCsvReader::ProdCsvReader(std::span<const std::uint8_t> record) : m_text(TextOf(record)) {}

std::string_view ProdCsvReader::NextField()
{
    // After the last field has been taken, every further call returns an empty field.
    if (m_ended) return {};
    const std::size_t comma = m_text.find(',', m_position);
    const std::size_t end = comma == std::string_view::npos ? m_text.size() : comma;
    const std::string_view field = m_text.substr(m_position, end - m_position);
    // A text without a comma is a single field, and taking it ends the reader.
    if (comma == std::string_view::npos) m_ended = true;
    else m_position = comma + 1;
    return field;
}

std::optional<std::int64_t> ProdCsvReader::Number()
{
    // Once the reader has ended, a record with fewer fields yields none for each field still asked
    // for.
    if (m_ended) return std::nullopt;
    return ParseDecimal(NextField());
}

std::string_view ProdCsvReader::Text(std::size_t maximum) { return NextField().substr(0, maximum); }

std::optional<TotalsLayout> NetworkTotalsLayout(std::uint16_t family, std::size_t keyDigits, bool priceShifted)
{
    switch (family) {
    case 6:
    case 8: {
        // The key starts at byte 0 with keyDigits digits, and the text-only positions stay 0.
        TotalsLayout bcd{TotalsLayout::Coding::Bcd, 0, keyDigits, 0};
        bcd.priceShifted = priceShifted;
        return bcd;
    }
    case 9:
    case 10:
    case 11:
    case 12: return TotalsLayout{TotalsLayout::Coding::Csv};
    default: return std::nullopt;
    }
}

std::optional<TotalsFields> ReadTotalsFields(const TotalsLayout& layout, std::span<const std::uint8_t> record)
{
    // The key starts at 0 so that a Text layout with keyWidth 0 reads no key and still yields a
    // record.
    std::optional<std::int64_t> key = 0;
    std::optional<std::int64_t> quantity;
    std::optional<std::int64_t> weight;
    std::optional<std::int64_t> price;
    switch (layout.coding) {
    case TotalsLayout::Coding::Bcd:
        // BCD byte positions: the key from byte 0, quantity in bytes 4 to 7, weight in bytes 8 to
        // 11, and price in bytes 12 to 15, or 13 to 16 when shifted.
        key = ReadBcdField(record, 0, layout.keyWidth);
        quantity = ReadBcdField(record, 4, 8);
        weight = ReadBcdField(record, 8, 8);
        price = ReadBcdField(record, layout.priceShifted ? 13 : 12, 8);
        break;
    case TotalsLayout::Coding::Csv: {
        ProdCsvReader fields(record);
        key = fields.Number();
        quantity = fields.Number();
        weight = fields.Number();
        price = fields.Number();
        break;
    }
    case TotalsLayout::Coding::Text: {
        if (layout.keyWidth != 0) key = ReadTextField(record, layout.keyFirst, layout.keyWidth);
        // Quantity takes 6 characters, weight weightWidth characters and price 8, in that order:
        // with valuesAt 10 and the default width, weight starts at 16 and price at 24.
        const std::size_t at = layout.valuesAt;
        quantity = ReadTextField(record, at, 6);
        weight = ReadTextField(record, at + 6, layout.weightWidth);
        price = ReadTextField(record, at + 6 + layout.weightWidth, 8);
        break;
    }
    }
    // The key stays 64-bit, but a quantity, weight or price outside 32 signed bits drops the whole
    // record.
    const auto q = AsLongValue(quantity);
    const auto w = AsLongValue(weight);
    const auto p = AsLongValue(price);
    if (!key || !q || !w || !p) return std::nullopt;
    return TotalsFields{*key, *q, *w, *p};
}

}  // namespace varnel
