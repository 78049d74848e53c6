// The Load Batch File command through the fault loop on a ".pld" and an ".mdb" database: a batch file
// that changes PLU 3's price and adds PLU 5 is stored whole or not at all, sent to the scale and logged
// as loaded only when it was stored, and a load that was not is shown (61340).
#include "DocumentFaultLoop.h"

#include "ChosenBatchFile.h"
#include "app/BatchFileList.h"
#include "db/store/BatchJournalFormat.h"
#include "support/RecordingPrompt.h"

#include <fstream>

namespace varnel::test {
namespace {

class BatchLoadFaultTest : public DocumentFaultLoop {
protected:
    // PLU 3 at 7.77 and a new PLU 5, as a batch file for the made database.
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
};

TEST_P(BatchLoadFaultTest, TheBatchIsStoredWholeOrNotAtAllAndToldAsItWasStored)
{
    frame.GetRun().options.mode = RunMode::Normal;
    ChosenBatchFile windows(MakeBatchFile());
    const auto load = [&](FaultRun& outcome) {
        RecordingPrompt prompt;
        CBatchFileList list{{doc, frame.Departments(), frame, RealFileSystem()}};
        const bool done = OnLoadBatchFile(list, windows, doc) == kMsgBatchLoaded;
        outcome.told = prompt.m_ids;
        if (!prompt.m_texts.empty()) outcome.lastText = prompt.m_texts.back();
        return done;
    };
    const std::string loaded(GetMessageText(kMsgBatchLoaded));
    ExpectEveryFaultToldAsKept(
        Before(), [&](std::uint64_t call, bool persistent) { return Run(call, persistent, load, loaded); },
        kMsgBatchLoadError);
}

INSTANTIATE_TEST_SUITE_P(Store, BatchLoadFaultTest, ::testing::Values("pld", "mdb"));

}  // namespace
}  // namespace varnel::test
