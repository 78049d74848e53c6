// CVrn3Doc: the one document of the program, from start-up to exit. It owns the PLU database and the
// production database beside it, keeps their tables by number, opens, creates, converts, backs up,
// reloads, saves under a new name and closes databases, and is the one road by which the rest of the
// system sends table ranges to the scales and hands received records to the tables.
//
//   no database --OpenDatabase (backup at start; convert an old version after asking)--> open
//   open --OpenDatabase / OpenDatabaseFile of another path (closes first)--> open
//   open --CloseDatabase (POS update lines flushed, compacted when due)--> no database
//
// Interactive sends are queued on the links and return at once; in automation and scheduler mode a
// send runs to its end (in the "Scale Comms" dialog when there is a window) and reports its status.
#pragma once

#include "app/DocumentHost.h"
#include "app/FrameDocument.h"
#include "app/KeyboardTables.h"
#include "app/ProdDatabase.h"
#include "app/Reports.h"
#include "app/StepWithoutData.h"
#include "comms/center/ScaleCommsForm.h"
#include "db/plu/Document.h"
#include "db/plu/PluDatabase.h"
#include "db/site/LinkScaleSettings.h"
#include "db/site/ScaleDef.h"
#include "db/store/StoreTransaction.h"
#include "platform/Clock.h"
#include "platform/DeferredPrompt.h"
#include "platform/FileSystem.h"
#include "pluedit/PluEditSite.h"

#include <array>
#include <memory>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class CAppEventLog;
class CLinkScale;
class CPluDefRec;
class CPluDefTb;
class CPluPriceZoneTb;
struct LinksStop;

// What clearing the production totals came to: result 0, or the message that tells why not, with its
// text filled in.
struct ProdClearOutcome {
    MessageId result = 0;
    std::string text;
};

class CVrn3Doc final : public IDocument, public IFrameDocument {
public:
    static constexpr MessageId kMsgProdTotalsKept = 90430;
    static constexpr MessageId kMsgProdTotalsUnknown = 90436;
    static constexpr MessageId kMsgNotCompactedAtClose = 90437;
    static constexpr MessageId kMsgPreviousVersion = 61367;
    static constexpr MessageId kMsgDateTimeSent = 20575;
    static constexpr MessageId kMsgBatchFileExists = 61346;
    static constexpr MessageId kMsgBatchStarted = 20532;
    static constexpr MessageId kMsgBatchEnded = 20533;
    static constexpr MessageId kMsgBatchNotStarted = 90431;
    static constexpr MessageId kMsgBatchEndFailed = 90432;
    static constexpr MessageId kMsgBatchNotContinued = 90433;
    static constexpr MessageId kMsgBackupFailed = 90402;
    static constexpr MessageId kMsgBackupNotMadeNotice = 91020;  // the failure's text
    static constexpr MessageId kMsgUnmatchedKeyboards = 31492;
    static constexpr MessageId kMsgOldCampaignsKept = 90407;
    static constexpr MessageId kMsgOldKeyboardsKept = 90408;
    static constexpr MessageId kMsgOldRecordsNotConverted = 91021;  // the database, why
    static constexpr MessageId kMsgUnsentOtherMakerChanges = 31530;
    static constexpr MessageId kMsgOrlanChangesNotWritten = 90450;
    static constexpr MessageId kMsgUnconvertibleVersion = 90002;
    static constexpr MessageId kMsgKeepWhatWasRead = 90004;
    static constexpr MessageId kMsgDamagedFileKept = 90006;
    static constexpr MessageId kMsgSaveChangedFile = 90007;
    static constexpr MessageId kMsgDepartmentDatabaseMissing = 91350;  // the file, the department
    static constexpr MessageId kMsgLastDatabaseMissing = 91351;        // the file
    static constexpr MessageId kMsgChangesNotKept = 91352;             // the file, why
    // The tables the cache holds, in the order it asks for them.
    static constexpr std::array<std::uint16_t, 35> kCachedTables = {
        2, 15, 3, 4, 29, 30, 11, 10, 13, 12, 7, 8, 9, 34, 37, 70, 71, 72,
        73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 53, 87, 88, 89, 90, 91};

