// The message numbers that several of the imports, exports and their commands report.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgLoadBatchFile = 18144;
inline constexpr MessageId kMsgImportOperation = 20507;
inline constexpr MessageId kMsgDatabaseImportOperation = 20540;
inline constexpr MessageId kMsgFieldChanged = 20549;
inline constexpr MessageId kMsgLineTooLong = 31489;
inline constexpr MessageId kMsgFormatNotSupported = 61339;
inline constexpr MessageId kMsgImportCompleted = 61354;

}  // namespace varnel
