#include "platform/IntegerFormat.h"

#include <algorithm>
#include <cassert>
#include <charconv>

namespace varnel {
namespace {

// Widths and precisions of more digits than this are left to snprintf (the text could not be made
// within kMostBytes anyway).
constexpr std::size_t kMostCountDigits = 3;

class FormatReader {
public:
    explicit FormatReader(std::string_view format) : m_format(format) {}

    bool AtEnd() const { return Next() == '\0'; }

    // The text up to the next '%' or the end.
    std::string_view ReadLiteral()
    {
        const std::size_t start = m_position;
        while (!AtEnd() && Next() != '%') ++m_position;
        return m_format.substr(start, m_position - start);
    }

    // After a '%': "%%" or a conversion; false for a conversion this writer does not cover.
    bool ReadPercent(std::optional<IntegerConversion>& conversion)
    {
        ++m_position;
        if (Take('%')) return true;
        conversion.emplace();
        return ReadConversion(*conversion);
    }

private:
    char Next() const { return m_position < m_format.size() ? m_format[m_position] : '\0'; }
    bool Take(char wanted)
    {
        if (Next() != wanted) return false;
        ++m_position;
        return true;
    }

    bool ReadConversion(IntegerConversion& conversion)
    {
        ReadFlags(conversion);
        if (!ReadCount(conversion.width)) return false;
        if (Take('.') && !ReadCount(conversion.precision.emplace())) return false;
        conversion.size = ReadSize();
        const char letter = Next();
        if (letter != 'd' && letter != 'i' && letter != 'u' && letter != 'x' && letter != 'X') return false;
        conversion.letter = letter;
        ++m_position;
        return true;
    }

    void ReadFlags(IntegerConversion& conversion)
    {
        for (;; ++m_position) {
            switch (Next()) {
            case '-': conversion.left = true; break;
            case '+': conversion.plus = true; break;
            case ' ': conversion.space = true; break;
            case '0': conversion.zero = true; break;
            default: return;
            }
        }
    }

    // Digits (none counts 0); false when there are too many.
    bool ReadCount(std::uint16_t& count)
    {
        count = 0;
        std::size_t digits = 0;
        for (; Next() >= '0' && Next() <= '9'; ++m_position, ++digits) {
            if (digits == kMostCountDigits) return false;
            count = static_cast<std::uint16_t>(count * 10 + (Next() - '0'));
        }
        return true;
    }

    IntegerConversion::Size ReadSize()
    {
        using Size = IntegerConversion::Size;
        if (Take('h')) return Take('h') ? Size::Char : Size::Short;
        if (Take('l')) {
            (void)Take('l');
            return Size::Long;
        }
        if (Take('z')) return Size::Long;
        return Size::Int;
    }

