// The event-log line of a change to a record: the operation's text, the change's message filled with
// the table's caption and the record's key (" : Added %s No. %u"), then any extra text. An import
// logs a line for every record it stores, so the message is laid out once for a table and only the
// key is written for each record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

class RecordChangeLine {
public:
    // `change` is a printf format that takes the caption as a C string, then the key as an unsigned.
    RecordChangeLine(std::string_view opening, std::string_view change, std::string_view caption);

    // The line of the record of `key`, with " : " and `extra` after it when `extra` is not empty.
    std::string Make(std::uint32_t key, std::string_view extra) const;

private:
    std::string m_opening;
    std::string m_change;
    std::string m_caption;
    // Set when the change holds no conversions but a plain "%s" and, after it, "%u": the line up to
    // the key, and the change's text after it. Another format is filled by snprintf for each line.
    bool m_laidOut = false;
    std::string m_head;
    std::string m_tail;
};

}  // namespace varnel
