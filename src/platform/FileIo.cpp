// Whole reads and writes over IFile, and whole-file replacement.
#include "platform/AtomicReplace.h"

#include "platform/TextFormat.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace varnel {

Result<void> WriteBytes(IFile& file, const void* data, std::size_t size)
{
    return file.Write(std::span(static_cast<const std::byte*>(data), size));
}

// A read that returns fewer bytes than asked counts as a truncated file (Errc::Corrupt).
Result<void> ReadExact(IFile& file, void* data, std::size_t size)
{
    auto got = file.Read(std::span(static_cast<std::byte*>(data), size));
    if (!got) return got.GetError();
    if (*got != size) return MakeError(Errc::Corrupt, "unexpected end of file");
    return {};
}

// The buffer is sized from the length at open; if fewer bytes come, ReadExact reports Corrupt. An
// empty file gives an empty vector.
Result<std::vector<std::uint8_t>> ReadEntireFile(IFileSystem& fs, const std::string& path, FileShare share)
{
    auto opened = fs.Open(path, FileAccess::Read, share);
    if (!opened) return opened.GetError();
    auto length = (*opened)->Length();
    if (!length) return length.GetError();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*length));
    if (auto read = ReadExact(**opened, bytes.data(), bytes.size()); !read) return read.GetError();
    return bytes;
}

// The whole source is held in memory; the destination is replaced in one step, with Normal
// permissions.
Result<void> CopyWholeFile(IFileSystem& fs, const std::string& from, const std::string& to)
{
    const Result<std::vector<std::uint8_t>> bytes = ReadEntireFile(fs, from);
    if (!bytes) return bytes.GetError();
    return ReplaceFile(fs, to, [&](IFile& file) { return WriteBytes(file, bytes->data(), bytes->size()); });
}

// "/d/log.txt" with tag "old" tries "/d/log.old.txt", then "/d/log.old2.txt", "/d/log.old3.txt"; a
// name without an extension gets none. The name is only checked as free, not reserved.
std::string UnusedNameBeside(const IFileSystem& fs, const std::string& path, const std::string& tag)
{
    const std::filesystem::path file(path);
    const std::string stem = (file.parent_path() / file.stem()).string() + "." + tag;
    const std::string extension = file.extension().string();
    std::string name = stem + extension;
    for (int number = 2; fs.Exists(name); ++number) {
        name = stem;
        name += std::to_string(number);
        name += extension;
    }
    return name;
}

Result<PendingReplacement> PendingReplacement::Create(IFileSystem& fs, std::string target, FilePermissions permissions)
{
    std::string tempPath;
    auto temp = fs.CreateTempBeside(target, tempPath, permissions);
    if (!temp) return temp.GetError();
    return PendingReplacement(fs, std::move(target), std::move(tempPath), std::move(*temp));
}

PendingReplacement::PendingReplacement(IFileSystem& fs, std::string target, std::string tempPath,
                                       std::unique_ptr<IFile> file)
    : m_fs(&fs), m_target(std::move(target)), m_tempPath(std::move(tempPath)), m_file(std::move(file))
{
}

// The source's temporary path is emptied, so its destructor removes nothing.
PendingReplacement::PendingReplacement(PendingReplacement&& other) noexcept
    : m_fs(other.m_fs), m_target(std::move(other.m_target)), m_tempPath(std::exchange(other.m_tempPath, {})),
      m_file(std::move(other.m_file))
{
}

PendingReplacement::~PendingReplacement() { Abandon(); }

// An empty temporary path means nothing is pending. The file is closed before it is removed, and a
// failed removal is ignored.
void PendingReplacement::Abandon()
{
    if (m_tempPath.empty()) return;
    m_file.reset();
    (void)m_fs->Remove(std::exchange(m_tempPath, {}));
}

Result<void> PendingReplacement::Commit(std::unique_ptr<IFile>* kept, const ReplacedFileCheck* check)
{
    const auto abandon = [this](const Error& error) -> Result<void> {
        Abandon();
        return error;
    };
    if (m_tempPath.empty()) return MakeError(Errc::Io, "the replacement was already put in place or dropped");
    // Synced before any rename, so the file's bytes reach the disk before its name does.
    if (auto synced = m_file->Sync(); !synced) return abandon(synced.GetError());
    Result<void> placed = check ? ReplaceChecked(*check) : RenameIntoPlace();
    // Still beside the target: dropped, or kept pending for the caller when the check refused it.
    if (!m_tempPath.empty()) return check ? placed : abandon(placed.GetError());
    // The temporary path can be empty while `placed` failed: after a name swap the new file stands
    // at the target even if the old file could not be removed or given back. The file is still
    // handed over or closed.
    if (kept)
        *kept = std::move(m_file);
    else
        m_file.reset();
    if (!placed) return placed;
    m_fs->RemoveStaleTempsBeside(m_target);
    // Leftover temporaries are cleared only once the new file stands; the directory sync's result
    // is the result of Commit.
    return m_fs->SyncDirectoryOf(m_target);
}