    CVrn3Doc(IDocumentHost& host, IFileSystem& fs = RealFileSystem(), const IClock& clock = SystemClock(),
             std::unique_ptr<IProdDatabase> prodDatabase = nullptr);
    CVrn3Doc(const CVrn3Doc&) = delete;
    CVrn3Doc& operator=(const CVrn3Doc&) = delete;
    ~CVrn3Doc() override;

    // The windows' side; none (the default) shows nothing.
    void SetUi(IDocumentUi* ui);

    // Life cycle.
    bool OnNewDocument();
    bool OnOpenDocument(const std::string& path);
    void OnCloseDocument();
    // Starts reading the database at `path` on a worker thread, for the start to build its windows
    // meanwhile; the OpenDatabase of that path takes the read up (its messages come then, in their usual
    // order; a read that met a question is done again there, where the user answers it). Nothing starts
    // for a file that is absent or read-only (whose open asks first) or while a database is open. Until
    // WaitForPreparedOpen returns nothing else may look into the document.
    void PrepareOpen(const std::string& path);
    void WaitForPreparedOpen() const;

    // The table cache: pointers by table number, asked for (and made) before and after every open and
    // close; null for a number it does not hold.
    void CacheTables();
    CObjDBTable* GetCachedTable(std::uint16_t tableNo) const;
    CPluDefTb* GetPluTable() const;
    CPluPriceZoneTb* GetPriceZoneTable() const;

    // Databases.
    bool OpenDatabase(const std::string& path);
    // For automation, batch files and the scheduler: no conversion; true at once for the path that is
    // open already. Links that run stop for the change, their waiting data saved beside the database
    // they leave, and start again on the one opened with its own; a database that did not open leaves
    // them stopped. False too when the user stays because the waiting data could not be saved (90411).
    // A refusal of the file is in the event log and in GetOpenFailureText.
    bool OpenDatabaseFile(const std::string& path);
    // Closes the database, ending batch recording; a batch file that could not be flushed is told (90432).
    // The caller has stopped the links, whose workers read the tables the close deletes.
    void CloseDatabase();
    // The links stopped, their waiting data saved beside the database, and the database closed; false
    // when the user stays because that data could not be saved (90411), and the database stays open.
    bool CloseDatabaseStoppingLinks();
    // Reads the open database's file again into fresh tables, for when the file was rewritten behind
    // them. Links that run stop for it, saving their waiting data, and start again on the new tables.
    // False, with a message, when none is open, in batch mode (the batch's changes live only in the
    // tables), when the user stays because the waiting data could not be saved (90411), and when the
    // file does not open again, which leaves no database open and the links stopped.
    bool ReloadDatabase();
    bool SaveDatabaseAs();
    bool MigrateDatabase();
    // Why the last open refused the database, where that says more than that the file does not open
    // (a file in use, a journal that could not be settled, a damaged file, a version it does not read or
    // whose PLUs do not convert); empty otherwise.
    const std::string& GetOpenFailureText() const { return m_openFailureText; }
    // The dated copy made before the last database opens at start; a failed copy is written to the
    // event log, told to a user at the screen (never in automation or the scheduler), and the open
    // goes on.
    bool MakeDatedBackup(const std::string& path);
    bool IsDatabaseOpen() const { return m_pluDatabase.IsOpen(); }
    CPluDatabase& GetDatabase() { return m_pluDatabase; }
    bool IsModified() const { return m_modified; }

