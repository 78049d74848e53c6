#include "db/text/RecordFields.h"

#include "db/text/Bcd.h"

#include <algorithm>
#include <array>
#include <bit>

namespace varnel {
namespace {

thread_local std::vector<TracedField>* t_trace = nullptr;

// The decimal digits of the value (1 for 0), from its bit length without a loop: 1233 / 4096 is just
// above log10(2), so the estimate is the count or one short of it.
std::size_t DigitCount(std::uint64_t value)
{
    static constexpr auto kPowersOfTen = [] {
        std::array<std::uint64_t, 20> powers{};
        powers[0] = 1;
        for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
        return powers;
    }();
    const auto estimate = static_cast<std::size_t>(std::bit_width(value | 1) * 1233 >> 12);
    return estimate + ((value | 1) >= kPowersOfTen[estimate] ? 1 : 0);
}

}  // namespace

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
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::size_t digits = DigitCount(magnitude);
    std::uint8_t* const bytes = Claim(negative + digits + 1);
    if (!bytes) return;
    if (negative) bytes[0] = '-';
    PutDigits(magnitude, {bytes + negative, digits});
    bytes[negative + digits] = ',';
}

void RecordFields::CsvText(std::string_view text)
{
    Text(text);
    Text(",");
}

void RecordFields::Advance(std::size_t count) { static_cast<void>(Claim(count, "text")); }

void RecordFields::MoveBackTo(std::size_t position) { m_position = std::min(position, m_position); }

}  // namespace varnel
