/*
 * Writes an event-log line once the database keeps the change it tells of, or at once when there
 * is no database.
 */
#include "db/plu/KeptChangeLog.h"

#include "db/site/EventLog.h"
#include "db/store/ObjDatabase.h"

#include <utility>

namespace varnel {

void LogWhenKept(CObjDatabase* database, const IEventLog& log, std::uint16_t kind, std::string text)
{
    if (database == nullptr) {
        log.WriteEvent(kind, text);
        return;
    }
    // The text is moved into the callback. The log is captured by reference, so it has to live
    // until the change is kept.
    database->WhenKept([&log, kind, text = std::move(text)] { log.WriteEvent(kind, text); });
}

}  // namespace varnel
