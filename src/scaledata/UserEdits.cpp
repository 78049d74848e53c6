/*
 * Helpers that finish a user's edit of a scale-data table. The logging marks each add, update or
 * delete as a user edit. A deletion is logged, and the scales asked to delete the key, only after
 * the store has kept the deletion.
 */
#include "scaledata/UserEdits.h"

#include "db/store/StoreFailure.h"
#include "db/store/StoreTransaction.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluEditMessages.h"

namespace varnel {

void LogUserEdit(CDBComTb& table, std::uint32_t key, bool created)
{
    if (created) table.LogRecordAdded(key, kMsgUserEditOperation, {}, false);
    else table.LogRecordUpdated(key, kMsgUserEditOperation, {}, false);
}

void QueueAndLogUserEdit(CDBComTb& table, std::uint32_t key, bool created)
{
    (void)table.QueueKeySend(key, false);
    LogUserEdit(table, key, created);
}

bool DeleteUserEdit(CDBComTb& table, std::uint32_t key, const std::function<bool()>& alongside)
{
    CObjDatabase* database = table.GetDatabase();
    // The row is deleted first; alongside runs only when that succeeded, and an empty alongside
    // counts as done.
    const auto deletes = [&] { return table.DeleteKey(key) && (!alongside || alongside()); };
    if (database == nullptr || !StoreAsOneOperation(*database, deletes)) {
        ShowStoreFailure(table);
        return false;
    }
    table.LogRecordDeleted(key, kMsgUserEditOperation, false);
    if (!table.QueueDeletedKey(key, false)) ShowMessage(kMsgDeletedNotQueued);
    return true;
}

}  // namespace varnel
