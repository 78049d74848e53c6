/*
 * Holds a table's records in memory in m_index, keyed by 32-bit key, and keeps an ".mdb" mirror in
 * step when IsDaoMirrored. Each add, update, delete or key change goes through WriteAsOperation
 * under a RowChange guard. It checks its preconditions, then writes the mirror, then the
 * database's storage, and only then changes the index and m_highestKey before telling the
 * database. Refusals store an error through Refuse and return false. Field lookup ignores ASCII
 * case and a trailing "_FLD", and the cursor methods walk keys in order.
 */
#include "db/store/ObjDBTable.h"

#include "db/store/MdbRecordset.h"
#include "db/store/ObjDatabase.h"
#include "db/store/StoreTransaction.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <utility>

namespace varnel {

CObjDBTable::CObjDBTable(std::uint16_t tableNo, CObjDatabase* database, std::string name)
    : m_tableNo(tableNo), m_database(database), m_name(std::move(name))
{
}

CObjDBTable::~CObjDBTable() = default;

bool CObjDBTable::IsKeyAllowed(std::uint32_t) const { return true; }

// The size is ignored here; the record starts empty.
std::unique_ptr<CDBRecord> CObjDBTable::CreateRecord(std::size_t) { return std::make_unique<CDBRecord>(); }

// Null when no record could be made or its room is smaller than the data.
std::unique_ptr<CDBRecord> CObjDBTable::CreateLoadedRecord(std::span<const std::uint8_t> data, RowArena&)
{
    std::unique_ptr<CDBRecord> record = CreateRecord(data.size());
    if (!record || record->GetDataRoom() < data.size()) return nullptr;
    if (!data.empty()) std::memcpy(record->GetData(), data.data(), data.size());
    return record;
}

bool CObjDBTable::IsScaleDataTable() const { return false; }

void CObjDBTable::BindColumns() {}

// Ordinal -1 until CheckTableSchema binds the field to a column; m_fieldAt stores the index into
// m_fields.
void CObjDBTable::AddField(std::string name, std::uint16_t daoType, std::uint16_t size, std::uint16_t offset,
                           std::uint16_t fieldNo)
{
    // The first field of a name is the one found.
    m_fieldAt.try_emplace(name, m_fields.size());
    m_fields.push_back(DBFieldDef{-1, std::move(name), daoType, size, offset, fieldNo});
}

namespace {

// A change of a table made outside any operation is an operation of its own (StoreTransaction.h). In an
// ".mdb" database that makes its statements one transaction, whose COMMIT reported failed once the
// change is in the file is kept when the rows read back as the change made them; a ".pld" database
// makes such a write an operation of its own where it writes it (PldFile.cpp).
template <class Write>
bool WriteAsOperation(CObjDatabase& database, bool mirrored, Write&& write)
{
    // Commit is reached only when the transaction began and the write returned true; the && stops
    // at the first false.
    if (!mirrored || database.IsInOperation()) return std::forward<Write>(write)();
    StoreTransaction own(database);
    // Not begun: the last error text says why, and nothing was written.
    return own.Begun() && std::forward<Write>(write)() && own.Commit();
}

// Only a-z change, so the result does not depend on the locale, and bytes from 128 up stay as they
// are.
unsigned char AsciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c; }

}  // namespace

// Paired with SameNameButCase, so "Price" and "PRICE" hash equally and compare equal.
std::size_t CObjDBTable::NameButCaseHash::operator()(std::string_view name) const
{
    // FNV-1a over the letters as capitals.
    std::size_t hash = 14695981039346656037ULL;
    for (const char c : name) hash = (hash ^ AsciiUpper(static_cast<unsigned char>(c))) * 1099511628211ULL;
    return hash;
}

bool CObjDBTable::SameNameButCase::operator()(std::string_view a, std::string_view b) const
{
    return std::ranges::equal(a, b, {}, AsciiUpper, AsciiUpper);
}

DBFieldDef* CObjDBTable::FindField(std::string_view name)
{
    std::string_view wanted = name;
    // "Price_fld" is looked up as "Price". The name must be longer than 4, so "_FLD" alone is kept
    // whole.
    if (wanted.size() > 4 && SameNameButCase{}(wanted.substr(wanted.size() - 4), "_FLD")) wanted.remove_suffix(4);
    const auto found = m_fieldAt.find(wanted);
    return found == m_fieldAt.end() ? nullptr : &m_fields[found->second];
}

// Only ever raises the value.
void CObjDBTable::NoteKeyAdded(std::uint32_t key) { m_highestKey = std::max(m_highestKey, key); }

