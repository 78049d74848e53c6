/*
 * Splits a record line at 0x1F bytes into tag-and-value items. A text item gathers pieces from the
 * lines nextLine gives until one holds a 0x1F byte, all its pieces sharing one byte allowance. The
 * record's next item is read after that byte, on that last line.
 */
#include "tools/RetailerRecord.h"

#include "tools/TextImportColumns.h"

#include <cstdint>

namespace varnel {
namespace {

constexpr char kItemEnd = 0x1F;
constexpr std::size_t kTagLength = 2;

bool IsTextTag(std::string_view tag) { return tag == "rt" || tag == "dt"; }

// Adds a piece, cut where the text would pass its limit.
void AddPiece(RetailerItem& item, std::string_view piece, std::size_t& room)
{
    piece = piece.substr(0, room);
    room -= piece.size();
    item.pieces.emplace_back(piece);
}

}  // namespace

std::vector<RetailerItem> ReadRetailerRecord(std::string_view line,
                                             const std::function<std::optional<std::string>()>& nextLine,
                                             std::size_t textLimit)
{
    std::vector<RetailerItem> items;
    std::string current(line);
    std::size_t position = 0;
    while (position < current.size()) {
        const std::size_t end = current.find(kItemEnd, position);
        // Without a separator, end is npos, so the count exceeds the rest and substr takes the
        // line to its end.
        const std::string_view rest = std::string_view(current).substr(position, end - position);
        // An empty item between two separators also ends the record.
        if (rest.size() <= kTagLength) break;
        RetailerItem item;
        item.tag = std::string(rest.substr(0, kTagLength));
        item.value = std::string(rest.substr(kTagLength));
        if (!IsTextTag(item.tag)) {
            items.push_back(std::move(item));
            position = end == std::string::npos ? current.size() : end + 1;
            continue;
        }
        // For example, with a limit of 10, a 6-byte first piece leaves 4, a next line of 8 bytes
        // keeps 4, and any later piece is kept empty.
        std::size_t room = textLimit;
        AddPiece(item, item.value, room);
        std::size_t close = end;
        while (close == std::string::npos) {
            std::optional<std::string> next = nextLine();
            if (!next) break;
            current = std::move(*next);
            close = current.find(kItemEnd);
            AddPiece(item, std::string_view(current).substr(0, close), room);
        }
        item.value = item.pieces.front();
        items.push_back(std::move(item));
        position = close == std::string::npos ? current.size() : close + 1;
    }
    return items;
}

std::optional<long long> RetailerNumber(const RetailerItem& item)
{
    const std::optional<long long> number = ReadLeadingNumber(item.value);
    // A value such as 3000000000 reads as a number but is refused.
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return std::nullopt;
    return number;
}

}  // namespace varnel
