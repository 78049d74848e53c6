// The adapter over the main frame.
#include "app/MainFrameModel.h"

#include "app/ChildFrames.h"
#include "app/CommsStatus.h"
#include "app/MainFrame.h"
#include "app/ToolBars.h"
#include "app/Vrn3Doc.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "keyboards/KeyboardList.h"
#include "db/site/MainFrame.h"
#include "platform/Profile.h"
#include "platform/TextFormat.h"

namespace varnel {

namespace {
// The first part of every title GetFrameTitle builds, passed to MainFrameTitle ahead of the user's
// name, the active document and, in scheduler mode, the schedule path.
constexpr std::string_view kApplicationTitle = "Varnel";
}

// The frame is held by reference, so it must outlive this model; no document is known until
// RegisterDocument sets one.
MainFrameModel::MainFrameModel(CMainFrame& frame) : m_frame(frame) {}

RunMode MainFrameModel::GetRunMode() const
{
    return m_frame.GetRun().options.mode;
}

// The choice rests on whether any department is defined, whether the scale status log is switched
// on, and the screen width.
int MainFrameModel::GetMainToolBar(int screenWidth) const
{
    const bool departments = !m_frame.Departments().GetDepartments().empty();
    return ChooseMainToolBar(departments, m_frame.EventLog().ScaleStatusLogOn != 0, screenWidth);
}

std::string MainFrameModel::GetCommsStatusText() const
{
    const FrameRun& run = m_frame.GetRun();
    // Any run mode other than Normal asks GatherCommsStatus for the quiet form of the status.
    const bool quiet = run.options.mode != RunMode::Normal;
    return CommsStatusText(GatherCommsStatus(m_frame.Links(), m_frame.Departments().GetCurrent(),
                                             m_frame.IsOnlineCommsActive(), quiet, run.activity));
}

// With no current user the name part is an empty string; the schedule path is passed only in
// scheduler mode and is empty otherwise.
std::string MainFrameModel::GetFrameTitle(const IFrameDocument* active) const
{
    const CUserSetup* user = m_frame.GetUserList()->GetCurrentUser();
    const FrameRun& run = m_frame.GetRun();
    return MainFrameTitle({std::string(kApplicationTitle), user != nullptr ? user->m_name : std::string(), active,
                           run.options.mode == RunMode::Scheduler ? run.schedulePath : std::string()});
}

// The window starts minimised only when both hold: the run is in scheduler mode and the
// startMinimised switch was given.
RestoredPlacement MainFrameModel::GetRestoredPlacement() const
{
    const FrameRun& run = m_frame.GetRun();
    return RestoreWindowPlacement(*run.profile,
                                  run.options.mode == RunMode::Scheduler && run.options.switches.startMinimised);
}

// With no document registered there is nothing to save, so the exit goes on (true).
bool MainFrameModel::SaveModifiedAtExit()
{
    return m_document == nullptr || m_document->SaveModifiedAtExit();
}

void MainFrameModel::CloseDocumentAtExit()
{
    if (m_document != nullptr) m_document->OnCloseDocument();
}

// SaveAtExit gets the run's mode, the closing placement, the last database, the schedule path and
// the recent files, with this model as the ISetupFiles through which the general and site setups
// are written.
void MainFrameModel::SaveOnClose(const ClosingPlacement& placement)
{
    FrameRun& run = m_frame.GetRun();
    SaveAtExit({run.options.mode, placement, m_frame.GetLastDatabasePath(), run.schedulePath, &run.recentFiles},
               *run.profile, *this);
}

IFrameDocument* MainFrameModel::GetFrameDocument() const
{
    return m_document;
}

const CUserSetupList* MainFrameModel::GetUsers() const
{
    return m_frame.GetUserList();
}

std::string MainFrameModel::GetDataSourceName() const
{
    return m_frame.GetDataSourceName();
}

std::string MainFrameModel::GetSchedulePath() const
{
    return m_frame.GetRun().schedulePath;
}

int MainFrameModel::GetMarket() const
{
    return m_frame.GetGeneralSetup().m_market;
}

std::pair<int, int> MainFrameModel::GetSearchWindowSize() const
{
    return m_frame.GetRun().searchWindowSize;
}

void MainFrameModel::SetSearchWindowSize(int width, int height)
{
    m_frame.GetRun().searchWindowSize = {width, height};
}

// The posted request is dropped unless a document is registered and SetDataSaveOpener has supplied
// an opener.
void MainFrameModel::OnDataSaveReceived()
{
    if (m_document != nullptr && m_openDataSave) m_openDataSave();
}

bool MainFrameModel::IsGeneralSetupLoaded() const
{
    return m_frame.IsGeneralSetupLoaded();
}

bool MainFrameModel::IsSiteSetupLoaded() const
{
    return m_frame.IsSiteSetupLoaded();
}

bool MainFrameModel::SaveGeneralSetup()
{
    return m_frame.SaveGeneralSetupAtExit();
}

bool MainFrameModel::SaveSiteSetup()
{
    return m_frame.SaveSiteSetupAtExit();
}

// Each numeric setup option counts as on when it is non-zero; the retention days keep the order
// hourly, operator, PLU, rewrap, next day.
DocumentSwitches MainFrameModel::GetDocumentSwitches() const
{
    const CGeneralSetup& setup = m_frame.GetGeneralSetup();
    DocumentSwitches switches;
    switches.multiUser = setup.m_multiUserAccess != 0;
    switches.loadLastDatabase = setup.m_autoLoadDatabase != 0;
    switches.autoBackup = setup.m_autoBackup != 0;
    switches.openCommsCenterAtStart = setup.m_commsStatusAtStartup != 0;
    switches.ausNzNutrition = m_frame.IsAusNzNutrition();
    switches.otherMakerSends = setup.m_orlanComms != 0;
    switches.retentionDays = {setup.m_keepHourlyDays, setup.m_keepOperatorDays, setup.m_keepPluDays,
                              setup.m_keepRewrapDays, setup.m_keepNextDayDays};
    switches.defaultFamily = setup.m_defaultScaleFamily;
    return switches;
}

void MainFrameModel::RegisterDocument(CVrn3Doc* document)
{
    // The model keeps its own pointer for the exit steps and the Data Save check, and the frame
    // gets the same document.
    m_document = document;
    m_frame.SetDocument(document);
}

std::string MainFrameModel::GetLastDatabasePath() const
{
    return m_frame.GetLastDatabasePath();
}

void MainFrameModel::SetLastDatabasePath(const std::string& path)
{
    m_frame.SetLastDatabasePath(path);
    // Each database path set here is also added to the recent files, so the list follows the
    // databases the document opens.
    m_frame.GetRun().recentFiles.Add(path);
}

CMasterScale* MainFrameModel::GetCurrentDepartment() const
{
    return m_frame.Departments().FindById(m_frame.Departments().GetCurrentId());
}

std::string MainFrameModel::GetBackupDirectory() const
{
    return m_frame.GetBackupDirectory();
}

CIdEnqLinkList& MainFrameModel::GetLinks()
{
    return m_frame.Links();
}

const CAppEventLog& MainFrameModel::GetEventLog() const { return m_frame.EventLog(); }

void MainFrameModel::SetLinksStarted(bool started)
{
    // The status pane follows the links' state too, not only their activity.
    FrameRun& run = m_frame.GetRun();
    // The flag is stored before the post, so the window's thread reads the new state when it
    // handles the message; unlike PostCommsStateChanged, this posts even when the links stop, so
    // the pane is rewritten then too.
    run.linksStarted = started;
    if (IMessageWindow* window = run.window.load()) window->Post(kCommsStateChangedMessage, 0, 0);
}

std::string MainFrameModel::GetDatabaseFilter() const
{
    return m_frame.GetDatabaseFileFilter().filter;
}

// Each send kind is routed to the list that writes its next record into out; any kind not listed
// yields false without touching the cursors.
bool MainFrameModel::NextListJobRecord(std::uint32_t kind, const CLinkScaleSettings& scale, IEventLog& log,
                                       KeyCursor& cursor, std::uint32_t last, ScaleRecordOut& out, KeyCursor& key)
{
    // On a link's worker the rules are those pinned for its pass.
    const TextRules rules = CurrentTextRules();
    const COperatorList& operators = m_frame.Operators();
    switch (kind) {
    case SendOperators: return operators.GetNextSendRecord(scale, rules, log, cursor, last, out, key);
    case SendOperatorDeletes: return operators.GetNextDeleteRecord(scale, rules, log, cursor, last, out, key);
    case SendKeyboardKeys:
    case SendKeyboardHeaders: {
        // Scales behind a master unit take the keyboards of their link's unit.
        const CIdEnqLink* link = m_frame.Links().FindLinkOfScale(scale.m_scaleNo);
        // The key types as they stand, kept for the record however the window's thread replaces them.
        const SharedValue<CKeyTypeDef>::Ptr keyTypes = m_frame.KeyTypes().Get();
        // A scale that FindLinkOfScale places on no link gets link id 0 in the site.
        const KeyboardJobSite site{scale, link ? link->m_linkId : std::uint16_t{0}, rules, *keyTypes};
        const CKeyboardList& keyboards = m_frame.Keyboards();
        // Key records take the event log; header records are produced without it.
        return kind == SendKeyboardKeys ? keyboards.GetNextKeyRecord(site, log, cursor, last, out, key)
                                        : keyboards.GetNextHeaderRecord(site, cursor, last, out, key);
    }
    case SendMemoKeys:
    case SendMemoKeyDeletes:
    case SendIndexKeys:
    // The memo and index kinds go through NextPresetKeyboardRecord, which picks the list of the
    // family's preset keyboard.
    case SendIndexKeyDeletes: return NextPresetKeyboardRecord(kind, {scale, rules}, log, cursor, last, out, key);
    case SendImages: return m_frame.Images().GetNextRecord({scale, rules}, log, cursor, last, out, key);
    case SendImageDeletes: return m_frame.Images().GetNextDeleteRecord({scale, rules}, cursor, last, out, key);
    default: return false;
    }
}

// PresetKeyboardOf gets whether the kind is a memo kind and the site; in each branch the send kind
// asks for the next record and the other kind for the delete record, or for the Vm list the clear
// record.
bool MainFrameModel::NextPresetKeyboardRecord(std::uint32_t kind, const FamilyKeyboardSite& site, IEventLog& log,
                                              KeyCursor& cursor, std::uint32_t last, ScaleRecordOut& out,
                                              KeyCursor& key)
{
    const FamilyKeyboards& lists = m_frame.PresetKeyboards();
    switch (PresetKeyboardOf(kind == SendMemoKeys || kind == SendMemoKeyDeletes, site)) {
    case PresetKeyboard::Vm:
        return kind == SendMemoKeys ? lists.vm.GetNextRecord(site, *m_frame.VmKeySetup().Get(), log, cursor, last, out, key)
                                    : lists.vm.GetNextClearRecord(site, cursor, last, out, key);
    case PresetKeyboard::Memo:
        return kind == SendMemoKeys ? lists.memo.GetNextRecord(site, cursor, last, out, key)
                                    : lists.memo.GetNextDeleteRecord(site, cursor, last, out, key);
    case PresetKeyboard::Tarn:
        return kind == SendIndexKeys ? lists.tarn.GetNextRecord(site, cursor, last, out, key)
                                     : lists.tarn.GetNextDeleteRecord(site, cursor, last, out, key);
    case PresetKeyboard::Index:
        return kind == SendIndexKeys ? lists.index.GetNextRecord(site, cursor, last, out, key)
                                     : lists.index.GetNextDeleteRecord(site, cursor, last, out, key);
    }
    // Reached only when PresetKeyboardOf returns a value none of the cases lists.
    return false;
}

// The record is written into the caller's buffer; position is the cursor GetNextLumenKeyRecord
// moves, and length is set only when a record was produced.
bool MainFrameModel::NextLumenKeyboardRecord(const CLinkScaleSettings& scale, std::size_t& position,
                                             std::span<std::uint8_t> buffer, std::uint32_t& length)
{
    ScaleRecordOut out{buffer};
    // The scale's family comes from GetScaleType, with the text rules' default family as the
    // fallback.
    const std::uint16_t family = scale.GetScaleType(CurrentTextRules().defaultScaleFamily);
    if (!m_frame.Keyboards().GetNextLumenKeyRecord(family, scale, *m_frame.KeyTypes().Get(), m_frame, position, out))
        return false;
    length = out.length;
    return true;
}

bool MainFrameModel::StoreLumenListRecord(std::uint32_t kind, const CLinkScaleSettings& scale,
                                          std::span<const std::uint8_t> record)
{
    constexpr std::uint32_t kKeyboardKind = 3;
    // Only the keyboard kind is stored; any other kind returns false before the received lists are
    // noted or changed.
    if (kind != kKeyboardKind) return false;
    // Noted before the import, so the lists are recorded as they were before the first change of
    // this receive.
    NoteListsReceiving();
    if (m_frame.Keyboards().ImportKeyRecord(scale.m_scaleNo, *m_frame.KeyTypes().Get(), m_frame.GetLayoutKeyboard(6), record))
        return true;
    // A record the keyboard list cannot import is logged with the scale's name and reported as not
    // stored.
    m_frame.WriteEvent(EventGeneral, FormatText("%s: a preset key record that cannot be read was left out.",
                                                scale.m_name.c_str()));
    return false;
}

bool MainFrameModel::StoreListRecord(std::uint16_t dataKind, CLinkScale& scale, std::span<const std::uint8_t> record)
{
    constexpr std::uint16_t kKeyboardKind = 6;
    constexpr std::uint16_t kOperatorKind = 13;
    constexpr std::uint16_t kMemoKind = 36;
    constexpr std::uint16_t kIndexKind = 37;
    constexpr std::uint16_t kImageKind = 40;
    constexpr std::uint16_t kType6 = 6;
    const TextRules rules = CurrentTextRules();
    const FamilyKeyboardSite site{scale, rules};
    FamilyKeyboards& lists = m_frame.PresetKeyboards();
    // Noted before the switch, so even a record of an unknown kind starts the receive's record of
    // the lists.
    NoteListsReceiving();
    switch (dataKind) {
    case kMemoKind:
    case kIndexKind:
        // The same choice of preset list as on the send side, here with the memo kind standing for
        // memo and the index kind for index.
        switch (PresetKeyboardOf(dataKind == kMemoKind, site)) {
        case PresetKeyboard::Vm: return lists.vm.ImportRecord(site, *m_frame.VmKeySetup().Get(), record);
        case PresetKeyboard::Memo: return lists.memo.ImportRecord(site, record);
        case PresetKeyboard::Tarn: return lists.tarn.ImportRecord(site, record);
        case PresetKeyboard::Index: return lists.index.ImportRecord(site, record);
        }
        return false;
    case kKeyboardKind:
        return m_frame.Keyboards().ImportKeyRecord(scale.m_scaleNo, *m_frame.KeyTypes().Get(),
                                                   m_frame.GetLayoutKeyboard(kType6), record);
    case kOperatorKind: return m_frame.Operators().ReceiveRecord(scale, rules, record);
    case kImageKind:
        // An image that does not import is logged with the scale's name and returns false.
        if (m_frame.Images().ImportRecord(site, record)) return true;
        m_frame.WriteEvent(EventGeneral, FormatText("%s: an image that does not load as a bitmap was left out.",
                                                    scale.m_name.c_str()));
        return false;
    default: return false;
    }
}

void MainFrameModel::NoteListsReceiving()
{
    // Emplaced only once per receive: later records find the change already there and leave the
    // earlier state as it was.
    if (!m_receivedLists) m_receivedLists.emplace(m_frame);
}

bool MainFrameModel::KeepReceivedLists()
{
    // No record arrived since the last keep, so there is nothing to keep and the answer is
    // success.
    if (!m_receivedLists) return true;
    const bool kept = m_receivedLists->Keep();
    // Reset whether or not Keep succeeded, so the next receive records the lists afresh.
    m_receivedLists.reset();
    return kept;
}

CKeyboardList* MainFrameModel::GetKeyboardList()
{
    return &m_frame.Keyboards();
}

const CKeyboard* MainFrameModel::GetLayoutKeyboard(std::uint16_t sysType) const
{
    return &m_frame.GetLayoutKeyboard(sysType);
}

}  // namespace varnel