std::vector<std::unique_ptr<CDBRecord>> CObjDBTable::AddLoadedRecords(std::vector<CDBKeyIndex::Entry> records,
                                                                      KeyOrder order)
{
    std::vector<std::unique_ptr<CDBRecord>> duplicates;
    // An empty index is built in one pass: Rising trusts the given order, and Build also returns
    // the duplicates. Otherwise each entry is inserted, and those the index refuses come back as
    // duplicates.
    if (m_index.IsEmpty()) {
        if (order == KeyOrder::Rising) m_index.BuildRising(std::move(records));
        else m_index.Build(std::move(records), duplicates);
        // In key order now: the last key is the highest.
        if (!m_index.IsEmpty()) NoteKeyAdded(std::prev(m_index.end())->key);
        return duplicates;
    }
    for (auto& entry : records) {
        // Raised before the insert; a duplicate's key is already present, so nothing is lost.
        NoteKeyAdded(entry.key);
        if (!m_index.Insert(entry.key, entry.record)) duplicates.push_back(std::move(entry.record));
    }
    return duplicates;
}

bool CObjDBTable::AddRecord(std::uint32_t key, std::uint16_t size, std::unique_ptr<CDBRecord> record)
{
    return WriteAsOperation(*m_database, IsDaoMirrored(), [&] {
        const RowChange change(*this);
        // Both checks come before the mirror and the store, so a refusal writes nothing.
        if (!record)
            return Refuse("no row of table " + std::to_string(m_tableNo) + " could be made for key " +
                          std::to_string(key));
        if (m_index.Lookup(key)) return Refuse(KeyTaken(key));
        record->SetHeader(m_tableNo, size, size, key);
        // The index is changed only after both writes succeed, so a failed write leaves the key
        // absent from memory.
        if (IsDaoMirrored() && !DaoAddRecord(*record)) return false;
        // Called in every mode: in batch mode it journals the add, in an ".mdb" database it does nothing.
        if (!m_database->StoreRecord(*record)) return false;
        CDBRecord& added = *record;
        // The highest key before this add, for NoteRowAdded.
        const std::uint32_t highestKey = m_highestKey;
        (void)m_index.Insert(key, record);
        NoteKeyAdded(key);
        m_database->NoteRowAdded(*this, added, highestKey);
        return true;
    });
}

CDBRecord* CObjDBTable::GetRecord(std::uint32_t key)
{
    CDBRecord* record = FindRecord(key);
    // Re-read from the file only for a shared, mirrored database.
    if (record) RefreshFromDao(*record);
    return record;
}

CDBRecord* CObjDBTable::FindRecord(std::uint32_t key) const { return m_index.Lookup(key); }

CDBRecord* CObjDBTable::GetOrAddRecord(std::uint32_t key, std::uint16_t size, bool* created)
{
    // Cleared first so every failure path reports false.
    if (created) *created = false;
    const RowChange change(*this);
    if (CDBRecord* present = GetRecord(key)) return present;
    std::unique_ptr<CDBRecord> record = CreateRecord(size);
    // Taken before the move; AddRecord returns true only after inserting the record.
    CDBRecord* raw = record.get();
    if (!AddRecord(key, size, std::move(record))) return nullptr;
    if (created) *created = true;
    return raw;
}

bool CObjDBTable::UpdateRecord(CDBRecord* record, std::uint16_t newSize, const CDBRecord* before)
{
    // Checked before WriteAsOperation, so no transaction is opened for a null record.
    if (!record) return Refuse("no record of table " + std::to_string(m_tableNo) + " was given to update");
    return WriteAsOperation(*m_database, IsDaoMirrored(), [&] {
        const RowChange change(*this);
        if (IsDaoMirrored() && !DaoUpdateRecord(*record, before)) {
            (void)DaoReadRecord(*record);
            return false;
        }
        return m_database->RewriteRecord(*record, newSize);
    });
}

bool CObjDBTable::DeleteRecord(CDBRecord* record)
{
    return WriteAsOperation(*m_database, IsDaoMirrored(), [&] {
        const RowChange change(*this);
        // The record must be the very object indexed under its key; a copy with the same key is
        // refused.
        if (!IsHeld(record)) return false;
        if (IsDaoMirrored() && !DaoDeleteRecord(*record)) return false;
        if (!m_database->FreeRecordSlot(*record)) return false;
        // The record taken out of the index is handed to the database.
        m_database->DropRow(*this, m_index.RemoveKey(record->GetKey()));
        return true;
    });
}

bool CObjDBTable::DeleteKey(std::uint32_t key)
{
    const RowChange change(*this);
    // Refreshed from the mirror first, then deleted through DeleteRecord's own operation.
    CDBRecord* record = GetRecord(key);
    if (!record) return Refuse("table " + std::to_string(m_tableNo) + " holds no key " + std::to_string(key));
    return DeleteRecord(record);
}

