// The document's life cycle, its table cache and the production database beside the PLU database.
#include "app/Vrn3Doc.h"

#include "app/AppMessages.h"
#include "app/LinkStops.h"
#include "comms/dialogs/CommsDialogs.h"
#include "comms/manager/ExitVarnelForm.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/site/MainFrame.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/AppEventLog.h"
#include "settings/MasterScale.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace varnel {
namespace {

void AddOnce(ScaleDefs& scales, const CScaleDef& scale)
{
    if (std::ranges::find(scales, scale) == scales.end()) scales.push_back(scale);
}

}  // namespace

void CVrn3Doc::WriteGeneralEvent(const std::string& text) { FrameEventLog().WriteEvent(EventGeneral, text); }

CVrn3Doc::CVrn3Doc(IDocumentHost& host, IFileSystem& fs, const IClock& clock,
                   std::unique_ptr<IProdDatabase> prodDatabase)
    : m_host(host),
      m_fs(fs),
      m_clock(clock),
      m_pluDatabase(fs),
      m_prodDatabase(prodDatabase ? std::move(prodDatabase) : std::make_unique<CBasicProdDatabase>(fs))
{
    m_pluDatabase.SetFileVersion(CObjDatabase::kPluDatabaseVersion);
    // Rows the store refuses as it opens a database stay in the file; the event log says which. So it
    // holds what each database's journal did: a change cut short undone at the open, one that may not
    // survive a power cut.
    m_pluDatabase.SetWarningHandler(WriteGeneralEvent);
    m_prodDatabase->SetWarningHandler(WriteGeneralEvent);
}

CVrn3Doc::~CVrn3Doc()
{
    // A read started ahead and never taken up ends before the database goes, and the store's warnings
    // stop going to that read's list before it goes.
    WaitForPreparedOpen();
    m_pluDatabase.SetWarningHandler(WriteGeneralEvent);
}

void CVrn3Doc::SetUi(IDocumentUi* ui) { m_ui = ui ? ui : &m_noUi; }

bool CVrn3Doc::IsUnattended() const { return m_host.GetRunMode() != RunMode::Normal; }

bool CVrn3Doc::OnNewDocument()
{
    if (const IDocument* open = FrameSendQueue().GetDocument(); open && open != this) return false;
    const DocumentSwitches switches = m_host.GetDocumentSwitches();
    m_pluDatabase.SetShared(switches.multiUser);
    const RunMode mode = m_host.GetRunMode();
    if (mode == RunMode::Automation) {
        m_host.RegisterDocument(this);
        CacheTables();
        return true;
    }
    if (mode == RunMode::Scheduler) {
        m_host.RegisterDocument(this);
        m_ui->HideSplash();
        m_title = std::filesystem::path(m_host.GetLastDatabasePath()).filename().string();
        CacheTables();
        return true;
    }
    if (!switches.loadLastDatabase) {
        m_ui->HideSplash();
        return false;
    }
    const CMasterScale* department = m_host.GetCurrentDepartment();
    if (department && department->m_database.empty()) department = nullptr;
    const std::string path = department ? department->m_database : m_host.GetLastDatabasePath();
    if (path.empty() || !m_fs.Exists(path)) {
        WriteGeneralEvent("Error opening database: " + path);
        m_ui->HideSplash();
        if (!path.empty()) TellMissingStartDatabase(path, department);
        return false;
    }
    (void)MakeDatedBackup(path);
    if (!OpenDatabase(path)) return false;
    if (switches.openCommsCenterAtStart && !m_host.GetLinks().GetLinks().empty() && IsOnlineCommsOn())
        m_ui->OpenCommsCenter();
    return true;
}

void CVrn3Doc::TellMissingStartDatabase(const std::string& path, const CMasterScale* department)
{
    // The frame opens empty: the user learns which file was not there and how to go on.
    if (department)
        (void)ShowFormattedMessage(kMsgDepartmentDatabaseMissing,
                                   FormatMessage(kMsgDepartmentDatabaseMissing, path.c_str(), department->m_name.c_str()));
    else
        (void)ShowFormattedMessage(kMsgLastDatabaseMissing, FormatMessage(kMsgLastDatabaseMissing, path.c_str()));
}

bool CVrn3Doc::OnOpenDocument(const std::string& path)
{
    if (m_host.GetRunMode() == RunMode::Scheduler) {
        m_ui->HideSplash();
        return true;
    }
    return OpenDatabase(path);
}

