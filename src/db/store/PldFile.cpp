// The ".pld" record file: the record store's own database file, kept open while the database is
// open and changed in place by every add, change and delete, one operation (StoreTransaction.h) at a
// time, through a rollback journal beside it ("<file>.undo", PldJournal.h).
//
// Layout, all numbers little-endian:
//   OFFSET  SIZE      FIELD
//     0      2        version
//     2      ...      records back to back to the end of the file, each:
//                       12-byte header (table, capacity, length, reserved, key; see DBRecord.h),
//                       or 10 bytes (table, capacity, length, key) in versions 100 to 206,
//                       then `capacity` bytes of room: `length` bytes of data, the rest unused.
// Table 0 lists the free blocks: rooms of deleted or moved records, whose header has table 0.
//
// Invariants of the live update:
//   (1) A record's header, data and padding are written together, as one run of bytes.
//   (2) A record that outgrows its room is placed anew (in the best-fitting free block, else at the
//       end) and its old room is freed in the same operation, which the journal makes one change.
//   (3) The free-block list and the records' offsets change with the writes they describe; an
//       operation that is not kept puts them back as it found them.
//   (4) A whole rewrite (compaction, save-as) builds a new file beside the target and renames it over
//       the target; the open file is switched, and the records' offsets moved, only after the rename.
//   (5) Loaded rows use the file's bytes in place, in a copy read into memory at the open (RowData.h):
//       nothing done to the file afterwards reaches them. After the open the file is read only for
//       what a change overwrites (the journal's old bytes, a row's stored bytes before its first change
//       in an operation) and for the checks of (6), each after the file was found as it was left.
//   (6) Every live write, and every commit before it writes the journal and again before it writes
//       into the file, and a compaction right before its copy takes the file's place, first checks
//       that the file is still the one this database last read or wrote: its length and modification
//       time are those it left, it still has a name and its name still leads to it (looked up at the
//       first write of an operation and at every commit), and where only its status changed, its
//       bytes are those it left (PldChangeCheck.cpp). Another program that ignores the lock and writes
//       into the file, or puts another file in its place, is so noticed before the next write, which
//       is refused, and so is every later one: a write would land inside the other program's bytes,
//       or in a file no name leads to any more.
//   (7) Zero bytes where a record header must stand, running to the end of the file, are a file whose
//       end a crash lost, as is a file that ends inside a record: the records before the damage are
//       all it holds, and a record whose data the lost blocks may have reached is not among them.
//
// One change or none (PldCommit.cpp):
//   (8) While an operation lives, its writes wait in memory (PendingWrites.h), memory already holding
//       its new rows; nothing of it reaches the file before the commit. A write outside an operation
//       is an operation of its own.
//   (9) The commit writes the journal: the file's length before and after the change, the old bytes
//       its writes overwrite and the bytes they write. The journal is synced (its name synced in its
//       directory when it is made, with the file's group and permission bits) before the first byte
//       goes into the file; then the writes are made, the file is synced, and the journal is emptied
//       and synced. Emptying the journal is the commit's point: a whole journal is always of a change
//       that was not kept. A commit is one cycle of three syncs, however many records it changes.
//  (10) A commit that fails before its point undoes its writes from the journal at once, and empties
//       the journal; so does one that stops before its first write (the journal could not be written,
//       or another program wrote into the file meanwhile). One whose undo fails too leaves the file to
//       the journal (the next read of the file undoes the change) and writes nothing more into it; a
//       copy under another name still saves the database. A failed sync of the emptied journal keeps
//       the change, which every reader sees: only a power cut could bring the journal back, which
//       would then undo it whole (the event log is told).
//  (11) A rolled-back operation puts memory back: each row it changed, added, deleted or gave a new key
//       as it was, in place (RowUndoLog.h), and the free blocks as it found them. One that rearranged a
//       table's index itself (WholeChange.h) reads the file again.
//  (12) Reading a file first settles a journal beside it. A whole journal whose change the file holds,
//       whole or as a kill or a power cut leaves it cut short (PldJournal.h), is undone without a
//       question to anyone (old bytes back, the length cut back, the file synced) and the undo logged
//       through the warning handler. A whole journal the file does not hold that change for (another
//       copy put in its place, a file another program wrote, a journal of the first layout, which
//       cannot tell) leaves both files as they are and the file unopened, unless the user chooses to
//       open it as it is: the journal then stands aside as "<file>.kept.undo", and the event log says
//       so. One that is not whole was cut short before the file was touched, or emptied when its change
//       was kept: it is removed. A file whose journal cannot be read or undone is not opened. A read
//       that settled the journal lets the database write again.
//  (13) Nothing is written whole while an operation holds changes it has not kept. Before a file is put
//       in place of another, the journal of the file replaced is emptied on the disk or removed, so
//       that it never undoes anything in the new one. A close removes the journal, but one that must
//       undo a change at the next open. A copy made of a file before it is opened (a dated backup, the
//       writable copy of a read-only file) holds it as that open would find it (DatabaseFileCopy.h).
#include "db/store/ObjDatabase.h"

