// The end of an operation on a ".pld" database: its writes reach the file through the rollback
// journal beside it (PldJournal.h), as PldFile.cpp's invariants (8) to (13) say, or memory follows
// its rollback; and the journal a cut-short commit left, settled when the file is read.
#include "db/store/ObjDatabase.h"

#include "db/store/BatchJournalFormat.h"
#include "db/store/PendingWrites.h"
#include "db/store/PldJournal.h"
#include "db/store/PldOperation.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

#include <utility>

namespace varnel {

namespace {

constexpr MessageId kMsgChangeUndone = 91000;
constexpr MessageId kMsgJournalMisfit = 91001;
constexpr MessageId kMsgOpenWithoutJournal = 91002;
constexpr MessageId kMsgJournalKeptAside = 91003;
constexpr MessageId kMsgChangeNotSaved = 91353;      // the journal, why
constexpr MessageId kMsgUndoneJournalEmptied = 91354;  // the journal, why it stays
constexpr MessageId kMsgUndoneJournalKept = 91355;     // the file, the journal, why

}  // namespace

Result<void> CObjDatabase::CommitPld(const PendingWrites& writes)
{
    if (writes.IsEmpty()) return {};
    // The journal takes the old bytes from the file, which must be as this database left it.
    if (auto unchanged = CheckPldUnchanged(NameLookup::Always); !unchanged) return unchanged;
    const Result<PldJournal> journal = PldJournal::Of(writes, *m_pldFile);
    if (!journal) return journal.GetError();
    // From here on, a commit that stops before its first write leaves no whole journal behind: it
    // would undo at the next open a change that was never made, over whatever the file holds then.
    if (auto written = WriteRollbackJournal(*journal); !written) return WithJournalEmptied(written.GetError());
    // Another program that wrote into the file meanwhile is not written over.
    if (auto unchanged = CheckPldUnchanged(NameLookup::OncePerOperation); !unchanged)
        return WithJournalEmptied(unchanged.GetError());
    Result<void> made;
    for (const auto& [offset, bytes] : writes.GetRuns())
        if (made = WritePld(offset, bytes); !made) break;
    if (made) made = m_pldFile->Sync();
    // The commit point: once the journal is emptied, no open undoes the change.
    if (made) made = m_rollbackJournal->Truncate(0);
    if (made) {
        // Synced, the change survives a power cut; otherwise a power cut may bring the journal back,
        // which then undoes the change whole.
        if (const Result<void> synced = m_rollbackJournal->Sync(); !synced)
            Warn("The change of \"" + m_path +
                 "\" was made, but may not survive a power cut: " + synced.GetError().message);
        return {};
    }

    // Another program's write came with this one: the file is no longer this database's to put back,
    // and no journal may write over it at the next open either.
    if (m_pldChange) {
        CloseRollbackJournal();
        return made;
    }
    Error failure = made.GetError();
    if (auto undone = journal->Undo(*m_pldFile); !undone) {
        m_unsettled = "\"" + m_path + "\" may hold part of a change that failed and could not be undone at once (" +
                      undone.GetError().message +
                      "): Varnel writes nothing more into it, and undoes the change when the database is opened "
                      "again. To keep the database as it is now, save it under another name.";
        failure.message += "\n" + m_unsettled;
        return failure;
    }
    // What the failed write left and the undo put back are this program's own doing.
    (void)TakePldAsItIs();
    failure.message += "\nThe change was undone: \"" + m_path + "\" holds what it held before it.";
    return WithJournalEmptied(std::move(failure));
}

Result<void> CObjDatabase::EmptyRollbackJournal()
{
    if (!m_rollbackJournal) return {};
    if (auto cut = m_rollbackJournal->Truncate(0); !cut) return cut;
    return m_rollbackJournal->Sync();
}

Error CObjDatabase::WithJournalEmptied(Error failure)
{
    if (auto emptied = EmptyRollbackJournal(); !emptied)
        failure.message += "\nIts rollback journal could not be emptied: " + emptied.GetError().message;
    return failure;
}

Result<void> CObjDatabase::CheckChangesCanBeKept()
{
    if (!m_open || IsDaoMode() || m_rollbackJournal) return {};
    const std::string path = RollbackJournalPathOf(m_path);
    const bool stood = m_fs.Exists(path);
    if (auto opened = m_fs.OpenOrCreateLike(path, m_path); !opened) return opened.GetError();
    // One made only to learn that it can be is not left behind.
    if (!stood) (void)m_fs.Remove(path);
    return {};
}

Result<void> CObjDatabase::OpenRollbackJournal()
{
    const std::string path = RollbackJournalPathOf(m_path);
    auto opened = m_fs.OpenOrCreateLike(path, m_path);
    if (!opened) return opened.GetError();
    // Its name must be on the disk before the file relies on it.
    if (auto synced = m_fs.SyncDirectoryOf(path); !synced) return synced;
    m_rollbackJournal = std::move(*opened);
    return {};
}

Result<void> CObjDatabase::WriteRollbackJournal(const PldJournal& journal)
{
    Result<void> written = m_rollbackJournal ? Result<void>() : OpenRollbackJournal();
    // Emptied first: a journal of the last commit, longer than this one, must not leave its end behind.
    const std::vector<std::uint8_t>& bytes = journal.Bytes();
    if (written) written = m_rollbackJournal->Truncate(0);
    if (written) written = m_rollbackJournal->Seek(0);
    if (written) written = WriteBytes(*m_rollbackJournal, bytes.data(), bytes.size());
    if (written) written = m_rollbackJournal->Sync();
    if (written) return {};
    // Nothing of the change has reached the file: the user learns that it was not saved, and why.
    const Error& error = written.GetError();
    return MakeError(error.code,
                     FormatMessage(kMsgChangeNotSaved, RollbackJournalPathOf(m_path).c_str(), error.message.c_str()));
}

void CObjDatabase::RollBackPld(PldOperation* operation, bool readAgain)
{
    if (readAgain) {
        (void)ReadDatabaseAgain(m_lastError);
        return;
    }
    if (!operation) return;
    operation->rows.Undo();
    if (operation->freeBlocks) PutFreeBlocksBack(*operation->freeBlocks);
}

Result<void> CObjDatabase::SettleRollbackJournal(IFile& file, const std::string& path)
{
    const std::string journalPath = RollbackJournalPathOf(path);
    if (!m_fs.Exists(journalPath)) return {};
    Result<std::vector<std::uint8_t>> journal = ReadWholeJournal(m_fs, journalPath);
    const Result<JournalSettling> settled =
        journal ? SettleJournal(std::move(*journal), file) : Result<JournalSettling>(journal.GetError());
    if (!settled) {
        const Error& error = settled.GetError();
        return MakeError(error.code, "\"" + path + "\" may hold part of a change that was cut short, and its journal \"" +
                                         journalPath + "\" could not undo it: " + error.message +
                                         "\nThe database was not opened; the files were left as they are.");
    }
    switch (settled->outcome) {
    case JournalSettling::Outcome::Misfit: return OpenWithoutJournal(path, settled->misfit);
    case JournalSettling::Outcome::Undone:
        Warn(FormatMessage(kMsgChangeUndone, path.c_str()));
        return RetireUndoneJournal(path);
    case JournalSettling::Outcome::Nothing: break;
    }
    // It undoes nothing, wherever it stays.
    (void)m_fs.Remove(journalPath);
    return {};
}

Result<void> CObjDatabase::OpenWithoutJournal(const std::string& path, const std::string& misfit)
{
    // Which of the two is right only the user can tell: unasked, both stay as they are.
    const std::string journalPath = RollbackJournalPathOf(path);
    const std::string kept = UnusedNameBeside(m_fs, journalPath, "kept");
    const std::string question =
        FormatMessage(kMsgOpenWithoutJournal, journalPath.c_str(), path.c_str(), misfit.c_str(), kept.c_str());
    if (ShowFormattedMessage(kMsgOpenWithoutJournal, question, MessageButtons::YesNo, MessageIcon::Question) !=
        MessageAnswer::Yes)
        return MakeError(Errc::Refused,
                         FormatMessage(kMsgJournalMisfit, journalPath.c_str(), path.c_str(), misfit.c_str()));
    // Kept under a name of its own for whoever looks into it, where no open undoes anything with it.
    // The rename reaches the disk with the directory's next sync (the first commit's journal makes
    // one); lost to a power cut before, it brings back the question, no more.
    if (auto moved = m_fs.Rename(journalPath, kept); !moved) return moved;
    Warn(FormatMessage(kMsgJournalKeptAside, path.c_str(), kept.c_str()));
    return {};
}

Result<void> CObjDatabase::RetireUndoneJournal(const std::string& path)
{
    // Its work is done: one left behind would undo the same change again at the next open, over
    // whatever changes came after.
    const std::string journalPath = RollbackJournalPathOf(path);
    const Result<void> removed = m_fs.Remove(journalPath);
    if (removed) return {};
    // A folder that cannot be written keeps its name: emptied, it undoes nothing, and takes the next
    // change's journal.
    Result<std::unique_ptr<IFile>> journal = m_fs.Open(journalPath, FileAccess::ReadWrite);
    Result<void> emptied = journal ? (*journal)->Truncate(0) : Result<void>(journal.GetError());
    if (emptied) emptied = (*journal)->Sync();
    if (emptied) {
        Warn(FormatMessage(kMsgUndoneJournalEmptied, journalPath.c_str(), removed.GetError().message.c_str()));
        return {};
    }
    const std::string why = removed.GetError().message + "; " + emptied.GetError().message;
    return MakeError(emptied.GetError().code,
                     FormatMessage(kMsgUndoneJournalKept, path.c_str(), journalPath.c_str(), why.c_str()));
}

void CObjDatabase::CloseRollbackJournal()
{
    if (!m_rollbackJournal) return;
    // A journal that must still undo a change stays with its file for the next open.
    if (m_unsettled.empty()) (void)m_fs.Remove(RollbackJournalPathOf(m_path));
    m_rollbackJournal.reset();
}

Result<void> CObjDatabase::RetireRollbackJournalOf(const std::string& target)
{
    // Undoing a change in a file that no longer holds it would damage the one in its place: the open
    // file's journal is emptied on the disk before the file is replaced.
    if (target == m_path && m_rollbackJournal) return EmptyRollbackJournal();
    const std::string journal = RollbackJournalPathOf(target);
    return m_fs.Exists(journal) ? m_fs.Remove(journal) : Result<void>{};
}

}  // namespace varnel
