// The ".mdb" side of a purge from the front of a table numbered 1, 2, 3 ...: its first rows dropped and
// the rest renumbered from 1 in one change of the record set, instead of a delete or key change per
// row. The table's records are left to the caller.
#pragma once

#include <cstdint>

namespace varnel {

class CObjDBTable;

// Drops the rows of keys 1 to `count` of a table whose rows are keyed 1 to `rows`, and moves the
// others' keys down by `count`; all or nothing. Done, with nothing changed, when the table has no
// record set or its database is read-only, as the row mirrors are. On failure SQLite's message is the
// database's last error text.
bool DaoDropFrontRows(CObjDBTable& table, std::uint32_t count, std::uint32_t rows);

}  // namespace varnel
