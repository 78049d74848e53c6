// The message numbers the application shares with the reports and tools above it: what the document,
// the setup and schedule files and the automation answer when a database, file or link is missing.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgSetupLoaded = 20520;
inline constexpr MessageId kMsgSiteSetupLoaded = 20521;
inline constexpr MessageId kMsgSiteSetupLoadError = 31476;
inline constexpr MessageId kMsgCannotCompact = 31490;
inline constexpr MessageId kMsgNoDatabaseOpen = 31508;
inline constexpr MessageId kMsgCommsOffline = 31509;
inline constexpr MessageId kMsgInvalidParameter = 31510;
inline constexpr MessageId kMsgNotAllowedInBatchMode = 31515;
inline constexpr MessageId kMsgCannotLoadDatabase = 61221;
inline constexpr MessageId kMsgSetupLoadError = 61266;
inline constexpr MessageId kMsgProdFileError = 61295;
inline constexpr MessageId kMsgNoProductionData = 61296;
inline constexpr MessageId kMsgFileNotSaved = 61298;
inline constexpr MessageId kMsgUnrecognizedFormat = 61319;
inline constexpr MessageId kMsgNoLinksEnabled = 61335;
inline constexpr MessageId kMsgScheduleNotLoaded = 61365;
inline constexpr MessageId kMsgScheduleNotSaved = 61366;
inline constexpr MessageId kMsgScheduleInUse = 61387;
inline constexpr MessageId kMsgNoWindowWithoutDatabase = 61705;

}  // namespace varnel
