// The schedule file (".sch"): CString version ("202"; "201" and "202" read), the schedule (the
// framework's object list of schedule items, which the scheduler hands in), then every scale's send
// queues (the unsent-data section form); a file that ends after the schedule has no queues. The file
// stays open and locked from a successful load or save until the next one, so no other instance
// changes it meanwhile, not even while a save writes its new version: a save over a file that another
// instance holds is refused.
//
// The queues named in the file replace the scales' own. Nothing is lost by that: outside a run of a
// schedule item the queues are empty (each run takes what is left back into its item), and a
// schedule is opened only while no database, and so no unsent-data file, is open.
#include "app/AppMessages.h"
#include "app/MainFrame.h"

#include "platform/ArchiveFile.h"
#include "platform/AtomicReplace.h"
#include "platform/UserPrompt.h"
#include "settings/SetupSave.h"

namespace varnel {
namespace {

bool IsAcceptedScheduleVersion(const std::string& version) { return version == "201" || version == "202"; }

// The file at `path` held while its replacement is written, so that no other instance takes it in
// between: none to open when `held` (the file this frame keeps since its last load or save) is that
// file, or when no file has the name, or one this user may not write (it is replaced all the same).
// Refused when another instance holds it: a replacement would take it from under that one.
Result<std::unique_ptr<IFile>> HoldForSave(IFileSystem& fs, const std::string& path, const IFile* held)
{
    if (held != nullptr) {
        const Result<FileStamp> ours = held->Stamp();
        const Result<FileStamp> there = fs.StampOf(path);
        if (ours && there && ours->IsSameFile(*there)) return std::unique_ptr<IFile>();
    }
    if (!fs.Exists(path)) return std::unique_ptr<IFile>();
    Result<std::unique_ptr<IFile>> opened = fs.Open(path, FileAccess::ReadWrite, FileShare::DenyWrite);
    if (!opened && opened.GetError().code != Errc::Refused) return std::unique_ptr<IFile>();
    return opened;
}

}  // namespace

bool CMainFrame::SaveSchedule(const std::string& path)
{
    ScheduleFileContext context;
    context.version = kScheduleVersion;
    const auto bytes = SaveArchive([&](CArchive& ar) {
        ar.SetContext(&context);
        ar << std::string_view(kScheduleVersion);
        m_schedule->Serialize(ar);
        m_links.SerializeSendQueues(ar);
    });
    // The file held (the old one, or the one at a new name) is let go only once the new file, locked
    // from its creation, stands in its place; a save that fails before keeps the file held as it was.
    const Result<std::unique_ptr<IFile>> hold = HoldForSave(m_fs, path, m_scheduleFile.get());
    std::unique_ptr<IFile> saved;
    const Result<void> written =
        !bytes  ? Result<void>(bytes.GetError())
        : !hold ? Result<void>(hold.GetError())
                : ReplaceFileKeepOpen(
                      m_fs, path, [&](IFile& file) { return WriteBytes(file, bytes->data(), bytes->size()); }, saved,
                      FilePermissions::OwnerOnly);
    if (!saved) {
        ShowMessage(kMsgScheduleNotSaved);
        return false;
    }
    // Once the new file stands in place it is the schedule file, even when the disk did not confirm it.
    m_scheduleFile = std::move(saved);
    return TellSetupSave(written, true);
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
        return fail(inUse ? kMsgScheduleInUse : kMsgScheduleNotLoaded);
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
    if (!read(*scratchSchedule, scratchLinks) || !read(*schedule, m_links)) return fail(kMsgScheduleNotLoaded);
    m_schedule->TakeEntriesOf(*schedule);
    m_scheduleFile = std::move(*opened);
    return 0;
}

}  // namespace varnel
