/*
 * Holds one bitmap as a single byte block together with a Layout of checked offsets. ParseLayout
 * validates each header field against the block, and Take stores the bytes only when that succeeds
 * and the bit count is one the caller allows; otherwise the bitmap is emptied. ReadFile and
 * LoadFromMemory both clear first and end in Take, and ConvertToScalePalette builds a new block
 * and passes it through Take again. Row turns a top-down row number into the stored row, which the
 * converter and ToRgbImage both read through.
 */
#include "keyboards/Dib.h"

#include "keyboards/LzwCodec.h"
#include "keyboards/ScalePalette.h"
#include "platform/ByteOrder.h"
#include "platform/UserPrompt.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace varnel {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kColourBytes = 4;
constexpr std::size_t kMaskBytes = 12;  // the three masks after a 40-byte header of compression 3
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;
// The two bytes 'B', 'M' read as a little-endian 16-bit value.
constexpr std::uint16_t kBm = 0x4D42;
constexpr std::uint32_t kBlack = 0;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Set on every pixel ToRgbImage writes.
constexpr std::uint32_t kOpaque = 0xFF000000;

// Files may have 16 or 32 bits, but stored image data and converted bitmaps only take the counts
// that ToRgbImage decodes.
constexpr std::uint16_t kFileBitCounts[] = {1, 4, 8, 16, 24, 32};
constexpr std::uint16_t kStoredBitCounts[] = {1, 4, 8, 24};

// These are byte offsets from the start of the block, so each info header field sits 14 bytes past
// its place in the info header.
constexpr std::size_t kBitsOffset = 10;
constexpr std::size_t kInfoSize = 14;
constexpr std::size_t kWidth = 18;
constexpr std::size_t kHeight = 22;
constexpr std::size_t kPlanes = 26;
constexpr std::size_t kBitCount = 28;
constexpr std::size_t kCompression = 30;
constexpr std::size_t kImageSize = 34;
constexpr std::size_t kXPixels = 38;
constexpr std::size_t kYPixels = 42;
constexpr std::size_t kColoursUsed = 46;
constexpr std::size_t kColoursImportant = 50;

// Rows are padded to whole 32-bit words: 10 pixels at 1 bit take (10 + 31) / 32 × 4 = 4 bytes, and
// 3 pixels at 24 bits take (72 + 31) / 32 × 4 = 12 bytes.
std::size_t StrideOf(std::uint64_t width, std::uint16_t bitCount) { return (bitCount * width + 31) / 32 * 4; }

// Entries are stored as blue, green, red, so this returns 0x00RRGGBB and ignores the fourth byte;
// the caller keeps index below the entry count.
std::uint32_t ColourAt(std::span<const std::uint8_t> table, std::size_t index)
{
    const std::uint8_t* entry = table.data() + index * kColourBytes;
    return std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0];
}

}  // namespace

DibSize DibHeaderSize(std::span<const std::uint8_t> header)
{
    if (header.size() < CDib::kHeaderSize || LoadLe16(header.data()) != kBm) return {};
    const auto width = static_cast<std::int32_t>(LoadLe32(header.data() + kWidth));
    const auto height = static_cast<std::int32_t>(LoadLe32(header.data() + kHeight));
    // INT32_MIN is refused because std::abs cannot negate it.
    if (width <= 0 || height == 0 || height == INT32_MIN) return {};
    return {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(std::abs(height))};
}

