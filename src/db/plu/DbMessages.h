// The message numbers the database library shares with the libraries above it: a user's missing right,
// a difference a compare found, the event-log lines of records a scale was not sent.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgFieldDiffers = 20557;
inline constexpr MessageId kMsgUserNotAllowed = 61328;
inline constexpr MessageId kMsgRecordRefused = 90301;
inline constexpr MessageId kMsgRecordsBeyondFamily = 90304;

}  // namespace varnel
