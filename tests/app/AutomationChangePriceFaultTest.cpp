// The automation ChangePrice through the fault loop (StoreFaultLoop.h) on a ".pld" and an ".mdb"
// database: PLU 3's new price is stored whole or not at all, the scale, the event log and the POS update
// file hear of it only when it was stored, and a refusal answers FALSE with the "not stored" code.
#include "AutomationFixture.h"

#include "support/ReopenedCopy.h"
#include "support/StoreFaultLoop.h"
#include "support/StoreFaults.h"

#include <filesystem>

namespace varnel::test {
namespace {

const std::vector<std::uint16_t> kTables = {CPluDefTb::kTableNo};

// The PLU rows of the file at `path` as a fresh open finds it.
StoredRows RowsInFile(const std::string& path)
{
    CMainFrame reader(std::filesystem::path(path).parent_path().string() + "/");
    IMainFrame* previous = SetMainFrame(&reader);
    StoredRows rows;
    {
        MainFrameModel model(reader);
        CVrn3Doc document(model);
        EXPECT_TRUE(document.OpenDatabaseFile(path));
        rows = RowsOf(document.GetDatabase(), kTables);
        document.CloseDatabase();
    }
    SetMainFrame(previous);
    return rows;
}

std::string ContentsOf(const std::string& path)
{
    return std::filesystem::exists(path) ? ReadWholeFile(path) : "";
}

class AutomationChangePriceFaultTest : public AutomationCommsTest, public ::testing::WithParamInterface<const char*> {
protected:
    AutomationChangePriceFaultTest() : m_faults(files, GetParam()) {}
    void SetUp() override
    {
        AutomationCommsTest::SetUp();
        ASSERT_TRUE(automation.DatabaseClose());
        m_made = MakeDatabase(std::string("Made.") + GetParam(), {2, 3});
        CAppEventLog& log = frame.EventLog();
        log.LoggingOn = log.LogUpdates = 1;
        log.LogFile = dir.File("events.log");
        log.PosUpdateFile = dir.File("posupdate.txt");
        frame.GeneralSetup().m_posUpdateFileOutput = 1;
    }
    // An ".mdb" file is closed while the failing file system it was opened through still lives.
    void TearDown() override { (void)automation.DatabaseClose(); }

    // A fresh copy of the made database, opened, and PLU 3's price changed with the file's
    // `failingCall`-th call failing (none for 0).
    FaultRun Run(std::uint64_t failingCall, bool persistent)
    {
        FaultRun outcome;
        EXPECT_TRUE(automation.DatabaseClose());
        const std::string path = dir.File(std::string("Shop.") + GetParam());
        std::filesystem::copy_file(m_made, path, std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(automation.DatabaseOpen(path));
        EXPECT_TRUE(WaitUntilIdle(frame.Links()));
        std::filesystem::remove(frame.EventLog().LogFile);
        std::filesystem::remove(frame.EventLog().PosUpdateFile);
        const std::size_t before = scale.Sim().Packets(1).size();

        m_faults.FailAt(failingCall, persistent);
        outcome.done = automation.ChangePrice(3, 777, 0);
        outcome.fired = m_faults.Fired();
        m_faults.FailAt(0);

        EXPECT_TRUE(WaitUntilIdle(frame.Links()));
        outcome.sent = !PacketsSince(before).empty();
        outcome.closed = !doc.IsDatabaseOpen();
        outcome.held = RowsOf(doc.GetDatabase(), kTables);
        outcome.inFile = RowsInFile(CopyAsLeft(path));
        outcome.logged = !ContentsOf(frame.EventLog().LogFile).empty();
        outcome.posUpdates = ContentsOf(frame.EventLog().PosUpdateFile);
        if (!outcome.done) outcome.told = {static_cast<MessageId>(automation.GetErrorCode())};
        outcome.lastText = automation.GetErrorMessage();
        return outcome;
    }

    StoreFaults m_faults;
    std::string m_made;
};

TEST_P(AutomationChangePriceFaultTest, ThePriceIsStoredWholeOrNotAtAllAndAnsweredAsItWasStored)
{
    const StoredRows before = RowsInFile(CopyAsLeft(m_made));
    ExpectEveryFaultToldAsKept(
        before, [this](std::uint64_t call, bool persistent) { return Run(call, persistent); }, kMsgInvalidParameter);
}

INSTANTIATE_TEST_SUITE_P(Store, AutomationChangePriceFaultTest, ::testing::Values("pld", "mdb"));

}  // namespace
}  // namespace varnel::test
