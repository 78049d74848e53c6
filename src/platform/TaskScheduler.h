// Timed tasks: a program that the system starts by itself at the times of a calendar expression
// ("2024-06-01 08:00:00", "*-*-* 08:00:00", "Mon,Fri *-*-* 08:00:00"), even while Varnel is not
// running. The one service behind it is the user's systemd manager (SystemdTimerTasks).
#pragma once

#include "platform/FileSystem.h"
#include "platform/Result.h"

#include <string>
#include <vector>

namespace varnel {

struct TaskSpec {
    std::string program;  // an absolute path
    std::vector<std::string> arguments;
    std::string workingDirectory;
    std::string comment;
    std::string calendar;
    bool operator==(const TaskSpec&) const = default;
};

class ITaskScheduler {
public:
    virtual ~ITaskScheduler() = default;
    virtual bool TaskExists(const std::string& name) = 0;
    // Makes the task, or updates one of that name in place, and sets it going.
    virtual Result<void> CreateTask(const std::string& name, const TaskSpec& spec) = 0;
    virtual Result<TaskSpec> GetTaskInfo(const std::string& name) = 0;
    // An error when there is no such task or it cannot be removed.
    virtual Result<void> DeleteTask(const std::string& name) = 0;
    // Gives the task a new calendar, refused unless IsCalendarValid.
    virtual Result<void> EditTask(const std::string& name, const std::string& calendar) = 0;
    virtual bool IsCalendarValid(const std::string& calendar) = 0;
};

// Each task is a timer and a service unit of the user's systemd manager, written into
// `unitDirectory`, named "varnel-" + the task name as systemd escapes it. The units are loaded and
// the timer enabled with `systemctl --user`, run through the program runner; where no user manager
// runs, the units stay written and CreateTask fails. DeleteTask removes the units of a timer that no
// manager runs; one that a running manager cannot stop stays, and DeleteTask fails.
class SystemdTimerTasks final : public ITaskScheduler {
public:
    SystemdTimerTasks(IFileSystem& fs, std::string unitDirectory);

    // $XDG_CONFIG_HOME/systemd/user, or ~/.config/systemd/user.
    static std::string DefaultUnitDirectory();
    // "varnel-" and the name escaped: "/" as "-", bytes other than letters, digits, ":", "_" and "."
    // (and a leading ".") as "\xNN".
    static std::string UnitName(const std::string& task);
    // A word of a unit's command line: quoted, with '\', '"', '%' and '$' escaped; none for a word
    // that holds a control character.
    static Result<std::string> QuoteWord(const std::string& word);

    bool TaskExists(const std::string& name) override;
    Result<void> CreateTask(const std::string& name, const TaskSpec& spec) override;
    Result<TaskSpec> GetTaskInfo(const std::string& name) override;
    Result<void> DeleteTask(const std::string& name) override;
    Result<void> EditTask(const std::string& name, const std::string& calendar) override;
    bool IsCalendarValid(const std::string& calendar) override;

    std::string TimerPath(const std::string& name) const;
    std::string ServicePath(const std::string& name) const;

private:
    Result<void> WriteUnits(const std::string& name, const TaskSpec& spec);
    Result<void> Systemctl(const std::vector<std::string>& arguments);
    // Whether the user's systemd manager answers.
    static bool UserManagerRuns();

    IFileSystem& m_fs;
    std::string m_unitDirectory;
};

}  // namespace varnel
