// A kill at any point of a change of a ".pld" file: the writes stop where the kernel would stop them
// (at a page boundary of a write of many pages, or anywhere inside a record), nothing more of the
// program runs, and the next open, by a fresh database over the real files, gives every record as it
// was before the change, without a question to anyone.
#include "KilledChange.h"
#include "PldBytes.h"
#include "TestDatabase.h"

#include "db/store/StoreTransaction.h"
#include "support/KilledFileSystem.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>

namespace varnel::test {
namespace {

constexpr std::uint64_t kPage = 4096;

// Forty records of 300 bytes in table 1, one of 3,000 bytes in table 2, and two free blocks: four pages.
std::string FourPageImage()
{
    PldBytes image(327);
    for (std::uint32_t key = 1; key <= 40; ++key)
        image.Record(1, 300, 300, key, std::string(300, static_cast<char>('a' + key % 26)));
    return image.FreeBlock(500).Record(2, 3000, 3000, 7, std::string(3000, 'L')).FreeBlock(100).Bytes();
}

bool RewriteRow(CObjDBTable& table, std::uint32_t key, std::uint16_t size, char fill)
{
    CDBRecord* row = table.FindRecord(key);
    (void)row->ReserveData(size);
    std::memset(row->GetData(), fill, size);
    return table.UpdateRecord(row, size);
}

struct KilledChange {
    const char* name;
    std::function<bool(WideDatabase&)> run;
};

const KilledChange kKilledChanges[] = {
    // Written anew at the end in one write of three pages, its old room freed after.
    {"a record that outgrows its room", [](WideDatabase& db) { return RewriteRow(*db.GetTable(2), 7, 9000, 'G'); }},
    {"a price change over every record, with a move, a delete, an add and a new key",
     [](WideDatabase& db) {
         CObjDBTable& table = *db.GetTable(1);
         return StoreAsOneOperation(db, [&] {
             for (std::uint32_t key = 1; key <= 40; ++key)
                 if (key != 9 && !RewriteRow(table, key, 300, static_cast<char>('A' + key % 26))) return false;
             return RewriteRow(table, 5, 700, 'M') && table.DeleteKey(9) && AddRow(table, 50, 200, 'N') &&
                    table.ChangeKey(table.FindRecord(3), 60);
         });
     }},
};

class PldKillTest : public ::testing::TestWithParam<KilledChange> {
protected:
    std::string Path() const { return m_dir.File("store.pld"); }
    std::string JournalPath() const { return CObjDatabase::RollbackJournalPathOf(Path()); }

    // Runs the change on the fixture through `fs`, killed after `bytes` bytes into `file`; whether it
    // reported success.
    bool RunKilled(std::uint64_t bytes, const std::string& file)
    {
        WriteWholeFile(Path(), FourPageImage());
        std::filesystem::remove(JournalPath());
        KilledFileSystem fs;
        WideDatabase db(fs);
        EXPECT_TRUE(db.Open(Path()));
        fs.KillAfter(bytes, file);
        const bool done = GetParam().run(db);
        // Nothing of the program runs after the kill: the database's end does nothing.
        fs.Kill();
        return done;
    }

    // Bytes the whole change writes into `file`.
    std::uint64_t BytesWritten(const std::string& file)
    {
        WriteWholeFile(Path(), FourPageImage());
        KilledFileSystem fs;
        WideDatabase db(fs);
        EXPECT_TRUE(db.Open(Path()));
        fs.KillAfter(std::numeric_limits<std::uint64_t>::max(), file);
        EXPECT_TRUE(GetParam().run(db));
        return fs.Written();
    }

    // What a fresh open of the files finds: it must open, undamaged, without a message; the event log
    // hears of a change it undid.
    Snapshot Reopen(bool undoes)
    {
        RecordingPrompt prompt;
        WideDatabase db;
        std::vector<std::string> warnings;
        db.SetWarningHandler([&](const std::string& text) { warnings.push_back(text); });
        EXPECT_TRUE(db.Open(Path())) << db.GetLastErrorText();
        EXPECT_FALSE(db.GetPldDamage());
        EXPECT_TRUE(prompt.m_ids.empty());
        EXPECT_EQ(warnings.size(), undoes ? 1u : 0u);
        if (undoes && !warnings.empty())
            EXPECT_EQ(warnings[0], "A change of the database file \"" + Path() +
                                       "\" was cut short (the program stopped, or a write failed, while it was made). "
                                       "The file was put back as it was before that change, which its rollback "
                                       "journal kept.");
        EXPECT_FALSE(std::filesystem::exists(JournalPath())) << "the journal has done its work";
        return TakeSnapshot(db);
    }