    // What the frame's windows ask of the document.
    std::string GetTitle() const override { return m_title; }
    bool IsBatchMode() const override { return m_pluDatabase.IsBatchMode(); }
    std::string GetBatchFilePath() const override { return m_pluDatabase.GetBatchFilePath(); }
    int GetReportKind() const override { return m_reportType; }
    // Before the document closes: in the normal mode the PLUs changed since the last send to the
    // outside maker's scales go there (31530 says so first), when the site sends them; the links stop
    // and keep their unsent data, a send under way cancelled with its jobs kept; the close goes on once
    // the link manager agrees (CanClose), its workers no longer on the document. Every change is written to the database when it is made, so the
    // document itself is never offered for saving.
    bool SaveModified() override;
    // The same before `step`, which the question about waiting data that could not be kept names.
    bool SaveModified(StepWithoutData step);
    // As the program ends (normal mode), before SaveModified: while data waits for off-line scales,
    // "Exit Varnel" keeps it for the next run or clears it; Cancel keeps the program running (false).
    // Without a window to ask in the data is kept.
    bool SaveModifiedAtExit();
    // Closes the PLU edit window when it is open.
    void CloseEditorWindows() override;

    // Reports (Vrn3DocReports.cpp). Without a report maker no report runs. CanRunReport: a maker is
    // handed in and can make the type's object (its command is disabled otherwise). RunReport: the
    // object for the type (none above 34) prepares itself as the pending report and the report window
    // opens; false, keeping nothing, when it does not prepare or no window opens. DetachReport hands
    // the pending report to the report window.
    void SetReportMaker(IReportMaker* maker) { m_reportMaker = maker; }
    bool CanRunReport(int type) const;
    bool RunReport(int type);
    bool ShowReport(std::unique_ptr<IReport> report, int type);
    std::unique_ptr<IReport> DetachReport() { return std::move(m_pendingReport); }

    // The outside maker's scales (Vrn3DocLists.cpp): "PLUSEND.GEN" with the PLUs from..to, or with the
    // PLUs changed since the last send (0 at once when there are none), handed to "OrlanSend.bat".
    // 0, or the message of the failure; nothing happens without a database.
    MessageId SendOrlanPlus(std::uint32_t from, std::uint32_t to, bool showErrors);
    MessageId SendAllOrlanPlus();
    MessageId SendOrlanChanges(bool showErrors);
    bool HasOrlanChanges() const;

    // The PLU edit window: the document's part in it (the PLU to show next, the one last shown, the
    // zone last chosen, whether the PLU shown changed) and whether it is open.
    PluEditDocState& GetPluEditState() { return m_pluEdit; }
    bool IsPluEditorOpen() const { return m_pluEditorOpen; }
    // Shows the PLU in the PLU edit window: the window opens when it is not open, else its views are
    // told.
    void ShowPluEditor(std::uint32_t pluNumber);
    // The window's frame closed.
    void OnPluEditorClosed() { m_pluEditorOpen = false; }
    // 0 none; a sale of the sale list not yet over holding the PLU: 3 once it has started, else 1, its
    // position in `campaign`; else 2 a campaign of the PLU running now, 4 one to come, its number in
    // `campaign`.
    int GetPluPromotionState(std::uint32_t pluNumber, std::uint32_t& campaign) const;
    // The sale list's state of the first sale not yet over that holds the PLU, its position in `sale`;
    // none without such a sale. The sale subsystem hands it in; without it no sale is looked at.
    using SaleFinder = std::function<std::optional<std::uint16_t>(std::uint32_t pluNumber, std::uint32_t& sale)>;
    void SetSaleFinder(SaleFinder finder) { m_findSale = std::move(finder); }