#include "db/store/BatchJournalFormat.h"
#include "db/store/LoadedRows.h"
#include "db/store/PldOperation.h"
#include "db/store/RowData.h"
#include "db/store/StoreFailure.h"
#include "platform/AtomicReplace.h"
#include "platform/ByteOrder.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnel {

namespace {

constexpr MessageId kMsgDatabaseInUse = 61460;

// The old versions a database reads besides its own version to write (327 is that of the PLU database
// only: a database that writes 354 or 110 does not read it).
constexpr std::array<std::uint16_t, 22> kAcceptedVersions = {100, 150, 200, 202, 203, 204, 205, 206,
                                                             244, 300, 301, 310, 320, 321, 322, 323,
                                                             324, 325, 326, 350, 352, 353};
constexpr std::array<std::uint16_t, 8> kOldHeaderVersions = {100, 150, 200, 202, 203, 204, 205, 206};

// What an open reads at a time: small enough that a piece and the rows made from it stay in the
// processor's cache until its records are taken in.
constexpr std::size_t kReadPiece = std::size_t{256} << 10;

// What a crash loses of a file's end at the least: the file's length can reach the disk before its
// last blocks do, which then read as zeros.
constexpr std::uint64_t kDiskBlock = 4096;

// Where the zero bytes that end the file begin; `size` when its last byte is not zero. Read backwards
// from the end in growing pieces, so a usual file costs one small read.
Result<std::uint64_t> TrailingZerosStart(IFile& file, std::uint64_t size)
{
    std::vector<std::uint8_t> piece;
    std::uint64_t end = size;
    for (std::uint64_t want = kDiskBlock; end > 0; want = std::min<std::uint64_t>(want * 2, kReadPiece)) {
        const std::uint64_t from = end - std::min(want, end);
        piece.resize(static_cast<std::size_t>(end - from));
        if (auto sought = file.Seek(from); !sought) return sought.GetError();
        if (auto read = ReadExact(file, piece.data(), piece.size()); !read) return read.GetError();
        const auto last = std::find_if(piece.rbegin(), piece.rend(), [](std::uint8_t byte) { return byte != 0; });
        if (last != piece.rend()) return from + static_cast<std::uint64_t>(piece.rend() - last);
        end = from;
    }
    return std::uint64_t{0};
}

CDBRecord::Header FreeBlockHeader(std::uint16_t capacity, std::uint32_t number)
{
    CDBRecord block;
    block.SetHeader(0, capacity, 0, number);
    return block.GetHeaderBytes();
}

std::string RecordName(const CDBRecord& record)
{
    return "record " + std::to_string(record.GetKey()) + " of table " + std::to_string(record.GetTableNo());
}

}  // namespace

// Writes the database compactly: every record of every table from 1 upward in key order, each with
// its capacity equal to its length. Records are buffered into large writes; their new offsets are
// collected for the caller to apply once the file is in place (invariant 4).
class CObjDatabase::PldWriter {
public:
    explicit PldWriter(IFile& file) : m_file(file) {}

    Result<void> Write(const CObjDatabase& database)
    {
        std::uint8_t version[2];
        StoreLe16(version, database.m_versionToWrite);
        Append(version, sizeof version);
        for (std::size_t tableNo = 1; tableNo < database.m_tables.size(); ++tableNo) {
            const CObjDBTable* table = database.m_tables[tableNo].get();
            if (!table) continue;
            for (const auto& entry : table->GetIndex()) {
                const CDBRecord& record = *entry.record;
                CDBRecord::Header header = record.GetHeaderBytes();
                StoreLe16(&header[2], record.GetLength());
                m_placed.push_back({entry.record.get(), static_cast<std::uint32_t>(m_position)});
                Append(header.data(), header.size());
                Append(record.GetData(), std::min<std::size_t>(record.GetLength(), record.GetDataRoom()));
                if (m_buffer.size() >= kFlushBytes)
                    if (auto flushed = Flush(); !flushed) return flushed;
            }
        }
        return Flush();
    }

    // Moves every written record to its place in the new file.
    void ApplyPlacement() const
    {
        for (const auto& [record, offset] : m_placed) {
            record->SetCapacity(record->GetLength());
            record->m_fileOffset = offset;
        }
    }
    // The digest of the file as written.
    PldDigest TakeDigest() { return m_digest.Finish(); }

private:
    static constexpr std::size_t kFlushBytes = 1 << 20;

