// CObjDatabase: the container of one database: its tables by number, its ".pld" file or ".mdb"
// database, its batch journal, its format version and its modes. Derived databases override the
// table factory (CreateTable) and the batch hooks.
#pragma once

#include "db/store/ObjDBTable.h"
#include "db/store/PldDigest.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "platform/SqliteDatabase.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace varnel {

struct BatchChunk;
class BatchJournalReader;
class PendingReplacement;
class PendingWrites;
struct PldFreeBlock;
class PldJournal;
struct PldOperation;
class StoreBatch;
struct StoredRow;

enum class DbMode : std::uint32_t { Pld = 0, Dao = 1 };

class CObjDatabase {
public:
    static constexpr std::uint16_t kPluDatabaseVersion = 327;
    static constexpr std::uint16_t kVersionUnread = 0xFFFF;
    // Not one of the system's own numbers: the text for a file that is a Microsoft Access database.
    static constexpr MessageId kMsgAccessDatabase = 90001;
    // Nor this: the open ".pld" file was changed or replaced by another program (see IsPldChangedOutside).
    static constexpr MessageId kMsgChangedByAnotherProgram = 90005;
    // Its text for a program without the File menu's Save As, an automation server: what a script can do.
    static constexpr MessageId kMsgChangedByAnotherProgramForScripts = 90009;

    // Receives the store's warnings (data it left alone); the application routes them to the event log.
    using WarningHandler = std::function<void(const std::string& text)>;

    explicit CObjDatabase(std::uint16_t highestTableNo, IFileSystem& fs = RealFileSystem());
    CObjDatabase(const CObjDatabase&) = delete;
    CObjDatabase& operator=(const CObjDatabase&) = delete;
    // Closes an open database, committing a batch idle between its records (StoreTransaction.h).
    virtual ~CObjDatabase();  // NOLINT(bugprone-exception-escape): as StoreTransaction's

    // The table factory: the base makes a plain table with an empty name.
    virtual std::unique_ptr<CObjDBTable> CreateTable(std::uint16_t tableNo);
    // Batch hooks, called while a batch file is applied: an entry of a table number that has no table
    // (false, with the last error text, when what it changes could not be stored: the apply fails),
    // whether an entry is to be applied, and after an entry was applied (false stops the batch).
    virtual bool ApplyUnknownTableChunk(std::uint16_t kind, const CDBRecord::Header& header,
                                        std::span<const std::uint8_t> data);
    virtual bool AcceptBatchChunk(std::uint16_t kind, const CDBRecord::Header& header);
    virtual bool OnBatchChunkApplied(std::uint16_t kind, const CDBRecord::Header& header, CObjDBTable& table);

    bool Open(const std::string& path);
    // Makes a new empty database file without opening it.
    bool Create(const std::string& path);
    // Ends batch recording and closes the database; false, with the last error text naming the batch
    // file, when that file could not be flushed and so may lack the last changes recorded in it.
    bool Close();
    // Writes the open database to another file and continues with that file.
    bool SaveAs(const std::string& path);
    // Gives the free rooms of the file back; refused for a ".pld" file in batch mode, whose memory holds
    // changes that the file must not get.
    bool Compact();
    bool NeedsCompact() const;

    CObjDBTable* GetOrCreateTable(std::uint16_t tableNo)
    {
        // Inline: a load asks at every record, and the table is there for all but its first.
        if (tableNo < m_tables.size() && m_tables[tableNo]) return m_tables[tableNo].get();
        return CreateTableAt(tableNo);
    }
    bool EnsureTable(std::uint16_t tableNo) { return GetOrCreateTable(tableNo) != nullptr; }
    CObjDBTable* GetTable(std::uint16_t tableNo) const;
    std::size_t GetTableSlots() const { return m_tables.size(); }
    void FreeAllRecords();
    void DeleteAllTables();

