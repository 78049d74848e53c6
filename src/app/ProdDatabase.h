// The production database the document opens beside the PLU database: its file name, and what the
// document needs of it (open, close, version, the nine totals tables, their retention periods, the
// uploads of totals and the parsers of the totals records that scales send). The production
// subsystem (src/reports) supplies the full database, which the program hands the document;
// CBasicProdDatabase, the document's own when none is handed, keeps the nine tables as rows of
// bytes and takes no totals.
#pragma once

#include "db/store/ObjDatabase.h"
#include "platform/Result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace varnel {

struct CLinkScaleSettings;

// "<path up to the file name's last '.'>Prod.<extension>"; "<path>Prod.pld" when the file name has
// no '.'. Only the file name's own '.' counts: a directory "v1.2" is part of the path.
std::string GetProdDatabaseName(const std::string& pluDatabasePath);

// Moves every record of tables 1 to `highestTableNo` of the database into its current layout.
void ConvertOldRecordLayouts(CObjDatabase& database, std::uint16_t highestTableNo);

// What opening the production database does when its file is not there: the reports, exports,
// adjustments and clearing read totals on file, so the open fails; only a load from the scales, which
// brings the first totals, makes a new empty file.
enum class ProdFileMissing { FailOpen, CreateEmpty };

// Opens `database` (on the file system `fs`) on `path` with every table made first (a new file gets
// them all, an ".mdb" database loads the tables there are); a missing file is made empty first or
// fails the open, as `missing` says.
bool OpenProdFile(CObjDatabase& database, IFileSystem& fs, const std::string& path, ProdFileMissing missing);

// Empties tables 1 to `highestTableNo` of `database`, each with `emptyTable`, as one change: the file
// loses every row, or (an error saying why) none.
Result<void> EmptyTablesAsOneChange(CObjDatabase& database, std::uint16_t highestTableNo,
                                    const std::function<bool(std::uint16_t tableNo)>& emptyTable);

class IProdDatabase {
public:
    static constexpr std::uint16_t kVersion = 354;
    static constexpr std::uint16_t kTableCount = 9;

    virtual ~IProdDatabase() = default;

    // Opens the file; a missing one fails the open or is made empty first, as `missing` says.
    virtual bool Open(const std::string& path, ProdFileMissing missing) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The version of the open file.
    virtual std::uint16_t GetFileVersion() const = 0;
    // Converts every record of a version-150 or -350 file from its old layout, in memory.
    virtual void ConvertOldRecords() = 0;
    // Writes the database in the current format to its own path, replacing the file whole.
    virtual bool SaveInCurrentFormat() = 0;
    // Gives the space of deleted rows back (the container's compaction).
    virtual bool Compact() = 0;
    // Where the store's warnings go: a change cut short that its journal undid at the open, a change
    // that may not survive a power cut.
    virtual void SetWarningHandler(CObjDatabase::WarningHandler handler) = 0;
    // Table 1 to 9, made when absent; null for another number.
    virtual CObjDBTable* GetProdTable(std::uint16_t tableNo) = 0;
    virtual void SetRetention(std::uint16_t tableNo, std::uint32_t days, std::uint8_t selector) = 0;
    // Empties the nine tables as one change: every total goes, or (an error saying why) none does.
    virtual Result<void> EmptyAllTables() = 0;
    // An upload of the table's totals: prepared before the scales are asked (old rows purged), each
    // record received parsed into it, finished after the receive whatever its result (the summed
    // tables write their totals then). False when the table failed to store what it had.
    virtual bool PrepareUpload(std::uint16_t tableNo) = 0;
    // Takes one totals record received from `scale` into the table; false when it was refused.
    virtual bool ParseScaleRecord(std::uint16_t tableNo, const CLinkScaleSettings& scale,
                                  std::span<const std::uint8_t> record) = 0;
    virtual bool FinishUpload(std::uint16_t tableNo) = 0;
};

class CBasicProdDatabase final : public CObjDatabase, public IProdDatabase {
public:
    explicit CBasicProdDatabase(IFileSystem& fs = RealFileSystem());

    std::unique_ptr<CObjDBTable> CreateTable(std::uint16_t tableNo) override;

    bool Open(const std::string& path, ProdFileMissing missing) override;
    void Close() override { (void)CObjDatabase::Close(); }
    bool IsOpen() const override { return CObjDatabase::IsOpen(); }
    std::uint16_t GetFileVersion() const override { return CObjDatabase::GetFileVersion(); }
    void ConvertOldRecords() override;
    bool SaveInCurrentFormat() override { return SaveAs(GetPath()); }
    bool Compact() override { return CObjDatabase::Compact(); }
    void SetWarningHandler(WarningHandler handler) override { CObjDatabase::SetWarningHandler(std::move(handler)); }
    CObjDBTable* GetProdTable(std::uint16_t tableNo) override;
    // Takes no totals, so it keeps them for no period and purges nothing.
    void SetRetention(std::uint16_t, std::uint32_t, std::uint8_t) override {}
    Result<void> EmptyAllTables() override;
    bool PrepareUpload(std::uint16_t) override { return true; }
    bool ParseScaleRecord(std::uint16_t tableNo, const CLinkScaleSettings& scale,
                          std::span<const std::uint8_t> record) override;
    bool FinishUpload(std::uint16_t) override { return true; }

private:
    bool EmptyTable(std::uint16_t tableNo);
};

}  // namespace varnel
