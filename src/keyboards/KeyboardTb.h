// The PLU database's preset keyboards: "Keyboards" (table 12, CKeyboardTb) holds one row per keyboard
// with its system type, "KeyData" (table 13, CKeyDataTb) one row per key that has a meaning, and table
// 6 (CKbdPresetPageTb, ".pld" files only) the whole pages of the oldest databases, which a conversion
// moves into the other two (WriteKeyboardPage). A page is 176 keys: 1 to 88 the upper level, 89 to 176
// the lower. Rows are laid out in KeyboardTableRows.h.
//
// The keyboard table sends its keyboards to scales of families 0 to 5 (KeyboardRecords.h): a send job
// (kind 0) walks key rows over keyboard << 16 .. keyboard << 16 | 0xFFFF, a clear job (kind 1, or 2 for
// the keyboards the table holds) walks keyboard numbers. Under the default families 1 and 3 every
// keyboard 1 to 31 goes to every scale; under any other a scale takes the keyboard numbered as its id.
// Under the default families 6 and 8 the table sends nothing.
#pragma once

#include "db/plu/CompanionTb.h"
#include "db/plu/DBComTb.h"
#include "keyboards/KeyTypeDef.h"
#include "keyboards/KeyboardRecords.h"
#include "keyboards/KeyboardTableRows.h"
#include "platform/SharedValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varnel {

class CObjDatabase;

class CKeyDataTb final : public CCompanionTb {
public:
    static constexpr std::uint16_t kTableNo = 13;

    CKeyDataTb(std::uint16_t tableNo, CObjDatabase* database, std::string name);

    bool IsKeyAllowed(std::uint32_t) const override { return true; }
    // A row of at most 12 bytes.
    std::unique_ptr<CDBRecord> CreateRecord(std::size_t size) override;
    void BindColumns() override;

    // The keyboard's keys with a meaning in key order, at most 176.
    std::vector<PageKey> ReadKeyboardPage(std::uint32_t keyboardNo) const;
};

class CKbdPresetPageTb final : public CObjDBTable {
public:
    static constexpr std::uint16_t kTableNo = 6;

    CKbdPresetPageTb(std::uint16_t tableNo, CObjDatabase* database, std::string name);

    bool IsKeyAllowed(std::uint32_t) const override { return true; }
    // A page of at most 1922 bytes.
    std::unique_ptr<CDBRecord> CreateRecord(std::size_t size) override;
};

class CKeyboardTb final : public CDBComTb {
public:
    static constexpr std::uint16_t kTableNo = 12;
    static constexpr std::uint32_t kHighestKeyboard = 999;
    static constexpr std::uint32_t kHighestUnitKeyboard = 31;

    CKeyboardTb(std::uint16_t tableNo, CObjDatabase* database, std::string name, const TableRoles& roles,
                const SharedValue<CKeyTypeDef>& types);

    // Every keyboard a database may hold is kept, whatever the default family says today.
    bool IsKeyAllowed(std::uint32_t key) const override { return key >= 1 && key <= kHighestKeyboard; }
    std::unique_ptr<CDBRecord> CreateRecord(std::size_t size) override;
    void BindColumns() override;

    std::uint32_t GetMinKey() const override { return 1; }
    // 31 under the default families 1 and 3, else 999.
    std::uint32_t GetMaxKey() const override;

    // The key data table of the database; null when it has none.
    CKeyDataTb* GetKeyDataTable() const;

    // Adds the page's keyboard (its row and a key row per key with a meaning). False, nothing written,
    // when a keyboard of that number exists or may not be held (above 999), the database has no key data
    // table, or the keyboard or one of its key rows is refused (what was written of it is taken out again).
    bool WriteKeyboardPage(const CKbdPresetPageRec& page);

    // A row has no record of its own: its keys are the key data's.
    bool EncodeRecord(const BuildLock&, const CLinkScaleSettings&, const CDBRecord&, ScaleRecordOut&) override
    {
        return false;
    }
    // The clear record of the keyboard numbered `key`.
    bool EncodeKeyRecord(const BuildLock& lock, const CLinkScaleSettings& scale, std::uint32_t key,
                         ScaleRecordOut& out) override;
    // The next key record of the range: cursor and `high` count in key data keys (a keyboard number
    // below 65536 stands for its first or, as `high`, its last key); `key` tells the keyboard.
    bool EncodeNextInRange(const CLinkScaleSettings& scale, KeyCursor& cursor, std::uint32_t high, ScaleRecordOut& out,
                           KeyCursor& key) override;
    // The clear records of the range of keyboard numbers, with `existingOnly` of the keyboards held.
    bool EncodeKeyInRange(const CLinkScaleSettings& scale, KeyCursor& cursor, std::uint32_t high, ScaleRecordOut& out,
                          KeyCursor& key, bool existingOnly) override;

    bool QueueKeySend(std::uint32_t key, bool showResult) override { return QueueKeyboardRange(key, key, showResult); }
    bool QueueRangeSend(std::uint32_t from, std::uint32_t to, bool showResult) override
    {
        return QueueKeyboardRange(from, to, showResult);
    }
    // Clears keyboards from..to on the scales, then sends their keys; false, nothing queued, for a
    // range that starts at 0, runs backwards or starts above the highest keyboard.
    bool QueueKeyboardRange(std::uint32_t from, std::uint32_t to, bool showResult);

private:
    KeyboardRecordSite SiteOf(const CLinkScaleSettings& scale) const;
    bool EncodeClearRecord(const CLinkScaleSettings& scale, std::uint32_t keyboardNo, ScaleRecordOut& out) const;

    const SharedValue<CKeyTypeDef>& m_types;
};

// Registers the three tables; `types` (the main frame's key codes) must outlive every table made.
void RegisterKeyboardTables(const TableRoles& roles, const SharedValue<CKeyTypeDef>& types);

// Moves every page of table 6 into the keyboard tables and deletes it from table 6. A page whose
// keyboard could not be written stays, so that nothing stored is lost: the numbers of those.
std::vector<std::uint32_t> ConvertKeyboardPages(CObjDatabase& database);

}  // namespace varnel
