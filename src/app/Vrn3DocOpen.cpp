// Opening, converting, backing up, saving under a new name and closing the PLU database.
#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"

#include "app/DatedBackup.h"
#include "app/KeyboardTables.h"
#include "app/LinkStops.h"
#include "app/PluMigration.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/site/MainFrame.h"
#include "db/store/StoreFailure.h"
#include "db/store/WholeChange.h"
#include "db/store/WritableDatabaseFile.h"
#include "keyboards/KeyboardList.h"
#include "keyboards/KeyboardTb.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "scaledata/CampaignTb.h"
#include "settings/MasterScale.h"

#include <filesystem>

namespace varnel {
namespace {

std::string FileNamePart(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The old records (campaigns, keyboard pages) that the conversion could not make anew, named to the user
// in `message`.
void ShowKeptOldRecords(MessageId message, const std::vector<std::uint32_t>& kept)
{
    if (kept.empty()) return;
    std::string numbers;
    for (const std::uint32_t number : kept) numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
    ShowFormattedMessage(message, FormatMessage(message, numbers.c_str()), MessageButtons::Ok, MessageIcon::Warning);
}

// The keys of the table's records; none without the table.
std::vector<std::uint32_t> KeysOf(const CObjDBTable* table)
{
    std::vector<std::uint32_t> keys;
    if (table != nullptr)
        for (const auto& entry : table->GetIndex()) keys.push_back(entry.key);
    return keys;
}

}  // namespace

bool CVrn3Doc::FailOpen()
{
    (void)m_pluDatabase.Close();
    CacheTables();
    m_ui->HideSplash();
    return false;
}

void CVrn3Doc::ReportOpenFailure(MessageId id, const std::string& text)
{
    m_openFailureText = text;
    WriteGeneralEvent(text);
    (void)ShowFormattedMessage(id, text);
}

bool CVrn3Doc::OpenDamagedFile(bool mayAsk)
{
    const std::optional<CObjDatabase::PldDamage>& damage = m_pluDatabase.GetPldDamage();
    if (!damage) return false;
    const std::string path = m_pluDatabase.GetPath();
    const auto records = static_cast<unsigned long>(damage->recordsKept);
    const std::string refusal = FormatMessage(kMsgDamagedFile, path.c_str(), records);
    // Unattended nobody is asked: the most cautious answer is to leave the file as it is.
    if (!mayAsk) {
        ReportOpenFailure(kMsgDamagedFile, refusal);
        return false;
    }
    // The event log says what became of the file, which only the answer decides.
    const std::string kept = UnusedNameBeside(m_fs, path, "damaged");
    if (ShowFormattedMessage(kMsgKeepWhatWasRead,
                             FormatMessage(kMsgKeepWhatWasRead, path.c_str(), records, kept.c_str()),
                             MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes) {
        WriteGeneralEvent(refusal);
        return false;
    }
    if (!m_pluDatabase.OpenWholeRecords(kept)) {
        ReportOpenFailure(0, m_pluDatabase.GetLastErrorText());
        return false;
    }
    WriteGeneralEvent(FormatMessage(kMsgDamagedFileKept, path.c_str(), kept.c_str(), records));
    return true;
}

bool CVrn3Doc::RefuseUnconvertiblePlus()
{
    const std::uint16_t version = m_pluDatabase.GetFileVersion();
    const CPluDefTb* plus = m_pluDatabase.GetPluTable();
    if (m_pluDatabase.IsDaoMode() || HasKnownPluLayout(version) || !plus || plus->GetRecordCount() == 0) return false;
    ReportOpenFailure(kMsgUnconvertibleVersion, FormatMessage(kMsgUnconvertibleVersion, m_pluDatabase.GetPath().c_str(),
                                                              static_cast<unsigned>(version)));
    return true;
}

void CVrn3Doc::SetOpenedPath(const std::string& path)
{
    m_title = FileNamePart(path);
    m_host.SetLastDatabasePath(path);
}

void CVrn3Doc::PrepareOpen(const std::string& path)
{
    const Result<bool> readOnly = m_fs.IsReadOnly(path);
    if (m_prepared || m_pluDatabase.IsOpen() || !readOnly || *readOnly) return;
    m_prepared = std::make_unique<PreparedOpen>();
    m_prepared->path = path;
    CacheTables();
    ReadyStoreForRead();
    // The event log and the user are the window's thread's, which waits for this read: the warnings and
    // messages wait for the read to be taken up, and a question leaves it to be done again there.
    m_pluDatabase.SetWarningHandler(
        [&warnings = m_prepared->warnings](const std::string& text) { warnings.push_back(text); });
    m_prepared->opened = std::async(std::launch::async, [this, path, &prompt = m_prepared->prompt] {
        const ThreadPromptScope toldLater(prompt);
        return m_pluDatabase.Open(path);
    });
}

void CVrn3Doc::WaitForPreparedOpen() const
{
    if (m_prepared) m_prepared->opened.wait();
}

std::optional<CVrn3Doc::StoreRead> CVrn3Doc::TakePreparedOpen(const std::string& path)
{
    if (!m_prepared) return std::nullopt;
    const std::unique_ptr<PreparedOpen> prepared = std::move(m_prepared);
    const bool opened = prepared->opened.get();
    m_pluDatabase.SetWarningHandler(WriteGeneralEvent);
    const Result<bool> readOnly = m_fs.IsReadOnly(path);
    if (prepared->path != path || !readOnly || *readOnly || prepared->prompt.WasAsked()) {
        (void)m_pluDatabase.Close();
        return std::nullopt;
    }
    for (const std::string& warning : prepared->warnings) WriteGeneralEvent(warning);
    prepared->prompt.ShowKept();
    return StoreRead{opened, prepared->prompt.HasMessages()};
}

CVrn3Doc::StoreRead CVrn3Doc::ReadStore(const std::string& path)
{
    const std::uint64_t before = PromptsRaisedOnThisThread();
    const bool opened = m_pluDatabase.Open(path);
    return {opened, PromptsRaisedOnThisThread() != before};
}

void CVrn3Doc::ReadyStoreForRead()
{
    m_pluDatabase.SetShared(m_host.GetDocumentSwitches().multiUser);
    m_pluDatabase.SetLastError(Error{Errc::Io, {}});
}

bool CVrn3Doc::OpenDatabase(const std::string& requested)
{
    const WaitCursor wait(*m_ui);
    const std::optional<StoreRead> prepared = TakePreparedOpen(requested);
    if (!prepared) {
        if (m_pluDatabase.IsOpen()) CloseDatabase();
        CacheTables();
    }
    m_openFailureText.clear();
    std::string path = requested;
    if (m_fs.Exists(path)) {
        // The writable copy is the file's bytes: its name keeps the file's extension, whatever the
        // default format of new databases. The chooser starts on the file's own name and folder.
        if (!EnsureWritableDatabaseFile(path, std::filesystem::path(path).extension().string(), path,
                                        m_host.GetDatabaseFilter(), m_fs)) {
            ShowMessage(kMsgCannotLoadDatabase);
            return FailOpen();
        }
    } else {
        m_pluDatabase.CreateAllTables();
        if (!m_pluDatabase.Create(path)) {
            ShowMessage(kMsgCannotLoadDatabase);
            return FailOpen();
        }
    }
    if (!prepared) ReadyStoreForRead();
    const StoreRead read = prepared ? *prepared : ReadStore(path);
    if (!read.opened && !OpenDamagedFile(!IsUnattended())) {
        ReportStoreOpenFailure(read.told);
        return FailOpen();
    }
    m_host.RegisterDocument(this);
    if (!MigrateDatabase()) {
        m_host.RegisterDocument(nullptr);
        return FailOpen();
    }
    TellIfChangesCannotBeKept();
    if (CMasterScale* department = m_host.GetCurrentDepartment();
        department && m_pluDatabase.GetPath() != requested)
        department->m_database = m_pluDatabase.GetPath();
    SetOpenedPath(m_pluDatabase.GetPath());
    const bool startLinks = IsOnlineCommsOn();
    if (startLinks) StartLinksLoadingUnsentData(m_host.GetLinks(), this, m_host.GetLinkRoles());
    m_host.SetLinksStarted(startLinks);
    m_ui->HideSplash();
    m_ui->OpenListWindow();
    return true;
}

bool CVrn3Doc::OpenDatabaseFile(const std::string& path)
{
    if (m_pluDatabase.IsOpen() && m_pluDatabase.GetPath() == path) return true;
    // The waiting data of the database left is its own: it is saved beside it, and the links take up
    // the one opened.
    LinksStop stop;
    if (!StopLinksFor(StepWithoutData::OpenDatabase, stop)) return false;
    const bool opened = ReadDatabaseFile(path);
    RestartLinksAfter(stop);
    return opened;
}

bool CVrn3Doc::ReadDatabaseFile(const std::string& path)
{
    const WaitCursor wait(*m_ui);
    CloseDatabase();
    CacheTables();
    ReadyStoreForRead();
    m_openFailureText.clear();
    if (const StoreRead read = ReadStore(path); !read.opened && !OpenDamagedFile(false))
        ReportStoreOpenFailure(read.told);
    if (!m_pluDatabase.IsOpen() || RefuseUnconvertiblePlus()) {
        (void)m_pluDatabase.Close();
        CacheTables();
        return false;
    }
    TellIfChangesCannotBeKept();
    m_modified = false;
    SetOpenedPath(path);
    m_ui->OpenListWindow();
    return true;
}

void CVrn3Doc::ReportStoreOpenFailure(bool storeTold)
{
    if (m_pluDatabase.GetPldDamage()) return;
    // A ".pld" file of a version the store does not read was refused in the store's words alone.
    const std::uint16_t version = m_pluDatabase.GetFileVersion();
    const bool versionRefused = !m_pluDatabase.IsDaoMode() && version != CObjDatabase::kVersionUnread &&
                                !m_pluDatabase.IsFileVersionAccepted(version);
    m_openFailureText = m_pluDatabase.GetLastErrorText();
    if (m_openFailureText.empty() && versionRefused) m_openFailureText = GetMessageText(kMsgUnsupportedVersion);
    WriteGeneralEvent(m_openFailureText.empty() ? "Error opening database: " + m_pluDatabase.GetPath()
                                                : m_openFailureText);
    if (storeTold) return;
    if (m_openFailureText.empty()) ShowMessage(kMsgCannotLoadDatabase);
    else ShowMessageText(m_openFailureText);
}

void CVrn3Doc::TellIfChangesCannotBeKept()
{
    const Result<void> ready = m_pluDatabase.CheckChangesCanBeKept();
    if (ready) return;
    const std::string text =
        FormatMessage(kMsgChangesNotKept, m_pluDatabase.GetPath().c_str(), ready.GetError().message.c_str());
    WriteGeneralEvent(text);
    if (!IsUnattended()) (void)ShowFormattedMessage(kMsgChangesNotKept, text, MessageButtons::Ok, MessageIcon::Warning);
}

void CVrn3Doc::OfferToSaveChangedFile()
{
    if (IsUnattended() || m_pluDatabase.IsDaoMode() || !m_pluDatabase.IsPldChangedOutside()) return;
    const std::string question = FormatMessage(kMsgSaveChangedFile, m_pluDatabase.GetPath().c_str());
    if (ShowFormattedMessage(kMsgSaveChangedFile, question, MessageButtons::YesNo, MessageIcon::Question) ==
        MessageAnswer::Yes)
        (void)SaveDatabaseAs();
}

void CVrn3Doc::CloseDatabase()
{
    CloseEditorWindows();
    m_ui->DiscardListWindow();
    if (m_pluDatabase.IsOpen()) {
        OfferToSaveChangedFile();
        if (CPluDefTb* plus = GetPluTable()) plus->WritePosUpdateLine(nullptr, 'C', false);
        // The compaction only tidies the file: one that fails leaves it as it was, and the event log says so
        // (a file another program changed has been told already).
        if ((m_pluDatabase.IsDaoMode() || m_pluDatabase.NeedsCompact()) && !m_pluDatabase.Compact() &&
            !m_pluDatabase.IsPldChangedOutside())
            WriteGeneralEvent(FormatMessage(kMsgNotCompactedAtClose, m_pluDatabase.GetPath().c_str(),
                                            m_pluDatabase.GetLastErrorText().c_str()));
        // The close ends batch recording: a batch file it could not flush may lack the last changes.
        if (!m_pluDatabase.Close()) ShowBatchEndFailure();
    }
    CacheTables();
}

bool CVrn3Doc::ReloadDatabase()
{
    if (!m_pluDatabase.IsOpen()) return false;
    if (IsBatchMode()) {
        ShowMessage(kMsgNotAllowedInBatchMode);
        return false;
    }
    LinksStop stop;
    if (!StopLinksFor(StepWithoutData::ReadDatabaseAgain, stop)) return false;
    const WaitCursor wait(*m_ui);
    const std::string path = m_pluDatabase.GetPath();
    // Nothing keeps the tables that are about to go.
    CloseEditorWindows();
    m_ui->DiscardListWindow();
    // Outside batch mode a close writes nothing, so it cannot fail.
    (void)m_pluDatabase.Close();
    CacheTables();
    ReadyStoreForRead();
    m_openFailureText.clear();
    // As an open for automation: nothing converted, a file damaged since refused with its message (a
    // reload never moves to a copy of it), and so is one whose PLUs are of a layout that does not convert.
    if (const StoreRead read = ReadStore(path); !read.opened && !OpenDamagedFile(false))
        ReportStoreOpenFailure(read.told);
    const bool reopened = m_pluDatabase.IsOpen() && !RefuseUnconvertiblePlus();
    if (reopened) {
        m_ui->OpenListWindow();
    } else {
        (void)m_pluDatabase.Close();
        CacheTables();
    }
    RestartLinksAfter(stop);
    m_ui->UpdateAllViews();
    return reopened;
}

bool CVrn3Doc::CloseDatabaseStoppingLinks()
{
    LinksStop stop;
    if (!StopLinksFor(StepWithoutData::CloseDatabase, stop)) return false;
    CloseDatabase();
    RestartLinksAfter(stop);
    return true;
}

bool CVrn3Doc::StopLinksFor(StepWithoutData step, LinksStop& stop)
{
    // The links' workers read the tables that are about to be deleted, or emptied and filled again:
    // they stop first, their waiting data saved beside the database. Data that could not be saved stays
    // waiting in memory (which the user is told, and may stay for).
    CIdEnqLinkList& links = m_host.GetLinks();
    {
        const WaitCursor wait(*m_ui);
        stop = links.StopLinks(true);
    }
    return MayGoOnAfterStop(stop, links, this, m_host.GetLinkRoles(), step);
}

void CVrn3Doc::RestartLinksAfter(const LinksStop& stop)
{
    // With no database open the links stay stopped, what waited for the scales in the unsent-data
    // file of the database they served, for its next open.
    if (!m_pluDatabase.IsOpen()) m_host.SetLinksStarted(false);
    else if (stop.wasStarted) StartLinksLoadingUnsentData(m_host.GetLinks(), this, m_host.GetLinkRoles());
}

bool CVrn3Doc::SaveDatabaseAs()
{
    // The chooser starts on the open database's own name and folder; a name typed without an extension
    // keeps the database's format, not the default one of new databases.
    const auto chosen = AskSaveFileName(m_pluDatabase.GetFormatExtension(), m_pluDatabase.GetPath(),
                                        m_host.GetDatabaseFilter(), "Save Database As");
    if (!chosen) return false;
    const WaitCursor wait(*m_ui);
    if (!m_pluDatabase.SaveAs(*chosen)) {
        ShowMessage(kMsgFileNotSaved);
        return false;
    }
    SetOpenedPath(*chosen);
    return true;
}

bool CVrn3Doc::MigrateDatabase()
{
    const std::uint16_t version = m_pluDatabase.GetFileVersion();
    const MigrationStep step = GetMigrationStep(version);
    if (step == MigrationStep::Unsupported) {
        ShowMessage(kMsgUnsupportedVersion);
        return false;
    }
    if (RefuseUnconvertiblePlus()) return false;
    if (step != MigrationStep::Current) {
        // Everything below changes the tables in memory only; the file changes only when the converted
        // database replaces it as a whole, stamped with the current version.
        const bool pld = !m_pluDatabase.IsDaoMode();
        if (pld && HasOldRecordLayout(version)) m_pluDatabase.ConvertAllRecords();
        if (ShowMessage(kMsgPreviousVersion, MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
            return false;
        ConvertTables(m_pluDatabase, step, pld);
        if (step == MigrationStep::OldRowsAndTextV) {
            if (!SaveDatabaseAs() || !ConvertOldCampaignsAndPages()) return false;
            ConvertOldStoreRecord(m_pluDatabase);
            // The saved file takes the current version, so its pages become layout keyboards now or never.
            StoreKeyboards(ConvertKeyboards());
            return true;
        }
        // The keyboards go to the frame's list only once the converted database is saved.
        ConvertedKeyboards keyboards;
        if (version < 326) {
            migration::SetOldLayoutDefaults(m_pluDatabase);
            keyboards = ConvertKeyboards();
        }
        const CMasterScale* department = m_host.GetCurrentDepartment();
        if (department && !department->m_database.empty()) {
            const WaitCursor wait(*m_ui);
            if (!m_pluDatabase.SaveAs(m_pluDatabase.GetPath())) {
                ShowMessage(kMsgFileNotSaved);
                return false;
            }
        } else if (!SaveDatabaseAs()) {
            return false;
        }
        StoreKeyboards(std::move(keyboards));
    }
    if (CPluPriceZoneTb* zones = GetPriceZoneTable()) (void)zones->RemoveDuplicateEntries();
    return true;
}

bool CVrn3Doc::ConvertOldCampaignsAndPages()
{
    const std::vector<std::uint32_t> oldCampaigns = KeysOf(m_pluDatabase.GetTable(CCampaignTb::kOldTableNo));
    const std::vector<std::uint32_t> oldPages = KeysOf(m_pluDatabase.GetTable(CKbdPresetPageTb::kTableNo));
    if (oldCampaigns.empty() && oldPages.empty()) return true;
    std::vector<std::uint32_t> campaignsKept;
    std::vector<std::uint32_t> pagesKept;
    {
        // One change of the file: it takes every campaign and keyboard made, each whole and its old
        // record gone, or none of them; a write refused part-way never leaves half of one to be sent.
        WholeChange change(m_pluDatabase);
        campaignsKept = ConvertOldCampaigns(m_pluDatabase);
        pagesKept = ConvertKeyboardPages(m_pluDatabase);
        if (!change.Commit()) {
            (void)ShowFormattedMessage(kMsgOldRecordsNotConverted,
                                       FormatMessage(kMsgOldRecordsNotConverted, m_pluDatabase.GetPath().c_str(),
                                                     m_pluDatabase.GetLastErrorText().c_str()),
                                       MessageButtons::Ok, MessageIcon::Warning);
            campaignsKept = oldCampaigns;
            pagesKept = oldPages;
        }
    }
    ShowKeptOldRecords(kMsgOldCampaignsKept, campaignsKept);
    ShowKeptOldRecords(kMsgOldKeyboardsKept, pagesKept);
    // A change that failed has read the file again; a file that no longer reads leaves nothing to open.
    return m_pluDatabase.IsOpen();
}

ConvertedKeyboards CVrn3Doc::ConvertKeyboards()
{
    KeyboardTableSources sources;
    sources.existing = m_host.GetKeyboardList();
    sources.layoutOf = [this](std::uint16_t sysType) { return m_host.GetLayoutKeyboard(sysType); };
    const std::uint16_t defaultFamily = m_host.GetDocumentSwitches().defaultFamily;
    sources.defaultFamily = defaultFamily;
    sources.scaleFamily = [this, defaultFamily](std::uint16_t scaleNo) -> std::optional<std::uint16_t> {
        const CLinkScale* scale = m_host.GetLinks().FindScale(scaleNo);
        if (!scale) return std::nullopt;
        return scale->GetScaleType(defaultFamily);
    };
    ConvertedKeyboards keyboards = ConvertKeyboardTables(m_pluDatabase, sources);
    if (keyboards.unmatched) ShowMessage(kMsgUnmatchedKeyboards);
    return keyboards;
}

void CVrn3Doc::StoreKeyboards(ConvertedKeyboards&& keyboards)
{
    if (CKeyboardList* list = m_host.GetKeyboardList())
        for (auto& [number, keyboard] : keyboards.keyboards) list->SetKeyboard(number, std::move(keyboard));
}

bool CVrn3Doc::MakeDatedBackup(const std::string& path)
{
    if (!m_host.GetDocumentSwitches().autoBackup) return true;
    CDatedBackup backup(m_fs, m_clock);
    if (auto made = backup.Make(path, m_host.GetBackupDirectory()); !made) {
        const std::string failure = FormatMessage(kMsgBackupFailed, path.c_str(), made.GetError().message.c_str());
        WriteGeneralEvent(failure);
        // The copy is made once, as the program starts: a user at the screen hears of it then.
        if (!IsUnattended())
            (void)ShowFormattedMessage(kMsgBackupNotMadeNotice, FormatMessage(kMsgBackupNotMadeNotice, failure.c_str()),
                                       MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    return true;
}

}  // namespace varnel
