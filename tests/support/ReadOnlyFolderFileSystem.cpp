/*
 * Wraps another file system and refuses, with a permission error, any call that would make, remove
 * or rename a name directly inside one folder while it is not writable. Each such call checks
 * Locked and then forwards to the inner file system. Files in nested folders are not affected.
 */
#include "support/ReadOnlyFolderFileSystem.h"

#include <cerrno>
#include <filesystem>

namespace varnel::test {
namespace {

// The refusal in the system's words, as the real file system gives it.
Error Denied(const std::string& what, const std::string& path)
{
    // Gives Errc::Refused together with EACCES.
    return MakeError(Errc::Refused, what + " \"" + path + "\": Permission denied", EACCES);
}

}  // namespace

bool ReadOnlyFolderFileSystem::Locked(const std::string& path) const
{
    // Only the file's direct parent folder is compared, so files in nested folders pass through.
    return !m_writable && std::filesystem::path(path).parent_path() == std::filesystem::path(m_folder);
}

Result<std::unique_ptr<IFile>> ReadOnlyFolderFileSystem::Open(const std::string& path, FileAccess access,
                                                              FileShare share)
{
    const bool makesName = access == FileAccess::Create || access == FileAccess::OpenAlways;
    // A name that already exists is opened as usual, even with Create; the refusal falls only on a
    // name that would be new.
    if (makesName && Locked(path) && !m_inner.Exists(path)) return Denied("Cannot open", path);
    return m_inner.Open(path, access, share);
}

Result<std::unique_ptr<IFile>> ReadOnlyFolderFileSystem::CreateTempBeside(const std::string& target, std::string& path,
                                                                          FilePermissions permissions)
{
    if (Locked(target)) return Denied("Cannot create a temporary file beside", target);
    return m_inner.CreateTempBeside(target, path, permissions);
}

Result<std::unique_ptr<IFile>> ReadOnlyFolderFileSystem::OpenOrCreateLike(const std::string& path,
                                                                          const std::string& like)
{
    if (Locked(path) && !m_inner.Exists(path)) return Denied("Cannot open", path);
    return m_inner.OpenOrCreateLike(path, like);
}

Result<void> ReadOnlyFolderFileSystem::Rename(const std::string& from, const std::string& to)
{
    // Refused if either end is in the folder; the message always names from.
    if (Locked(from) || Locked(to)) return Denied("Cannot rename", from);
    return m_inner.Rename(from, to);
}

Result<void> ReadOnlyFolderFileSystem::Exchange(const std::string& first, const std::string& second)
{
    if (Locked(first) || Locked(second)) return Denied("Cannot exchange", first);
    return m_inner.Exchange(first, second);
}

Result<void> ReadOnlyFolderFileSystem::Remove(const std::string& path)
{
    if (Locked(path)) return Denied("Cannot remove", path);
    return m_inner.Remove(path);
}

}  // namespace varnel::test
