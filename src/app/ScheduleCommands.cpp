// The schedule file commands.
#include "app/ScheduleCommands.h"

#include "app/FrameCommandSite.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "platform/UserPrompt.h"

namespace varnel {
namespace {

// Builds the open or save request for ".sch" files, with a title that matches the kind.
FileRequest ScheduleRequest(FileRequest::Kind kind)
{
    return ExtensionChooser(kind, kind == FileRequest::Kind::Open ? "Open Schedule" : "Save Schedule As", "sch",
                            "Schedule Files (*.sch) |*.sch|All Files (*.*)|*.*||");
}

void ScheduleChanged(FrameCommandSite& site)
{
    site.document.UpdateAllViews();
    site.ui.UpdateTitles();
}

}  // namespace

bool OnNewSchedule(FrameCommandSite& site)
{
    FrameRun& run = site.frame.GetRun();
    // Unsaved changes prompt the user. No discards them; Yes followed by a save that fails or is
    // cancelled keeps the current schedule and returns false.
    if (run.scheduleModified &&
        ShowMessage(kScheduleHasChanges, MessageButtons::YesNo, MessageIcon::Question) == MessageAnswer::Yes &&
        !OnSaveSchedule(site))
        return false;
    run.scheduleModified = false;
    run.schedulePath.clear();
    site.frame.CloseScheduleFile();
    ScheduleChanged(site);
    return true;
}

bool OnOpenSchedule(FrameCommandSite& site)
{
    const auto path = AskFileName(ScheduleRequest(FileRequest::Kind::Open));
    if (!path) return false;
    FrameRun& run = site.frame.GetRun();
    bool inUse = false;
    // With showMessages true, LoadSchedule shows its own failure message.
    const bool loaded = site.frame.LoadSchedule(*path, inUse, true) == 0;
    if (loaded) {
        run.schedulePath = *path;
        run.scheduleModified = false;
        site.frame.EventLog().LogSetupModified(kLoadedScheduleFromFile, "");
    } else {
        // LoadSchedule closes the previous file first, so after a failure no path is kept, and a
        // later Save asks for a name through Save As.
        run.schedulePath.clear();
    }
    ScheduleChanged(site);
    return loaded;
}

bool OnSaveSchedule(FrameCommandSite& site)
{
    FrameRun& run = site.frame.GetRun();
    // A schedule that was never saved or loaded has no path, so Save goes through Save As.
    if (run.schedulePath.empty()) return OnSaveScheduleAs(site);
    if (!site.frame.SaveSchedule(run.schedulePath)) return false;
    run.scheduleModified = false;
    return true;
}

bool OnSaveScheduleAs(FrameCommandSite& site)
{
    const auto path = AskFileName(ScheduleRequest(FileRequest::Kind::Save));
    // A cancelled name dialog or a failed save leaves the path and the modified flag as they were.
    if (!path || !site.frame.SaveSchedule(*path)) return false;
    FrameRun& run = site.frame.GetRun();
    run.schedulePath = *path;
    run.scheduleModified = false;
    ScheduleChanged(site);
    return true;
}

}  // namespace varnel
