// A file system that stops as a killed program stops: the bytes written into one file (or into every
// file) count against a budget; the write that crosses it is cut there, as the kernel cuts a write of
// many pages when the process is killed, and from then on every call fails, so that nothing the
// program would still do reaches the files. What the files hold then is what a kill left.
#pragma once

#include "platform/FileSystem.h"

#include <cstdint>
#include <limits>
#include <string>

namespace varnel::test {

class KilledFileSystem final : public IFileSystem {
public:
    explicit KilledFileSystem(IFileSystem& inner = RealFileSystem()) : m_inner(inner) {}

    // From now on, the program is killed once `bytes` more bytes went into the file at `path` (into
    // any file when `path` is empty).
    void KillAfter(std::uint64_t bytes, std::string path = {});
    // The program is killed now.
    void Kill() { m_killed = true; }
    bool IsKilled() const { return m_killed; }
    // The bytes counted since KillAfter (all of them while no kill is set).
    std::uint64_t Written() const { return m_written; }

    // For the files it opens: whether a write of `size` bytes into `path` may go on, and how many of
    // its bytes reach the file when the kill falls inside it.
    std::size_t Admit(const std::string& path, std::size_t size);
    bool Refuses() const { return m_killed; }

    Result<std::unique_ptr<IFile>> Open(const std::string& path, FileAccess access, FileShare share) override;
    Result<std::unique_ptr<IFile>> CreateTempBeside(const std::string& target, std::string& path,
                                                    FilePermissions permissions) override;
    Result<std::unique_ptr<IFile>> OpenOrCreateLike(const std::string& path, const std::string& like) override;
    Result<void> Rename(const std::string& from, const std::string& to) override;
    Result<void> Exchange(const std::string& first, const std::string& second) override;
    Result<void> Remove(const std::string& path) override;
    Result<void> SyncDirectoryOf(const std::string& path) override;
    bool Exists(const std::string& path) const override { return m_inner.Exists(path); }
    Result<FileStamp> StampOf(const std::string& path) const override;
    Result<bool> IsReadOnly(const std::string& path) const override { return m_inner.IsReadOnly(path); }
    Result<void> ClearReadOnly(const std::string& path) override;

private:
    Result<std::unique_ptr<IFile>> Wrapped(Result<std::unique_ptr<IFile>> file, const std::string& path);

    IFileSystem& m_inner;
    std::string m_path;
    std::uint64_t m_budget = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t m_written = 0;
    bool m_killed = false;
};

}  // namespace varnel::test
