// Field ranges.
#include "db/site/FieldValueRange.h"

#include "db/site/LabProp.h"
#include "platform/Messages.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

#include <string>

namespace varnel {
namespace {

constexpr MessageId kMsgOutOfRange = 61237;

}  // namespace

FieldValueRange FieldValueRange::Of(const CLabProp& definition) { return {definition.m_min, definition.m_max}; }

void FieldValueRange::ShowRefusal() const
{
    const std::string text = std::string(GetMessageText(kMsgOutOfRange)) +
                             FormatText(" (Min = %ld, Max = %ld)", static_cast<long>(min), static_cast<long>(max));
    ShowFormattedMessage(kMsgOutOfRange, text);
}

}  // namespace varnel