    TempDir m_dir;
};

TEST_P(PldKillTest, AKillAtAnyPointLeavesEveryRecordAsItWasBeforeTheChange)
{
    WriteWholeFile(Path(), FourPageImage());
    const Snapshot before = Reopen(false);
    // Killed once the change was made: its journal is left, and the change kept.
    ASSERT_TRUE(RunKilled(std::numeric_limits<std::uint64_t>::max(), {}));
    ASSERT_TRUE(std::filesystem::exists(JournalPath()));
    const Snapshot after = Reopen(false);
    ASSERT_NE(after, before);

    // Every page boundary of the file's writes, and a point inside a record after each.
    const std::uint64_t fileBytes = BytesWritten(Path());
    ASSERT_GT(fileBytes, 2 * kPage) << "the change writes several pages";
    std::set<std::uint64_t> cuts;
    for (std::uint64_t page = 0; page < fileBytes; page += kPage)
        for (const std::uint64_t within : {std::uint64_t{0}, std::uint64_t{1234}})
            if (page + within < fileBytes) cuts.insert(page + within);
    for (const std::uint64_t cut : cuts) {
        SCOPED_TRACE("killed after " + std::to_string(cut) + " bytes of the database file");
        EXPECT_FALSE(RunKilled(cut, Path()));
        EXPECT_EQ(Reopen(true), before);
    }
    // Inside the journal, before the file was touched.
    const std::uint64_t journalBytes = BytesWritten(JournalPath());
    for (const std::uint64_t cut : {std::uint64_t{0}, std::uint64_t{20}, journalBytes / 2, journalBytes - 1}) {
        SCOPED_TRACE("killed after " + std::to_string(cut) + " bytes of the journal");
        EXPECT_FALSE(RunKilled(cut, JournalPath()));
        EXPECT_EQ(Reopen(false), before);
    }
}

// A power cut keeps the file's new length and any of the pages written since the last sync, each in
// whole, in any order; a page it did not keep reads as it was, or as zeros past the old end. The
// journal undoes every such mixture.
TEST_P(PldKillTest, APowerCutsMixtureOfPagesIsUndone)
{
    const std::string before = FourPageImage();
    WriteWholeFile(Path(), before);
    const Snapshot beforeRows = Reopen(false);
    // The journal as it stands once synced, before the first byte goes into the file.
    ASSERT_FALSE(RunKilled(0, Path()));
    const std::string journal = ReadWholeFile(JournalPath());
    ASSERT_TRUE(RunKilled(std::numeric_limits<std::uint64_t>::max(), {}));
    const std::string after = ReadWholeFile(Path());
    const std::size_t pages = (after.size() + kPage - 1) / kPage;
    const std::function<bool(std::size_t)> kept[] = {
        [](std::size_t page) { return page % 2 == 0; },
        [](std::size_t page) { return page % 2 == 1; },
        [](std::size_t page) { return page == 0; },
        [pages](std::size_t page) { return page == pages - 1; },
    };
    for (std::size_t n = 0; n < std::size(kept); ++n) {
        SCOPED_TRACE("mixture " + std::to_string(n));
        std::string mixed = after;
        for (std::size_t at = 0; at < after.size(); ++at)
            if (!kept[n](at / kPage)) mixed[at] = at < before.size() ? before[at] : '\0';
        WriteWholeFile(Path(), mixed);
        WriteWholeFile(JournalPath(), journal);
        EXPECT_EQ(Reopen(true), beforeRows);
    }
}

INSTANTIATE_TEST_SUITE_P(Store, PldKillTest, ::testing::ValuesIn(kKilledChanges),
                         [](const ::testing::TestParamInfo<KilledChange>& param) {
                             return std::string(param.index == 0 ? "Move" : "PriceChange");
                         });

}  // namespace
}  // namespace varnel::test
