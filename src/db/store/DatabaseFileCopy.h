// A copy of a database file made before the file is opened (a dated backup, the writable copy of a
// read-only file): it holds the file as its next open would find it, never part of a change.
#pragma once

#include "platform/FileSystem.h"
#include "platform/Result.h"

#include <string>

namespace varnel {

// Copies the file at `from` to `to` (replaced whole, its own rollback journal removed first). A
// ".pld" file whose rollback journal keeps a change that was cut short is copied with that change
// undone; the file and its journal are left as they are, for its open to settle. Refused, saying why,
// when the journal does not fit the file: only its open may ask which of the two is right.
Result<void> CopyDatabaseFile(IFileSystem& fs, const std::string& from, const std::string& to);

}  // namespace varnel
