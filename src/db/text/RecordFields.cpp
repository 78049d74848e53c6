#include "db/text/RecordFields.h"

#include "db/text/Bcd.h"
#include "db/text/NumberText.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace varnel {
namespace {

thread_local std::vector<TracedField>* t_trace = nullptr;

// The eight decimal digits of a value below 10^8 as characters in a word, the first digit in its lowest
// byte: the two halves of four digits are split into pairs and the pairs into digits, every lane at once.
// x * 10486 >> 20 is x / 100 for x below 10^4, and x * 103 >> 10 is x / 10 for x below 100; no lane's
// product reaches the next lane.
std::uint64_t EightDigitsInLanes(std::uint32_t value)
{
    const std::uint64_t halves = value / 10000 | std::uint64_t{value % 10000} << 32;
    const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F'0000007F;
    const std::uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
    const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F'000F000F;
    return tens | (pairs - tens * 10) << 8;
}

// The first `count` bytes of the word, lowest first, by two stores that may overlap (2 to 8 bytes).
void StoreLowBytes(std::uint8_t* bytes, std::uint64_t word, std::size_t count)
{
    const std::size_t tail = count - (count >= 4 ? 4 : 2);
    if (count >= 4) {
        const auto head = static_cast<std::uint32_t>(word);
        const auto last = static_cast<std::uint32_t>(word >> 8 * tail);
        std::memcpy(bytes, &head, sizeof head);
        std::memcpy(bytes + tail, &last, sizeof last);
    } else {
        const auto head = static_cast<std::uint16_t>(word);
        const auto last = static_cast<std::uint16_t>(word >> 8 * tail);
        std::memcpy(bytes, &head, sizeof head);
        std::memcpy(bytes + tail, &last, sizeof last);
    }
}

// The characters of a pair of digits, the first in the low byte.
std::uint64_t DigitPair(std::uint32_t pair)
{
    std::uint16_t characters = 0;
    std::memcpy(&characters, &kDecimalDigitPairs[2 * std::size_t{pair}], sizeof characters);
    return characters;
}

}  // namespace

std::uint8_t* PutCsvWordDigits(std::uint8_t* at, std::uint32_t value)
{
    // Most have four digits or fewer: two pairs and the comma, with the zeros in front shifted out.
    if (value < 10'000) {
        const std::uint64_t text = DigitPair(value / 100) | DigitPair(value % 100) << 16 | std::uint64_t{','} << 32;
        const std::size_t leading = std::size_t{value < 10} + (value < 100) + (value < 1000);
        StoreLowBytes(at, text >> 8 * leading, 5 - leading);
        return at + 5 - leading;
    }
    // The zero lanes in front of the digits tell their count.
    const std::uint64_t lanes = EightDigitsInLanes(value);
    const auto leading = static_cast<std::size_t>(std::countr_zero(lanes)) / 8;
    const std::size_t digits = 8 - leading;
    const std::uint64_t text = (lanes | 0x30303030'30303030) >> 8 * leading;
    if (digits == 8) {
        std::memcpy(at, &text, sizeof text);
        at[8] = ',';
    } else {
        StoreLowBytes(at, text | std::uint64_t{','} << 8 * digits, digits + 1);
    }
    return at + digits + 1;
}

RecordFieldTrace::RecordFieldTrace(std::vector<TracedField>& into) : m_previous(t_trace) { t_trace = &into; }

RecordFieldTrace::~RecordFieldTrace() { t_trace = m_previous; }

RecordFields::RecordFields(std::span<std::uint8_t> out)
    : m_out(out), m_fastEnd(t_trace != nullptr ? 0 : out.size()), m_trace(t_trace)
{
}

void RecordFields::Refuse(std::string_view field)
{
    if (!Ok()) return;
    m_refused = true;
    m_refusedField = field;
    m_fastEnd = 0;
}

std::uint8_t* RecordFields::ClaimChecked(std::size_t count, std::string_view field)
{
    if (!Ok()) return nullptr;
    if (count > m_out.size() - m_position) {
        m_full = true;
        m_fastEnd = 0;
        return nullptr;
    }
    if (m_trace) m_trace->push_back({m_position, count, field});
    std::uint8_t* const bytes = m_out.data() + m_position;
    m_position += count;
    return bytes;
}

void RecordFields::HexDigit(std::string_view field, std::int64_t value, bool upperCase)
{
    if (value < 0 || value > 15) return Refuse(field);
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    if (std::uint8_t* const bytes = Claim(1, field)) bytes[0] = static_cast<std::uint8_t>(digits[value]);
}

void RecordFields::RightAligned(std::string_view field, std::string_view text, std::size_t width)
{
    if (text.size() > width) return Refuse(field);
    std::uint8_t* const bytes = Claim(width, field);
    if (!bytes) return;
    const std::size_t fill = width - text.size();
    std::fill_n(bytes, fill, static_cast<std::uint8_t>('0'));
    std::copy(text.begin(), text.end(), bytes + fill);
}

void RecordFields::BlankPadded(std::string_view field, std::int64_t value, std::size_t width)
{
    if (!FitsWidth(value, width)) return Refuse(field);
    std::uint8_t* const bytes = Claim(width, field);
    if (!bytes) return;
    PutDigits(static_cast<std::uint64_t>(value), {bytes, width});
    for (std::size_t i = 0; i + 1 < width && bytes[i] == '0'; ++i) bytes[i] = ' ';
}

void RecordFields::BlankAligned(std::string_view field, std::string_view text, std::size_t width)
{
    const std::string_view cut = text.substr(0, std::min(text.size(), width));
    std::uint8_t* const bytes = Claim(width, field);
    if (!bytes) return;
    const std::size_t fill = width - cut.size();
    std::fill_n(bytes, fill, static_cast<std::uint8_t>(' '));
    std::copy(cut.begin(), cut.end(), bytes + fill);
}

void RecordFields::BcdText(std::string_view field, std::string_view text, std::size_t digits)
{
    if (std::uint8_t* const bytes = Claim(BcdSize(digits), field))
        static_cast<void>(PackBcdText({bytes, BcdSize(digits)}, text, digits));
}

void RecordFields::CsvNumberOfDigits(std::int64_t value)
{
    // Most numbers a record carries have two to eight digits. With room for the longest of them this
    // needs no call that keeps registers; a record near its buffer's end, failed or traced takes the
    // general path, which claims what the number takes.
    if (value > 0 && static_cast<std::uint64_t>(value) < kCsvWordDigitsEnd &&
        m_position + kCsvWordRoom <= m_fastEnd) {
        std::uint8_t* const start = m_out.data();
        m_position = static_cast<std::size_t>(PutCsvWordDigits(start + m_position, static_cast<std::uint32_t>(value)) - start);
        return;
    }
    CsvNumberOfAnyDigits(value);
}

void RecordFields::CsvNumberOfAnyDigits(std::int64_t value)
{
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::size_t digits = DecimalDigits(magnitude);
    std::uint8_t* const bytes = Claim(negative + digits + 1);
    if (!bytes) return;
    if (negative) bytes[0] = '-';
    PutDigits(magnitude, {bytes + negative, digits});
    bytes[negative + digits] = ',';
}

void RecordFields::CsvText(std::string_view text)
{
    std::uint8_t* const bytes = Claim(text.size() + 1);
    if (!bytes) return;
    // An empty text may have no bytes at all to copy from.
    if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = ',';
}

void RecordFields::Advance(std::size_t count) { static_cast<void>(Claim(count, "text")); }

void RecordFields::MoveBackTo(std::size_t position) { m_position = std::min(position, m_position); }

}  // namespace varnel
