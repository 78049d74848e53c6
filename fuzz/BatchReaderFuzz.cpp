// Any bytes read as a ".bch" batch journal give a clean success or failure, never a crash or an
// over-read. Each journal is applied to the tables in memory, wholly and for the department it names,
// and every record it leaves must fit its row.
#include "FuzzScratch.h"
#include "TestDatabase.h"
#include "db/store/BatchJournalFormat.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace {

const std::string& ScratchPath()
{
    static const std::string path = varnel::fuzz::ScratchFile("batch-reader-fuzz.bch");
    return path;
}

void CheckRecordsFit(const varnel::CObjDatabase& db)
{
    for (std::uint16_t tableNo = 0; tableNo < db.GetTableSlots(); ++tableNo) {
        const varnel::CObjDBTable* table = db.GetTable(tableNo);
        if (!table) continue;
        for (const auto& entry : table->GetIndex())
            if (entry.record->GetLength() > entry.record->GetDataRoom() || entry.record->GetKey() != entry.key)
                __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(ScratchPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    varnel::test::TestDatabase db;
    for (std::uint16_t tableNo = 1; tableNo <= 10; ++tableNo) db.EnsureTable(tableNo);
    std::string department;
    const bool readsWhole = db.ReadBatchDepartment(ScratchPath(), department);
    (void)db.LoadBatchFile(ScratchPath(), "");
    CheckRecordsFit(db);
    if (readsWhole && !department.empty()) {
        (void)db.LoadBatchFile(ScratchPath(), department);
        CheckRecordsFit(db);
    }
    // The loads leave the database as they found it: out of batch mode and journaling again, so that
    // a change with no journal open fails instead of passing as applied.
    const std::unique_ptr<varnel::CDBRecord> probe = db.GetTable(1)->CreateRecord(0);
    if (db.IsBatchMode() || db.JournalRecord(varnel::kBatchUpdated, *probe)) __builtin_trap();
    return 0;
}
