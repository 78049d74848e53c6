// Any bytes as a ".bmp" file and as stored image data: the reader takes them only as a bitmap whose
// every row and colour lies inside them, and what it takes decodes, and turns into the scales' palette,
// without reading past them.
#include "FuzzRequire.h"

#include "keyboards/Dib.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace {

using varnel::fuzz::Require;

// The bytes as an open file.
class MemoryFile final : public varnel::IFile {
public:
    explicit MemoryFile(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    varnel::Result<std::size_t> Read(std::span<std::byte> buffer) override
    {
        const std::size_t count = std::min(buffer.size(), m_bytes.size() - m_position);
        if (count > 0) std::memcpy(buffer.data(), m_bytes.data() + m_position, count);
        m_position += count;
        return count;
    }
    varnel::Result<void> Write(std::span<const std::byte>) override
    {
        return varnel::MakeError(varnel::Errc::Io, "read only");
    }
    varnel::Result<void> Seek(std::uint64_t position) override
    {
        m_position = std::min<std::size_t>(position, m_bytes.size());
        return {};
    }
    std::uint64_t Position() const override { return m_position; }
    varnel::Result<std::uint64_t> Length() const override { return std::uint64_t{m_bytes.size()}; }
    varnel::Result<varnel::FileStamp> Stamp() const override { return varnel::FileStamp{.length = m_bytes.size()}; }
    varnel::Result<void> Truncate(std::uint64_t) override { return varnel::MakeError(varnel::Errc::Io, "read only"); }
    varnel::Result<void> Sync() override { return {}; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

void Exercise(varnel::CDib& dib)
{
    const varnel::DibSize size = dib.GetDimensions();
    const varnel::RgbImage image = dib.ToRgbImage();
    Require(image.IsEmpty() || image.pixels.size() == std::size_t{size.width} * size.height);
    (void)dib.GetMonoColors();
    if (dib.ConvertToScalePalette()) {
        Require(dib.GetBitCount() == 8);
        Require(dib.GetDimensions() == size);
        Require(dib.ToRgbImage().pixels.size() == std::size_t{size.width} * size.height);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    varnel::CDib stored;
    if (stored.LoadFromMemory(bytes)) Exercise(stored);
    else Require(stored.IsEmpty());

    MemoryFile file(bytes);
    varnel::CDib read;
    if (read.ReadFile(file)) Exercise(read);
    else Require(read.IsEmpty());
    return 0;
}