// Each field is checked with 64-bit sums, so no product of a crafted width and height wraps round.
std::optional<CDib::Layout> CDib::ParseLayout(std::span<const std::uint8_t> bytes)
{
    const DibSize size = DibHeaderSize(bytes);
    if (size == DibSize{}) return std::nullopt;
    const std::uint8_t* p = bytes.data();
    const std::uint32_t infoSize = LoadLe32(p + kInfoSize);
    const std::uint16_t bitCount = LoadLe16(p + kBitCount);
    const std::uint32_t compression = LoadLe32(p + kCompression);
    const std::uint32_t coloursUsed = LoadLe32(p + kColoursUsed);
    // The whole info header must lie inside the block.
    if (infoSize < kInfoHeaderSize || kFileHeaderSize + std::uint64_t{infoSize} > bytes.size()) return std::nullopt;
    if (LoadLe16(p + kPlanes) != 1) return std::nullopt;
    if (std::ranges::find(kFileBitCounts, bitCount) == std::end(kFileBitCounts)) return std::nullopt;
    const bool paletted = bitCount <= 8;
    // Compression 3, the bit-field masks, is accepted only with 16 or 32 bits.
    if (compression != kRgb && !(compression == kBitFields && (bitCount == 16 || bitCount == 32))) return std::nullopt;
    // For example, 4 bits allows at most 16 table entries.
    const std::uint64_t maxColours = paletted ? std::uint64_t{1} << bitCount : 0;
    if (paletted && coloursUsed > maxColours) return std::nullopt;

    Layout layout;
    layout.width = size.width;
    layout.height = size.height;
    layout.topDown = static_cast<std::int32_t>(LoadLe32(p + kHeight)) < 0;
    layout.bitCount = bitCount;
    std::uint64_t table = kFileHeaderSize + std::uint64_t{infoSize};
    // A 40-byte header with compression 3 is followed by the three masks, so the table starts 12
    // bytes later.
    if (compression == kBitFields && infoSize == kInfoHeaderSize) table += kMaskBytes;
    // A paletted bitmap that gives 0 colours has the full table, for example 256 entries at 8
    // bits.
    const std::uint64_t colours = paletted ? (coloursUsed != 0 ? coloursUsed : maxColours) : coloursUsed;
    const std::uint64_t bits = LoadLe32(p + kBitsOffset);
    const std::uint64_t stride = StrideOf(layout.width, bitCount);
    // The colour table has to end at or before the row offset.
    if (colours > bytes.size() || table + colours * kColourBytes > bits) return std::nullopt;
    // Every row, padding included, has to end inside the block.
    if (stride > bytes.size() || bits + stride * layout.height > bytes.size()) return std::nullopt;
    layout.colourTable = static_cast<std::size_t>(table);
    layout.colours = static_cast<std::size_t>(colours);
    layout.bits = static_cast<std::size_t>(bits);
    layout.stride = static_cast<std::size_t>(stride);
    return layout;
}

void CDib::Clear()
{
    m_bytes.clear();
    m_bitCount = 0;
    m_layout = {};
}

bool CDib::Take(std::vector<std::uint8_t> bytes, std::span<const std::uint16_t> bitCounts)
{
    const std::optional<Layout> layout = ParseLayout(bytes);
    // A rejected block empties the bitmap rather than keeping the previous one.
    if (!layout || std::ranges::find(bitCounts, layout->bitCount) == bitCounts.end()) {
        Clear();
        return false;
    }
    m_bytes = std::move(bytes);
    m_layout = *layout;
    m_bitCount = layout->bitCount;
    return true;
}

bool CDib::ReadFile(IFile& file)
{
    // Clearing first means each failure below leaves the bitmap empty.
    Clear();
    const Result<std::uint64_t> length = file.Length();
    if (!length) {
        ShowMessageText(kMsgReadError);
        return false;
    }
    // The length is checked before anything is allocated for it.
    if (*length > kMaxBytes) {
        ShowMessageText(kMsgNoMemory);
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*length));
    if (!file.Seek(0) || !ReadExact(file, bytes.data(), bytes.size())) {
        ShowMessageText(kMsgReadError);
        return false;
    }
    // Files may also have 16 or 32 bits.
    if (!Take(std::move(bytes), kFileBitCounts)) {
        ShowMessageText(kMsgInvalid);
        return false;
    }
    // Only the colours count: the fourth byte of an entry is not part of them.
    if (m_bitCount == 1 && GetMonoColors()[0] != kBlack) {
        // After this, bit 0 stands for black and bit 1 for white, which is how ToRgbImage draws
        // every monochrome bitmap whatever its table says.
        InvertMonoBits();
        SetMonoColors(kBlack, kWhite);
    }
    return true;
}

