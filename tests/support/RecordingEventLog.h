// An event log for tests: it keeps the lines written to it.
#pragma once

#include "db/site/EventLog.h"

#include <string>
#include <vector>

namespace varnel::test {

class RecordingEventLog final : public IEventLog {
public:
    void WriteEvent(std::uint16_t, std::string_view text) const override { m_lines.emplace_back(text); }
    void WriteToPluUpdateLog(const CPluDefRec&) const override {}
    std::string GetPosUpdateFile() const override { return {}; }
    void SetInvalidRecordFlag(std::uint32_t) override {}
    std::uint32_t GetInvalidRecordFlag() const override { return 0; }
    mutable std::vector<std::string> m_lines;
};

}  // namespace varnel::test