    void Append(const std::uint8_t* bytes, std::size_t size)
    {
        if (size == 0) return;
        m_buffer.insert(m_buffer.end(), bytes, bytes + size);
        m_position += size;
    }

    Result<void> Flush()
    {
        if (m_buffer.empty()) return {};
        m_digest.Append(m_buffer);
        auto written = WriteBytes(m_file, m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return written;
    }

    IFile& m_file;
    std::vector<std::uint8_t> m_buffer;
    std::uint64_t m_position = 0;
    std::vector<std::pair<CDBRecord*, std::uint32_t>> m_placed;
    PldDigest::Builder m_digest;
};

bool CObjDatabase::IsFileVersionAccepted(std::uint16_t version) const
{
    return version == m_versionToWrite || std::ranges::find(kAcceptedVersions, version) != kAcceptedVersions.end();
}

bool CObjDatabase::IsOldHeaderFormat() const
{
    return std::ranges::find(kOldHeaderVersions, m_fileVersion) != kOldHeaderVersions.end();
}

bool CObjDatabase::ReadPldFile(const std::string& path, ReadFailure failure)
{
    const bool shown = failure == ReadFailure::Shown;
    auto opened = m_fs.Open(path, FileAccess::ReadWrite, FileShare::DenyWrite);
    if (!opened) {
        SetLastError(opened.GetError());
        // Another copy holding the file is the usual cause, but not the only one: the system's words
        // say which it was.
        if (shown && m_fs.Exists(path)) ShowStoreFailure(*this, kMsgDatabaseInUse);
        return false;
    }
    std::unique_ptr<IFile> file = std::move(*opened);
    // A change that was cut short is undone before anything is read; a file whose journal cannot be
    // settled is not opened, as it may hold part of a change.
    if (!Succeeded(SettleRollbackJournal(*file, path)) || !Succeeded(file->Seek(0))) return false;
    m_open = true;

    std::uint8_t version[2];
    if (auto read = ReadExact(*file, version, sizeof version); !read || !IsFileVersionAccepted(LoadLe16(version))) {
        if (read) m_fileVersion = LoadLe16(version);
        SetLastError(read ? MakeError(Errc::Corrupt, "\"" + path + "\" is of a file version this program does not read")
                          : read.GetError());
        if (shown) ShowMessage(kMsgUnsupportedVersion);
        m_open = false;
        return false;
    }
    m_fileVersion = LoadLe16(version);
    if (!LoadPldRecords(*file)) {
        m_open = false;
        return false;
    }
    m_pldFile = std::move(file);
    m_pldChange.reset();
    // The journal was settled: nothing stands between the file and the next write.
    m_unsettled.clear();
    return true;
}

bool CObjDatabase::LoadPldRecords(IFile& file)
{
    // Stamped before it is read: a change made while it is read is noticed at the first write (6).
    const Result<FileStamp> stamp = file.Stamp();
    if (!stamp) {
        SetLastError(stamp.GetError());
        return false;
    }
    if (stamp->length > 0xFFFFFFFFull) {
        SetLastError(MakeError(Errc::Corrupt, "\"" + m_path + "\" is too large for a database file"));
        return false;
    }
    const std::uint64_t size = stamp->length;
    const Result<std::uint64_t> zerosFrom = TrailingZerosStart(file, size);
    if (!zerosFrom) return Succeeded(zerosFrom.GetError());
    // Where blocks a crash lost may begin: the first disk block that lies wholly in the zeros.
    const std::uint64_t lossFrom = (*zerosFrom + kDiskBlock - 1) / kDiskBlock * kDiskBlock;

    // The rows and their data areas are made side by side in a few large blocks, instead of one
    // allocation each. The file is read whole into memory of the process's own, whose bytes rows use
    // in place: no other program writing or cutting the file while it is open can change or take
    // away what they hold. It is read a piece at a time, and the records of each piece are taken in
    // while its bytes are still in the processor's cache: one pass over the file, not a read and then
    // a walk over memory the read has long left.
    RowArena arena;
    const std::span<std::uint8_t> image = arena.HoldFileBytes(static_cast<std::size_t>(size));
    if (auto sought = file.Seek(0); !sought) return Succeeded(sought);
    const std::span<const std::uint8_t> bytes = image;
    m_pldStamp = *stamp;
    PldDigest::Builder digest;

    const std::size_t headerSize = GetHeaderSize();
    const bool oldHeaders = IsOldHeaderFormat();
    LoadedRows loaded(m_highestTableNo + std::size_t{1}, size);
    // The first record whose data the lost blocks may have reached, with the keys read before it.
    std::optional<std::pair<std::uint64_t, std::size_t>> firstReached;
    // The records before the damage are all the file holds, and no more than a part of the database.
    const auto damaged = [&](std::uint64_t position) {
        const auto [wholeLength, recordsKept] = firstReached.value_or(std::pair(position, loaded.CountKeys()));
        m_pldDamage = PldDamage{*stamp, wholeLength, recordsKept};
        SetLastError(MakeError(Errc::Corrupt, FormatMessage(kMsgDamagedFile, m_path.c_str(),
                                                            static_cast<unsigned long>(recordsKept))));
        return false;
    };
    std::uint32_t freeBlocks = static_cast<std::uint32_t>(FreeBlocks().GetRecordCount());
    std::uint64_t readTo = 0;
    std::uint64_t position = 2;
    while (position < size) {
        // Zero bytes where a record header must stand, to the end of the file: the file's end was lost.
        // A single zero header at the very end is a free block of no room, which this program writes.
        if (position >= *zerosFrom && size - position > headerSize) return damaged(position);
        // Whether the bytes read so far hold the record at the position whole: its header and its room.
        const bool recordRead =
            readTo >= position + headerSize && readTo - position - headerSize >= LoadLe16(bytes.data() + position + 2);
        if (!recordRead) {
            // A file that ends inside a record was cut short.
            if (readTo == size) return damaged(position);
            const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(kReadPiece, size - readTo));
            if (auto read = ReadExact(file, image.data() + readTo, piece); !read) return Succeeded(read);
            digest.Append(bytes.subspan(static_cast<std::size_t>(readTo), piece));
            readTo += piece;
            continue;
        }
        const std::uint8_t* h = bytes.data() + position;
        const std::uint16_t tableNo = LoadLe16(h);
        const std::uint16_t capacity = LoadLe16(h + 2);
        const std::uint16_t dataLength = LoadLe16(h + 4);
        const std::uint32_t key = LoadLe32(h + (oldHeaders ? 6 : 8));
        const std::uint64_t dataStart = position + headerSize;
        if (!firstReached && dataStart + std::min(dataLength, capacity) > lossFrom)
            firstReached.emplace(position, loaded.CountKeys());
        position = dataStart + capacity;

        if (tableNo > m_highestTableNo || dataLength > capacity) continue;
        CObjDBTable* const table = GetOrCreateTable(tableNo);
        if (!table || !table->IsKeyAllowed(key)) continue;
        const std::uint32_t offset = static_cast<std::uint32_t>(dataStart - headerSize);
        if (tableNo == 0) {
            std::unique_ptr<CDBRecord> block = table->CreateRecord(0);
            if (!block) continue;
            block->m_fileOffset = offset;
            block->SetHeader(0, capacity, 0, freeBlocks);
            FreeBlocks().GetIndex().Insert(freeBlocks++, block);
            continue;
        }
        const std::span<const std::uint8_t> data = bytes.subspan(static_cast<std::size_t>(dataStart), dataLength);
        std::unique_ptr<CDBRecord> record = table->CreateLoadedRecord(data, arena);
        if (!record) continue;
        record->m_fileOffset = offset;
        record->SetHeader(tableNo, capacity, dataLength, key);
        loaded.Add(tableNo, key, std::move(record), position);
    }
    if (readTo < size) {  // a file of the version word alone
        if (auto read = ReadExact(file, image.data() + readTo, size - readTo); !read) return Succeeded(read);
        digest.Append(bytes.subspan(static_cast<std::size_t>(readTo)));
    }
    m_pldDigest = digest.Finish();

