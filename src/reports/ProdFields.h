// The fields of the totals records the scales send, in the three codings of their families: packed
// BCD (families 6 and 8), comma-separated decimal text (9 to 12) and fixed-position decimal text (0 to
// 5). Every read checks its bytes against the record first; a field that is missing, holds a nibble
// above 9, does not start with a digit or does not fit 32 bits reads as none, and the record is
// dropped by its caller, never read past its end or wrapped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnel {

// `digits` packed-BCD digits from byte `first`.
std::optional<std::int64_t> ReadBcdField(std::span<const std::uint8_t> record, std::size_t first, std::size_t digits);
// Characters first .. first + width - 1 read as "%ld" reads them: blanks, a sign, digits.
std::optional<std::int64_t> ReadTextField(std::span<const std::uint8_t> record, std::size_t first, std::size_t width);

// Comma-separated fields, read one after the other; the record's text ends at its first 0 byte.
class ProdCsvReader {
public:
    explicit ProdCsvReader(std::span<const std::uint8_t> record);

    // The next field read as "%ld" reads it; none for a missing or empty field or one beyond 32 bits.
    std::optional<std::int64_t> Number();
    // The next field's text, cut to `maximum` characters.
    std::string_view Text(std::size_t maximum);

private:
    std::string_view NextField();

    std::string_view m_text;
    std::size_t m_position = 0;
    bool m_ended = false;
};

// A value of a stored field: none when it does not fit the field's type.
inline std::optional<std::int32_t> AsLongValue(std::optional<std::int64_t> value)
{
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}
inline std::optional<std::uint16_t> AsShortValue(std::optional<std::int64_t> value)
{
    if (!value || *value < 0 || *value > UINT16_MAX) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}
inline std::optional<std::uint8_t> AsByteValue(std::optional<std::int64_t> value)
{
    if (!value || *value < 0 || *value > UINT8_MAX) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

// Where the four fields of a PLU or hourly totals record stand: the key (the PLU number or the hour),
// quantity, weight and price.
struct TotalsLayout {
    enum class Coding : std::uint8_t { Bcd, Csv, Text };
    Coding coding = Coding::Text;
    std::size_t keyFirst = 0;  // Text: the key's first character; none read when keyWidth is 0
    std::size_t keyWidth = 0;  // Text: characters; Bcd: digits
    std::size_t valuesAt = 0;  // Text: the quantity's first character
    std::size_t weightWidth = 8;
    bool priceShifted = false;  // Bcd: the price one byte later
};

struct TotalsFields {
    std::int64_t key = 0;
    std::int32_t quantity = 0;
    std::int32_t weight = 0;
    std::int32_t price = 0;
};

// The layout of the network families' records: packed BCD for families 6 and 8 (the key in
// `keyDigits` digits), comma-separated for 9 to 12; none for the others.
std::optional<TotalsLayout> NetworkTotalsLayout(std::uint16_t family, std::size_t keyDigits, bool priceShifted);

std::optional<TotalsFields> ReadTotalsFields(const TotalsLayout& layout, std::span<const std::uint8_t> record);

}  // namespace varnel
