// A number typed into a field with a range: read whole, or refused with the range message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varnel {

// The text (blanks around it allowed) as a number within min..max; none, after the message "Please
// enter an integer between <min> and <max>.", otherwise.
std::optional<std::uint32_t> ReadNumberInRange(std::string_view text, std::uint32_t min, std::uint32_t max);

// The same reading without a message, for a window that refuses with its own.
std::optional<std::uint32_t> ParseNumberInRange(std::string_view text, std::uint32_t min, std::uint32_t max);

// The largest number of `digits` digits, the highest an edit typed up to that many takes; the largest
// 32-bit number from ten digits on.
std::uint32_t LargestOfDigits(std::size_t digits);

}  // namespace varnel
