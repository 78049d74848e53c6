/*
 * Saves and loads a user's profile file, a version word followed by the range list, through the
 * archive file helpers.
 */
#include "settings/PluRangeProfile.h"

#include "platform/ArchiveFile.h"
#include "platform/UserPrompt.h"
#include "settings/SetupSave.h"

#include <string>

namespace varnel {
bool SavePluRangeProfile(IFileSystem& fs, const std::string& path, const CPluRangeList& ranges)
{
    // Serialize is not const, so the const list is copied to have an object to store from.
    CPluRangeList stored = ranges;
    bool inPlace = false;
    const auto saved = SaveArchiveFile(
        fs, path,
        [&](CArchive& ar) {
            ar << kPluRangeProfileVersion;
            stored.Serialize(ar);
        },
        FilePermissions::Normal, &inPlace);
    return TellSetupSave(saved, inPlace);
}

Result<void> LoadPluRangeProfile(IFileSystem& fs, const std::string& path, CPluRangeList& ranges)
{
    CPluRangeList loaded;
    auto read = LoadArchiveFile(fs, path, [&](CArchive& ar) {
        std::uint32_t version = 0;
        ar >> version;
        // The version is checked only after a good read, so a short file reports its own read
        // error rather than a version mismatch.
        if (ar.Ok() && version != kPluRangeProfileVersion) {
            ar.Fail(Errc::Unsupported, "PLU range profile version " + std::to_string(version) + " is not supported");
            return;
        }
        loaded.Serialize(ar);
    });
    if (!read) return read;
    // The profile replaces the caller's ranges only after the whole file was read.
    ranges = std::move(loaded);
    return {};
}

}  // namespace varnel
