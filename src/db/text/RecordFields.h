// One scale record being written into a caller's buffer, field after field: fixed-width decimal and
// hexadecimal text, packed-BCD fields, comma-terminated fields, literal text and bytes. Nothing
// allocates, so a record builder can run for every PLU of a send without touching the heap.
//
// A value that does not fit its fixed-width field (too many digits, or negative) is never cut or
// allowed to widen the field: the record is refused and the field is named, so that the scale never
// receives a wrong PLU number or price. A field that would pass the buffer's end fails the record too.
// After the first failure every further write is ignored.
#pragma once

#include "db/text/Bcd.h"
#include "db/text/ForceInline.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace varnel {

// One field as a record was written: where it stands and what it holds ("" for fixed text and bytes).
struct TracedField {
    std::size_t offset;
    std::size_t size;
    std::string_view name;
};

// While one lives, the records built on its thread tell it each field they write: a diagnostic that
// lets a test name the field of a byte that differs.
class RecordFieldTrace {
public:
    explicit RecordFieldTrace(std::vector<TracedField>& into);
    ~RecordFieldTrace();
    RecordFieldTrace(const RecordFieldTrace&) = delete;
    RecordFieldTrace& operator=(const RecordFieldTrace&) = delete;

private:
    std::vector<TracedField>* m_previous;
};

// "00" to "99".
inline constexpr auto kDecimalDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Comma-separated numbers of up to eight digits are laid out in one 64-bit word where the host's byte
// order allows it: the values below the end, given room for the longest of them and its comma.
inline constexpr std::uint64_t kCsvWordDigitsEnd = std::endian::native == std::endian::little ? 100'000'000 : 0;
inline constexpr std::size_t kCsvWordRoom = 9;
// Writes the digits of a value from 1 up to kCsvWordDigitsEnd and a comma at `at`, which has
// kCsvWordRoom bytes; returns the end of what it wrote. No byte after the comma is touched.
std::uint8_t* PutCsvWordDigits(std::uint8_t* at, std::uint32_t value);

class RecordFields {
public:
    explicit RecordFields(std::span<std::uint8_t> out);

    // The text as it stands.
    void Text(std::string_view text, std::string_view field = {})
    {
        std::uint8_t* const bytes = Claim(text.size(), field);
        // An empty text may have no bytes at all to copy from.
        if (bytes && !text.empty()) std::memcpy(bytes, text.data(), text.size());
    }
    void Byte(std::uint8_t byte)
    {
        if (std::uint8_t* const bytes = Claim(1)) bytes[0] = byte;
    }
    void ZeroBytes(std::size_t count)
    {
        if (std::uint8_t* const bytes = Claim(count)) std::fill_n(bytes, count, std::uint8_t{0});
    }
    // The value's decimal digits, zero-padded on the left to `width`.
    VARNEL_FORCE_INLINE void Decimal(std::string_view field, std::int64_t value, std::size_t width)
    {
        if (!FitsWidth(value, width)) return Refuse(field);
        if (std::uint8_t* const bytes = Claim(width, field)) PutDigits(static_cast<std::uint64_t>(value), {bytes, width});
    }
    // One hexadecimal digit, upper or lower case.
    void HexDigit(std::string_view field, std::int64_t value, bool upperCase);
    // The text right-aligned in `width` characters with '0' in front.
    void RightAligned(std::string_view field, std::string_view text, std::size_t width);
    // The value's digits right-aligned in `width` characters with blanks in front, as "%Nd" writes it.
    void BlankPadded(std::string_view field, std::int64_t value, std::size_t width);
    // The text cut to `width` bytes, right-aligned with blanks in front.
    void BlankAligned(std::string_view field, std::string_view text, std::size_t width);
    // The value right-aligned in `digits` packed-BCD digits.
    VARNEL_FORCE_INLINE void Bcd(std::string_view field, std::int64_t value, std::size_t digits)
    {
        if (!FitsWidth(value, digits) || value > 0xFFFFFFFF) return Refuse(field);
        // A value that fits the digits leaves an odd count's first high nibble 0.
        if (std::uint8_t* const bytes = Claim(BcdSize(digits), field))
            static_cast<void>(PutBcdPairs({bytes, BcdSize(digits)}, static_cast<std::uint32_t>(value)));
    }
    // The first `digits` characters of a digit text packed from the left (see PackBcdText).
    void BcdText(std::string_view field, std::string_view text, std::size_t digits);