    for (std::size_t n = 1; n < loaded.TableCount(); ++n) {
        const auto tableNo = static_cast<std::uint16_t>(n);
        const KeyOrder order = loaded.GetKeyOrder(tableNo);
        if (std::vector<CDBKeyIndex::Entry> rows = loaded.Take(tableNo); !rows.empty())
            (void)m_tables[tableNo]->AddLoadedRecords(std::move(rows), order);
    }
    return true;
}

bool CObjDatabase::OpenWholeRecords(const std::string& keptPath)
{
    if (m_open || !m_pldDamage) return false;
    const PldDamage damage = *m_pldDamage;
    auto opened = m_fs.Open(m_path, FileAccess::ReadWrite, FileShare::DenyWrite);
    if (!opened) {
        SetLastError(opened.GetError());
        return false;
    }
    IFile& file = **opened;
    const Result<FileStamp> stamp = file.Stamp();
    if (!stamp) return Succeeded(stamp.GetError());
    if (*stamp != damage.file) {
        SetLastError(MakeError(Errc::Refused, "\"" + m_path + "\" changed after it was read; nothing was cut off"));
        return false;
    }
    if (!Succeeded(CopyWholeFile(m_fs, m_path, keptPath)) || !Succeeded(file.Truncate(damage.wholeLength)) ||
        !Succeeded(file.Sync()))
        return false;
    opened->reset();
    FreeAllRecords();  // what the refused load had taken in
    return Open(m_path);
}

