// DocumentAutomation: the document as other programs drive it, without a user. Every method clears
// the error text and sets ErrorCode to 0, makes its checks in order, runs the operation and answers
// its result; a failure answers FALSE (or an empty text) and leaves the message number in ErrorCode
// and its text for GetErrorMessage. Nothing here ever asks a question: a file that is missing fails
// the call instead of opening a file chooser. The bus adaptor only translates to this class.
#pragma once

#include "app/AutomationServices.h"
#include "platform/Messages.h"
#include "platform/OleDate.h"
#include "platform/Result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace varnel {

class CMainFrame;
class CVrn3Doc;
class IDocumentHost;

// The failure text of the markets that read results by machine: the local date and time of the call,
// twelve blanks and a two-digit status taken from the message number; "" for no number at all.
std::string MarketResultStamp(const DateTimeParts& now, MessageId id);

class DocumentAutomation {
public:
    static constexpr MessageId kMsgNoSuchRecord = 31511;
    static constexpr MessageId kMsgAlreadyOpen = 31514;
    static constexpr MessageId kMsgNoSchedule = 31516;
    static constexpr MessageId kMsgScheduleItemError = 31523;
    static constexpr MessageId kMsgNutritionDisabled = 31525;
    // 61365's words for a script, whose schedule stays closed where the program opens an empty one.
    static constexpr MessageId kMsgScheduleNotLoadedForScripts = 91042;
    static constexpr MessageId kMsgScheduleIsOpen = 91040;
    // "Cannot save data in database. ...\nData not sent to scales.": the text of a change refused.
    static constexpr MessageId kMsgNotStored = 61293;
    static constexpr MessageId kMsgAutomationOp = 90403;  // " Op: <Automation>", as 20506 for a user's edit

    DocumentAutomation(CMainFrame& frame, IDocumentHost& host, CVrn3Doc& document, IAutomationServices& services);
    DocumentAutomation(const DocumentAutomation&) = delete;
    DocumentAutomation& operator=(const DocumentAutomation&) = delete;

    // Properties.
    bool GetShowErrors() const { return m_showErrors; }
    void SetShowErrors(bool show) { m_showErrors = show; }
    std::int32_t GetErrorCode() const { return m_errorCode; }
    // A client may write the code; nothing else changes.
    void SetErrorCode(std::int32_t code);
    std::string GetScalesWithUnsentData() const;
    std::string GetFailedImportPlus() const;
    // Told each time ErrorCode takes another value.
    void OnErrorCodeChanged(std::function<void(std::int32_t)> observer) { m_errorCodeChanged = std::move(observer); }

