/*
 * Drives a QD47 run over the serial port from the caller's thread and a worker thread.
 * TransferFile and RunSerialComms first call PrepareRun and set the run's file or directory. Run
 * then installs the dialog as the notify window, resets the three events and starts WorkerMain,
 * which waits for the dialog's StartRun, opens the port and hands the link to a CQd47Session.
 * m_status is written by the worker and read once Close has joined it, and afterwards each caller
 * turns that status into one message. Notices pass through Notify under m_notifyLock, so clearing
 * the window and posting to it never overlap.
 */
#include "comms/filelink/Qd47ComLink.h"

#include "comms/dialogs/LinkMessages.h"
#include "comms/filelink/FileLinkMessages.h"
#include "comms/filelink/Qd47Session.h"
#include "platform/ArchiveExchange.h"
#include "platform/AtomicReplace.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

namespace varnel {
namespace {

constexpr MessageId kMsgCannotOpenLink = 61217;
constexpr MessageId kMsgTransferComplete = 61220;
constexpr MessageId kMsgNothingImportable = 61226;
// The longest Close waits for the worker's end event before joining it.
constexpr std::chrono::milliseconds kEndWait(5000);

// The message of a run's status 1 to 4.
MessageId FailureMessage(int status)
{
    // Any status other than the three named, a port that failed to open among them, gets the
    // cannot-open message.
    switch (status) {
    case Qd47Timeout: return kMsgCommsTimedOut;
    case Qd47Cancelled: return kMsgCancelledByUser;
    case Qd47Error: return kMsgCommsAborted;
    default: return kMsgCannotOpenLink;
    }
}

// Sections of these types hold data the database takes.
bool IsImportable(const CDataSaveSection& section)
{
    return (section.type >= DsvItems && section.type <= DsvCampaigns) || section.type == DsvIngredients;
}

// The settings the setup file keeps, in its order.
template <class Link>
auto StoredSettings(Link& link)
{
    // Returns a tuple of references, so assigning to it writes the link's own fields, and its
    // order fixes the archive order; m_traceDirectory and run state are not part of it.
    return std::tie(link.m_portName, link.m_baudRate, link.m_parity, link.m_dataBits, link.m_stopBits,
                    link.m_scaleType);
}

}  // namespace

VARNEL_IMPLEMENT_SERIAL(CQd47ComLink, 1)

CQd47ComLink::~CQd47ComLink() { Close(); }

void CQd47ComLink::Serialize(CArchive& ar)
{
    // Expands the tuple so that Exchange gets all six fields in StoredSettings' order.
    std::apply([&ar](auto&... settings) { Exchange(ar, settings...); }, StoredSettings(*this));
}

// Tuple assignment copies each of the six settings from the loaded link.
void CQd47ComLink::TakeSettingsOf(const CQd47ComLink& loaded) { StoredSettings(*this) = StoredSettings(loaded); }

std::string CQd47ComLink::DeviceControl() const
{
    // Builds the mode string passed to the port's Open from the four line settings; the port name
    // is passed separately.
    return FormatText("baud=%s parity=%s data=%s stop=%s", m_baudRate.c_str(), m_parity.c_str(), m_dataBits.c_str(),
                      m_stopBits.c_str());
}

void CQd47ComLink::ClearNotifyWindow()
{
    const std::lock_guard lock(m_notifyLock);
    m_notify = nullptr;
}

void CQd47ComLink::Notify(std::uintptr_t code, std::intptr_t value)
{
    const std::lock_guard lock(m_notifyLock);
    // Because posting uses the same lock as ClearNotifyWindow, no notice can reach the dialog once
    // the clear has returned.
    if (m_notify) m_notify->Post(kQd47Notice, code, value);
}

void CQd47ComLink::WorkerMain()
{
    // Blocks until the dialog calls StartRun, or until Close sets the start event.
    m_start.Wait();
    // A cancel raised before the start leaves m_status at the PortOpen value Run gave it, and no
    // notice is posted.
    if (m_cancel.Poll()) {
        m_ended.Set();
        return;
    }
    // A true result from Open is taken as failure; the session runs only on an opened port.
    if (m_port.Open(NativeSerialDeviceName(m_portName), DeviceControl(), false)) {
        m_status = Qd47PortNotOpened;
    } else {
        m_status = Qd47PortOpen;
        CQd47Session(*this).Run();
    }
    // The RunEnded notice tells the dialog the run is over, and m_ended lets Close stop waiting
    // early.
    Notify(Qd47RunEnded, 0);
    m_ended.Set();
}

void CQd47ComLink::Run(IQd47Dialog& dialog)
{
    {
        // The window is installed before the worker exists, so the worker's first notice can reach
        // it.
        const std::lock_guard lock(m_notifyLock);
        m_notify = &dialog;
    }
    // The events reset automatically, and resetting them here drops any signal left from an
    // earlier run, such as a cancel set after that worker had already ended.
    m_start.Reset();
    m_cancel.Reset();
    m_ended.Reset();
    m_status = Qd47PortOpen;
    m_worker = std::thread([this] { WorkerMain(); });
    // Blocks until the dialog closes; Close then cancels and joins the worker if it is still
    // running.
    dialog.RunModal(*this);
    ClearNotifyWindow();
    Close();
}

bool CQd47ComLink::Close()
{
    // Only a started worker is cancelled and joined; the port is closed either way.
    const bool running = m_worker.joinable();
    if (running) {
        m_cancel.Set();
        m_start.Set();  // a worker still waiting for its start ends at once
        (void)m_ended.WaitFor(kEndWait, m_clock);
        m_worker.join();
    }
    const bool portOpen = m_port.IsOpen();
    m_port.Close();
    // Reports whether the port was open before this call closed it.
    return portOpen;
}

bool CQd47ComLink::PrepareRun(std::uint16_t mode, const std::string& path)
{
    // A joinable worker means a run is under way, so a second run is refused.
    if (m_worker.joinable()) {
        ShowMessage(kMsgCannotOpenLink);
        return false;
    }
    // The mode goes into m_scaleType, a stored setting, so the saved scale type follows the last
    // run.
    m_scaleType = mode;
    m_path = path;
    m_importable = false;
    m_sections.clear();
    return true;
}

bool CQd47ComLink::TransferFile(bool receive, const std::string& path, IQd47Dialog& dialog)
{
    if (!PrepareRun(kDataSaveMode, path)) return false;
    m_receive = receive;
    // A received file is written beside the target and takes its place only when the transfer
    // succeeded: a failed or cancelled receive leaves the old file as it was.
    std::optional<PendingReplacement> received;
    std::unique_ptr<IFile> sent;
    if (receive) {
        // The replacement is written beside the target and only Commit puts it in place; if Create
        // fails, m_dataSaveFile stays null and the open-error message is shown.
        auto replacement = PendingReplacement::Create(m_fs, path);
        if (replacement) {
            received.emplace(std::move(*replacement));
            m_dataSaveFile = &received->File();
        }
    } else if (auto file = m_fs.Open(path, FileAccess::Read, FileShare::DenyWrite)) {
        sent = std::move(*file);
        m_dataSaveFile = sent.get();
    }
    if (!m_dataSaveFile) {
        ShowMessage(kMsgFileOpenError);
        return false;
    }
    if (!receive) {
        // The index is read before the run starts; a read error shows the open-error message and
        // an empty result the no-index message.
        auto index = ReadDataSaveIndex(*m_dataSaveFile, kDataSaveMaxSentSections);
        if (!index || !*index) {
            m_dataSaveFile = nullptr;
            ShowMessage(index ? kMsgNoIndex : kMsgFileOpenError);
            return false;
        }
        m_index = std::move(**index);
    }
    Run(dialog);
    int status = m_status;
    // For a receive that ran to its end, the index of the sections the scale opened is written and
    // the replacement committed. If either fails the result becomes Error, shown as the aborted
    // message; a file with no importable section is still put in place but ends with the
    // nothing-importable message.
    if (status == Qd47Done && receive) {
        const bool placed = WriteDataSaveIndex(*m_dataSaveFile, m_sections).HasValue() && received->Commit().HasValue();
        m_importable = std::ranges::any_of(m_sections, IsImportable);
        if (!placed) status = Qd47Error;
        else if (!m_importable) status = Qd47PortOpen;
        m_status = status;
    }
    // Cleared before the messages are shown, since the file it points to belongs to locals of this
    // call.
    m_dataSaveFile = nullptr;
    m_sections.clear();
    if (status == Qd47Done)
        ShowMessage(kMsgTransferComplete, MessageButtons::Ok, MessageIcon::Information);
    else if (status == Qd47PortOpen) ShowMessage(receive ? kMsgNothingImportable : kMsgCancelledByUser);
    else
        ShowMessage(FailureMessage(status));
    return status == Qd47Done;
}

bool CQd47ComLink::RunSerialComms(const std::string& servedDirectory, IQd47Dialog& dialog)
{
    // The served directory goes into m_path, and the sections gathered while serving decide
    // m_importable.
    if (!PrepareRun(kFileServerMode, servedDirectory)) return false;
    Run(dialog);
    const int status = m_status;
    if (status == Qd47Done) {
        m_importable = std::ranges::any_of(m_sections, IsImportable);
        ShowMessage(kMsgTransferComplete, MessageButtons::Ok, MessageIcon::Information);
    } else if (status != Qd47PortOpen) {
        ShowMessage(FailureMessage(status));
    }
    m_sections.clear();
    return status == Qd47Done;
}

}  // namespace varnel
