// CSchedOp: one unit of work that a schedule item runs at its time and the automation interface runs
// directly (imports, exports, sends, production loads, compaction). Every run answers 0 or the
// message number of its failure; nothing is shown by the operation itself.
#pragma once

#include "platform/Messages.h"
#include "platform/Serializable.h"

#include <string>

namespace varnel {

class CVrn3Doc;

class CSchedOp : public CObject {
public:
    // What runs against the document's open database: 0 or a message number.
    virtual MessageId Execute(CVrn3Doc& document) = 0;
    // The operation code of the scheduler's operation combo (0 to 12).
    virtual int GetOpType() const = 0;
    // The text of the event log, the error reports and the item's dialog.
    virtual std::string GetDescription() const { return {}; }
    // Whether the scheduler starts the scale links around the run.
    virtual bool NeedsLinks() const { return true; }

protected:
    CSchedOp() = default;
    CSchedOp(const CSchedOp&) = default;
    CSchedOp& operator=(const CSchedOp&) = default;
};

// The file name part of a stored path, after its last separator ('/' or, in files written on
// Windows, '\').
std::string FileTitleOf(const std::string& path);

}  // namespace varnel
