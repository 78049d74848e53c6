// A purge or an upload with any file operation failing, once or from then on (as when the program is
// killed there), leaves the table as it was before or as it is after, in ".pld" files and ".mdb"
// databases alike; and a process killed in the middle of uploads leaves a file that opens with one
// or the other.
#include "ProdFixture.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/FaultWalk.h"
#include "support/StoreFaults.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace varnel::test {
namespace {

class ProdFaults : public ::testing::Test {
protected:
    // The fixture file: yesterday's and the day before's rows of two scales, and today's first upload.
    void MakeFixture(const std::string& path)
    {
        std::remove(path.c_str());
        CProdDatabase db(site);
        ASSERT_TRUE(db.Open(path, ProdFileMissing::CreateEmpty));
        CPluProdTb& table = *db.GetPluProdTable(1);
        for (int day = 7; day <= 8; ++day)
            for (std::uint32_t plu = 1; plu <= 20; ++plu) AddPluRow(table, Date(2024, 3, day, 12), 1, plu, 1);
        table.SetKeepDays(1);
        Upload(table, {"1,1,1,1", "2,2,2,2"});
        db.Close();
    }
    void Upload(CPluProdTb& table, const std::vector<std::string>& records)
    {
        ASSERT_TRUE(table.PrepareUpload());
        for (const std::string& record : records) (void)table.ParseScaleRecord(Scale(3, 9), Bytes(record));
        (void)table.FinishUpload();
    }
    std::vector<TotalsRowView> Stored(const std::string& path)
    {
        CProdDatabase db(site);
        EXPECT_TRUE(db.Open(path, ProdFileMissing::FailOpen)) << db.GetLastErrorText();
        return RowsOf(*db.GetPluProdTable(1));
    }

    // For n = 1, 2, ...: the operation run on a copy of the fixture with the store's n-th file call
    // failing, once and from then on; the file then holds the table before or after it.
    void FaultLoop(const char* extension, const std::function<void(CPluProdTb&)>& operation)
    {
        const std::string fixture = dir.File(std::string("fixture.") + extension);
        const std::string path = dir.File(std::string("ShopProd.") + extension);
        MakeFixture(fixture);
        const std::vector<TotalsRowView> before = Stored(fixture);
        std::filesystem::copy_file(fixture, path, std::filesystem::copy_options::overwrite_existing);
        {
            CProdDatabase db(site);
            ASSERT_TRUE(db.Open(path, ProdFileMissing::FailOpen));
            CPluProdTb& table = *db.GetPluProdTable(1);
            table.SetKeepDays(1);
            operation(table);
        }
        const std::vector<TotalsRowView> after = Stored(path);
        ASSERT_NE(before, after);
        WalkEveryFailingCall([&](std::uint64_t call, bool persistent) {
            std::filesystem::copy_file(fixture, path, std::filesystem::copy_options::overwrite_existing);
            FaultInjectingFileSystem files;
            StoreFaults faults(files, extension);
            {
                CProdDatabase db(site, files);
                if (db.Open(path, ProdFileMissing::FailOpen)) {
                    CPluProdTb& table = *db.GetPluProdTable(1);
                    table.SetKeepDays(1);
                    faults.FailAt(call, persistent);
                    operation(table);
                    db.Close();
                }
            }
            const bool fired = faults.Fired();
            faults.FailAt(0);
            const std::vector<TotalsRowView> stored = Stored(path);
            EXPECT_TRUE(stored == before || stored == after) << extension;
            return fired;
        });
    }

    TestMainFrame frame;
    RecordingPrompt prompt;
    TempDir dir;
    FakeClock clock{DateTimeParts{2024, 3, 9, 8, 15, 0}};
    ProdSite site{frame, frame, clock};
};

TEST_F(ProdFaults, AnUploadWithItsPurgeIsMadeWholeOrNotAtAll)
{
    const auto upload = [this](CPluProdTb& table) { Upload(table, {"1,1,1,1", "3,3,3,3", "4,4,4,4"}); };
    FaultLoop("pld", upload);
    FaultLoop("mdb", upload);
}

TEST_F(ProdFaults, EmptyingATableIsMadeWholeOrNotAtAll)
{
    const auto empty = [](CPluProdTb& table) { (void)table.DeleteAllRows(); };
    FaultLoop("pld", empty);
    FaultLoop("mdb", empty);
}

TEST_F(ProdFaults, AProcessKilledAmidUploadsLeavesATableBeforeOrAfterOne)
{
    const std::string path = dir.File("ShopProd.pld");
    MakeFixture(path);
    // Each upload adds 1 to PLU 1 of scale 3: whatever the moment of the kill, today's rows are
    // those of a whole number of uploads.
    for (const int delayMicroseconds : {500, 2000, 5000, 20000}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CProdDatabase db(site);
            if (!db.Open(path, ProdFileMissing::FailOpen)) _exit(2);
            CPluProdTb& table = *db.GetPluProdTable(1);
            table.SetKeepDays(1);
            for (;;) {
                table.PrepareUpload();
                table.ParseScaleRecord(Scale(3, 9), Bytes("1,1,1,1"));
                table.ParseScaleRecord(Scale(3, 9), Bytes("2,1,1,1"));
                table.FinishUpload();
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicroseconds));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::vector<TotalsRowView> rows = Stored(path);
        ASSERT_EQ(rows.size(), 22u) << delayMicroseconds;
        // PLU 1 and 2 of scale 3 went up together in every upload.
        EXPECT_EQ(rows[20].pluNo, 1u);
        EXPECT_EQ(rows[21].pluNo, 2u);
        EXPECT_EQ(rows[20].quantity, rows[21].quantity - 1) << delayMicroseconds;
    }
}

}  // namespace
}  // namespace varnel::test