bool CDib::LoadFromMemory(std::span<const std::uint8_t> data)
{
    Clear();
    if (StartsWithMark(data, kEmptyImageMark)) return false;
    if (StartsWithMark(data, kPackedImageMark)) {
        // The prefix is the mark followed by the little-endian u32 unpacked size at offset 2.
        if (data.size() < kPackedPrefixSize) return false;
        const std::uint32_t unpacked = LoadLe32(data.data() + 2);
        if (unpacked > kMaxBytes) return false;
        std::vector<std::uint8_t> bytes(unpacked);
        // The stream has to fill exactly the stated size, or nothing is taken.
        if (!ExpandExactly(data.subspan(kPackedPrefixSize), bytes)) return false;
        return Take(std::move(bytes), kStoredBitCounts);
    }
    // Data without either mark is taken as the bitmap itself.
    return Take(std::vector<std::uint8_t>(data.begin(), data.end()), kStoredBitCounts);
}

DibSize CDib::GetDimensions() const
{
    if (IsEmpty()) return {};
    return {m_layout.width, m_layout.height};
}

std::array<std::uint32_t, 2> CDib::GetMonoColors() const
{
    // At least two entries are needed so that both reads stay inside the table.
    if (m_bitCount != 1 || m_layout.colours < 2) return {};
    const std::span<const std::uint8_t> table = std::span(m_bytes).subspan(m_layout.colourTable);
    return {ColourAt(table, 0), ColourAt(table, 1)};
}

void CDib::SetMonoColors(std::uint32_t first, std::uint32_t second)
{
    if (m_bitCount != 1 || m_layout.colours < 2) return;
    // StoreLe32 of 0x00RRGGBB writes blue, green, red, 0, which matches the table's entry layout.
    StoreLe32(m_bytes.data() + m_layout.colourTable, first);
    StoreLe32(m_bytes.data() + m_layout.colourTable + kColourBytes, second);
}

void CDib::InvertMonoBits()
{
    if (m_bitCount != 1) return;
    // This span covers the padding bytes too, and ParseLayout has already checked that it lies
    // inside the block.
    const auto rows = std::span(m_bytes).subspan(m_layout.bits, m_layout.stride * m_layout.height);
    for (std::uint8_t& byte : rows) byte = static_cast<std::uint8_t>(~byte);
}

std::span<const std::uint8_t> CDib::Row(std::size_t y) const
{
    // In a bottom-up bitmap, row 0 from the top is stored last: with height 4, y 0 reads stored
    // row 3.
    const std::size_t stored = m_layout.topDown ? y : m_layout.height - 1 - y;
    return std::span(m_bytes).subspan(m_layout.bits + stored * m_layout.stride, m_layout.stride);
}

