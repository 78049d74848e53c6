// The real file system on POSIX: plain descriptors, open-file-description locks for deny-write sharing.
#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {
namespace {

Error OsError(const std::string& what, const std::string& path, int err = errno)
{
    Errc code = Errc::Io;
    if (err == ENOENT) code = Errc::NotFound;
    else if (err == ENOSPC || err == EDQUOT) code = Errc::DiskFull;
    else if (err == EACCES || err == EPERM || err == EAGAIN) code = Errc::Refused;
    return MakeError(code, what + " \"" + path + "\": " + std::strerror(err), err);
}

FileStamp ToStamp(const struct stat& st)
{
    return FileStamp{
        .device = static_cast<std::uint64_t>(st.st_dev),
        .inode = static_cast<std::uint64_t>(st.st_ino),
        .links = static_cast<std::uint64_t>(st.st_nlink),
        .length = static_cast<std::uint64_t>(st.st_size),
        .modified = {.seconds = st.st_mtim.tv_sec, .nanoseconds = st.st_mtim.tv_nsec},
        .changed = {.seconds = st.st_ctim.tv_sec, .nanoseconds = st.st_ctim.tv_nsec},
    };
}

class UniqueFd {
public:
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Takes the whole-file lock that stands for deny-write sharing. A read lock for readers and a write
// lock for writers: two deny-write readers may share, anything else is refused.
Result<void> LockForSharing(int fd, bool forWriting, const std::string& path)
{
    struct flock lock {};
    lock.l_type = forWriting ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        const int err = errno;
        if (err == EAGAIN || err == EACCES)
            return MakeError(Errc::Refused, "\"" + path + "\" is in use by another program", err);
        return OsError("Cannot lock", path, err);
    }
    return {};
}

class PosixFile final : public IFile {
public:
    PosixFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}

    Result<std::size_t> Read(std::span<std::byte> buffer) override
    {
        std::size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t n = ::pread(m_fd.Get(), buffer.data() + done, buffer.size() - done,
                                      static_cast<off_t>(m_position + done));
            if (n < 0) {
                if (errno == EINTR) continue;
                return OsError("Cannot read", m_path);
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        m_position += done;
        return done;
    }

    Result<void> Write(std::span<const std::byte> data) override
    {
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::pwrite(m_fd.Get(), data.data() + done, data.size() - done,
                                       static_cast<off_t>(m_position + done));
            if (n < 0) {
                if (errno == EINTR) continue;
                return OsError("Cannot write", m_path);
            }
            done += static_cast<std::size_t>(n);
        }
        m_position += done;
        return {};
    }

    Result<void> Seek(std::uint64_t position) override
    {
        m_position = position;
        return {};
    }

    std::uint64_t Position() const override { return m_position; }

    Result<std::uint64_t> Length() const override
    {
        struct stat st {};
        if (::fstat(m_fd.Get(), &st) != 0) return OsError("Cannot read the size of", m_path);
        return static_cast<std::uint64_t>(st.st_size);
    }

    Result<FileStamp> Stamp() const override
    {
        struct stat st {};
        if (::fstat(m_fd.Get(), &st) != 0) return OsError("Cannot read the status of", m_path);
        return ToStamp(st);
    }

    Result<void> Truncate(std::uint64_t length) override
    {
        if (::ftruncate(m_fd.Get(), static_cast<off_t>(length)) != 0) return OsError("Cannot truncate", m_path);
        return {};
    }

    Result<void> Sync() override
    {
        if (::fsync(m_fd.Get()) != 0) return OsError("Cannot flush", m_path);
        return {};
    }

    void StartWriteBack(std::uint64_t offset) override
    {
        (void)::sync_file_range(m_fd.Get(), static_cast<off_t>(offset), 0, SYNC_FILE_RANGE_WRITE);
    }

private:
    UniqueFd m_fd;
    std::string m_path;
    std::uint64_t m_position = 0;
};

std::string RandomSuffix()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(6, ' ');
    for (char& letter : suffix) letter = kLetters[pick(generator)];
    return suffix;
}

