// What a fresh open would find of a ".pld" or ".mdb" file that a database holds open: the file and its
// rollback journal copied together under a new name beside them, for another database to open while the
// first keeps its lock on the original.
#pragma once

#include <string>

namespace varnel::test {

// Copies the file at `path`, and its journal when there is one, to "<path>.reopened" (and its journal
// name); returns the copy's path. An earlier copy is replaced.
std::string CopyAsLeft(const std::string& path);

}  // namespace varnel::test
