// The run of a database import: the source, the tables in their order, the messages, the price
// changes and the end of the run (the PLUs are in DbImportPlus.cpp).
#include "tools/DbImportRun.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/plu/PriceChangeLog.h"
#include "db/site/MainFrame.h"
#include "db/store/StoreFailure.h"
#include "db/store/StoreTransaction.h"
#include "db/text/ScaleFontList.h"
#include "platform/Odbc.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "scaledata/ExMsgTb.h"
#include "settings/AppEventLog.h"
#include "tools/DbImportDesc.h"
#include "tools/DbImportTables.h"
#include "tools/SchedOpSite.h"
#include "tools/ToolMessages.h"

namespace varnel {

using namespace dbimport;

namespace {

// Of these remarks, kNumbersRefused, kRowsRefused and kNullRows also join the closing message; the
// others go to the event log only.
constexpr MessageId kNumbersRefused = 90920;
constexpr MessageId kColumnsMissing = 90921;
constexpr MessageId kNullValues = 90922;
constexpr MessageId kTextsCut = 90923;
constexpr MessageId kRowsRefused = 90924;
constexpr MessageId kNullRows = 90926;
// A price change of this type sets the markdown price and flag; every other type sets the unit
// price.
constexpr std::uint16_t kMarkdownType = 1;

std::span<const std::uint8_t> DataOf(const CDBRecord& row) { return {row.GetData(), row.GetDataRoom()}; }

// The first of those places in the row whose value the source left NULL.
const DBFieldDef* FirstNullAt(const NullFields& nulls, std::initializer_list<std::uint16_t> offsets)
{
    // Offsets are tried in the order given, so the caller's order decides which column is named in
    // the log.
    for (const std::uint16_t offset : offsets)
        if (const DBFieldDef* null = nulls.At(offset)) return null;
    return nullptr;
}

}  // namespace

MessageId CDbImport::Import(CVrn3Doc& document, bool showErrors, const DbImportContext& context)
{
    // Each call builds a fresh run, so counts, remarks and queued sends never carry over from one
    // import to the next.
    return DbImportRun(*this, document, context).Run(showErrors);
}

DbImportRun::DbImportRun(const CDbImport& definition, CVrn3Doc& document, const DbImportContext& context)
    : m_definition(definition), m_document(document), m_context(context), m_frame(*GetMainFrame()),
      m_text(m_frame.GetTextRules()), m_source(context.odbc != nullptr ? *context.odbc : SystemOdbc())
{
    const CGeneralSetup& setup = m_frame.GetGeneralSetup();
    m_headOffice = setup.IsHeadOfficeMode();
    // A zone given in the context wins; otherwise the general setup's local zone is used.
    m_currentZone = context.currentPriceZone.value_or(setup.GetLocalPriceZone());
}

MessageId DbImportRun::Run(bool showErrors)
{
    // This object lives until Run returns, so it covers the send and the closing message in Finish
    // as well.
    const SchedOpBusy busy(GetSchedOpSite());
    // The tables of the kinds switched on.
    const std::pair<bool, std::uint16_t> kinds[] = {
        {m_definition.m_importPlus != 0, CPluImportTb::kTableNo},
        {m_definition.m_importCoupons != 0, CExMsgImportTb::kCoupons},
        {m_definition.m_importExtraMessages != 0, CExMsgImportTb::kExtraMessages},
        {m_definition.m_importPriceChanges != 0, CPriceCngImportTb::kTableNo},
    };
    // The result is ignored; a table the source then cannot supply is passed over by ImportTable
    // as done.
    for (const auto& [on, tableNo] : kinds)
        if (on) (void)m_source.EnsureTable(tableNo);

    const bool odbc = m_definition.m_useOdbc != 0;
    // With ODBC on and no connect string, "ODBC;" is passed. Without ODBC the connect string is
    // empty and the database file is given instead.
    const std::string connect = !odbc ? std::string() : m_definition.m_connect.empty() ? "ODBC;" : m_definition.m_connect;
    if (!m_source.OpenSource(connect, odbc ? std::string() : m_definition.m_mdbFile)) {
        const std::string& text = m_source.GetLastErrorText();
        // Unattended runs have only the log to say which table or column refused the source.
        if (!text.empty()) m_frame.WriteEvent(EventGeneral, text);
        // An attended run shows the source's own words when it gave any, otherwise the generic
        // message.
        if (showErrors) {
            if (text.empty()) (void)ShowMessage(kMsgCannotLoadDatabase);
            else (void)ShowMessageText(text);
        }
        // This returns before Finish, so nothing is sent and no closing message appears.
        return kMsgCannotLoadDatabase;
    }
    // Going through Finish lets an attended run show the database error.
    if (!m_document.IsDatabaseOpen()) return Finish(kMsgDatabaseError, showErrors);

    StoreTransaction transaction(m_document.GetDatabase());
    // If the transaction did not begin, no table is read, because each one runs only while result
    // is 0.
    MessageId result = transaction.Begun() ? 0 : kMsgDatabaseError;
    // Price changes come after the PLUs, so they find the PLUs added earlier in the same run.
    const std::pair<std::uint16_t, RowTaker> order[] = {
        {CExMsgImportTb::kCoupons, &DbImportRun::TakeMessage},
        {CExMsgImportTb::kExtraMessages, &DbImportRun::TakeMessage},
        {CPluImportTb::kTableNo, &DbImportRun::TakePlu},
        {CPriceCngImportTb::kTableNo, &DbImportRun::TakePriceChange},
    };
    for (const auto& [tableNo, take] : order)
        if (result == 0 && !ImportTable(tableNo, take)) result = kMsgDatabaseError;
    // The source is closed before the commit, whether or not a table failed.
    m_source.CloseSource();
    // What was stored before a failure stays, and goes to the scales below.
    if (!transaction.Commit()) {
        // A failed commit empties the queue, so nothing is sent, whereas the rows stored before a
        // table failure are still sent.
        m_sends.Clear();
        result = kMsgDatabaseError;
    }
    return Finish(result, showErrors);
}

bool DbImportRun::ImportTable(std::uint16_t tableNo, RowTaker take)
{
    CObjDBTable* source = m_source.GetTable(tableNo);
    // A table the source lacks counts as done, not as a failure.
    if (source == nullptr) return true;
    // Price changes write into the PLU table, so they use its cached table.
    CObjDBTable* destination = m_document.GetCachedTable(tableNo == CPriceCngImportTb::kTableNo ? CPluDefTb::kTableNo
                                                                                                 : tableNo);
    m_messages = dynamic_cast<CExMsgTb*>(destination);
    m_plus = dynamic_cast<CPluDefTb*>(destination);
    // Only the PLU table has price zones, so message tables leave m_zones null.
    m_zones = m_plus != nullptr ? m_plus->GetPriceZoneTable() : nullptr;
    // A destination of neither type fails the whole import.
    if (m_messages == nullptr && m_plus == nullptr) return false;

    // The per-table counters restart so that LogRemarks speaks of this table only; m_count keeps
    // the total for the run.
    m_refusedNumbers = 0;
    m_nullRows = 0;
    m_nullsTaken = 0;
    bool stored = true;
    SourceReadReport report;
    const bool read = m_source.ReadRows(tableNo, m_text.chars, [&](CDBRecord& row, const NullFields& nulls) {
        // The row number used in a NULL report is taken from the read's count as each row arrives.
        m_rowNo = report.rows;
        // After the first store failure, later rows are still read but no longer taken, and the
        // table then reports failure.
        if (stored) stored = (this->*take)(row, nulls);
    }, report);
    // Rows count even when they are refused or skipped, so a source with only refused rows still
    // does not give the no-data message.
    m_count += report.rows;
    LogRemarks(source->GetName(), report);
    // A read failure is logged with the source's text, and the rows taken before it stay.
    if (!read) m_frame.WriteEvent(EventGeneral, m_source.GetLastErrorText());
    return read && stored;
}

void DbImportRun::RefuseNumber(std::uint32_t key)
{
    // The post-increment tests the old count, so only the first refused key is kept for the log
    // line; later ones are only counted.
    if (m_refusedNumbers++ == 0) m_firstRefused = key;
}

bool DbImportRun::TakesNulls(const NullFields& nulls, const DBFieldDef* storedNull)
{
    if (storedNull == nullptr) {
        // A taken row's NULLs add to the kNullValues remark; two taken rows with three NULLs each
        // give 6.
        m_nullsTaken += nulls.Count();
        return true;
    }
    // A false return makes the caller skip the row. Only the first such row's number and column
    // are kept for the remark.
    if (m_nullRows++ == 0) m_firstNull = RowColumnText(m_rowNo, *storedNull);
    return false;
}

void DbImportRun::LogRemarks(const std::string& table, const SourceReadReport& report)
{
    // Each remark appears only when its count is above zero, so a table with nothing to report
    // logs nothing.
    if (!report.missingColumns.empty())
        m_frame.WriteEvent(EventGeneral, FormatMessage(kColumnsMissing, table.c_str(), QuotedNames(report.missingColumns).c_str()));
    if (m_nullsTaken > 0)
        m_frame.WriteEvent(EventGeneral, FormatMessage(kNullValues, static_cast<int>(m_nullsTaken), table.c_str()));
    if (report.cutTexts > 0)
        m_frame.WriteEvent(EventGeneral, FormatMessage(kTextsCut, static_cast<int>(report.cutTexts), table.c_str()));
    if (m_refusedNumbers > 0)
        ReportSkippedRows(FormatMessage(kNumbersRefused, static_cast<int>(m_refusedNumbers), table.c_str(),
                                        static_cast<unsigned long>(m_firstRefused)));
    if (report.refusedRows > 0)
        ReportSkippedRows(FormatMessage(kRowsRefused, static_cast<int>(report.refusedRows), table.c_str(),
                                        report.firstRefusal.c_str()));
    if (m_nullRows > 0)
        ReportSkippedRows(FormatMessage(kNullRows, static_cast<int>(m_nullRows), table.c_str(), m_firstNull.c_str()));
}

void DbImportRun::ReportSkippedRows(const std::string& line)
{
    // Each line goes to the event log and also to the list that Finish appends to the closing
    // message.
    m_frame.WriteEvent(EventGeneral, line);
    m_skippedRows.push_back(line);
}

bool DbImportRun::TakeMessage(CDBRecord& row, const NullFields& nulls)
{
    const std::uint32_t key = row.GetKey();
    // A number the table does not allow is counted, not stored, and the run goes on.
    if (!m_messages->IsKeyAllowed(key)) {
        RefuseNumber(key);
        return true;
    }
    const std::span<const std::uint8_t> data = DataOf(row);
    if (!TakesNulls(nulls, FirstStoredNull(messages::kColumns, data, messages::kLineColumns, nulls))) return true;
    // The lists and their name search show the name: a row without one takes its text's, as the text
    // imports make it.
    CExMsgRec incoming(0);
    incoming.SetLabelWidth(ReadColumn(data, messages::LabelWidth));
    incoming.SetText(BuildDescText(data, messages::kLineColumns, m_frame.GetScaleFontList(), m_text.chars,
                                   CExMsgRec::kTextMax));
    if (const std::string_view name = ReadColumn(data, messages::Name); name.empty())
        incoming.MakeNameFromText(m_text.chars);
    else
        incoming.SetName(name);

    const CObjDBTable::RowChange change(*m_messages);
    CExMsgRec* present = m_messages->FindMessage(key);
    // When the label width, name and text are all the same, the record is not touched, logged or
    // sent.
    if (present != nullptr && present->GetLabelWidth() == incoming.GetLabelWidth() &&
        present->GetName() == incoming.GetName() && present->GetText() == incoming.GetText())
        return true;
    const auto fill = [&](CExMsgRec& message) {
        message.SetLabelWidth(incoming.GetLabelWidth());
        message.SetName(incoming.GetName());
        message.SetText(incoming.GetText());
    };
    if (present == nullptr) {
        // The record is made at the maximum size and then stored with the size its contents need.
        std::unique_ptr<CDBRecord> made = m_messages->CreateRecord(CExMsgRec::kMaxSize);
        auto* message = dynamic_cast<CExMsgRec*>(made.get());
        // If CreateRecord returns a record of another type, the table stops.
        if (message == nullptr) return false;
        message->InitNew(key);
        fill(*message);
        const std::uint16_t size = message->CalcDataSize();
        if (!m_messages->AddRecord(key, size, std::move(made))) return false;
        m_messages->LogRecordAdded(key, kMsgDatabaseImportOperation, {}, true);
    } else {
        CExMsgRec before(0);
        // The old data is copied so it can be restored if the update is refused, keeping the
        // cached record in line with the database.
        before.CopyDataFrom(*present);
        fill(*present);
        if (!m_messages->UpdateRecord(present, present->CalcDataSize())) {
            present->CopyDataFrom(before);
            return false;
        }
        m_messages->LogRecordUpdated(key, kMsgDatabaseImportOperation, {}, true);
    }
    // Every added or changed message is queued; Finish sends the queue only when the definition
    // asks for it.
    m_sends.Queue(ImportSendList::Kind::Send, m_messages->GetTableNo(), key);
    return true;
}

bool DbImportRun::TakePriceChange(CDBRecord& row, const NullFields& nulls)
{
    const std::uint32_t key = row.GetKey();
    const auto* plu = dynamic_cast<const CPluDefRec*>(m_plus->GetRecord(key));
    // A price change for a PLU that is not in the database is dropped without a remark.
    if (plu == nullptr) return true;
    const std::span<const std::uint8_t> data = DataOf(row);
    const bool markdown = ReadColumn(data, price_changes::Type) == kMarkdownType;
    // The flag goes with a markdown price only.
    const DBFieldDef* storedNull = FirstNullAt(nulls, {price_changes::Type.offset, price_changes::PriceZone.offset,
                                                       price_changes::Price.offset});
    // A NULL flag matters only for a markdown; a unit-price change ignores it.
    if (storedNull == nullptr && markdown) storedNull = nulls.At(price_changes::MarkFlag.offset);
    if (!TakesNulls(nulls, storedNull)) return true;
    const std::uint16_t zone = ReadColumn(data, price_changes::PriceZone);
    const std::int32_t price = ReadColumn(data, price_changes::Price);
    PriceZoneEntries entries;
    // Zone 0 uses the PLU's own values. Any other zone loads its entries first, and a failed load
    // stops the table.
    if (zone != 0 && m_zones != nullptr && !m_zones->LoadZoneEntries(key, zone, entries)) return false;
    // The PLU as the zone has it, for the comparison and the log line.
    CPluDefRec shown = *plu;
    for (const std::uint16_t fieldNo : {plufield::kUnitPrice, plufield::kMarkdownPrice, plufield::kMarkdownFlag})
        (void)SetPluFieldValue(shown, fieldNo, GetZoneValue(*plu, entries, fieldNo, zone));
    const bool sending = m_definition.m_sendToScales != 0;

    if (markdown) {
        const std::uint8_t flag = ReadColumn(data, price_changes::MarkFlag);
        // A markdown that matches in both price and flag is skipped, so it is neither logged nor
        // sent.
        if (shown.Get(PluCol::MarkPrice) == price && shown.Get(PluCol::MarkFlag) == flag) return true;
        if (!m_plus->ChangeMarkdownPrice(key, price, zone, flag, false, false)) return false;
        LogPriceChange(*m_plus, kMsgMarkdownPriceChange, shown, price, flag, zone, true);
        if (sending) m_sends.Queue(ImportSendList::Kind::MarkdownChange, CPluDefTb::kTableNo, key);
        return true;
    }
    // The same unit price changes nothing and is not logged.
    if (shown.Get(PluCol::UnitPrice) == price) return true;
    if (!m_plus->ChangePrice(key, price, zone, false, false)) return false;
    LogPriceChange(*m_plus, kMsgPriceChange, shown, price, 0, zone, true);
    if (sending) m_sends.Queue(ImportSendList::Kind::PriceChange, CPluDefTb::kTableNo, key);
    return true;
}

MessageId DbImportRun::Finish(MessageId result, bool showErrors)
{
    // The numbers refused are in the event log; the send's own check must not report them again.
    m_frame.SetInvalidRecordFlag(0);
    // Sending follows any result, including a database error, so whatever was stored still reaches
    // the scales.
    if (m_definition.m_sendToScales != 0 && !m_sends.IsEmpty()) {
        IDocument& sender = m_context.sendTo != nullptr ? *m_context.sendTo : m_document;
        const MessageId sent = sender.SendDataNow(IDocument::kDataType, showErrors, m_sends.ToRequests(), nullptr);
        // An attended send has already shown its own error. Unattended, the send's error becomes
        // the result only when the import itself succeeded.
        if (sent != 0 && !showErrors && result == 0) result = sent;
    }
    // A database error ends with that message alone, without the closing message or the
    // skipped-row lines.
    if (result == kMsgDatabaseError) {
        if (showErrors) (void)ShowMessage(result);
        return result;
    }
    // Shown in every run: unattended, the prompt answers it unseen.
    const MessageId closing = m_count == 0 ? CDbImport::kNoData : kMsgImportCompleted;
    std::string text(GetMessageText(closing));
    // Each skipped-rows line joins the closing text after a blank line.
    for (const std::string& skipped : m_skippedRows) text += "\n\n" + skipped;
    (void)ShowFormattedMessage(closing, text, MessageButtons::Ok, MessageIcon::Information);
    return result;
}

}  // namespace varnel
