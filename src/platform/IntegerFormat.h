// printf's integer conversions made without the C library's stream machinery. A window that shows a
// message for every record ("Len = %d.%02.2dmm") reads its format once and fills it for each record
// (IntegerMessage, TextFormat.h), in half the time snprintf takes, which reads the format every time.
// Formats with anything else are left to snprintf.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace varnel {

// An integer argument as printf's variable arguments pass it: its bits (sign-extended from a signed
// type) and whether it is passed as a long (8 bytes) rather than as an int.
struct PrintfInteger {
    std::uint64_t bits = 0;
    bool wide = false;
};

template <std::integral T>
constexpr PrintfInteger AsPrintfInteger(T value)
{
    constexpr bool wide = sizeof(T) > sizeof(int);
    if constexpr (std::is_signed_v<T>) return {static_cast<std::uint64_t>(static_cast<std::int64_t>(value)), wide};
    return {static_cast<std::uint64_t>(value), wide};
}

// One conversion: "%", the flags, width, precision, size and letter.
struct IntegerConversion {
    enum class Size : std::uint8_t { Char, Short, Int, Long };
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    std::uint16_t width = 0;
    std::optional<std::uint16_t> precision;
    Size size = Size::Int;
    char letter = 'd';

    bool IsSigned() const { return letter == 'd' || letter == 'i'; }
    bool Takes(PrintfInteger argument) const { return argument.wide == (size == Size::Long); }
};

class IntegerFormat {
public:
    static constexpr std::size_t kMostPieces = 12;
    static constexpr std::size_t kMostBytes = 255;

    // The format read for filling; none when it holds anything but "%%" and the conversions d, i, u,
    // x and X with the flags "-+ 0", a width, a precision and a size ("hh", "h", "l", "ll", "z"), or
    // more than kMostPieces pieces of text each followed by a conversion or "%%". A 0 ends it, as it
    // ends snprintf's. It refers to the format's text, which must outlive it.
    static std::optional<IntegerFormat> Read(std::string_view format);

    // `text` made the format filled with the arguments as snprintf fills it; false, leaving `text`
    // as it was, when an argument is missing or not of its conversion's size, or the text would be
    // longer than kMostBytes.
    bool Fill(std::span<const PrintfInteger> args, std::string& text) const;

private:
    // Text of the format up to a conversion, or up to and with the first '%' of "%%".
    struct Piece {
        std::string_view text;
        std::optional<IntegerConversion> conversion;
    };

    std::array<Piece, kMostPieces> m_pieces{};
    std::size_t m_pieceCount = 0;
    std::string_view m_tail;  // after the last piece
};

}  // namespace varnel