// Marks a temporary file as a save in progress for as long as its descriptor stays open: a write
// lock on its first byte. It conflicts with every deny-write opener (their locks cover the whole file)
// and with the probe of RemoveStaleTempsBeside, but not with the database engine's own locks, which
// lie far beyond the first byte: a file the engine fills by name stays marked while it does.
bool MarkSaveInProgress(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether the file still has a name: a remover of abandoned temporary files that took a new file
// before its creator marked it has unlinked it.
bool StillNamed(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

// A new file, marked as a save in progress, whose name, `target` with ".tmp" and six random letters,
// no other file has; -1 with errno when none could be made.
int CreateUniqueFile(const std::string& target, mode_t mode, std::string& name)
{
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        name = target + ".tmp" + RandomSuffix();
        UniqueFd fd(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd.Get() < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        if (MarkSaveInProgress(fd.Get())) {
            if (StillNamed(fd.Get())) return fd.Release();
            continue;  // a remover took it before the mark and unlinked it
        }
        // A remover holds it between creation and mark, and unlinks it; anything else is a failure.
        if (errno == EAGAIN || errno == EACCES) continue;
        const int err = errno;
        ::unlink(name.c_str());
        errno = err;
        return -1;
    }
    errno = EEXIST;
    return -1;
}

int OpenFlags(FileAccess access)
{
    switch (access) {
    case FileAccess::Read: return O_RDONLY;
    case FileAccess::ReadWrite: return O_RDWR;
    case FileAccess::Create: return O_RDWR | O_CREAT;
    case FileAccess::OpenAlways: return O_RDWR | O_CREAT;
    }
    return O_RDONLY;
}

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

class PosixFileSystem final : public IFileSystem {
public:
    Result<std::unique_ptr<IFile>> Open(const std::string& path, FileAccess access, FileShare share) override
    {
        UniqueFd fd(::open(path.c_str(), OpenFlags(access) | O_CLOEXEC, 0666));
        if (fd.Get() < 0) return OsError("Cannot open", path);
        if (share == FileShare::DenyWrite) {
            if (auto locked = LockForSharing(fd.Get(), access != FileAccess::Read, path); !locked)
                return locked.GetError();
        }
        // Truncate only once the lock is ours: a refused opener must not destroy the holder's file.
        if (access == FileAccess::Create && ::ftruncate(fd.Get(), 0) != 0) return OsError("Cannot truncate", path);
        return std::unique_ptr<IFile>(std::make_unique<PosixFile>(fd.Release(), path));
    }

    Result<std::unique_ptr<IFile>> CreateTempBeside(const std::string& target, std::string& path,
                                                    FilePermissions permissions) override
    {
        // Created with its final mode (the umask applies to Normal), not chmod-ed later: a file for its
        // owner alone is never open to others.
        std::string name;
        UniqueFd fd(CreateUniqueFile(target, permissions == FilePermissions::OwnerOnly ? 0600 : 0666, name));
        if (fd.Get() < 0) return OsError("Cannot create a temporary file beside", target);
        path = name;
        return std::unique_ptr<IFile>(std::make_unique<PosixFile>(fd.Release(), name));
    }

    Result<std::unique_ptr<IFile>> OpenOrCreateLike(const std::string& path, const std::string& like) override
    {
        struct stat model {};
        if (::stat(like.c_str(), &model) != 0) return OsError("Cannot read the status of", like);
        int opened = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        const bool create = opened < 0 && errno == ENOENT;
        // Made for its owner alone, then given the model's group and bits, which the umask does not cut:
        // never more open than the model, not even for a moment, and open to the model's group, which
        // may be the group that shares the folder.
        if (create) opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        UniqueFd fd(opened);
        if (fd.Get() < 0) return OsError("Cannot open", path);
        mode_t mode = model.st_mode & 0777;
        if (create && ::fchown(fd.Get(), static_cast<uid_t>(-1), model.st_gid) != 0) {
            const int err = errno;
            if (err != EPERM) {
                ::unlink(path.c_str());
                return OsError("Cannot set the group of", path, err);
            }
            // A user outside the model's group cannot give the file that group: it keeps the user's
            // own, which gets no more than everyone gets of the model.
            mode = (mode & ~S_IRWXG) | (mode & S_IRWXG & ((mode & S_IRWXO) << 3));
        }
        if (create && ::fchmod(fd.Get(), mode) != 0) {
            const int err = errno;
            ::unlink(path.c_str());
            return OsError("Cannot set the permissions of", path, err);
        }
        if (auto locked = LockForSharing(fd.Get(), true, path); !locked) return locked.GetError();
        return std::unique_ptr<IFile>(std::make_unique<PosixFile>(fd.Release(), path));
    }

    Result<void> Rename(const std::string& from, const std::string& to) override
    {
        if (::rename(from.c_str(), to.c_str()) != 0) return OsError("Cannot rename " + from + " to", to);
        return {};
    }

    Result<void> Exchange(const std::string& first, const std::string& second) override
    {
        if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0) return {};
        const int err = errno;
        if (err == EINVAL || err == ENOSYS || err == ENOTSUP)
            return MakeError(Errc::Unsupported, "The file system cannot swap \"" + first + "\" and \"" + second + "\"",
                             err);
        return OsError("Cannot swap " + first + " and", second, err);
    }

    Result<void> Remove(const std::string& path) override
    {
        if (::unlink(path.c_str()) != 0) return OsError("Cannot delete", path);
        return {};
    }

    Result<void> SyncDirectoryOf(const std::string& path) override
    {
        const std::string dir = DirectoryOf(path);
        UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.Get() < 0) return OsError("Cannot open the directory", dir);
        if (::fsync(fd.Get()) != 0) return OsError("Cannot flush the directory", dir);
        return {};
    }

    Result<bool> IsReadOnly(const std::string& path) const override
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return OsError("Cannot read the status of", path);
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
    }

    Result<void> ClearReadOnly(const std::string& path) override
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return OsError("Cannot read the status of", path);
        if (::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) return OsError("Cannot make writable", path);
        return {};
    }

    bool Exists(const std::string& path) const override
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0;
    }

    Result<FileStamp> StampOf(const std::string& path) const override
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return OsError("Cannot read the status of", path);
        return ToStamp(st);
    }

    std::size_t RemoveStaleTempsBeside(const std::string& target) override
    {
        const std::string dir = DirectoryOf(target);
        const std::string prefix = target.substr(target.find_last_of('/') + 1) + ".tmp";
        std::vector<std::string> temps;
        std::vector<std::string> journals;
        DIR* listing = ::opendir(dir.c_str());
        if (listing == nullptr) return 0;
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            const std::size_t base = TempNameLength(name, prefix);
            if (base == 0) continue;
            std::string path = dir;
            path.append("/").append(name);
            (base == name.size() ? temps : journals).push_back(std::move(path));
        }
        ::closedir(listing);
        std::size_t removed = 0;
        for (const std::string& path : temps) removed += RemoveIfUnheld(path) ? 1 : 0;
        // A journal goes with its temporary file: it stays while that file's save holds it.
        for (const std::string& path : journals) {
            const std::string base = path.substr(0, path.find_last_of('-'));
            if (!Exists(base)) removed += ::unlink(path.c_str()) == 0 ? 1 : 0;
        }
        return removed;
    }

