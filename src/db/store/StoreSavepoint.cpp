// The savepoints of an operation on the store and the batches built on them (StoreTransaction.h): a
// record's part kept in the operation or put back alone, with the notices it gave.
#include "db/store/StoreTransaction.h"

#include "db/store/ObjDatabase.h"
#include "db/store/PldOperation.h"

#include <string>
#include <utility>
#include <vector>

namespace varnel {

namespace {

std::string SavepointName(std::size_t level) { return "varnel_record_" + std::to_string(level); }

}  // namespace

StoreSavepoint::StoreSavepoint(CObjDatabase& database) : m_database(database)
{
    m_ended = !m_database.EnterSavepoint();
}

StoreSavepoint::~StoreSavepoint()  // NOLINT(bugprone-exception-escape): see the declaration
{
    if (!m_ended) (void)m_database.LeaveSavepoint(false);
}

bool StoreSavepoint::Release()
{
    if (m_ended) return true;  // outside an operation each write was one of its own
    m_ended = true;
    return m_database.LeaveSavepoint(true);
}

StoreBatch::StoreBatch(CObjDatabase& database, std::size_t recordsPerCommit)
    : m_database(database), m_recordsPerCommit(recordsPerCommit)
{
}

StoreBatch::~StoreBatch()  // NOLINT(bugprone-exception-escape): see the declaration
{
    m_database.EndIdleBatch(this);
}

void StoreBatch::Resume() { m_database.EndIdleBatch(this); }

void StoreBatch::Pause()
{
    if (m_operation) m_database.SetIdleBatch(*this);
}

bool StoreBatch::CommitHeld()
{
    m_recordsHeld = 0;
    if (!m_operation) return true;
    const bool kept = m_operation->Commit();
    m_operation.reset();
    if (!kept && !m_commitFailure) m_commitFailure = m_database.GetLastErrorText();
    return kept;
}

bool StoreBatch::Commit()
{
    Resume();
    // A failed commit is kept in m_commitFailure, which the answer below reads.
    (void)CommitHeld();
    if (m_commitFailure) {
        m_database.SetLastError(MakeError(Errc::Io, *m_commitFailure));
        return false;
    }
    if (m_firstRefusal) m_database.SetLastError(MakeError(Errc::Io, *m_firstRefusal));
    return true;
}

void StoreBatch::ClearLastError() { m_database.SetLastError(Error{Errc::Io, {}}); }

void StoreBatch::NoteRefusal()
{
    std::string why = m_database.GetLastErrorText();
    if (!why.empty() && !m_firstRefusal) m_firstRefusal = std::move(why);
}

bool CObjDatabase::EnterSavepoint()
{
    std::lock_guard lock(m_operation.mutex);
    if (m_operation.depth == 0) return false;
    Operation::Savepoint savepoint;
    savepoint.depth = m_operation.depth;
    savepoint.changed = m_operation.changed.size();
    savepoint.notices = m_operation.notices.size();
    savepoint.readAgain = m_operation.readAgain;
    if (m_operation.pld) m_operation.pld->SetSavepoint();
    if (m_operation.transacted && m_mdb.InTransaction())
        savepoint.sqlSet = RunSavepointSql(false, m_operation.savepoints.size()).HasValue();
    m_operation.savepoints.push_back(std::move(savepoint));
    return true;
}

bool CObjDatabase::LeaveSavepoint(bool keep)
{
    std::unique_lock lock(m_operation.mutex);
    if (m_operation.savepoints.empty()) return false;
    const Operation::Savepoint savepoint = std::move(m_operation.savepoints.back());
    m_operation.savepoints.pop_back();
    PldOperation* const pld = m_operation.pld.get();
    if (keep && savepoint.doomed.empty()) {
        if (pld) pld->ReleaseSavepoint();
        if (savepoint.sqlSet && (!m_mdb.InTransaction() || !RunSavepointSql(true, m_operation.savepoints.size())))
            DoomOperation("the record's savepoint could not be released");
        return true;
    }
    m_operation.notices.resize(savepoint.notices);
    if (m_operation.writesHeld) {
        // A part that read the file again to roll back cannot go back alone.
        if (m_operation.readAgain != savepoint.readAgain) {
            DoomOperation("a part of the operation could not be undone alone; none of it was kept");
        } else if (pld) {
            lock.unlock();
            if (const std::optional<std::vector<PldFreeBlock>> blocks = pld->RollBackToSavepoint())
                PutFreeBlocksBack(*blocks);
        }
        return false;
    }
    if (!m_operation.transacted) return false;
    const std::string name = SavepointName(m_operation.savepoints.size());
    const bool undone = savepoint.sqlSet && m_mdb.InTransaction() && m_mdb.Exec("ROLLBACK TO " + name) &&
                        m_mdb.Exec("RELEASE " + name);
    if (!undone) {
        DoomOperation("a part of the operation could not be undone alone; none of it was kept");
        return false;
    }
    std::vector<std::pair<CObjDBTable*, std::uint32_t>> since(
        m_operation.changed.begin() + static_cast<std::ptrdiff_t>(savepoint.changed), m_operation.changed.end());
    lock.unlock();
    const CObjDBTable::FollowedRows followed = FollowRollback(std::move(since));
    lock.lock();
    // Rows that could not be read back are left to the operation's rollback, which reads the whole
    // database when they still cannot be.
    if (!followed.allRead)
        DoomOperation("the rows of a record that went back could not be read again; none of the operation was kept");
    else
        m_operation.changed.resize(savepoint.changed);
    return false;
}

void CObjDatabase::SetIdleBatch(StoreBatch& batch)
{
    std::lock_guard lock(m_operation.mutex);
    m_operation.idleBatch = &batch;
    m_operation.idleBatchThread = std::this_thread::get_id();
    m_batchIdle = true;
}

void CObjDatabase::EndIdleBatch(const StoreBatch* resuming)
{
    if (!m_batchIdle) return;
    StoreBatch* idle = nullptr;
    {
        std::lock_guard lock(m_operation.mutex);
        // Another thread's write joins the operation in progress, as it would any other; the batch itself
        // goes on, or ends, from whatever thread.
        const bool ownBatch = m_operation.idleBatch == resuming;
        if (m_operation.idleBatch == nullptr ||
            (!ownBatch && m_operation.idleBatchThread != std::this_thread::get_id()))
            return;
        idle = std::exchange(m_operation.idleBatch, nullptr);
        m_batchIdle = false;
    }
    // Its failure waits in the batch for the batch's own Commit, which answers for it.
    if (idle != resuming) (void)idle->CommitHeld();
}

void CObjDatabase::DoomOperation(const std::string& why)
{
    if (m_operation.doomed.empty()) m_operation.doomed = why;
}

Result<void> CObjDatabase::RunSavepointSql(bool release, std::size_t level)
{
    const auto sql = [&] { return (release ? "RELEASE " : "SAVEPOINT ") + SavepointName(level); };
    if (level > 0) return m_mdb.Exec(sql());
    SqliteStatement& statement = release ? m_operation.releaseSavepoint : m_operation.setSavepoint;
    if (!statement.IsPrepared()) {
        Result<SqliteStatement> prepared = m_mdb.Prepare(sql());
        if (!prepared) return prepared.GetError();
        statement = std::move(*prepared);
    }
    const Result<bool> ran = statement.Step();
    statement.Reset();
    if (!ran) return ran.GetError();
    return {};
}

}  // namespace varnel
