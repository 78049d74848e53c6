// Batch mode: the database's changes recorded in a batch file instead of being written.
#include "app/Vrn3Doc.h"

#include "comms/manager/IdEnqLinkList.h"
#include "db/site/MainFrame.h"
#include "platform/Messages.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/AppEventLog.h"
#include "settings/MasterScale.h"

namespace varnel {
namespace {

void LogBatchEvent(MessageId text)
{
    FrameEventLog().WriteEvent(EventGeneral, GetMessageText(text));
}

template <class... Args>
void ShowBatchFailure(MessageId id, Args... args)
{
    (void)ShowFormattedMessage(id, FormatMessage(id, args...), MessageButtons::Ok, MessageIcon::Error);
}

}  // namespace

std::string CVrn3Doc::CurrentDepartmentName() const
{
    const CMasterScale* current = m_host.GetCurrentDepartment();
    return current != nullptr ? current->m_name : std::string();
}

bool CVrn3Doc::StartBatchMode()
{
    if (!IsDatabaseOpen() || IsBatchMode()) return false;
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = "Start Batch Mode";
    request.defaultExtension = "bch";
    request.fileName = "*.bch";
    request.filter = "Batch files (*.bch) |*.bch||";
    request.askOverwrite = false;  // the question below offers appending as well
    const std::optional<std::string> path = AskFileName(request);
    if (!path) return false;

    const std::string department = CurrentDepartmentName();
    bool append = false;
    if (m_pluDatabase.IsBatchFile(*path)) {
        switch (ShowMessage(kMsgBatchFileExists, MessageButtons::YesNoCancel, MessageIcon::Question)) {
        case MessageAnswer::Cancel: return false;
        case MessageAnswer::No: append = true; break;
        default: break;
        }
    }
    // Appending shows what the file holds already before more is recorded after it; a journal that
    // fails has the database read again, which the links stop for. One that could not be read again
    // was closed, and its windows go with it.
    LinksStop stop;
    if (append && !StopLinksFor(StepWithoutData::ReadDatabaseAgain, stop)) return false;
    const bool started =
        append ? m_pluDatabase.ResumeBatch(*path, department) : m_pluDatabase.BeginBatch(*path, department, false);
    if (!m_pluDatabase.IsOpen()) CloseDatabase();
    if (append) {
        RestartLinksAfter(stop);
        m_ui->UpdateAllViews();
    }
    if (!started) {
        ShowBatchFailure(kMsgBatchNotStarted, path->c_str(), m_pluDatabase.GetLastErrorText().c_str());
        return false;
    }
    LogBatchEvent(kMsgBatchStarted);
    return true;
}

bool CVrn3Doc::EndBatchMode()
{
    if (!IsBatchMode()) return false;
    // The end reads the database again, emptying the tables the links' workers read: they stop for it.
    LinksStop stop;
    if (!StopLinksFor(StepWithoutData::ReadDatabaseAgain, stop)) return false;
    const bool ended = m_pluDatabase.EndBatch();
    // Batch mode is off whatever failed, and the tables hold what the database read as; one that could
    // not be read again was closed, and its windows go with it.
    if (!m_pluDatabase.IsOpen()) CloseDatabase();
    RestartLinksAfter(stop);
    m_ui->UpdateAllViews();
    LogBatchEvent(kMsgBatchEnded);
    if (!ended) ShowBatchEndFailure();
    return ended;
}

void CVrn3Doc::ShowBatchEndFailure() const
{
    ShowBatchFailure(kMsgBatchEndFailed, m_pluDatabase.GetLastErrorText().c_str());
}

void CVrn3Doc::ContinueBatchMode(const std::string& batchFile)
{
    if (m_pluDatabase.BeginBatch(batchFile, CurrentDepartmentName(), true)) return;
    ShowBatchFailure(kMsgBatchNotContinued, batchFile.c_str(), m_pluDatabase.GetPath().c_str(),
                     m_pluDatabase.GetLastErrorText().c_str());
    LogBatchEvent(kMsgBatchEnded);
}

}  // namespace varnel
