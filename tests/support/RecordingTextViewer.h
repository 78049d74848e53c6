// A text viewer for tests: records the files it was asked to show, and fails to show them when told
// to; installed for the test's lifetime.
#pragma once

#include "platform/TextViewer.h"

#include <optional>
#include <string>
#include <vector>

namespace varnel::test {

class RecordingTextViewer final : public ITextViewer {
public:
    RecordingTextViewer() : m_previous(SetTextViewer(this)) {}
    ~RecordingTextViewer() override { SetTextViewer(m_previous); }
    RecordingTextViewer(const RecordingTextViewer&) = delete;
    RecordingTextViewer& operator=(const RecordingTextViewer&) = delete;

    Result<void> Show(const std::string& path) override
    {
        m_shown.push_back(path);
        if (m_failure) return MakeError(Errc::NotFound, *m_failure);
        return {};
    }

    std::vector<std::string> m_shown;
    std::optional<std::string> m_failure;  // set: no viewer shows the file, with this text

private:
    ITextViewer* m_previous;
};

}  // namespace varnel::test
