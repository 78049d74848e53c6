#include "scaledata/UserEdits.h"

#include "db/store/StoreFailure.h"
#include "platform/UserPrompt.h"

namespace varnel {

void LogUserEdit(CDBComTb& table, std::uint32_t key, bool created)
{
    if (created)
        table.LogRecordAdded(key, kMsgUserEdit, {}, false);
    else
        table.LogRecordUpdated(key, kMsgUserEdit, {}, false);
}

void QueueAndLogUserEdit(CDBComTb& table, std::uint32_t key, bool created)
{
    (void)table.QueueKeySend(key, false);
    LogUserEdit(table, key, created);
}

bool DeleteUserEdit(CDBComTb& table, std::uint32_t key)
{
    if (!table.QueueKeyDelete(key, false)) {
        ShowMessage(kMsgNotDeleted);
        return false;
    }
    if (!table.DeleteKey(key)) {
        ShowStoreFailure(table, kMsgNotDeletedFromDatabase);
        return false;
    }
    table.LogRecordDeleted(key, kMsgUserEdit, false);
    return true;
}

}  // namespace varnel
