// A power cut at every sync point of what the record store writes: a ".pld" operation's commit, a
// compaction and a save under another name of either kind of database, and a batch file. A fresh open
// finds each file as it was before or as the change left it, and what the store answered (kept,
// refused, kept with the word that it may not survive a power cut) agrees with what it finds.
#include "MdbTestDatabase.h"

#include "db/store/StoreTransaction.h"
#include "platform/ByteOrder.h"
#include "support/PowerCutLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace varnel::test {
namespace {

const std::string kFolder = "/shop";

std::string InFolder(const std::string& name) { return kFolder + "/" + name; }

constexpr std::uint32_t kItems = 150;

// A database of a few pages: 150 items and one other row (and, in a ".pld" file, a row of the
// table without a name), and free rooms from deleted items.
void MakeShop(IFileSystem& fs, const std::string& path)
{
    MdbTestDatabase db(fs);
    ASSERT_TRUE(db.Create(path)) << db.GetLastErrorText();
    ASSERT_TRUE(db.Open(path)) << db.GetLastErrorText();
    ASSERT_TRUE(StoreAsOneOperation(db, [&] {
        for (std::uint32_t key = 1; key <= kItems; ++key)
            if (!AddItem(*db.GetTable(1), key, {1, 2, static_cast<std::int32_t>(key), 3.5, "item", "p"})) return false;
        return AddItem(*db.GetTable(2), 7, {9, 9, 9, 9, "other", ""}) &&
               (db.IsDaoMode() || AddItem(*db.GetTable(3), 1, {5, 5, 5, 5, "in .pld files only", ""}));
    }));
    ASSERT_TRUE(StoreAsOneOperation(db, [&] {
        for (std::uint32_t key = 5; key <= kItems; key += 10)
            if (!db.GetTable(1)->DeleteKey(key)) return false;
        return true;
    }));
}

std::string Describe(const Snapshot& snapshot)
{
    std::string text;
    for (const auto& [table, rows] : snapshot) {
        for (const auto& [key, bytes] : rows) {
            // A row's bytes by a digest of them: a few pages of rows stay readable in a failure.
            std::uint32_t digest = 2166136261u;
            for (const char byte : bytes) digest = (digest ^ static_cast<unsigned char>(byte)) * 16777619u;
            char row[40];
            std::snprintf(row, sizeof row, "%u/%u:%08x ", table, key, digest);
            text += row;
        }
    }
    return text;
}

// What tells a compacted file from the file it replaced: the length of a ".pld" file, whose records run
// to its end; the pages an ".mdb" file's header counts, which may be fewer than the file holds.
std::string SizeOf(IFileSystem& fs, const std::string& path)
{
    if (!path.ends_with(".mdb")) {
        const Result<FileStamp> stamp = fs.StampOf(path);
        return stamp ? std::to_string(stamp->length) + " bytes" : "unknown size";
    }
    std::array<std::uint8_t, 32> header{};
    auto file = fs.Open(path, FileAccess::Read);
    if (!file || !ReadExact(**file, header.data(), header.size())) return "unknown size";
    return std::to_string(LoadBe32(header.data() + 28)) + " pages";
}

// Every record a fresh open of the file finds, or why it does not open; "none" where no file is.
std::string Records(IFileSystem& fs, const std::string& path)
{
    if (!fs.Exists(path)) return path + ": none\n";
    MdbTestDatabase db(fs);
    if (!db.Open(path)) return path + ": does not open: " + db.GetLastErrorText() + "\n";
    return path + " of " + SizeOf(fs, path) + ": " + Describe(TakeSnapshot(db)) + "\n";
}

// What a fresh open of the database finds once the batch file is loaded into it; "none" where no
// batch file is.
std::string BatchOf(IFileSystem& fs, const std::string& database, const std::string& batch)
{
    if (!fs.Exists(batch)) return batch + ": none\n";
    MdbTestDatabase db(fs);
    if (!db.Open(database)) return database + ": does not open: " + db.GetLastErrorText() + "\n";
    if (!db.LoadBatchFile(batch, "")) return batch + ": does not load: " + db.GetLastErrorText() + "\n";
    return batch + " loaded into " + Describe(TakeSnapshot(db)) + "\n";
}

// What the store answered: whether it kept the change, and whether it warned that a power cut may
// take it back.
class Answers {
public:
    explicit Answers(CObjDatabase& db)
    {
        db.SetWarningHandler([this](const std::string& text) {
            m_mayNotSurvive = m_mayNotSurvive || text.find("may not survive a power cut") != std::string::npos;
        });
    }
    PowerCutAnswer Of(bool kept) const { return AnswerOf(kept, m_mayNotSurvive); }

private:
    bool m_mayNotSurvive = false;
};

// The store opened on `path` and the change run in it.
struct OpenStore {
    OpenStore(IFileSystem& fs, const std::string& path, bool shared) : db(fs), answers(db)
    {
        db.SetShared(shared);
        opened = db.Open(path);
    }
    MdbTestDatabase db;
    Answers answers;
    bool opened = false;
};

struct StoreChange {
    const char* name;
    const char* file;                      // the database opened
    std::vector<const char*> others = {};  // the other files the change writes
    // Run once the database is open, before the change.
    std::function<bool(MdbTestDatabase&)> prepare = [](MdbTestDatabase&) { return true; };
    std::function<bool(MdbTestDatabase&)> change;
    bool oldBatch = false;  // a batch file from earlier stands where the change records one
    bool shared = false;    // an ".mdb" database opened in the shared (multi-user) mode
    std::span<const PowerCut> cuts = kEveryPowerCut;
};

// A batch file is synced at the end of each operation that recorded changes in it, but its layout
// carries no digest: pages of an append that a power cut tore cannot be told from whole chunks, so
// only the cuts that keep no unsynced byte are the file's to answer for.
constexpr std::array kWholeBytesCuts = {PowerCut::Lost, PowerCut::NamesKept};

const std::string kBatch = InFolder("prices.bch");

// Every fifth item priced anew, two deleted and one added, as one operation.
bool ChangePrices(MdbTestDatabase& db)
{
    return StoreAsOneOperation(db, [&] {
        CObjDBTable& items = *db.GetTable(1);
        for (std::uint32_t key = 1; key <= kItems; key += 5) {
            if (key % 10 == 5) continue;
            CDBRecord* item = items.FindRecord(key);
            WriteItem(*item, {1, 2, static_cast<std::int32_t>(key * 100), 4.5, "repriced", "q"});
            if (!items.UpdateRecord(item, ItemRow::kSize)) return false;
        }
        return items.DeleteKey(2) && items.DeleteKey(3) && AddItem(items, 500, {7, 7, 7, 7, "added", ""});
    });
}

bool BeginBatch(MdbTestDatabase& db) { return db.BeginBatch(kBatch, "dairy", false); }

const auto kCompact = [](MdbTestDatabase& db) { return db.Compact(); };
const auto SaveAs = [](const char* name) { return [name](MdbTestDatabase& db) { return db.SaveAs(InFolder(name)); }; };

const StoreChange kStoreChanges[] = {
    {.name = "PldCommit", .file = "Shop.pld", .change = ChangePrices},
    {.name = "MdbCommit", .file = "Shop.mdb", .change = ChangePrices},
    {.name = "MdbSharedCommit", .file = "Shop.mdb", .change = ChangePrices, .shared = true},
    // A commit whose rollback journal an earlier one left emptied beside the file.
    {.name = "PldLaterCommit",
     .file = "Shop.pld",
     .prepare = [](MdbTestDatabase& db) { return db.GetTable(1)->DeleteKey(4); },
     .change = ChangePrices},
    {.name = "PldCompaction", .file = "Shop.pld", .change = kCompact},
    {.name = "MdbCompaction", .file = "Shop.mdb", .change = kCompact},
    // Compacted in place, in a transaction of its own, as other programs may hold the file.
    {.name = "MdbSharedCompaction", .file = "Shop.mdb", .change = kCompact, .shared = true},
    {.name = "PldSaveAsPld", .file = "Shop.pld", .others = {"Copy.pld"}, .change = SaveAs("Copy.pld")},
    {.name = "PldSaveAsMdb", .file = "Shop.pld", .others = {"Copy.mdb"}, .change = SaveAs("Copy.mdb")},
    {.name = "MdbSaveAsMdb", .file = "Shop.mdb", .others = {"Copy.mdb"}, .change = SaveAs("Copy.mdb")},
    {.name = "MdbSaveAsPld", .file = "Shop.mdb", .others = {"Copy.pld"}, .change = SaveAs("Copy.pld")},
    // A batch file begun in place of one from earlier, and a change recorded in it.
    {.name = "PldBatchBegun", .file = "Shop.pld", .others = {"prices.bch"}, .change = BeginBatch, .oldBatch = true},
    {.name = "MdbBatchBegun", .file = "Shop.mdb", .others = {"prices.bch"}, .change = BeginBatch, .oldBatch = true},
    {.name = "PldBatchChange",
     .file = "Shop.pld",
     .others = {"prices.bch"},
     .prepare = BeginBatch,
     .change = ChangePrices,
     .cuts = kWholeBytesCuts},
    {.name = "MdbBatchChange",
     .file = "Shop.mdb",
     .others = {"prices.bch"},
     .prepare = BeginBatch,
     .change = ChangePrices,
     .cuts = kWholeBytesCuts},
};

class StorePowerCut : public ::testing::TestWithParam<StoreChange> {};

TEST_P(StorePowerCut, AFreshOpenFindsEachFileBeforeOrAfterTheChangeAsTheStoreAnswered)
{
    const StoreChange& change = GetParam();
    const std::string path = InFolder(change.file);
    PowerCutDisk disk;
    disk.MakeFolder(kFolder);
    const auto makeFiles = [&](IFileSystem& fs) {
        MakeShop(fs, path);
        if (!change.oldBatch) return;
        MdbTestDatabase db(fs);
        ASSERT_TRUE(db.Open(path) && BeginBatch(db) && ChangePrices(db) && db.EndBatch());
    };
    const auto open = [&](IFileSystem& fs) {
        auto store = std::make_shared<OpenStore>(fs, path, change.shared);
        EXPECT_TRUE(store->opened && change.prepare(store->db)) << store->db.GetLastErrorText();
        return std::function<PowerCutAnswer()>(
            [store, &change] { return store->answers.Of(change.change(store->db)); });
    };
    const auto read = [&](IFileSystem& fs) {
        std::string text = Records(fs, path);
        for (const char* other : change.others) {
            const std::string otherPath = InFolder(other);
            text += otherPath == kBatch ? BatchOf(fs, path, otherPath) : Records(fs, otherPath);
        }
        return text;
    };
    CutAtEverySyncPoint(disk, {.makeFiles = makeFiles, .open = open, .read = read, .cuts = change.cuts});
}

INSTANTIATE_TEST_SUITE_P(Store, StorePowerCut, ::testing::ValuesIn(kStoreChanges),
                         [](const ::testing::TestParamInfo<StoreChange>& param) { return param.param.name; });

}  // namespace
}  // namespace varnel::test
