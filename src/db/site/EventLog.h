// Where the tables, the records and the links report what they did: the event log, the PLU update
// log, the POS update file and the flag that tells an importer that records were refused for their
// numbers. The main frame answers for them; there is always one, so no line is ever dropped for want
// of a receiver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

class CPluDefRec;

// The kinds of event line and their tags.
enum EventKind : std::uint16_t {
    EventAdded = 0,         // "A", when LogAdditions
    EventUpdated = 1,       // "U ", when LogUpdates
    EventDeleted = 2,       // "D ", when LogDeletions
    EventGeneral = 3,       // "G ", when LogGeneral
    EventImport = 4,        // "I ", when LogUpdates
    EventPriceChange = 5,   // "P ", when LogUpdates
    EventContinuation = 6,  // no date and no tag, always: more text of the line before
};

class IEventLog {
public:
    virtual ~IEventLog() = default;

    // Writes an event-log line of `kind` (an EventKind).
    virtual void WriteEvent(std::uint16_t kind, std::string_view text) const = 0;
    // Appends the PLU to the PLU update log when that log is on.
    virtual void WriteToPluUpdateLog(const CPluDefRec& row) const = 0;
    // The POS update file the PLU table appends its changed PLUs to (the event log's setting, kept
    // with the site setup); empty while none is chosen.
    virtual std::string GetPosUpdateFile() const = 0;
    // Set to 1 when a record is refused for its number or a PLU number that is not allowed; importers
    // clear it first and tell the user when it is set afterwards.
    virtual void SetInvalidRecordFlag(std::uint32_t flag) = 0;
    virtual std::uint32_t GetInvalidRecordFlag() const = 0;
};

}  // namespace varnel
