// Timed tasks as systemd user timers: the units are plain files of ours, so a task is read back
// from them, and systemctl only loads and starts what is written.
#include "platform/AtomicReplace.h"
#include "platform/ProgramRunner.h"
#include "platform/TaskScheduler.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace varnel {
namespace {

// Every unit name starts with this, so the task's files are told apart from the user's other
// units.
constexpr std::string_view kPrefix = "varnel-";

// Bytes below 0x20 and DEL. A newline in a value would begin a new line of the unit file, so
// WriteUnits and QuoteWord refuse such text.
bool HasControl(std::string_view text)
{
    return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// A unit setting's value: systemd reads "%" as the start of a specifier.
std::string Specifiers(std::string_view value)
{
    std::string out;
    for (const char c : value) {
        out += c;
        // Example: "50% done" becomes "50%% done", which systemd reads back as "50% done".
        if (c == '%') out += '%';
    }
    return out;
}

std::string Unspecifiers(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        out += value[i];
        // Undoes Specifiers: "50%%" gives "50%", and a lone '%' is kept as it is.
        if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%') ++i;
    }
    return out;
}

// The words of an ExecStart line as QuoteWord writes them.
std::vector<std::string> SplitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quoted word runs to its closing quote and an unquoted one to the next space. Example:
        // "/bin/run" "50%%" "a\"b" gives /bin/run, 50% and a"b.
        const bool quoted = line[i] == '"';
        if (quoted) ++i;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted ? c == '"' : c == ' ') {
                // Steps past the closing quote or space, so the next word starts after it.
                ++i;
                break;
            }
            if (c == '\\' && i + 1 < line.size()) {
                // A backslash takes the next character as it is, which undoes QuoteWord's escaping
                // of '\' and '"'.
                word += line[++i];
            } else if ((c == '%' || c == '$') && i + 1 < line.size() && line[i + 1] == c) {
                word += c;
                ++i;
            } else {
                word += c;
            }
        }
        words.push_back(std::move(word));
    }
    return words;
}

// The value of `key` in a unit file's text; none when it is absent.
std::optional<std::string> Setting(std::string_view text, std::string_view key)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // The key must be followed directly by '=', so "OnCalendarX=1" and "OnCalendar =1" do not
        // match. Sections are not told apart, and the first matching line in the text wins.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
            return std::string(line.substr(key.size() + 1));
        // On a last line without a newline, end is the text's size, so start passes it and the
        // loop ends.
        start = end + 1;
    }
    return std::nullopt;
}

Result<void> WriteText(IFileSystem& fs, const std::string& path, const std::string& text)
{
    return ReplaceFile(fs, path, [&](IFile& file) { return WriteBytes(file, text.data(), text.size()); });
}

}  // namespace

SystemdTimerTasks::SystemdTimerTasks(IFileSystem& fs, std::string unitDirectory)
    : m_fs(fs), m_unitDirectory(std::move(unitDirectory))
{
}

std::string SystemdTimerTasks::DefaultUnitDirectory()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The same rule as SiteDirectory: only an absolute XDG_CONFIG_HOME is used, otherwise HOME's
    // .config.
    if (config != nullptr && config[0] == '/') return std::string(config) + "/systemd/user";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config/systemd/user";
}

std::string SystemdTimerTasks::UnitName(const std::string& task)
{
    std::string name(kPrefix);
    for (std::size_t i = 0; i < task.size(); ++i) {
        const auto c = static_cast<unsigned char>(task[i]);
        // Letters, digits, ':' and '_' are kept, and '.' too unless it comes first. '/' becomes
        // '-', and any other byte, '-' among them, becomes \xNN. Example: "daily backup" gives
        // "varnel-daily\x20backup", and "a-b" gives "varnel-a\x2db", which keeps it apart from
        // "a/b" ("varnel-a-b").
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
                           c == '_' || (c == '.' && i > 0);
        if (c == '/') {
            name += '-';
        } else if (plain) {
            name += static_cast<char>(c);
        } else {
            char escaped[5];
            // Five bytes hold the four characters of "\xNN" and the terminating NUL.
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            name += escaped;
        }
    }
    return name;
}

