// The event-log lines that tell of a change of the database are written once the database keeps the
// change (CObjDatabase::WhenKept): at once after a write outside an operation, at the commit of one,
// and never for an operation that was rolled back.
#pragma once

#include <cstdint>
#include <string>

namespace varnel {

class CObjDatabase;
class IEventLog;

// Writes the line of `kind` (an EventKind) to `log` once `database` keeps the change it tells of; at
// once without a database.
void LogWhenKept(CObjDatabase* database, const IEventLog& log, std::uint16_t kind, std::string text);

}  // namespace varnel