bool CObjDatabase::ReloadPldFile(const std::string& path)
{
    FreeAllRecords();
    CloseRollbackJournal();
    m_pldFile.reset();
    // Told closed only when it could not be read: the links' workers ask meanwhile.
    m_open = ReadPldFile(path, ReadFailure::LeftToCaller);
    return m_open;
}

bool CObjDatabase::CreateEmptyPldFile(const std::string& path)
{
    if (!Succeeded(RetireRollbackJournalOf(path))) return false;
    auto created = ReplaceFile(m_fs, path, [this](IFile& file) {
        std::uint8_t version[2];
        StoreLe16(version, m_versionToWrite);
        return WriteBytes(file, version, sizeof version);
    });
    if (!created) SetLastError(created.GetError());
    return created.HasValue();
}

// Each live write runs inside the operation in progress, or as an operation of its own: its writes
// wait in the operation's PendingWrites and reach the file when the operation commits. A read-only
// database writes nothing and keeps no operation.
class CObjDatabase::LiveChange {
public:
    explicit LiveChange(CObjDatabase& database) : m_database(database), m_begun(database.m_readOnly || Start()) {}
    LiveChange(const LiveChange&) = delete;
    LiveChange& operator=(const LiveChange&) = delete;
    // An operation of its own that was not finished is rolled back. Only a failed allocation can escape
    // the rollback, and it ends the program here as anywhere else.
    ~LiveChange()  // NOLINT(bugprone-exception-escape)
    {
        if (m_own) m_database.RollBackPld(m_own.get(), false);
    }

    // False, with the last error text saying why, when the file takes no writes.
    bool Begun() const { return m_begun; }
    // Where the writes go; null in a read-only database.
    PldOperation* Operation() const { return m_operation; }
    // The end of the live write, `done` telling whether it was made: an operation of its own commits
    // it then, or rolls it back. Whether it was kept.
    bool Finish(bool done)
    {
        if (!m_own) return done;
        const std::unique_ptr<PldOperation> own = std::move(m_own);
        if (done && m_database.Succeeded(m_database.CommitPld(own->writes))) return true;
        m_database.RollBackPld(own.get(), false);
        return false;
    }

private:
    bool Start()
    {
        CObjDatabase& database = m_database;
        database.EndIdleBatch();
        if (!database.m_unsettled.empty()) return database.Succeeded(MakeError(Errc::Refused, database.m_unsettled));
        if (!database.m_pldFile)
            return database.Succeeded(MakeError(
                Errc::Refused, "the database \"" + database.m_path + "\" is not open: nothing can be stored in it"));
        if (!database.Succeeded(database.CheckPldUnchanged(NameLookup::OncePerOperation))) return false;
        {
            std::lock_guard lock(database.m_operation.mutex);
            if (database.m_operation.depth > 0 && database.m_operation.writesHeld) {
                if (!database.m_operation.pld) {
                    const Result<std::uint64_t> length = database.m_pldFile->Length();
                    if (!length) return database.Succeeded(length.GetError());
                    database.m_operation.pld = std::make_unique<PldOperation>(*length);
                    // The savepoints set before the first write found nothing done.
                    for (std::size_t i = 0; i < database.m_operation.savepoints.size(); ++i)
                        database.m_operation.pld->SetSavepoint();
                }
                m_operation = database.m_operation.pld.get();
                return true;
            }
        }
        // A write outside an operation is one of its own: what an earlier one met says nothing of it.
        database.m_lastError.clear();
        const Result<std::uint64_t> length = database.m_pldFile->Length();
        if (!length) return database.Succeeded(length.GetError());
        m_own = std::make_unique<PldOperation>(*length);
        m_operation = m_own.get();
        return true;
    }

    CObjDatabase& m_database;
    std::unique_ptr<PldOperation> m_own;
    PldOperation* m_operation = nullptr;
    bool m_begun;
};

bool CObjDatabase::StoreRecord(CDBRecord& record)
{
    if (m_batchMode) return JournalChange(kBatchAdded, record);
    if (m_mode == DbMode::Dao) return true;
    if (record.GetCapacity() < record.GetLength())
        return Succeeded(MakeError(Errc::Invalid, RecordName(record) + " holds more data than its room"));
    LiveChange change(*this);
    if (!change.Begun()) return false;
    const std::uint16_t oldCapacity = record.GetCapacity();
    const std::uint32_t oldOffset = record.m_fileOffset;
    if (change.Finish(PlaceRecord(change.Operation(), record))) return true;
    record.SetCapacity(oldCapacity);
    record.m_fileOffset = oldOffset;
    return false;
}

