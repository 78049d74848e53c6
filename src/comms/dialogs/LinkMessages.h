// What every kind of link answers when a transfer fails: the message numbers the links, the commands and
// the automation compare results with.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgCommsAborted = 31491;
inline constexpr MessageId kMsgCommsTimedOut = 61219;
inline constexpr MessageId kMsgCancelledByUser = 61225;
inline constexpr MessageId kMsgLinkNotOpened = 61326;
inline constexpr MessageId kMsgReceivedNotStored = 61448;

}  // namespace varnel