    // The production database, open only between these two calls: beside the open PLU database, or
    // at a path of its own (another department's), closing one open elsewhere first. A missing file
    // fails the open unless a load from the scales asks for it to be made.
    bool OpenProdDatabase(ProdFileMissing missing = ProdFileMissing::FailOpen);
    bool OpenProdDatabaseAt(const std::string& prodPath, ProdFileMissing missing);
    // Whether the production file beside the open PLU database is there: none is until a load from
    // the scales makes it.
    bool HasProdDatabaseFile() const;
    bool CloseProdDatabase();
    bool MigrateProdDatabase();
    CObjDBTable* GetProdTable(std::uint16_t tableNo) const;
    IProdDatabase& GetProdDatabase() { return *m_prodDatabase; }
    // Empties the nine production tables as one change: 0; 61295 when the production database does not
    // open; 90430 (the file and why) when it could not be written, every total staying; 90436 (the same)
    // when, after that, it could not be read again to tell whether the file kept the change. Shown when
    // `showErrors`.
    ProdClearOutcome ClearProdTotals(bool showErrors);
    // The scales from which production totals arrived in the current load, each once, in order of
    // first arrival, and how many totals records arrived from them (a record the tables cannot read
    // is among them, and in the event log); a load empties both first. A scale is named by its link
    // and number as the links hold it when its totals arrive (a scale no link holds is left out), so
    // that nothing is kept of the scale itself, which a setup load frees.
    void AddLoadedProdItem(const CLinkScale& scale);
    void ClearLoadedProdItems();
    const ScaleDefs& GetLoadedProdItems() const { return m_loadedProdScales; }
    std::size_t GetLoadedProdRecordCount() const { return m_loadedProdRecords; }
    // The scales that answered the current load's receives of totals, named as above, each once: those
    // whose totals arrived and those that had none; not a scale that did not answer or failed. A load
    // empties it with the others.
    const ScaleDefs& GetProdScalesAnswered() const { return m_prodScalesAnswered; }
    // Which totals each of them answered: a scale and a data kind, each pair once, in the order
    // answered. The scales are told to delete no other totals after the load.
    struct ProdKindAnswered {
        CScaleDef scale;
        std::uint16_t dataKind = 0;
        bool operator==(const ProdKindAnswered&) const = default;
    };
    const std::vector<ProdKindAnswered>& GetProdKindsAnswered() const { return m_prodKindsAnswered; }

    // Shows a short text on the main window's status line, such as what a command did (UTF-8).
    void ShowStatusText(std::string_view text) { m_ui->ShowStatusText(text); }

    // Sending and receiving.
    bool CanUseOnlineComms() const;
    bool SendData(std::uint32_t dataType, bool showResult, const SendRequests& requests,
                  const CMasterScale* department) override;
    MessageId SendDataNow(std::uint32_t dataType, bool showResult, const SendRequests& requests,
                          const CMasterScale* department) override;
    bool SendDataToScale(std::uint32_t dataType, bool showResult, const SendRequests& requests,
                         const CLinkScaleSettings& scale) override;
    bool QueueSendData(bool showErrors, const SendRequests& requests, const ScaleDefs* scales);
    MessageId RunSendDialog(bool showErrors, const SendRequests& requests, const ScaleDefs* scales);
    bool DoSendUnsentData(bool showErrors, const CMasterScale* department);
    // "&Date and Time": one clock job for the current department's scales (each record is made as its
    // link sends it), and 20575 in the event log. False, logging nothing, when on-line comms cannot
    // be used.
    bool SendDateAndTime();

