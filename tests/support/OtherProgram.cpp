/*
 * Imitates what another program does to a file under test: replaces it by renaming a new file over
 * it, overwrites it in place, writes bytes at an offset, adds SQLite triggers that abort changes,
 * or changes only its status. Every change except WriteAt first calls LetFileClockPass, so the
 * file system's clock has moved past the file's current modification time and the change gets a
 * later time. Each of these functions reports failure by throwing: the trigger, raw-write and
 * status functions throw std::runtime_error themselves, and the std::filesystem calls throw on
 * their own errors.
 */
#include "support/OtherProgram.h"

#include "platform/SqliteDatabase.h"
#include "support/TempDir.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel::test {
namespace {

// Returns once a file written now gets a later modification time than the file has.
void LetFileClockPass(const std::string& path)
{
    const auto last = std::filesystem::last_write_time(path);
    const std::string probe = path + ".clock";
    // Rewrites a probe file beside the target until the probe's time is later than the file's. On
    // a file system with coarse times this can spin for a whole tick.
    do WriteWholeFile(probe, "tick");
    while (std::filesystem::last_write_time(probe) <= last);
    // The probe lives only for the wait, so the folder holds no extra name afterwards.
    std::filesystem::remove(probe);
}

}  // namespace

void ReplaceByRename(const std::string& path, const std::string& bytes)
{
    LetFileClockPass(path);
    // The new bytes are written under a ".new" name in the same folder so that the rename replaces
    // the old name in one step, and the path then leads to a different file.
    const std::string written = path + ".new";
    WriteWholeFile(written, bytes);
    std::filesystem::rename(written, path);
}

void OverwriteInPlace(const std::string& path, const std::string& bytes, KeptTime kept)
{
    LetFileClockPass(path);
    // Read after the wait, so KeptTime::Modified puts back the time the file had before this
    // write. The status-change time still moves.
    const auto modified = std::filesystem::last_write_time(path);
    WriteWholeFile(path, bytes);
    if (kept == KeptTime::Modified) std::filesystem::last_write_time(path, modified);
}

void WriteAt(const std::string& path, std::uint64_t offset, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    // pwrite writes at the given offset without moving the descriptor's position. A short write
    // counts as a failure, just as a failed open does.
    const bool written = fd >= 0 && ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
                                        static_cast<ssize_t>(bytes.size());
    // Closed before the throw so that a failed write leaves no open descriptor.
    if (fd >= 0) ::close(fd);
    if (!written) throw std::runtime_error("cannot write into " + path);
}

// An empty table name means every table of the file.
void RefuseEveryChange(const std::string& path) { RefuseChangesOf(path, {}); }

void RefuseChangesOf(const std::string& path, const std::string& onlyTable)
{
    SqliteDatabase database;
    if (!database.Open(path, SqliteOpen::ReadWrite)) throw std::runtime_error("cannot open " + path);
    std::vector<std::string> tables;
    {
        auto names = database.Prepare("SELECT name FROM sqlite_master WHERE type = 'table'");
        if (!names) throw std::runtime_error(names.GetError().message);
        // Gathers the names until the first step that fails or returns no row.
        for (auto row = names->Step(); row && *row; row = names->Step()) tables.emplace_back(names->ColumnText(0));
    }
    // Keeps only the table whose name matches exactly, so a name the file does not hold leaves the
    // list empty.
    if (!onlyTable.empty()) std::erase_if(tables, [&onlyTable](const std::string& name) { return name != onlyTable; });
    if (tables.empty()) throw std::runtime_error("no table to refuse changes of in " + path);
    for (std::size_t table = 0; table < tables.size(); ++table)
        for (const char* change : {"INSERT", "UPDATE", "DELETE"}) {
            // Triggers are named by the table's index and the kind of change, such as "refuse 0
            // INSERT", so the names differ across tables. Because each is a BEFORE trigger that
            // raises ABORT, the statement fails before it changes anything.
            const std::string rule = "CREATE TRIGGER \"refuse " + std::to_string(table) + " " + change + "\" BEFORE " +
                                     change + " ON \"" + tables[table] +
                                     "\" BEGIN SELECT RAISE(ABORT, 'another program refuses the change'); END";
            if (auto made = database.Exec(rule); !made) throw std::runtime_error(made.GetError().message);
        }
}

void RefuseChangesOfRow(const std::string& path, const std::string& table, const std::string& keyColumn,
                        std::uint32_t key)
{
    SqliteDatabase database;
    if (!database.Open(path, SqliteOpen::ReadWrite)) throw std::runtime_error("cannot open " + path);
    const std::string number = std::to_string(key);
    for (const char* change : {"INSERT", "UPDATE", "DELETE"}) {
        // A DELETE has only the OLD row and an INSERT only the NEW one. An UPDATE is matched by
        // the new value of the key column.
        const char* row = std::string_view(change) == "DELETE" ? "OLD" : "NEW";
        // The trigger names do not include the key, so a second call on the same file fails to
        // create them and throws.
        const std::string rule = "CREATE TRIGGER \"refuse row " + std::string(change) + "\" BEFORE " + change +
                                 " ON \"" + table + "\" WHEN " + row + ".\"" + keyColumn + "\" = " + number +
                                 " BEGIN SELECT RAISE(ABORT, 'another program refuses row " + number + "'); END";
        if (auto made = database.Exec(rule); !made) throw std::runtime_error(made.GetError().message);
    }
}

void ChangeStatus(const std::string& path, StatusChange change)
{
    LetFileClockPass(path);
    int result = 0;
    switch (change) {
    // Adds the name "<path>.link" for the same file, which raises its link count. The call fails
    // if that name already exists.
    case StatusChange::SecondName: result = ::link(path.c_str(), (path + ".link").c_str()); break;
    case StatusChange::Permissions: result = ::chmod(path.c_str(), 0640); break;
    // Sets the owner to the running user and group, which keeps the call within the test's own
    // rights when that user already owns the file.
    case StatusChange::Owner: result = ::chown(path.c_str(), ::getuid(), ::getgid()); break;
    case StatusChange::AccessTime: {
        // Sets a fixed access time. UTIME_OMIT in the second entry leaves the modification time
        // untouched.
        const struct timespec times[2] = {{.tv_sec = 1000000000, .tv_nsec = 0}, {.tv_sec = 0, .tv_nsec = UTIME_OMIT}};
        result = ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        break;
    }
    }
    // Covers whichever call the switch made.
    if (result != 0) throw std::runtime_error("cannot change the status of " + path);
}

}  // namespace varnel::test
