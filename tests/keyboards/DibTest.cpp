// Bitmaps as the image list reads and stores them: ".bmp" files of every bit count in both row orders,
// the checks of each header field, the mono fix, stored data plain and packed, and the conversion into
// the scales' palette with its error diffusion.
#include "keyboards/Dib.h"

#include "keyboards/LzwCodec.h"
#include "keyboards/ScalePalette.h"
#include "platform/ByteOrder.h"
#include "support/BmpFiles.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::BmpSpec;
using test::MakeBmp;

// ToRgbImage sets this alpha byte on every pixel, so each expected colour is ORed with it.
constexpr std::uint32_t kOpaque = 0xFF000000;

// Reads bitmap bytes the way the image list does, through a real file in a temporary folder, while
// m_prompt records every message CDib shows.
class DibFiles : public ::testing::Test {
protected:
    // Reads `bytes` from a file as the image list does; the messages shown are kept.
    bool Read(const Bytes& bytes, CDib& dib)
    {
        // The bytes are written to disk first, so ReadFile is tested on an opened file and not on
        // memory.
        const std::string path = m_dir.File("image.bmp");
        test::WriteWholeFile(path, test::AsText(bytes));
        auto file = RealFileSystem().Open(path, FileAccess::Read);
        EXPECT_TRUE(file);
        return dib.ReadFile(**file);
    }

    test::TempDir m_dir;
    test::RecordingPrompt m_prompt;
};

// A pattern every bit count can hold: the colour of (x, y) is one of four.
std::uint32_t PatternIndex(int x, int y) { return static_cast<std::uint32_t>((x / 3 + y) % 2); }
// The two colours of the 4-, 8- and 24-bit cases. The 1-bit case uses black and white instead.
constexpr std::uint32_t kColours[] = {0x102030, 0xF0E0D0};

// A width of 13 forces padding in every row: 13 bits need 2 bytes padded to 4, 13 nibbles need 7
// bytes padded to 8, 13 bytes pad to 16, and 39 bytes pad to 40.
TEST_F(DibFiles, EveryBitCountInBothRowOrdersLooksTheSame)
{
    for (const std::uint16_t bits : {1, 4, 8, 24}) {
        for (const bool topDown : {false, true}) {
            BmpSpec spec;
            spec.width = 13;
            spec.height = 5;
            spec.bitCount = bits;
            spec.topDown = topDown;
            if (bits <= 8) {
                // Bitmaps of 8 bits or fewer store an index into this colour table. A 24-bit
                // bitmap stores the colour itself.
                spec.colours = bits == 1 ? std::vector<std::uint32_t>{0x000000, 0xFFFFFF}
                                         : std::vector<std::uint32_t>{kColours[0], kColours[1]};
                spec.pixel = PatternIndex;
            } else {
                spec.pixel = [](int x, int y) { return kColours[PatternIndex(x, y)]; };
            }
            CDib dib;
            ASSERT_TRUE(Read(MakeBmp(spec), dib)) << bits << (topDown ? " top down" : "");
            EXPECT_EQ(dib.GetDimensions(), (DibSize{13, 5}));
            EXPECT_EQ(dib.GetBitCount(), bits);
            const RgbImage image = dib.ToRgbImage();
            // The image holds 13 × 5 = 65 pixels, in rows from the top down whatever the file's
            // row order.
            ASSERT_EQ(image.pixels.size(), 65U);
            for (int y = 0; y < 5; ++y) {
                for (int x = 0; x < 13; ++x) {
                    const std::uint32_t index = PatternIndex(x, y);
                    // The 1-bit table is black then white, so index 1 expects white and index 0
                    // expects black.
                    const std::uint32_t expected = bits == 1 ? (index != 0 ? 0xFFFFFF : 0) : kColours[index];
                    ASSERT_EQ(image.pixels[static_cast<std::size_t>(y * 13 + x)], kOpaque | expected)
                        << bits << " bits at " << x << "," << y << (topDown ? " top down" : "");
                }
            }
        }
    }
    // None of the eight reads may show a message.
    EXPECT_TRUE(m_prompt.m_texts.empty());
}

