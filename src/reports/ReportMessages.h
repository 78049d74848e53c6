// The message numbers that several reports print: column headings, the totals line, the record count;
// and those they share with the tools: a report's title, its event-log line, what it left out.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgPluNoLabel = 16384;        // "PLU No."
inline constexpr MessageId kMsgDescriptionLabel = 16397;  // "Description"
inline constexpr MessageId kMsgScaleLabel = 16437;        // "Scale:  "
inline constexpr MessageId kMsgTotals = 16438;            // "TOTALS"
inline constexpr MessageId kMsgRecordCount = 17552;       // "No. Records = %d"
inline constexpr MessageId kMsgAllOperators = 17601;      // "All Operators"
inline constexpr MessageId kMsgMeatCutTest = 18173;
inline constexpr MessageId kMsgReportRunRecord = 20600;  // the event-log line of a report run
inline constexpr MessageId kMsgRecordsSkipped = 61333;   // rows too wide for the export format
inline constexpr MessageId kMsgNoDataInDatabase = 61351;

}  // namespace varnel
