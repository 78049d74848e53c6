// A file system whose one folder cannot be written, as a folder without write permission is to every
// user but root (the tests run as root, whom permissions do not stop): no name in it is made, removed or
// renamed, while the files already there are read and written as before. Every other folder passes
// through to the inner file system.
#pragma once

#include "platform/FileSystem.h"

#include <string>
#include <utility>

namespace varnel::test {

class ReadOnlyFolderFileSystem final : public IFileSystem {
public:
    explicit ReadOnlyFolderFileSystem(std::string folder, IFileSystem& inner = RealFileSystem())
        : m_folder(std::move(folder)), m_inner(inner)
    {
    }

    // The folder takes names again (as after a chmod) or not.
    void SetWritable(bool writable) { m_writable = writable; }

    Result<std::unique_ptr<IFile>> Open(const std::string& path, FileAccess access, FileShare share) override;
    Result<std::unique_ptr<IFile>> CreateTempBeside(const std::string& target, std::string& path,
                                                    FilePermissions permissions) override;
    Result<std::unique_ptr<IFile>> OpenOrCreateLike(const std::string& path, const std::string& like) override;
    Result<void> Rename(const std::string& from, const std::string& to) override;
    Result<void> Exchange(const std::string& first, const std::string& second) override;
    Result<void> Remove(const std::string& path) override;
    Result<void> SyncDirectoryOf(const std::string& path) override { return m_inner.SyncDirectoryOf(path); }
    bool Exists(const std::string& path) const override { return m_inner.Exists(path); }
    Result<FileStamp> StampOf(const std::string& path) const override { return m_inner.StampOf(path); }
    Result<bool> IsReadOnly(const std::string& path) const override { return m_inner.IsReadOnly(path); }
    Result<void> ClearReadOnly(const std::string& path) override { return m_inner.ClearReadOnly(path); }
    std::size_t RemoveStaleTempsBeside(const std::string& target) override
    {
        return Locked(target) ? 0 : m_inner.RemoveStaleTempsBeside(target);
    }

private:
    // Whether the name is in the folder while it cannot be written.
    bool Locked(const std::string& path) const;

    std::string m_folder;
    IFileSystem& m_inner;
    bool m_writable = false;
};

}  // namespace varnel::test