    void SetFileVersion(std::uint16_t version) { m_versionToWrite = version; }
    std::uint16_t GetFileVersion() const { return m_fileVersion; }
    bool IsFileVersionAccepted(std::uint16_t version) const;
    bool IsOldHeaderFormat() const;
    std::size_t GetHeaderSize() const { return IsOldHeaderFormat() ? 10 : 12; }

    // The text after the file name's last '.'; empty when there is none, when the name starts with it
    // or when nothing follows it.
    static std::string GetFileExtension(const std::string& path);

    // A ".pld" file that ends inside a record, as the last open found it: it was refused.
    struct PldDamage {
        FileStamp file;                 // the file as it was read
        std::uint64_t wholeLength = 0;  // where the records that are whole end: where the cut one begins
        // The records of tables 1 and up before it that the database holds once opened with them: a
        // key read twice counts once, as only its first record is kept.
        std::size_t recordsKept = 0;
    };
    const std::optional<PldDamage>& GetPldDamage() const { return m_pldDamage; }
    // Opens what the last load of the damaged ".pld" file read: once the file as it is stands copied
    // at `keptPath` (a name no file has yet), it is cut after its whole records and opened as usual.
    // Refused when the file changed since.
    bool OpenWholeRecords(const std::string& keptPath);

    // ".pld" file: loading, whole writes and the live operations the tables call. A live operation's
    // writes wait in the user-level operation in progress (StoreTransaction.h), or in one of their own,
    // and reach the file when that commits, through the rollback journal beside it (PldFile.cpp). A
    // ".pld" database without its open file refuses them. Reading a file first undoes a change of it
    // that was cut short. An open shows why a file does not open (in use, a version it does not
    // read); a read again leaves that to its caller, with the last error text saying why.
    enum class ReadFailure { Shown, LeftToCaller };
    bool ReadPldFile(const std::string& path, ReadFailure failure = ReadFailure::Shown);
    // Reads the file again, the records in memory dropped; a read that fails leaves the database
    // closed, with the last error text saying why, and shows nothing.
    bool ReloadPldFile(const std::string& path);
    bool CreateEmptyPldFile(const std::string& path);
    bool StoreRecord(CDBRecord& record);
    bool RewriteRecord(CDBRecord& record, std::uint16_t newSize);
    bool FreeRecordSlot(CDBRecord& record);
    // Gives a stored record a new key in one step: its header in place, or one journal write.
    bool RekeyRecord(CDBRecord& record, std::uint32_t newKey);
    // The rollback journal of the ".pld" file at `path`, beside it.
    static std::string RollbackJournalPathOf(const std::string& path) { return path + ".undo"; }
    // Whether another program changed the open ".pld" file since this database last read or wrote
    // it: wrote into it or cut it (its length or times differ), or put another file in its place or
    // took it away (its name no longer leads to it). From then on nothing more is written into or over
    // that file, only a save as a whole that the user chooses (SaveAs) writes the database again. The
    // first time it is seen the user and the warning handler are told. Every write into the file
    // checks this first.
    bool IsPldChangedOutside();
    // Whether another program's change of the open file was seen (without looking at the file again).
    bool IsPldChangeSeen() const { return m_pldChange.has_value(); }
    // What the user was told when the change was seen (the notice's text, naming the file, and where
    // the own copy was kept); empty while none was.
    std::string GetPldChangeNotice() const;
    // The message whose text tells the change: kMsgChangedByAnotherProgram unless set.
    void SetChangeNoticeText(MessageId textId) { m_changeNoticeText = textId; }

