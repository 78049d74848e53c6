// Showing the result of a communication operation: the text its link gave of it (a count and a reason
// beside the number), else its message, or "Unknown comms error: %d" for a number the message table
// has no text for.
#pragma once

#include "platform/Messages.h"

#include <string_view>

namespace varnel {

void ShowCommsResult(MessageId result, std::string_view described = {});

}  // namespace varnel
