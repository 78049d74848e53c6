// How the save of a setup file is told to the user, and whether it kept the change.
#pragma once

#include "platform/Result.h"

namespace varnel {

// True when the file holds what was stored: saved, or placed under its name before a later step
// failed (the directory sync). Then nothing can put the old file back, so the change stands and
// memory must follow it; the user is told that a power failure may still bring back the old file
// (91260). Otherwise 61265 with the save's own words beneath it, and false.
bool TellSetupSave(const Result<void>& saved, bool inPlace);

}  // namespace varnel
