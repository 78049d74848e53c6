// Flag and data-type texts.
#include "db/text/DisplayText.h"

#include "platform/Messages.h"

namespace varnel {
namespace {

// A data type's caption is the message whose id is this base plus the type number.
constexpr MessageId kDataTypeCaptionBase = 20400;
constexpr std::uint16_t kDataTypeCaptionCount = 100;

}  // namespace

std::string_view GetEnabledText(bool enabled) { return enabled ? "Enabled" : "Disabled"; }

std::string_view GetYesNoText(bool yes) { return yes ? "Yes" : "No"; }

std::string_view GetDataTypeCaption(std::uint16_t type)
{
    // Types 100 and above get an empty view rather than a message past the block. For example,
    // type 7 reads message 20407, and type 100 reads nothing.
    return type < kDataTypeCaptionCount ? GetMessageText(kDataTypeCaptionBase + type) : std::string_view{};
}

std::string GetDataTypeName(std::uint16_t type, const TableNameLookup& tableName)
{
    const std::string_view caption = GetDataTypeCaption(type);
    // An empty caption counts as none, so the table lookup is tried then too. When no lookup
    // function was given, the result is an empty string.
    if (!caption.empty()) return std::string(caption);
    return tableName ? tableName(type) : std::string{};
}

}  // namespace varnel
