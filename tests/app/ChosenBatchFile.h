// "Load Batch File" answered with one file, sent to the scales and not viewed.
#pragma once

#include "app/BatchFileCommand.h"

#include <string>

namespace varnel::test {

class ChosenBatchFile final : public IBatchFileWindows {
public:
    explicit ChosenBatchFile(std::string path) : m_path(std::move(path)) {}
    std::optional<BatchLoadChoice> ChooseBatchFile(const BatchLoadChoice&, bool) override
    {
        return BatchLoadChoice{m_path, false, true};
    }
    bool EditRecordContents(std::vector<CBatchRecordEntry>&) override { return true; }
    bool EditDepartmentContents(std::vector<CBatchFileInfo>&) override { return true; }

private:
    std::string m_path;
};

}  // namespace varnel::test
