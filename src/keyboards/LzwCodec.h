// CLzwCodec: the scales' LZW codec for packed images, bit for bit as the scales pack and unpack them.
//
//   codes          14 bits, most significant bit first; 0-255 the bytes themselves, 256-16382 strings
//                  made as the data goes, 16383 the end of the stream
//   compression    the string table is found through an 18041-slot hash: slot (c << 6) XOR prefix,
//                  probing down by 18041 - slot (1 for slot 0); the stream ends with the last string,
//                  the end code and a 0 code that pushes the end code's last bits out
//   expansion      a code not yet defined must be the next one (the string before it and its own first
//                  byte); anything else is refused, so a crafted stream can neither read an undefined
//                  string nor outrun the decoder
//
// One codec object serves one compression or one expansion.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace varnel {

class CLzwCodec {
public:
    static constexpr std::uint16_t kEndCode = 16383;
    static constexpr std::uint16_t kLastCode = 16382;  // the last code a string may take
    static constexpr std::uint16_t kFirstStringCode = 256;
    static constexpr std::size_t kTableSize = 18041;

    enum class ExpandEnd {
        EndCode,     // the end code, or the end of the input, was reached
        OutputFull,  // the output was full before the strings ended
        Corrupt,     // a code the stream has not defined
    };
    struct Expanded {
        ExpandEnd end;
        std::size_t length;  // bytes written
    };

    CLzwCodec() = default;

    // The code stream of `in`; none (false) for empty input or when the stream would not fit in `out`
    // with room to spare: it stops once fewer than 4 bytes are left after a byte and needs 8 at the
    // end, as the scales' own packer does. `written` is the stream's length.
    bool Compress(std::span<const std::uint8_t> in, std::span<std::uint8_t> out, std::size_t& written);
    // Unpacks `in` into `out` up to the end code. Input that ends without one ends the stream there.
    Expanded Expand(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

private:
    static constexpr std::uint16_t kFree = 0xFFFF;
    static constexpr int kCodeBits = 14;

    // The hash slot of the string `prefix` + `c`: its own, or the free slot where it would go.
    std::size_t FindSlot(std::uint16_t prefix, std::uint8_t c) const;

    // Compressing: the code of each hash slot (kFree when none) and the string it stands for.
    // Expanding: by code, the string's length, its prefix code and its last byte.
    std::array<std::uint16_t, kTableSize> m_values{};
    std::array<std::uint16_t, kTableSize> m_prefixCode{};
    std::array<std::uint8_t, kTableSize> m_appendChar{};
};

// A whole packed stream: true when `in` unpacks to exactly `out.size()` bytes and then ends.
bool ExpandExactly(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

}  // namespace varnel
