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

}  // namespace varnel
