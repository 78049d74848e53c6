/*
 * Keeps a depth count of nested StoreTransaction scopes in the database's shared operation state,
 * guarded by its mutex: the outermost EnterOperation clears what the last operation left and, for
 * a writable ".mdb" database outside batch mode, begins a SQLite transaction, while inner ones
 * only deepen the count. The outermost LeaveOperation hands over to EndOperation, which either
 * commits the held ".pld" writes or the SQLite transaction, or rolls them back and reads the
 * changed rows again. While an operation is open, the Note and Keep methods record mirrored keys
 * and row changes, and WhenKept queues notices, which run only after a kept outermost commit.
 */
#include "db/store/StoreTransaction.h"

#include "db/store/ObjDatabase.h"
#include "db/store/PldOperation.h"

#include <algorithm>
#include <string>

namespace varnel {

StoreTransaction::StoreTransaction(CObjDatabase& database) : m_database(database)
{
    // False when the outermost BEGIN IMMEDIATE failed, or when a nested scope joins an operation
    // whose SQLite transaction has already ended.
    m_begun = m_database.EnterOperation();
}

StoreTransaction::~StoreTransaction()  // NOLINT(bugprone-exception-escape): see the declaration
{
    if (!m_ended) (void)m_database.LeaveOperation(false);
}

bool StoreTransaction::Commit()
{
    // A second Commit returns false without touching the depth, so the count drops only once per
    // scope, here or in the destructor.
    if (m_ended) return false;
    m_ended = true;
    return m_database.LeaveOperation(true);
}

CObjDatabase::Operation::Operation() = default;
CObjDatabase::Operation::~Operation() = default;

bool CObjDatabase::EnterOperation()
{
    std::unique_lock lock(m_operation.mutex);
    // The depth rises even when this returns false, so the scope's destructor still balances it.
    if (++m_operation.depth > 1) return !m_operation.transacted || m_mdb.InTransaction();
    m_operation.doomed.clear();
    m_operation.nameLookedUp = false;
    m_operation.readAgain = false;
    m_operation.changed.clear();
    m_operation.pld.reset();
    m_operation.notices.clear();
    m_operation.savepoints.clear();
    m_operation.setSavepoint = {};
    m_operation.releaseSavepoint = {};
    // What an earlier operation met says nothing of this one.
    m_lastError.clear();
    // The two modes exclude each other: a ".pld" file holds its writes in memory, an open ".mdb"
    // uses a SQLite transaction, and read-only or batch mode uses neither.
    m_operation.writesHeld = m_mode == DbMode::Pld && !m_readOnly && !m_batchMode;
    m_operation.transacted = m_mode == DbMode::Dao && m_mdb.IsOpen() && !m_readOnly && !m_batchMode;
    if (!m_operation.transacted) return true;
    // Immediate: the write lock is taken now, so in the shared mode two programs' operations queue for
    // it instead of both reading and then failing to write.
    return Succeeded(m_mdb.Exec("BEGIN IMMEDIATE"));
}

bool CObjDatabase::LeaveOperation(bool keep)
{
    std::unique_lock lock(m_operation.mutex);
    if (m_operation.depth == 0) return false;
    if (--m_operation.depth > 0) {
        if (!keep) {
            // A scope inside a savepoint dooms that savepoint only.
            std::vector<Operation::Savepoint>& savepoints = m_operation.savepoints;
            // Example: a savepoint entered at depth 1 and a scope at depth 2 that fails leaves the
            // depth at 1, and 1 <= 1 dooms only that savepoint; a savepoint recorded at depth 2
            // does not satisfy 2 <= 1, so the whole operation is doomed instead.
            const bool inSavepoint = !savepoints.empty() && savepoints.back().depth <= m_operation.depth;
            std::string& doomed = inSavepoint ? savepoints.back().doomed : m_operation.doomed;
            if (doomed.empty()) doomed = "a part of the operation failed; none of it was kept";
        }
        return keep;
    }
    m_operation.savepoints.clear();
    m_operation.setSavepoint = {};
    m_operation.releaseSavepoint = {};
    // Taken out under the lock but run only after it is released, so a notice may call methods
    // that take the operation mutex.
    const std::vector<std::function<void()>> notices = std::exchange(m_operation.notices, {});
    const bool kept = EndOperation(keep, lock);
    // A successful SQLite COMMIT returns from EndOperation with the lock still held; every other
    // path has released it already.
    if (lock.owns_lock()) lock.unlock();
    if (kept)
        for (const std::function<void()>& notice : notices) notice();
    return kept;
}

bool CObjDatabase::EndOperation(bool keep, std::unique_lock<std::mutex>& lock)
{
    const std::string doomed = std::exchange(m_operation.doomed, {});
    if (m_operation.writesHeld) {
        m_operation.writesHeld = false;
        const std::unique_ptr<PldOperation> pld = std::move(m_operation.pld);
        const bool readAgain = std::exchange(m_operation.readAgain, false);
        lock.unlock();
        // A doomed operation is rolled back even when asked to keep it; an operation that held
        // writes but made none (no pld) is kept.
        if (keep && !doomed.empty()) SetLastError(MakeError(Errc::Invalid, doomed));
        else if (keep && (!pld || Succeeded(CommitPld(pld->writes)))) return true;
        RollBackPld(pld.get(), readAgain);
        return false;
    }
    if (!m_operation.transacted) {
        lock.unlock();
        // What a batch file recorded is on the disk before the operation is told kept.
        SyncRecordedChanges();
        return keep;
    }
    m_operation.transacted = false;
    // Moved out under the lock so the rows can be followed after it is released.
    auto changed = std::exchange(m_operation.changed, {});
    const bool open = m_mdb.IsOpen() && m_mdb.InTransaction();
    bool commitFailed = false;
    // Cases: keep with a doom sets an Invalid error; keep with the transaction gone sets an Io
    // error; a successful COMMIT returns true; a failed COMMIT sets commitFailed; without keep,
    // the rollback simply follows.
    if (keep && !doomed.empty()) SetLastError(MakeError(Errc::Invalid, doomed));
    else if (keep && !open)
        SetLastError(MakeError(Errc::Io, "the operation's transaction ended early; none of it was kept"));
    else if (keep && Succeeded(m_mdb.Exec("COMMIT")))
        return true;
    else
        commitFailed = keep;
    // Only while a transaction is still open, since a failed COMMIT may already have ended it.
    if (m_mdb.InTransaction()) (void)m_mdb.Exec("ROLLBACK");
    lock.unlock();
    const bool anyChanged = !changed.empty();
    const CObjDBTable::FollowedRows followed = FollowRollback(std::move(changed));
    // Rows that cannot be read back leave memory holding what the file may not: the whole database
    // is read again, or closed when it cannot be.
    if (!followed.allRead) {
        (void)ReadDatabaseAgain(m_lastError);
        return false;
    }
    // A commit that failed once its changes reached the file (the journal's last sync) kept them:
    // the rows read back are the operation's own. What failed after may let a power cut bring the
    // journal back, which would roll them back.
    if (commitFailed && anyChanged && !followed.memoryChanged) {
        Warn("The change of \"" + m_path + "\" was made, but may not survive a power cut: " + m_lastError);
        m_lastError.clear();
        return true;
    }
    return false;
}

bool CObjDatabase::IsInOperation()
{
    std::lock_guard lock(m_operation.mutex);
    return m_operation.depth > 0;
}

// Inside an operation the notice is queued; a rollback discards the queue and the next outermost
// EnterOperation clears it too.
void CObjDatabase::WhenKept(std::function<void()> notice)
{
    std::unique_lock lock(m_operation.mutex);
    if (m_operation.depth > 0) {
        m_operation.notices.push_back(std::move(notice));
        return;
    }
    lock.unlock();
    notice();
}

// Once per operation: outside one a lookup is always due, and inside one only until
// NoteNameLookedUp, which the outermost EnterOperation resets.
bool CObjDatabase::IsNameLookupDue(NameLookup lookup)
{
    if (lookup == NameLookup::Always) return true;
    std::lock_guard lock(m_operation.mutex);
    return m_operation.depth == 0 || !m_operation.nameLookedUp;
}

void CObjDatabase::NoteNameLookedUp()
{
    std::lock_guard lock(m_operation.mutex);
    if (m_operation.depth > 0) m_operation.nameLookedUp = true;
}

Result<void> CObjDatabase::CheckMirrorWritable()
{
    std::lock_guard lock(m_operation.mutex);
    if (m_operation.depth > 0 && m_operation.transacted && !m_mdb.InTransaction())
        return MakeError(Errc::Io, "the operation's transaction ended early; the change was not made");
    return {};
}

// Duplicates are allowed here; FollowRollback removes them.
void CObjDatabase::NoteMirroredChange(CObjDBTable& table, std::uint32_t key)
{
    std::lock_guard lock(m_operation.mutex);
    if (m_operation.depth > 0 && m_operation.transacted) m_operation.changed.emplace_back(&table, key);
}

// Recorded only while a ".pld" operation has its PldOperation, which the outermost EnterOperation
// resets.
void CObjDatabase::NoteRowAdded(CObjDBTable& table, CDBRecord& row, std::uint32_t highestKeyBefore)
{
    std::lock_guard lock(m_operation.mutex);
    if (m_operation.pld) m_operation.pld->rows.NoteAdded(table, row, highestKeyBefore);
}

void CObjDatabase::DropRow(CObjDBTable& table, std::unique_ptr<CDBRecord> row)
{
    // Inside a ".pld" operation the row object itself goes to the undo log so that a rollback
    // reinserts the same object; otherwise it is destroyed once the mutex is released.
    std::unique_lock lock(m_operation.mutex);
    if (m_operation.pld) {
        m_operation.pld->rows.KeepDeleted(table, std::move(row));
        return;
    }
    lock.unlock();
    row.reset();
}

void CObjDatabase::NoteRowRekeyed(CObjDBTable& table, std::uint32_t from, std::uint32_t to,
                                  std::uint32_t highestKeyBefore)
{
    std::lock_guard lock(m_operation.mutex);
    if (m_operation.pld) m_operation.pld->rows.NoteRekeyed(table, from, to, highestKeyBefore);
}

void CObjDatabase::ReadAgainOnRollback()
{
    std::lock_guard lock(m_operation.mutex);
    // LeaveSavepoint compares this flag with its value at the savepoint to decide whether a part
    // can be undone alone.
    if (m_operation.depth > 0 && m_operation.writesHeld) m_operation.readAgain = true;
}

bool CObjDatabase::HasUncommittedChanges()
{
    std::lock_guard lock(m_operation.mutex);
    if (m_operation.depth == 0) return false;
    // An ".mdb" transaction ends with its connection.
    if (m_operation.transacted) return true;
    const PldOperation* pld = m_operation.pld.get();
    return pld != nullptr && (!pld->writes.IsEmpty() || !pld->rows.IsEmpty() || pld->freeBlocks.has_value());
}

void CObjDatabase::AbandonOperation(const std::string& why)
{
    // Declared before the guard, so the dropped PldOperation is destroyed after the mutex is
    // released.
    std::unique_ptr<PldOperation> dropped;
    std::lock_guard lock(m_operation.mutex);
    if (m_operation.depth == 0 || !m_operation.writesHeld) return;
    dropped = std::move(m_operation.pld);
    if (m_operation.doomed.empty()) m_operation.doomed = why;
}

CObjDBTable::FollowedRows CObjDatabase::FollowRollback(std::vector<std::pair<CObjDBTable*, std::uint32_t>> changed)
{
    // Sorting by table and then key puts each table's keys in one run and lets unique drop
    // repeats: (T1,5),(T2,3),(T1,5),(T1,2) becomes (T1,2),(T1,5),(T2,3), so T1 reads keys 2 and 5
    // and T2 reads key 3.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    CObjDBTable::FollowedRows all;
    std::vector<std::uint32_t> keys;
    for (auto first = changed.begin(); first != changed.end();) {
        CObjDBTable* const table = first->first;
        keys.clear();
        for (; first != changed.end() && first->first == table; ++first) keys.push_back(first->second);
        const CObjDBTable::FollowedRows followed = table->FollowDaoRows(keys);
        // Across tables, allRead is combined with AND and memoryChanged with OR.
        all.allRead = all.allRead && followed.allRead;
        all.memoryChanged = all.memoryChanged || followed.memoryChanged;
    }
    return all;
}

}  // namespace varnel