    // ".mdb" database (an SQLite file). Failures leave SQLite's message as the last error text and
    // show nothing: the caller shows its own message with it.
    bool OpenMdb(const std::string& path, bool loadAllRecords);
    // Reads the "Version" table (no row gives 0) and tells whether the version is accepted.
    bool CheckMdbVersion();
    // Makes a new ".mdb" file with the "Version" table and one table per named table, without opening it.
    bool CreateMdb(const std::string& path);
    // Closes the connection; whether the database stays open is for its caller to say.
    bool CloseMdb();
    bool ReopenMdb(const std::string& path, bool reloadRecords);
    bool CompactMdb();
    // Whether a user-level operation is in progress (StoreTransaction.h). A batch idle between its
    // records on this thread is committed first: a write then is not one of its records.
    bool IsInOperation();
    // What tells of a change (an event-log line, a POS update line, a send) is told once the change is
    // kept: at once outside an operation, where a write is kept when it returns; inside one when the
    // outermost scope commits, after what was given before it, and never when the operation, or the
    // savepoint it was given in, is rolled back.
    void WhenKept(std::function<void()> notice);
    // For the tables' row mirrors, under the operation in progress (StoreTransaction.h): a change is
    // refused while the operation's transaction is lost (never begun, or ended by SQLite after a
    // failure), since it would commit alone; a change made is noted, so memory can follow a rollback.
    Result<void> CheckMirrorWritable();
    void NoteMirroredChange(CObjDBTable& table, std::uint32_t key);

    // Batch journal (".bch"): while batch mode is on every change goes to the journal and the tables
    // in memory, not to the database, which EndBatch reads again. A journal is applied to the database
    // (ReadBatchFile) or to the tables in memory only (LoadBatchFile), wholly or for one department.
    bool BeginBatch(const std::string& path, const std::string& department, bool append);
    // Goes on recording into the journal at `path`: its changes for `department` are applied to the
    // tables in memory first (LoadBatchFile), then recording goes on after them. False (the last error
    // text says why) leaves neither: the database is read again.
    bool ResumeBatch(const std::string& path, const std::string& department);
    // Batch mode off and the database read again, the journal closed; false (the last error text names
    // the file that failed, and why) when the journal may lack changes or the database did not read.
    bool EndBatch();
    bool WriteBatchHeader(const std::string& department);
    // Whether the file at `path` opens and starts with a version this database reads, as a journal does.
    bool IsBatchFile(const std::string& path);
    // The department of the journal's last department chunk; false for a journal that does not read whole.
    bool ReadBatchDepartment(const std::string& path, std::string& department);
    bool ReadBatchFile(const std::string& path, const std::string& department);
    bool LoadBatchFile(const std::string& path, const std::string& department);
    // Writes a change to the journal in batch mode (nothing while a journal is being applied): for
    // entries of table numbers that have no table, such as the price changes.
    bool JournalRecord(std::uint16_t kind, const CDBRecord& record) { return JournalChange(kind, record); }
    // While one lives, the changes of batch mode reach the tables in memory and not the journal, as
    // while a journal is applied (a change journaled in a form of its own is made so).
    class JournalPause {
    public:
        explicit JournalPause(CObjDatabase& database)
            : m_database(database), m_wasApplying(std::exchange(database.m_applyingBatch, true))
        {
        }
        ~JournalPause() { m_database.m_applyingBatch = m_wasApplying; }
        JournalPause(const JournalPause&) = delete;
        JournalPause& operator=(const JournalPause&) = delete;

    private:
        CObjDatabase& m_database;
        bool m_wasApplying;
    };
    const std::string& GetBatchFilePath() const { return m_batchPath; }
    // Whether a journal is being applied to the tables in memory only (LoadBatchFile).
    bool IsLoadingBatchFile() const { return m_loadingBatchFile; }