    // Comma-terminated fields; a record of them is mostly fields of one digit and empty ones, written
    // here in place.
    void CsvNumber(std::int64_t value)
    {
        if (value < 0 || value > 9) return CsvNumberOfDigits(value);
        std::uint8_t* const bytes = Claim(2);
        if (!bytes) return;
        bytes[0] = static_cast<std::uint8_t>('0' + value);
        bytes[1] = ',';
    }
    void CsvText(std::string_view text);
    void CsvEmpty(std::size_t count = 1)
    {
        if (std::uint8_t* const bytes = Claim(count)) std::fill_n(bytes, count, static_cast<std::uint8_t>(','));
    }

    // Refuses the record for a value of `field` that the layout cannot carry.
    void Refuse(std::string_view field);

    // The room after the position, for a conversion that writes in place; Advance then moves past
    // what it wrote.
    std::span<std::uint8_t> Rest() const { return m_out.subspan(m_position); }
    void Advance(std::size_t count);
    // Ends the record as one its buffer cannot hold, for a conversion that found no room in Rest().
    void MarkFull()
    {
        m_full = true;
        m_fastEnd = 0;
    }
    std::size_t Position() const { return m_position; }
    // Moves back to overwrite what was written from `position` on.
    void MoveBackTo(std::size_t position);

    bool Ok() const { return !m_refused && !m_full; }
    bool Refused() const { return m_refused; }
    // The field that refused the record; empty when none did.
    std::string_view RefusedField() const { return m_refusedField; }
    std::span<const std::uint8_t> Written() const { return m_out.first(m_position); }
    // What was written from `start` on, to edit in place.
    std::span<std::uint8_t> WrittenSince(std::size_t start) const
    {
        return m_out.subspan(std::min(start, m_position), m_position - std::min(start, m_position));
    }
    // A 0 byte after the record, not counted, when the buffer has room for it.
    void Terminate() const
    {
        if (m_position < m_out.size()) m_out[m_position] = 0;
    }

private:
    friend class FieldCursor;

    // The next `count` bytes, or none (failing the record) when they are not all there. Every
    // field claims its bytes, so the common case costs one comparison: the fast end is the buffer's
    // end while the record is written untraced, and 0 once it has failed or while a trace listens.
    std::uint8_t* Claim(std::size_t count, std::string_view field = {})
    {
        if (m_position + count > m_fastEnd) [[unlikely]]
            return ClaimChecked(count, field);
        std::uint8_t* const bytes = m_out.data() + m_position;
        m_position += count;
        return bytes;
    }
    std::uint8_t* ClaimChecked(std::size_t count, std::string_view field);

    // The value has no more digits than `width` holds: at least one, and not negative.
    VARNEL_FORCE_INLINE static bool FitsWidth(std::int64_t value, std::size_t width)
    {
        return value >= 0 && width > 0 &&
               static_cast<std::uint64_t>(value) <= kLargestOfWidth[std::min(width, kLargestOfWidth.size() - 1)];
    }
    // The digits of a value that fits the field, and the zeros before them, fill it exactly: two a step
    // from the right.
    VARNEL_FORCE_INLINE static void PutDigits(std::uint64_t value, std::span<std::uint8_t> field)
    {
        auto digit = field.rbegin();
        for (; field.rend() - digit >= 2; value /= 100) {
            const char* const pair = &kDecimalDigitPairs[2 * (value % 100)];
            *digit++ = static_cast<std::uint8_t>(pair[1]);
            *digit++ = static_cast<std::uint8_t>(pair[0]);
        }
        if (digit != field.rend()) *digit = static_cast<std::uint8_t>('0' + value);
    }
    void CsvNumberOfDigits(std::int64_t value);
    [[gnu::noinline]] void CsvNumberOfAnyDigits(std::int64_t value);

    // The largest value that `width` decimal digits hold, by width; widths of 19 and more hold any int64.
    static constexpr auto kLargestOfWidth = [] {
        std::array<std::uint64_t, 20> largest{};
        for (std::size_t width = 1; width < largest.size(); ++width) largest[width] = largest[width - 1] * 10 + 9;
        return largest;
    }();

    std::span<std::uint8_t> m_out;
    std::size_t m_position = 0;
    std::size_t m_fastEnd;
    bool m_refused = false;
    bool m_full = false;
    std::string_view m_refusedField;
    std::vector<TracedField>* m_trace;
};

}  // namespace varnel