bool CObjDatabase::PlaceRecord(PldOperation* operation, CDBRecord& record)
{
    // Best fit: the smallest free block that holds the data; among equals the lowest number.
    const CObjDBTable& freeBlocks = FreeBlocks();
    const CDBRecord* chosen = nullptr;
    std::uint32_t chosenNumber = 0;
    for (const auto& entry : freeBlocks.GetIndex()) {
        const std::uint16_t room = entry.record->GetCapacity();
        if (room >= record.GetLength() && (!chosen || room < chosen->GetCapacity())) {
            chosen = entry.record.get();
            chosenNumber = entry.key;
        }
    }
    const std::uint64_t position = chosen ? chosen->m_fileOffset : operation ? operation->writes.End() : 0;
    if (chosen) record.SetCapacity(chosen->GetCapacity());
    if (operation) {
        if (position + CDBRecord::kHeaderSize + record.GetCapacity() > 0xFFFFFFFFull)
            return Succeeded(MakeError(Errc::DiskFull, "the database file has reached its largest size"));
        operation->writes.Add(position, RecordImage(record, record.GetLength(), record.GetCapacity()));
        record.m_fileOffset = static_cast<std::uint32_t>(position);
    }
    if (chosen) TakeFreeBlock(operation, chosenNumber);
    return true;
}

bool CObjDatabase::RewriteRecord(CDBRecord& record, std::uint16_t newSize)
{
    if (m_batchMode) {
        const CDBRecord::Header oldHeader = record.GetHeaderBytes();
        record.SetCapacity(newSize);
        record.SetLength(newSize);
        if (JournalChange(kBatchUpdated, record)) return true;
        record.CopyHeader(oldHeader.data());
        return false;
    }
    if (m_mode == DbMode::Dao) {
        record.SetCapacity(newSize);
        record.SetLength(newSize);
        return true;
    }
    if (m_readOnly) return true;
    LiveChange change(*this);
    if (!change.Begun() || !Succeeded(KeepStoredRow(*change.Operation(), record))) {
        // The caller changed the row's bytes in place: it gets back what the operation and the file hold
        // for it, as an ".mdb" row does.
        PutStoredRowBack(record, change.Operation());
        return false;
    }
    const CDBRecord::Header oldHeader = record.GetHeaderBytes();
    const std::uint32_t oldOffset = record.m_fileOffset;
    bool placed = true;
    if (newSize <= record.GetCapacity()) {
        record.SetLength(newSize);
        change.Operation()->writes.Add(record.m_fileOffset, RecordImage(record, newSize, newSize));
    } else {
        // Grown past its room: placed anew, its old room freed.
        record.SetCapacity(newSize);
        record.SetLength(newSize);
        placed = PlaceRecord(change.Operation(), record);
        if (placed) MarkRoomFree(change.Operation(), oldOffset, LoadLe16(&oldHeader[2]));
    }
    if (change.Finish(placed)) return true;
    record.CopyHeader(oldHeader.data());
    record.m_fileOffset = oldOffset;
    return false;
}

bool CObjDatabase::FreeRecordSlot(CDBRecord& record)
{
    // In batch mode and in an ".mdb" database the ".pld" rooms are not kept, so no free block is listed.
    if (m_batchMode) return JournalChange(kBatchDeleted, record);
    if (m_mode == DbMode::Dao) return true;
    LiveChange change(*this);
    if (!change.Begun()) return false;
    if (PldOperation* operation = change.Operation(); operation && !Succeeded(KeepStoredRow(*operation, record)))
        return false;
    MarkRoomFree(change.Operation(), record.m_fileOffset, record.GetCapacity());
    return change.Finish(true);
}

bool CObjDatabase::RekeyRecord(CDBRecord& record, std::uint32_t newKey)
{
    const CDBRecord::Header oldHeader = record.GetHeaderBytes();
    if (m_batchMode) {
        // Journaled as the delete of the old key and the add of the new one, written together.
        std::vector<std::uint8_t> chunks = EncodeRecordChunk(kBatchDeleted, record);
        record.SetKey(newKey);
        const std::vector<std::uint8_t> added = EncodeRecordChunk(kBatchAdded, record);
        chunks.insert(chunks.end(), added.begin(), added.end());
        if (m_applyingBatch || AppendToJournal(chunks)) return true;
        record.CopyHeader(oldHeader.data());
        return false;
    }
    if (m_mode == DbMode::Dao || m_readOnly) {
        record.SetKey(newKey);
        return true;
    }
    LiveChange change(*this);
    if (!change.Begun() || !Succeeded(KeepStoredRow(*change.Operation(), record))) return false;
    // The key is part of the header, so one write of the header moves the record to its new key.
    record.SetKey(newKey);
    const CDBRecord::Header& header = record.GetHeaderBytes();
    change.Operation()->writes.Add(record.m_fileOffset, header);
    if (change.Finish(true)) return true;
    record.CopyHeader(oldHeader.data());
    return false;
}