bool CDib::ConvertToScalePalette()
{
    if (m_bitCount != 8) return false;
    const std::span<const std::uint8_t> table = std::span(m_bytes).subspan(m_layout.colourTable);
    // The bitmap's own colours, kept aside; indexes past its table are black.
    Palette own{};
    for (std::size_t i = 0; i < m_layout.colours; ++i) {
        const std::uint32_t colour = ColourAt(table, i);
        own[i] = {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                  static_cast<std::uint8_t>(colour)};
    }
    const Palette& scale = ScalePalette();
    const std::size_t stride = m_layout.stride;
    // The 54-byte header plus 4 bytes per scale colour; with 256 colours the rows start at 1078.
    const std::size_t bitsOffset = kHeaderSize + scale.size() * kColourBytes;
    // The width and bit count are unchanged, so the source stride still applies.
    std::vector<std::uint8_t> bytes(bitsOffset + stride * m_layout.height);
    std::uint8_t* p = bytes.data();
    StoreLe16(p, kBm);
    StoreLe32(p + 2, static_cast<std::uint32_t>(bytes.size()));
    StoreLe32(p + kBitsOffset, static_cast<std::uint32_t>(bitsOffset));
    StoreLe32(p + kInfoSize, kInfoHeaderSize);
    StoreLe32(p + kWidth, m_layout.width);
    StoreLe32(p + kHeight, m_layout.height);
    StoreLe16(p + kPlanes, 1);
    StoreLe16(p + kBitCount, 8);
    StoreLe32(p + kImageSize, static_cast<std::uint32_t>(stride * m_layout.height));
    // The resolution fields are copied unchanged from the source.
    StoreLe32(p + kXPixels, LoadLe32(m_bytes.data() + kXPixels));
    StoreLe32(p + kYPixels, LoadLe32(m_bytes.data() + kYPixels));
    StoreLe32(p + kColoursUsed, static_cast<std::uint32_t>(scale.size()));
    StoreLe32(p + kColoursImportant, 0);
    for (std::size_t i = 0; i < scale.size(); ++i) {
        std::uint8_t* entry = p + kHeaderSize + i * kColourBytes;
        entry[0] = scale[i].blue;
        entry[1] = scale[i].green;
        entry[2] = scale[i].red;
    }
    // The rows go bottom up, the form every scale reads.
    for (std::size_t y = 0; y < m_layout.height; ++y) {
        // Row counts from the top, so height − 1 − y writes the bottom row first whichever way the
        // source runs; it reads m_bytes, which Take replaces only at the end.
        const std::span<const std::uint8_t> row = Row(m_layout.height - 1 - y);
        // Only width bytes are copied, so the row padding stays zero from the new vector.
        std::copy_n(row.begin(), m_layout.width, p + bitsOffset + y * stride);
    }
    // The pixel indexes, which still refer to the bitmap's own colours, are remapped in place to
    // the scale palette.
    MapToScalePalette(own, std::span(bytes).subspan(bitsOffset), m_layout.width, stride);
    // The new block goes through ParseLayout again before it replaces the old one.
    return Take(std::move(bytes), kStoredBitCounts);
}

RgbImage CDib::ToRgbImage() const
{
    RgbImage image;
    const std::uint16_t bits = m_bitCount;
    // 16- and 32-bit bitmaps give an empty image.
    if (IsEmpty() || (bits != 1 && bits != 4 && bits != 8 && bits != 24)) return image;
    image.width = static_cast<int>(m_layout.width);
    image.height = static_cast<int>(m_layout.height);
    image.pixels.resize(std::size_t{m_layout.width} * m_layout.height);
    const std::span<const std::uint8_t> table = std::span(m_bytes).subspan(m_layout.colourTable);
    // An index past the table is drawn black.
    const auto paletteColour = [&](std::size_t index) {
        return index < m_layout.colours ? ColourAt(table, index) : kBlack;
    };
    auto out = image.pixels.begin();
    for (std::size_t y = 0; y < m_layout.height; ++y) {
        const std::span<const std::uint8_t> row = Row(y);
        for (std::size_t x = 0; x < m_layout.width; ++x) {
            std::uint32_t colour = kBlack;
            switch (bits) {
            // The table is ignored and the highest bit is the leftmost pixel: x 10 reads byte 1
            // shifted right by 5.
            case 1: colour = (row[x / 8] >> (7 - x % 8) & 1) != 0 ? kWhite : kBlack; break;
            // The high nibble is the left pixel: x 3 reads the low nibble of byte 1.
            case 4: colour = paletteColour(row[x / 2] >> (x % 2 == 0 ? 4 : 0) & 0x0F); break;
            case 8: colour = paletteColour(row[x]); break;
            // 24-bit pixels are stored blue, green, red.
            default: colour = std::uint32_t{row[3 * x + 2]} << 16 | std::uint32_t{row[3 * x + 1]} << 8 | row[3 * x];
            }
            *out++ = kOpaque | colour;
        }
    }
    return image;
}

}  // namespace varnel
