/*
 * Classifies image sizes for display, formats size lines, and keeps a scale image's bitmap in its
 * stored form. SetImage packs a bitmap with CLzwCodec behind kPackedImageMark, with the unpacked
 * length as little-endian 32 bits at byte 2, or else keeps it raw. The readers tell the forms
 * apart by their marks and read the length from that field. They unpack through ExpandExactly, or
 * through a bounded Expand when only the header is needed. Serialize writes the data as stored
 * and, on loading, takes width and height from the bitmap itself.
 */
#include "keyboards/NorImage.h"

#include "keyboards/LzwCodec.h"
#include "platform/Archive.h"
#include "platform/ArchiveExchange.h"
#include "platform/ByteOrder.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

constexpr MessageId kMsgSizeLine = 18150;
constexpr MessageId kMsgSmall = 18128;  // .. 18130 "Large", in the classes' order

}  // namespace

VARNEL_IMPLEMENT_SERIAL(CNorImage, 1)

ImageSizeClass SizeClassOf(DibSize size)
{
    if (size == DibSize{66, 49}) return ImageSizeClass::Small;
    if (size == DibSize{135, 49}) return ImageSizeClass::Medium;
    if (size == DibSize{135, 101}) return ImageSizeClass::Large;
    return ImageSizeClass::Other;
}

std::string SizeClassName(ImageSizeClass sizeClass)
{
    if (sizeClass == ImageSizeClass::Other) return {};
    // Message ids follow the enum's order: Small 18128, Medium 18129, Large 18130.
    return std::string(GetMessageText(kMsgSmall + static_cast<MessageId>(sizeClass)));
}

std::string SizeClassText(DibSize size)
{
    const ImageSizeClass sizeClass = SizeClassOf(size);
    if (sizeClass != ImageSizeClass::Other) return SizeClassName(sizeClass);
    return FormatText("%d x %d", static_cast<int>(size.width), static_cast<int>(size.height));
}

Kilobytes KilobytesOf(std::size_t bytes)
{
    constexpr std::size_t kKilobyte = 1024;
    // Hundredths are cut, not rounded: 1536 bytes give 1 and 50, and 1000 bytes give 0 and 97
    // (from 97.65).
    return {static_cast<int>(bytes / kKilobyte), static_cast<int>(bytes % kKilobyte * 100 / kKilobyte)};
}

std::string DotsSizeLine(DibSize size, std::size_t bytes)
{
    const Kilobytes kb = KilobytesOf(bytes);
    return FormatMessage(kMsgSizeLine, static_cast<int>(size.width), static_cast<int>(size.height), kb.whole,
                         kb.hundredths);
}

void CNorImage::Serialize(CArchive& ar)
{
    std::uint32_t version = kVersion;
    auto size = static_cast<std::uint32_t>(m_data.size());
    // On loading, size is the number of data bytes to read. The width and height read here are
    // replaced from the bitmap below.
    Exchange(ar, version, m_number, m_name, size, m_width, m_height);
    if (ar.IsStoring()) {
        ar.Write(m_data);
        return;
    }
    if (version != kVersion) ar.Fail(Errc::Unsupported, "image version " + std::to_string(version));
    // A size no bitmap the system reads can have is refused before anything is allocated for it.
    if (size > CDib::kMaxBytes + CDib::kPackedPrefixSize) ar.Fail(Errc::Corrupt, "image data too large");
    // Both checks come before any allocation or read, so a bad version or size stops here.
    if (!ar.Ok()) return;
    std::vector<std::uint8_t> data(size);
    ar.Read(data);
    if (!ar.Ok()) return;
    // The data must be in place before LoadBitmap, which reads m_data. An empty image skips
    // loading, so its width and height come from an unloaded CDib.
    m_data = std::move(data);
    CDib dib;
    if (!IsEmpty() && !LoadBitmap(dib)) {
        ar.Fail(Errc::Corrupt, "image " + std::to_string(m_number) + " does not load as a bitmap");
        return;
    }
    const DibSize dimensions = dib.GetDimensions();
    m_width = dimensions.width;
    m_height = dimensions.height;
}

void CNorImage::SetImage(const CDib& dib, bool pack)
{
    const std::span<const std::uint8_t> bitmap = dib.GetData();
    const DibSize size = dib.GetDimensions();
    m_width = size.width;
    m_height = size.height;
    if (pack && !bitmap.empty()) {
        // The code stream gets only the bitmap's own length after the prefix, so packing is kept
        // only when it shrinks the data. Compress fails if the stream would not fit with its spare
        // room.
        std::vector<std::uint8_t> packed(CDib::kPackedPrefixSize + bitmap.size());
        std::size_t written = 0;
        CLzwCodec codec;
        if (codec.Compress(bitmap, std::span(packed).subspan(CDib::kPackedPrefixSize), written)) {
            std::ranges::copy(kPackedImageMark, packed.begin());
            StoreLe32(packed.data() + 2, static_cast<std::uint32_t>(bitmap.size()));
            // Trimmed to the prefix plus the stream actually written.
            packed.resize(CDib::kPackedPrefixSize + written);
            m_data = std::move(packed);
            return;
        }
    }
    if (bitmap.empty()) m_data = EmptyData();
    else m_data.assign(bitmap.begin(), bitmap.end());
}

std::vector<std::uint8_t> CNorImage::EmptyData() { return {kEmptyImageMark.begin(), kEmptyImageMark.end()}; }

bool CNorImage::IsPacked() const { return StartsWithMark(m_data, kPackedImageMark); }

bool CNorImage::IsEmpty() const { return StartsWithMark(m_data, kEmptyImageMark); }

std::size_t CNorImage::GetUnpackedSize() const
{
    if (IsEmpty()) return 0;
    // Packed data too short to hold the length field counts as 0 bytes.
    if (IsPacked()) return m_data.size() >= CDib::kPackedPrefixSize ? LoadLe32(m_data.data() + 2) : 0;
    return m_data.size();
}

std::size_t CNorImage::GetBitmapData(std::span<std::uint8_t> out) const
{
    const std::size_t size = GetUnpackedSize();
    if (size == 0 || out.size() < size) return 0;
    if (!IsPacked()) {
        std::ranges::copy(m_data, out.begin());
        return size;
    }
    // Unpacks into exactly the stated length. A stream that ends short, runs long or is corrupt
    // gives 0.
    return ExpandExactly(std::span(m_data).subspan(CDib::kPackedPrefixSize), out.first(size)) ? size : 0;
}

DibSize CNorImage::GetImageDimensions() const
{
    // Data no longer than a header has no dimensions. This test uses the stored length, whether
    // packed or not.
    if (IsEmpty() || m_data.size() <= CDib::kHeaderSize) return {};
    if (!IsPacked()) return DibHeaderSize(m_data);
    std::array<std::uint8_t, CDib::kHeaderSize> header{};
    CLzwCodec codec;
    // Expand into a header-sized buffer stops with OutputFull once the header is full, so only the
    // length written needs checking.
    const CLzwCodec::Expanded expanded = codec.Expand(std::span(m_data).subspan(CDib::kPackedPrefixSize), header);
    return expanded.length == header.size() ? DibHeaderSize(header) : DibSize{};
}

bool CNorImage::LoadBitmap(CDib& dib) const { return dib.LoadFromMemory(m_data); }

}  // namespace varnel
