// CSchedOp: one unit of work that a schedule item runs at its time and the automation interface runs
// directly (imports, exports, sends, production loads, compaction). Every run answers 0 or the
// message number of its failure; nothing is shown by the operation itself.
#pragma once

#include "platform/Messages.h"
#include "platform/Serializable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace varnel {

class CVrn3Doc;

class CSchedOp : public CObject {
public:
    // What a run answers that could not start (no site to run on): the base operation's failure,
    // which names no message.
    static constexpr std::uint32_t kNotRun = 1;

    // An operation without settings stores nothing of its own.
    void Serialize(CArchive& /*ar*/) override {}
    // Lets the user set the operation up in its own dialog: true when settings were taken.
    virtual bool Edit() { return false; }
    // What runs against the document's open database: 0 or a message number.
    virtual MessageId Execute(CVrn3Doc& document) = 0;
    // The operation code of the scheduler's operation combo (0 to 12).
    virtual int GetOpType() const = 0;
    // The text of the event log, the error reports and the item's dialog.
    virtual std::string GetDescription() const { return {}; }
    // Whether the scheduler starts the scale links around the run.
    virtual bool NeedsLinks() const { return true; }

    // A new operation of the same code with the same settings (codes 7 and 8 by their code); none
    // for none or a code outside 0 to 12. The item's dialog edits such a copy, so Cancel changes
    // nothing.
    static std::unique_ptr<CSchedOp> Duplicate(const CSchedOp* op);
    // A new operation of the code with its first settings; none for a code outside 0 to 12.
    static std::unique_ptr<CSchedOp> Create(int code);

    // A failed run: the line "<local date and time>   Error: <description> - <error>" appended to the
    // log file (skipped when it does not open), the event log's line 20527, and the site's program
    // "ReportError" of the working directory started with "<description> - <error>" as its one
    // argument ("sh ReportError.sh" with it when only that script is there). Nothing goes through a
    // shell, so no text of a description or error can run as a command.
    void ReportError(const std::string& logFile, const std::string& errorText) const;
    // The event log's line alone.
    static void LogError(const std::string& errorText);

protected:
    CSchedOp() = default;
    CSchedOp(const CSchedOp&) = default;
    CSchedOp& operator=(const CSchedOp&) = default;
};

// The file name part of a stored path, after its last separator ('/' or, in files written on
// Windows, '\').
std::string FileTitleOf(const std::string& path);

}  // namespace varnel
