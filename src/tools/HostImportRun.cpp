/*
 * Carries one host-file import. Open or Begin checks the document's database, finds the PLU table
 * and starts one StoreTransaction that stays open across files. Importers then read lines and
 * store PLUs, message texts and nutrition records through these methods, which log the change as
 * an import and queue the key in m_sends. A PLU that later lines keep changing can be held in
 * m_held, with its description kept as text, until WriteHeldPlu, the next HoldPlu or Commit writes
 * it. Keys a table does not allow set m_refused instead of failing. Finish commits the
 * transaction, shows any failure, sends the queue through m_sendTo and runs an optional follow-up.
 */
#include "tools/HostImportRun.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "comms/filelink/FileLinkMessages.h"
#include "db/plu/KeptChangeLog.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/site/MainFrame.h"
#include "db/store/StoreFailure.h"
#include "db/store/StoreTransaction.h"
#include "db/text/DbcsString.h"
#include "db/text/ScaleFontList.h"
#include "db/text/WrapDescText.h"
#include "platform/Archive.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "scaledata/ExMsgRec.h"
#include "scaledata/NutritionTb.h"
#include "tools/ArchiveExchange.h"
#include "tools/DataTypeNumbers.h"
#include "tools/TextImportEngine.h"
#include "tools/ToolMessages.h"

#include <span>
#include <utility>

