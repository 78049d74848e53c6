// The Load Batch File command through the fault loop on a ".pld" and an ".mdb" database: a batch file
// that changes PLU 3's price and adds PLU 5 is stored whole or not at all, sent to the scale and logged
// as loaded only when it was stored, and a load that was not is shown (61340).
#include "DocumentFaultLoop.h"

#include "ChosenBatchFile.h"
#include "app/BatchFileList.h"
#include "support/BlockedPldJournal.h"
#include "support/RecordingPrompt.h"

#include <optional>
#include <sstream>

namespace varnel::test {
namespace {

using BatchLoadFaultTest = DocumentFaultLoop;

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

INSTANTIATE_TEST_SUITE_P(Store, BatchLoadFaultTest, ::testing::ValuesIn(kEveryStoreKind),
                         ::testing::PrintToStringParamName());

// A load the ".pld" file refuses at its commit (its folder takes no journal) logs no line of the PLUs it
// did not keep; a load it keeps logs them in the batch file's order.
class BatchLoadLinesTest : public BatchLoadFaultTest {};

INSTANTIATE_TEST_SUITE_P(Refusable, BatchLoadLinesTest, ::testing::Values(StoreKind::Pld),
                         ::testing::PrintToStringParamName());

TEST_P(BatchLoadLinesTest, OnlyRecordsTheDatabaseKeptAreLoggedInTheBatchFilesOrder)
{
    frame.GetRun().options.mode = RunMode::Normal;
    ChosenBatchFile windows(MakeBatchFile());
    const auto linesOf = [&](bool refused) {
        const auto load = [&](FaultRun&) {
            std::optional<BlockedPldJournal> blocked;
            if (refused) blocked.emplace(doc.GetPathName());
            RecordingPrompt prompt;
            CBatchFileList list{{doc, frame.Departments(), frame, RealFileSystem()}};
            return OnLoadBatchFile(list, windows, doc) == kMsgBatchLoaded;
        };
        EXPECT_EQ(Run(0, false, load).done, !refused);
        std::vector<std::string> lines;
        std::istringstream log(ReadWholeFile(frame.EventLog().LogFile));
        for (std::string line; std::getline(log, line);) {
            if (line.ends_with('\r')) line.pop_back();
            if (const std::size_t op = line.find(" Op: <Batch file import>"); op != std::string::npos)
                lines.push_back(line.substr(op));
        }
        return lines;
    };
    EXPECT_EQ(linesOf(true), std::vector<std::string>{});
    EXPECT_EQ(linesOf(false), (std::vector<std::string>{" Op: <Batch file import> : Updated PLU No. 3",
                                                        " Op: <Batch file import> : Added PLU No. 5"}));
}

}  // namespace
}  // namespace varnel::test