Result<std::string> SystemdTimerTasks::QuoteWord(const std::string& word)
{
    if (HasControl(word)) return MakeError(Errc::Invalid, "a command word holds a control character");
    std::string quoted = "\"";
    for (const char c : word) {
        if (c == '\\' || c == '"') quoted += '\\';
        // Example: the word a"b%$ becomes "a\"b%%$$": the backslash protects the quote, a doubled
        // '%' is no specifier, and a doubled '$' is not expanded as a variable. SplitWords undoes
        // all three.
        if (c == '%' || c == '$') quoted += c;
        quoted += c;
    }
    return quoted + "\"";
}

std::string SystemdTimerTasks::TimerPath(const std::string& name) const
{
    return m_unitDirectory + "/" + UnitName(name) + ".timer";
}

std::string SystemdTimerTasks::ServicePath(const std::string& name) const
{
    return m_unitDirectory + "/" + UnitName(name) + ".service";
}

bool SystemdTimerTasks::TaskExists(const std::string& name) { return m_fs.Exists(TimerPath(name)); }

Result<void> SystemdTimerTasks::WriteUnits(const std::string& name, const TaskSpec& spec)
{
    // The program must be an absolute path and the calendar non-empty. The arguments are not
    // checked here, since QuoteWord refuses each bad word in the loop below.
    if (name.empty() || HasControl(name) || HasControl(spec.comment) || HasControl(spec.workingDirectory) ||
        HasControl(spec.calendar) || spec.calendar.empty() || !spec.program.starts_with('/'))
        return MakeError(Errc::Invalid, "the task \"" + name + "\" cannot be written as a unit");
    std::string command;
    for (const std::string& word : [&] {
             std::vector<std::string> words{spec.program};
             words.insert(words.end(), spec.arguments.begin(), spec.arguments.end());
             return words;
         }()) {
        auto quoted = QuoteWord(word);
        if (!quoted) return quoted.GetError();
        // Words are joined by single spaces, the separator SplitWords expects.
        command += (command.empty() ? "" : " ") + *quoted;
    }
    const std::string description = "Description=" + Specifiers(spec.comment) + "\n";
    const std::string service = "[Unit]\n" + description + "\n[Service]\nType=oneshot\nWorkingDirectory=" +
                                Specifiers(spec.workingDirectory) + "\nExecStart=" + command + "\n";
    // The timer names its service through Unit=, and WantedBy= is what makes "enable" link the
    // timer into timers.target.wants, the link DeleteTask removes.
    const std::string timer = "[Unit]\n" + description + "\n[Timer]\nOnCalendar=" + spec.calendar + "\nUnit=" +
                              UnitName(name) + ".service\n\n[Install]\nWantedBy=timers.target\n";
    // The directory of a user who never had a unit of their own.
    std::error_code failed;
    std::filesystem::create_directories(m_unitDirectory, failed);
    if (failed) return MakeError(Errc::Io, "cannot make \"" + m_unitDirectory + "\": " + failed.message());
    // Recorded before anything is written, since the timer file is what TaskExists looks for and
    // the writes below may create it.
    const bool hadTimer = TaskExists(name);
    // The service goes first and the timer last, so the timer, by which a task is found, exists
    // only once its service is written.
    auto written = WriteText(m_fs, ServicePath(name), service);
    if (written) written = WriteText(m_fs, TimerPath(name), timer);
    // A new task is written whole or not at all: a service without its timer is one nothing deletes.
    if (!written && !hadTimer)
        for (const std::string& path : {TimerPath(name), ServicePath(name)})
            if (m_fs.Exists(path)) (void)m_fs.Remove(path);
    return written;
}

