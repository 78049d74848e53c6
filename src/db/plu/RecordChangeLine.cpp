/*
 * Makes event-log lines from an opening, a printf-style change message, a caption and a record
 * key. When the message holds only "%s" and then "%u", the constructor joins everything before the
 * key into m_head and the rest into m_tail, so Make only writes the key's digits between them. Any
 * other message goes through FormatText on each call.
 */
#include "db/plu/RecordChangeLine.h"

#include "platform/TextFormat.h"

#include <array>
#include <charconv>

namespace varnel {
namespace {

constexpr std::string_view kBeforeExtra = " : ";

}  // namespace

RecordChangeLine::RecordChangeLine(std::string_view opening, std::string_view change, std::string_view caption)
    : m_opening(opening), m_change(change), m_caption(caption.substr(0, caption.find('\0')))
{
    // snprintf's "%s" of a C string ends at its first zero, as the caption above does.
    const std::size_t text = m_change.find('%');
    const std::size_t key = text == std::string::npos ? text : m_change.find('%', text + 1);
    // Any other '%', such as "%d" or "%%", or a zero byte in the message leaves every line to
    // FormatText.
    m_laidOut = key != std::string::npos && m_change.compare(text, 2, "%s") == 0 &&
                m_change.compare(key, 2, "%u") == 0 && m_change.find('%', key + 1) == std::string::npos &&
                m_change.find('\0') == std::string::npos;
    if (!m_laidOut) return;
    // With opening " : ", change "Added %s No. %u" and caption "PLU", m_head is " : Added PLU No.
    // " and m_tail is empty.
    m_head.append(m_opening).append(m_change, 0, text).append(m_caption).append(m_change, text + 2, key - text - 2);
    m_tail = m_change.substr(key + 2);
}

std::string RecordChangeLine::Make(std::uint32_t key, std::string_view extra) const
{
    const std::size_t extraSize = extra.empty() ? 0 : kBeforeExtra.size() + extra.size();
    std::string line;
    if (m_laidOut) {
        // Ten digits hold 4294967295, the largest uint32, so to_chars always has room.
        std::array<char, 10> digits;  // of the largest key
        char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), key).ptr;
        line.reserve(m_head.size() + digits.size() + m_tail.size() + extraSize);
        line.append(m_head).append(digits.data(), end).append(m_tail);
    } else {
        line.append(m_opening).append(FormatText(m_change, m_caption.c_str(), static_cast<unsigned>(key)));
    }
    if (!extra.empty()) line.append(kBeforeExtra).append(extra);
    return line;
}

}  // namespace varnel
