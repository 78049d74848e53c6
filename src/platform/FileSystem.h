// The one seam through which the system touches files: an open file (IFile) and the file system
// that opens, renames and removes them (IFileSystem). Tests wrap the real one to fail the Nth call.
#pragma once

#include "platform/FileStamp.h"
#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace varnel {

enum class FileAccess {
    Read,       // existing file, reading only
    ReadWrite,  // existing file, reading and writing
    Create,     // created or truncated, reading and writing
    OpenAlways  // opened without truncation, created when absent, reading and writing
};

// Deny-write sharing: while the file stays open no other opener that asks for it (in this
// process or another) gets the file; it is refused with Errc::Refused, as a sharing violation.
enum class FileShare { DenyNone, DenyWrite };

// Who may read and write a file that is created: everyone the process's defaults allow (as a file
// newly opened with FileAccess::Create), or its owner alone (files that hold passwords).
enum class FilePermissions { Normal, OwnerOnly };

class IFile {
public:
    virtual ~IFile() = default;

    // Reads up to buffer.size() bytes at the current position; fewer at the end of the file.
    virtual Result<std::size_t> Read(std::span<std::byte> buffer) = 0;
    // Writes every byte at the current position or fails; the position moves past what was written.
    virtual Result<void> Write(std::span<const std::byte> data) = 0;
    virtual Result<void> Seek(std::uint64_t position) = 0;
    virtual std::uint64_t Position() const = 0;
    virtual Result<std::uint64_t> Length() const = 0;
    // The open file's stamp: it stays that of this file when another program renames a file over its
    // name or removes it.
    virtual Result<FileStamp> Stamp() const = 0;
    virtual Result<void> Truncate(std::uint64_t length) = 0;
    virtual Result<void> Sync() = 0;
    // Starts writing the bytes from `offset` on to the disk without waiting for them, so that a file
    // written in blocks goes to the disk while the next blocks are made and its Sync has less left to
    // wait for. Only a hint: Sync alone tells that the bytes are on the disk.
    virtual void StartWriteBack(std::uint64_t /*offset*/) {}
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual Result<std::unique_ptr<IFile>> Open(const std::string& path, FileAccess access,
                                                FileShare share = FileShare::DenyNone) = 0;
    // A new, uniquely named file ("<target>.tmpXXXXXX") in the directory of `target`, opened for
    // writing with deny-write sharing; `path` receives its name. Used to replace `target` as a whole
    // (see ReplaceFile), so it is created with the permissions the target is to have. While it stays
    // open it is marked as a save in progress, even while another library writes it by its name, and
    // RemoveStaleTempsBeside leaves it alone.
    virtual Result<std::unique_ptr<IFile>> CreateTempBeside(const std::string& target, std::string& path,
                                                            FilePermissions permissions) = 0;
    // Opens `path` for reading and writing with deny-write sharing; a file that does not exist yet is
    // made with the group (where the user may give it) and permission bits of the file at `like`, so
    // that a file holding bytes of that one (a database's rollback journal) is open to exactly those
    // who may open it.
    virtual Result<std::unique_ptr<IFile>> OpenOrCreateLike(const std::string& path, const std::string& like) = 0;
    virtual Result<void> Rename(const std::string& from, const std::string& to) = 0;
    // Swaps the files two existing names lead to, in one step: neither file is ever without a name.
    // Errc::Unsupported where the file system cannot.
    virtual Result<void> Exchange(const std::string& first, const std::string& second) = 0;
    virtual Result<void> Remove(const std::string& path) = 0;
    virtual Result<void> SyncDirectoryOf(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) const = 0;
    // The stamp of the file the path names now; Errc::NotFound when it names none.
    virtual Result<FileStamp> StampOf(const std::string& path) const = 0;
    // Whether the file may not be written (its write permission is off); an error when its status
    // cannot be read.
    virtual Result<bool> IsReadOnly(const std::string& path) const = 0;
    // Gives the file's owner the right to write it again.
    virtual Result<void> ClearReadOnly(const std::string& path) = 0;
    // Removes what replacements of `target` killed in the middle left beside it: temporary files made
    // by CreateTempBeside (and the database engine's journals of them) that no process holds open.
    // Returns how many files were removed.
    virtual std::size_t RemoveStaleTempsBeside(const std::string& /*target*/) { return 0; }
};

// The process's real file system.
IFileSystem& RealFileSystem();

// Helpers over IFile for whole reads and writes.
Result<void> WriteBytes(IFile& file, const void* data, std::size_t size);
// The bytes of the file at `path`, opened with `share`.
Result<std::vector<std::uint8_t>> ReadEntireFile(IFileSystem& fs, const std::string& path,
                                                 FileShare share = FileShare::DenyNone);
// Copies a whole file; an existing target is replaced as a whole (see ReplaceFile).
Result<void> CopyWholeFile(IFileSystem& fs, const std::string& from, const std::string& to);
// Reads exactly `size` bytes, or fails with Errc::Corrupt when the file ends first.
Result<void> ReadExact(IFile& file, void* data, std::size_t size);
// A name beside `path` that no file has: `tag` before its extension ("Shop.<tag>.pld"), numbered from
// 2 while the name is taken ("Shop.<tag>2.pld").
std::string UnusedNameBeside(const IFileSystem& fs, const std::string& path, const std::string& tag);

}  // namespace varnel
