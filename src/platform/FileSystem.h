// The one seam through which the system touches files: an open file (IFile) and the file system
// that opens, renames and removes them (IFileSystem). Tests wrap the real one to fail the Nth call.
#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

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

// A file's bytes mapped into memory for reading, given back when the view goes. The bytes are the
// file's own: were another program to cut the file shorter while the view lives, reading past the new
// end would stop the process, so a view is held only as long as one pass over a file that the holder
// keeps open with deny-write sharing.
class IFileView {
public:
    virtual ~IFileView() = default;
    virtual std::span<const std::uint8_t> Bytes() const = 0;
};

// A file's first bytes mapped into memory privately, to read and to change in place: a change makes
// the page it falls in the process's own copy and never reaches the file. A page not yet changed or
// kept shows the file as it is, later writes to it included, so the holder keeps the pages under bytes
// it relies on (Keep) before it writes the file there, and cuts the image loose from the file before
// it lets go of a file that others may then write. Until then the image holds the file's bytes as a
// view does, with the same exposure to another program cutting the file shorter.
class IFileImage {
public:
    virtual ~IFileImage() = default;
    virtual std::span<std::uint8_t> Bytes() const = 0;
    // Makes the pages under the `size` bytes at `offset` (those of them in the image) the process's
    // own copies of what they show now; later writes to the file no longer reach them.
    virtual Result<void> Keep(std::uint64_t offset, std::uint64_t size) = 0;
    // Makes the whole image memory of the process's own, at the same place, holding what it shows
    // now: nothing done to the file reaches it any more, not even cutting it shorter.
    virtual Result<void> CutLoose() = 0;
};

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
    virtual Result<void> Truncate(std::uint64_t length) = 0;
    virtual Result<void> Sync() = 0;
    // Starts writing the bytes from `offset` on to the disk without waiting for them, so that a file
    // written in blocks goes to the disk while the next blocks are made and its Sync has less left to
    // wait for. Only a hint: Sync alone tells that the bytes are on the disk.
    virtual void StartWriteBack(std::uint64_t /*offset*/) {}
    // The first `size` bytes of the file (not beyond its end) as a view, or null where they cannot be
    // mapped: the caller then reads them.
    virtual std::unique_ptr<IFileView> MapForReading(std::uint64_t /*size*/) const { return nullptr; }
    // The first `size` bytes of the file (not beyond its end) as an image, or null where it cannot be
    // mapped or where another machine or program could change the file by no write of this process
    // (a file system of the network or of a program in user space).
    virtual std::unique_ptr<IFileImage> MapPrivately(std::uint64_t /*size*/) const { return nullptr; }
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
    virtual Result<void> Rename(const std::string& from, const std::string& to) = 0;
    virtual Result<void> Remove(const std::string& path) = 0;
    virtual Result<void> SyncDirectoryOf(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) const = 0;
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
// Copies a whole file; an existing target is replaced as a whole (see ReplaceFile).
Result<void> CopyWholeFile(IFileSystem& fs, const std::string& from, const std::string& to);
// Reads exactly `size` bytes, or fails with Errc::Corrupt when the file ends first.
Result<void> ReadExact(IFile& file, void* data, std::size_t size);

}  // namespace varnel
