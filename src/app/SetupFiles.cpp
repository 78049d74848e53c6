/*
 * Opens and replaces the setup files under a deny-write lock, and reads the number at the head of
 * a version text. SaveSetupFile takes that lock through OpenSetupFile when the file exists and
 * holds it while SaveArchiveFile writes, and TellSetupSave reports both outcomes.
 */
#include "app/SetupFiles.h"

#include "platform/ArchiveFile.h"
#include "settings/SetupSave.h"

#include <chrono>

namespace varnel {
namespace {
constexpr std::chrono::milliseconds kRetryWait{1500};
}

Result<std::unique_ptr<IFile>> OpenSetupFile(IFileSystem& fs, const IClock& clock, const std::string& path,
                                             FileAccess access)
{
    auto opened = fs.Open(path, access, FileShare::DenyWrite);
    if (opened) return opened;
    // There is only one retry after the wait, and its result, good or bad, is returned as it is.
    SleepFor(clock, kRetryWait);
    return fs.Open(path, access, FileShare::DenyWrite);
}

bool SaveSetupFile(IFileSystem& fs, const IClock& clock, const std::string& path,
                   const std::function<void(CArchive&)>& serialize)
{
    // A new file has no other writer to keep out.
    std::unique_ptr<IFile> held;
    if (fs.Exists(path)) {
        auto locked = OpenSetupFile(fs, clock, path, FileAccess::ReadWrite);
        if (!locked) return TellSetupSave(locked.GetError(), false);
        held = std::move(*locked);
    }
    bool inPlace = false;
    const auto saved = SaveArchiveFile(fs, path, serialize, FilePermissions::OwnerOnly, &inPlace);
    return TellSetupSave(saved, inPlace);
}

std::uint32_t VersionNumber(const std::string& text)
{
    std::uint32_t number = 0;
    for (char c : text) {
        // Stops at the first non-digit, and the cap stops before a tenth digit, so the result fits
        // 32 bits: "324" gives 324 and "3a4" gives 3.
        if (c < '0' || c > '9' || number > 99999999) break;
        number = number * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return number;
}

}  // namespace varnel
