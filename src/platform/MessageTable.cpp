// The one lookup of a message number, over the tables of every subsystem.
#include "platform/MessageTable.h"

#include <vector>

namespace varnel {
namespace {

// Every table's texts in one list in number order (no number is in two tables), made at the first
// lookup: logs that write a line for each of many records look up a few texts per line.
std::vector<MessageText> JoinTables()
{
    std::vector<MessageText> joined;
    for (const MessageTable& table : MessageTables()) {
        joined.insert(joined.end(), table.texts.begin(), table.texts.end());
    }
    std::ranges::sort(joined, {}, &MessageText::id);
    return joined;
}

}  // namespace

std::string_view GetMessageText(MessageId id)
{
    static const std::vector<MessageText> texts = JoinTables();
    const auto it = std::ranges::lower_bound(texts, id, {}, &MessageText::id);
    return it != texts.end() && it->id == id ? it->text : std::string_view{};
}

}  // namespace varnel
