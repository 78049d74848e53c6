// The fault loop (StoreFaultLoop.h) over a command of the real document: each run opens a fresh copy of
// a ".pld" or ".mdb" database (an ".mdb" alone or shared) holding PLUs 2 and 3, whose file calls fail on demand, with a scale on a
// link, the event log and the POS update file; the command runs, and what memory, the file as the next
// open finds it, the scale, the log and the POS update file hold is read back.
#pragma once

#include "AutomationFixture.h"

#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/store/BatchJournalFormat.h"
#include "support/ReopenedCopy.h"
#include "support/StoreFaultLoop.h"
#include "support/StoreFaults.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <vector>

namespace varnel::test {

inline const std::vector<std::uint16_t> kDocumentFaultTables = {CPluDefTb::kTableNo};

// What a run of the document left, with what the scale took and the event log's text.
struct DocumentFaultRun : FaultRun {
    std::vector<Bytes> packets;
    std::string log;
};

// The rows of `tables` in the file at `path` as a fresh open finds it: a database of those tables alone,
// which opens far quicker than the document's.
inline StoredRows RowsInFile(const std::string& path, std::span<const std::uint16_t> tables = kDocumentFaultTables)
{
    CPluDatabase reader;
    for (const std::uint16_t tableNo : tables) EXPECT_TRUE(reader.EnsureTable(tableNo));
    EXPECT_TRUE(reader.Open(path)) << reader.GetLastErrorText();
    return RowsOf(reader, tables);
}

class DocumentFaultSite : public AutomationCommsTest {
protected:
    explicit DocumentFaultSite(StoreKind kind) : m_kind(kind), m_faults(files, kind) {}
    void SetUp() override
    {
        AutomationCommsTest::SetUp();
        ASSERT_TRUE(automation.DatabaseClose());
        frame.GeneralSetup().m_multiUserAccess = IsShared(m_kind) ? 1 : 0;
        m_made = MakeDatabase(std::string("Made.") + ExtensionOf(m_kind), {2, 3});
        CAppEventLog& log = frame.EventLog();
        log.LoggingOn = log.LogUpdates = 1;
        log.LogFile = dir.File("events.log");
        log.PosUpdateFile = dir.File("posupdate.txt");
        frame.GeneralSetup().m_posUpdateFileOutput = 1;
        // The scale has room for what comes: the check a send begins with is answered, not waited out.
        scale.Sim().SetReply(ToBytes("9001"), {ToBytes("9001000199990")});
    }
    // An ".mdb" file is closed while the failing file system it was opened through still lives.
    void TearDown() override { (void)automation.DatabaseClose(); }

    StoredRows Before() const { return RowsInFile(CopyAsLeft(m_made), m_tables); }
    // The copy of the made database each run opens.
    std::string ShopPath() const { return dir.File(std::string("Shop.") + ExtensionOf(m_kind)); }

    // A batch file for the made database that sets PLU 3's price to 7.77 and adds PLU 5.
    std::string MakeBatchFile()
    {
        EXPECT_TRUE(automation.DatabaseOpen(m_made));
        CPluDefTb& plus = *doc.GetPluTable();
        CPluDefRec changed = *dynamic_cast<const CPluDefRec*>(plus.FindRecord(3));
        changed.Set(PluCol::UnitPrice, 777);
        CPluDefRec added;
        plus.InitNewPlu(5, added);
        added.SetDesc("Item 5", plus.GetRoles().Text().chars);
        const std::uint16_t size = added.CalcDataSize();
        added.SetHeader(CPluDefTb::kTableNo, size, size, 5);
        std::vector<std::uint8_t> bytes = EncodeBatchVersion(doc.GetDatabase().GetFileVersion());
        for (const auto& chunk : {EncodeRecordChunk(kBatchUpdated, changed), EncodeRecordChunk(kBatchAdded, added)})
            bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        EXPECT_TRUE(automation.DatabaseClose());
        const std::string path = dir.File("prices.bch");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // `command` on a fresh copy with the file's `failingCall`-th call failing (none for 0); it fills in
    // what the user or the script was told. The log counts as told of the change when it holds
    // `keptLogText` (anything, when empty).
    DocumentFaultRun Run(std::uint64_t failingCall, bool persistent, const std::function<bool(FaultRun&)>& command,
                         const std::string& keptLogText = {})
    {
        DocumentFaultRun outcome;
        EXPECT_TRUE(automation.DatabaseClose());
        const std::string path = ShopPath();
        CopyAsNew(m_made, path);
        EXPECT_TRUE(automation.DatabaseOpen(path));
        EXPECT_EQ(doc.GetDatabase().IsShared(), IsShared(m_kind));
        EXPECT_TRUE(WaitUntilIdle(frame.Links()));
        if (m_beforeFaults) m_beforeFaults();
        std::filesystem::remove(frame.EventLog().LogFile);
        std::filesystem::remove(frame.EventLog().PosUpdateFile);
        const std::size_t before = scale.Sim().Packets(1).size();

        m_faults.FailAt(failingCall, persistent);
        outcome.done = command(outcome);
        outcome.fired = m_faults.Fired();
        m_faults.FailAt(0);

        EXPECT_TRUE(WaitUntilIdle(frame.Links()));
        outcome.packets = PacketsSince(before);
        outcome.sent = !outcome.packets.empty();
        outcome.closed = !doc.IsDatabaseOpen();
        outcome.held = RowsOf(doc.GetDatabase(), m_tables);
        outcome.inFile = RowsInFile(CopyAsLeft(path), m_tables);
        outcome.log = ContentsOf(frame.EventLog().LogFile);
        outcome.logged =
            keptLogText.empty() ? !outcome.log.empty() : outcome.log.find(keptLogText) != std::string::npos;
        outcome.posUpdates = ContentsOf(frame.EventLog().PosUpdateFile);
        return outcome;
    }

    static std::string ContentsOf(const std::string& path)
    {
        return std::filesystem::exists(path) ? ReadWholeFile(path) : "";
    }

    const StoreKind m_kind;
    StoreFaults m_faults;
    std::string m_made;
    // The tables a run's change is read back from.
    std::vector<std::uint16_t> m_tables = kDocumentFaultTables;
    // What each run does on the database it opened before its file calls may fail.
    std::function<void()> m_beforeFaults;
};

class DocumentFaultLoop : public DocumentFaultSite, public ::testing::WithParamInterface<StoreKind> {
protected:
    DocumentFaultLoop() : DocumentFaultSite(GetParam()) {}
};

}  // namespace varnel::test