private:
    // The length of the temporary file's name in `name`: `prefix` (the target's name and ".tmp") and
    // the six letters of CreateUniqueFile, followed by nothing or by one of the database engine's
    // journal endings; 0 when `name` is none of these.
    static std::size_t TempNameLength(std::string_view name, std::string_view prefix)
    {
        constexpr std::size_t kSuffix = 6;
        if (!name.starts_with(prefix) || name.size() < prefix.size() + kSuffix) return 0;
        const std::string_view letters = name.substr(prefix.size(), kSuffix);
        if (!std::ranges::all_of(letters, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            return 0;
        const std::string_view rest = name.substr(prefix.size() + kSuffix);
        const bool known = rest.empty() || rest == "-journal" || rest == "-wal" || rest == "-shm";
        return known ? prefix.size() + kSuffix : 0;
    }

    // Removes a regular file that no process holds: a save keeps its temporary file marked for as long
    // as it writes it (MarkSaveInProgress), so a file whose whole-file lock can be taken was left by a
    // save that was killed. The lock is held until the name is gone, and the name must still lead to
    // the file that was probed.
    static bool RemoveIfUnheld(const std::string& path)
    {
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
        UniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        struct stat opened {};
        if (fd.Get() < 0 || ::fstat(fd.Get(), &opened) != 0) return false;
        if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) return false;
        if (!LockForSharing(fd.Get(), true, path)) return false;
        return ::unlink(path.c_str()) == 0;
    }
};

}  // namespace

IFileSystem& RealFileSystem()
{
    static PosixFileSystem fs;
    return fs;
}

}  // namespace varnel
