#include "reports/ReportTextOrder.h"

#include "db/text/DoubleByteText.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace varnel {
namespace {

// Windows-1252 has upper-case letters beyond ASCII (0xC0 to 0xDE but the multiplication sign); the
// other code pages fold ASCII only.
std::uint8_t FoldByte(std::uint8_t byte, CodePage codePage)
{
    if (byte >= 'A' && byte <= 'Z') return static_cast<std::uint8_t>(byte + 32);
    if (codePage == CodePage::Western && byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)
        return static_cast<std::uint8_t>(byte + 32);
    return byte;
}

}  // namespace

std::string TextSortKey(std::string_view text, const CharRule& chars)
{
    std::string key;
    key.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t length = GetCharLength(text.substr(position), chars);
        if (length == 0) break;
        if (length == 1)
            key += static_cast<char>(FoldByte(static_cast<std::uint8_t>(text[position]), chars.codePage));
        else
            key.append(text.substr(position, length));
        position += length;
    }
    return key;
}

std::vector<std::size_t> StableTextOrder(const std::vector<std::string>& keys)
{
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Strings compare their bytes unsigned: a letter with an accent sorts after 'z', as the code page
    // numbers it.
    std::ranges::stable_sort(order, [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

}  // namespace varnel
