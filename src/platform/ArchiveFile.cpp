// Whole archive files over the file-system seam.
#include "platform/ArchiveFile.h"

#include "platform/AtomicReplace.h"

#include <limits>
#include <vector>

namespace varnel {
namespace {

// Puts the quoted path in front of the error's message, keeping its code.
Error NamingPath(Error error, const std::string& path)
{
    error.message = "\"" + path + "\": " + error.message;
    return error;
}

Result<std::vector<std::uint8_t>> ReadWholeFile(IFile& file, const std::string& path)
{
    // Seeking to the start first reads the whole file, wherever the handle was left.
    if (auto start = file.Seek(0); !start) return start.GetError();
    auto length = file.Length();
    if (!length) return length.GetError();
    // A length that does not fit in size_t is refused before anything is allocated.
    if (*length > std::numeric_limits<std::size_t>::max())
        return MakeError(Errc::Unsupported, "\"" + path + "\" is too large to read");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*length));
    if (auto read = ReadExact(file, bytes.data(), bytes.size()); !read) return read.GetError();
    return bytes;
}

}  // namespace

Result<void> LoadArchiveFile(IFileSystem& fs, const std::string& path, const std::function<void(CArchive&)>& serialize)
{
    auto opened = fs.Open(path, FileAccess::Read);
    if (!opened) return opened.GetError();
    return LoadArchiveFromFile(**opened, path, serialize);
}

Result<void> LoadArchiveFromFile(IFile& file, const std::string& path, const std::function<void(CArchive&)>& serialize)
{
    auto bytes = ReadWholeFile(file, path);
    if (!bytes) return bytes.GetError();
    // Only archive errors get the path added; open, seek and read errors are returned as they
    // come.
    if (auto loaded = LoadArchive(*bytes, serialize); !loaded) return NamingPath(loaded.GetError(), path);
    return {};
}

Result<void> SaveArchiveFile(IFileSystem& fs, const std::string& path, const std::function<void(CArchive&)>& serialize,
                             FilePermissions permissions, bool* inPlace)
{
    // Cleared first, so the flag is false on every early return.
    if (inPlace) *inPlace = false;
    auto bytes = SaveArchive(serialize);
    // The whole archive is serialized in memory first, so a failure here returns before the file
    // at the path is opened or replaced.
    if (!bytes) return NamingPath(bytes.GetError(), path);
    std::unique_ptr<IFile> placed;
    auto replaced = ReplaceFileKeepOpen(
        fs, path, [&](IFile& file) { return WriteBytes(file, bytes->data(), bytes->size()); }, placed, permissions);
    // True when ReplaceFileKeepOpen handed back a file in placed.
    if (inPlace) *inPlace = placed != nullptr;
    return replaced;
}

}  // namespace varnel
