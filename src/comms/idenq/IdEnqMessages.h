// The message numbers of the ID-ENQ links that the other links, the commands and the automation share:
// the results of a transfer and the questions of the link setup.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgSocketSettingsSubject = 20517;
inline constexpr MessageId kMsgScaleMemoryFull = 31457;
inline constexpr MessageId kMsgCommsError = 61218;
inline constexpr MessageId kMsgLinkUsedByDepartments = 31533;
inline constexpr MessageId kMsgScaleRefusedRecords = 61456;

}  // namespace varnel
