// The lock every process takes before it reads "SaleWiz.def" to change it: a deny-write open of
// "SaleWiz.def.lock" beside it. The lock file is never replaced, so the lock outlives each whole-file
// replacement of the sale file, and a second process never reads a file that is being put in place.
#pragma once

#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <memory>
#include <string>

namespace varnel {

// Tries once, or with `wait` each second for 12 s on the clock. The lock lasts while the file is open.
Result<std::unique_ptr<IFile>> LockSaleWizFile(IFileSystem& fs, const IClock& clock, const std::string& path,
                                               bool wait);

}  // namespace varnel
