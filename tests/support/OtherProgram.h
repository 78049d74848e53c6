// What another program that ignores Varnel's lock does to a file Varnel holds open. Each comes after
// the file's last change by at least a tick of the file system's clock, as a real program does: a file
// system that keeps coarse times gives two writes within one tick the same times.
#pragma once

#include <cstdint>
#include <string>

namespace varnel::test {

// Writes `bytes` beside the file and renames them over it, as a sync or restore tool does.
void ReplaceByRename(const std::string& path, const std::string& bytes);

enum class KeptTime { No, Modified };

// Writes `bytes` over the file in place, as a copy onto it does; with KeptTime::Modified it then sets
// the file's modification time back to what it was, as a copy that keeps the times may.
void OverwriteInPlace(const std::string& path, const std::string& bytes, KeptTime kept = KeptTime::No);

// Writes `bytes` into the file at `offset` at once, without waiting for a tick: a write that lands
// while Varnel writes.
void WriteAt(const std::string& path, std::uint64_t offset, const std::string& bytes);

// Gives the ".mdb" (SQLite) file rules of its own that refuse every change of its tables, as another
// program's triggers may; the file must not be open in Varnel's exclusive mode meanwhile.
void RefuseEveryChange(const std::string& path);
// The same for the changes of one table (its name in the file) alone.
void RefuseChangesOf(const std::string& path, const std::string& table);
// The same for the changes of one row of the table alone, the one whose column `keyColumn` is `key`;
// the refusal says "another program refuses row <key>".
void RefuseChangesOfRow(const std::string& path, const std::string& table, const std::string& keyColumn,
                        std::uint32_t key);

enum class StatusChange { SecondName, Permissions, Owner, AccessTime };

// Changes the file's status alone, as a backup by hard links, chmod, chown or touch -a does: its bytes
// and its modification time stay as they were.
void ChangeStatus(const std::string& path, StatusChange change);

}  // namespace varnel::test
