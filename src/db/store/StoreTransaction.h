// StoreTransaction: one user-level operation on the record store (a bulk add, a price change over many
// PLUs, an import, a delete range, a file loaded into the database), kept whole or not at all, in the
// file and in memory. The outermost scope begins it, scopes opened inside it (an operation that calls
// another) join it, and it is kept once, when the outermost scope commits.
//
// In an ".mdb" database every row change mirrored while a scope lives goes into one SQLite
// transaction. In a ".pld" database the writes into the file wait in memory until the commit, which
// makes them through the file's rollback journal in one cycle (PldFile.cpp): a failure or a kill
// meanwhile leaves the file as it was before the operation or as it is after it. A change outside
// any operation is an operation of its own. What tells of a change made in an operation (an event-log
// line: CObjDatabase::WhenKept) is told once the outermost scope's commit keeps it, and never after a
// rollback.
//
// A scope that ends without Commit rolls the operation back whole: the outermost one at once, a nested
// one by dooming the operation, whose outermost Commit then rolls back and fails. After a rollback
// (also of a commit that failed) the tables in memory hold what the database holds: in an ".mdb"
// database every record the operation changed is read again from its row (when a row cannot be read,
// the whole database is, and it is closed when that fails too; a commit that failed after its rows
// reached the file, which they are then read back as, is kept, with a warning that it may not survive a
// power cut); in a ".pld" database each row it changed, added, deleted or gave a new key is put back as
// it was, in place. In batch mode a scope keeps nothing in the database, and its end syncs what the
// batch file recorded; in a read-only database a scope keeps nothing; Commit succeeds in both. The database's last error text
// is cleared when an operation begins, so a refusal shows its own reason.
//
// A batch of records (a sale run, a transfer received from a scale) is one operation with a savepoint
// per record (StoreSavepoint): a record the store refuses goes alone, back to its savepoint, and the
// others stay; a scope inside the savepoint that fails dooms the savepoint only. In an ".mdb" database a
// savepoint is SQLite's; in a ".pld" database a mark in the operation's held writes and in its record of
// the rows it changed. What the scales, the POS update file and the logs are to hear of a change waits
// for the commit that keeps it (CObjDatabase::WhenKept), and goes with a rollback.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace varnel {

class CObjDatabase;

class StoreTransaction {
public:
    explicit StoreTransaction(CObjDatabase& database);
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;
    // Rolls back what was not committed. Only a failed allocation can escape the rollback, and it ends
    // the program here as anywhere else.
    ~StoreTransaction();  // NOLINT(bugprone-exception-escape)

    // Whether the scope took part in a transaction: false when the database could not begin one
    // (its last error text says why); changes are then refused rather than committed one by one.
    bool Begun() const { return m_begun; }
    // Ends the scope keeping its changes; the outermost scope commits them. False when the operation
    // was rolled back (a nested scope failed, or the commit did), with the last error text set.
    bool Commit();

private:
    CObjDatabase& m_database;
    bool m_begun = false;
    bool m_ended = false;
};

// One record's part of the operation in progress, kept with it or dropped alone.
class StoreSavepoint {
public:
    explicit StoreSavepoint(CObjDatabase& database);
    StoreSavepoint(const StoreSavepoint&) = delete;
    StoreSavepoint& operator=(const StoreSavepoint&) = delete;
    // Rolls back to the savepoint what was not released.
    ~StoreSavepoint();  // NOLINT(bugprone-exception-escape): as StoreTransaction's

    // Keeps what was done since in the operation; false when it went back instead (a scope inside it
    // failed), with the last error text saying why.
    bool Release();

private:
    CObjDatabase& m_database;
    bool m_ended = false;
};

// A batch of records as one operation, each record in a savepoint of its own, committed at the end and,
// with `recordsPerCommit`, each time that many records went in since the last commit: a long transfer
// that breaks off keeps what was committed, and holds no more than that before the file has it. Any
// other use of the database on the batch's thread between two of its records (an operation, a write
// outside one, a notice, a whole change, the close) commits what the batch holds first: it does not
// join the batch, and its failure does not undo the batch's records.
class StoreBatch {
public:
    explicit StoreBatch(CObjDatabase& database, std::size_t recordsPerCommit = 0);
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;
    // What was not committed rolls back.
    ~StoreBatch();  // NOLINT(bugprone-exception-escape): as StoreTransaction's

    // Runs `store` (true when the record went in) in a savepoint: false drops what it did, and so does
    // a savepoint that could not be kept. Whether the record is held for the commit. The database's last
    // error text is cleared first, so that it gives the words of this record's refusal only.
    template <class Store>
    bool Record(Store&& store)
    {
        Resume();
        ClearLastError();
        if (!m_operation) m_operation.emplace(m_database);
        bool stored = false;
        {
            StoreSavepoint record(m_database);
            stored = std::forward<Store>(store)() && record.Release();
        }
        if (!stored) NoteRefusal();
        // A failed commit here is answered by the batch's Commit, which keeps its words.
        if (stored && ++m_recordsHeld == m_recordsPerCommit) (void)CommitHeld();
        Pause();
        return stored;
    }
    // Whether the store refused a record of the batch in words of its own; a record that the caller's
    // own code turned away, leaving the store's last error text empty, is not counted.
    bool StoreRefusedAny() const { return m_firstRefusal.has_value(); }
    // Commits what the batch holds: false when a commit of the batch failed, this one or an earlier
    // one, with the last error text of the first failure (what that commit held was not kept). When all
    // was committed, the last error text gives the store's words for the first record it refused, if any.
    bool Commit();

private:
    friend class CObjDatabase;

    // Between two records the operation stays open, idle: any other use of the database on this thread
    // commits it first (CObjDatabase::SetIdleBatch).
    void Resume();
    void Pause();
    bool CommitHeld();
    void ClearLastError();
    void NoteRefusal();

    CObjDatabase& m_database;
    std::size_t m_recordsPerCommit;
    std::size_t m_recordsHeld = 0;
    std::optional<StoreTransaction> m_operation;
    std::optional<std::string> m_commitFailure;
    std::optional<std::string> m_firstRefusal;
};

// Runs `writes` (true when every write succeeded; it stops at the first that failed) as one operation:
// true when all of it was kept. On false the database has rolled it back whole by the return.
template <class Writes>
bool StoreAsOneOperation(CObjDatabase& database, Writes&& writes)
{
    StoreTransaction operation(database);
    return std::forward<Writes>(writes)() && operation.Commit();
}

}  // namespace varnel
