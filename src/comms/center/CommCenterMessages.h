// The message numbers the comms center shares with the commands above it: a transfer's count and a
// compare that found nothing to change.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgRecordsTransferred = 17527;
inline constexpr MessageId kMsgSamePluData = 31464;

}  // namespace varnel