    const std::string& GetPath() const { return m_path; }
    bool IsOpen() const { return m_open; }
    DbMode GetMode() const { return m_mode; }
    bool IsDaoMode() const { return m_mode == DbMode::Dao; }
    // The extension of the database's format, ".mdb" or ".pld", whatever its file is called.
    const char* GetFormatExtension() const { return IsDaoMode() ? ".mdb" : ".pld"; }
    bool IsBatchMode() const { return m_batchMode; }
    bool IsReadOnly() const { return m_readOnly; }
    bool IsShared() const { return m_shared; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void SetShared(bool shared) { m_shared = shared; }
    // The text of the last failure of the file or the ".mdb" store, for the caller's own message.
    const std::string& GetLastErrorText() const { return m_lastError; }
    void SetLastError(const Error& error) { m_lastError = error.message; }
    // Whether `result` succeeded; its failure becomes the last error text.
    bool Succeeded(const Result<void>& result)
    {
        if (!result) SetLastError(result.GetError());
        return result.HasValue();
    }
    // Whether a change of the file at `path` (a whole write, a compaction in place) was made: done, or
    // done but not confirmed by the disk (Errc::NotDurable), which the warning handler hears of. Any
    // other failure becomes the last error text.
    bool Kept(const Result<void>& made, const std::string& path);
    std::uint16_t GetHighestTableNo() const { return m_highestTableNo; }
    // Whether a change of the open ".pld" file can be kept: the rollback journal every change goes
    // through opens, or can be made, beside it (one made only to learn that is removed again), so that a
    // folder that cannot take it is known at the open and not at the first change. An error says why
    // not; nothing to check for an ".mdb" database or while the journal is open.
    Result<void> CheckChangesCanBeKept();

    void SetWarningHandler(WarningHandler handler) { m_warningHandler = std::move(handler); }
    void Warn(const std::string& text) const;

protected:
    IFileSystem& FileSystem() { return m_fs; }
    // ".mdb" helpers: the connection with its locking (shared or exclusive, read-only as set), and the
    // explanation of a file that does not open.
    Result<void> OpenMdbConnection(SqliteDatabase& database, const std::string& path, bool exclusive) const;
    Error DescribeOpenFailure(const std::string& path, const Error& error) const;

private:
    friend class StoreTransaction;
    friend class StoreSavepoint;
    friend class StoreBatch;
    friend class WholeChange;
    friend class CObjDBTable;
    class PldWriter;
    class LiveChange;
    enum class ChunkOutcome { Applied, Stop, Failed };

    CObjDBTable& FreeBlocks() { return *m_tables[0]; }
    const CObjDBTable& FreeBlocks() const { return *m_tables[0]; }
    // Makes table `tableNo` in its slot; null when the database has no such table.
    CObjDBTable* CreateTableAt(std::uint16_t tableNo);
    bool LoadPldRecords(IFile& file);
    // Places a new or grown record: in the best-fitting free block, else at the end of the file.
    bool PlaceRecord(PldOperation* operation, CDBRecord& record);
    // Writes a free block's header over the room of a record that left it, then lists the block. The
    // writes of the live operations go to `operation`, null in a read-only database.
    void MarkRoomFree(PldOperation* operation, std::uint32_t offset, std::uint16_t capacity);
    // Takes free block `number` off the list; the later blocks move down by one number.
    void TakeFreeBlock(PldOperation* operation, std::uint32_t number);
    // The free-block list as the operation found it, kept before its first change, and put back.
    void KeepFreeBlocks(PldOperation& operation) const;
    void PutFreeBlocksBack(const std::vector<PldFreeBlock>& blocks);
    // Before the first change of a row stored before the operation: what the file holds for it, for
    // a rollback to put back.
    Result<void> KeepStoredRow(PldOperation& operation, CDBRecord& record);
    // What the open file holds for the record at its offset, refused when the header there is not of
    // its table and key; and that put back into the row, when it can be read.
    // `pending`, when given, are the writes of the operation in progress, which stand over the file's bytes.
    Result<StoredRow> ReadStoredRow(const CDBRecord& record, const PendingWrites* pending);
    void PutStoredRowBack(CDBRecord& record, const PldOperation* operation);
    // Reads what the file holds from `offset`, with `pending` over it: how many bytes from the start it
    // holds (fewer at the file's end).
    Result<std::size_t> ReadStoredBytes(std::uint64_t offset, std::span<std::uint8_t> bytes,
                                        const PendingWrites* pending);
    // The tables' own changes of their indexes, for a rollback of the operation in progress to follow:
    // a row added, a row deleted (kept until the operation ends, destroyed at once outside one), a
    // key changed.
    void NoteRowAdded(CObjDBTable& table, CDBRecord& row, std::uint32_t highestKeyBefore);
    void DropRow(CObjDBTable& table, std::unique_ptr<CDBRecord> row);
    void NoteRowRekeyed(CObjDBTable& table, std::uint32_t from, std::uint32_t to, std::uint32_t highestKeyBefore);
    // The operation in progress ends here (PldCommit.cpp): its writes reach the file through the
    // rollback journal, or a failure leaves the file as it was; memory follows a rollback.
    Result<void> CommitPld(const PendingWrites& writes);
    void RollBackPld(PldOperation* operation, bool readAgain);
    Result<void> OpenRollbackJournal();
    Result<void> WriteRollbackJournal(const PldJournal& journal);
    // Empties the open file's rollback journal on the disk, when there is one.
    Result<void> EmptyRollbackJournal();
    // `failure` of a commit whose change did not stay in the file: its journal is emptied, and the
    // failure says so when it could not be.
    Error WithJournalEmptied(Error failure);
    // Undoes a change of the file at `path` that its rollback journal shows was not kept, and removes
    // the journal. A journal that does not fit the file refuses the open, unless the user chooses to
    // open the file as it is (OpenWithoutJournal).
    Result<void> SettleRollbackJournal(IFile& file, const std::string& path);
    // Asks whether to open the file at `path`, in which its journal may not undo its change (`misfit`
    // says why), as it is: the journal is then kept under another name beside it. Refused otherwise.
    Result<void> OpenWithoutJournal(const std::string& path, const std::string& misfit);
    // After its change was undone: the journal of the file at `path` is removed, or, where its folder
    // keeps the name, emptied (an error when neither can be done).
    Result<void> RetireUndoneJournal(const std::string& path);
    // Lets the rollback journal of the open file go, removing it unless it must undo a change at the
    // next open.
    void CloseRollbackJournal();
    // Before a file is put in place of `target` whole: no rollback journal of the file there may
    // outlive it.
    Result<void> RetireRollbackJournalOf(const std::string& target);
    // For an operation that rearranges a table's index itself (WholeChange.h): its rollback reads the
    // ".pld" file again.
    void ReadAgainOnRollback();
    // Whether an operation in progress holds changes not kept yet (in an ".mdb" database, whether its
    // transaction is open).
    bool HasUncommittedChanges();
    // Whether the database may be written whole now (`what` is done to it): not while an operation holds
    // changes it has not kept yet. False, with the last error text saying so.
    bool IsWholeWriteAllowed(const std::string& what);
    // Drops what the operation in progress did, which can no longer be followed (the tables were
    // freed): its commit then fails with `why`.
    void AbandonOperation(const std::string& why);
    // Replaces the file at `target` by a compact ".pld" copy of the database and continues with it;
    // with `onlyOverUnchanged`, only while the open file is unchanged when the copy is on disk, at the
    // moment the copy takes its name; else the copy is kept beside it.
    bool WriteCompactCopy(const std::string& target, bool onlyOverUnchanged);
    bool SaveAsMdb(const std::string& target);

    // A new ".mdb" database file built beside `target` and renamed over it.
    Result<void> BuildMdbFile(const std::string& target, bool withRecords);
    // Rolls a journal that a crash left beside `target` back into that file, or drops one that no
    // database there can take, before a new file replaces it.
    Result<void> SettleJournalBeside(const std::string& target);
    Result<void> WriteMdbVersion(SqliteDatabase& database) const;
    Result<void> ExportTable(CObjDBTable& table, SqliteDatabase& database);
    // Whether the open file's table of that name has a shape that may be read (MdbSchemaCheck.h); a
    // missing table passes.
    Result<void> CheckShape(CObjDBTable& table);
    // The operation scopes (StoreTransaction.cpp): whether the scope takes part in a transaction, and
    // whether the outermost scope's end kept the operation's changes.
    bool EnterOperation();
    bool LeaveOperation(bool keep);
    // The outermost scope's end, `lock` held on the operation: its commit (true when it was kept) or
    // its rollback. The lock may be let go on the way.
    bool EndOperation(bool keep, std::unique_lock<std::mutex>& lock);
    // The savepoints (StoreTransaction.h): false outside an operation; whether the savepoint's changes
    // stayed in the operation.
    bool EnterSavepoint();
    bool LeaveSavepoint(bool keep);
    // A savepoint that could not go back alone: the operation is not kept (entered with its lock held).
    void DoomOperation(const std::string& why);
    // A batch whose operation stays open between its records (StoreBatch), waiting for its next one
    // while its thread does other work (a Lumen receive pumps the window's events). On that thread any
    // other operation, write, notice or whole change of the database commits the batch first
    // (EndIdleBatch): nothing joins the batch but its own records, and a failure elsewhere does not take
    // them with it. A batch that goes on with its next record resumes its operation instead.
    void SetIdleBatch(StoreBatch& batch);
    void EndIdleBatch(const StoreBatch* resuming = nullptr);
    // Sets (`release` false) or releases the ".mdb" savepoint of `level` (0 the outermost), with the
    // operation's lock held. A batch sets one per record: the outermost level's statements are
    // prepared once an operation.
    Result<void> RunSavepointSql(bool release, std::size_t level);
    // Reads every record the rolled-back operation changed again from its row.
    CObjDBTable::FollowedRows FollowRollback(std::vector<std::pair<CObjDBTable*, std::uint32_t>> changed);

    // Batch helpers.
    bool JournalChange(std::uint16_t kind, const CDBRecord& record);
    bool AppendToJournal(const std::vector<std::uint8_t>& bytes);
    // Syncs what the batch file recorded since its last sync; the warning handler hears when the disk
    // did not confirm it.
    void SyncRecordedChanges();
    // False, with the last error text naming the batch file, when it could not be flushed.
    bool CloseBatchFile();
    // Reads the database again from its file or its ".mdb" rows, dropping what memory alone holds. A
    // `failure` already met becomes the last error text, with the reason the database did not read
    // after it when it did not: it is then closed.
    bool ReadDatabaseAgain(std::string failure);
    // Reads a whole journal into `bytes` and checks its version; the reader stands at the first chunk.
    std::optional<BatchJournalReader> OpenJournal(const std::string& path, std::vector<std::uint8_t>& bytes);
    ChunkOutcome ApplyBatchChunk(const BatchChunk& chunk);
    ChunkOutcome ApplyRecordChunk(CObjDBTable& table, const BatchChunk& chunk);

    // Writes the bytes at `position` of the open ".pld" file and notes them as its own; refused when
    // another program's write came with them.
    Result<void> WritePld(std::uint64_t position, std::span<const std::uint8_t> bytes);
    // When a check looks the file's name up again: every time, or at the first write of each operation
    // (StoreTransaction.h) and at every write outside one, which spares a bulk operation a lookup per
    // record.
    enum class NameLookup { Always, OncePerOperation };
    // Refused (Errc::Refused, with what the user was told) once another program changed the open file.
    Result<void> CheckPldUnchanged(NameLookup lookup = NameLookup::Always);
    // When a check reads the whole file to compare its bytes with what this database last left there:
    // when its stamp tells only that its status changed, or every time (before a compaction replaces it).
    enum class ContentsCheck { WhenStatusMoved, Always };
    // Whether the open file is as this database last read or wrote it, and its name still leads to it.
    Result<bool> IsPldAsLeft(NameLookup lookup, ContentsCheck contents);
    bool IsNameLookupDue(NameLookup lookup);
    void NoteNameLookedUp();
    // Notes a write of its own into the open file, the bytes written at `position`: refused when the
    // file shows another program's write with it. A file whose stamp cannot be read then fails the
    // write, and is taken as the next check finds it.
    Result<void> NotePldWritten(std::uint64_t position, std::span<const std::uint8_t> bytes);
    // Takes the open file as it is now: its stamp and the digest of its bytes.
    Result<void> TakePldAsItIs();
    // Tells the user and the warning handler, the first time, that another program changed the open
    // file, and, where a compaction found it so, under what name its own copy was kept instead.
    Result<void> RefuseChangedOutside(const std::string& ownCopy = {});
    // Gives a compact copy that was not to replace the changed file a name of its own beside it.
    Result<void> KeepOwnCopy(PendingReplacement& copy);

    // Another program's change of the open file, once seen: the file, and the copy of its own that a
    // compaction kept beside it instead (empty when none).
    struct PldChange {
        std::string file;
        std::string ownCopy;
    };

    std::string m_path;
    std::unique_ptr<IFile> m_pldFile;
    // The open file's rollback journal, open from the first commit until the file is let go.
    std::unique_ptr<IFile> m_rollbackJournal;
    // Why the open file may hold part of a change that could not be undone at once: its journal undoes
    // it at the next open, and until then nothing more is written into or over the file. Empty while
    // the file is whole.
    std::string m_unsettled;
    // The open file as this database last read or wrote it; unknown after a write whose result could
    // not be stamped, and then taken as the next check finds it.
    std::optional<FileStamp> m_pldStamp;
    PldDigest m_pldDigest;  // the open file's bytes as this database last read or wrote them
    std::optional<PldChange> m_pldChange;
    MessageId m_changeNoticeText = kMsgChangedByAnotherProgram;
    std::optional<PldDamage> m_pldDamage;
    std::unique_ptr<IFile> m_batchFile;
    std::uint64_t m_batchEnd = 0;  // the journal's length after its last whole chunk
    bool m_batchUnsynced = false;  // chunks recorded since the journal's last sync
    std::atomic<bool> m_open = false;  // the links' workers ask, while the window's thread reads it again
    std::uint16_t m_fileVersion = kVersionUnread;
    std::uint16_t m_versionToWrite = kPluDatabaseVersion;
    // Declared before the tables, whose record sets hold statements of this connection.
    SqliteDatabase m_mdb;
    std::vector<std::unique_ptr<CObjDBTable>> m_tables;
    std::uint16_t m_highestTableNo;
    DbMode m_mode = DbMode::Dao;
    bool m_readOnly = false;
    bool m_batchMode = false;
    bool m_shared = false;
    bool m_applyingBatch = false;
    bool m_loadingBatchFile = false;
    std::string m_batchPath;
    std::string m_lastError;
    WarningHandler m_warningHandler;
    IFileSystem& m_fs;
    // The user-level operation in progress; link threads mirror their changes into it too.
    struct Operation {
        Operation();
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

        std::mutex mutex;
        int depth = 0;
        bool transacted = false;    // the outermost scope asked for an SQLite transaction
        bool writesHeld = false;    // the outermost scope holds a ".pld" file's writes back until it ends
        bool readAgain = false;     // a rollback reads the ".pld" file again (WholeChange.h)
        std::string doomed;         // why none of it may be kept: a nested scope ended without committing
        bool nameLookedUp = false;  // the ".pld" file's name was looked up since the operation began
        std::vector<std::pair<CObjDBTable*, std::uint32_t>> changed;
        std::unique_ptr<PldOperation> pld;  // what it did to a ".pld" database; made at its first write
        // A savepoint in the operation, as the operation stood when it was set.
        struct Savepoint {
            int depth = 0;              // the scope it was set in
            std::size_t changed = 0;    // the rows noted changed before it
            std::size_t notices = 0;    // the notices given before it
            bool readAgain = false;
            bool sqlSet = false;        // an ".mdb" savepoint stands for it
            std::string doomed;         // why it may not be kept: a scope inside it ended without committing
        };
        std::vector<std::function<void()>> notices;  // what tells of its changes, told once they are kept
        std::vector<Savepoint> savepoints;           // the innermost last
        SqliteStatement setSavepoint;                // the outermost level's, while the operation lives
        SqliteStatement releaseSavepoint;
        StoreBatch* idleBatch = nullptr;             // SetIdleBatch's, and the thread it runs on
        std::thread::id idleBatchThread;
    } m_operation;
    // Whether a batch is idle, read without the lock by the calls that end it.
    std::atomic<bool> m_batchIdle{false};
};

}  // namespace varnel
