// The message numbers that several reports print: column headings, the totals line, the record count.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgPluNoLabel = 16384;        // "PLU No."
inline constexpr MessageId kMsgDescriptionLabel = 16397;  // "Description"
inline constexpr MessageId kMsgScaleLabel = 16437;        // "Scale:  "
inline constexpr MessageId kMsgTotals = 16438;            // "TOTALS"
inline constexpr MessageId kMsgRecordCount = 17552;       // "No. Records = %d"
inline constexpr MessageId kMsgAllOperators = 17601;      // "All Operators"

}  // namespace varnel
