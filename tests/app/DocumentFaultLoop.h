// The fault loop (StoreFaultLoop.h) over a command of the real document: each run opens a fresh copy of
// a ".pld" or ".mdb" database (an ".mdb" alone or shared) holding PLUs 2 and 3, whose file calls fail on demand, with a scale on a
// link, the event log and the POS update file; the command runs, and what memory, the file as the next
// open finds it, the scale, the log and the POS update file hold is read back.
#pragma once

#include "AutomationFixture.h"

#include "support/ReopenedCopy.h"
#include "support/StoreFaultLoop.h"
#include "support/StoreFaults.h"

#include <filesystem>
#include <functional>

namespace varnel::test {

inline const std::vector<std::uint16_t> kDocumentFaultTables = {CPluDefTb::kTableNo};

// The PLU rows of the file at `path` as a fresh open finds it.
inline StoredRows PluRowsInFile(const std::string& path)
{
    CMainFrame reader(std::filesystem::path(path).parent_path().string() + "/");
    IMainFrame* previous = SetMainFrame(&reader);
    StoredRows rows;
    {
        MainFrameModel model(reader);
        CVrn3Doc document(model);
        EXPECT_TRUE(document.OpenDatabaseFile(path));
        rows = RowsOf(document.GetDatabase(), kDocumentFaultTables);
        document.CloseDatabase();
    }
    SetMainFrame(previous);
    return rows;
}

class DocumentFaultLoop : public AutomationCommsTest, public ::testing::WithParamInterface<StoreKind> {
protected:
    DocumentFaultLoop() : m_faults(files, GetParam()) {}
    void SetUp() override
    {
        AutomationCommsTest::SetUp();
        ASSERT_TRUE(automation.DatabaseClose());
        frame.GeneralSetup().m_multiUserAccess = IsShared(GetParam()) ? 1 : 0;
        m_made = MakeDatabase(std::string("Made.") + ExtensionOf(GetParam()), {2, 3});
        CAppEventLog& log = frame.EventLog();
        log.LoggingOn = log.LogUpdates = 1;
        log.LogFile = dir.File("events.log");
        log.PosUpdateFile = dir.File("posupdate.txt");
        frame.GeneralSetup().m_posUpdateFileOutput = 1;
    }
    // An ".mdb" file is closed while the failing file system it was opened through still lives.
    void TearDown() override { (void)automation.DatabaseClose(); }

    StoredRows Before() const { return PluRowsInFile(CopyAsLeft(m_made)); }

    // `command` on a fresh copy with the file's `failingCall`-th call failing (none for 0); it fills in
    // what the user or the script was told. The log counts as told of the change when it holds
    // `keptLogText` (anything, when empty).
    FaultRun Run(std::uint64_t failingCall, bool persistent, const std::function<bool(FaultRun&)>& command,
                 const std::string& keptLogText = {})
    {
        FaultRun outcome;
        EXPECT_TRUE(automation.DatabaseClose());
        const std::string path = dir.File(std::string("Shop.") + ExtensionOf(GetParam()));
        std::filesystem::copy_file(m_made, path, std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(automation.DatabaseOpen(path));
        EXPECT_EQ(doc.GetDatabase().IsShared(), IsShared(GetParam()));
        EXPECT_TRUE(WaitUntilIdle(frame.Links()));
        std::filesystem::remove(frame.EventLog().LogFile);
        std::filesystem::remove(frame.EventLog().PosUpdateFile);
        const std::size_t before = scale.Sim().Packets(1).size();

        m_faults.FailAt(failingCall, persistent);
        outcome.done = command(outcome);
        outcome.fired = m_faults.Fired();
        m_faults.FailAt(0);

        EXPECT_TRUE(WaitUntilIdle(frame.Links()));
        outcome.sent = !PacketsSince(before).empty();
        outcome.closed = !doc.IsDatabaseOpen();
        outcome.held = RowsOf(doc.GetDatabase(), kDocumentFaultTables);
        outcome.inFile = PluRowsInFile(CopyAsLeft(path));
        const std::string log = ContentsOf(frame.EventLog().LogFile);
        outcome.logged = keptLogText.empty() ? !log.empty() : log.find(keptLogText) != std::string::npos;
        outcome.posUpdates = ContentsOf(frame.EventLog().PosUpdateFile);
        return outcome;
    }

    StoreFaults m_faults;
    std::string m_made;

private:
    static std::string ContentsOf(const std::string& path)
    {
        return std::filesystem::exists(path) ? ReadWholeFile(path) : "";
    }
};

}  // namespace varnel::test
