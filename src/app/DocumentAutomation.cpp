#include "app/DocumentAutomation.h"

#include "app/AppMessages.h"
#include "app/CompareScalesOp.h"
#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/IdEnqLink.h"
#include "comms/idenq/IdEnqMessages.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/plu/PriceChangeLog.h"
#include "db/site/FieldValueRange.h"
#include "db/store/ObjDatabase.h"
#include "db/store/StoreTransaction.h"
#include "platform/LocalTime.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/LogFile.h"
#include "settings/MasterScale.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

namespace varnel {
namespace {

// The PLU as its zone shows it (its own row for the zone of the PLU itself).
CPluDefRec ZoneView(CPluDefTb& plus, std::uint32_t pluNumber, std::uint16_t zone)
{
    const BuildLock lock = plus.LockRecordBuild();
    const auto* row = dynamic_cast<const CPluDefRec*>(plus.FindRecord(pluNumber));
    return row == nullptr ? CPluDefRec{} : plus.GetZonePlu(lock, *row, zone);
}

// The refusal of a price the price field's definition does not hold, in the words the price dialogs
// give it; none for a price it holds, or where no definition limits it.
std::optional<std::string> PriceRefusal(const CPluDefTb& plus, std::int32_t price)
{
    const CLabProp* definition = FindPluFieldDefAny(plufield::kUnitPrice, plus.GetRoles().Fields());
    if (definition == nullptr) return std::nullopt;
    const FieldValueRange range = FieldValueRange::Of(*definition);
    return range.Holds(price) ? std::nullopt : std::optional(range.RefusalText());
}

constexpr std::int16_t kOtherMakersScales = 1000;
// The tables AddRecords adds to: PLUs, extra messages, ingredients and nutrition.
constexpr std::array<std::int32_t, 4> kAddableTables = {2, 4, 8, 9};
constexpr std::int16_t kPriceChangeType = 14;
constexpr int kFirstHostFileFormat = 50;
constexpr int kSecondHostFileFormat = 51;

std::string UpperCase(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool IsExistingFile(const std::string& path)
{
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

// The failures the result stamp has a status of its own for, besides the automation's own.
int StampStatus(MessageId id)
{
    switch (id) {
    case kMsgNoDatabaseOpen: return 1;
    case kMsgFileOpenError: return 2;
    case kMsgCommsError: return 7;
    case kMsgCommsTimedOut: return 11;
    case kMsgUnrecognizedFormat: return 5;
    case kMsgNoLinksEnabled: return 6;
    default: return id <= 98 ? static_cast<int>(id) : 0;
    }
}

}  // namespace

std::string MarketResultStamp(const DateTimeParts& now, MessageId id)
{
    if (id == 0) return {};
    return FormatText("%4.4d%2.2d%2.2d%2.2d%2.2d%2.2d            %2.2d", now.year, now.month, now.day, now.hour,
                      now.minute, now.second, StampStatus(id));
}

DocumentAutomation::DocumentAutomation(CMainFrame& frame, IDocumentHost& host, CVrn3Doc& document,
                                       IAutomationServices& services)
    : m_frame(frame), m_host(host), m_document(document), m_services(services)
{
    // The event log, a notice on the server's screen and the script's answer tell the same: what a
    // script can do, not the Save As the server does not have.
    m_document.GetDatabase().SetChangeNoticeText(CObjDatabase::kMsgChangedByAnotherProgramForScripts);
}

void DocumentAutomation::SetErrorCode(std::int32_t code)
{
    if (code == m_errorCode) return;
    m_errorCode = code;
    if (m_errorCodeChanged) m_errorCodeChanged(code);
}

std::string DocumentAutomation::GetScalesWithUnsentData() const { return m_host.GetLinks().GetUnsentDataText(); }

std::string DocumentAutomation::GetFailedImportPlus() const
{
    std::string text;
    // "%d" each: a line whose number did not read is there as the complement of its index, -1 for
    // the first line.
    for (const std::uint32_t plu : m_failedPlus) {
        if (!text.empty()) text += ',';
        text += std::to_string(static_cast<std::int32_t>(plu));
    }
    return text;
}

void DocumentAutomation::Begin()
{
    m_errorText.clear();
    SetErrorCode(0);
}

bool DocumentAutomation::Fail(MessageId code, std::string text)
{
    m_errorText = std::move(text);
    SetErrorCode(static_cast<std::int32_t>(code));
    return false;
}

bool DocumentAutomation::Fail(MessageId code) { return Fail(code, TextOf(code)); }

std::string DocumentAutomation::TextOf(MessageId code) const
{
    const std::string& described = m_document.GetCommsResultText();
    if (code == CIdEnqLink::kMsgRecordsNotSent && !described.empty()) return described;
    return std::string(GetMessageText(code));
}

bool DocumentAutomation::FailComms()
{
    // With on-line comms off nothing went out and nothing was queued for the scales.
    if (m_frame.GetGeneralSetup().m_onlineComms == 0) return Fail(kMsgCommsOffline);
    // In market 3 the caller reads the scales' error records (time, address and code of each).
    const std::string& records = m_document.GetCommsErrorText();
    if (IsStampMarket() && !records.empty()) return Fail(kMsgCommsError, records);
    // The caller learns what went wrong (records refused and why, nothing sent), not only that it did.
    const std::string& described = m_document.GetCommsResultText();
    return described.empty() ? Fail(kMsgCommsError) : Fail(kMsgCommsError, described);
}

bool DocumentAutomation::FailChange(MessageId code)
{
    // Once the file changed under the database every write into it is refused, so a change that
    // failed since failed for that reason, whatever the operation would call it.
    return IsChangedOutside() ? FailChangedOutside() : Fail(code);
}

bool DocumentAutomation::FailNotStored()
{
    if (IsChangedOutside()) return FailChangedOutside();
    std::string text(GetMessageText(kMsgNotStored));
    // The database's own words say why it did not keep the change (a folder that cannot take its
    // journal, a file it could not read back, which then closed it): the script is told, and the event
    // log keeps it, as no user saw it.
    if (const std::string& why = m_document.GetDatabase().GetLastErrorText(); !why.empty()) text += "\n" + why;
    m_frame.EventLog().WriteEvent(EventGeneral, text);
    return Fail(kMsgInvalidParameter, text);
}

bool DocumentAutomation::IsChangedOutside() const { return m_document.GetDatabase().IsPldChangeSeen(); }

bool DocumentAutomation::FailChangedOutside()
{
    return Fail(CObjDatabase::kMsgChangedByAnotherProgram, m_document.GetDatabase().GetPldChangeNotice());
}

bool DocumentAutomation::IsStampMarket() const { return m_frame.GetGeneralSetup().m_market == MarketThailand; }

bool DocumentAutomation::FailStamped(MessageId code, MessageId stampId)
{
    if (!IsStampMarket()) return Fail(code);
    return Fail(code, MarketResultStamp(ToLocalParts(m_frame.Clock().WallNow()), stampId));
}

bool DocumentAutomation::OperationOutcome(MessageId result)
{
    return result == 0 ||
           Fail(kMsgInvalidParameter, std::string(GetMessageText(result == 1 ? kMsgInvalidParameter : result)));
}

bool DocumentAutomation::Outcome(MessageId result)
{
    return result == 0 || Fail(result == 1 ? kMsgInvalidParameter : result);
}

bool DocumentAutomation::CheckDatabase() { return m_document.IsDatabaseOpen() || Fail(kMsgNoDatabaseOpen); }

bool DocumentAutomation::CheckComms() { return m_document.CanUseOnlineComms() || Fail(kMsgCommsOffline); }

bool DocumentAutomation::CheckNotBatchMode() { return !m_document.IsBatchMode() || Fail(kMsgNotAllowedInBatchMode); }

bool DocumentAutomation::ScheduleOpen(const std::string& file)
{
    Begin();
    if (m_document.IsDatabaseOpen() || IsScheduleOpen()) return Fail(kMsgAlreadyOpen);
    bool inUse = false;
    const MessageId result = m_frame.LoadSchedule(file, inUse, false);
    if (result != 0) {
        const std::string text(
            GetMessageText(result == kMsgScheduleNotLoaded ? kMsgScheduleNotLoadedForScripts : result));
        if (m_showErrors) ShowFormattedMessage(result, text);
        return Fail(result, text);
    }
    m_schedulePath = file;
    m_frame.GetRun().scheduleModified = false;
    return true;
}

bool DocumentAutomation::ScheduleClose()
{
    Begin();
    // The states of runs whose save failed get one more try; the schedule closes either way, so the
    // next script can open one.
    const bool saved = !IsScheduleOpen() || !m_frame.GetRun().scheduleModified || SaveSchedule();
    m_frame.CloseScheduleFile();
    m_frame.GetRun().scheduleModified = false;
    m_schedulePath.clear();
    return saved || Fail(kMsgScheduleNotSaved);
}

bool DocumentAutomation::ScheduleExecOp(const std::string& name)
{
    Begin();
    if (!IsScheduleOpen()) return Fail(kMsgNoSchedule);
    const bool ran = m_services.RunScheduleItem(m_document, name);
    return SaveScheduleAfterRun(ran, "Error executing schedule item: " + name);
}

bool DocumentAutomation::ScheduleExecSched()
{
    Begin();
    if (!IsScheduleOpen()) return Fail(kMsgNoSchedule);
    const bool ran = m_services.RunDueScheduleItems(m_document);
    return SaveScheduleAfterRun(ran, "Error executing schedule operation");
}

bool DocumentAutomation::SaveScheduleAfterRun(bool ran, std::string runFailure)
{
    // The items' new states, and the jobs the scales did not take, are the file's only record: a
    // one-shot item whose state is not saved runs again.
    m_frame.GetRun().scheduleModified = true;
    if (!SaveSchedule()) {
        std::string text(GetMessageText(kMsgScheduleNotSaved));
        if (!ran) text += "\n" + runFailure;
        return Fail(kMsgScheduleNotSaved, std::move(text));
    }
    return ran || Fail(kMsgScheduleItemError, std::move(runFailure));
}

bool DocumentAutomation::SaveSchedule()
{
    if (!m_frame.SaveSchedule(m_schedulePath)) return false;
    m_frame.GetRun().scheduleModified = false;
    return true;
}

bool DocumentAutomation::DatabaseOpen(const std::string& file)
{
    Begin();
    if (m_document.IsDatabaseOpen()) return FailStamped(kMsgAlreadyOpen, kMsgNoDatabaseOpen);
    // A schedule's items open and close databases of their own, taking the links' queues with them:
    // they would close this one under the script and drop what waits for its scales.
    if (IsScheduleOpen()) return FailStamped(kMsgScheduleIsOpen, kMsgNoDatabaseOpen);
    // Only a file that is there is opened: the open never makes a database for a mistyped name.
    const bool exists = IsExistingFile(file);
    // Where there are departments, only a department's database opens; the file is not opened to find
    // out, so nothing is read or closed for it.
    CMasterScaleList& departments = m_frame.Departments();
    const CMasterScale* match = nullptr;
    for (const auto& department : departments.GetDepartments()) {
        if (IsSameFile(department->m_database, file)) {
            match = department.get();
            break;
        }
    }
    if (exists && match == nullptr && !departments.GetDepartments().empty())
        return FailStamped(kMsgFileOpenError, kMsgFileOpenError);
    if (!exists || !m_document.OpenDatabaseFile(file)) {
        m_host.SetLinksStarted(false);
        // Why the file was refused, where the document says more than that it does not open.
        const std::string& reason = m_document.GetOpenFailureText();
        if (exists && !reason.empty() && !IsStampMarket()) return Fail(kMsgFileOpenError, reason);
        return FailStamped(kMsgFileOpenError, kMsgNoDatabaseOpen);
    }
    if (match != nullptr) departments.SetCurrent(match->m_id);
    const bool online = m_frame.GetGeneralSetup().m_onlineComms != 0;
    // Unsent data that could not be read is in the event log: the database itself is open.
    if (online) (void)m_host.GetLinks().StartLinks(&m_document, m_host.GetLinkRoles(), true);
    m_host.SetLinksStarted(online);
    return true;
}

bool DocumentAutomation::IsSameFile(const std::string& left, const std::string& right) const
{
    if (UpperCase(left) == UpperCase(right)) return true;
    const IFileSystem& fs = m_frame.FileSystem();
    const Result<FileStamp> leftStamp = fs.StampOf(left);
    const Result<FileStamp> rightStamp = fs.StampOf(right);
    return leftStamp && rightStamp && leftStamp->IsSameFile(*rightStamp);
}

bool DocumentAutomation::DatabaseClose()
{
    Begin();
    if (m_document.IsDatabaseOpen()) {
        CIdEnqLinkList& links = m_host.GetLinks();
        const LinksStop stop = links.StopLinks(true);
        m_host.SetLinksStarted(false);
        links.LogUnsentPlus(m_frame.EventLog());
        // Nobody here can save the database elsewhere: a database whose file another program changed
        // closes with what it held lost, which the client is told; so does one whose compaction at the
        // close found the file changed, and kept its own copy beside it.
        (void)m_document.GetDatabase().IsPldChangedOutside();
        m_document.CloseDatabase();
        m_document.CacheTables();
        if (IsChangedOutside()) return FailChangedOutside();
        // The database closes all the same, so that the client can go on; the waiting data stays with
        // the server, and a DatabaseOpen of the same database takes it up again.
        if (!stop.UnsentKept()) return Fail(CIdEnqLinkList::kMsgUnsentNotSaved, stop.unsentSaved.GetError().message);
    }
    return true;
}

bool DocumentAutomation::ImportTextFile(const std::string& definition, const std::string& file)
{
    Begin();
    if (!m_document.IsDatabaseOpen()) return FailStamped(kMsgNoDatabaseOpen, kMsgNoDatabaseOpen);
    if (!m_services.HasImportDefinition(definition)) return Fail(kMsgInvalidParameter);
    // The run would ask for a missing file; nobody is there to answer.
    if (!IsExistingFile(file)) return FailStamped(kMsgFileOpenError, kMsgFileOpenError);
    const MessageId result = m_services.RunImportDefinition(m_document, definition, file, m_showErrors);
    if (result == 0) return true;
    const MessageId reported = result == 1 ? kMsgInvalidParameter : result;
    return FailImport(reported);
}

bool DocumentAutomation::ImportTextFileEx(const std::string& file, std::int16_t format, std::int16_t operation,
                                          std::int16_t fileType, std::int16_t descFormat, std::int16_t send,
                                          std::int16_t includesPriceZone, std::int16_t usePosCode,
                                          std::int16_t autoAssignByDepartment)
{
    Begin();
    const bool hostFile = format == kFirstHostFileFormat || format == kSecondHostFileFormat;
    if (!hostFile && !m_document.IsDatabaseOpen()) return FailStamped(kMsgNoDatabaseOpen, kMsgNoDatabaseOpen);
    // A negative number names no format, operation, type or layout (which ones do, the import knows).
    if (!hostFile && std::min({format, operation, fileType, descFormat}) < 0)
        return FailStamped(kMsgInvalidParameter, kMsgInvalidParameter);
    if (!IsExistingFile(file)) return FailStamped(kMsgFileOpenError, kMsgFileOpenError);
    MessageId result = 0;
    if (hostFile) {
        result = m_services.ImportHostFile(format, file);
    } else {
        TextImportRun run;
        run.file = file;
        run.format = static_cast<std::uint16_t>(format);
        run.operation = static_cast<std::uint16_t>(operation);
        run.fileType = static_cast<std::uint16_t>(fileType);
        run.descFormat = static_cast<std::uint16_t>(descFormat);
        run.send = send != 0;
        run.includesPriceZone = includesPriceZone != 0;
        run.usePosCode = usePosCode != 0;
        run.autoAssignByDepartment = autoAssignByDepartment != 0;
        result = m_services.RunImport(m_document, run, m_showErrors);
    }
    return result == 0 || FailImport(result);
}

bool DocumentAutomation::FailImport(MessageId result)
{
    if (IsChangedOutside()) return FailChangedOutside();
    const std::string text = m_services.GetImportFailureText();
    if (m_services.IsImportFailureStamped()) return Fail(result, text);
    return IsStampMarket() ? FailStamped(result, result) : FailWithImportText(result);
}

bool DocumentAutomation::FailWithImportText(MessageId result)
{
    // An import's words for records the scales refused are its message's, which has only places for
    // their count and reason.
    std::string text = result == CIdEnqLink::kMsgRecordsNotSent ? std::string() : m_services.GetImportFailureText();
    return text.empty() ? Fail(result) : Fail(result, std::move(text));
}

bool DocumentAutomation::ExportTextFile(const std::string& definition, const std::string& file)
{
    Begin();
    if (!CheckDatabase()) return false;
    if (!m_services.HasExportDefinition(definition)) return Fail(kMsgInvalidParameter);
    // The run would ask for the file; nobody is there to answer.
    if (file.empty()) return Fail(kMsgFileOpenError);
    const MessageId result = m_services.RunExportDefinition(m_document, definition, file, m_showErrors);
    return OperationOutcome(result);
}

bool DocumentAutomation::ExportTextFileEx(const std::string& file, std::int16_t format, std::int16_t fileType,
                                          std::int16_t headers, std::int16_t descFormat,
                                          std::int16_t priceZoneSelection, std::int16_t priceZone,
                                          std::int16_t perScale, std::int16_t furtherFlag, std::int16_t scaleNames)
{
    Begin();
    if (!CheckDatabase()) return false;
    // A negative number names no format, type, layout or zone (which ones do, the export knows).
    if (std::min({format, fileType, descFormat, priceZone}) < 0) return Fail(kMsgInvalidParameter);
    // The PLUs are read as the zone shows them: a zone the site lacks would give their own prices as its.
    if (!IsKnownZone(priceZone)) return Fail(kMsgInvalidParameter);
    if (file.empty()) return Fail(kMsgFileOpenError);
    TextExportRun run;
    run.file = file;
    run.format = static_cast<std::uint16_t>(format);
    run.fileType = static_cast<std::uint16_t>(fileType);
    run.headers = headers != 0;
    run.descFormat = static_cast<std::uint16_t>(descFormat);
    run.priceZoneSelection = priceZoneSelection != 0;
    run.priceZone = static_cast<std::uint16_t>(priceZone);
    run.perScale = perScale != 0;
    run.furtherFlag = furtherFlag != 0;
    run.scaleNames = scaleNames != 0;
    const MessageId result = m_services.RunExport(m_document, run, m_showErrors);
    // A file that cannot be written and a production database that does not open are told by their
    // own numbers, which a script can act on; the export's other reasons as its failure.
    if (result == kMsgFileOpenError || result == kMsgProdFileError) return Outcome(result);
    return OperationOutcome(result);
}

bool DocumentAutomation::SendToScales(std::int16_t dataType, std::int32_t from, std::int32_t to)
{
    Begin();
    if (!CheckDatabase()) return false;
    const bool sendFile = dataType == kOtherMakersScales;
    if (!sendFile && !CheckComms()) return false;
    // Keys are never negative, and a range whose first key is above its last names none: such a range
    // is refused, not read as a huge key or sent as nothing (which a script would retry for ever).
    if (dataType < 0 || from < 0 || to < 0 || from > to) return Fail(kMsgInvalidParameter);
    if (sendFile) return Outcome(m_services.SendToOtherMakersScales(m_document, from, to, m_showErrors));
    const std::uint16_t tableNo =
        dataType == kPriceChangeType ? CPluDefTb::kTableNo : static_cast<std::uint16_t>(dataType);
    if (m_document.GetDatabase().GetTable(tableNo) == nullptr) return Fail(kMsgInvalidParameter);
    const SendJobKind kind = dataType == kPriceChangeType ? SendPriceChanges : SendRecords;
    const SendRequests requests{
        CSendDataLog(kind, tableNo, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to))};
    return m_document.SendData(IDocument::kDataType, m_showErrors, requests, m_host.GetCurrentDepartment()) ||
           FailComms();
}

bool DocumentAutomation::IsUnsentDataWaiting()
{
    Begin();
    if (!CheckDatabase() || !CheckComms()) return false;
    const CMasterScale* department = m_host.GetCurrentDepartment();
    if (department == nullptr) return m_host.GetLinks().IsDataWaiting(nullptr);
    const ScaleDefs scales = department->GetScaleDefs();
    return m_host.GetLinks().IsDataWaiting(&scales);
}

bool DocumentAutomation::SendUnsentData()
{
    Begin();
    if (!CheckDatabase() || !CheckComms()) return false;
    return m_document.DoSendUnsentData(m_showErrors, m_host.GetCurrentDepartment()) || FailComms();
}

bool DocumentAutomation::ClearProdDatabase()
{
    Begin();
    if (!CheckNotBatchMode() || !CheckDatabase()) return false;
    const ProdClearOutcome cleared = m_document.ClearProdTotals(m_showErrors);
    if (cleared.result == kMsgProdFileError) return OperationOutcome(cleared.result);
    return cleared.result == 0 || Fail(cleared.result, cleared.text);
}

bool DocumentAutomation::ReadProdFromScales()
{
    Begin();
    if (!CheckDatabase() || !CheckComms()) return false;
    const MessageId result = m_services.LoadProduction(m_document);
    if (result != 0 && m_showErrors) ShowMessage(result);
    return Outcome(result);
}

bool DocumentAutomation::CompareScalesVsDb(std::int32_t synchronise)
{
    Begin();
    if (!CheckDatabase() || !CheckComms()) return false;
    const CompareScalesOutcome outcome = RunCompareScalesOp(m_document, m_host, synchronise != 0);
    if (outcome.result != 0) {
        if (m_showErrors) ShowMessage(outcome.result);
        return OperationOutcome(outcome.result);
    }
    // Differences found without synchronising: FALSE with ErrorCode 0.
    if (synchronise == 0) return !outcome.differences;
    // The scales still differ from the database where a synchronising send failed.
    return outcome.synchronised || FailComms();
}

bool DocumentAutomation::DeleteRecords(std::int16_t dataType, std::int32_t from, std::int32_t to)
{
    Begin();
    if (!CheckDatabase() || !CheckComms()) return false;
    if (dataType == kPriceChangeType || dataType < 0 || from < 0 || to < 0 || from > to)
        return Fail(kMsgInvalidParameter);
    const auto tableNo = static_cast<std::uint16_t>(dataType);
    CObjDBTable* table = m_document.GetDatabase().GetTable(tableNo);
    if (table == nullptr) return Fail(kMsgInvalidParameter);
    const auto first = static_cast<std::uint32_t>(from);
    const std::uint32_t last = from == 0 ? table->GetHighestKey() : static_cast<std::uint32_t>(to);
    {
        StoreTransaction transaction(m_document.GetDatabase());
        std::vector<std::uint32_t> keys;
        for (KeyCursor cursor = first; table->PeekNextRecord(cursor) != nullptr && cursor - 1 <= KeyCursor{last};)
            keys.push_back(static_cast<std::uint32_t>(cursor - 1));
        // A PLU's price-zone rows go with it, or a later PLU of its number would take its zone prices.
        CPluPriceZoneTb* zones = tableNo == CPluDefTb::kTableNo ? m_document.GetPriceZoneTable() : nullptr;
        for (const std::uint32_t doomed : keys) {
            if (!table->DeleteKey(doomed) || (zones != nullptr && !zones->DeletePlu(doomed)))
                return FailNotStored();
        }
        if (!transaction.Commit()) return FailNotStored();
        if (auto* logged = dynamic_cast<CDBComTb*>(table))
            for (const std::uint32_t deleted : keys) logged->LogRecordDeleted(deleted, kMsgAutomationOp, false);
    }
    const SendRequests requests{CSendDataLog(SendKeyDeletes, tableNo, first, from == 0 ? 0 : last)};
    return m_document.SendData(IDocument::kDataType, m_showErrors, requests, m_host.GetCurrentDepartment()) ||
           FailComms();
}

bool DocumentAutomation::DatabaseCompact()
{
    Begin();
    if (!CheckDatabase()) return false;
    return m_document.GetDatabase().Compact() || FailChange(kMsgCannotCompact);
}

bool DocumentAutomation::LoadSetupFile(const std::string& file, bool site)
{
    Begin();
    if (m_document.IsDatabaseOpen()) return Fail(kMsgAlreadyOpen);
    // A site setup's links take the place of the links, and so do an old general setup's, which held
    // them: data waiting on the links that a close could not save would go with them.
    bool waitingDataKept = true;
    const auto keepWaitingData = [this, &waitingDataKept] { return waitingDataKept = SaveWaitingData(); };
    const bool loaded = IsExistingFile(file) && (site ? keepWaitingData() && m_frame.LoadSiteSetup(file)
                                                      : m_frame.LoadGeneralSetup(file, keepWaitingData));
    if (!waitingDataKept) return false;
    if (!loaded) {
        // The code is the number of the text given, with the file's name in its place.
        const MessageId text = site ? kMsgSiteSetupLoadError : kMsgSetupLoadError;
        return Fail(text, FormatMessage(text, file.c_str()));
    }
    m_frame.EventLog().LogSetupModified(site ? kMsgSiteSetupLoaded : kMsgSetupLoaded, file);
    return true;
}

bool DocumentAutomation::SaveWaitingData()
{
    // With no database open the links are stopped: the stop saves only what an earlier save could not.
    const LinksStop stop = m_host.GetLinks().StopLinks(true);
    return stop.UnsentKept() || Fail(CIdEnqLinkList::kMsgUnsentNotSaved, stop.unsentSaved.GetError().message);
}

bool DocumentAutomation::LoadSetup(const std::string& file) { return LoadSetupFile(file, false); }

bool DocumentAutomation::LoadSiteSetup(const std::string& file) { return LoadSetupFile(file, true); }

bool DocumentAutomation::SetEventLogFile(const std::string& file)
{
    Begin();
    if (m_document.IsDatabaseOpen()) return Fail(kMsgAlreadyOpen);
    // The log is opened as each line is written to it; one that cannot be opened now (no name, a
    // folder, a place this user cannot write) would lose every line in silence.
    if (!LogFile::Open(m_frame.FileSystem(), file, LogFile::Mode::AppendOrCreate)) return Fail(kMsgFileOpenError);
    m_frame.EventLog().LogFile = file;
    return true;
}

bool DocumentAutomation::LoadBatch(const std::string& file, std::int16_t send)
{
    Begin();
    if (!CheckNotBatchMode() || !CheckDatabase()) return false;
    // Department sections open their departments' databases; the script's next calls belong to the
    // database it opened, in its department.
    const std::string opened = m_document.GetDatabase().GetPath();
    const std::uint16_t department = m_frame.Departments().GetCurrentId();
    const MessageId result = m_services.LoadBatch(m_document, file, send != 0);
    if (!ReturnToDatabase(opened, department)) return false;
    // Loaded, but the send did not reach every scale: which, and why, as the send described it.
    return result == kMsgCommsError ? FailComms() : Outcome(result);
}

bool DocumentAutomation::ReturnToDatabase(const std::string& path, std::uint16_t department)
{
    if (!m_document.OpenDatabaseFile(path)) {
        const std::string& reason = m_document.GetOpenFailureText();
        std::string text = reason.empty() ? std::string(GetMessageText(kMsgFileOpenError)) : reason;
        // The links ran on the script's database: no link goes on with none behind it, and what waits
        // for its scales is where that database's next open takes it up.
        if (const Result<void> kept = StopLinksKeepingWaitingData(path); !kept) text += "\n" + kept.GetError().message;
        return Fail(kMsgFileOpenError, std::move(text));
    }
    m_frame.Departments().SetCurrent(department);
    return true;
}

Result<void> DocumentAutomation::StopLinksKeepingWaitingData(const std::string& databasePath)
{
    CIdEnqLinkList& links = m_host.GetLinks();
    const LinksStop stop = links.StopLinks(false);
    m_host.SetLinksStarted(false);
    if (!stop.wasStarted) return {};
    links.LogUnsentPlus(m_frame.EventLog());
    Result<void> saved = links.SaveUnsentData(CIdEnqLinkList::GetUnsentDataPath(databasePath));
    if (!saved) m_frame.EventLog().WriteEvent(EventGeneral, saved.GetError().message);
    return saved;
}

bool DocumentAutomation::StartSale(const std::string& sale)
{
    Begin();
    if (!CheckNotBatchMode() || !CheckDatabase()) return false;
    return Outcome(m_services.StartSale(m_document, sale));
}

bool DocumentAutomation::EndSale(const std::string& sale)
{
    Begin();
    if (!CheckNotBatchMode() || !CheckDatabase()) return false;
    return Outcome(m_services.EndSale(m_document, sale));
}

bool DocumentAutomation::ImportSales(const std::string& file, const std::string& secondFile)
{
    Begin();
    // The sales' timers run on the open database, and their old prices come from it.
    if (!CheckDatabase()) return false;
    const MessageId result = m_services.ImportSales(m_document, file, secondFile, m_showErrors);
    return result == 0 || FailWithImportText(result);
}

bool DocumentAutomation::IsKnownZone(std::int32_t zone) const
{
    return zone <= 0 || m_frame.PriceZones().IsDefined(static_cast<std::uint16_t>(zone));
}

bool DocumentAutomation::ChangePrice(std::int32_t pluNumber, std::int32_t price, std::int32_t zone)
{
    Begin();
    if (!CheckDatabase()) return false;
    // A price is never negative; a zone number larger than a zone can be would wrap onto another, and
    // one the site does not define has no scales to send to.
    if (price < 0 || zone > std::numeric_limits<std::uint16_t>::max() || !IsKnownZone(zone))
        return Fail(kMsgInvalidParameter);
    CPluDefTb* plus = m_document.GetPluTable();
    if (pluNumber < 0 || plus == nullptr || plus->FindRecord(static_cast<std::uint32_t>(pluNumber)) == nullptr)
        return Fail(kMsgNoSuchRecord);
    // A price the field does not hold would be stored, then refused by every scale.
    if (const std::optional<std::string> refusal = PriceRefusal(*plus, price))
        return Fail(kMsgInvalidParameter, *refusal);
    const auto number = static_cast<std::uint32_t>(pluNumber);
    const std::uint16_t shownZone =
        zone < 0 ? plus->GetRoles().Setup().GetLocalPriceZone() : static_cast<std::uint16_t>(zone);
    const CPluDefRec before = ZoneView(*plus, number, shownZone);
    bool stored = false;
    const bool sent = plus->ChangePrice(number, price, zone, true, m_showErrors, &stored);
    // The database refused the price (its PLU number switched off, a write that failed): nothing was
    // stored, and so nothing sent.
    if (!stored) return FailNotStored();
    // Logged as a user's price change is, once the price is stored, whether or not the send went.
    if (price != before.Get(PluCol::UnitPrice))
        LogPriceChange(*plus, kMsgPriceChange, before, price, 0, shownZone, false);
    // A send that failed says what the scales did not take.
    return sent || FailComms();
}

bool DocumentAutomation::AddRecords(std::int32_t tableType, const std::string& titles, const std::string& data)
{
    Begin();
    m_failedPlus.clear();
    // A refusal that left ErrorCode 0 would read as success to a client that looks at the code.
    if (!m_frame.IsAusNzNutrition()) return Fail(kMsgNutritionDisabled);
    if (std::ranges::find(kAddableTables, tableType) == kAddableTables.end()) return Fail(kMsgInvalidParameter);
    std::vector<std::uint32_t> failedPlus;
    const MessageId result = m_services.AddRecords(m_document, tableType, titles, data, m_showErrors, failedPlus);
    if (result == 0) return true;
    m_failedPlus = std::move(failedPlus);
    (void)FailChange(result);
    const CAppEventLog& log = m_frame.EventLog();
    log.WriteEvent(EventGeneral, "Error ading records using AddRecords( ) : " + m_errorText);
    log.WriteEvent(EventContinuation, titles);
    log.WriteEvent(EventContinuation, data);
    return false;
}

MessageId UnbuiltAutomationServices::SendToOtherMakersScales(CVrn3Doc& document, std::int32_t from, std::int32_t to,
                                                            bool showErrors)
{
    if (from < 0 || to < 0) return kMsgInvalidParameter;
    return document.SendOrlanPlus(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to), showErrors);
}

}  // namespace varnel