// A 1-bit bitmap whose table starts with white is loaded with its table turned to black first and
// every pixel bit flipped. Pixel 0 is index 0, white in the file; after the flip it is index 1 in
// the black-first table, so it is still white.
TEST_F(DibFiles, AMonochromeBitmapWhiteFirstLoadsBlackFirstWithItsBitsInverted)
{
    BmpSpec spec;
    spec.width = 10;
    spec.height = 3;
    spec.bitCount = 1;
    spec.colours = {0xFFFFFF, 0x000000};
    spec.pixel = [](int x, int) { return static_cast<std::uint32_t>(x % 2); };
    const Bytes file = MakeBmp(spec);
    CDib dib;
    ASSERT_TRUE(Read(file, dib));
    EXPECT_EQ(dib.GetMonoColors(), (std::array<std::uint32_t, 2>{0x000000, 0xFFFFFF}));
    // Bytes 10 to 13 of a bitmap file hold the offset of the pixel rows. Every byte from there to
    // the end must come back inverted.
    const std::size_t bits = LoadLe32(file.data() + 10);
    for (std::size_t i = bits; i < file.size(); ++i)
        EXPECT_EQ(dib.GetData()[i], static_cast<std::uint8_t>(~file[i])) << i;
    // It still looks as it did: white where it was white.
    EXPECT_EQ(dib.ToRgbImage().pixels[0], kOpaque | 0xFFFFFF);
    EXPECT_EQ(dib.ToRgbImage().pixels[1], kOpaque | 0x000000);
    // A black-first bitmap is left as it is, whatever its colours' fourth byte holds.
    Bytes blackFirst = MakeBmp({.width = 10, .height = 3, .bitCount = 1, .colours = {0x000000, 0xFFFFFF}});
    // Offset 54 is the first colour table entry after the 14-byte file header and 40-byte info
    // header. Its fourth byte is the reserved byte, set here to show that it does not change the
    // check.
    blackFirst[54 + 3] = 1;
    ASSERT_TRUE(Read(blackFirst, dib));
    // A black-first bitmap comes back byte for byte as it was read.
    EXPECT_TRUE(std::equal(blackFirst.begin(), blackFirst.end(), dib.GetData().begin()));
}

// Each case changes one header field of a good bitmap, or cuts the file. Offsets follow the BMP
// layout: 0 holds the signature, 10 the row offset, 14 the info header size, 18 the width, 22 the
// height, 26 the planes, 28 the bit count, 30 the compression and 46 the colour count.
TEST_F(DibFiles, FilesThatAreNoBitmapAreRefused)
{
    const Bytes good = MakeBmp({});
    // Writes `value` little endian over `bytes` bytes at `offset` in a copy of the good file.
    const auto with = [&good](std::size_t offset, std::uint32_t value, int bytes = 4) {
        Bytes bad = good;
        for (int i = 0; i < bytes; ++i)
            bad[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        return bad;
    };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"no BM", with(0, 'B' | 'X' << 8, 2)},
        {"rows past the end", Bytes(good.begin(), good.end() - 1)},
        {"height 0", with(22, 0)},
        {"width 0", with(18, 0)},
        {"a huge width", with(18, 0x7FFFFFFF)},
        {"a huge height", with(22, 0x80000001)},
        {"two planes", with(26, 2, 2)},
        {"12 bits", with(28, 12, 2)},
        {"run-length compressed", with(30, 1)},
        {"more colours than 8 bits hold", with(46, 257)},
        {"rows inside the colour table", with(10, 54 + 100)},
        {"rows beyond the file", with(10, 0xFFFFFF00)},
        {"an info header past the end", with(14, 0x10000000)},
        {"a short info header", with(14, 12)},
    };
    for (const Case& c : cases) {
        // Clears the recorded messages, so each case must show exactly the one invalid-file
        // message by itself.
        m_prompt.m_texts.clear();
        CDib dib;
        EXPECT_FALSE(Read(c.bytes, dib)) << c.what;
        // A refused file must leave no partial bitmap behind.
        EXPECT_TRUE(dib.IsEmpty()) << c.what;
        EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{CDib::kMsgInvalid}) << c.what;
    }
}

// Fails one file operation per pass, starting with FailAt(1) and moving one later each pass. The
// loop ends on the first pass whose fault never fires, and that read must succeed. Every earlier
// pass must return false, leave the bitmap empty and show only the read error.
TEST_F(DibFiles, AFailedReadLeavesAnEmptyBitmap)
{
    const std::string path = m_dir.File("image.bmp");
    test::WriteWholeFile(path, test::AsText(MakeBmp({})));
    for (std::uint64_t n = 2;; ++n) {
        // A new file system for each pass arms only the fault of that pass.
        test::FaultInjectingFileSystem fs;
        auto file = fs.Open(path, FileAccess::Read, FileShare::DenyNone);
        ASSERT_TRUE(file);
        fs.FailAt(n - 1);
        m_prompt.m_texts.clear();
        CDib dib;
        const bool read = dib.ReadFile(**file);
        if (!fs.Fired()) {
            EXPECT_TRUE(read);
            break;
        }
        EXPECT_FALSE(read) << n;
        EXPECT_TRUE(dib.IsEmpty());
        EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{CDib::kMsgReadError}) << n;
    }
}

