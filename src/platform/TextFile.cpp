/*
 * Reads the whole file into a string: opens it for reading, sizes the string to the file's length,
 * fills it with ReadExact, and returns the first error met.
 */
#include "platform/TextFile.h"

namespace varnel {

Result<std::string> ReadTextFile(IFileSystem& fs, const std::string& path)
{
    auto opened = fs.Open(path, FileAccess::Read);
    if (!opened) return opened.GetError();
    auto length = (*opened)->Length();
    if (!length) return length.GetError();
    std::string text(static_cast<std::size_t>(*length), '\0');
    if (auto read = ReadExact(**opened, text.data(), text.size()); !read) return read.GetError();
    return text;
}

}  // namespace varnel
