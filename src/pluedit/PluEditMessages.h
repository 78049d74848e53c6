// The message numbers the PLU editing library shares with the libraries above it: the refusals of typed
// numbers and PLUs, and the event-log lines of user edits.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgDefaultZone = 16429;
inline constexpr MessageId kMsgTextLength = 17549;
inline constexpr MessageId kMsgUserEditOperation = 20506;
inline constexpr MessageId kMsgZoneChange = 20537;
inline constexpr MessageId kMsgSetActive = 20551;
inline constexpr MessageId kMsgSetInactive = 20552;
inline constexpr MessageId kMsgHostControlled = 31502;
inline constexpr MessageId kMsgTextTooLong = 31519;
inline constexpr MessageId kMsgNotNumeric = 61236;
inline constexpr MessageId kMsgNoFreePlu = 61240;
inline constexpr MessageId kMsgPercentTooHigh = 61248;
inline constexpr MessageId kMsgPluBeingEdited = 61259;
inline constexpr MessageId kMsgProhibitedPlu = 61286;
inline constexpr MessageId kMsgWeightSteps = 61411;

}  // namespace varnel
