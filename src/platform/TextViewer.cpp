// The desktop's text viewer, started as a program of its own with the file as its one argument. No
// shell is involved, so a path with blanks or shell characters reaches the viewer unchanged. A viewer
// that cannot start, or ends at once with a failure (the desktop's opener finding nothing to show a
// text file with), is an error: the program with windows then shows the file itself, the others tell
// the user.
#include "platform/TextViewer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace varnel {
namespace {

// How long the viewer may take to fail: a desktop opener that finds nothing to show the file with ends
// within it; one still running by then is showing the file (or is the viewer itself).
constexpr std::chrono::seconds kViewerStartTime{2};

// The viewer's exit, once its collector has seen it.
struct ViewerExit {
    std::mutex lock;
    std::condition_variable ended;
    std::optional<int> status;
};

std::string NoViewerText(const std::string& path, const std::string& program, const std::string& why)
{
    return "No text viewer could show \"" + path + "\": \"" + program + "\" " + why +
           ". Set VARNEL_VIEWER to a program that shows text files.";
}

class DesktopTextViewer final : public ITextViewer {
public:
    Result<void> Show(const std::string& path) override { return ShowInDesktopViewer(path); }
};

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

std::atomic<ITextViewer*> g_viewer{nullptr};

}  // namespace

ITextViewer* SetTextViewer(ITextViewer* viewer) { return g_viewer.exchange(viewer); }

Result<void> OpenInTextViewer(const std::string& path)
{
    static DesktopTextViewer desktop;
    ITextViewer* viewer = g_viewer.load();
    return (viewer != nullptr ? *viewer : desktop).Show(path);
}

Result<void> ShowInDesktopViewer(const std::string& path)
{
    const char* chosen = std::getenv("VARNEL_VIEWER");
    std::string program = IsSet(chosen) ? chosen : "xdg-open";
    std::string argument = path;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0)
        return MakeError(
            Errc::NotFound,
            NoViewerText(path, program, std::string("could not be started (") + std::strerror(failed) + ")"),
            failed);
    // The viewer runs on after we return; its exit is collected so that it leaves no zombie.
    auto exit = std::make_shared<ViewerExit>();
    std::thread([pid, exit] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        const std::lock_guard lock(exit->lock);
        exit->status = status;
        exit->ended.notify_all();
    }).detach();
    std::unique_lock lock(exit->lock);
    if (!exit->ended.wait_for(lock, kViewerStartTime, [&exit] { return exit->status.has_value(); })) return {};
    if (WIFEXITED(*exit->status) && WEXITSTATUS(*exit->status) == 0) return {};
    const int code = WIFEXITED(*exit->status) ? WEXITSTATUS(*exit->status) : -1;
    return MakeError(Errc::Io, NoViewerText(path, program, "ended with status " + std::to_string(code)));
}

bool IsDesktopViewerChosen()
{
    return IsSet(std::getenv("VARNEL_VIEWER")) || IsSet(std::getenv("XDG_CURRENT_DESKTOP"));
}

}  // namespace varnel