    std::string_view m_format;
    std::size_t m_position = 0;
};

struct Magnitude {
    std::uint64_t value = 0;
    bool negative = false;
};

// The argument as the conversion reads it: cut to its size, then signed or not.
template <class Unsigned>
Magnitude Narrowed(std::uint64_t bits, bool isSigned)
{
    const auto unsignedValue = static_cast<Unsigned>(bits);
    if (!isSigned) return {unsignedValue, false};
    const auto value = static_cast<std::int64_t>(static_cast<std::make_signed_t<Unsigned>>(unsignedValue));
    if (value >= 0) return {static_cast<std::uint64_t>(value), false};
    return {std::uint64_t{0} - static_cast<std::uint64_t>(value), true};
}

Magnitude MagnitudeOf(const IntegerConversion& conversion, PrintfInteger argument)
{
    using Size = IntegerConversion::Size;
    const bool isSigned = conversion.IsSigned();
    switch (conversion.size) {
    case Size::Char: return Narrowed<std::uint8_t>(argument.bits, isSigned);
    case Size::Short: return Narrowed<std::uint16_t>(argument.bits, isSigned);
    case Size::Int: return Narrowed<std::uint32_t>(argument.bits, isSigned);
    case Size::Long: break;
    }
    return Narrowed<std::uint64_t>(argument.bits, isSigned);
}

// The text as it is made, on the stack.
class ShortText {
public:
    bool Append(std::string_view piece)
    {
        char* out = Extend(piece.size());
        if (out == nullptr) return false;
        CopyBytes(piece, out);
        return true;
    }
    // Byte by byte: the pieces of a message are a few bytes, which a call to memmove takes longer
    // to copy.
    static char* CopyBytes(std::string_view piece, char* out)
    {
        for (const char c : piece) *out++ = c;
        return out;
    }
    // `count` more bytes, which the caller writes at the pointer; null when they do not fit.
    char* Extend(std::size_t count)
    {
        if (count > m_text.size() - m_size) return nullptr;
        m_size += count;
        return m_text.data() + (m_size - count);
    }
    std::string_view View() const { return {m_text.data(), m_size}; }

private:
    std::array<char, IntegerFormat::kMostBytes> m_text;  // written before it is read
    std::size_t m_size = 0;
};

bool AppendInteger(ShortText& text, const IntegerConversion& conversion, PrintfInteger argument)
{
    const Magnitude magnitude = MagnitudeOf(conversion, argument);
    std::array<char, 24> digits;
    char* end = digits.data();
    // A precision of 0 shows 0 as no digits at all.
    if (magnitude.value != 0 || conversion.precision.value_or(1) != 0) {
        const bool hex = conversion.letter == 'x' || conversion.letter == 'X';
        end = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude.value, hex ? 16 : 10).ptr;
        if (conversion.letter == 'X')
            std::transform(digits.data(), end, digits.data(),
                           [](char c) { return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c; });
    }
    const auto count = static_cast<std::size_t>(end - digits.data());
    char sign = '\0';
    if (magnitude.negative) sign = '-';
    else if (conversion.IsSigned() && conversion.plus) sign = '+';
    else if (conversion.IsSigned() && conversion.space) sign = ' ';
    const std::size_t precision = conversion.precision.value_or(0);
    std::size_t zeros = precision > count ? precision - count : 0;
    const std::size_t length = (sign != '\0' ? 1 : 0) + zeros + count;
    const std::size_t total = std::max(std::size_t{conversion.width}, length);
    std::size_t padding = total - length;
    // The '0' flag pads with zeros after the sign, unless the text goes left or has a precision.
    if (conversion.zero && !conversion.left && !conversion.precision) {
        zeros += padding;
        padding = 0;
    }
    char* const start = text.Extend(total);
    if (start == nullptr) return false;
    char* out = start;
    if (!conversion.left) out = std::fill_n(out, padding, ' ');
    if (sign != '\0') *out++ = sign;
    out = std::fill_n(out, zeros, '0');
    out = ShortText::CopyBytes({digits.data(), count}, out);
    if (conversion.left) out = std::fill_n(out, padding, ' ');
    assert(out == start + total);
    return true;
}

}  // namespace

std::optional<IntegerFormat> IntegerFormat::Read(std::string_view format)
{
    IntegerFormat read;
    FormatReader reader(format);
    for (;;) {
        const std::string_view literal = reader.ReadLiteral();
        if (reader.AtEnd()) {
            read.m_tail = literal;
            return read;
        }
        if (read.m_pieceCount == kMostPieces) return std::nullopt;
        Piece& piece = read.m_pieces[read.m_pieceCount++];
        // "%%" keeps its first '%' as the piece's last character.
        piece.text = literal;
        if (!reader.ReadPercent(piece.conversion)) return std::nullopt;
        if (!piece.conversion) piece.text = format.substr(literal.data() - format.data(), literal.size() + 1);
    }
}

bool IntegerFormat::Fill(std::span<const PrintfInteger> args, std::string& text) const
{
    ShortText made;
    std::size_t used = 0;
    for (const Piece& piece : std::span(m_pieces).first(m_pieceCount)) {
        if (!made.Append(piece.text)) return false;
        if (!piece.conversion) continue;
        if (used == args.size() || !piece.conversion->Takes(args[used]) ||
            !AppendInteger(made, *piece.conversion, args[used++]))
            return false;
    }
    if (!made.Append(m_tail)) return false;
    text.assign(made.View());
    return true;
}

}  // namespace varnel
