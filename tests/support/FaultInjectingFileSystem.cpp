/*
 * Wraps an inner file system, and each file it opens, so that every counted call first asks
 * NextCallFails. A call picked to fail returns an injected Io error without reaching the inner
 * file system. Opened files share one counter with the file system that made them. Successful
 * writes, file syncs and directory syncs are recorded: syncs are counted, and the action set by
 * After runs once after the chosen kind of call. Paths in the spared set bypass counting for open,
 * stamp and remove.
 */
#include "support/FaultInjectingFileSystem.h"

#include <utility>

namespace varnel::test {
namespace {

Error InjectedFault() { return MakeError(Errc::Io, "injected I/O fault", 5); }

// Holds a reference to the file system, so that file system must outlive every file it opens.
class FaultInjectingFile final : public IFile {
public:
    FaultInjectingFile(std::unique_ptr<IFile> inner, FaultInjectingFileSystem& fs) : m_inner(std::move(inner)), m_fs(fs) {}

    Result<std::size_t> Read(std::span<std::byte> buffer) override
    {
        if (m_fs.NextCallFails()) return InjectedFault();
        return m_inner->Read(buffer);
    }
    Result<void> Write(std::span<const std::byte> data) override
    {
        if (m_fs.NextCallFails()) return InjectedFault();
        return Noted(FaultInjectingFileSystem::FileCall::Write, m_inner->Write(data));
    }
    Result<void> Seek(std::uint64_t position) override
    {
        if (m_fs.NextCallFails()) return InjectedFault();
        return m_inner->Seek(position);
    }
    // Only the position is read without counting, since it returns no Result to fail with.
    std::uint64_t Position() const override { return m_inner->Position(); }
    Result<std::uint64_t> Length() const override
    {
        if (m_fs.NextCallFails()) return InjectedFault();
        return m_inner->Length();
    }
    Result<FileStamp> Stamp() const override
    {
        if (m_fs.NextCallFails()) return InjectedFault();
        return m_inner->Stamp();
    }
    Result<void> Truncate(std::uint64_t length) override
    {
        if (m_fs.NextCallFails()) return InjectedFault();
        return m_inner->Truncate(length);
    }
    Result<void> Sync() override
    {
        if (m_fs.NextCallFails()) return InjectedFault();
        return Noted(FaultInjectingFileSystem::FileCall::Sync, m_inner->Sync());
    }

private:
    // Reports the call only when the inner call succeeded, and returns its result unchanged.
    Result<void> Noted(FaultInjectingFileSystem::FileCall call, Result<void> done)
    {
        if (done) m_fs.NoteDone(call);
        return done;
    }

    std::unique_ptr<IFile> m_inner;
    FaultInjectingFileSystem& m_fs;
};

}  // namespace

void FaultInjectingFileSystem::FailAt(std::uint64_t n, bool persistent)
{
    m_calls = 0;
    m_failAt = n;
    m_persistent = persistent;
    m_fired = false;
}

void FaultInjectingFileSystem::After(FileCall call, std::function<void()> act)
{
    m_actAfter = call;
    m_act = std::move(act);
}

void FaultInjectingFileSystem::NoteDone(FileCall call)
{
    if (call == FileCall::Sync) ++m_syncs;
    // The action is moved out before it runs, so it fires once, and a write or sync it makes
    // itself does not run it again; it may also set a new action through After.
    if (m_act && call == m_actAfter) std::exchange(m_act, {})();
}

// With n = 2 and persistent, call 1 passes and calls 2, 3 and onward fail; without persistent,
// only call 2 fails. Calls are counted even while disarmed.
bool FaultInjectingFileSystem::NextCallFails() const
{
    ++m_calls;
    if (m_failAt == 0) return false;
    const bool fails = m_calls == m_failAt || (m_persistent && m_calls > m_failAt);
    m_fired = m_fired || fails;
    return fails;
}

Result<std::unique_ptr<IFile>> FaultInjectingFileSystem::Open(const std::string& path, FileAccess access,
                                                              FileShare share)
{
    // A spared path is opened without counting, and its file is not wrapped, so none of its later
    // calls count or fail either.
    if (m_spared.contains(path)) return m_inner.Open(path, access, share);
    // Checked before the inner open, so a failed open leaves nothing opened or created.
    if (NextCallFails()) return InjectedFault();
    auto file = m_inner.Open(path, access, share);
    if (!file) return file.GetError();
    return std::unique_ptr<IFile>(std::make_unique<FaultInjectingFile>(std::move(*file), *this));
}

Result<std::unique_ptr<IFile>> FaultInjectingFileSystem::CreateTempBeside(const std::string& target, std::string& path,
                                                                          FilePermissions permissions)
{
    // The inner call fills `path` with the temporary file's name; there is no spared check here.
    if (NextCallFails()) return InjectedFault();
    auto file = m_inner.CreateTempBeside(target, path, permissions);
    if (!file) return file.GetError();
    return std::unique_ptr<IFile>(std::make_unique<FaultInjectingFile>(std::move(*file), *this));
}

Result<std::unique_ptr<IFile>> FaultInjectingFileSystem::OpenOrCreateLike(const std::string& path,
                                                                          const std::string& like)
{
    if (NextCallFails()) return InjectedFault();
    auto file = m_inner.OpenOrCreateLike(path, like);
    if (!file) return file.GetError();
    return std::unique_ptr<IFile>(std::make_unique<FaultInjectingFile>(std::move(*file), *this));
}

Result<FileStamp> FaultInjectingFileSystem::StampOf(const std::string& path) const
{
    if (m_spared.contains(path)) return m_inner.StampOf(path);
    if (NextCallFails()) return InjectedFault();
    return m_inner.StampOf(path);
}

Result<void> FaultInjectingFileSystem::Rename(const std::string& from, const std::string& to)
{
    if (NextCallFails()) return InjectedFault();
    return m_inner.Rename(from, to);
}

Result<void> FaultInjectingFileSystem::Exchange(const std::string& first, const std::string& second)
{
    if (NextCallFails()) return InjectedFault();
    // The count is taken before the unsupported check, so a refused swap still uses up one call
    // number.
    if (m_exchangeUnsupported) return MakeError(Errc::Unsupported, "names cannot be swapped here");
    return m_inner.Exchange(first, second);
}

Result<void> FaultInjectingFileSystem::Remove(const std::string& path)
{
    if (m_spared.contains(path)) return m_inner.Remove(path);
    if (NextCallFails()) return InjectedFault();
    return m_inner.Remove(path);
}

Result<void> FaultInjectingFileSystem::ClearReadOnly(const std::string& path)
{
    if (NextCallFails()) return InjectedFault();
    return m_inner.ClearReadOnly(path);
}

Result<void> FaultInjectingFileSystem::SyncDirectoryOf(const std::string& path)
{
    if (NextCallFails()) return InjectedFault();
    Result<void> synced = m_inner.SyncDirectoryOf(path);
    // A directory sync counts toward the sync total only when it succeeded.
    if (synced) ++m_syncs;
    return synced;
}

}  // namespace varnel::test
