// The operations that run one document or link service each: save and exit, compact, compare,
// the scale status log and its mail, and the delete of every PLU.
#include "tools/SchedOps.h"

#include "app/AppMessages.h"
#include "app/CompareScalesOp.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/IdEnqMessages.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreFailure.h"
#include "db/store/StoreTransaction.h"
#include "platform/ProgramRunner.h"
#include "scaledata/NutritionTb.h"
#include "tools/ArchiveExchange.h"
#include "tools/SchedOpSite.h"

#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// Each of these operations registers for serialization with schema 1.
VARNEL_IMPLEMENT_SERIAL(CSaveExitOp, 1)
VARNEL_IMPLEMENT_SERIAL(CCompactDbOp, 1)
VARNEL_IMPLEMENT_SERIAL(CCompareScaleDbOp, 1)
VARNEL_IMPLEMENT_SERIAL(CUpdateScaleLog, 1)
VARNEL_IMPLEMENT_SERIAL(CSendScaleLog, 1)
VARNEL_IMPLEMENT_SERIAL(CDelPluOp, 1)

namespace {

constexpr MessageId kMsgSaveAndExit = 17528;
constexpr MessageId kMsgCompact = 17548;
constexpr MessageId kMsgCompare = 17578;
constexpr MessageId kMsgUpdateScaleLog = 17638;
constexpr MessageId kMsgMailScaleLog = 17639;
constexpr MessageId kMsgDeleteAllPlus = 18159;
constexpr MessageId kMsgMailScriptNotStarted = 90860;
constexpr std::string_view kMailScript = "SendMail.sh";

std::string TextOf(MessageId id) { return std::string(GetMessageText(id)); }

}  // namespace

std::string CSaveExitOp::GetDescription() const { return TextOf(kMsgSaveAndExit); }

MessageId CCompactDbOp::Execute(CVrn3Doc& document)
{
    // When no database is open there is nothing to compact, so the run counts as done.
    if (!document.IsDatabaseOpen()) return 0;
    return document.GetDatabase().Compact() ? 0 : kMsgCannotCompact;
}

std::string CCompactDbOp::GetDescription() const { return TextOf(kMsgCompact); }

void CCompareScaleDbOp::Serialize(CArchive& ar) { Exchange(ar, m_synchronize); }

MessageId CCompareScaleDbOp::Execute(CVrn3Doc& document)
{
    SchedOpSite* site = GetSchedOpSite();
    if (site == nullptr) return kNotRun;
    const CompareScalesOutcome outcome = RunCompareScalesOp(document, site->host, m_synchronize != 0);
    // A comparison that answers 0 but did not synchronise is turned into a communications error.
    if (outcome.result == 0 && !outcome.synchronised) return kMsgCommsError;
    return outcome.result;
}

std::string CCompareScaleDbOp::GetDescription() const { return TextOf(kMsgCompare); }

MessageId CUpdateScaleLog::Execute(CVrn3Doc& document)
{
    SchedOpSite* site = GetSchedOpSite();
    if (site == nullptr) return kNotRun;
    const CAppEventLog& log = site->frame.EventLog();
    // When the log has no file name or is switched off, the scales are not polled and the run
    // still answers 0.
    if (log.ScaleStatusLogFile.empty() || log.ScaleStatusLogOn == 0) return 0;
    // Link status is logged unless the user cancelled the update; in both cases the answer stays
    // 0.
    if (document.UpdateScaleLog(false) != kMsgCancelledByUser) site->frame.Links().LogLinkStatus(log);
    return 0;
}

std::string CUpdateScaleLog::GetDescription() const { return TextOf(kMsgUpdateScaleLog); }

MessageId CSendScaleLog::Execute(CVrn3Doc& /*document*/)
{
    SchedOpSite* site = GetSchedOpSite();
    if (site == nullptr) return kNotRun;
    const std::string directory = site->frame.GetScaleDataDirectory();
    const std::string folder = directory.empty() ? std::string(".") : directory;
    // The site's mail script; the log's name is its one argument, never read by a shell. The shell
    // itself always starts: a script that is not there would fail unseen.
    const bool started =
        site->frame.FileSystem().Exists(folder + "/" + std::string(kMailScript)) &&
        StartProgram(folder, "/bin/sh", {std::string(kMailScript), site->frame.EventLog().ScaleStatusLogFile});
    // A missing script and a failed start give the same answer.
    return started ? 0 : kMsgMailScriptNotStarted;
}

std::string CSendScaleLog::GetDescription() const { return TextOf(kMsgMailScaleLog); }

MessageId CDelPluOp::Execute(CVrn3Doc& document)
{
    SchedOpSite* site = GetSchedOpSite();
    CPluDefTb* plus = document.GetPluTable();
    if (site == nullptr || plus == nullptr) return kNotRun;
    // The event log line is written before any delete is attempted.
    FrameEventLog().WriteEvent(EventGeneral, GetDescription());
    // Nutrition rows are deleted only when standard or custom nutrition is in use.
    const bool nutritionInUse = site->frame.UsesStandardNutrition() || site->frame.UsesCustomNutrition();
    auto* nutrition = dynamic_cast<CNutritionTb*>(document.GetCachedTable(CNutritionTb::kTableNo));
    std::vector<std::uint32_t> keys;
    // All keys are gathered before the store begins, so the deletes do not walk the table they
    // change. The key taken is one below the cursor that PeekNextRecord leaves behind.
    for (KeyCursor cursor = 0; plus->PeekNextRecord(cursor) != nullptr;)
        keys.push_back(static_cast<std::uint32_t>(cursor - 1));
    CPluDatabase& database = document.GetDatabase();
    std::vector<std::uint32_t> nutritionDeleted;
    // The first failed delete stops the loop and the store refuses the whole write. Each PLU's
    // nutrition row goes first, and its key is noted for the scales.
    const bool stored = StoreAsOneOperation(database, [&] {
        for (const std::uint32_t key : keys) {
            if (nutritionInUse && nutrition != nullptr && nutrition->FindRecord(key) != nullptr) {
                if (!nutrition->DeleteKey(key)) return false;
                nutritionDeleted.push_back(key);
            }
            if (!database.DeletePlu(key)) return false;
        }
        return true;
    });
    if (!stored) {
        // The scales hear only of what the store kept deleted: a ".pld" file keeps each delete as it
        // goes, so the PLUs deleted before the refused write, first in key order, are gone.
        std::size_t gone = 0;
        while (gone < keys.size() && plus->FindRecord(keys[gone]) == nullptr) ++gone;
        if (gone > 0) (void)plus->DeleteRecordRange(keys.front(), keys[gone - 1]);
        // Only nutrition keys that are really gone are queued for the scales.
        std::erase_if(nutritionDeleted, [&](std::uint32_t key) { return nutrition->FindRecord(key) != nullptr; });
        if (!nutritionDeleted.empty()) (void)nutrition->QueueDeletedKeys(nutritionDeleted);
        return kMsgDatabaseError;
    }
    MessageId result = 0;
    // Once the database delete is stored, a failure to tell the scales gives a communications
    // error, but the deletes are not undone.
    if (!plus->DeleteAllRecords(false)) result = kMsgCommsError;
    if (nutritionInUse && nutrition != nullptr && !nutrition->QueueDeleteAll(false)) result = kMsgCommsError;
    return result;
}

std::string CDelPluOp::GetDescription() const { return TextOf(kMsgDeleteAllPlus); }

}  // namespace varnel
