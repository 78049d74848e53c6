// Open (Data Save) and the QD47FD import into a ".pld" or an ".mdb" database whose file fails at any one
// call, or at one call and every call after it: each of the file's records is kept or dropped alone, in
// memory and in the database file as the next open finds it, and a load not kept whole says so.
#include "DataSaveFixture.h"

#include "comms/filelink/Qd47FdFiles.h"
#include "db/plu/PluDatabase.h"
#include "support/FaultyDatabaseFile.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace varnel::test {
namespace {

using Prices = std::map<std::uint32_t, std::int32_t>;  // PLU number -> unit price

Prices PricesOf(CPluDatabase& database)
{
    Prices prices;
    for (const auto& entry : database.GetPluTable()->GetIndex())
        prices[entry.key] = dynamic_cast<const CPluDefRec&>(*entry.record).Get(PluCol::UnitPrice);
    return prices;
}

// The file's PLUs: 12 and 13 new, 5 at a new price.
std::string ItemRecords()
{
    return WithLength(ItemRecord(12, 250, "")) + WithLength(ItemRecord(5, 777, "")) +
           WithLength(ItemRecord(13, 99, ""));
}

using Load = std::function<bool(CDataSaveStore& store, const TempDir& dir, TestMainFrame& frame, IFileSystem& fs)>;

class FileLoadFaultTest : public ::testing::TestWithParam<std::tuple<StoreKind, std::pair<const char*, Load>>> {
protected:
    struct Run {
        bool loaded = false;
        bool fired = false;
        Prices held;
        Prices found;  // by the next open of the file
        bool closed = false;  // the database could not read its file back, and was closed
        std::vector<MessageId> shown;
    };

    // A database holding PLU 5 at 1.00 loads the file, whose PLUs replace those of their numbers, with
    // its `failingCall`-th file call failing (none for 0), and with `persistent` every one after it.
    Run LoadFailing(std::uint64_t failingCall, bool persistent) const
    {
        TestMainFrame frame;
        frame.m_setup.m_overwriteExisting = 1;
        frame.AddFieldDef(FieldDefMap::Plu, 1014).m_width = 3;
        frame.AddFieldDef(FieldDefMap::Plu, 1015).m_width = 2;
        RecordingPrompt prompt;
        TempDir dir;
        FaultyDatabaseFile file(std::get<StoreKind>(GetParam()));
        CPluDatabase& database = file.Database();
        auto row = std::make_unique<CPluDefRec>();
        database.GetPluTable()->InitNewPlu(5, *row);
        row->Set(PluCol::UnitPrice, 100);
        const std::uint16_t size = row->CalcDataSize();
        EXPECT_TRUE(database.GetPluTable()->AddPlu(5, size, std::move(row)));
        CDataSaveStore store(database, nullptr, frame.m_setup);

        Run run;
        file.FailAt(failingCall, persistent);
        run.loaded = std::get<1>(GetParam()).second(store, dir, frame, file.FileSystem());
        run.fired = file.Fired();
        run.held = PricesOf(database);
        run.closed = !database.IsOpen();
        run.shown = prompt.m_ids;

        const std::unique_ptr<CPluDatabase> reopened = file.Reopened();
        EXPECT_NE(reopened, nullptr) << "the file does not open again";
        if (reopened) run.found = PricesOf(*reopened);
        return run;
    }
};

std::optional<std::int32_t> PriceIn(const Prices& prices, std::uint32_t plu)
{
    const auto found = prices.find(plu);
    return found == prices.end() ? std::nullopt : std::optional(found->second);
}

// Whether each PLU that the file loads is in `prices` as `before` has it or as the file gives it, and
// no other PLU is.
bool EachAsBeforeOrLoaded(const Prices& prices, const Prices& before, const Prices& loaded)
{
    const bool noOther = std::ranges::all_of(prices, [&](const auto& entry) { return loaded.contains(entry.first); });
    return noOther && std::ranges::all_of(loaded, [&](const auto& entry) {
               const std::optional<std::int32_t> held = PriceIn(prices, entry.first);
               return held == entry.second || held == PriceIn(before, entry.first);
           });
}

TEST_P(FileLoadFaultTest, EachOfTheFilesRecordsIsKeptOrDroppedAlone)
{
    const Prices before{{5, 100}};
    const Run clean = LoadFailing(0, false);
    ASSERT_TRUE(clean.loaded);
    ASSERT_EQ(clean.held, (Prices{{5, 777}, {12, 250}, {13, 99}}));
    bool aloneSeen = false;
    for (const bool persistent : {false, true}) {
        int failures = 0;
        for (std::uint64_t call = 1;; ++call) {
            SCOPED_TRACE((persistent ? "from call " : "call ") + std::to_string(call));
            const Run run = LoadFailing(call, persistent);
            if (run.closed) {
                EXPECT_FALSE(run.loaded);
                EXPECT_TRUE(EachAsBeforeOrLoaded(run.found, before, clean.held)) << "the file as the next open finds it";
            } else {
                EXPECT_TRUE(EachAsBeforeOrLoaded(run.held, before, clean.held));
                if (run.loaded) EXPECT_EQ(run.held, clean.held);
                EXPECT_EQ(run.found, run.held) << "the file as the next open finds it";
            }
            if (!run.fired) break;
            if (run.loaded) continue;
            ++failures;
            EXPECT_FALSE(run.shown.empty()) << "the failure is shown";
            aloneSeen = aloneSeen || (!run.closed && run.held != before && run.held != clean.held);
        }
        EXPECT_GT(failures, 0);
    }
    // A failed read of the row a record changes refuses that record alone.
    if (std::get<StoreKind>(GetParam()) == StoreKind::Pld) EXPECT_TRUE(aloneSeen) << "no fault dropped a record alone";
}

INSTANTIATE_TEST_SUITE_P(
    Loads, FileLoadFaultTest,
    ::testing::Combine(::testing::ValuesIn(kEveryStoreKind),
                       ::testing::Values(
                           std::pair<const char*, Load>{
                               "DataSave",
                               [](CDataSaveStore& store, const TempDir& dir, TestMainFrame& frame, IFileSystem& fs) {
                                   const std::string file = dir.File("SHOP.DSV");
                                   WriteWholeFile(file, DataSaveBytes({{"ITEM", ItemRecords()}}));
                                   return CDataSaveFiles(store, LinkRoles::Of(frame), fs).LoadDataSaveFile(file);
                               }},
                           std::pair<const char*, Load>{
                               "Qd47Fd",
                               [](CDataSaveStore& store, const TempDir& dir, TestMainFrame& frame, IFileSystem& fs) {
                                   WriteWholeFile(dir.File("ITEM.007"), ItemRecords());
                                   return CQd47FdFiles(store, frame, fs)
                                              .Import(7, dir.Path(), true, Qd47FdSelection{}, false) ==
                                          CDataSaveStore::LoadOutcome::Loaded;
                               }})),
    [](const auto& param) {
        return ::testing::PrintToString(std::get<StoreKind>(param.param)) + "_" + std::get<1>(param.param).first;
    });

}  // namespace
}  // namespace varnel::test
