// CDib: one Windows bitmap held whole, file header included, as the scales take it: read from a ".bmp"
// file or from stored image data (plain, or packed by the LZW codec), checked field by field, turned
// into the scales' palette and decoded into pixels for the windows and the report.
//
//   offset  bytes        field
//   0       2            "BM"
//   2       4            file size (not relied on)
//   10      4            offset of the pixel rows
//   14      4            info header size (40 or more)
//   18, 22  4, 4         width (above 0), height (not 0; below 0 the rows run top down)
//   26, 28  2, 2         planes (1), bits per pixel
//   30      4            compression (0; 3 for 16 and 32 bits)
//   46      4            colours used (0: all the bit count has)
//   14 + info size       the colour table, 4 bytes an entry (blue, green, red, 0)
//   the row offset       rows of (bits × width + 31) / 32 × 4 bytes, bottom row first for a positive height
//
// Every field is checked against the block, so no stride, table or row reaches past it.
//
// Stored image data (CNorImage) opens with a prefix: "LZ" an empty image, "LH" a u32 (little-endian)
// unpacked size and the code stream of the whole bitmap, anything else the bitmap itself.
#pragma once

#include "platform/FileSystem.h"
#include "platform/RgbImage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace varnel {

struct DibSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const DibSize&) const = default;
};

// The marks that a stored image's data starts with: "LH" before a packed bitmap, "LZ" for no image.
constexpr std::array<std::uint8_t, 2> kPackedImageMark{'L', 'H'};
constexpr std::array<std::uint8_t, 2> kEmptyImageMark{'L', 'Z'};

inline bool StartsWithMark(std::span<const std::uint8_t> data, const std::array<std::uint8_t, 2>& mark)
{
    return data.size() >= mark.size() && std::equal(mark.begin(), mark.end(), data.begin());
}

class CDib {
public:
    static constexpr std::size_t kHeaderSize = 54;       // file header and the 40-byte info header
    static constexpr std::size_t kMaxBytes = 64U << 20;  // larger files are refused as out of memory
    static constexpr std::size_t kPackedPrefixSize = 6;  // "LH" and the unpacked size

    // The three messages of a failed read; they have no numbers.
    static constexpr const char* kMsgNoMemory = "Unable to allocate DIB memory";
    static constexpr const char* kMsgReadError = "Read error";
    static constexpr const char* kMsgInvalid = "Invalid bitmap file";

    CDib() = default;

    // Reads the whole file as the bitmap (1, 4, 8, 16, 24 or 32 bits). A monochrome bitmap whose first
    // colour is not black gets its bits inverted and black, white as its colours. On failure the
    // message is shown and the bitmap left empty.
    bool ReadFile(IFile& file);
    // Stored image data: false, and empty, for "LZ", for a packed stream that does not unpack to
    // exactly its stated size, and for anything that is not a bitmap of 1, 4, 8 or 24 bits.
    bool LoadFromMemory(std::span<const std::uint8_t> data);

    bool IsEmpty() const { return m_bytes.empty(); }
    std::span<const std::uint8_t> GetData() const { return m_bytes; }
    std::size_t GetDataSize() const { return m_bytes.size(); }
    // From the info header; 0 × 0 when empty.
    DibSize GetDimensions() const;
    std::uint16_t GetBitCount() const { return m_bitCount; }

    // The two colours of a monochrome bitmap (0x00RRGGBB); nothing happens for other bit counts.
    std::array<std::uint32_t, 2> GetMonoColors() const;
    void SetMonoColors(std::uint32_t first, std::uint32_t second);
    // Inverts every byte of the pixel rows of a monochrome bitmap.
    void InvertMonoBits();

    // An 8-bit bitmap becomes the scales' form: a 40-byte info header, the scales' 256 colours and the
    // rows bottom up, each pixel mapped into the scales' palette. False for other bit counts.
    bool ConvertToScalePalette();

    // The pixels as they look; a monochrome bitmap is drawn black and white whatever its colours.
    RgbImage ToRgbImage() const;

private:
    struct Layout {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        bool topDown = false;
        std::uint16_t bitCount = 0;
        std::size_t colourTable = 0;  // offset
        std::size_t colours = 0;      // entries
        std::size_t bits = 0;         // offset of the rows
        std::size_t stride = 0;
    };

    // The bitmap's fields, each checked against the block; none when one does not hold.
    static std::optional<Layout> ParseLayout(std::span<const std::uint8_t> bytes);
    // Takes `bytes` as the bitmap when they are one of the bit counts; else empties it.
    bool Take(std::vector<std::uint8_t> bytes, std::span<const std::uint16_t> bitCounts);
    void Clear();
    std::span<const std::uint8_t> Row(std::size_t y) const;  // y from the top

    std::vector<std::uint8_t> m_bytes;
    std::uint16_t m_bitCount = 0;
    Layout m_layout;
};

// The width and height the info header of a bitmap's first 54 bytes gives; 0 × 0 when they are not
// those of a bitmap.
DibSize DibHeaderSize(std::span<const std::uint8_t> header);

}  // namespace varnel
