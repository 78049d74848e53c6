// The unsent-data file: every scale's undelivered jobs, kept beside the database across runs and
// shared with the other processes that queue jobs for the same scales (the automation copy, the
// scheduler).
//
// Layout, little-endian, through one object archive (class tags shared by the whole file):
//   OFFSET  SIZE  FIELD
//     0       2   version 1001
//     2       2   link number of the first scale   } one group per scale of every link, in link
//     4       2   scale number                      } order and each link's scale order, empty
//     6       n   the scale's queue: object array of CSendDataLog  } queues included
//   ...           further groups
//   end       4   link 65535, scale 65535 (a reader stops at link 65535 and ignores what follows)
//
// Invariants:
//   (1) the file is only read and written while this process holds the lock file beside it
//       ("<file>.lock", an exclusive open-file-description lock that other processes respect), so
//       a save's read, merge and write is one step for every process;
//   (2) the file is replaced as a whole (temporary file, sync, rename), never rewritten in place: a
//       crash leaves the old file or the new one, and no bytes of an older, longer file remain;
//   (3) a save merges by identity, never by time (clocks are set back, and the hour at the end of
//       daylight-saving time repeats): the process remembers each scale's jobs as it last read or
//       wrote them in the file. A job of the file it does not remember was added by another process
//       and joins its queue, in time order; one it remembers is either still queued here or was
//       delivered or dropped here since, and is not taken again. So no job is lost or written twice,
//       and the merge is linear in the file and the queue.
#include "comms/manager/IdEnqLinkList.h"

#include "platform/Archive.h"
#include "platform/ArchiveCollections.h"
#include "platform/AtomicReplace.h"
#include "platform/TextFormat.h"
#include "settings/AppEventLog.h"

#include <algorithm>
#include <optional>

namespace varnel {
namespace {

constexpr std::uint16_t kUnsentVersion = 1001;
constexpr std::uint16_t kEndMark = 65535;
constexpr int kOpenTries = 5;
constexpr std::chrono::milliseconds kOpenRetryWait(500);

// Holds the lock file's lock for as long as it lives (invariant (1)). Taken with up to 5 tries
// 500 ms apart, as a file shared with other processes is opened; the last try's error otherwise.
Result<std::unique_ptr<IFile>> LockUnsentFile(IFileSystem& fs, const IClock& clock, const std::string& path)
{
    for (int attempt = 1;; ++attempt) {
        Result<std::unique_ptr<IFile>> lock = fs.Open(path + ".lock", FileAccess::OpenAlways, FileShare::DenyWrite);
        if (lock) return lock;
        SleepFor(clock, kOpenRetryWait);
        if (attempt == kOpenTries) return lock;
    }
}

Result<std::vector<std::uint8_t>> ReadWholeFile(IFileSystem& fs, const std::string& path)
{
    Result<std::unique_ptr<IFile>> file = fs.Open(path, FileAccess::Read);
    if (!file) return file.GetError();
    const Result<std::uint64_t> length = (*file)->Length();
    if (!length) return length.GetError();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*length));
    if (const Result<void> read = ReadExact(**file, bytes.data(), bytes.size()); !read) return read.GetError();
    return bytes;
}

// The user's text of a load or save of the file that failed: `text` with the file and why.
Error UnsentFileError(MessageId text, const std::string& path, const Error& why)
{
    return MakeError(why.code, FormatMessage(text, path.c_str(), why.message.c_str()), why.osError, why.where);
}

struct UnsentGroup {
    CScaleDef scale;
    SendQueue jobs;
};

// Reads the groups after the version word, handing each whole group to `take`; stops at the end
// mark or at the first error (the groups before it were handed out).
template <class Take>
void ReadGroups(CArchive& ar, Take take)
{
    for (;;) {
        UnsentGroup group;
        ar >> group.scale.m_linkId;
        if (!ar.Ok() || group.scale.m_linkId == kEndMark) return;
        ar >> group.scale.m_scaleId;
        SerializeObjectList(ar, group.jobs);
        if (!ar.Ok()) return;
        take(group);
    }
}

}  // namespace

