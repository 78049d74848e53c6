// WholeChange: one change of a database made whole or not at all by code that rearranges a table's
// index itself (a purge that renumbers every row after the ones it drops, in one pass over the index).
// It is an operation (StoreTransaction.h) whose rollback in a ".pld" database reads the file again,
// since the rows' own undo follows only the changes made through the tables' calls. Made inside
// another operation it joins it, whose rollback then reads the file again.
#pragma once

#include "db/store/StoreTransaction.h"

namespace varnel {

class CObjDatabase;

class WholeChange {
public:
    explicit WholeChange(CObjDatabase& database);

    // False, with the database's last error text saying why, when the change could not be kept; the
    // database then holds what it held before.
    bool Commit() { return m_transaction.Commit(); }

private:
    StoreTransaction m_transaction;
};

}  // namespace varnel