namespace varnel {
namespace {


constexpr std::uint16_t kArchiveWord = 100;

// A standard-layout row keeps the serving texts and the contents per serve of the panel's values.
StandardNutrition AsStandardNutrition(const PanelNutrition& panel)
{
    StandardNutrition standard = CNutritionRec().GetValues();
    standard.plu = panel.plu;
    standard.serveSize = panel.serveSize;
    standard.serveCont = panel.serveCont;
    for (std::size_t n = 0; n < kNutrients; ++n) {
        // An empty per-serve value leaves the default content and unit in place instead of
        // blanking them.
        if (panel.nutrients[n].perServe.empty()) continue;
        standard.nutrients[n].content = panel.nutrients[n].perServe;
        standard.nutrients[n].unit = panel.nutrients[n].unitServe;
    }
    return standard;
}

}  // namespace

void ExchangeHostImportDefinition(CArchive& ar, CTextImport& definition)
{
    // Calls the base-class Serialize directly, so the archive holds exactly the text import
    // definition followed by one word.
    definition.CTextImport::Serialize(ar);
    // When storing, the word written is kArchiveWord; when loading, whatever Exchange reads lands
    // in this local and is dropped.
    std::uint16_t word = kArchiveWord;
    Exchange(ar, word);
}

// m_sendTo falls back to the document itself when no target is given; m_text is a copy of the
// frame's text rules taken when the run is constructed.
HostImportRun::HostImportRun(CVrn3Doc& document, IDocument* sendTo)
    : m_document(document), m_sendTo(sendTo != nullptr ? *sendTo : document), m_frame(*GetMainFrame()), m_text(m_frame.GetTextRules()), m_file(RealFileSystem())
{
}

HostImportRun::~HostImportRun() = default;

const CGeneralSetup& HostImportRun::Setup() const { return m_frame.GetGeneralSetup(); }

MessageId HostImportRun::Open(const std::string& path)
{
    if (!m_document.IsDatabaseOpen()) return kMsgNoDatabaseOpen;
    // Closing first lets one run read several files in turn, all inside the transaction begun by
    // the first Open.
    m_file.Close();
    if (!m_file.Open(path)) return kMsgFileOpenError;
    return Begin();
}

MessageId HostImportRun::Begin()
{
    if (!m_document.IsDatabaseOpen()) return kMsgNoDatabaseOpen;
    m_plus = dynamic_cast<CPluDefTb*>(m_document.GetCachedTable(CPluDefTb::kTableNo));
    if (m_plus == nullptr) return kMsgDatabaseError;
    // The transaction is created only once per run, so later Opens and Begins join it.
    if (m_transaction == nullptr) m_transaction = std::make_unique<StoreTransaction>(m_document.GetDatabase());
    return m_transaction->Begun() ? 0 : kMsgDatabaseError;
}

MessageId HostImportRun::EndOfLines()
{
    switch (m_file.GetState()) {
    case CLineFile::State::Reading:
    case CLineFile::State::EndOfFile: return 0;
    case CLineFile::State::LineTooLong:
        m_failureText = FormatMessage(kMsgLineTooLong, static_cast<int>(m_file.GetLineNumber() + 1));
        return kMsgLineTooLong;
    // A read failure, and any state not listed, falls through to the file-open error below.
    case CLineFile::State::ReadFailed: break;
    }
    return kMsgFileOpenError;
}

char HostImportRun::DefaultLineFont(std::uint16_t table, std::size_t line) const
{
    const auto number = static_cast<std::uint16_t>(std::min<std::size_t>(line, CDefLineFont::kLines - 1));
    return static_cast<char>(m_frame.GetScaleFontList().GetDefaultLineCode(m_frame.GetDefLineFont(), table, number));
}

void HostImportRun::AppendLine(std::string& text, char font, std::uint16_t labelWidth, std::size_t limit,
                               std::string_view line)
{
    // Nothing more is added once the text is within one byte of the limit: with a limit of 150 and
    // 149 bytes already present, 149 + 1 >= 150 and the line is dropped.
    if (text.size() + 1 >= limit) return;
    const DescLayoutRules layout{m_text, m_frame.GetScaleFontList(), Setup().m_labelWidth60mmDots};
    // room is the number of bytes still allowed; WrapDescText lays the line out into that many
    // bytes of m_layout and returns how many it used.
    const std::size_t room = limit - text.size();
    // The line is laid out in room of the run's own, which grows once rather than for every line.
    if (m_layout.size() < room) m_layout.resize(room);
    const std::size_t written =
        WrapDescText(font, labelWidth, room, std::span(m_layout).first(room), line, layout);
    text.append(m_layout, 0, written);
}

bool HostImportRun::DeletePlu(std::uint32_t plu)
{
    const CObjDBTable::RowChange change(*m_plus);
    if (CDBRecord* present = m_plus->GetRecord(plu)) {
        CPluPriceZoneTb* zones = m_plus->GetPriceZoneTable();
        // Either failure returns false before anything is logged or queued.
        if (!m_plus->DeleteRecord(present) || (zones != nullptr && !zones->DeletePlu(plu))) return false;
        m_plus->LogRecordDeleted(plu, kMsgImportOperation, true);
    }
    // The delete is queued even when the PLU was absent, so it reaches the scales either way.
    m_sends.Queue(ImportSendList::Kind::Delete, CPluDefTb::kTableNo, plu);
    return true;
}

std::unique_ptr<CPluDefRec> HostImportRun::WorkingPlu(std::uint32_t plu, std::size_t room) const
{
    auto work = std::make_unique<CPluDefRec>(room);
    // An existing row's data is copied in, so the table changes only when the copy is stored; a
    // new number gets the table's defaults instead.
    if (const auto* present = dynamic_cast<const CPluDefRec*>(m_plus->GetRecord(plu))) work->CopyDataFrom(*present);
    else m_plus->InitNewPlu(plu, *work);
    return work;
}

bool HostImportRun::StorePluCopy(std::uint32_t plu, std::unique_ptr<CPluDefRec> work)
{
    auto* present = dynamic_cast<CPluDefRec*>(m_plus->GetRecord(plu));
    if (present == nullptr) return StorePlu(plu, std::move(work));
    // Rewriting in place goes through RewritePlu, so the change is logged as an update and queued.
    return RewritePlu(*present, [&work](CPluDefRec& row) { row.CopyDataFrom(*work); });
}

bool HostImportRun::StorePlu(std::uint32_t plu, std::unique_ptr<CPluDefRec> made)
{
    if (!AddPluRow(plu, std::move(made))) return false;
    NotePluStored(plu, true);
    return true;
}

bool HostImportRun::RewritePlu(CPluDefRec& row, const PluChange& change)
{
    if (!UpdatePluRow(row, change)) return false;
    NotePluStored(row.GetKey(), false);
    return true;
}

bool HostImportRun::AddPluRow(std::uint32_t plu, std::unique_ptr<CPluDefRec> made)
{
    const CObjDBTable::RowChange change(*m_plus);
    // The PLU number column is set from the key before the size is taken, so the stored row
    // carries its own number.
    made->Set(PluCol::PluNo1, static_cast<std::int32_t>(plu));
    const std::uint16_t size = StoredSizeOf(*made);
    CPluPriceZoneTb* zones = m_plus->GetPriceZoneTable();
    // Price-zone rows left under this number are cleared before the add; if the zone table cannot
    // be cleared, the add does not happen.
    return (zones == nullptr || zones->DeletePlu(plu)) && m_plus->AddPlu(plu, size, std::move(made));
}

bool HostImportRun::UpdatePluRow(CPluDefRec& row, const PluChange& change)
{
    // A full copy taken before change runs lets a refused UpdatePlu restore the row exactly.
    const CPluDefRec before = row;
    const CObjDBTable::RowChange rowChange(*m_plus);
    change(row);
    if (m_plus->UpdatePlu(row, StoredSizeOf(row))) return true;
    // Memory would keep, and the links send, a change the file does not hold.
    row.CopyDataFrom(before);
    return false;
}

void HostImportRun::NotePluStored(std::uint32_t plu, bool added)
{
    if (added) m_plus->LogRecordAdded(plu, kMsgImportOperation, {}, true);
    else m_plus->LogRecordUpdated(plu, kMsgImportOperation, {}, true);
    QueueSend(CPluDefTb::kTableNo, plu);
}

bool HostImportRun::HoldPlu(std::uint32_t plu, std::unique_ptr<CPluDefRec> work)
{
    // The previously held PLU is written first; a failure is reported through the return value,
    // but the new PLU is held regardless.
    const bool written = WriteHeldPlu();
    // The description is taken out as text so that appended lines can be laid out without touching
    // the row until it is written.
    m_heldDesc.assign(work->GetDesc());
    m_held = std::move(work);
    m_heldKey = plu;
    return written;
}

void HostImportRun::AppendToHeldDesc(char font, std::string_view line, bool restart)
{
    if (restart) m_heldDesc.clear();
    // Uses the held row's label width, so a PLU must be held (HoldPlu) before lines are appended.
    AppendLine(m_heldDesc, font, m_held->Get(PluCol::LabelWidth), kDescLimit, line);
    // What the row would keep of it.
    m_heldDesc.resize(DbcsLeft(m_heldDesc, kPluDescMax, m_text.chars).size());
}

void HostImportRun::NoteHeldPluChanged(bool added)
{
    // Only the first note counts: a PLU noted as added and then changed again is still logged
    // once, as added.
    if (!m_heldChange) m_heldChange = added ? HeldChange::Added : HeldChange::Updated;
}

bool HostImportRun::WriteHeldPlu()
{
    // The noted change is cleared even when nothing is held, so a note never carries over to the
    // next held PLU.
    const std::optional<HeldChange> change = std::exchange(m_heldChange, std::nullopt);
    if (m_held == nullptr) return true;
    // m_held is emptied before the write, so after a failed write nothing is held.
    std::unique_ptr<CPluDefRec> held = std::move(m_held);
    held->SetDesc(m_heldDesc, m_text.chars);
    // The table row is looked up at write time because the held PLU is a separate copy, not the
    // table's row.
    auto* present = dynamic_cast<CPluDefRec*>(m_plus->GetRecord(m_heldKey));
    bool written = false;
    if (present == nullptr) {
        written = AddPluRow(m_heldKey, std::move(held));
    } else {
        written = UpdatePluRow(*present, [&held](CPluDefRec& row) { row.CopyDataFrom(*held); });
    }
    // Logged and queued once it is written, as the change it was first noted as.
    if (written && change) NotePluStored(m_heldKey, *change == HeldChange::Added);
    return written;
}

MessageId HostImportRun::StoreText(std::uint16_t table, std::uint32_t key, std::string_view text,
                                   std::uint16_t labelWidth, std::string_view name)
{
    // A table that is not a message table gives the database error. A disallowed key returns 0
    // after setting m_refused, so the import goes on and only the final result reports the
    // refusal.
    auto* messages = dynamic_cast<CDBComTb*>(m_document.GetCachedTable(table));
    if (messages == nullptr) return kMsgDatabaseError;
    if (!messages->IsKeyAllowed(key)) {
        m_refused = true;
        return 0;
    }
    const CObjDBTable::RowChange change(*messages);
    const auto fill = [&](CExMsgRec& row) {
        row.SetText(text);
        row.SetLabelWidth(labelWidth);
        if (name.empty()) row.MakeNameFromText(m_text.chars);
        else row.SetName(name);
    };
    if (auto* present = dynamic_cast<CExMsgRec*>(messages->GetRecord(key))) {
        fill(*present);
        // The size is recalculated after fill because the new text can change the row's length.
        if (!messages->UpdateRecord(present, present->CalcDataSize())) return kMsgDatabaseError;
        messages->LogRecordUpdated(key, kMsgImportOperation, {}, true);
    } else {
        std::unique_ptr<CDBRecord> made = messages->CreateRecord(0);
        auto* row = dynamic_cast<CExMsgRec*>(made.get());
        // A created record that is not a CExMsgRec is treated as a database error and discarded.
        if (row == nullptr) return kMsgDatabaseError;
        row->InitNew(key);
        fill(*row);
        const std::uint16_t size = row->CalcDataSize();
        if (!messages->AddRecord(key, size, std::move(made))) return kMsgDatabaseError;
        messages->LogRecordAdded(key, kMsgImportOperation, {}, true);
    }
    QueueSend(table, key);
    return 0;
}

bool HostImportRun::DeleteText(std::uint16_t table, std::uint32_t key)
{
    auto* messages = dynamic_cast<CDBComTb*>(m_document.GetCachedTable(table));
    // A missing message table counts as nothing to delete and succeeds, unlike in StoreText, where
    // it is an error.
    if (messages == nullptr) return true;
    const CObjDBTable::RowChange change(*messages);
    if (CDBRecord* present = messages->GetRecord(key)) {
        if (!messages->DeleteRecord(present)) return false;
        messages->LogRecordDeleted(key, kMsgImportOperation, true);
    }
    m_sends.Queue(ImportSendList::Kind::Delete, table, key);
    return true;
}

MessageId HostImportRun::StoreNutrition(std::uint32_t key, const PanelNutrition& values,
                                        std::span<const std::string> changeLines)
{
    auto* table = dynamic_cast<CNutritionTb*>(m_document.GetCachedTable(CNutritionTb::kTableNo));
    if (table == nullptr) return kMsgDatabaseError;
    // A key is refused when either the nutrition table or the PLU rules reject it; the table is
    // then left untouched and 0 is returned.
    if (!table->IsKeyAllowed(key) || !m_plus->CheckPluAllowed(key)) {
        m_refused = true;
        return 0;
    }
    const CObjDBTable::RowChange change(*table);
    CDBRecord* present = table->GetRecord(key);
    std::unique_ptr<CDBRecord> made;
    if (present == nullptr) {
        made = table->CreateRecord(0);
        if (made == nullptr) return kMsgDatabaseError;
        made->InitNew(key);
    }
    // row is either the table's existing record or the new one, which made owns until AddRecord
    // takes it.
    CDBRecord& row = present != nullptr ? *present : *made;
    PanelNutrition keyed = values;
    // The values are keyed by the record's own key, so the stored panel never names another PLU.
    keyed.plu = key;
    // The panel layout takes the values whole, and the standard layout takes only what
    // AsStandardNutrition carries over; a row of neither type is still stored, without the values.
    if (auto* panel = dynamic_cast<CNutrPanelRec*>(&row)) panel->SetValues(keyed);
    else if (auto* standard = dynamic_cast<CNutritionRec*>(&row)) standard->SetValues(AsStandardNutrition(keyed));
    if (present != nullptr) {
        if (!table->UpdateRecord(present, CNutritionRowBase::kSize)) return kMsgDatabaseError;
        table->LogRecordUpdated(key, kMsgImportOperation, {}, true);
    } else {
        if (!table->AddRecord(key, CNutritionRowBase::kSize, std::move(made))) return kMsgDatabaseError;
        table->LogRecordAdded(key, kMsgImportOperation, {}, true);
    }
    for (const std::string& line : changeLines) LogWhenKept(table->GetDatabase(), m_frame, EventContinuation, line);
    QueueSend(CNutritionTb::kTableNo, key);
    return 0;
}

void HostImportRun::LinkNutrition(CPluDefRec& row, std::uint32_t key)
{
    row.Set(PluCol::NutritionID, static_cast<std::int32_t>(key));
    // Key 0 unlinks the PLU, setting both the id and the flag to 0; any other key sets the flag to
    // 1.
    row.Set(PluCol::Nutrition, static_cast<std::uint16_t>(key != 0 ? 1 : 0));
}

void HostImportRun::QueuePriceChange(std::uint32_t plu)
{
    m_sends.Queue(ImportSendList::Kind::PriceChange, CPluDefTb::kTableNo, plu);
}

MessageId HostImportRun::Commit(MessageId result)
{
    m_file.Close();
    // The held PLU is written before the commit so that it falls inside the transaction; its
    // failure replaces only a successful result.
    if (!WriteHeldPlu() && result == 0) result = kMsgDatabaseError;
    // m_committed stays false when no transaction was begun, so Finish then skips afterSend.
    m_committed = m_transaction != nullptr && m_transaction->Commit();
    if (m_transaction != nullptr && !m_committed) {
        // Rolled back: nothing of the run is stored, so nothing goes to the scales.
        m_sends.Clear();
        if (result == 0) result = kMsgDatabaseError;
    }
    m_transaction.reset();
    // A refusal is reported only when everything else succeeded; a real failure keeps its own
    // code.
    if (result == 0 && m_refused) result = kMsgRecordsRefused;
    // Failure text already set, for example by EndOfLines, is kept; otherwise it becomes the text
    // of the result's message.
    if (m_failureText.empty() && result != 0) m_failureText = GetMessageText(result);
    return result;
}

void HostImportRun::RollBack()
{
    // The held PLU and its noted change are dropped unwritten, and the transaction is released
    // without Commit.
    m_held.reset();
    m_heldChange.reset();
    m_transaction.reset();
    m_sends.Clear();
}

MessageId HostImportRun::Send(bool showErrors)
{
    if (m_sends.IsEmpty()) return 0;
    // The send shows its own failures.
    const MessageId sent = m_sendTo.SendDataNow(datatype::kPlu, showErrors, m_sends.ToRequests(), nullptr);
    // The queue is cleared whatever the send returned, so a second Send does nothing.
    m_sends.Clear();
    return sent;
}

MessageId HostImportRun::Finish(MessageId result, bool showErrors, const std::function<MessageId()>& afterSend)
{
    result = Commit(result);
    if (showErrors && result != 0) (void)ShowMessageText(m_failureText, MessageButtons::Ok, MessageIcon::Error);
    // The send still runs after a failure, so records stored before it reach the scales. A send
    // failure replaces the result only when the run succeeded or merely refused records.
    const bool canGoOn = result == 0 || result == kMsgRecordsRefused;
    if (const MessageId sent = Send(showErrors); sent != 0 && canGoOn) result = sent;
    if (afterSend && m_committed) {
        // afterSend's failure also takes over a kMsgRecordsRefused result, and its text replaces
        // the failure text.
        if (const MessageId after = afterSend(); after != 0 && (result == 0 || result == kMsgRecordsRefused)) {
            result = after;
            m_failureText = GetMessageText(after);
            if (showErrors) (void)ShowMessage(after, MessageButtons::Ok, MessageIcon::Error);
        }
    }
    // The completion message appears only for a clean result, not for one with refused records.
    if (showErrors && result == 0) (void)ShowMessage(kMsgImportCompleted, MessageButtons::Ok, MessageIcon::Information);
    return result;
}

OrlanSendSite HostImportRun::SendFileSite() const
{
    return {m_frame.GetScaleDataDirectory(), m_text.chars, m_frame};
}

}  // namespace varnel
