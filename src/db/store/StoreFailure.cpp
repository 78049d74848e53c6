/*
 * Shows a message's text with the database's last error text on a line beneath when there is any;
 * a table without a database gets the bare message.
 */
#include "db/store/StoreFailure.h"

#include "db/store/ObjDatabase.h"

#include <string>

namespace varnel {

MessageAnswer ShowStoreFailure(const CObjDatabase& database, MessageId message)
{
    std::string text(GetMessageText(message));
    if (const std::string& why = database.GetLastErrorText(); !why.empty()) text += "\n" + why;
    return ShowFormattedMessage(message, text);
}

MessageAnswer ShowStoreFailure(const CObjDBTable& table, MessageId message)
{
    if (const CObjDatabase* database = table.GetDatabase()) return ShowStoreFailure(*database, message);
    return ShowMessage(message);
}

}  // namespace varnel
