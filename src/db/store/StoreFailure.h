// What a caller shows when the store refused one of its writes. The store itself shows nothing of a
// failed write (but for the one notice that another program changed the open ".pld" file); the
// operation that asked for the write says what failed, with the store's own words for why beneath.
#pragma once

#include "platform/Messages.h"
#include "platform/UserPrompt.h"

namespace varnel {

class CObjDatabase;
class CObjDBTable;

constexpr MessageId kMsgDatabaseError = 61246;  // "Database error!"
// Why a database file did not open: a version no conversion takes, a file cut short or zeroed.
constexpr MessageId kMsgUnsupportedVersion = 61368;
constexpr MessageId kMsgDamagedFile = 90003;

// Message `message` with the database's last error text beneath it.
MessageAnswer ShowStoreFailure(const CObjDatabase& database, MessageId message = kMsgDatabaseError);
// The same for a write into the table (only the message when the table belongs to no database).
MessageAnswer ShowStoreFailure(const CObjDBTable& table, MessageId message = kMsgDatabaseError);

}  // namespace varnel