void CVrn3Doc::OnCloseDocument()
{
    // SaveModified has stopped the links, asking the user when the unsent data could not be saved; a
    // failure here is in the event log.
    (void)m_host.GetLinks().StopLinks(true);
    if (m_pluDatabase.IsOpen()) {
        const WaitCursor wait(*m_ui);
        m_host.SetLastDatabasePath(m_pluDatabase.GetPath());
        CloseDatabase();
    }
    m_host.RegisterDocument(nullptr);
}

bool CVrn3Doc::SaveModified() { return SaveModified(StepWithoutData::CloseDatabase); }

bool CVrn3Doc::SaveModified(StepWithoutData step)
{
    if (m_host.GetRunMode() == RunMode::Normal && m_host.GetDocumentSwitches().otherMakerSends && HasOrlanChanges()) {
        ShowMessage(kMsgUnsentOtherMakerChanges);
        // Changes whose send file could not be written stay listed, in memory alone: the user may stay
        // and send them again.
        if (SendOrlanChanges(true) != 0 && HasOrlanChanges() &&
            !MayGoOnWithoutWaitingData(std::string(GetMessageText(kMsgOrlanChangesNotWritten)), step))
            return false;
    }
    CIdEnqLinkList& links = m_host.GetLinks();
    LinksStop stop;
    {
        const WaitCursor wait(*m_ui);
        stop = links.StopLinks(true);
    }
    if (!MayGoOnAfterStop(stop, links, this, m_host.GetLinkRoles(), step)) return false;
    // The store's record of the prices that never reached their scales: each queued job once, as the
    // links mark what they logged.
    links.LogUnsentPlus(m_host.GetEventLog());
    if (!links.CanClose()) return false;
    m_modified = false;
    return true;
}

bool CVrn3Doc::SaveModifiedAtExit()
{
    CIdEnqLinkList& links = m_host.GetLinks();
    if (m_host.GetRunMode() == RunMode::Normal && links.IsDataWaiting(nullptr)) {
        ExitVarnelForm form(links, nullptr);
        if (ICommsDialogs* dialogs = GetCommsDialogs(); dialogs != nullptr && !dialogs->RunExitVarnel(form))
            return false;
    }
    return SaveModified(StepWithoutData::EndVarnel);
}

void CVrn3Doc::CacheTables()
{
    m_tables.fill(nullptr);
    for (const std::uint16_t tableNo : kCachedTables) m_tables[tableNo] = m_pluDatabase.GetOrCreateTable(tableNo);
}

CObjDBTable* CVrn3Doc::GetCachedTable(std::uint16_t tableNo) const
{
    return tableNo < m_tables.size() ? m_tables[tableNo] : nullptr;
}

CPluDefTb* CVrn3Doc::GetPluTable() const { return dynamic_cast<CPluDefTb*>(GetCachedTable(CPluDefTb::kTableNo)); }

CPluPriceZoneTb* CVrn3Doc::GetPriceZoneTable() const
{
    return dynamic_cast<CPluPriceZoneTb*>(GetCachedTable(CPluPriceZoneTb::kTableNo));
}

CObjDatabase* CVrn3Doc::GetPluDatabase() const
{
    return m_pluDatabase.IsOpen() ? const_cast<CPluDatabase*>(&m_pluDatabase) : nullptr;
}

void CVrn3Doc::CacheProdTables()
{
    // The general setup's retention periods, in their order, and which each table keeps: PLU-type
    // and meat test tables the PLU days (rewrap and next day their own), the operator tables the
    // operator days (the overrides table with selector 1).
    enum Period : std::size_t { Hourly, Operator, Plu, Rewrap, NextDay };
    struct Retention {
        Period period;
        std::uint8_t selector;
    };
    static constexpr std::array<Retention, IProdDatabase::kTableCount> kRetention{
        {{Plu, 0}, {Hourly, 0}, {Operator, 0}, {Rewrap, 0}, {NextDay, 0}, {Operator, 1}, {Plu, 0}, {Plu, 0}, {Plu, 0}}};
    const DocumentSwitches switches = m_host.GetDocumentSwitches();
    for (std::uint16_t tableNo = 1; tableNo <= IProdDatabase::kTableCount; ++tableNo) {
        CObjDBTable*& cached = m_prodTables[tableNo - 1u];
        if (cached) continue;
        cached = m_prodDatabase->GetProdTable(tableNo);
        const Retention& retention = kRetention[tableNo - 1u];
        m_prodDatabase->SetRetention(tableNo, switches.retentionDays[retention.period], retention.selector);
    }
}

