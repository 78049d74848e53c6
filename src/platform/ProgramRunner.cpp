// The real runner: the program is spawned directly (an executable or a script with a "#!" line), so
// its name and arguments reach it unchanged whatever characters they hold; its exit is collected by a
// detached thread so that it leaves no zombie.
#include "platform/ProgramRunner.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

// The child gets this process's whole environment through posix_spawn.
extern char** environ;

namespace varnel {
namespace {

// The words of a program's command line, kept alive for posix_spawn.
class Argv {
public:
    // The program's path becomes argv[0], ahead of the arguments.
    Argv(const std::string& path, const std::vector<std::string>& arguments) : m_words{path}
    {
        m_words.insert(m_words.end(), arguments.begin(), arguments.end());
        // Pointers are taken only after all the words are in place, because inserting into m_words
        // may reallocate and move the strings; the object must not change while posix_spawn uses
        // them.
        for (std::string& word : m_words) m_pointers.push_back(word.data());
        m_pointers.push_back(nullptr);
    }
    char* const* Get() { return m_pointers.data(); }

private:
    std::vector<std::string> m_words;
    std::vector<char*> m_pointers;
};

// Spawns the program in `directory`; `searchPath` looks a bare name up in PATH.
Result<pid_t> Spawn(const std::string& directory, const std::string& path, const std::vector<std::string>& arguments,
                    bool searchPath)
{
    Argv argv(path, arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, which is why strerror takes
    // `failed`; every failure is reported as NotFound.
    const int failed = searchPath ? posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.Get(), environ)
                                  : posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.Get(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return MakeError(Errc::NotFound, "cannot start \"" + path + "\": " + std::strerror(failed), failed);
    return pid;
}

int WaitFor(pid_t pid)
{
    int status = 0;
    // The wait is retried when a signal interrupts it; any other waitpid failure ends the loop
    // with status still 0.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

class SpawningRunner final : public IProgramRunner {
public:
    Result<void> Start(const std::string& directory, const std::string& program,
                       const std::vector<std::string>& arguments) override
    {
        // A bare name is taken from `directory`, not looked up in PATH: "tool" in "/data" runs
        // "/data/tool".
        const std::string path = program.find('/') == std::string::npos ? directory + "/" + program : program;
        auto pid = Spawn(directory, path, arguments, false);
        if (!pid) return pid.GetError();
        // Start returns without waiting; the detached thread only reaps the child, and its exit
        // status is thrown away.
        std::thread([pid = *pid] { (void)WaitFor(pid); }).detach();
        return {};
    }

    Result<int> Run(const std::string& directory, const std::string& program,
                    const std::vector<std::string>& arguments) override
    {
        // Unlike Start, Run looks a bare name up in PATH and blocks until the program ends.
        auto pid = Spawn(directory, program, arguments, true);
        if (!pid) return pid.GetError();
        const int status = WaitFor(*pid);
        // A child ended by a signal has no exit code, so it is reported as an error.
        if (!WIFEXITED(status)) return MakeError(Errc::Io, "\"" + program + "\" ended by a signal");
        return WEXITSTATUS(status);
    }
};

SpawningRunner& Spawning()
{
    static SpawningRunner spawning;
    return spawning;
}

// While this is null, StartProgram and RunProgram use the spawning runner.
std::atomic<IProgramRunner*> g_runner{nullptr};

}  // namespace

// Returns the runner it replaces so that the caller can put it back; the runner is not owned here
// and must stay alive while installed.
IProgramRunner* SetProgramRunner(IProgramRunner* runner) { return g_runner.exchange(runner); }

std::string GetProgramPath()
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    // Reads the link that Linux keeps for the running executable; any failure gives an empty
    // string.
    return error ? std::string() : path.string();
}

Result<void> StartProgram(const std::string& directory, const std::string& program,
                          const std::vector<std::string>& arguments)
{
    // The runner is loaded once, so this call keeps using it even if another thread swaps it
    // meanwhile.
    IProgramRunner* runner = g_runner.load();
    return (runner != nullptr ? *runner : Spawning()).Start(directory, program, arguments);
}

Result<int> RunProgram(const std::string& directory, const std::string& program,
                       const std::vector<std::string>& arguments)
{
    IProgramRunner* runner = g_runner.load();
    return (runner != nullptr ? *runner : Spawning()).Run(directory, program, arguments);
}

}  // namespace varnel