Result<void> SystemdTimerTasks::Systemctl(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{"--user"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Run from "/"; a program that cannot be run passes on its own error, and a non-zero exit
    // becomes Unsupported.
    auto ran = RunProgram("/", "systemctl", words);
    if (!ran) return ran.GetError();
    if (*ran != 0) return MakeError(Errc::Unsupported, "systemctl --user " + arguments.front() + " failed");
    return {};
}

bool SystemdTimerTasks::UserManagerRuns()
{
    const auto answered = RunProgram("/", "systemctl", {"--user", "show-environment"});
    // show-environment succeeds only when a user manager answers, which makes it a probe for one.
    return answered && *answered == 0;
}

Result<void> SystemdTimerTasks::CreateTask(const std::string& name, const TaskSpec& spec)
{
    // Write, then reload so the manager reads the new files, then enable and start the timer. An
    // existing task's files are rewritten in place by the same steps.
    if (auto written = WriteUnits(name, spec); !written) return written;
    if (auto loaded = Systemctl({"daemon-reload"}); !loaded) return loaded;
    return Systemctl({"enable", "--now", UnitName(name) + ".timer"});
}

Result<TaskSpec> SystemdTimerTasks::GetTaskInfo(const std::string& name)
{
    auto timer = ReadTextFile(m_fs, TimerPath(name));
    if (!timer) return timer.GetError();
    auto service = ReadTextFile(m_fs, ServicePath(name));
    if (!service) return service.GetError();
    // Only OnCalendar and ExecStart are required. A missing working directory or description reads
    // back as empty.
    const auto calendar = Setting(*timer, "OnCalendar");
    const auto command = Setting(*service, "ExecStart");
    if (!calendar || !command) return MakeError(Errc::Corrupt, "the units of \"" + name + "\" are not Varnel's");
    TaskSpec spec;
    // Kept as read: WriteUnits writes the calendar without doubling '%', so there is nothing to
    // undo.
    spec.calendar = *calendar;
    std::vector<std::string> words = SplitWords(*command);
    if (!words.empty()) {
        spec.program = words.front();
        spec.arguments.assign(words.begin() + 1, words.end());
    }
    spec.workingDirectory = Unspecifiers(Setting(*service, "WorkingDirectory").value_or(""));
    spec.comment = Unspecifiers(Setting(*service, "Description").value_or(""));
    return spec;
}

Result<void> SystemdTimerTasks::DeleteTask(const std::string& name)
{
    if (!TaskExists(name)) return MakeError(Errc::NotFound, "there is no task \"" + name + "\"");
    const std::string timer = UnitName(name) + ".timer";
    // Without a user manager there is nothing running to stop, and the files go all the same. With one,
    // a timer it could not stop would go on running with its files gone: the task stays as it is.
    if (auto stopped = Systemctl({"disable", "--now", timer}); !stopped && UserManagerRuns())
        return MakeError(stopped.GetError().code,
                         "the timer \"" + timer + "\" could not be stopped (" + stopped.GetError().message + ")");
    // What stays behind of the files now is never started again: the timer is disabled, and a stopped
    // unit the manager still holds goes at its next reload.
    const std::string wanted = m_unitDirectory + "/timers.target.wants/" + timer;
    // The link goes even when disabling failed without a user manager, so no enable link stays
    // behind.
    if (m_fs.Exists(wanted)) (void)m_fs.Remove(wanted);
    // Only the timer's removal decides the result; once it is gone, TaskExists reports the task as
    // deleted, and the service's removal is best effort.
    if (auto removed = m_fs.Remove(TimerPath(name)); !removed) return removed;
    if (m_fs.Exists(ServicePath(name))) (void)m_fs.Remove(ServicePath(name));
    (void)Systemctl({"daemon-reload"});
    return {};
}

Result<void> SystemdTimerTasks::EditTask(const std::string& name, const std::string& calendar)
{
    // Checked before the units are read, so a rejected expression leaves the files as they are.
    if (!IsCalendarValid(calendar)) return MakeError(Errc::Invalid, "\"" + calendar + "\" is no calendar expression");
    auto spec = GetTaskInfo(name);
    if (!spec) return spec.GetError();
    spec->calendar = calendar;
    // The other settings come back from the files and are rewritten together with the new
    // calendar.
    return CreateTask(name, *spec);
}

bool SystemdTimerTasks::IsCalendarValid(const std::string& calendar)
{
    if (calendar.empty() || HasControl(calendar)) return false;
    // systemd-analyze exits with 0 only for a calendar expression it can parse.
    const auto checked = RunProgram("/", "systemd-analyze", {"calendar", calendar});
    return checked && *checked == 0;
}

}  // namespace varnel
