// Field ranges.
#include "db/site/FieldValueRange.h"

#include "db/site/LabProp.h"
#include "platform/Messages.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

namespace varnel {
// Builds the range from a label property's m_min and m_max, in that order.
FieldValueRange FieldValueRange::Of(const CLabProp& definition) { return {definition.m_min, definition.m_max}; }

std::string FieldValueRange::RefusalText() const
{
    // Both bounds are cast to long to match %ld; a range of 1 to 99 appends " (Min = 1, Max = 99)"
    // to the out-of-range message.
    return std::string(GetMessageText(kMsgValueOutOfRange)) +
           FormatText(" (Min = %ld, Max = %ld)", static_cast<long>(min), static_cast<long>(max));
}

// Shows the out-of-range message together with RefusalText's text.
void FieldValueRange::ShowRefusal() const { ShowFormattedMessage(kMsgValueOutOfRange, RefusalText()); }

}  // namespace varnel