void CObjDatabase::MarkRoomFree(PldOperation* operation, std::uint32_t offset, std::uint16_t capacity)
{
    const auto number = static_cast<std::uint32_t>(FreeBlocks().GetRecordCount());
    const CDBRecord::Header header = FreeBlockHeader(capacity, number);
    if (operation) {
        KeepFreeBlocks(*operation);
        operation->writes.Add(offset, header);
    }
    auto block = std::make_unique<CDBRecord>();
    block->CopyHeader(header.data());
    block->m_fileOffset = offset;
    FreeBlocks().GetIndex().Insert(number, block);
}

void CObjDatabase::TakeFreeBlock(PldOperation* operation, std::uint32_t number)
{
    if (operation) KeepFreeBlocks(*operation);
    // Free blocks are numbered 0..n-1 in list order, so a block's number is also its position.
    CDBKeyIndex& index = FreeBlocks().GetIndex();
    std::vector<CDBKeyIndex::Entry> blocks = index.TakeAll();
    if (number < blocks.size()) blocks.erase(blocks.begin() + number);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].key = static_cast<std::uint32_t>(i);
        blocks[i].record->SetKey(blocks[i].key);
    }
    std::vector<std::unique_ptr<CDBRecord>> none;
    index.Build(std::move(blocks), none);
}

void CObjDatabase::KeepFreeBlocks(PldOperation& operation) const
{
    const auto keep = [this](std::optional<PldOperation::FreeBlocks>& kept) {
        if (kept) return;
        kept.emplace().reserve(FreeBlocks().GetRecordCount());
        for (const auto& entry : FreeBlocks().GetIndex())
            kept->push_back({entry.record->m_fileOffset, entry.record->GetCapacity()});
    };
    keep(operation.freeBlocks);
    if (!operation.freeBlocksAtSavepoints.empty()) keep(operation.freeBlocksAtSavepoints.back());
}

void CObjDatabase::PutFreeBlocksBack(const PldOperation::FreeBlocks& blocks)
{
    CDBKeyIndex& index = FreeBlocks().GetIndex();
    index.RemoveAll();
    for (std::uint32_t number = 0; number < blocks.size(); ++number) {
        const auto [offset, capacity] = blocks[number];
        auto block = std::make_unique<CDBRecord>();
        const CDBRecord::Header header = FreeBlockHeader(capacity, number);
        block->CopyHeader(header.data());
        block->m_fileOffset = offset;
        index.Insert(number, block);
    }
}

Result<void> CObjDatabase::KeepStoredRow(PldOperation& operation, CDBRecord& record)
{
    if (operation.rows.Knows(record)) return {};
    CObjDBTable* const table = GetTable(record.GetTableNo());
    if (!table) return MakeError(Errc::Invalid, RecordName(record) + " belongs to no table of the database");
    Result<StoredRow> stored = ReadStoredRow(record, &operation.writes);
    if (!stored) return stored.GetError();
    operation.rows.KeepStored(*table, record, std::move(*stored));
    return {};
}

Result<std::size_t> CObjDatabase::ReadStoredBytes(std::uint64_t offset, std::span<std::uint8_t> bytes,
                                                  const PendingWrites* pending)
{
    if (auto sought = m_pldFile->Seek(offset); !sought) return sought.GetError();
    Result<std::size_t> read = m_pldFile->Read(std::as_writable_bytes(bytes));
    if (!read || !pending) return read;
    // Past the file's end the operation's own writes follow one another.
    const std::uint64_t end = pending->End();
    const std::size_t written = end > offset ? static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), end - offset)) : 0;
    (void)pending->Overlay(offset, bytes);
    return std::max(*read, written);
}

Result<StoredRow> CObjDatabase::ReadStoredRow(const CDBRecord& record, const PendingWrites* pending)
{
    // Read with the length memory holds, which is the file's but for a row changed in memory alone (a
    // conversion before the database is saved whole): then the rest is read after.
    const std::size_t headerSize = GetHeaderSize();
    std::vector<std::uint8_t> bytes(headerSize + record.GetLength());
    const Result<std::size_t> read = ReadStoredBytes(record.m_fileOffset, bytes, pending);
    if (!read) return read.GetError();
    const auto refused = [&] {
        return MakeError(Errc::Corrupt, "\"" + m_path + "\" does not hold " + RecordName(record) + " where Varnel stored it");
    };
    if (*read < headerSize) return refused();
    const std::uint16_t tableNo = LoadLe16(bytes.data());
    const std::uint16_t capacity = LoadLe16(bytes.data() + 2);
    const std::uint16_t length = LoadLe16(bytes.data() + 4);
    const std::uint32_t key = LoadLe32(bytes.data() + (IsOldHeaderFormat() ? 6 : 8));
    if (tableNo != record.GetTableNo() || key != record.GetKey() || length > capacity) return refused();
    const std::size_t have = *read - headerSize;
    bytes.resize(headerSize + length);
    if (have < length) {
        const std::span<std::uint8_t> rest = std::span(bytes).subspan(headerSize + have);
        const Result<std::size_t> more = ReadStoredBytes(record.m_fileOffset + headerSize + have, rest, pending);
        if (!more) return more.GetError();
        if (*more < rest.size()) return refused();
    }
    StoredRow stored;
    CDBRecord header;
    header.SetHeader(tableNo, capacity, length, key);
    stored.header = header.GetHeaderBytes();
    stored.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(headerSize), bytes.end());
    return stored;
}