bool CIdEnqLinkList::ChangeQueue(const CScaleDef& def, const std::function<void(CLinkScale&)>& change)
{
    CIdEnqLink* link = FindLink(def.m_linkId);
    CLinkScale* scale = link ? link->FindScale(def.m_scaleId) : nullptr;
    if (!scale) return false;
    const auto queueLock = link->LockQueues();
    change(*scale);
    return true;
}

std::string CIdEnqLinkList::GetUnsentDataPath(std::string_view databasePath) { return std::string(databasePath) + ".usd"; }

void CIdEnqLinkList::ForgetQueues()
{
    ClearQueues(nullptr, false, false);
    // Until a file is read, nothing of it is known here: a later save keeps all of it.
    m_jobsInFile.clear();
    // From here on the queues are what a file gives, whatever an earlier save could not keep.
    m_unsavedFile.clear();
}

Result<void> CIdEnqLinkList::LoadUnsentData(const std::string& path)
{
    ForgetQueues();
    const auto notRead = [&path](const Error& why) { return UnsentFileError(kMsgUnsentNotRead, path, why); };
    const Result<std::unique_ptr<IFile>> lock = LockUnsentFile(m_fs, m_clock, path);
    if (!lock) return notRead(lock.GetError());
    // Links not started yet have no event log to tell.
    if (const std::optional<std::string> removed = RemoveInterruptedSaves(m_fs, path); removed && m_roles)
        m_roles->log.WriteEvent(EventGeneral, *removed);
    // No file yet: nothing waits.
    if (!m_fs.Exists(path)) return {};
    const Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(m_fs, path);
    if (!bytes) return notRead(bytes.GetError());
    CArchive ar = CArchive::Loading(*bytes);
    std::uint16_t version = 0;
    ar >> version;
    if (!ar.Ok() || version != kUnsentVersion) return notRead(MakeError(Errc::Corrupt, "it is damaged or of another version"));
    bool unknownScales = false;
    ReadGroups(ar, [&](UnsentGroup& group) {
        unknownScales |= !ChangeQueue(group.scale, [&](CLinkScale& scale) { scale.m_sendQueue = std::move(group.jobs); });
    });
    m_lastUnsentLoad = Now();
    RememberQueuesInFile();
    if (const Result<void> read = ar.Status(); !read) return notRead(read.GetError());
    // The groups of deleted scales leave the file; when it cannot be written they stay, and each load
    // drops them again.
    if (unknownScales) (void)WriteUnsentData(path);
    return {};
}

Result<void> CIdEnqLinkList::SaveUnsentData(const std::string& path)
{
    for (const auto& link : m_links) link->RemoveDuplicateJobs();
    if (const Result<void> saved = MergeAndWriteUnsentData(path); !saved) {
        // The file holds the queues: only a power cut could take them back.
        if (saved.GetError().code == Errc::NotDurable) {
            if (m_unsavedFile == path) m_unsavedFile.clear();
            return UnsentFileError(kMsgUnsentNotConfirmed, path, saved.GetError());
        }
        m_unsavedFile = path;
        return UnsentFileError(kMsgUnsentNotSaved, path, saved.GetError());
    }
    if (m_unsavedFile == path) m_unsavedFile.clear();
    return {};
}

Result<void> CIdEnqLinkList::MergeAndWriteUnsentData(const std::string& path)
{
    const Result<std::unique_ptr<IFile>> lock = LockUnsentFile(m_fs, m_clock, path);
    if (!lock) return lock.GetError();
    // A file that is there and cannot be read may hold what other processes queued: it is not
    // written over. One that holds nothing readable is.
    const Result<std::vector<std::uint8_t>> bytes = ReadWholeFile(m_fs, path);
    if (!bytes && bytes.GetError().code != Errc::NotFound) {
        // The user reads why a save failed: it is the read of what stands at the name that did.
        Error why = bytes.GetError();
        why.message = "what is there already could not be read first, to keep the data that other copies of Varnel "
                      "may have left in it (" +
                      why.message + ")";
        return why;
    }
    if (bytes) TakeJobsOfOtherProcesses(*bytes);
    return WriteUnsentData(path);
}

