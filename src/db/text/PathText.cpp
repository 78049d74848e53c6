// Path pieces and abbreviation.
#include "db/text/PathText.h"

#include "db/text/DbcsString.h"
#include "db/text/DoubleByteText.h"
#include "db/text/TextBytes.h"

#include <algorithm>

namespace varnel {
namespace {

// The npos that the reverse searches return stands for no separator.
constexpr std::size_t kNoSeparator = std::string_view::npos;
constexpr std::string_view kEllipsis = "...";

// The byte index of the last separator; kNoSeparator when there is none.
std::size_t LastSeparator(std::string_view path, const CharRule& chars)
{
    // Both separators are searched by whole characters, so a trail byte equal to one is not taken;
    // the later of the two wins.
    const std::size_t slash = DbcsReverseFind(path, '/', chars);
    const std::size_t backslash = DbcsReverseFind(path, '\\', chars);
    if (slash == kNoSeparator) return backslash;
    if (backslash == kNoSeparator) return slash;
    return std::max(slash, backslash);
}

}  // namespace

std::string_view GetFileNameFromPath(std::string_view path, const CharRule& chars)
{
    path = TextBeforeNul(path);
    const std::size_t separator = LastSeparator(path, chars);
    return separator == kNoSeparator ? path : path.substr(separator + 1);
}

std::string_view GetDirFromPath(std::string_view path, const CharRule& chars)
{
    path = TextBeforeNul(path);
    const std::size_t separator = LastSeparator(path, chars);
    // A separator at index 0 gives no directory. Otherwise the directory keeps its trailing
    // separator, so "a/b.txt" gives "a/".
    return separator == kNoSeparator || separator == 0 ? std::string_view{} : path.substr(0, separator + 1);
}

std::string AbbreviatePath(std::string_view path, std::uint16_t width, const CharRule& chars)
{
    path = TextBeforeNul(path);
    if (path.size() <= width) return std::string(path);

    const std::size_t separator = LastSeparator(path, chars);
    // When the last part, with its separator, plus the ellipsis fits, the path's front is kept up
    // to the room left. For example, "longdir/x.txt" at width 12 has a last part "/x.txt" of 6
    // bytes, which leaves 3 bytes, giving "lon.../x.txt".
    if (separator != kNoSeparator && separator > 0 && path.size() - separator + kEllipsis.size() <= width) {
        const std::string_view lastPart = path.substr(separator);
        return std::string(DbcsLeft(path, width - kEllipsis.size() - lastPart.size(), chars)) + std::string(kEllipsis) +
               std::string(DbcsLeft(lastPart, lastPart.size(), chars));
    }
    // Passing over whole characters may pass one byte more, which leaves room to spare at the end.
    const std::size_t skipTo = path.size() - width + kEllipsis.size();
    std::size_t start = 0;
    // The walk also stops where NextChar cannot move on, at a 0 byte or a cut lead byte.
    for (std::size_t next = NextChar(path, 0, chars); start < skipTo && next != start;
         next = NextChar(path, start, chars)) {
        start = next;
    }
    return std::string(kEllipsis) + std::string(DbcsLeft(path.substr(start), width, chars));
}

std::string GetFolderOfFile(std::string_view path, const CharRule& chars)
{
    std::string_view folder = GetDirFromPath(path, chars);
    // Drops the directory's trailing separator. A file at the root gives an empty directory, which
    // comes back as "/".
    if (!folder.empty()) folder.remove_suffix(1);
    return folder.empty() && path.starts_with('/') ? "/" : std::string(folder);
}

}  // namespace varnel
