// The message that refuses a preset key's data outside what its meaning takes; the template and VM
// preset key editors both show it.
#pragma once

#include "platform/Messages.h"

namespace varnel {

inline constexpr MessageId kMsgKeyDataOutOfRange = 61377;

}  // namespace varnel