// The path is cleared only after the rename succeeds, so on failure Abandon still finds and
// removes the temporary file.
Result<void> PendingReplacement::RenameIntoPlace()
{
    if (auto renamed = m_fs->Rename(m_tempPath, m_target); !renamed) return renamed;
    m_tempPath.clear();
    return {};
}

Result<void> PendingReplacement::ReplaceChecked(const ReplacedFileCheck& check)
{
    // A refusal returns with the temporary path intact, which Commit treats as still pending.
    if (auto allowed = check.beforeReplace(); !allowed) return allowed;
    Result<void> exchanged = m_fs->Exchange(m_tempPath, m_target);
    // Where names cannot be swapped, the check right before the rename is all there is.
    if (!exchanged && exchanged.GetError().code == Errc::Unsupported) return RenameIntoPlace();
    if (!exchanged) return exchanged;
    // The replaced file now stands at the temporary name.
    const std::string replacedPath = std::exchange(m_tempPath, {});
    if (auto same = check.replacedIs(replacedPath); !same) {
        // Another program's file came in between: it gets its name back, and the new file its own.
        if (m_fs->Exchange(replacedPath, m_target)) {
            m_tempPath = replacedPath;
            return same;
        }
        return MakeError(same.GetError().code, same.GetError().message + " The file that stood there is now \"" +
                                                   replacedPath + "\".");
    }
    return m_fs->Remove(replacedPath);
}

// The temporary path is cleared once renamed, so the destructor cannot remove the kept file.
Result<void> PendingReplacement::KeepAs(const std::string& path)
{
    if (m_tempPath.empty()) return MakeError(Errc::Io, "the replacement was already put in place or dropped");
    if (auto renamed = m_fs->Rename(m_tempPath, path); !renamed) return renamed;
    m_tempPath.clear();
    m_file.reset();
    return m_fs->SyncDirectoryOf(path);
}

Result<void> ReplaceFileKeepOpen(IFileSystem& fs, const std::string& target,
                                 const std::function<Result<void>(IFile&)>& write, std::unique_ptr<IFile>& kept,
                                 FilePermissions permissions)
{
    auto replacement = PendingReplacement::Create(fs, target, permissions);
    if (!replacement) return replacement.GetError();
    // On a failed write, the replacement's destructor removes the temporary file.
    if (auto written = write(replacement->File()); !written) return written.GetError();
    return replacement->Commit(&kept);
}

Result<void> ReplaceFile(IFileSystem& fs, const std::string& target, const std::function<Result<void>(IFile&)>& write,
                         FilePermissions permissions)
{
    // Receives the open file and closes it when it goes out of scope on return.
    std::unique_ptr<IFile> closedAtOnce;
    return ReplaceFileKeepOpen(fs, target, write, closedAtOnce, permissions);
}

Result<void> ReplaceFileByName(IFileSystem& fs, const std::string& target,
                               const std::function<Result<void>(const std::string& tempPath)>& build)
{
    std::string tempPath;
    // The descriptor stays open while `build` writes the file through its path.
    auto temp = fs.CreateTempBeside(target, tempPath, FilePermissions::Normal);
    if (!temp) return temp.GetError();

    auto abandon = [&](const Error& error) -> Result<void> {
        temp->reset();
        (void)fs.Remove(tempPath);
        return error;
    };
    if (auto built = build(tempPath); !built) return abandon(built.GetError());
    // A sync through any descriptor of the file puts every byte written through the others on disk.
    if (auto synced = (*temp)->Sync(); !synced) return abandon(synced.GetError());
    if (auto renamed = fs.Rename(tempPath, target); !renamed) return abandon(renamed.GetError());
    // Closed before leftover temporaries are cleared and the directory is synced.
    temp->reset();
    fs.RemoveStaleTempsBeside(target);
    return fs.SyncDirectoryOf(target);
}

std::optional<std::string> RemoveInterruptedSaves(IFileSystem& fs, const std::string& target)
{
    const std::size_t removed = fs.RemoveStaleTempsBeside(target);
    if (removed == 0) return std::nullopt;
    // Formats the count with the target's path.
    return FormatMessage(kMsgInterruptedSavesRemoved, static_cast<unsigned>(removed), target.c_str());
}

}  // namespace varnel
