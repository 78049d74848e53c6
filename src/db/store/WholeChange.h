// WholeChange: one change of a database made whole or not at all. In an ".mdb" database it is one
// transaction. In a ".pld" file the change is made in memory only (the file is left alone meanwhile)
// and the file is then replaced whole by the database's new image (a new file renamed over it), so
// the file never holds half of it; a change that fails, or is not committed, reads the file back into
// memory. A WholeChange made inside another joins it: the outer one writes the file.
#pragma once

#include "db/store/StoreTransaction.h"

namespace varnel {

class CObjDatabase;

class WholeChange {
public:
    explicit WholeChange(CObjDatabase& database);
    WholeChange(const WholeChange&) = delete;
    WholeChange& operator=(const WholeChange&) = delete;
    // Reads the file back when the change was not committed. Only a failed allocation can escape that
    // read, and it ends the program here as anywhere else.
    ~WholeChange();  // NOLINT(bugprone-exception-escape)

    // False, with the database's last error text saying why, when the change could not be kept; the
    // database then holds what it held before.
    bool Commit();

private:
    CObjDatabase& m_database;
    StoreTransaction m_transaction;
    bool m_inMemory;
    bool m_ended = false;
};

}  // namespace varnel
