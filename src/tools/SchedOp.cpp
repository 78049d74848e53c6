/*
 * Reports scheduler operations' failures and holds the one site that every operation runs against.
 * A process-wide atomic pointer holds the site without owning it, and SetSchedOpSite swaps it and
 * returns the one it replaced, so nested scopes can put the old one back. ReportError appends a
 * time-stamped line to the item's log file, writes the event log line, then starts the working
 * directory's report program with the report as its argument. SchedOpBusy shows the site's wait
 * cursor for as long as it lives.
 */
#include "tools/SchedOp.h"

#include "app/DocumentHost.h"
#include "app/MainFrame.h"
#include "platform/LocalTime.h"
#include "platform/OleDate.h"
#include "platform/ProgramRunner.h"
#include "tools/SchedOpSite.h"

#include <atomic>

namespace varnel {
namespace {

constexpr MessageId kMsgSchedulerError = 20527;  // "Scheduler operation error = "
constexpr std::string_view kReportProgram = "ReportError";
constexpr std::string_view kReportScript = "ReportError.sh";
constexpr const char* kShell = "/bin/sh";

// Readers load it and SetSchedOpSite exchanges it, so a reader sees either the old site or the new
// one.
std::atomic<SchedOpSite*> g_site{nullptr};

void AppendLine(IFileSystem& fs, const std::string& path, const std::string& line)
{
    // A log file that cannot be opened skips the line without any failure.
    auto opened = fs.Open(path, FileAccess::OpenAlways);
    if (!opened) return;
    IFile& file = **opened;
    const auto length = file.Length();
    // The line goes after the file's current end; when the length cannot be read or the seek
    // fails, nothing is written.
    if (!length || !file.Seek(*length)) return;
    (void)file.Write(std::as_bytes(std::span(line)));
}

}  // namespace

SchedOpSite* SetSchedOpSite(SchedOpSite* site) { return g_site.exchange(site); }
SchedOpSite* GetSchedOpSite() { return g_site.load(); }

// The user interface is taken once here, so the destructor ends the same cursor even if the site
// changes meanwhile.
SchedOpBusy::SchedOpBusy(const SchedOpSite* site) : m_ui(site != nullptr ? site->ui : nullptr)
{
    if (m_ui != nullptr) m_ui->BeginWaitCursor();
}

SchedOpBusy::~SchedOpBusy()
{
    if (m_ui != nullptr) m_ui->EndWaitCursor();
}

std::string FileTitleOf(const std::string& path)
{
    // Either separator counts, whichever comes last: "C:\\data/a.txt" gives "a.txt" and "plain"
    // gives "plain".
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

void CSchedOp::LogError(const std::string& errorText)
{
    FrameEventLog().WriteEvent(EventGeneral, std::string(GetMessageText(kMsgSchedulerError)) + errorText);
}

void CSchedOp::ReportError(const std::string& logFile, const std::string& errorText) const
{
    const std::string report = GetDescription() + " - " + errorText;
    SchedOpSite* site = GetSchedOpSite();
    if (site != nullptr) {
        const std::string stamp = FormatDateTime(ToLocalParts(site->frame.Clock().WallNow()));
        AppendLine(site->frame.FileSystem(), logFile, stamp + "   Error: " + report + "\r\n");
    }
    // The event log line is written even without a site, which skips only the file line and the
    // program.
    LogError(errorText);
    if (site == nullptr) return;
    const std::string& working = site->frame.GetWorkingDirectory();
    // An empty working directory falls back to ".".
    const std::string directory = working.empty() ? std::string(".") : working;
    const IFileSystem& fs = site->frame.FileSystem();
    const std::string program = directory + "/" + std::string(kReportProgram);
    // Neither there: the start fails, and that is no failure of the report.
    if (fs.Exists(directory + "/" + std::string(kReportScript)) && !fs.Exists(program))
        (void)StartProgram(directory, kShell, {std::string(kReportScript), report});
    else
        (void)StartProgram(directory, program, {report});
}

}  // namespace varnel
