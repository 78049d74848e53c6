// The message numbers the settings library shares with the libraries above it: labels and captions of
// lists and reports, and the refusals of the setup forms.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgOperatorCaption = 1605;
inline constexpr MessageId kMsgSelectLogFile = 17529;
inline constexpr MessageId kMsgPickerButton = 17542;
inline constexpr MessageId kMsgSelect = 17544;
inline constexpr MessageId kMsgAllDepartments = 17545;
inline constexpr MessageId kMsgAllGroups = 17546;
inline constexpr MessageId kMsgDeptGroupCode = 17547;
inline constexpr MessageId kMsgClose = 17596;
inline constexpr MessageId kMsgPriceZoneLabel = 20529;
inline constexpr MessageId kMsgFullWidthConverted = 31488;
inline constexpr MessageId kMsgInvalidValue = 61231;
inline constexpr MessageId kMsgSetupSaveError = 61265;
inline constexpr MessageId kMsgNameRequired = 61318;
inline constexpr MessageId kMsgScaleDataDirTitle = 61359;
inline constexpr MessageId kMsgNoLogWhileLoggingOff = 90601;  // a log asked for that was never written
inline constexpr MessageId kMsgSetupSavedNotSynced = 91260;

}  // namespace varnel
