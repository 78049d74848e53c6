// The database container: opening, creating and saving by extension, the table array and its factory,
// closing.
#include "db/store/ObjDatabase.h"

#include "db/store/PldOperation.h"
#include "platform/AtomicReplace.h"

#include <algorithm>
#include <optional>
#include <cctype>

namespace varnel {

namespace {

std::string UpperExtension(const std::string& path)
{
    std::string extension = CObjDatabase::GetFileExtension(path);
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension;
}

}  // namespace

CObjDatabase::CObjDatabase(std::uint16_t highestTableNo, IFileSystem& fs) : m_highestTableNo(highestTableNo), m_fs(fs)
{
    m_tables.push_back(std::make_unique<CObjDBTable>(0, this, ""));
}

CObjDatabase::~CObjDatabase()  // NOLINT(bugprone-exception-escape): see the declaration
{
    if (m_open) Close();
}

std::unique_ptr<CObjDBTable> CObjDatabase::CreateTable(std::uint16_t tableNo)
{
    return std::make_unique<CObjDBTable>(tableNo, this, "");
}

bool CObjDatabase::ApplyUnknownTableChunk(std::uint16_t, const CDBRecord::Header&, std::span<const std::uint8_t>)
{
    return true;
}

bool CObjDatabase::AcceptBatchChunk(std::uint16_t, const CDBRecord::Header&) { return true; }

bool CObjDatabase::OnBatchChunkApplied(std::uint16_t, const CDBRecord::Header&, CObjDBTable&) { return true; }

void CObjDatabase::Warn(const std::string& text) const
{
    if (m_warningHandler) m_warningHandler(text);
}

bool CObjDatabase::Kept(const Result<void>& made, const std::string& path)
{
    if (made || made.GetError().code != Errc::NotDurable) return Succeeded(made);
    Warn("The change of \"" + path + "\" was made, but may not survive a power cut: " + made.GetError().message);
    return true;
}

bool CObjDatabase::Open(const std::string& path)
{
    if (m_open) return false;
    m_path = path;
    m_pldDamage.reset();
    m_pldChange.reset();
    if (const std::optional<std::string> removed = RemoveInterruptedSaves(m_fs, path)) Warn(*removed);
    const std::string extension = UpperExtension(path);
    bool opened = false;
    if (extension == "MDB") {
        m_mode = DbMode::Dao;
        opened = OpenMdb(path, true);
    } else {
        m_mode = DbMode::Pld;
        opened = ReadPldFile(path);
        // A file of another extension that is no ".pld" file may be an ".mdb" database.
        if (!opened && extension != "PLD") {
            FreeAllRecords();
            m_mode = DbMode::Dao;
            opened = OpenMdb(path, true);
        }
    }
    m_open = opened;
    return opened;
}

bool CObjDatabase::Create(const std::string& path)
{
    const std::string extension = UpperExtension(path);
    if (extension == "MDB" || (extension != "PLD" && m_mode == DbMode::Dao)) return CreateMdb(path);
    return CreateEmptyPldFile(path);
}

bool CObjDatabase::Close()
{
    EndIdleBatch();
    bool recorded = true;
    if (m_batchMode) {
        recorded = CloseBatchFile();
        m_batchMode = false;
    }
    if (m_mode == DbMode::Dao) (void)CloseMdb();
    DeleteAllTables();
    CloseRollbackJournal();
    m_pldFile.reset();
    m_unsettled.clear();
    m_open = false;
    return recorded;
}

bool CObjDatabase::SaveAs(const std::string& path)
{
    if (!m_open) return false;
    if (!IsWholeWriteAllowed("saved")) return false;
    const std::string extension = UpperExtension(path);
    const bool asPld = extension != "MDB" && (extension == "PLD" || m_mode == DbMode::Pld);
    // Before the target is held below, which would keep SQLite from rolling a journal back into it.
    if (!asPld)
        if (auto settled = SettleJournalBeside(path); !settled) {
            SetLastError(settled.GetError());
            return false;
        }
    // Another copy of the program holding the target keeps it: it is never replaced under that copy.
    std::unique_ptr<IFile> targetLock;
    if (path != m_path && m_fs.Exists(path)) {
        auto locked = m_fs.Open(path, FileAccess::ReadWrite, FileShare::DenyWrite);
        if (!locked) {
            SetLastError(locked.GetError());
            return false;
        }
        targetLock = std::move(*locked);
    }
    return asPld ? WriteCompactCopy(path, false) : SaveAsMdb(path);
}

bool CObjDatabase::Compact()
{
    if (!IsWholeWriteAllowed("compacted")) return false;
    if (m_mode == DbMode::Dao) return CompactMdb();
    // In batch mode memory holds changes that belong in the batch file alone: a copy made from it would
    // put them in the database.
    if (m_batchMode) {
        SetLastError(MakeError(Errc::Refused, "\"" + m_path + "\" is not compacted in batch mode"));
        return false;
    }
    // A file another program changed or put in the database file's place is not written over unasked:
    // only a save the user chooses does.
    return Succeeded(CheckPldUnchanged()) && WriteCompactCopy(m_path, true);
}

bool CObjDatabase::IsWholeWriteAllowed(const std::string& what)
{
    // A copy made now would keep what the operation may still roll back.
    if (!HasUncommittedChanges()) return true;
    SetLastError(MakeError(Errc::Refused, "\"" + m_path + "\" is not " + what +
                                              " while an operation has changes in it that it has not kept yet"));
    return false;
}

CObjDBTable* CObjDatabase::CreateTableAt(std::uint16_t tableNo)
{
    if (tableNo >= m_tables.size()) m_tables.resize(std::size_t{tableNo} + 1);
    m_tables[tableNo] = CreateTable(tableNo);
    if (m_tables[tableNo]) m_tables[tableNo]->BindColumns();
    return m_tables[tableNo].get();
}

CObjDBTable* CObjDatabase::GetTable(std::uint16_t tableNo) const
{
    return tableNo < m_tables.size() ? m_tables[tableNo].get() : nullptr;
}

void CObjDatabase::FreeAllRecords()
{
    AbandonOperation("the database was read again while an operation changed it; none of the operation was kept");
    for (const auto& table : m_tables)
        if (table) table->FreeAllRecords();
}

void CObjDatabase::DeleteAllTables()
{
    AbandonOperation("the database was closed while an operation changed it; none of the operation was kept");
    m_tables.clear();
    m_tables.push_back(std::make_unique<CObjDBTable>(0, this, ""));
}

std::string CObjDatabase::GetFileExtension(const std::string& path)
{
    // Only the file-name part counts: a '.' in a directory name is no extension.
    const std::size_t separator = path.find_last_of("/\\");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot <= nameStart || dot + 1 == path.size()) return {};
    return path.substr(dot + 1);
}

}  // namespace varnel
