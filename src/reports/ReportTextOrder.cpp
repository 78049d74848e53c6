#include "reports/ReportTextOrder.h"

#include "db/text/DoubleByteText.h"

#include <algorithm>
#include <cstdint>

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

void AppendTextSortKey(std::string_view text, const CharRule& chars, std::string& key)
{
    if (!HasTwoByteChars(chars)) {
        // Every byte a character: up to the first 0 byte, each folded.
        text = text.substr(0, std::min(text.find('\0'), text.size()));
        const std::size_t start = key.size();
        key.resize(start + text.size());
        std::ranges::transform(text, key.begin() + static_cast<std::ptrdiff_t>(start), [&chars](char byte) {
            return static_cast<char>(FoldByte(static_cast<std::uint8_t>(byte), chars.codePage));
        });
        return;
    }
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
}

// Eight bytes of a key from `from` as one number, the bytes after its end taken as 0: two keys whose
// first 16 bytes read so differ compare as those numbers do, so most comparisons of the sort read no
// key bytes at all.
std::uint64_t KeyPart(std::string_view key, std::size_t from)
{
    std::uint64_t part = 0;
    for (std::size_t i = from; i < from + sizeof part; ++i)
        part = (part << 8) | (i < key.size() ? static_cast<std::uint8_t>(key[i]) : 0U);
    return part;
}

}  // namespace

void TextSortKeys::Add(std::string_view text)
{
    AppendTextSortKey(text, m_chars, m_bytes);
    m_ends.push_back(m_bytes.size());
}

std::string_view TextSortKeys::KeyOf(std::size_t row) const
{
    const std::size_t begin = row > 0 ? m_ends[row - 1] : 0;
    return std::string_view(m_bytes).substr(begin, m_ends[row] - begin);
}

std::vector<std::size_t> TextSortKeys::StableOrder() const
{
    struct Entry {
        std::uint64_t high;
        std::uint64_t low;
        std::string_view key;
        std::size_t row;
    };
    std::vector<Entry> entries;
    entries.reserve(m_ends.size());
    for (std::size_t row = 0; row < m_ends.size(); ++row) {
        const std::string_view key = KeyOf(row);
        entries.push_back({KeyPart(key, 0), KeyPart(key, 8), key, row});
    }
    // Views compare their bytes unsigned: a letter with an accent sorts after 'z', as the code page
    // numbers it.
    std::ranges::stable_sort(entries, [](const Entry& a, const Entry& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        return a.key < b.key;
    });
    std::vector<std::size_t> order;
    order.reserve(entries.size());
    for (const Entry& entry : entries) order.push_back(entry.row);
    return order;
}

}  // namespace varnel
