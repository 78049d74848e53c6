/*
 * Opens the store operation first, then marks the database to reread on rollback.
 */
#include "db/store/WholeChange.h"

#include "db/store/ObjDatabase.h"

namespace varnel {

WholeChange::WholeChange(CObjDatabase& database) : m_transaction(database) { database.ReadAgainOnRollback(); }

}  // namespace varnel
