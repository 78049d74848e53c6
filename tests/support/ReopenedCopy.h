// What a fresh open would find of a ".pld" or ".mdb" file that a database holds open: the file and its
// rollback journal copied together under a new name beside them, for another database to open while the first
// keeps its lock on the original. And the other way round, a file copied in as new, without the journal an
// earlier run left beside the target.
#pragma once

#include <string>

namespace varnel::test {

// Copies the file at `path`, and its journal when there is one, to "<name>.reopened.<extension>" (and
// its journal name); returns the copy's path. An earlier copy is replaced.
std::string CopyAsLeft(const std::string& path);

// Copies `from` over `to` and removes the journals beside `to`: a journal an earlier run left there (a
// failed commit's or compaction's) would be rolled back into the new copy by its next open.
void CopyAsNew(const std::string& from, const std::string& to);

}  // namespace varnel::test
