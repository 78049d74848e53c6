// Opening and compacting a ".pld" of 65,535 records of 300 bytes, beside a plain read of the same
// file, so the ratio shows the store's own cost; and changing its records: each one in a single
// operation (one commit through the rollback journal), and one record alone (the cost of a commit).
#include "BenchFiles.h"
#include "db/store/ObjDatabase.h"
#include "db/store/StoreTransaction.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Rows that own exactly the bytes they store, as the real row classes keep variable text.
class ExactRow final : public varnel::CDBRecord {
public:
    // The buffer is left uninitialized and holds exactly the requested size, and the room the row
    // reports is that same size.
    explicit ExactRow(std::size_t size) : m_data(std::make_unique_for_overwrite<std::uint8_t[]>(size)), m_room(size) {}
    std::uint8_t* GetData() override { return m_data.get(); }
    std::size_t GetDataRoom() const override { return m_room; }
    // The data size comes from the base record's length, not from the room, so a shorter update
    // reports fewer bytes than the buffer holds.
    std::uint16_t GetDataSize() const override { return GetLength(); }

private:
    std::unique_ptr<std::uint8_t[]> m_data;
    std::size_t m_room;
};

class ExactTable final : public varnel::CObjDBTable {
public:
    using CObjDBTable::CObjDBTable;
    // Every record this table makes is an ExactRow of the size asked for.
    std::unique_ptr<varnel::CDBRecord> CreateRecord(std::size_t size) override { return std::make_unique<ExactRow>(size); }
};

class TestDatabase final : public varnel::CObjDatabase {
public:
    TestDatabase() : CObjDatabase(10) {}
    std::unique_ptr<varnel::CObjDBTable> CreateTable(std::uint16_t tableNo) override
    {
        // Every table number gets an ExactTable.
        return std::make_unique<ExactTable>(tableNo, this, "");
    }
};

constexpr std::uint32_t kRecords = 65535;
constexpr std::uint16_t kRecordBytes = 300;

const std::string& BenchFile()
{
    // The file is built and filled only on the first call, and every benchmark shares the path
    // from then on.
    static const std::string path = [] {
        std::string file = varnel::bench::BenchPath("bench", "pld");
        TestDatabase db;
        db.Create(file);
        db.Open(file);
        varnel::CObjDBTable& table = *db.GetOrCreateTable(1);
        (void)varnel::StoreAsOneOperation(db, [&] {
            for (std::uint32_t key = 1; key <= kRecords; ++key) {
                auto record = table.CreateRecord(kRecordBytes);
                std::memset(record->GetData(), 'a' + key % 26, kRecordBytes);
                if (!table.AddRecord(key, kRecordBytes, std::move(record))) return false;
            }
            return true;
        });
        // The database is closed here so that later opens read the finished file from disk.
        db.Close();
        varnel::bench::RemoveAtExit(file);
        return file;
    }();
    return path;
}

void PlainRead(benchmark::State& state)
{
    for (auto _ : state) {
        const int fd = ::open(BenchFile().c_str(), O_RDONLY);
        // The size comes from seeking to the end. The pread reads from offset 0, so the changed
        // file position does not matter.
        std::vector<char> bytes(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)));
        benchmark::DoNotOptimize(::pread(fd, bytes.data(), bytes.size(), 0));
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void OpenDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        // A new database is made each iteration, so every open starts empty.
        auto db = std::make_unique<TestDatabase>();
        if (!db->Open(BenchFile())) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(db->GetTable(1));
        state.PauseTiming();  // closing is not opening
        db.reset();
        state.ResumeTiming();
    }
}

void CompactDatabase(benchmark::State& state)
{
    TestDatabase db;
    if (!db.Open(BenchFile())) state.SkipWithError("open failed");
    // Each iteration after the first compacts what the previous one left.
    for (auto _ : state) benchmark::DoNotOptimize(db.Compact());
}

// A copy of the file to change, opened.
std::unique_ptr<TestDatabase> OpenCopy()
{
    static const std::string copy = [] {
        std::string file = varnel::bench::BenchPath("bench-copy", "pld");
        varnel::bench::RemoveAtExit(file);
        return file;
    }();
    // The copy and its rollback journal are removed first, so no journal from an earlier change is
    // present when the copy is opened.
    std::remove(copy.c_str());
    std::remove(varnel::CObjDatabase::RollbackJournalPathOf(copy).c_str());
    const int from = ::open(BenchFile().c_str(), O_RDONLY);
    const int to = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> bytes(static_cast<std::size_t>(::lseek(from, 0, SEEK_END)));
    // The copy counts only if one pread and one write each moved the whole file. A short read or
    // write gives nullptr.
    const bool copied = ::pread(from, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()) &&
                        ::write(to, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(from);
    ::close(to);
    auto db = std::make_unique<TestDatabase>();
    if (!copied || !db->Open(copy)) return nullptr;
    return db;
}

bool Change(varnel::CObjDBTable& table, std::uint32_t key, char fill)
{
    // The key must exist, because the result is used without a check.
    varnel::CDBRecord* record = table.FindRecord(key);
    std::memset(record->GetData(), fill, kRecordBytes);
    return table.UpdateRecord(record, kRecordBytes);
}

// A price change over every record: one operation, committed once.
void ChangeEveryRecord(benchmark::State& state)
{
    // The fill steps through 'A' to 'Z' and then wraps, so 'Z' is followed by 'A'.
    char fill = 'A';
    for (auto _ : state) {
        // Copying and opening the file are kept out of the measured time.
        state.PauseTiming();
        std::unique_ptr<TestDatabase> db = OpenCopy();
        if (!db) state.SkipWithError("open failed");
        varnel::CObjDBTable& table = *db->GetTable(1);
        state.ResumeTiming();
        const bool kept = varnel::StoreAsOneOperation(*db, [&] {
            for (std::uint32_t key = 1; key <= kRecords; ++key)
                if (!Change(table, key, fill)) return false;
            return true;
        });
        if (!kept) state.SkipWithError("the change was not kept");
        fill = fill == 'Z' ? 'A' : static_cast<char>(fill + 1);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    // Items are iterations times 65,535, so the rate is records per second. With 3 iterations,
    // that is 196,605 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}

// One record changed alone, outside any operation: a commit of its own.
void ChangeOneRecord(benchmark::State& state)
{
    std::unique_ptr<TestDatabase> db = OpenCopy();
    if (!db) state.SkipWithError("open failed");
    varnel::CObjDBTable& table = *db->GetTable(1);
    std::uint32_t key = 1;
    for (auto _ : state) {
        // On the first pass, the byte differs from the one BenchFile wrote. Key 1 was 'b' and
        // becomes 'c'.
        if (!Change(table, key, static_cast<char>('a' + key % 26 + 1))) state.SkipWithError("the change was not kept");
        // The key runs from 1 to 65,535 and then wraps: 65535 % 65535 + 1 gives 1.
        key = key % kRecords + 1;
    }
}

}  // namespace

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(CompactDatabase)->Unit(benchmark::kMillisecond);
// A fixed three iterations, since each one copies and reopens the whole file outside the timing.
BENCHMARK(ChangeEveryRecord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ChangeOneRecord)->Unit(benchmark::kMillisecond);
