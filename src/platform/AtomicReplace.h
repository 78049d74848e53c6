// Replacing a whole file without ever leaving it half written.
#pragma once

#include "platform/FileSystem.h"
#include "platform/Messages.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace varnel {

// Writes a new version of `target` through `write` and puts it in place of the old one:
//   1. a uniquely named temporary file in the target's own directory (a rename never crosses
//      file systems, and no fixed work-file name can collide with another writer);
//   2. `write` fills it; the file is synced, so its bytes are on disk before its name is;
//   3. rename over the target: readers see the old file or the new one, never a mixture;
//   4. the directory is synced, so the new directory entry survives a power failure.
// On any failure before step 3 the temporary file is removed and the target stays as it was. A failure
// of step 4 comes as Errc::NotDurable: the new file stands in place of the target and every reader
// finds it, but a power cut may still bring the old one back.
// The new file has `permissions` from its creation on: a file for its owner alone is never readable
// by others, not even while it is being written.
Result<void> ReplaceFile(IFileSystem& fs, const std::string& target, const std::function<Result<void>(IFile&)>& write,
                         FilePermissions permissions = FilePermissions::Normal);

// The same, keeping the new file open with its deny-write lock, so no other opener can slip in
// between the rename and a reopen. `kept` receives it as soon as it stands in place of the target
// (step 3), even when the directory sync then fails: a caller that goes on writing through it must
// never write on into the file it replaced.
Result<void> ReplaceFileKeepOpen(IFileSystem& fs, const std::string& target,
                                 const std::function<Result<void>(IFile&)>& write, std::unique_ptr<IFile>& kept,
                                 FilePermissions permissions = FilePermissions::Normal);

// What a replacement asks of the file it is to replace, for a caller that must never replace a file
// another program put in its place or wrote meanwhile.
struct ReplacedFileCheck {
    // Whether the file at the target may be replaced: asked once the new file is on disk, right
    // before it takes the target's name.
    std::function<Result<void>()> beforeReplace;
    // Whether the file found at `path` is still the one beforeReplace passed. The new file takes the
    // target's name by swapping names with the file there, which then stands at `path`; when it is
    // not that one (another program put it in place in between), the names are swapped back.
    std::function<Result<void>(const std::string& path)> replacedIs;
};

// The same steps for a file that is filled over time (a transfer from a scale) rather than by one
// call: Create makes the temporary file beside the target, the caller writes into File(), and Commit
// syncs it and puts it in place. A replacement destroyed uncommitted removes its temporary file, so a
// failed or cancelled transfer leaves the target as it was.
class PendingReplacement {
public:
    static Result<PendingReplacement> Create(IFileSystem& fs, std::string target,
                                             FilePermissions permissions = FilePermissions::Normal);
    PendingReplacement(PendingReplacement&& other) noexcept;
    PendingReplacement& operator=(PendingReplacement&&) = delete;
    PendingReplacement(const PendingReplacement&) = delete;
    PendingReplacement& operator=(const PendingReplacement&) = delete;
    ~PendingReplacement();

    IFile& File() { return *m_file; }
    // Steps 2 to 4 above; `kept`, when given, receives the file still open as soon as it stands in
    // place of the target. On failure before the rename the temporary file is removed, except when
    // `check` refused the file at the target: the replacement then stays pending, for the caller to
    // keep (KeepAs) or drop.
    Result<void> Commit(std::unique_ptr<IFile>* kept = nullptr, const ReplacedFileCheck* check = nullptr);
    // Gives the new file, synced, a name of its own instead of the target's: `path`, which no file has.
    Result<void> KeepAs(const std::string& path);

private:
    PendingReplacement(IFileSystem& fs, std::string target, std::string tempPath, std::unique_ptr<IFile> file);
    void Abandon();
    // Puts the synced file in the target's place: by a rename, or, when the file there passes
    // `check`, by swapping their names. The temporary name is cleared once the new file stands there.
    Result<void> RenameIntoPlace();
    Result<void> ReplaceChecked(const ReplacedFileCheck& check);

    IFileSystem* m_fs;
    std::string m_target;
    std::string m_tempPath;  // empty once committed or abandoned
    std::unique_ptr<IFile> m_file;
};

// The same steps for a file that another library writes by its name (the database engine):
// `build` receives the path of a new, empty, uniquely named file beside the target and fills it.
// The file stays open here meanwhile, marked as a save in progress in a way that leaves the engine's
// own locks on it free.
Result<void> ReplaceFileByName(IFileSystem& fs, const std::string& target,
                               const std::function<Result<void>(const std::string& tempPath)>& build);

// Gives the whole file at `from` the name `to`, a file of that name replaced: by a rename, its folder
// then synced, or where the rename fails (another file system), by a copy (ReplaceFile) after which
// `from` is removed. Errc::NotDurable when the file stands at `to` but the disk did not confirm it.
Result<void> MoveWholeFile(IFileSystem& fs, const std::string& from, const std::string& to);

constexpr MessageId kMsgInterruptedSavesRemoved = 90501;  // count, file name

// What the opener of a file that is replaced whole does about saves of it killed in the middle (each
// may have left a temporary file as large as the file itself): removes those files that no process
// holds (a save running elsewhere keeps its own) and returns the event-log line that says how many
// were removed; none when nothing was.
std::optional<std::string> RemoveInterruptedSaves(IFileSystem& fs, const std::string& target);

}  // namespace varnel
