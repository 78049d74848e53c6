#include "db/store/DatabaseFileCopy.h"

#include "db/store/ObjDatabase.h"
#include "db/store/PldJournal.h"
#include "platform/AtomicReplace.h"

#include <utility>
#include <vector>

namespace varnel {

Result<void> CopyDatabaseFile(IFileSystem& fs, const std::string& from, const std::string& to)
{
    const Result<std::vector<std::uint8_t>> bytes = ReadEntireFile(fs, from);
    if (!bytes) return bytes.GetError();
    Result<PendingReplacement> copy = PendingReplacement::Create(fs, to);
    if (!copy) return copy.GetError();
    if (auto written = WriteBytes(copy->File(), bytes->data(), bytes->size()); !written) return written;
    // The journal undoes its change in the copy, which holds the file's bytes, and the copy is taken
    // whole or not at all: no name ever leads to a copy that holds part of the change. It is read
    // without a lock: the program that has the database open holds its journal, and empties it
    // between its changes.
    if (const std::string journalPath = CObjDatabase::RollbackJournalPathOf(from); fs.Exists(journalPath)) {
        Result<std::vector<std::uint8_t>> journal = ReadEntireFile(fs, journalPath);
        const Result<JournalSettling> settled =
            journal ? SettleJournal(std::move(*journal), copy->File()) : Result<JournalSettling>(journal.GetError());
        if (!settled)
            return MakeError(settled.GetError().code, "the rollback journal \"" + journalPath +
                                                          "\" of a change that was cut short could not undo it in the "
                                                          "copy: " + settled.GetError().message);
        if (settled->outcome == JournalSettling::Outcome::Misfit)
            return MakeError(Errc::Refused, "the rollback journal \"" + journalPath +
                                                "\" keeps a change that was cut short, but may not undo it in the file "
                                                "as it is now: " + settled->misfit +
                                                ". Open the database to choose what becomes of the two.");
    }
    // A journal of the file replaced would undo its change in the copy.
    if (const std::string replaced = CObjDatabase::RollbackJournalPathOf(to); fs.Exists(replaced))
        if (auto removed = fs.Remove(replaced); !removed) return removed;
    return copy->Commit();
}

}  // namespace varnel