    // Batch mode (Vrn3DocBatch.cpp). "&Start Batch Mode...": the batch file is asked for ("*.bch"); one
    // that opens with a version the database reads asks 61346: Yes records it anew, No first applies
    // its changes and then records after them, Cancel ends. "End &Batch Mode...": recording ends and
    // the database is read again. Each is logged (20532, 20533) and the views refresh; true when it
    // happened. A batch file that cannot be used is told (90431, the file and why), and batch mode
    // stays off; an end whose batch file may lack changes, or whose database did not read again, is
    // told too (90432). The links stop for each read of the database (the end's, an appending start's),
    // their waiting data saved, and start again on the tables read anew; when that data could not be
    // saved the user may stay (90411), and the step is not taken.
    bool StartBatchMode();
    bool EndBatchMode();
    // After Change Department put another database in place in batch mode: recording goes on into
    // `batchFile`, after what it holds, for the current department. When it cannot, batch mode is off
    // and the user is told (90433, the file and why).
    void ContinueBatchMode(const std::string& batchFile);
    // Receives records of one data kind from the scales given (the production loads give a department's
    // scales, or all of them): 0 or the status that ended it.
    MessageId RequestScaleData(std::uint16_t dataKind, bool showErrors, const ScaleDefs& scales);
    // Polls the current department's scales so that each one's state is current for the scale status
    // log: 1 when on-line communication cannot be used, else 0 or the status that ended the poll.
    MessageId UpdateScaleLog(bool showErrors);
    // "Update Scale Status Log": the current department's scales polled, then every link's status
    // written to the scale status log; the poll's status.
    MessageId WriteScaleStatusLog(const CAppEventLog& log, bool showErrors);
    // Compares the table (the PLUs) on the department's scales with the database.
    MessageId RunCompareScales(std::uint16_t tableNo, bool showErrors, const CMasterScale* department);
    bool HasCompareDifferences(const CMasterScale* department);
    // Sends the scale what its last comparison found missing or different and deletes what only it
    // holds: 1 when there is nothing to do, else the send's status.
    MessageId SynchronizeScale(bool showErrors, std::uint16_t linkNo, CLinkScale& scale) override;
    bool SynchronizeAllScales(bool showErrors, const CMasterScale* department) override;
    // Market 3: the error records of the last "Scale Comms" run (ScaleCommsForm.h); empty elsewhere.
    const std::string& GetCommsErrorText() const { return m_commsErrorText; }
    // What the user is told of the last send's or receive's failure; empty after a success.
    const std::string& GetCommsResultText() const { return m_commsResultText; }
    void UpdateAllViews() override { m_ui->UpdateAllViews(); }
    // After the PLU edit window saved: the views but that window.
    void UpdateViewsButPluEditor() { m_ui->UpdateViewsButPluEditor(); }
    std::optional<std::uint32_t> SelectMessageNo(std::uint32_t kind, std::uint32_t current) override
    {
        return m_ui->SelectMessageNo(kind, current);
    }
    // The store list in pick mode: the store chosen, else `current`.
    std::uint32_t SelectStoreNo(std::uint32_t current) { return m_ui->SelectStoreNo(current).value_or(current); }

    // Before a send, while the POS update file is written: each existing PLU of the requests' PLU
    // ranges gets its line, "C" for a send and "D" for a delete.
    void QueuePosUpdatesForSend(const SendRequests& requests);

    // 1 stores received records in their tables; 0 compares received PLUs with the database.
    void SetReceivedRecordMode(int mode) override { m_receivedRecordMode = mode; }
    int GetReceivedRecordMode() const override { return m_receivedRecordMode; }
    bool StoreReceivedRecord(std::uint16_t dataKind, CLinkScale& scale, std::span<const std::uint8_t> packet) override;
    // The PLU database for the kinds stored in its tables; none for compared PLUs, for production totals
    // (taken through their loads) and for the frame's lists.
    CObjDatabase* GetReceivingDatabase(std::uint16_t dataKind) override;
    bool KeepReceivedLists() override { return m_host.KeepReceivedLists(); }
    // A scale that answered a receive of totals while the production database is open (as its totals
    // are taken only then) is among the scales that answered the load.
    void NoteScaleAnswered(std::uint16_t dataKind, CLinkScale& scale) override;

    // The PLU editor's save: the row gets the PLU number and the size 261 + its description's length,
    // rounded up to a multiple of 4; a new PLU is added, an existing one updated, and each gets its
    // POS update line ("N" new, "C" changed).
    bool SavePluRecord(CPluDefRec& row, std::uint32_t pluNumber, bool isNew);

    // The records of the jobs that tables do not build: the scale's clock (kind 5, one record of the
    // time 30 seconds ahead), and those of the frame's operators and keyboards.
    bool NextJobRecord(std::uint32_t kind, const CLinkScaleSettings& scale, IEventLog& log, KeyCursor& cursor,
                       std::uint32_t last, ScaleRecordOut& out, KeyCursor& key) override;

