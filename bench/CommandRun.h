// Running a command to its end from a benchmark: its standard output, exit status, wall time and the
// processor time it took itself.
#pragma once

#include "AgainstReference.h"

#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace varnel::bench {

struct CommandRun {
    double wall = 0;
    double cpu = 0;
    int status = -1;
    std::string output;
};

// Starts the command (looked up on the PATH) with its standard output on a pipe (standard error stays
// the bench's); its pid, or none.
inline std::optional<pid_t> StartCommand(const std::vector<std::string>& words, int& output)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (failed != 0) {
        ::close(pipeEnds[0]);
        return std::nullopt;
    }
    output = pipeEnds[0];
    return pid;
}

inline CommandRun RunCommand(const std::vector<std::string>& words)
{
    CommandRun run;
    const auto start = Clock::now();
    int output = -1;
    const std::optional<pid_t> pid = StartCommand(words, output);
    if (!pid) return run;
    char chunk[256];
    for (ssize_t got = 0; (got = ::read(output, chunk, sizeof chunk)) > 0;) run.output.append(chunk, static_cast<std::size_t>(got));
    ::close(output);
    int status = 0;
    rusage usage{};
    if (::wait4(*pid, &status, 0, &usage) != *pid) return run;
    run.wall = SecondsSince(start);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace varnel::bench
