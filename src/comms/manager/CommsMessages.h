// The message numbers the link list shares with the reports: the names it gives all scales and the
// user's own adjustments.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgUserAdjustment = 17541;
inline constexpr MessageId kMsgAllScales = 17599;

}  // namespace varnel
