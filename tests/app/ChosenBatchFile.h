// "Load Batch File" answered with one file, not viewed, and sent to the scales unless told otherwise.
#pragma once

#include "app/BatchFileCommand.h"

#include <string>

namespace varnel::test {

class ChosenBatchFile final : public IBatchFileWindows {
public:
    explicit ChosenBatchFile(std::string path, bool send = true) : m_path(std::move(path)), m_send(send) {}
    std::optional<BatchLoadChoice> ChooseBatchFile(const BatchLoadChoice&, bool) override
    {
        return BatchLoadChoice{m_path, false, m_send};
    }
    bool EditRecordContents(std::vector<CBatchRecordEntry>&) override { return true; }
    bool EditDepartmentContents(std::vector<CBatchFileInfo>&) override { return true; }

private:
    std::string m_path;
    bool m_send;
};

}  // namespace varnel::test
