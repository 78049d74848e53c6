// The schedule file (".sch"): CString version ("202"; "201" and "202" read), the schedule (the
// framework's object list of schedule items, which the scheduler hands in), then every scale's send
// queues (the unsent-data section form); a file that ends after the schedule has no queues. The file
// stays open and locked from a successful load or save until the next one, so no other instance
// changes it meanwhile: a save over a file that another instance holds is refused.
//
// The queues named in the file replace the scales' own. Nothing is lost by that: outside a run of a
// schedule item the queues are empty (each run takes what is left back into its item), and a
// schedule is opened only while no database, and so no unsent-data file, is open.
#include "app/MainFrame.h"

#include "platform/ArchiveFile.h"
#include "platform/AtomicReplace.h"
#include "platform/UserPrompt.h"

namespace varnel {
namespace {

bool IsAcceptedScheduleVersion(const std::string& version) { return version == "201" || version == "202"; }

// Another instance keeps the file open and locked: a replacement would take it from under that one.
bool IsHeldElsewhere(IFileSystem& fs, const std::string& path)
{
    const auto probe = fs.Open(path, FileAccess::ReadWrite, FileShare::DenyWrite);
    return !probe && probe.GetError().code == Errc::Refused;
}

}  // namespace

bool CMainFrame::SaveSchedule(const std::string& path)
{
    CloseScheduleFile();
    ScheduleFileContext context;
    context.version = kScheduleVersion;
    const auto bytes = SaveArchive([&](CArchive& ar) {
        ar.SetContext(&context);
        ar << std::string_view(kScheduleVersion);
        m_schedule->Serialize(ar);
        m_links.SerializeSendQueues(ar);
    });
    const bool saved = bytes && !IsHeldElsewhere(m_fs, path) && ReplaceFileKeepOpen(
                                    m_fs, path,
                                    [&](IFile& file) { return WriteBytes(file, bytes->data(), bytes->size()); },
                                    m_scheduleFile, FilePermissions::OwnerOnly);
    if (!saved) {
        ShowMessage(kErrorSavingSchedule);
        return false;
    }
    return true;
}

MessageId CMainFrame::LoadSchedule(const std::string& path, bool& inUse, bool showMessages)
{
    CloseScheduleFile();
    inUse = false;
    const auto fail = [&](MessageId message) {
        if (showMessages) ShowMessage(message);
        return message;
    };
    auto opened = m_fs.Open(path, FileAccess::ReadWrite, FileShare::DenyWrite);
    if (!opened) {
        inUse = opened.GetError().code == Errc::Refused;
        return fail(inUse ? kScheduleInUse : kCannotLoadSchedule);
    }
    RemoveInterruptedSavesOf(path);
    ScheduleFileContext context;
    // Read once to see that the whole file is sound, then once more into the scales' queues, so a
    // damaged file leaves the schedule and every queue as they were.
    const auto read = [&](CSetupDefinitionList& schedule, CIdEnqLinkList& links) {
        return LoadArchiveFromFile(**opened, path, [&](CArchive& ar) {
            ar.SetContext(&context);
            ar >> context.version;
            if (ar.Ok() && !IsAcceptedScheduleVersion(context.version)) {
                ar.Fail(Errc::Unsupported, "schedule version \"" + context.version + "\" is not supported");
                return;
            }
            schedule.Serialize(ar);
            if (ar.Ok() && !ar.AtEnd()) links.SerializeSendQueues(ar);
        });
    };
    CIdEnqLinkList scratchLinks(m_clock, m_fs);
    const auto scratchSchedule = m_schedule->MakeEmpty();
    auto schedule = m_schedule->MakeEmpty();
    if (!read(*scratchSchedule, scratchLinks) || !read(*schedule, m_links)) return fail(kCannotLoadSchedule);
    m_schedule->TakeEntriesOf(*schedule);
    m_scheduleFile = std::move(*opened);
    return 0;
}

}  // namespace varnel
