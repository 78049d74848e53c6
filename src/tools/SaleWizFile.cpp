#include "tools/SaleWizFile.h"

#include <chrono>

namespace varnel {

Result<std::unique_ptr<IFile>> LockSaleWizFile(IFileSystem& fs, const IClock& clock, const std::string& path,
                                               bool wait)
{
    constexpr int kRetries = 11;
    constexpr std::chrono::seconds kRetryWait{1};
    const std::string lockPath = path + ".lock";
    auto locked = fs.Open(lockPath, FileAccess::OpenAlways, FileShare::DenyWrite);
    if (!wait) return locked;
    for (int retry = 0; !locked && retry < kRetries; ++retry) {
        SleepFor(clock, kRetryWait);
        locked = fs.Open(lockPath, FileAccess::OpenAlways, FileShare::DenyWrite);
    }
    // The last try is followed by one more second, as every failed try is.
    if (!locked) SleepFor(clock, kRetryWait);
    return locked;
}

}  // namespace varnel