    // A Lumen transfer with `scale`: the tables whose records it sends, by number in order (12 the
    // frame's keyboards), from the first.
    void BeginLumenTransfer(std::vector<std::uint16_t> dataTypes, const CLinkScaleSettings& scale);
    // A Lumen receive from `scale`: the records it stores until it ends are one batch of the database,
    // committed every few thousand records, so that a transfer cut short keeps what came. Its end commits
    // the rest and keeps the keyboards received (IDocumentHost::KeepReceivedLists): false, with the
    // database's last error text, when a commit failed, or when the keyboards' save failed.
    void BeginLumenReceive(const CLinkScaleSettings& scale);
    bool EndLumenReceive();
    bool GetNextLumenRecord(std::uint32_t& kind, std::span<std::uint8_t> buffer, std::uint32_t& length) override;
    bool StoreLumenRecord(std::uint32_t kind, std::span<const std::uint8_t> record) override;

    std::string GetPathName() const override { return m_pluDatabase.IsOpen() ? m_pluDatabase.GetPath() : ""; }
    CObjDatabase* GetPluDatabase() const override;

private:
    // The wait cursor while it lives.
    class WaitCursor {
    public:
        explicit WaitCursor(IDocumentUi& ui) : m_ui(ui) { m_ui.BeginWaitCursor(); }
        ~WaitCursor() { m_ui.EndWaitCursor(); }
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;

    private:
        IDocumentUi& m_ui;
    };

    bool IsUnattended() const;
    bool IsOnlineCommsOn() const;
    // The current department's name, which a batch file records; empty without one.
    std::string CurrentDepartmentName() const;
    // 90432 with the database's last error text: batch recording ended and its file may lack changes.
    void ShowBatchEndFailure() const;
    // Around a step that closes the database or reads it again: the links stopped, their waiting data
    // saved (false when the user, asked what OK does for `step`, stays because it could not be, 90411),
    // then started again on the tables read anew, or left stopped when no database is open.
    bool StopLinksFor(StepWithoutData step, LinksStop& stop);
    // OpenDatabaseFile's close and read, the links stopped.
    bool ReadDatabaseFile(const std::string& path);
    void RestartLinksAfter(const LinksStop& stop);
    // The department's scales, else the current department's; none selects every scale.
    std::optional<ScaleDefs> SelectScales(const CMasterScale* department) const;
    static const ScaleDefs* Selection(const std::optional<ScaleDefs>& scales) { return scales ? &*scales : nullptr; }
    // Runs a request in the "Scale Comms" dialog, or to its end unseen when there is no window; the
    // busy links are waited for first. Market 3's error records are kept for the caller.
    MessageId RunScaleComms(const ScaleCommsForm::Request& request);
    bool StoreInTable(std::uint16_t tableNo, CLinkScale& scale, std::span<const std::uint8_t> packet);
    bool StoreProdRecord(std::uint16_t prodTableNo, CLinkScale& scale, std::span<const std::uint8_t> packet);
    // How the links hold the scale now: its link and number; none when no link holds it.
    std::optional<CScaleDef> ScaleDefOf(const CLinkScale& scale) const;
    void AddProdKindAnswered(const CLinkScale& scale, std::uint16_t dataKind);
    void CacheProdTables();
    void ResetProdTables() { m_prodTables.fill(nullptr); }
    // The next Lumen record of one table of the transfer's list, from the transfer's position; its
    // command index, none when the table has nothing (more) to send.
    std::optional<std::uint32_t> NextLumenRecordOf(std::uint16_t tableNo, std::span<std::uint8_t> buffer,
                                                   std::uint32_t& length);
    // Version 100, once converted and saved: its old campaign records and keyboard pages made campaigns
    // and keyboards in one change of the file; the user is told of those that stay old records (90407,
    // 90408), all of them when the file could not take the change (91021 first, with why). False when
    // the database no longer reads after such a failure.
    bool ConvertOldCampaignsAndPages();
    // The layout keyboards of an older database's keyboard tables, 31492 shown when one matches no scale.
    ConvertedKeyboards ConvertKeyboards();
    // Puts converted keyboards into the frame's list, each replacing the one of its number.
    void StoreKeyboards(ConvertedKeyboards&& keyboards);
    // The object of the report type when the maker can make it.
    std::optional<ReportObject> MakeableReportObject(int type) const;
    // Closes the container after a failed open and empties the cache.
    bool FailOpen();
    // Tells of a refused open: the message, the event log, and the text automation answers with.
    void ReportOpenFailure(MessageId id, const std::string& text);
    // What the store's read of a database file came to: whether it opened, and whether the store told
    // the user something itself (a file in use, a version it does not read).
    struct StoreRead {
        bool opened = false;
        bool told = false;
    };
    StoreRead ReadStore(const std::string& path);
    // After the container refused the file and a damaged one was not opened: the store's reason goes to
    // the event log and to GetOpenFailureText, and is shown unless the store told it itself; a damaged
    // file was told of already.
    void ReportStoreOpenFailure(bool storeTold);
    // A ".pld" whose folder cannot take the journal every change goes through keeps no change: the event
    // log says so at the open, and so is a user at the screen told.
    void TellIfChangesCannotBeKept();
    // At start, the database to open (the department's, where one is given) is not there: a user at the
    // screen is told which file and what to do.
    void TellMissingStartDatabase(const std::string& path, const CMasterScale* department);
    // After the container refused a ".pld" file that ends inside a record: where the user may be asked
    // they may open the records before the damage, a copy of the file kept beside it; else, or when
    // they say no, the refusal is reported and stands. Whether the database is open.
    bool OpenDamagedFile(bool mayAsk);
    // Refuses, with its message, a ".pld" that holds PLUs in the layout of a version that does not
    // convert them; whether it did.
    bool RefuseUnconvertiblePlus();
    // Before a ".pld" that another program changed under the database is let go, the user may save
    // what Varnel has to a file of their choice.
    void OfferToSaveChangedFile();
    void SetOpenedPath(const std::string& path);
    // The read PrepareOpen started for `path`, its messages shown now; none when there was none (a read
    // of another path, of a file that has turned read-only since, or one that met a question nobody could
    // answer, is closed again, its warnings and messages dropped).
    std::optional<StoreRead> TakePreparedOpen(const std::string& path);
    // The store's settings for a read: the sharing the setup asks for, and no error of an earlier one.
    void ReadyStoreForRead();
    // A line of the event log's general kind (the store's warnings, refused and damaged files).
    static void WriteGeneralEvent(const std::string& text);

