// printf-style formatting into a std::string, for the system's fixed formats and message texts with
// placeholders ("%s", "%d", "%8d" ...). Text arguments are passed as C strings. A message filled with
// integers for every record a window shows is an IntegerMessage, whose format is read once.
#pragma once

#include "platform/IntegerFormat.h"
#include "platform/Messages.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace varnel {

template <class First, class... Rest>
std::string FormatText(std::string_view format, First first, Rest... rest)
{
    // Formats and texts are mostly short: both go on the stack and the text is made in one pass,
    // a longer one in a second pass at its length. (A window formats a text each time it shows a
    // record; the heap and the second pass would cost as much as the formatting.)
    constexpr std::size_t kRoom = 256;
    std::array<char, kRoom> shortPattern;  // the format and its end, when it fits
    std::string longPattern;
    const char* pattern = shortPattern.data();
    if (format.size() < kRoom) {
        *std::copy(format.begin(), format.end(), shortPattern.begin()) = '\0';
    } else {
        longPattern = format;
        pattern = longPattern.c_str();
    }
    std::array<char, kRoom> shortText;  // written by snprintf before it is read
    const int size = std::snprintf(shortText.data(), shortText.size(), pattern, first, rest...);
    if (size <= 0) return {};
    if (static_cast<std::size_t>(size) < kRoom) return std::string(shortText.data(), static_cast<std::size_t>(size));
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, first, rest...);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

// The text of message `id` with its placeholders filled.
template <class... Args>
std::string FormatMessage(MessageId id, Args... args)
{
    return FormatText(GetMessageText(id), args...);
}

// A message filled with integers again and again (a window's line for each record shown): its text
// is looked up and read once.
class IntegerMessage {
public:
    explicit IntegerMessage(MessageId id) : m_id(id), m_format(IntegerFormat::Read(GetMessageText(id))) {}

    // `text` made the message with its placeholders filled.
    template <std::integral... Args>
    void Fill(std::string& text, Args... args) const
    {
        const std::array<PrintfInteger, sizeof...(Args)> numbers{AsPrintfInteger(args)...};
        if (!m_format || !m_format->Fill(numbers, text)) text = FormatMessage(m_id, args...);
    }

private:
    MessageId m_id;
    std::optional<IntegerFormat> m_format;
};

}  // namespace varnel
