// The scales' LZW codec: streams by hand, bit for bit; round trips on bitmaps and random data; and the
// refusals that keep a crafted stream from reading an undefined string or writing past its buffer.
#include "keyboards/LzwCodec.h"

#include "support/BmpFiles.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace varnel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Codes packed as the scales pack them: 14 bits each, most significant first, the last bits padded.
Bytes Pack(const std::vector<std::uint16_t>& codes)
{
    Bytes out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const std::uint16_t code : codes) {
        buffer = buffer << 14 | code;
        bits += 14;
        while (bits >= 8) {
            out.push_back(static_cast<std::uint8_t>(buffer >> (bits - 8)));
            bits -= 8;
        }
    }
    if (bits > 0) out.push_back(static_cast<std::uint8_t>(buffer << (8 - bits)));
    return out;
}

std::optional<Bytes> Compress(const Bytes& in, std::size_t capacity)
{
    Bytes out(capacity);
    std::size_t written = 0;
    CLzwCodec codec;
    if (!codec.Compress(in, out, written)) return std::nullopt;
    out.resize(written);
    return out;
}

Bytes Random(std::size_t size, std::uint32_t seed, int distinct = 256)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, distinct - 1);
    Bytes bytes(size);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    return bytes;
}

TEST(LzwCodec, StreamsByHand)
{
    struct Case {
        Bytes in;
        std::size_t capacity;
        std::optional<Bytes> out;
    };
    const Case cases[] = {
        {{0x41}, 7, std::nullopt},  // the end needs 8 bytes of room, even for one byte
        {{0x41}, 8, Bytes{0x01, 0x07, 0xFF, 0xF0, 0x00}},
        {{0x41, 0x41, 0x41}, 64, Bytes{0x01, 0x04, 0x10, 0x0F, 0xFF, 0xC0, 0x00}},
        {{}, 64, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Compress(c.in, c.capacity), c.out) << c.in.size() << " in " << c.capacity;
}

TEST(LzwCodec, DataThatDoesNotShrinkIsRefused)
{
    const Bytes noise = Random(4000, 7);
    EXPECT_FALSE(Compress(noise, noise.size()));
    EXPECT_TRUE(Compress(noise, noise.size() * 2));
}

TEST(LzwCodec, RoundTripsExactly)
{
    test::BmpSpec photo;
    photo.width = 135;
    photo.height = 101;
    photo.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x * x + 3 * y) / 7 % 200); };
    const Bytes inputs[] = {
        test::MakeBmp(photo),   Bytes(20000, 0),  // long runs: the code defined by its own first use, over and over
        Random(300000, 11, 16),                   // more strings than the table holds: it fills and stays full
        Random(5000, 3),        {0x41},
    };
    for (const Bytes& in : inputs) {
        const std::optional<Bytes> packed = Compress(in, in.size() * 2 + 8);
        ASSERT_TRUE(packed) << in.size();
        Bytes out(in.size());
        EXPECT_TRUE(ExpandExactly(*packed, out)) << in.size();
        EXPECT_EQ(out, in);
        // One byte less or more than was packed is not the stream's size.
        Bytes shorter(in.size() - 1);
        Bytes longer(in.size() + 1);
        EXPECT_FALSE(ExpandExactly(*packed, shorter)) << in.size();
        EXPECT_FALSE(ExpandExactly(*packed, longer)) << in.size();
    }
}

TEST(LzwCodec, ExpandingIntoLessGivesTheFirstBytes)
{
    const Bytes bitmap = test::MakeBmp({});
    const std::optional<Bytes> packed = Compress(bitmap, bitmap.size());
    ASSERT_TRUE(packed);
    Bytes header(54);
    CLzwCodec codec;
    const CLzwCodec::Expanded expanded = codec.Expand(*packed, header);
    EXPECT_EQ(expanded.end, CLzwCodec::ExpandEnd::OutputFull);
    EXPECT_EQ(expanded.length, 54U);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bitmap.begin()));
}

TEST(LzwCodec, CraftedStreamsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<std::uint16_t> codes;
        CLzwCodec::ExpandEnd end;
        Bytes out;
    };
    using End = CLzwCodec::ExpandEnd;
    const Case cases[] = {
        {"the first code is no byte", {300, CLzwCodec::kEndCode}, End::Corrupt, {}},
        {"a code beyond the next one", {0x41, 0x42, 258, CLzwCodec::kEndCode}, End::Corrupt, {0x41, 0x42}},
        {"the next code itself", {0x41, 256, CLzwCodec::kEndCode}, End::EndCode, {0x41, 0x41, 0x41}},
        {"a defined code", {0x41, 0x42, 256, CLzwCodec::kEndCode}, End::EndCode, {0x41, 0x42, 0x41, 0x42}},
        {"the input ends before the end code", {0x41, 0x42}, End::EndCode, {0x41, 0x42}},
        {"nothing", {}, End::EndCode, {}},
    };
    for (const Case& c : cases) {
        Bytes out(16);
        CLzwCodec codec;
        const CLzwCodec::Expanded expanded = codec.Expand(Pack(c.codes), out);
        EXPECT_EQ(expanded.end, c.end) << c.what;
        out.resize(expanded.length);
        EXPECT_EQ(out, c.out) << c.what;
    }
}

}  // namespace
}  // namespace varnel
