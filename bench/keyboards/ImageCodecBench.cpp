// Packing and unpacking the site's images: 999 Large images (135 × 101, photographs turned into the
// scales' palette) through the scales' LZW codec, each pass timed just after zlib's level-1 deflate,
// or its inflate, of the same bitmaps. The goals: packing within 3 times deflate's time, unpacking
// within 2 times inflate's.
#include "AgainstReference.h"
#include "keyboards/Dib.h"
#include "keyboards/LzwCodec.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace varnel {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kImages = 999;
constexpr int kWidth = 135;
constexpr int kHeight = 101;

// A photograph-like picture: smooth light and shade over a scene of a few hues, with sensor noise,
// stored with a 3-3-2 colour table and then turned into the scales' palette as Add does.
Bytes Photograph(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, 6);
    std::uniform_real_distribution<double> phase(0, 6.28);
    const double a = phase(random), b = phase(random), c = phase(random);
    // Rows of an 8-bit bitmap are padded to a multiple of 4 bytes, so 135 rounds up to 136: each
    // row carries one padding byte and the pixels take 136 × 101 = 13,736 bytes.
    constexpr int kStride = (kWidth + 3) / 4 * 4;
    // Pixels start after the 14-byte file header, the 40-byte info header and 256 four-byte colour
    // table entries: 54 + 1024 = 1078.
    constexpr std::size_t kBits = 54 + 1024;
    // The vector is value-initialised, so the row padding and every header field not written below
    // stay zero; the whole file is 1078 + 13,736 = 14,814 bytes.
    Bytes bmp(kBits + static_cast<std::size_t>(kStride) * kHeight);
    // Writes value little-endian, lowest byte first, as the bitmap headers need.
    const auto le = [&bmp](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bmp[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // File size at offset 2, pixel offset at 10, then the info header: its size 40, width, height,
    // one plane and 8 bits a pixel.
    le(2, static_cast<std::uint32_t>(bmp.size()), 4);
    le(10, kBits, 4);
    le(14, 40, 4);
    le(18, kWidth, 4);
    le(22, kHeight, 4);
    le(26, 1, 2);
    le(28, 8, 2);
    // Colour table entries are blue, green, red: the low 2 bits of the index scale blue by 85 to
    // 0..255, the next 3 green by 36 and the top 3 red by 36, so index 255 is blue 255, green 252,
    // red 252.
    for (std::uint32_t i = 0; i < 256; ++i) {
        bmp[54 + 4 * i] = static_cast<std::uint8_t>((i & 3) * 85);
        bmp[54 + 4 * i + 1] = static_cast<std::uint8_t>((i >> 2 & 7) * 36);
        bmp[54 + 4 * i + 2] = static_cast<std::uint8_t>((i >> 5) * 36);
    }
    // Clamps to 0..255 before truncating, so noise can never push a channel out of range.
    const auto channel = [](double value) { return static_cast<int>(std::clamp(value, 0.0, 255.0)); };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Light runs from 0.2 to 1.0; the seed's phases a, b and c move the pattern, so each
            // image differs.
            const double light = 0.6 + 0.4 * std::sin(x / 23.0 + a) * std::cos(y / 17.0 + b);
            const double hue = std::sin((x + 2 * y) / 31.0 + c);
            const int r = channel(light * (150 + 90 * hue) + noise(random));
            const int g = channel(light * (120 + 60 * std::cos(hue * 2)) + noise(random));
            const int bl = channel(light * (90 - 70 * hue) + noise(random));
            // Packs r/36 into the top 3 bits, g/36 into the middle 3 and bl/85 into the low 2,
            // matching the table: r 200, g 100, bl 255 give 5<<5 | 2<<2 | 3 = 171.
            bmp[kBits + static_cast<std::size_t>(y) * kStride + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>((r / 36) << 5 | (g / 36) << 2 | bl / 85);
        }
    }
    CDib dib;
    // A load or conversion that fails yields an empty bitmap in this image's place.
    if (!dib.LoadFromMemory(bmp) || !dib.ConvertToScalePalette()) return {};
    return {dib.GetData().begin(), dib.GetData().end()};
}

struct Site {
    std::vector<Bytes> bitmaps;
    std::vector<Bytes> packed;    // by the scales' codec
    std::vector<Bytes> deflated;  // by zlib
};

