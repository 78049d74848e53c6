/*
 * Loads a batch file into the document and applies it as a scheduled operation, sending to the
 * scales when its flag is set. The path and the send flag, kept as 0 or 1, are all it serializes
 * and copies.
 */
#include "app/BatchFileList.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "tools/ArchiveExchange.h"
#include "tools/SchedOpSite.h"
#include "tools/SchedOps.h"
#include "tools/ToolMessages.h"

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CLoadBatch, 1)

void CLoadBatch::Serialize(CArchive& ar)
{
    Exchange(ar, m_path);
    Exchange(ar, m_send);
}

bool CLoadBatch::Edit()
{
    SchedOpSite* site = GetSchedOpSite();
    if (site == nullptr || !site->chooseBatchFile) return false;
    const std::optional<BatchFileChoice> chosen = site->chooseBatchFile({m_path, m_send != 0});
    // A cancelled choice leaves the path and the flag unchanged.
    if (!chosen) return false;
    m_path = chosen->path;
    m_send = chosen->send ? 1 : 0;
    return true;
}

MessageId CLoadBatch::Execute(CVrn3Doc& document) { return Load(document, 0); }

MessageId CLoadBatch::Load(CVrn3Doc& document, MessageId nothingToLoad)
{
    SchedOpSite* site = GetSchedOpSite();
    if (site == nullptr) return kNotRun;
    CMainFrame& frame = site->frame;
    CBatchFileList list({document, frame.Departments(), frame, frame.FileSystem()});
    if (!list.LoadBatchFile(m_path, false)) {
        // A file that cannot be loaded logs its start here as well as its failed end, and nothing
        // is applied.
        FrameEventLog().WriteEvent(EventGeneral, GetMessageText(kMsgBatchLoadStarted));
        LogBatchLoadEnd(false, m_path);
        return kMsgBatchLoadError;
    }
    // With 0 the check is skipped, so an empty batch still goes to ApplyAll.
    if (nothingToLoad != 0 && !list.HasDataToLoad()) return nothingToLoad;
    return list.ApplyAll(m_path, m_send != 0, false);
}

std::string CLoadBatch::GetDescription() const
{
    return std::string(GetMessageText(kMsgLoadBatchFile)) + ": " + FileTitleOf(m_path);
}

void CLoadBatch::CopyFrom(const CLoadBatch& other)
{
    m_path = other.m_path;
    m_send = other.m_send;
}

}  // namespace varnel
