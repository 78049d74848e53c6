// "&Load Batch File..." (32881): a batch file chosen with its two options, read into the batch list,
// looked at and trimmed when the user asks to view it, and applied section by section:
//
//   choose (Cancel ends) -> load (61340) -> departments not installed listed (61380) -> nothing left
//   to load (61379) -> the contents dialogs when viewing (Cancel ends) -> apply every section, logged
//   -> 61342 when every section was applied, else 61340
#pragma once

#include "app/BatchFileList.h"

#include <optional>
#include <string>
#include <vector>

namespace varnel {

struct BatchLoadChoice {
    std::string path;
    bool viewContents = false;  // "View file contents?"
    bool send = true;           // "Transmit data to scales?"
};

class IBatchFileWindows {
public:
    virtual ~IBatchFileWindows() = default;
    // "Load Batch File" from `start`, "View file contents?" disabled when asked; none on Cancel.
    virtual std::optional<BatchLoadChoice> ChooseBatchFile(const BatchLoadChoice& start, bool viewDisabled) = 0;
    // "Batch File Contents" on a section's records; false on Cancel, which keeps them as they were.
    virtual bool EditRecordContents(std::vector<CBatchRecordEntry>& records) = 0;
    // "Batch File Contents - Departments" on the sections; false on Cancel.
    virtual bool EditDepartmentContents(std::vector<CBatchFileInfo>& sections) = 0;
};

// The command on the list; the message it ended with (0 when cancelled).
MessageId OnLoadBatchFile(CBatchFileList& list, IBatchFileWindows& windows, CVrn3Doc& document);

}  // namespace varnel
