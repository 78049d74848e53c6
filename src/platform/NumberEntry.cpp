// Numbers typed into fields.
#include "platform/NumberEntry.h"

#include "platform/UserPrompt.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace varnel {

std::optional<std::uint32_t> ReadNumberInRange(std::string_view text, std::uint32_t min, std::uint32_t max)
{
    if (const std::optional<std::uint32_t> number = ParseNumberInRange(text, min, max)) return number;
    ShowMessageText("Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) + ".",
                    MessageButtons::Ok, MessageIcon::Warning);
    return std::nullopt;
}

std::optional<std::uint32_t> ParseNumberInRange(std::string_view text, std::uint32_t min, std::uint32_t max)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Read into 64 bits, so a number too large for 32 bits is still compared with max and refused
    // rather than wrapped; from_chars takes no sign, so "-1" fails.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The digits must run to the end of the trimmed text, so "12a" and blank text are refused.
    if (error == std::errc{} && end == text.data() + text.size() && !text.empty() && value >= min && value <= max)
        return static_cast<std::uint32_t>(value);
    return std::nullopt;
}

std::uint32_t LargestOfDigits(std::size_t digits)
{
    std::uint64_t largest = 0;
    // The loop stops once past the 32-bit largest, so no count of digits overflows: 3 gives 999,
    // and 10 gives 9999999999, clamped to 4294967295.
    for (std::size_t digit = 0; digit < digits && largest <= std::numeric_limits<std::uint32_t>::max(); ++digit)
        largest = largest * 10 + 9;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(largest, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace varnel
