// The run of a text import: dispatch, opening, the columns, the lines and the end of the run.
#include "tools/TextImportEngine.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "comms/filelink/FileLinkMessages.h"
#include "comms/idenq/IdEnqMessages.h"
#include "comms/manager/TextImportLog.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/site/MainFrame.h"
#include "db/store/StoreFailure.h"
#include "db/store/StoreTransaction.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/AppEventLog.h"
#include "tools/DataTypeNumbers.h"
#include "tools/FieldCutters.h"
#include "tools/FreshOwlHandOver.h"
#include "tools/SchedOpSite.h"
#include "tools/ToolMessages.h"

namespace varnel {
namespace {

constexpr MessageId kNoChanges = 61353;
constexpr MessageId kNumberedOutsideRange = 31475;
constexpr MessageId kImportStarted = 20545;
constexpr MessageId kImportEnded = 20546;
constexpr MessageId kImportCounts = 20566;
constexpr MessageId kImportCountUnsettled = 91078;
constexpr MessageId kCampaignPlusNotSent = 61369;
constexpr std::uint16_t kKeyboards = 12;

// A format that a setup of a later version may know but this one does not.
bool IsKnownFormat(const CTextImport& definition) { return definition.m_format <= CTextImport::FreshOwl; }

// The definition's file, or the one chosen now; none when none was chosen.
std::optional<std::string> ChooseFile(const CTextImport& definition, bool interactive)
{
    // When the file is not chosen at run time, the definition's file name is used as it stands, in
    // an unattended run too.
    if (definition.m_selectAtRunTime == 0) return definition.m_fileName;
    // Without a user to ask, no file can be chosen, and Run then ends with kMsgFileOpenError.
    if (!interactive) return std::nullopt;
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.title = "Import from Text File";
    request.defaultExtension = "txt";
    request.filter = CTextImport::kFileFilter;
    return AskFileName(request);
}

}  // namespace

MessageId CTextImport::Import(CVrn3Doc& document, bool showErrors, const TextImportContext& context)
{
    // The results of the last run are cleared first, so a run that fails before setting them
    // reports none of the earlier text, stamp or refusals.
    m_failureText.clear();
    m_resultStamp.clear();
    m_refusedRecords = false;
    MessageId result = 0;
    // PLU files of the FreshOwl format go to an importer from the registered maker. Other FreshOwl
    // files pass IsKnownFormat and reach the engine below.
    if (m_format == FreshOwl && m_fileType == datatype::kPlu) {
        const FreshOwlImportMaker maker = GetFreshOwlImportMaker();
        if (maker == nullptr) {
            result = kMsgFormatNotSupported;
        } else {
            const std::unique_ptr<IFreshOwlImport> importer = maker();
            result = importer->Import(document, *this, context, showErrors);
            m_resultStamp = importer->GetResultStamp();
        }
    } else if (!IsKnownFormat(*this)) {
        // A format number above FreshOwl is refused before any file is opened.
        result = kMsgInvalidParameter;
    } else {
        // The engine lives for this run only; its last argument tells it the format is Mizu.
        TextImportEngine engine(*this, document, context, m_format == Mizu);
        result = engine.Run(showErrors);
        m_failureText = engine.GetFailureText();
        m_refusedRecords = engine.HasRefusedRecords();
    }
    // A failure that brought no text of its own gets the message text of its number.
    if (result != 0 && m_failureText.empty()) m_failureText = GetMessageText(result);
    return result;
}

// The definition's format and file type fix every flag once; the separator is a tab only for the
// tab-delimited format and a comma for each other.
TextImportEngine::TextImportEngine(const CTextImport& definition, CVrn3Doc& document, const TextImportContext& context,
                                   bool mizu)
    : m_definition(definition), m_document(document), m_context(context), m_frame(*GetMainFrame()), m_mizu(mizu),
      m_priceChanges(definition.m_fileType == datatype::kPriceChanges),
      m_fixed(definition.m_format == CTextImport::SeAsia), m_retailer(definition.m_format == CTextImport::HvSmart),
      m_keyboards(definition.m_fileType == kKeyboards),
      m_separator(definition.m_format == CTextImport::TabDelimited ? '\t' : ','), m_text(m_frame.GetTextRules()),
      m_fieldDefs(m_frame)
{
    const CGeneralSetup& setup = m_frame.GetGeneralSetup();
    m_localZone = setup.GetLocalPriceZone();
    m_headOffice = setup.IsHeadOfficeMode();
    // A context without a current price zone imports into the local zone.
    m_currentZone = context.currentPriceZone.value_or(m_localZone);
    // PLU details are logged only when an event log is given and its LogPluDetails is set.
    m_logPluChanges = context.eventLog != nullptr && context.eventLog->LogPluDetails != 0;
}

MessageId TextImportEngine::Run(bool showErrors)
{
    // Fixed columns are laid out for PLUs and price changes only.
    if (m_fixed && m_definition.m_fileType != datatype::kPlu && !m_priceChanges) return kMsgUnrecognizedFormat;
    // The retailer's records are PLUs and their texts.
    if (m_retailer && m_definition.m_fileType != datatype::kPlu) return kMsgUnrecognizedFormat;
    // A price-change file reads and writes the PLU table; any other file type's number is its
    // table number.
    const std::uint16_t tableNo = m_priceChanges ? CPluDefTb::kTableNo : m_definition.m_fileType;
    // With no database open the table is null, so every file but preset keys ends here with
    // kMsgDatabaseError.
    m_table = m_document.IsDatabaseOpen() ? m_document.GetCachedTable(tableNo) : nullptr;
    // Preset keys go into the keyboard list, not into a table.
    if (m_keyboards) m_table = nullptr;
    else if (m_table == nullptr) return kMsgDatabaseError;
    if (m_table != nullptr) {
        // The scale table, PLU table, price zones and POS code index stay null or empty unless the
        // table is of that kind; later steps test them before use.
        m_scaleTable = m_table->IsScaleDataTable() ? dynamic_cast<CDBComTb*>(m_table) : nullptr;
        m_plus = dynamic_cast<CPluDefTb*>(m_table);
        m_zones = m_plus != nullptr ? m_plus->GetPriceZoneTable() : nullptr;
        if (m_plus != nullptr) m_posCodes.emplace(*m_plus);
        m_descField = m_table->FindField("Desc");
        m_labelWidthField = m_table->FindField("LabelWidth");
    }

    std::optional<std::string> path = ChooseFile(m_definition, showErrors);
    // A user who cancels the choice ends the run with 0, before Finish, so no event is written;
    // unattended, no file is a file open error.
    if (!path) return showErrors ? 0 : kMsgFileOpenError;
    m_path = std::move(*path);
    Result<std::unique_ptr<IFile>> opened = RealFileSystem().Open(m_path, FileAccess::Read);
    if (!opened) return kMsgFileOpenError;
    m_file = std::move(opened.Value());
    m_frame.WriteEvent(EventImport, FormatMessage(kImportStarted, m_path.c_str()));
    // The invalid record flag is reset after the file opens, so Finish counts only the refusals of
    // this run.
    m_frame.SetInvalidRecordFlag(0);

    MessageId result = 0;
    {
        // The wait cursor while the file is read: the send shows its own progress, the messages at the
        // end the arrow.
        const SchedOpBusy busy(GetSchedOpSite());
        result = m_keyboards ? ImportPresetKeys() : ImportIntoTable();
        // The file is closed inside the busy scope, before Finish sends and shows its messages.
        m_file.reset();
    }
    return Finish(result, showErrors);
}

MessageId TextImportEngine::ImportIntoTable()
{
    StoreTransaction transaction(m_document.GetDatabase());
    MessageId result = transaction.Begun() ? 0 : kMsgDatabaseError;
    // Each step runs only while the result is still 0; the retailer format reads its own tagged
    // records and needs no columns.
    if (result == 0 && m_retailer) result = ImportRetailerFile();
    if (result == 0 && !m_retailer) result = ReadColumns();
    if (result == 0 && !m_retailer) result = ImportLines();
    // What was stored before a failure stays, and goes to the scales at the end of the run.
    if (!transaction.Commit()) {
        // Rolled back: nothing of the run is stored, so nothing goes to the scales or counts as imported.
        m_sends.Clear();
        // When the database closed after the failed commit, the records counted so far are
        // reported as unsettled instead of imported.
        if (!m_document.GetDatabase().IsOpen()) m_unsettled = m_imported;
        m_imported = 0;
        // A failed commit turns a good run into a database error; an earlier failure keeps its own
        // message.
        if (result == 0) result = kMsgDatabaseError;
    }
    return result;
}

MessageId TextImportEngine::LineReadFailure(ImportLineRead read)
{
    if (read == ImportLineRead::LineTooLong) {
        m_errorText = FormatMessage(kMsgLineTooLong, static_cast<int>(m_reader.GetLineNumber() + 1));
        m_frame.WriteEvent(EventGeneral, m_errorText);
        return kMsgLineTooLong;
    }
    // Any read failure but an overlong line is reported as a file open error, with no event
    // written.
    return kMsgFileOpenError;
}

MessageId TextImportEngine::ReadColumns()
{
    FieldListRequest request;
    request.dataType = m_definition.m_fileType;
    request.fixedFormat = m_fixed;
    request.priceZone = m_definition.m_includesPriceZone != 0;
    // A description written line by line is the definition's description format 1.
    request.lineByLine = m_definition.m_descFormat == 1;
    request.wideMessage7 = m_frame.GetGeneralSetup().m_maxExMessageNo > kWideMessageNumbers;
    const auto defaultColumns = [&] {
        return ColumnsOfFieldList(BuildFieldList(request, *m_table, m_frame.GetFieldDefMap(FieldDefMap::Plu)));
    };
    // A fixed-column file has no header: its layout is the export's.
    if (m_fixed) {
        m_columns = defaultColumns();
        return 0;
    }
    const ImportLineRead read = m_reader.ReadLine(*m_file, m_line, TextImportLineReader::kMaxLine, m_text.chars);
    // An empty file leaves m_columns empty, so ImportLines imports nothing.
    if (read == ImportLineRead::EndOfFile) return 0;
    if (read != ImportLineRead::Line) return LineReadFailure(read);
    // A header line is used up here, and the data starts with the next line.
    if (std::optional<ImportColumns> header = ReadHeaderColumns(m_line, m_separator, *m_table, m_text.chars)) {
        m_columns = std::move(*header);
        return 0;
    }
    // No header: the lines are the table's fields in the export's order, from the first line on.
    m_columns = defaultColumns();
    // The first line was data, so the file is read again from its start.
    return m_reader.Rewind(*m_file) ? 0 : kMsgFileOpenError;
}

MessageId TextImportEngine::ImportLines()
{
    // No columns, from an empty file or an empty field list, means nothing to import.
    if (m_columns.columns.empty()) return 0;
    for (;;) {
        const ImportLineRead read = m_reader.ReadLine(*m_file, m_line, TextImportLineReader::kMaxLine, m_text.chars);
        if (read == ImportLineRead::EndOfFile) return 0;
        if (read != ImportLineRead::Line) return LineReadFailure(read);
        // The first line that fails ends the import; lines stored before it stay, since the
        // transaction is committed after a failure too.
        if (const MessageId result = ImportLine(m_line); result != 0) return result;
    }
}

MessageId TextImportEngine::Finish(MessageId result, bool showErrors)
{
    // Refused numbers are taken before the send, whose Communication Center reads the same flag.
    m_refused = m_refused || m_frame.GetInvalidRecordFlag() != 0;
    // The flag is cleared once taken, so the send does not see this run's refusals.
    m_frame.SetInvalidRecordFlag(0);
    const bool sending = m_definition.m_sendToScales != 0;
    std::size_t sent = 0;
    if (sending && !m_sends.IsEmpty()) {
        IDocument& sender = m_context.sendTo != nullptr ? *m_context.sendTo : m_document;
        const MessageId sendResult = sender.SendDataNow(datatype::kPlu, showErrors, m_sends.ToRequests(), nullptr);
        // After a communication error the queued records still count as sent, while the result
        // carries the error.
        if (sendResult == 0 || sendResult == kMsgCommsError) sent = m_sends.GetCount();
        // An earlier failure keeps its message over the send's.
        if (result == 0) result = sendResult;
    }
    if (showErrors && (result == 0 || result == kMsgCommsError)) {
        const bool campaignPlus = m_definition.m_fileType == datatype::kCampaignPlu;
        if (sending && campaignPlus) (void)ShowMessage(kCampaignPlusNotSent, MessageButtons::Ok, MessageIcon::Information);
        // "No changes" is shown only when sending was on, the file held neither campaign PLUs nor
        // preset keys, and no record was queued; otherwise the import is reported completed.
        const bool nothingSent = sending && !campaignPlus && !m_keyboards && m_sends.IsEmpty();
        (void)ShowMessage(nothingSent ? kNoChanges : kMsgImportCompleted, MessageButtons::Ok,
                          MessageIcon::Information);
    }

    const std::string database = m_document.GetPathName();
    m_frame.WriteEvent(EventImport, FormatMessage(kImportEnded, m_path.c_str(), database.c_str()));
    // With unsettled records their count replaces the imported and sent counts in the log.
    m_frame.WriteEvent(EventContinuation,
                       m_unsettled
                           ? FormatMessage(kImportCountUnsettled, static_cast<int>(*m_unsettled))
                           : FormatMessage(kImportCounts, static_cast<int>(m_imported), static_cast<int>(sent)));
    // The text import log is written only when records were sent and both an event log and links
    // are given.
    if (sent > 0 && m_context.eventLog != nullptr && m_context.links != nullptr)
        LogTextImport(*m_context.eventLog, *m_context.links, PluLogImport{m_path, database, m_text.chars},
                      static_cast<std::uint32_t>(m_imported), static_cast<std::uint32_t>(sent));
    // Numbering outside a department's range is reported in place of refused records when both
    // happened.
    if (showErrors && m_numberedOutsideRange) (void)ShowMessage(kNumberedOutsideRange);
    else if (showErrors && m_refused) (void)ShowMessage(kMsgRecordsRefused);
    return result;
}

void TextImportEngine::LineRecord::Start(std::uint16_t lineOperation, std::uint16_t lineZone)
{
    // The line's operation and zone start as the definition's and the run's, and the line's own
    // columns may replace them.
    key = 0;
    zone = lineZone;
    operation = lineOperation;
    byPosCode = false;
    tokens.clear();
    descTokens.clear();
}

void TextImportEngine::CutLine(std::string_view line, LineRecord& record) const
{
    // With a description the last column stands for it and is not cut as a field: 5 columns give 4
    // field texts.
    const std::size_t fieldColumns = m_columns.columns.size() - (m_columns.HasDescription() ? 1 : 0);
    if (m_fixed) {
        for (std::size_t column = 0; column < fieldColumns; ++column)
            record.tokens.push_back(GetFixedField(m_columns.columns[column].fixed, line, m_text.chars));
        // The description's blocks keep their blanks: a block's place decides what each byte is.
        if (m_columns.HasDescription())
            record.descTokens.push_back(line.substr(std::min(m_columns.columns.back().fixed.start, line.size())));
        return;
    }
    TokenCursor rest(line);
    for (std::size_t column = 0; column < fieldColumns; ++column) {
        const std::optional<std::string_view> token = NextToken(rest, m_separator, m_text.chars);
        // A line with fewer texts than columns stops early here.
        if (!token) break;
        record.tokens.push_back(*token);
    }
    if (m_columns.HasDescription())
        while (const std::optional<std::string_view> token = NextToken(rest, m_separator, m_text.chars))
            record.descTokens.push_back(*token);
    // Missing columns are padded with empty texts, so tokens can be indexed by any field column: 4
    // columns and a line of 2 texts leave 2 empty ones.
    record.tokens.resize(fieldColumns);
}

MessageId TextImportEngine::ImportLine(std::string_view line)
{
    const bool deletions = m_definition.m_operation == CTextImport::Deletions;
    // A fixed-column line, as a deletion, begins with its key.
    if (!IsImportableLine(line, m_separator, m_columns.HasOperation(), deletions || m_fixed))
        return kMsgUnrecognizedFormat;

    LineRecord& record = m_lineRecord;
    record.Start(m_definition.m_operation, m_currentZone);
    CutLine(line, record);

    std::size_t keyColumn = 0;
    if (m_columns.HasOperation()) {
        keyColumn = 1;
        const std::string_view operation = record.tokens[0];
        // Only the first character of the operation column counts, in either case; the key column
        // then moves to 1.
        switch (operation.empty() ? '\0' : operation.front()) {
        case 'A': case 'a': record.operation = CTextImport::Additions; break;
        case 'U': case 'u': record.operation = CTextImport::Updates; break;
        case 'D': case 'd': record.operation = CTextImport::Deletions; break;
        default: return kMsgUnrecognizedFormat;
        }
    }
    // The key text is read as "%ld" reads it, so "123abc" gives 123.
    const std::optional<long long> number = ReadLeadingNumber(record.tokens[keyColumn]);
    if (!number) return kMsgUnrecognizedFormat;
    // RecordKey may replace the number with an assigned PLU, the PLU of a POS code or a campaign
    // line's key.
    const std::optional<long long> resolved = RecordKey(record, *number);
    if (!resolved) return kMsgUnrecognizedFormat;
    const long long key = *resolved;
    for (std::size_t column = 0; column < record.tokens.size(); ++column) {
        if (m_columns.columns[column].kind != ImportColumn::Kind::PriceZone) continue;
        const std::optional<long long> zone = ReadLeadingNumber(record.tokens[column]);
        // Each price zone column must read as 0 to 65535; with several, the last sets the zone.
        if (!zone || *zone < 0 || *zone > 0xFFFF) return kMsgUnrecognizedFormat;
        record.zone = static_cast<std::uint16_t>(*zone);
    }

    // A negative key from RecordKey fails the range check; a refused key marks the run but returns
    // 0, so the rest of the file still imports.
    const bool keyAllowed = key >= 0 && key <= 0xFFFFFFFF &&
                            (m_plus != nullptr ? m_plus->CheckPluAllowed(static_cast<std::uint32_t>(key))
                                               : m_table->IsKeyAllowed(static_cast<std::uint32_t>(key)));
    if (!keyAllowed) {
        m_refused = true;
        return 0;
    }
    record.key = static_cast<std::uint32_t>(key);
    // Another store's zone is not this store's business.
    if (record.zone != m_localZone && !m_headOffice) return 0;
    if (m_priceChanges) return m_plus != nullptr ? ChangePrices(record) : kMsgDatabaseError;
    return record.operation == CTextImport::Deletions ? DeleteRecord(record) : WriteRecord(record);
}

}  // namespace varnel