CObjDBTable* CVrn3Doc::GetProdTable(std::uint16_t tableNo) const
{
    return tableNo >= 1 && tableNo <= IProdDatabase::kTableCount ? m_prodTables[tableNo - 1u] : nullptr;
}

bool CVrn3Doc::OpenProdDatabase(ProdFileMissing missing)
{
    if (m_prodDatabase->IsOpen()) return true;
    if (!m_pluDatabase.IsOpen()) return false;
    return OpenProdDatabaseAt(GetProdDatabaseName(m_pluDatabase.GetPath()), missing);
}

bool CVrn3Doc::OpenProdDatabaseAt(const std::string& prodPath, ProdFileMissing missing)
{
    if (m_prodDatabase->IsOpen()) (void)CloseProdDatabase();
    CacheProdTables();
    if (!prodPath.empty() && m_prodDatabase->Open(prodPath, missing) && MigrateProdDatabase()) return true;
    (void)CloseProdDatabase();
    return false;
}

bool CVrn3Doc::HasProdDatabaseFile() const
{
    return m_pluDatabase.IsOpen() && m_fs.Exists(GetProdDatabaseName(m_pluDatabase.GetPath()));
}

bool CVrn3Doc::CloseProdDatabase()
{
    m_prodDatabase->Close();
    ResetProdTables();
    return true;
}

bool CVrn3Doc::MigrateProdDatabase()
{
    const std::uint16_t version = m_prodDatabase->GetFileVersion();
    switch (version) {
    case IProdDatabase::kVersion: return true;
    case 150:
    case 350: m_prodDatabase->ConvertOldRecords(); break;
    case 352:
    case 353: break;
    default: return false;
    }
    const WaitCursor wait(*m_ui);
    return m_prodDatabase->SaveInCurrentFormat();
}

ProdClearOutcome CVrn3Doc::ClearProdTotals(bool showErrors)
{
    if (!OpenProdDatabase()) {
        if (showErrors) ShowMessage(kMsgProdFileError);
        return {kMsgProdFileError, std::string(GetMessageText(kMsgProdFileError))};
    }
    const Result<void> emptied = m_prodDatabase->EmptyAllTables();
    // A store that could not read its file back after a refused change closes it: the file may hold the
    // change, so nobody is told that every total is still there.
    const bool fileUnknown = !emptied && !m_prodDatabase->IsOpen();
    (void)CloseProdDatabase();
    if (emptied) return {};
    const std::string path = GetProdDatabaseName(m_pluDatabase.GetPath());
    const MessageId told = fileUnknown ? kMsgProdTotalsUnknown : kMsgProdTotalsKept;
    ProdClearOutcome refused{told, FormatMessage(told, path.c_str(), emptied.GetError().message.c_str())};
    if (showErrors) ShowFormattedMessage(refused.result, refused.text, MessageButtons::Ok, MessageIcon::Error);
    return refused;
}

void CVrn3Doc::ClearLoadedProdItems()
{
    m_loadedProdScales.clear();
    m_prodScalesAnswered.clear();
    m_prodKindsAnswered.clear();
    m_loadedProdRecords = 0;
}

std::optional<CScaleDef> CVrn3Doc::ScaleDefOf(const CLinkScale& scale) const
{
    for (const auto& link : m_host.GetLinks().GetLinks())
        if (std::ranges::any_of(link->m_scales, [&scale](const auto& held) { return held.get() == &scale; }))
            return CScaleDef(link->m_linkId, scale.m_scaleNo);
    return std::nullopt;
}

void CVrn3Doc::AddLoadedProdItem(const CLinkScale& scale)
{
    const std::optional<CScaleDef> loaded = ScaleDefOf(scale);
    if (!loaded) return;
    AddOnce(m_loadedProdScales, *loaded);
    AddOnce(m_prodScalesAnswered, *loaded);  // its totals arrived: it answered
}

void CVrn3Doc::AddProdKindAnswered(const CLinkScale& scale, std::uint16_t dataKind)
{
    const std::optional<CScaleDef> answered = ScaleDefOf(scale);
    if (!answered) return;
    AddOnce(m_prodScalesAnswered, *answered);
    const ProdKindAnswered kind{*answered, dataKind};
    if (std::ranges::find(m_prodKindsAnswered, kind) == m_prodKindsAnswered.end()) m_prodKindsAnswered.push_back(kind);
}

}  // namespace varnel
