// What tells one state of a file from another without reading it: which file it is and when it last
// changed, as the file system keeps them.
#pragma once

#include <cstdint>

namespace varnel {

struct FileTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    bool operator==(const FileTime&) const = default;
};

struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t links = 0;  // the names that lead to it: 0 once another file took its name, or it was removed
    std::uint64_t length = 0;
    FileTime modified;  // the contents were last written
    // The file's status last changed: every write and every change of its names changes it, and so
    // does a program that writes the file and sets its modification time back; no program can set it.
    FileTime changed;

    // Whether both stamps are of the same file, whatever happened to it in between.
    bool IsSameFile(const FileStamp& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const FileStamp&) const = default;
};

// What happened to a file between two of its stamps, as far as the stamps tell.
enum class FileChange {
    None,
    // Only its status: a name made or taken away, its permissions, owner or access time set; or a
    // write whose modification time was set back afterwards, which only its bytes can tell apart.
    Status,
    // Its length or its modification time moved, or the stamps are of two files, or the file lost
    // its last name.
    Contents,
};

inline FileChange ChangeBetween(const FileStamp& before, const FileStamp& after)
{
    if (!before.IsSameFile(after) || after.links == 0 || before.length != after.length ||
        before.modified != after.modified)
        return FileChange::Contents;
    if (before.changed != after.changed || before.links != after.links) return FileChange::Status;
    return FileChange::None;
}

}  // namespace varnel
