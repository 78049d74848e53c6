// A file system that passes every call to another one and fails the Nth call with an I/O error,
// once or from then on. The fault loops of the tests walk n = 1, 2, ... over an operation. It also
// lets another program act at a chosen moment of an operation: right after a write or a sync.
#pragma once

#include "platform/FileSystem.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace varnel::test {

class FaultInjectingFileSystem final : public IFileSystem {
public:
    explicit FaultInjectingFileSystem(IFileSystem& inner = RealFileSystem()) : m_inner(inner) {}

    // Fails call number `n` (counted from the next call, 1-based); with `persistent` every call after
    // it fails too. 0 disarms.
    void FailAt(std::uint64_t n, bool persistent = false);
    std::uint64_t Calls() const { return m_calls; }
    bool Fired() const { return m_fired; }
    // The syncs made, of files and of directories, since the file system was made.
    std::uint64_t Syncs() const { return m_syncs; }

    enum class FileCall { Write, Sync };
    // Runs `act` once, right after the next successful call of that kind on any file.
    void After(FileCall call, std::function<void()> act);
    void NoteDone(FileCall call);
    // As a file system that cannot swap two names does.
    void SetExchangeUnsupported(bool unsupported) { m_exchangeUnsupported = unsupported; }
    // The file at `path` is opened, stamped and removed past the faults, uncounted: a log the test
    // reads whole, or a file a command reads, whose own failures are not the point.
    void Spare(std::string path) { m_spared.insert(std::move(path)); }

    Result<std::unique_ptr<IFile>> Open(const std::string& path, FileAccess access, FileShare share) override;
    Result<std::unique_ptr<IFile>> CreateTempBeside(const std::string& target, std::string& path,
                                                    FilePermissions permissions) override;
    Result<std::unique_ptr<IFile>> OpenOrCreateLike(const std::string& path, const std::string& like) override;
    Result<void> Rename(const std::string& from, const std::string& to) override;
    Result<void> Exchange(const std::string& first, const std::string& second) override;
    Result<void> Remove(const std::string& path) override;
    Result<void> SyncDirectoryOf(const std::string& path) override;
    bool Exists(const std::string& path) const override { return m_inner.Exists(path); }
    Result<bool> IsReadOnly(const std::string& path) const override { return m_inner.IsReadOnly(path); }
    Result<FileStamp> StampOf(const std::string& path) const override;
    Result<void> ClearReadOnly(const std::string& path) override;
    std::size_t RemoveStaleTempsBeside(const std::string& target) override
    {
        return m_inner.RemoveStaleTempsBeside(target);
    }

    // Counts a call; true when this one is to fail. Queries count too, so the counters change under const.
    bool NextCallFails() const;

private:
    IFileSystem& m_inner;
    mutable std::uint64_t m_calls = 0;
    std::uint64_t m_failAt = 0;
    bool m_persistent = false;
    mutable bool m_fired = false;
    FileCall m_actAfter = FileCall::Write;
    std::function<void()> m_act;
    bool m_exchangeUnsupported = false;
    std::set<std::string, std::less<>> m_spared;
    std::uint64_t m_syncs = 0;
};

}  // namespace varnel::test
