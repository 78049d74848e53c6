// CNorImage: one scale image of the site, numbered 1 to 999, with its name and its bitmap in the stored
// form of CDib.h ("LZ" empty, "LH" packed, else the bitmap itself). The scales take 8-bit bitmaps of
// three sizes: Small 66 × 49, Medium 135 × 49 and Large 135 × 101 pixels (width × height).
//
// Archive form (schema 1): u32 100, u16 number, name, u32 data size, u32 width, u32 height, the data.
// An image whose data does not load as a bitmap fails the archive: nothing of it is taken.
#pragma once

#include "keyboards/Dib.h"
#include "platform/Serializable.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace varnel {

enum class ImageSizeClass { Small, Medium, Large, Other };
ImageSizeClass SizeClassOf(DibSize size);
// "Small", "Medium" or "Large": the three classes' names, which the VM keys' sizes and fonts share.
std::string SizeClassName(ImageSizeClass sizeClass);
// The size class's name, or "<width> x <height>" for another size.
std::string SizeClassText(DibSize size);

// A byte count as whole kilobytes and hundredths, cut, not rounded (the "%d.%02.2d KB" of size lines).
struct Kilobytes {
    int whole = 0;
    int hundredths = 0;
};
Kilobytes KilobytesOf(std::size_t bytes);
// "%d(W) x %d(H) dots  %d.%02.2d KB" (18150).
std::string DotsSizeLine(DibSize size, std::size_t bytes);

class CNorImage : public CObject {
    VARNEL_DECLARE_SERIAL(CNorImage)

public:
    static constexpr std::uint32_t kVersion = 100;

    CNorImage() = default;
    CNorImage(const CNorImage&) = default;
    CNorImage& operator=(const CNorImage&) = default;

    void Serialize(CArchive& ar) override;

    // Stores the bitmap: packed when `pack` and its code stream fits in the bitmap's own size, else
    // as it is. Width and height are the bitmap's.
    void SetImage(const CDib& dib, bool pack);
    bool IsPacked() const;
    bool IsEmpty() const;
    // The bitmap's size in bytes: 0 when empty.
    std::size_t GetUnpackedSize() const;
    // The bitmap into `out`, which must hold GetUnpackedSize() bytes; its size, or 0 when the image is
    // empty, `out` too small or the stored data not a whole bitmap.
    std::size_t GetBitmapData(std::span<std::uint8_t> out) const;
    // The bitmap's width and height from its header (a packed one unpacks only its first 54 bytes);
    // 0 × 0 when there is no header.
    DibSize GetImageDimensions() const;
    // The stored data as a bitmap; false for an empty image or data that is no bitmap.
    bool LoadBitmap(CDib& dib) const;

    std::uint16_t m_number = 0;
    std::string m_name;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;

private:
    // "LZ": the stored form of an image without a bitmap.
    static std::vector<std::uint8_t> EmptyData();

    std::vector<std::uint8_t> m_data = EmptyData();
};

}  // namespace varnel
