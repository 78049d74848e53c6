// A save of a whole file that runs in a process of its own and halts where a kill -9 hurts most: its
// temporary file beside the target is written (or built by the database engine) and about to be
// synced and put in place. The test then kills the process, as a power cut or a killed program would,
// or lets the save go on while it opens the file itself.
#pragma once

#include "platform/FileSystem.h"

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>

namespace varnel::test {

class HaltedSave {
public:
    // Runs `save` in a child process over the real file system, halted at the first sync of a
    // temporary file it makes; returns once it halted there or ended without getting there.
    explicit HaltedSave(const std::function<bool(IFileSystem&)>& save);
    HaltedSave(const HaltedSave&) = delete;
    HaltedSave& operator=(const HaltedSave&) = delete;
    ~HaltedSave();

    // False when the save ended (or could not start) before it reached its temporary file's sync.
    bool Halted() const { return m_halted; }
    // Kills the process with SIGKILL and reaps it.
    void Kill();
    // Lets the save go on to its end; whether it ended in success.
    bool Finish();

private:
    pid_t m_pid = -1;
    int m_go = -1;      // the test's end of the pipe that lets the save go on
    int m_halts = -1;   // the test's end of the pipe that says the save halted
    bool m_halted = false;
};

// How many files stand beside `target` under the names of its replacements' temporary files
// ("<name>.tmp" and more).
std::size_t TempFilesBeside(const std::string& target);

}  // namespace varnel::test
