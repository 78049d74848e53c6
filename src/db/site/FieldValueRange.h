// The range a number of a field must lie in, as its definition gives it, and the message that
// refuses a number outside it. Every window that checks a typed number against a field's definition
// (the PLU editor, the price changes, the sale prices), and the automation's price change, check and
// refuse alike.
#pragma once

#include "platform/Messages.h"

#include <cstdint>
#include <limits>
#include <string>

namespace varnel {

class CLabProp;

inline constexpr MessageId kMsgValueOutOfRange = 61237;  // "The specified value is outside the allowed range."

struct FieldValueRange {
    std::int32_t min = 0;
    std::int32_t max = std::numeric_limits<std::int32_t>::max();

    // The definition's minimum and maximum.
    static FieldValueRange Of(const CLabProp& definition);

    // Whether the value lies in min..max; any value does in a range whose maximum is below its
    // minimum, which limits nothing.
    bool Holds(std::int64_t value) const { return max < min || (value >= min && value <= max); }

    // Message 61237 "The specified value is outside the allowed range." followed by
    // " (Min = <min>, Max = <max>)"; shown, or as its text.
    void ShowRefusal() const;
    std::string RefusalText() const;
};

}  // namespace varnel