    // Methods, in the interface's order.
    bool ScheduleOpen(const std::string& file);
    bool ScheduleClose();
    bool ScheduleExecOp(const std::string& name);
    bool ScheduleExecSched();
    bool DatabaseOpen(const std::string& file);
    bool DatabaseClose();
    bool ImportTextFile(const std::string& definition, const std::string& file);
    bool ImportTextFileEx(const std::string& file, std::int16_t format, std::int16_t operation, std::int16_t fileType,
                          std::int16_t descFormat, std::int16_t send, std::int16_t includesPriceZone,
                          std::int16_t usePosCode, std::int16_t autoAssignByDepartment);
    bool ExportTextFile(const std::string& definition, const std::string& file);
    bool ExportTextFileEx(const std::string& file, std::int16_t format, std::int16_t fileType, std::int16_t headers,
                          std::int16_t descFormat, std::int16_t priceZoneSelection, std::int16_t priceZone,
                          std::int16_t perScale, std::int16_t furtherFlag, std::int16_t scaleNames);
    bool SendToScales(std::int16_t dataType, std::int32_t from, std::int32_t to);
    bool IsUnsentDataWaiting();
    bool SendUnsentData();
    bool ClearProdDatabase();
    bool ReadProdFromScales();
    bool CompareScalesVsDb(std::int32_t synchronise);
    bool DeleteRecords(std::int16_t dataType, std::int32_t from, std::int32_t to);
    bool DatabaseCompact();
    bool LoadSetup(const std::string& file);
    bool LoadSiteSetup(const std::string& file);
    bool SetEventLogFile(const std::string& file);
    bool LoadBatch(const std::string& file, std::int16_t send);
    bool StartSale(const std::string& sale);
    bool EndSale(const std::string& sale);
    bool ImportSales(const std::string& file, const std::string& secondFile);
    bool ChangePrice(std::int32_t pluNumber, std::int32_t price, std::int32_t zone);
    bool AddRecords(std::int32_t tableType, const std::string& titles, const std::string& data);
    // The text of the last failure; reading it clears nothing.
    std::string GetErrorMessage() const { return m_errorText; }

private:
    void Begin();
    bool Fail(MessageId code, std::string text);
    bool Fail(MessageId code);
    // A message's text as a script is told it: records the scales refused with their count and the
    // first one's reason, as the document's last send described them, where the message has only
    // places for them.
    std::string TextOf(MessageId code) const;
    // The open and import methods' failures: in the machine-read market the text is the stamp of
    // `stampId` instead.
    bool FailStamped(MessageId code, MessageId stampId);
    // A text import's failure, told in the words the import gave it where it gave any; the database
    // file's refusal of every write, where another program changed it.
    bool FailImport(MessageId result);
    // The same in every market (no stamp): the import's words, else its message's text (TextOf).
    bool FailWithImportText(MessageId result);
    // A send that failed: 61218, with market 3's error records of the scales as its text, else what the
    // scales did not take and why; 31509 when on-line comms are off, which sent and queued nothing.
    bool FailComms();
    // A change that failed: when the database file refused it because another program changed the
    // file, that refusal's number and text; else `code`.
    bool FailChange(MessageId code);
    // The same for a change the database refused, nothing stored: else 31510 with the text of 61293.
    bool FailNotStored();
    // Whether the database file refuses writes because another program changed it; the failure that
    // says so, with the text of 90005 as a script is told it.
    bool IsChangedOutside() const;
    bool FailChangedOutside();
    // An operation's result: 0 succeeds. Otherwise, for an operation, its message's text under
    // ErrorCode 31510; as an outcome, its message as code and text. Result 1 has no text of its own
    // and is told as 31510.
    bool OperationOutcome(MessageId result);
    bool Outcome(MessageId result);
    bool CheckDatabase();
    bool CheckComms();
    bool CheckNotBatchMode();
    bool IsStampMarket() const;
    bool LoadSetupFile(const std::string& file, bool site);
    // Before the links are replaced by a setup file's: the data waiting for off-line scales that a
    // close could not save is saved now; false, with that failure told, when it still cannot be.
    bool SaveWaitingData();
    // Whether both paths name one file: the same name in any letter case, or the same file reached by
    // another path (a linked folder, a doubled "/").
    bool IsSameFile(const std::string& left, const std::string& right) const;
    // Whether the zone is one the site has: 0 (the PLU's own values), a negative number (the store's
    // own) or a zone the site defines.
    bool IsKnownZone(std::int32_t zone) const;
    // The script's schedule: open from a ScheduleOpen that loaded to its ScheduleClose, also while a
    // failed save left the frame without the file.
    bool IsScheduleOpen() const { return !m_schedulePath.empty(); }
    bool SaveSchedule();
    // Saves the schedule after a run; the answer tells the run's failure (`runFailure`, 31523) or the
    // save's (61366), which leaves the file without the run's states.
    bool SaveScheduleAfterRun(bool ran, std::string runFailure);
    // Puts the document back on the database at `path` with `department` current; a database that
    // does not open again fails with 61216, the links stopped, their waiting data saved for that
    // database's next open.
    bool ReturnToDatabase(const std::string& path, std::uint16_t department);
    // The links stopped with no database open, what they still hold saved in the unsent-data file of
    // the database at `databasePath` and its PLUs noted in the event log.
    Result<void> StopLinksKeepingWaitingData(const std::string& databasePath);

    CMainFrame& m_frame;
    IDocumentHost& m_host;
    CVrn3Doc& m_document;
    IAutomationServices& m_services;
    bool m_showErrors = true;
    std::int32_t m_errorCode = 0;
    std::string m_errorText;
    std::vector<std::uint32_t> m_failedPlus;
    std::string m_schedulePath;
    std::function<void(std::int32_t)> m_errorCodeChanged;
};

}  // namespace varnel