void CIdEnqLinkList::TakeJobsOfOtherProcesses(std::span<const std::uint8_t> file)
{
    CArchive ar = CArchive::Loading(file);
    std::uint16_t version = 0;
    ar >> version;
    if (!ar.Ok() || version != kUnsentVersion) return;
    // Invariant (3). A job queued here is not new either, though nothing knew it in the file: a save
    // whose write failed after the file was replaced put it there. Each group read then becomes what
    // is known of its scale in the file, so a save tried again takes none of its jobs twice.
    ReadGroups(ar, [&](UnsentGroup& group) {
        SendJobCounts inFile;
        for (const auto& job : group.jobs)
            if (job) inFile.Add(*job);
        SendJobCounts& known = m_jobsInFile[{group.scale.m_linkId, group.scale.m_scaleId}];
        const bool taken = ChangeQueue(group.scale, [&](CLinkScale& scale) {
            for (const auto& job : scale.m_sendQueue)
                if (job) known.Add(*job);
            scale.MergeSendQueue(group.jobs, known);
        });
        if (taken) known = std::move(inFile);
    });
}

Result<void> CIdEnqLinkList::WriteUnsentData(const std::string& path)
{
    Result<std::vector<std::uint8_t>> bytes = SaveArchive([this](CArchive& ar) {
        ar << kUnsentVersion;
        for (const auto& link : m_links) {
            const auto queueLock = link->LockQueues();
            for (const auto& scale : link->m_scales) {
                ar << link->m_linkId << scale->m_scaleNo;
                // Slots of delivered jobs are left out.
                SendQueue& queue = scale->m_sendQueue;
                ar.WriteCount(static_cast<std::size_t>(std::ranges::count_if(queue, [](const auto& job) { return job != nullptr; })));
                for (const auto& job : queue)
                    if (job) ar.WriteObject(job.get());
            }
        }
        ar << kEndMark << kEndMark;
    });
    if (!bytes) return bytes.GetError();
    // Invariant (2). A file that stands in place holds the queues, confirmed by the disk or not.
    Result<void> replaced =
        ReplaceFile(m_fs, path, [&](IFile& file) { return WriteBytes(file, bytes->data(), bytes->size()); });
    if (replaced || replaced.GetError().code == Errc::NotDurable) RememberQueuesInFile();
    return replaced;
}

void CIdEnqLinkList::RememberQueuesInFile()
{
    m_jobsInFile.clear();
    for (const auto& link : m_links) {
        const auto queueLock = link->LockQueues();
        for (const auto& scale : link->m_scales) {
            SendJobCounts& known = m_jobsInFile[{link->m_linkId, scale->m_scaleNo}];
            for (const auto& job : scale->m_sendQueue)
                if (job) known.Add(*job);
        }
    }
}

void CIdEnqLinkList::SerializeSendQueues(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (const auto& link : m_links) {
            const auto queueLock = link->LockQueues();
            for (const auto& scale : link->m_scales) {
                ar << std::uint8_t{1} << link->m_linkId << scale->m_scaleNo;
                SerializeObjectList(ar, scale->m_sendQueue);
            }
        }
        ar << std::uint8_t{0};
        return;
    }
    for (;;) {
        std::uint8_t more = 0;
        ar >> more;
        if (!ar.Ok() || more == 0) return;
        UnsentGroup group;
        ar >> group.scale.m_linkId >> group.scale.m_scaleId;
        SerializeObjectList(ar, group.jobs);
        if (!ar.Ok()) return;
        ChangeQueue(group.scale, [&](CLinkScale& scale) { scale.m_sendQueue = std::move(group.jobs); });
    }
}

}  // namespace varnel
