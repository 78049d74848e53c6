#include "db/store/StoreTransaction.h"

#include "db/store/ObjDatabase.h"
#include "db/store/PldOperation.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace varnel {
namespace {

using ChangedRows = std::vector<std::pair<CObjDBTable*, std::uint32_t>>;
// Each changed row's bytes as memory holds them, none for a row memory does not hold.
using RowImages = std::map<std::pair<CObjDBTable*, std::uint32_t>, std::optional<std::string>>;

RowImages ImagesOf(const ChangedRows& changed)
{
    RowImages images;
    for (const auto& [table, key] : changed) {
        const CDBRecord* record = table->FindRecord(key);
        auto& image = images[{table, key}];
        if (record) image.emplace(reinterpret_cast<const char*>(record->GetData()), record->GetLength());
    }
    return images;
}

}  // namespace

StoreTransaction::StoreTransaction(CObjDatabase& database) : m_database(database)
{
    m_begun = m_database.EnterOperation();
}

StoreTransaction::~StoreTransaction()  // NOLINT(bugprone-exception-escape): see the declaration
{
    if (!m_ended) (void)m_database.LeaveOperation(false);
}

bool StoreTransaction::Commit()
{
    if (m_ended) return false;
    m_ended = true;
    return m_database.LeaveOperation(true);
}

CObjDatabase::Operation::Operation() = default;
CObjDatabase::Operation::~Operation() = default;

bool CObjDatabase::EnterOperation()
{
    std::unique_lock lock(m_operation.mutex);
    if (++m_operation.depth > 1) return !m_operation.transacted || m_mdb.InTransaction();
    m_operation.doomed.clear();
    m_operation.nameLookedUp = false;
    m_operation.readAgain = false;
    m_operation.changed.clear();
    m_operation.rowsBefore.clear();
    m_operation.pld.reset();
    // What an earlier operation met says nothing of this one.
    m_lastError.clear();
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
        if (!keep && m_operation.doomed.empty())
            m_operation.doomed = "a part of the operation failed; none of it was kept";
        return keep;
    }
    const std::string doomed = std::exchange(m_operation.doomed, {});
    if (m_operation.writesHeld) {
        m_operation.writesHeld = false;
        const std::unique_ptr<PldOperation> pld = std::move(m_operation.pld);
        const bool readAgain = std::exchange(m_operation.readAgain, false);
        lock.unlock();
        if (keep && !doomed.empty()) SetLastError(MakeError(Errc::Invalid, doomed));
        else if (keep && (!pld || Succeeded(CommitPld(pld->writes)))) return true;
        RollBackPld(pld.get(), readAgain);
        return false;
    }
    if (!m_operation.transacted) return keep;
    m_operation.transacted = false;
    ChangedRows changed = std::exchange(m_operation.changed, {});
    const auto rowsBefore = std::exchange(m_operation.rowsBefore, {});
    const bool open = m_mdb.IsOpen() && m_mdb.InTransaction();
    const bool committing = keep && doomed.empty() && open;
    // The rows as the operation made them, for a COMMIT that fails.
    const RowImages made = committing ? ImagesOf(changed) : RowImages{};
    if (keep && !doomed.empty()) SetLastError(MakeError(Errc::Invalid, doomed));
    else if (keep && !open)
        SetLastError(MakeError(Errc::Io, "the operation's transaction ended early; none of it was kept"));
    else if (committing && Succeeded(m_mdb.Exec("COMMIT"))) return true;
    if (m_mdb.InTransaction()) (void)m_mdb.Exec("ROLLBACK");
    lock.unlock();
    // A COMMIT whose fault came past its commit point (a sync after the journal was emptied) reports
    // a failure, yet the file holds the operation whole: then it was kept, as the rows read again say.
    return FollowRollback(changed, rowsBefore) && committing && ImagesOf(changed) == made;
}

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

void CObjDatabase::NoteMirroredChange(CObjDBTable& table, std::uint32_t key)
{
    std::lock_guard lock(m_operation.mutex);
    if (m_operation.depth > 0 && m_operation.transacted) m_operation.changed.emplace_back(&table, key);
}

bool CObjDatabase::IsDaoRowBeforeDue(CObjDBTable& table, std::uint32_t key)
{
    std::lock_guard lock(m_operation.mutex);
    if (m_operation.depth == 0 || !m_operation.transacted) return false;
    const auto kept = m_operation.rowsBefore.find(&table);
    return kept == m_operation.rowsBefore.end() || !kept->second.contains(key);
}

void CObjDatabase::KeepDaoRowBefore(CObjDBTable& table, std::uint32_t key, std::optional<MdbRow> row)
{
    std::lock_guard lock(m_operation.mutex);
    m_operation.rowsBefore[&table].try_emplace(key, std::move(row));
}

void CObjDatabase::NoteRowAdded(CObjDBTable& table, CDBRecord& row, std::uint32_t highestKeyBefore)
{
    std::lock_guard lock(m_operation.mutex);
    if (m_operation.pld) m_operation.pld->rows.NoteAdded(table, row, highestKeyBefore);
}

void CObjDatabase::DropRow(CObjDBTable& table, std::unique_ptr<CDBRecord> row)
{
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
    std::unique_ptr<PldOperation> dropped;
    std::lock_guard lock(m_operation.mutex);
    if (m_operation.depth == 0 || !m_operation.writesHeld) return;
    dropped = std::move(m_operation.pld);
    if (m_operation.doomed.empty()) m_operation.doomed = why;
}

bool CObjDatabase::FollowRollback(std::vector<std::pair<CObjDBTable*, std::uint32_t>> changed,
                                  const std::map<CObjDBTable*, CObjDBTable::DaoRowsBefore>& rowsBefore)
{
    static const CObjDBTable::DaoRowsBefore kNoneKept;
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    std::vector<std::uint32_t> keys;
    bool read = true;
    for (auto first = changed.begin(); first != changed.end();) {
        CObjDBTable* const table = first->first;
        keys.clear();
        for (; first != changed.end() && first->first == table; ++first) keys.push_back(first->second);
        const auto kept = rowsBefore.find(table);
        read = table->FollowDaoRows(keys, kept != rowsBefore.end() ? kept->second : kNoneKept) && read;
    }
    return read;
}

}  // namespace varnel