void CObjDatabase::PutStoredRowBack(CDBRecord& record, const PldOperation* operation)
{
    // Not from a file that another program changed, or that holds part of a change.
    if (!m_pldFile || m_pldChange || !m_unsettled.empty()) return;
    if (const Result<StoredRow> stored = ReadStoredRow(record, operation ? &operation->writes : nullptr)) {
        record.CopyHeader(stored->header.data());
        SetRowData(record, stored->data);
    }
}

bool CObjDatabase::NeedsCompact() const
{
    if (m_mode == DbMode::Dao) return true;
    return m_open && FreeBlocks().GetRecordCount() > 10;
}

bool CObjDatabase::WriteCompactCopy(const std::string& target, bool onlyOverUnchanged)
{
    if (!m_open) return false;
    // The file the journal must still put right is never replaced: only a copy under another name
    // keeps the database then.
    if (target == m_path && !m_unsettled.empty()) return Succeeded(MakeError(Errc::Refused, m_unsettled));
    Result<PendingReplacement> copy = PendingReplacement::Create(m_fs, target);
    if (!copy) return Succeeded(copy.GetError());
    PldWriter writer(copy->File());
    if (auto copied = writer.Write(*this); !copied) return Succeeded(copied);

    // Checked once the copy is on disk, right before it takes the name, so that nothing another
    // program did to the file meanwhile is replaced; the names are swapped, so that a file put in its
    // place at that very moment gets its name back.
    bool changedOutside = false;
    const auto refuse = [&] {
        changedOutside = true;
        return MakeError(Errc::Refused, "another program changed \"" + m_path + "\"");
    };
    const ReplacedFileCheck unchanged{
        .beforeReplace = [&]() -> Result<void> {
            const Result<bool> asLeft = IsPldAsLeft(NameLookup::Always, ContentsCheck::Always);
            if (!asLeft) return asLeft.GetError();
            return *asLeft ? Result<void>{} : refuse();
        },
        .replacedIs = [&](const std::string& path) -> Result<void> {
            const Result<FileStamp> found = m_fs.StampOf(path);
            const Result<FileStamp> held = m_pldFile->Stamp();
            if (!found) return found.GetError();
            if (!held) return held.GetError();
            // The swap itself changed the file's status, not its contents.
            if (!found->IsSameFile(*held) || !m_pldStamp || ChangeBetween(*m_pldStamp, *held) == FileChange::Contents)
                return refuse();
            return {};
        }};
    if (!Succeeded(RetireRollbackJournalOf(target))) return false;
    std::unique_ptr<IFile> written;
    const Result<void> replaced = copy->Commit(&written, onlyOverUnchanged ? &unchanged : nullptr);
    if (!written) return changedOutside ? Succeeded(KeepOwnCopy(*copy)) : Succeeded(replaced);

    // Once the new file stands in place of the target the database goes on with it, whatever came
    // after: writing on into the replaced file would lose every later change.
    // An ".mdb" database saved as a ".pld" file continues with the file it was written to.
    if (m_mode == DbMode::Dao) (void)CloseMdb();
    // The file left behind keeps its journal only while that must still put it right.
    if (target != m_path) CloseRollbackJournal();
    m_unsettled.clear();
    writer.ApplyPlacement();
    FreeBlocks().FreeAllRecords();
    m_pldFile = std::move(written);
    m_pldDigest = writer.TakeDigest();
    const Result<FileStamp> stamp = m_pldFile->Stamp();
    // A file whose stamp cannot be read is taken as the next check finds it.
    m_pldStamp = stamp ? std::optional<FileStamp>(*stamp) : std::nullopt;
    m_pldChange.reset();
    m_fileVersion = m_versionToWrite;
    m_path = target;
    m_mode = DbMode::Pld;
    m_open = true;
    if (!Kept(replaced, target)) return false;
    return stamp || Succeeded(stamp.GetError());
}

}  // namespace varnel
