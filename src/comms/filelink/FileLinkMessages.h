// The messages that the Data Save files and the file link share.
#pragma once

#include "platform/Messages.h"

namespace varnel {

constexpr MessageId kMsgNoIndex = 61244;
constexpr MessageId kMsgOpenReceived = 61245;
// Records refused (invalid numbers, PLUs outside the user's range profile), the rest taken; the
// imports and the comms center say it too.
constexpr MessageId kMsgRecordsRefused = 61290;
constexpr MessageId kMsgNoPresetKeyboardChosen = 91080;
constexpr MessageId kMsgNoPresetKeyboard = 91081;
constexpr MessageId kMsgNoPresetKeyboardToWrite = 91082;
// A file put in place whose folder the disk did not confirm: a power cut may still take it back.
constexpr MessageId kMsgDataSaveNotConfirmed = 91083;  // file

}  // namespace varnel