    IDocumentHost& m_host;
    IFileSystem& m_fs;
    const IClock& m_clock;
    IDocumentUi m_noUi;
    IDocumentUi* m_ui = &m_noUi;
    CPluDatabase m_pluDatabase;
    std::unique_ptr<IProdDatabase> m_prodDatabase;
    std::array<CObjDBTable*, IProdDatabase::kTableCount> m_prodTables{};
    ScaleDefs m_loadedProdScales;
    ScaleDefs m_prodScalesAnswered;
    std::vector<ProdKindAnswered> m_prodKindsAnswered;
    std::size_t m_loadedProdRecords = 0;
    std::array<CObjDBTable*, CPluDatabase::kHighestTableNo + 1> m_tables{};
    std::string m_title;
    bool m_modified = false;
    PluEditDocState m_pluEdit;
    bool m_pluEditorOpen = false;
    SaleFinder m_findSale;
    IReportMaker* m_reportMaker = nullptr;
    std::unique_ptr<IReport> m_pendingReport;
    int m_reportType = 0;
    int m_receivedRecordMode = 1;
    std::string m_commsErrorText;
    std::string m_commsResultText;
    std::string m_openFailureText;
    struct LumenTransfer {
        std::vector<std::uint16_t> dataTypes;
        std::size_t index = 0;     // into dataTypes
        std::size_t position = 0;  // into the current table
        CLinkScaleSettings scale;
        std::uint16_t family = 0;  // the scale's, as the transfer began
        std::unique_ptr<StoreBatch> received;  // a receive's records
    } m_lumen;
    // Last: a read still running ends before the database goes.
    struct PreparedOpen {
        std::string path;
        std::vector<std::string> warnings;  // the store's, passed on when the read is taken up
        DeferredPrompt prompt;              // what the read told or asked, for the window's thread
        std::future<bool> opened;
    };
    std::unique_ptr<PreparedOpen> m_prepared;
};

}  // namespace varnel
