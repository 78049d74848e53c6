// A program runner for tests: records each program it was asked to start or run, installed for the
// test's lifetime; it can be told to fail, and what runs answers the exit status it is given (or, when
// set, what `answer` says of the words).
#pragma once

#include "platform/ProgramRunner.h"

#include <functional>
#include <string>
#include <vector>

namespace varnel::test {

class RecordingProgramRunner final : public IProgramRunner {
public:
    struct Started {
        std::string directory;
        std::string program;
        std::vector<std::string> arguments;
    };

    RecordingProgramRunner() : m_previous(SetProgramRunner(this)) {}
    ~RecordingProgramRunner() override { SetProgramRunner(m_previous); }
    RecordingProgramRunner(const RecordingProgramRunner&) = delete;
    RecordingProgramRunner& operator=(const RecordingProgramRunner&) = delete;

    Result<void> Start(const std::string& directory, const std::string& program,
                       const std::vector<std::string>& arguments) override
    {
        m_started.push_back({directory, program, arguments});
        if (m_fail) return MakeError(Errc::NotFound, "cannot start \"" + program + "\"");
        return {};
    }

    Result<int> Run(const std::string& directory, const std::string& program,
                    const std::vector<std::string>& arguments) override
    {
        m_ran.push_back({directory, program, arguments});
        if (m_fail) return MakeError(Errc::NotFound, "cannot start \"" + program + "\"");
        return m_answer ? m_answer(program, arguments) : m_exitStatus;
    }

    std::vector<Started> m_started;
    std::vector<Started> m_ran;
    bool m_fail = false;
    int m_exitStatus = 0;
    std::function<int(const std::string& program, const std::vector<std::string>& arguments)> m_answer;

private:
    IProgramRunner* m_previous;
};

}  // namespace varnel::test