// Packed data is "LH", a 4-byte little-endian unpacked size, then the LZW stream. The stated size
// must match the unpacked size exactly, so one byte more or less is refused. Of the bit counts
// tried, 1, 4, 8 and 24 load, while 16 and 32 do not.
TEST(Dib, StoredDataLoadsPlainOrPackedAndOnlyAsABitmapOfFourBitCounts)
{
    const Bytes bitmap = MakeBmp({});
    Bytes packed = {'L', 'H', 0, 0, 0, 0};
    StoreLe32(packed.data() + 2, static_cast<std::uint32_t>(bitmap.size()));
    {
        // The output buffer is as large as the bitmap. Only the `written` bytes that Compress
        // reports are appended after the header.
        Bytes stream(bitmap.size());
        std::size_t written = 0;
        CLzwCodec codec;
        ASSERT_TRUE(codec.Compress(bitmap, stream, written));
        packed.insert(packed.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(written));
    }
    const auto sized = [&packed](std::uint32_t size) {
        Bytes other = packed;
        StoreLe32(other.data() + 2, size);
        return other;
    };
    struct Case {
        const char* what;
        Bytes data;
        bool loads;
    };
    const Case cases[] = {
        {"plain", bitmap, true},
        {"packed", packed, true},
        {"packed, stated one byte short", sized(static_cast<std::uint32_t>(bitmap.size() - 1)), false},
        {"packed, stated one byte long", sized(static_cast<std::uint32_t>(bitmap.size() + 1)), false},
        {"packed, stated 4 GB", sized(0xFFFFFFFF), false},
        {"packed without its stream", Bytes{'L', 'H', 1, 0}, false},
        {"empty image", Bytes{'L', 'Z'}, false},
        {"nothing", {}, false},
        {"4 bits", MakeBmp({.bitCount = 4}), true},
        {"24 bits", MakeBmp({.bitCount = 24}), true},
        {"16 bits", MakeBmp({.bitCount = 16}), false},
        {"32 bits", MakeBmp({.bitCount = 32}), false},
    };
    for (const Case& c : cases) {
        CDib dib;
        EXPECT_EQ(dib.LoadFromMemory(c.data), c.loads) << c.what;
        EXPECT_EQ(dib.IsEmpty(), !c.loads) << c.what;
    }
    CDib dib;
    ASSERT_TRUE(dib.LoadFromMemory(packed));
    // Unpacking must give back exactly the plain bitmap.
    EXPECT_TRUE(std::ranges::equal(dib.GetData(), bitmap));
}

// The size is read from the first 54 bytes alone. 53 bytes, or a wrong signature, give an empty
// DibSize. A top-down bitmap still reports its height as 49.
TEST(Dib, HeaderSizeReadsTheFirst54Bytes)
{
    const Bytes bitmap = MakeBmp({.width = 135, .height = 49, .topDown = true});
    EXPECT_EQ(DibHeaderSize(std::span(bitmap).first(54)), (DibSize{135, 49}));
    EXPECT_EQ(DibHeaderSize(std::span(bitmap).first(53)), DibSize{});
    Bytes notABitmap = bitmap;
    notABitmap[0] = 'X';
    EXPECT_EQ(DibHeaderSize(notABitmap), DibSize{});
}

// Entries 16 to 31 are a grey ramp ending in white. Entries 32 to 247 are a 6×6×6 cube in steps of
// 51, indexed as 32 + first + 6 × second + 36 × third. For example, 32 + 1 + 12 + 108 = 153 gives
// (51, 102, 153), and 247, the last entry, is white. Entries from 248 are zero.
TEST(ScalePalette, HoldsTheBaseColoursTheGreysAndTheCube)
{
    const Palette& palette = ScalePalette();
    EXPECT_EQ(palette[1], (PaletteColour{0, 0, 255}));
    EXPECT_EQ(palette[8], (PaletteColour{85, 85, 85}));
    EXPECT_EQ(palette[15], (PaletteColour{170, 170, 170}));
    EXPECT_EQ(palette[16 + 15], (PaletteColour{255, 255, 255}));
    EXPECT_EQ(palette[32 + 1 + 6 * 2 + 36 * 3], (PaletteColour{51, 102, 153}));
    EXPECT_EQ(palette[247], (PaletteColour{255, 255, 255}));
    EXPECT_EQ(palette[248], PaletteColour{});
}