bool CObjDBTable::ChangeKey(CDBRecord* record, std::uint32_t newKey)
{
    return WriteAsOperation(*m_database, IsDaoMirrored(), [&] {
        const RowChange change(*this);
        // Checked first: taking the record out under its old key and failing to add it back would lose it.
        if (!IsHeld(record)) return false;
        if (m_index.Lookup(newKey)) return Refuse(KeyTaken(newKey));
        if (IsDaoMirrored() && !DaoChangeKey(*record, newKey)) return false;
        const std::uint32_t oldKey = record->GetKey();
        // The database changes the key where the record is stored in one step, so no failure can leave
        // the record under neither key.
        if (!m_database->RekeyRecord(*record, newKey)) return false;
        std::unique_ptr<CDBRecord> owned = m_index.RemoveKey(oldKey);
        m_index.Insert(newKey, owned);
        // The previous highest key, passed to NoteRowRekeyed.
        const std::uint32_t highestKey = m_highestKey;
        NoteKeyAdded(newKey);
        m_database->NoteRowRekeyed(*this, oldKey, newKey, highestKey);
        return true;
    });
}

bool CObjDBTable::FindFreeKey(std::uint32_t& key, std::uint32_t low, std::uint32_t high) const
{
    std::uint32_t candidate = key;
    // The search starting at `key` is tried first; a result outside [low, high] falls back to a
    // search from `low`. When both fall outside, `key` is left as it is.
    if (m_index.FindNextFreeKey(candidate) && candidate >= low && candidate <= high) {
        key = candidate;
        return true;
    }
    candidate = low;
    if (m_index.FindNextFreeKey(candidate) && candidate >= low && candidate <= high) {
        key = candidate;
        return true;
    }
    return false;
}

CDBRecord* CObjDBTable::GetNextRecord(KeyCursor& cursor)
{
    CDBRecord* record = PeekNextRecord(cursor);
    if (record) RefreshFromDao(*record);
    return record;
}

CDBRecord* CObjDBTable::PeekNextRecord(KeyCursor& cursor) const
{
    // KeyCursor is signed and holds every 32-bit key, so key + 1 below cannot wrap, and a negative
    // cursor is clamped to 0.
    if (cursor > kLastKeyCursor) return nullptr;
    bool found = false;
    const std::size_t position = m_index.FindPosition(static_cast<std::uint32_t>(std::max<KeyCursor>(cursor, 0)), found);
    std::uint32_t key = 0;
    CDBRecord* record = nullptr;
    if (!m_index.GetAt(position, key, record)) return nullptr;
    // The cursor moves past the returned key: with keys 3 and 7 and cursor 0, calls return 3, then
    // 7, then null.
    cursor = KeyCursor{key} + 1;
    return record;
}

CDBRecord* CObjDBTable::PeekPrevRecord(KeyCursor& cursor) const
{
    // A cursor of 0 or below has nothing before it; returning key 0 sets it to -1, which ends the
    // walk.
    if (cursor <= 0) return nullptr;
    bool found = false;
    std::size_t position = m_index.FindPosition(static_cast<std::uint32_t>(std::min(cursor, kLastKeyCursor)), found);
    // No exact match: the key below is one position back, unless the position is already the
    // first.
    if (!found) {
        if (position == 0) return nullptr;
        --position;
    }
    std::uint32_t key = 0;
    CDBRecord* record = nullptr;
    if (!m_index.GetAt(position, key, record)) return nullptr;
    cursor = KeyCursor{key} - 1;
    return record;
}

CDBRecord* CObjDBTable::GetRecordAt(std::size_t position, std::uint32_t& key) const
{
    CDBRecord* record = nullptr;
    return m_index.GetAt(position, key, record) ? record : nullptr;
}

bool CObjDBTable::Refuse(const std::string& why) const
{
    // With no database, the refusal still returns false but records no error.
    if (m_database) m_database->SetLastError(MakeError(Errc::Refused, why));
    return false;
}

bool CObjDBTable::IsHeld(const CDBRecord* record) const
{
    if (record && m_index.Lookup(record->GetKey()) == record) return true;
    return Refuse(record ? "record " + std::to_string(record->GetKey()) + " is not one of table " +
                               std::to_string(m_tableNo)
                         : "no record of table " + std::to_string(m_tableNo) + " was given");
}

std::string CObjDBTable::KeyTaken(std::uint32_t key) const
{
    return "table " + std::to_string(m_tableNo) + " already holds key " + std::to_string(key);
}

void CObjDBTable::FreeAllRecords()
{
    m_index.RemoveAll();
    // Reset so the next NoteKeyAdded starts again from 0.
    m_highestKey = 0;
}

}  // namespace varnel
