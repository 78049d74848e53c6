// The retailer format of the text import. Each line is a record of tagged items (RetailerRecord.h):
//   "r#" n ... "rt" text      text n, written as extra message n once the file is read
//   "bc" mode, "p#" n ...     PLU n with that sales mode and the fields of the items that follow,
//                             written once the file is read
//   "p#" n                    PLU n deleted at once
// A later record of the same text or PLU goes on from where the earlier one left it. A record that
// does not read (a missing or bad number, a value its field cannot hold) is refused, counted, and
// changes nothing.
#include "app/AppMessages.h"
#include "db/store/StoreFailure.h"
#include "tools/TextImportEngine.h"

#include "app/Vrn3Doc.h"
#include "db/plu/DBComTb.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluLayout.h"
#include "db/site/MainFrame.h"
#include "tools/ToolMessages.h"

#include <array>
#include <string_view>

namespace varnel {
namespace {

// Table number of the extra-message table. It is used both to fetch that table from the document
// and to queue its rows for sending.
constexpr std::uint16_t kExtraMessages = 4;

// The PLU fields that items set, by tag.
struct PluItemField {
    std::string_view tag;
    std::string_view field;
};
// Tags of a "bc" record that map to a PLU field, which is found by name through FindField. Inside
// such a record "r#" sets Message7 rather than starting a text record. TakeRetailerPlu handles
// "dt" on its own and passes over any other unlisted tag without refusing the record.
constexpr std::array<PluItemField, 6> kPluItemFields{{{"ta", "Tare"},
                                                      {"nw", "Weight"},
                                                      {"u#", "Posflag"},
                                                      {"r#", "Message7"},
                                                      {"sl", "ShelfLife"},
                                                      {"u$", "UnitPrice"}}};

}  // namespace

// Records are gathered into m_pendingTexts and m_pendingPlus, and nothing is written while the
// file is read, except deletions. nextLine is also handed to ReadRetailerRecord, so the record
// reader can draw further lines through the same failure tracking.
MessageId TextImportEngine::ImportRetailerFile()
{
    // Stays Line until a read returns anything else. Only EndOfFile lets the pending texts and
    // PLUs be written; any other end drops them all.
    ImportLineRead failure = ImportLineRead::Line;
    const auto nextLine = [&]() -> std::optional<std::string> {
        std::string line;
        const ImportLineRead read = m_reader.ReadLine(*m_file, line, TextImportLineReader::kMaxLine, m_text.chars);
        if (read == ImportLineRead::Line) return line;
        failure = read;
        return std::nullopt;
    };
    while (std::optional<std::string> line = nextLine()) {
        const std::vector<RetailerItem> items = ReadRetailerRecord(*line, nextLine, kPluDescMax);
        // A line that yields no items is passed over without being counted as refused.
        if (items.empty()) continue;
        const std::string_view tag = items.front().tag;
        if (tag == "r#") {
            TakeRetailerText(items);
        } else if (tag == "bc") {
            TakeRetailerPlu(items);
        } else if (tag == "p#" && items.size() == 1) {
            // Deletion happens at once. A failing delete ends the whole import before any pending
            // text or PLU is written. A "p#" record with more items than its number falls through
            // to the refusal below.
            if (const MessageId result = DeleteRetailerPlu(items.front()); result != 0) return result;
        } else {
            m_refused = true;
        }
    }
    // Texts are written before PLUs, and a failure while writing texts leaves every pending PLU
    // unwritten.
    if (failure != ImportLineRead::EndOfFile) return LineReadFailure(failure);
    if (const MessageId result = WriteRetailerTexts(); result != 0) return result;
    return WriteRetailerPlus();
}

// Each piece becomes one description line with its first two members left empty. If
// BuildLineDescription gives no value, the result is an empty string, not a refusal.
std::string TextImportEngine::LayOutPieces(const std::vector<std::string>& pieces, std::uint16_t labelWidth) const
{
    std::vector<ImportDescLine> lines;
    for (const std::string& piece : pieces) lines.push_back({{}, {}, piece});
    LineDescOptions options;
    options.labelWidth = labelWidth;
    const ImportDescSite site{{m_text, m_frame.GetScaleFontList(), m_frame.GetGeneralSetup().m_labelWidth60mmDots},
                              m_frame.GetDefLineFont(),
                              m_definition.m_fileType};
    return BuildLineDescription(lines, options, {}, site).value_or(std::string());
}

// A later record for the same text number replaces the whole pending text. If several "rt" items
// appear, only the last one's pieces are kept. With none, an empty piece list is laid out.
void TextImportEngine::TakeRetailerText(const std::vector<RetailerItem>& items)
{
    const std::optional<long long> number = RetailerNumber(items.front());
    if (!number || *number < 0) {
        m_refused = true;
        return;
    }
    std::vector<std::string> pieces;
    for (const RetailerItem& item : items)
        if (item.tag == "rt") pieces = item.pieces;
    const auto key = static_cast<std::uint32_t>(*number);
    // The label width comes from the text number, so texts may lay out at different widths.
    m_pendingTexts[key] = LayOutPieces(pieces, m_frame.GetGeneralSetup().GetLabelWidth(key));
}

// Edits a copy of the PLU, which comes from the pending map, else from the table, else from a new
// PLU. Only a record that reads fully replaces the pending entry. Example: "bc 2 p# 15 ta 5 zz 9"
// continues PLU 15, sets SalesMode from "2" and Tare from "5", and ignores "zz".
void TextImportEngine::TakeRetailerPlu(const std::vector<RetailerItem>& items)
{
    const std::optional<long long> salesMode = RetailerNumber(items.front());
    // The PLU number must be the second item and must be tagged "p#". Otherwise the record is
    // refused even if a "p#" item appears later.
    const std::optional<long long> plu = items.size() > 1 && items[1].tag == "p#" ? RetailerNumber(items[1]) : std::nullopt;
    if (!salesMode || !plu || *plu <= 0) {
        m_refused = true;
        return;
    }
    const auto key = static_cast<std::uint32_t>(*plu);
    // The record's items go to a copy: one that does not read leaves the PLU as it was.
    CPluDefRec work;
    // Looking in the pending map first lets a later record carry on from an earlier one, rather
    // than from the table.
    if (const auto found = m_pendingPlus.find(key); found != m_pendingPlus.end()) {
        work = *found->second;
    } else {
        const auto* present = dynamic_cast<const CPluDefRec*>(m_plus->GetRecord(key));
        // With the Additions operation a stored PLU is not copied; it is rebuilt from InitNewPlu.
        if (present != nullptr && m_definition.m_operation != CTextImport::Additions) work.CopyDataFrom(*present);
        else m_plus->InitNewPlu(key, work);
    }
    const std::uint16_t labelWidth = m_frame.GetGeneralSetup().GetLabelWidth(key);
    // The label width is set before any description is parsed, so the "dt" layout and the record
    // use the same width.
    work.Set(PluCol::LabelWidth, labelWidth);
    bool changed = false;
    bool read = work.ParseField(*m_plus->FindField("SalesMode"), std::to_string(*salesMode), changed);
    // The loop stops at the first item that fails, and read then stays false.
    for (std::size_t at = 2; read && at < items.size(); ++at) {
        const RetailerItem& item = items[at];
        if (item.tag == "dt") {
            work.SetDesc(LayOutPieces(item.pieces, labelWidth), m_text.chars);
            continue;
        }
        const auto* found = std::ranges::find(kPluItemFields, item.tag, &PluItemField::tag);
        if (found == kPluItemFields.end()) continue;
        const std::optional<long long> value = RetailerNumber(item);
        const DBFieldDef* field = m_plus->FindField(found->field);
        // A number that does not read, a field name the table lacks, or a value ParseField rejects
        // each make read false.
        read = value && field != nullptr && work.ParseField(*field, std::to_string(*value), changed);
    }
    if (!read) {
        m_refused = true;
        return;
    }
    m_pendingPlus[key] = std::make_unique<CPluDefRec>(std::move(work));
}

// Erasing the pending entry first means a PLU set earlier in the file and deleted later is never
// written. A PLU absent from the table returns 0 without calling DeleteRecord.
MessageId TextImportEngine::DeleteRetailerPlu(const RetailerItem& item)
{
    const std::optional<long long> plu = RetailerNumber(item);
    if (!plu || *plu <= 0) {
        m_refused = true;
        return 0;
    }
    LineRecord record;
    record.key = static_cast<std::uint32_t>(*plu);
    m_pendingPlus.erase(record.key);
    if (m_plus->FindRecord(record.key) == nullptr) return 0;
    return DeleteRecord(record);
}

// The Desc field is looked up before the empty check, but its absence is an error only when texts
// are pending. Logging and sending apply only when the table is a CDBComTb. An error return leaves
// the texts already written in place.
MessageId TextImportEngine::WriteRetailerTexts()
{
    CObjDBTable* messages = m_document.GetCachedTable(kExtraMessages);
    const DBFieldDef* descField = messages != nullptr ? messages->FindField("Desc") : nullptr;
    if (m_pendingTexts.empty()) return 0;
    if (descField == nullptr) return kMsgDatabaseError;
    auto* scaleTable = dynamic_cast<CDBComTb*>(messages);
    for (const auto& [key, desc] : m_pendingTexts) {
        if (!messages->IsKeyAllowed(key)) {
            m_refused = true;
            continue;
        }
        const CObjDBTable::RowChange change(*messages);
        bool changed = false;
        if (CDBRecord* present = messages->GetRecord(key)) {
            const std::string before = present->FormatField(*descField);
            if (!present->ParseField(*descField, desc, changed)) return kMsgUnrecognizedFormat;
            // An unchanged text is counted as imported, but it is not updated, logged or queued
            // for sending.
            if (!changed) {
                ++m_imported;
                continue;
            }
            if (!messages->UpdateRecord(present, StoredSizeOf(*present))) {
                (void)present->ParseField(*descField, before, changed);
                return kMsgDatabaseError;
            }
            if (scaleTable != nullptr) scaleTable->LogRecordUpdated(key, kMsgImportOperation, {}, true);
        } else {
            std::unique_ptr<CDBRecord> row = messages->CreateRecord(0);
            if (row == nullptr) return kMsgDatabaseError;
            row->InitNew(key);
            if (!row->ParseField(*descField, desc, changed)) return kMsgUnrecognizedFormat;
            // The size is taken before the row is moved into AddRecord, because row is empty after
            // the move.
            const std::uint16_t size = StoredSizeOf(*row);
            if (!messages->AddRecord(key, size, std::move(row))) return kMsgDatabaseError;
            if (scaleTable != nullptr) scaleTable->LogRecordAdded(key, kMsgImportOperation, {}, true);
        }
        ++m_imported;
        if (m_definition.m_sendToScales != 0 && scaleTable != nullptr)
            m_sends.Queue(ImportSendList::Kind::Send, kExtraMessages, key);
    }
    return 0;
}

// Each PLU that is allowed gets its number written into PluNo1. A new PLU hands its ownership to
// StoreRow. A changed PLU is copied onto the stored row and rolled back if storing fails.
// Byte-identical PLUs are counted but not stored, logged or sent.
MessageId TextImportEngine::WriteRetailerPlus()
{
    for (auto& [key, pending] : m_pendingPlus) {
        if (!m_plus->CheckPluAllowed(key)) {
            m_refused = true;
            continue;
        }
        const CObjDBTable::RowChange change(*m_plus);
        pending->Set(PluCol::PluNo1, static_cast<std::int32_t>(key));
        auto* present = dynamic_cast<CPluDefRec*>(m_plus->GetRecord(key));
        const bool added = present == nullptr;
        bool stored = false;
        if (added) {
            // row is bound before pending is moved, so StoreRow gets both the record and its
            // ownership.
            CPluDefRec& row = *pending;
            stored = StoreRow(key, row, std::move(pending), false, nullptr);
            // Fetched again from the table, because pending no longer owns the record after
            // StoreRow.
            present = dynamic_cast<CPluDefRec*>(m_plus->GetRecord(key));
        } else if (std::ranges::equal(present->Bytes(), pending->Bytes())) {
            ++m_imported;
            continue;
        } else {
            const CPluDefRec before = *present;
            present->CopyDataFrom(*pending);
            stored = StoreRow(key, *present, nullptr, false, nullptr);
            if (!stored) *present = before;
        }
        if (!stored || present == nullptr) return kMsgDatabaseError;
        ++m_imported;
        LogStored(key, *present, added, {});
        if (m_posCodes) m_posCodes->Note(*present);
        if (m_definition.m_sendToScales != 0) m_sends.Queue(ImportSendList::Kind::Send, CPluDefTb::kTableNo, key);
    }
    return 0;
}

}  // namespace varnel
