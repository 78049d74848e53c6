// The message numbers the scale data library shares with the libraries above it: the columns of its
// lists, their questions and refusals, and the names it gives new records.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgCampaignNumber = 16393;
inline constexpr MessageId kMsgColumnNumber = 17615;
inline constexpr MessageId kMsgColumnName = 18000;
inline constexpr MessageId kMsgColumnSize = 18002;
inline constexpr MessageId kMsgSpare = 61222;
inline constexpr MessageId kMsgDeleteMessage = 61229;
inline constexpr MessageId kMsgDeleteStore = 61243;
inline constexpr MessageId kMsgPluNotRegistered = 61252;
inline constexpr MessageId kMsgPluNotOnFile = 61297;
inline constexpr MessageId kMsgListFull = 61315;

}  // namespace varnel