const Site& Images()
{
    // Built once, on the first call, before any timed loop, so the benchmarks never time making
    // the images.
    static const Site site = [] {
        Site made;
        for (int i = 0; i < kImages; ++i) {
            // Seeds 1..999 give every run the same 999 images.
            made.bitmaps.push_back(Photograph(static_cast<std::uint32_t>(i + 1)));
            const Bytes& bitmap = made.bitmaps.back();
            // The codec may write no more bytes than the bitmap holds; a failed Compress leaves
            // this image's packed entry empty.
            Bytes packed(bitmap.size());
            std::size_t written = 0;
            CLzwCodec codec;
            if (!codec.Compress(bitmap, packed, written)) written = 0;
            packed.resize(written);
            made.packed.push_back(std::move(packed));
            // compressBound gives deflate's worst-case size, so compress2 cannot run out of room;
            // level 1 matches the timed pass.
            uLongf size = compressBound(static_cast<uLong>(bitmap.size()));
            Bytes deflated(size);
            if (compress2(deflated.data(), &size, bitmap.data(), static_cast<uLong>(bitmap.size()), 1) != Z_OK)
                size = 0;
            deflated.resize(size);
            made.deflated.push_back(std::move(deflated));
        }
        return made;
    }();
    return site;
}

template <class Pass>
double Timed(Pass pass)
{
    const double start = bench::ThreadSeconds();
    const bool ok = pass();
    const double seconds = bench::ThreadSeconds() - start;
    // A failed pass gives 0 seconds rather than its time.
    return ok ? seconds : 0;
}

void PackImages(benchmark::State& state)
{
    const Site& site = Images();
    // One buffer serves every pass, so no allocation is timed.
    Bytes out(16384);
    std::vector<double> references;
    std::vector<double> measured;
    std::size_t packedBytes = 0;
    std::size_t bitmapBytes = 0;
    // Each iteration times deflate just before the codec, so each reference sample sits next to
    // the codec sample it is compared with.
    for (auto _ : state) {
        references.push_back(Timed([&] {
            for (const Bytes& bitmap : site.bitmaps) {
                uLongf size = static_cast<uLongf>(out.size());
                if (compress2(out.data(), &size, bitmap.data(), static_cast<uLong>(bitmap.size()), 1) != Z_OK)
                    return false;
                benchmark::DoNotOptimize(size);
            }
            return true;
        }));
        measured.push_back(Timed([&] {
            // Reset in each pass, so the counter reflects one pass over all images.
            packedBytes = 0;
            bitmapBytes = 0;
            for (const Bytes& bitmap : site.bitmaps) {
                // A fresh codec for each image, so no state carries from one image to the next.
                CLzwCodec codec;
                std::size_t written = 0;
                if (!codec.Compress(bitmap, std::span(out).first(bitmap.size()), written)) return false;
                packedBytes += written;
                bitmapBytes += bitmap.size();
            }
            return true;
        }));
    }
    // Packed bytes over bitmap bytes, e.g. 0.4 when packing leaves 40%; 0 when no pass finished.
    state.counters["packed/bitmap"] =
        bitmapBytes != 0 ? static_cast<double>(packedBytes) / static_cast<double>(bitmapBytes) : 0;
    bench::ReportAgainstReference(state, "pack", bench::Median(references), bench::Median(measured),
                                  "an image did not pack");
}

void UnpackImages(benchmark::State& state)
{
    const Site& site = Images();
    Bytes out(16384);
    std::vector<double> references;
    std::vector<double> measured;
    for (auto _ : state) {
        references.push_back(Timed([&] {
            for (std::size_t i = 0; i < site.bitmaps.size(); ++i) {
                // Inflate may write at most as many bytes as the original bitmap.
                uLongf size = static_cast<uLongf>(site.bitmaps[i].size());
                if (uncompress(out.data(), &size, site.deflated[i].data(),
                               static_cast<uLong>(site.deflated[i].size())) != Z_OK)
                    return false;
            }
            return true;
        }));
        measured.push_back(Timed([&] {
            for (std::size_t i = 0; i < site.bitmaps.size(); ++i)
                if (!ExpandExactly(site.packed[i], std::span(out).first(site.bitmaps[i].size()))) return false;
            return true;
        }));
    }
    bench::ReportAgainstReference(state, "unpack", bench::Median(references), bench::Median(measured),
                                  "an image did not unpack");
}

// A fixed, odd count of 31 gives each median a single middle sample.
BENCHMARK(PackImages)->Unit(benchmark::kMillisecond)->Iterations(31);
BENCHMARK(UnpackImages)->Unit(benchmark::kMillisecond)->Iterations(31);

}  // namespace
}  // namespace varnel