// The converted rows in storage order, bottom row first.
std::vector<Bytes> ConvertedRows(const BmpSpec& spec)
{
    CDib dib;
    EXPECT_TRUE(dib.LoadFromMemory(MakeBmp(spec)));
    EXPECT_TRUE(dib.ConvertToScalePalette());
    const std::span<const std::uint8_t> data = dib.GetData();
    // The converted file puts its rows after a full 256-entry table of 4 bytes each: 54 + 1024 =
    // 1078.
    EXPECT_EQ(LoadLe32(data.data() + 10), 54U + 1024);
    // 8-bit rows pad to a multiple of 4 bytes, so widths 2 and 3 both take 4 bytes per row.
    const std::size_t stride = (static_cast<std::size_t>(spec.width) + 3) / 4 * 4;
    std::vector<Bytes> rows;
    for (int y = 0; y < spec.height; ++y) {
        const auto* row = data.data() + 1078 + static_cast<std::size_t>(y) * stride;
        rows.emplace_back(row, row + spec.width);
    }
    return rows;
}

TEST(ScalePalette, ColoursMapWithTheirErrorDiffused)
{
    // One colour everywhere: the first pixel leaves -4, -2, -21; half goes right, half up the rows.
    const BmpSpec orange{.width = 2, .height = 2, .colours = {0xC8641E}, .pixel = [](int, int) { return 0U; }};
    // The error left by each pixel flips the choice of its right-hand and upper neighbours, so the
    // two entries alternate like a checkerboard.
    EXPECT_EQ(ConvertedRows(orange), (std::vector<Bytes>{{84, 48}, {48, 84}}));
    // Greys take the ramp and pass no error on; 128 is nearer 136 than 119.
    const BmpSpec grey{.width = 3, .height = 1, .colours = {0x808080, 0x000000, 0xFEFEFE}, .pixel = [](int x, int) {
                           return static_cast<std::uint32_t>(x);
                       }};
    // The greys step by 17 from index 16, which is black. Index 24 is 8 × 17 = 136, and 0xFE maps
    // to 31, white.
    EXPECT_EQ(ConvertedRows(grey), (std::vector<Bytes>{{24, 16, 31}}));
    // A colour whose value with its error lands on a grey takes that grey.
    const BmpSpec toGrey{.width = 2, .height = 1, .colours = {0x33331A, 0x22222E}, .pixel = [](int x, int) {
                             return static_cast<std::uint32_t>(x);
                         }};
    const std::vector<Bytes> rows = ConvertedRows(toGrey);
    EXPECT_EQ(rows[0][0], 32 + 1 + 6 * 1 + 36 * 1);  // (51, 51, 26) rounds to (51, 51, 51), error (0, 0, -25)
    EXPECT_EQ(rows[0][1], 16 + 2);                   // (34, 34, 46 - 12): grey 34
}

// Width 5 gives 8-byte rows, so two rows make 1078 + 16 bytes. The file size at offset 2 is
// rewritten to match.
TEST(ScalePalette, ConversionRebuildsTheBitmapInTheScalesForm)
{
    // A short colour table and rows top down: the table grows to 256 colours without touching a pixel.
    const BmpSpec spec{
        .width = 5, .height = 2, .topDown = true, .colours = {0x000000, 0xFFFFFF}, .pixel = [](int x, int y) {
            return static_cast<std::uint32_t>(y == 0 && x == 0);
        }};
    CDib dib;
    ASSERT_TRUE(dib.LoadFromMemory(MakeBmp(spec)));
    ASSERT_TRUE(dib.ConvertToScalePalette());
    const std::span<const std::uint8_t> data = dib.GetData();
    EXPECT_EQ(data.size(), 1078U + 8 * 2);
    EXPECT_EQ(LoadLe32(data.data() + 2), data.size());
    // A positive height marks bottom-up storage, even though the source was top down.
    EXPECT_EQ(LoadLe32(data.data() + 22), 2U);  // bottom up
    EXPECT_EQ(LoadLe32(data.data() + 46), 256U);
    // Table entries are stored blue, green, red, then reserved.
    EXPECT_EQ(data[54 + 4 * 1 + 0], 255);  // entry 1 is blue: its blue byte first
    const RgbImage image = dib.ToRgbImage();
    EXPECT_EQ(image.pixels[0], kOpaque | 0xFFFFFF);  // the top left pixel, still white
    EXPECT_EQ(image.pixels[1], kOpaque | 0x000000);
    CDib other;
    ASSERT_TRUE(other.LoadFromMemory(MakeBmp({.bitCount = 24})));
    // Only bitmaps with a colour table convert. A 24-bit bitmap is refused.
    EXPECT_FALSE(other.ConvertToScalePalette());
}

}  // namespace
}  // namespace varnel
