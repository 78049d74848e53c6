// Opening the 65,535-record database from an ".mdb" (SQLite) file beside the same records in a
// ".pld" file, and one thousand single-record updates in each.
#include "BenchFiles.h"
#include "db/store/ObjDatabase.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace {

using varnel::CDBRecord;
using varnel::CObjDBTable;
using varnel::DBFieldDef;

// Keys run 1 to kRecords, so every key fits in the four bytes FillRow writes.
constexpr std::uint32_t kRecords = 65535;
constexpr std::uint32_t kUpdates = 1000;

// A row of about 300 bytes with a column of every kind, as a PLU row has.
class BenchRow final : public CDBRecord {
public:
    // The byte layout of the row: the fixed columns fill bytes 0 to 14, the 200-byte name starts
    // at 15 and the 64-byte picture at 215 (15 + 200), so the row ends at 279 (215 + 64).
    static constexpr std::uint16_t kName = 15, kNameSize = 200, kPicture = 215, kPictureSize = 64, kSize = 279;
    std::uint8_t* GetData() override { return m_data.data(); }
    std::size_t GetDataRoom() const override { return m_data.size(); }
    std::uint16_t GetDataSize() const override { return kSize; }

private:
    std::array<std::uint8_t, kSize> m_data{};
};

class BenchTable final : public CObjDBTable {
public:
    using CObjDBTable::CObjDBTable;
    // The size asked for is ignored: every record is a full fixed-size BenchRow.
    std::unique_ptr<CDBRecord> CreateRecord(std::size_t) override { return std::make_unique<BenchRow>(); }
    void BindColumns() override
    {
        // The offsets tile the row's first bytes with no gap: Flag at 0 for 1 byte, Count at 1 for
        // 2, Amount at 3 for 4, Changed at 7 for 8, ending at 15, where Name begins.
        AddField("Key", varnel::DaoLong, 4, DBFieldDef::kKeyOffset, 1);
        AddField("Flag", varnel::DaoByte, 1, 0, 2);
        AddField("Count", varnel::DaoShort, 2, 1, 3);
        AddField("Amount", varnel::DaoLong, 4, 3, 4);
        AddField("Changed", varnel::DaoDate, 8, 7, 5);
        AddField("Name", varnel::DaoText, BenchRow::kNameSize, BenchRow::kName, 6);
        AddField("Picture", varnel::DaoLongBinary, BenchRow::kPictureSize, BenchRow::kPicture, 7);
    }
};

class BenchDatabase final : public varnel::CObjDatabase {
public:
    // The shared flag is set before table 1 is made, so the table is made under the mode the
    // benchmark asked for.
    explicit BenchDatabase(bool shared = false) : CObjDatabase(10)
    {
        SetShared(shared);
        EnsureTable(1);
    }
    // Any table number gets a BenchTable named "Plus".
    std::unique_ptr<CObjDBTable> CreateTable(std::uint16_t tableNo) override
    {
        return std::make_unique<BenchTable>(tableNo, this, "Plus");
    }
};

std::string BenchPath(const char* extension) { return varnel::bench::BenchPath("mdb-bench", extension); }

// Zeroes the whole row, then puts the key in the Amount bytes, 40 letters at the start of the name
// and letters across the whole picture; key 27 with the letter 'a' + 27 % 26 gives 'b'.
void FillRow(CDBRecord& record, std::uint32_t key, char letter)
{
    std::uint8_t* data = record.GetData();
    std::memset(data, 0, BenchRow::kSize);
    std::memcpy(data + 3, &key, 4);
    std::memset(data + BenchRow::kName, letter, 40);
    std::memset(data + BenchRow::kPicture, letter, BenchRow::kPictureSize);
}

// The same records in both kinds of file, made once.
void MakeFiles()
{
    // Runs once per process: the records go into the .pld file first, and SaveAs copies that same
    // content to the .mdb file, so both benchmarks read identical records.
    static const bool made = [] {
        BenchDatabase db;
        db.Create(BenchPath("pld"));
        db.Open(BenchPath("pld"));
        CObjDBTable& table = *db.GetTable(1);
        for (std::uint32_t key = 1; key <= kRecords; ++key) {
            auto record = table.CreateRecord(BenchRow::kSize);
            FillRow(*record, key, static_cast<char>('a' + key % 26));
            table.AddRecord(key, BenchRow::kSize, std::move(record));
        }
        (void)db.SaveAs(BenchPath("mdb"));
        db.Close();
        varnel::bench::RemoveAtExit(BenchPath("pld"));
        varnel::bench::RemoveAtExit(BenchPath("mdb"));
        return true;
    }();
    (void)made;
}

void Open(benchmark::State& state, const char* extension, bool shared)
{
    MakeFiles();
    for (auto _ : state) {
        // A new database object each iteration, so every open starts cold rather than reusing a
        // loaded table.
        auto db = std::make_unique<BenchDatabase>(shared);
        if (!db->Open(BenchPath(extension)) || db->GetTable(1)->GetRecordCount() != kRecords)
            state.SkipWithError("open failed");
        // Destroying the database closes it, so that step runs with the timer paused.
        state.PauseTiming();  // closing is not opening
        db.reset();
        state.ResumeTiming();
    }
}

void Update(benchmark::State& state, const char* extension, bool shared)
{
    MakeFiles();
    BenchDatabase db(shared);
    if (!db.Open(BenchPath(extension))) state.SkipWithError("open failed");
    CObjDBTable& table = *db.GetTable(1);
    std::uint32_t round = 0;
    for (auto _ : state) {
        ++round;
        for (std::uint32_t i = 0; i < kUpdates; ++i) {
            // Spreads the thousand keys 65 apart across the table and shifts them by one each
            // round; in round 1, i = 0 gives key 2 and i = 999 gives 1 + 64936 = 64937.
            const std::uint32_t key = 1 + (i * 65 + round) % kRecords;
            CDBRecord* record = table.GetRecord(key);
            // The letter also moves with the round, so each update writes bytes that differ from
            // the row's current ones.
            FillRow(*record, key, static_cast<char>('A' + (i + round) % 26));
            if (!table.UpdateRecord(record, BenchRow::kSize)) state.SkipWithError("update failed");
        }
    }
    // Items are counted per single-record update, so the reported rate is updates a second.
    state.SetItemsProcessed(state.iterations() * kUpdates);
}

}  // namespace

BENCHMARK_CAPTURE(Open, pld, "pld", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open, mdb_exclusive, "mdb", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open, mdb_shared, "mdb", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Update, pld_1000, "pld", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Update, mdb_exclusive_1000, "mdb", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Update, mdb_shared_1000, "mdb", true)->Unit(benchmark::kMillisecond);
