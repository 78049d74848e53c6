// One record of a text import line: fetched for its operation, its columns applied, stored, logged
// and queued for the scales. A line that fails half way leaves the row as it was.
#include "app/AppMessages.h"
#include "db/store/StoreFailure.h"
#include "tools/TextImportEngine.h"

#include "app/Vrn3Doc.h"
#include "db/plu/DBComTb.h"
#include "db/plu/KeptChangeLog.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/site/MainFrame.h"
#include "db/text/EscapeCodes.h"
#include "platform/TextFormat.h"
#include "scaledata/CampaignTb.h"
#include "settings/AppEventLog.h"
#include "tools/ToolMessages.h"

#include <algorithm>
#include <charconv>

namespace varnel {
namespace {

// Message format for a zone price change line; ApplyField fills it with the field name, the old
// value, the new value and the zone.
constexpr MessageId kZoneChangeLine = 20548;
// Message format for the PLU line that LogStored writes, filled with the PLU's name, POS code and
// unit price.
constexpr MessageId kPluLine = 20550;
// Field number that ApplyColumns holds back in fixed-column PLU lines, next to the unit price
// column; the row's sales mode then picks which of the two texts becomes UnitPrice.
constexpr std::uint16_t kFixedPriceField = 1006;
// Descriptions are cut to this many bytes before they are compared, stored or logged.
constexpr std::size_t kDescStoreLimit = 2050;
// Label width used when the table has no label width field, or when its text does not parse as a
// number.
constexpr std::uint16_t kDefaultLabelWidth = 60;

// Copies the row's whole data room, not only its stored size, so that putBack in WriteRecord
// restores every byte of an overwritten row.
std::vector<std::uint8_t> DataOf(const CDBRecord& row)
{
    const std::uint8_t* data = row.GetData();
    return data != nullptr ? std::vector<std::uint8_t>(data, data + row.GetDataRoom()) : std::vector<std::uint8_t>{};
}

// A description as the change log shows it: each escape byte as '~'.
std::string ShownDesc(std::string_view desc)
{
    // The copy is what gets changed, so the record's own text keeps its escape bytes.
    std::string shown(desc);
    std::ranges::replace(shown, kEsc, '~');
    return shown;
}

}  // namespace

// Size handed to the table when a row is stored: the record's data size, or, when that is 0, its
// data room capped to fit 16 bits. For example, a room of 70000 bytes gives 65535.
std::uint16_t StoredSizeOf(const CDBRecord& row)
{
    const std::uint16_t size = row.GetDataSize();
    return size != 0 ? size : static_cast<std::uint16_t>(std::min<std::size_t>(row.GetDataRoom(), 0xFFFF));
}

// PLU tables build the row through InitNewPlu so a new PLU starts from the table's defaults; other
// tables create it themselves. A null from CreateRecord is passed on, and callers answer
// kMsgDatabaseError.
std::unique_ptr<CDBRecord> TextImportEngine::NewRow(std::uint32_t key) const
{
    if (m_plus != nullptr) {
        auto row = std::make_unique<CPluDefRec>();
        m_plus->InitNewPlu(key, *row);
        return row;
    }
    std::unique_ptr<CDBRecord> row = m_table->CreateRecord(0);
    if (row != nullptr) row->InitNew(key);
    return row;
}

// A key that is not in the table still counts as imported and is still queued as a delete when
// sending is on. The first failing step returns at once and skips the steps after it.
MessageId TextImportEngine::DeleteRecord(const LineRecord& record)
{
    {
        // The braces end this RowChange before the delete is queued and counted.
        const CObjDBTable::RowChange change(*m_table);
        if (CDBRecord* present = m_table->GetRecord(record.key)) {
            if (!m_table->DeleteRecord(present)) return kMsgDatabaseError;
            if (m_zones != nullptr && !m_zones->DeletePlu(record.key)) return kMsgDatabaseError;
            // A campaign goes with its lines. Lines a refused delete leaves belong to no campaign: the
            // next campaign of the number replaces them.
            if (auto* campaigns = dynamic_cast<CCampaignTb*>(m_table)) (void)campaigns->DeleteCampaignPlus(record.key);
            if (m_scaleTable != nullptr) m_scaleTable->LogRecordDeleted(record.key, kMsgImportOperation, true);
        }
    }
    if (m_definition.m_sendToScales != 0 && m_scaleTable != nullptr)
        m_sends.Queue(ImportSendList::Kind::Delete, m_table->GetTableNo(), record.key);
    ++m_imported;
    return 0;
}

// On every failure path an existing row gets back the bytes it had; a row made here is dropped
// with its unique_ptr. An existing row whose columns change nothing is counted but not stored,
// logged or queued.
MessageId TextImportEngine::WriteRecord(const LineRecord& record)
{
    const CObjDBTable::RowChange change(*m_table);
    CDBRecord* const present = m_table->GetRecord(record.key);
    const bool additions = record.operation == CTextImport::Additions;
    std::unique_ptr<CDBRecord> made;
    std::vector<std::uint8_t> before;
    CDBRecord* row = present;
    bool changed = false;
    if (present == nullptr) {
        made = NewRow(record.key);
        if (made == nullptr) return kMsgDatabaseError;
        row = made.get();
    } else {
        // The snapshot is taken before an addition overwrites the row, so putBack can undo that
        // overwrite too.
        before = DataOf(*present);
        if (additions) {
            // An addition replaces the record whole: it starts again from a new record.
            const std::unique_ptr<CDBRecord> fresh = NewRow(record.key);
            if (fresh == nullptr) return kMsgDatabaseError;
            // The code the host names the PLU by stays, or the next run would not find it.
            if (record.byPosCode)
                static_cast<CPluDefRec&>(*fresh).Set(PluCol::PosCode,
                                                     static_cast<const CPluDefRec&>(*present).Get(PluCol::PosCode));
            // The new data goes into the table's own row object, so StoreRow updates it in place
            // instead of adding a second record.
            SetRowData(*present, DataOf(*fresh));
            // Marked as changed so the reset row is stored even when no column differs from the
            // new record.
            changed = true;
        }
    }
    const auto putBack = [&] {
        if (present != nullptr) SetRowData(*present, before);
    };

    // Zone prices go to the zone table only when an existing row is updated; new rows and
    // additions take the prices into the row itself.
    const bool existingUpdate = present != nullptr && !additions;
    const bool zoneUpdate = existingUpdate && m_zones != nullptr && record.zone != 0;
    PriceZoneEntries entries;
    if (zoneUpdate && !m_zones->LoadZoneEntries(record.key, record.zone, entries)) {
        putBack();
        return kMsgDatabaseError;
    }
    std::vector<std::string> changeLines;
    // Change lines are collected only for updates of existing PLUs with logging on; LogStored logs
    // a new row only as added.
    switch (ApplyColumns(record, *row, zoneUpdate, changed, entries,
                         existingUpdate && m_plus != nullptr && m_logPluChanges ? &changeLines : nullptr)) {
    case Applied::Ok: break;
    // Refused means BuildDescription produced no description. The row is restored, the line is not
    // counted, and the run goes on because 0 is returned.
    case Applied::Refused:
        putBack();
        m_refused = true;
        return 0;
    case Applied::BadColumn: putBack(); return kMsgUnrecognizedFormat;
    }
    // A record counts as imported once the database holds it as the file has it.
    if (present != nullptr && !changed) {
        ++m_imported;
        return 0;
    }
    // Set after the columns, so the stored PLU number is always the line's key, whatever a column
    // wrote.
    if (m_plus != nullptr) static_cast<CPluDefRec&>(*row).Set(PluCol::PluNo1, static_cast<std::int32_t>(record.key));
    // An addition over an existing PLU also drops that PLU's zone prices, because it replaces the
    // record whole.
    if (!StoreRow(record.key, *row, std::move(made), present != nullptr && additions, zoneUpdate ? &entries : nullptr)) {
        putBack();
        return kMsgDatabaseError;
    }
    ++m_imported;
    LogStored(record.key, *row, present == nullptr, changeLines);
    if (m_posCodes) m_posCodes->Note(static_cast<const CPluDefRec&>(*row));
    if (m_definition.m_sendToScales != 0 && m_scaleTable != nullptr)
        m_sends.Queue(ImportSendList::Kind::Send, m_table->GetTableNo(), record.key);
    return 0;
}

// Columns are applied in file order, and the description is applied last. BuildDescription reads
// the label width from the row, so a width given on the same line already counts.
TextImportEngine::Applied TextImportEngine::ApplyColumns(const LineRecord& record, CDBRecord& row, bool zoneUpdate,
                                                         bool& changed, PriceZoneEntries& entries,
                                                         std::vector<std::string>* changeLines)
{
    // A fixed-column PLU line gives two prices; its sales mode says which is the unit price.
    const bool fixedPlu = m_fixed && m_plus != nullptr;
    std::string_view unitPrice;
    std::string_view fixedPrice;
    for (std::size_t column = 0; column < record.tokens.size(); ++column) {
        const ImportColumn& kind = m_columns.columns[column];
        const std::string_view text = record.tokens[column];
        if (kind.kind != ImportColumn::Kind::Field || kind.field == nullptr || text.empty()) continue;
        // The key comes from its own column.
        if (kind.field->m_offset == DBFieldDef::kKeyOffset) continue;
        if (fixedPlu && kind.field->m_fieldNo == plufield::kUnitPrice) {
            unitPrice = text;
            continue;
        }
        if (fixedPlu && kind.field->m_fieldNo == kFixedPriceField) {
            fixedPrice = text;
            continue;
        }
        if (fixedPlu && kind.field->m_fieldNo == plufield::kRegCode && !ReadLeadingNumber(text))
            return Applied::BadColumn;
        if (!ApplyField(record, *kind.field, text, row, zoneUpdate, changed, entries, changeLines))
            return Applied::BadColumn;
    }
    // Example: with SalesMode 0 the UnitPrice column's text is used; with any other value the text
    // of field 1006 is used. The sales mode is read after all columns, so a sales mode column on
    // the same line decides. If the chosen text is empty, the price is left as it was.
    if (fixedPlu) {
        const std::string_view price =
            static_cast<const CPluDefRec&>(row).Get(PluCol::SalesMode) == 0 ? unitPrice : fixedPrice;
        // The price goes through ApplyField, so decimals and zone prices are handled as for any
        // other column.
        const DBFieldDef* field = m_table->FindField("UnitPrice");
        if (!price.empty() && field != nullptr &&
            !ApplyField(record, *field, price, row, zoneUpdate, changed, entries, changeLines))
            return Applied::BadColumn;
    }
    if (!m_columns.HasDescription()) return Applied::Ok;
    // The column layout has description columns but the table has no description field, so the
    // line cannot be applied.
    if (m_descField == nullptr) return Applied::BadColumn;
    const std::optional<std::string> desc = BuildDescription(record, row);
    if (!desc) return Applied::Refused;
    return ApplyField(record, *m_descField, *desc, row, false, changed, entries, changeLines) ? Applied::Ok
                                                                                               : Applied::BadColumn;
}

bool TextImportEngine::ApplyField(const LineRecord& record, const DBFieldDef& field, std::string_view text,
                                  CDBRecord& row, bool zoneUpdate, bool& changed, PriceZoneEntries& entries,
                                  std::vector<std::string>* changeLines)
{
    // The description always goes into the row, never into a zone entry, because ApplyColumns
    // passes zoneUpdate as false for it.
    if (&field == m_descField) {
        text = text.substr(0, kDescStoreLimit);
        std::string old;
        bool descChanged = false;
        if (m_plus != nullptr) {
            auto& plu = static_cast<CPluDefRec&>(row);
            // Most imports bring the description the PLU has: it is compared before it is copied.
            if (plu.GetDesc() != text) {
                old = plu.GetDesc();
                plu.SetDesc(text, m_text.chars);
                // SetDesc may store something other than the text it was given, so the change is
                // judged from the stored description against the old one.
                descChanged = plu.GetDesc() != old;
                // The list, its name search and the reports show the name: it follows the new
                // description, as the PLU editor makes it, unless the file gives the name itself.
                if (descChanged && ColumnText(record, "Name").value_or("").empty()) plu.SetNameFromDesc(m_text.chars);
            }
        } else {
            if (changeLines != nullptr) old = row.FormatField(field);
            if (!row.ParseField(field, text, descChanged)) return false;
        }
        if (descChanged && changeLines != nullptr)
            changeLines->push_back(
                FormatMessage(kMsgFieldChanged, "Desc", ShownDesc(old).c_str(), ShownDesc(text).c_str()));
        changed = changed || descChanged;
        return true;
    }

    std::string number;
    if (m_plus != nullptr && field.m_fieldNo != 0) {
        // For PLU fields with decimals, the text is turned into plain digits first; text that
        // DecimalFieldText cannot read fails the line.
        if (const std::uint16_t decimals = GetFieldDecimals(field.m_fieldNo, m_fieldDefs); decimals > 0) {
            std::optional<std::string> digits = DecimalFieldText(text, decimals);
            if (!digits) return false;
            number = std::move(*digits);
            text = number;
        }
    }
    // On a zone update the value goes into `entries`, not into the row; StoreRow writes those
    // entries to the zone table. An equal value returns true without marking the row changed.
    if (zoneUpdate && m_zones->IsZoneField(field.m_fieldNo)) {
        const std::optional<long long> value = ReadLeadingNumber(text);
        if (!value) return false;
        const auto& plu = static_cast<const CPluDefRec&>(row);
        const std::int32_t old = GetZoneValue(plu, entries, field.m_fieldNo, record.zone);
        const auto now = static_cast<std::int32_t>(*value);
        if (now == old) return true;
        SetZoneEntry(field.m_fieldNo, record.zone, now, entries);
        if (changeLines != nullptr)
            changeLines->push_back(FormatMessage(kZoneChangeLine, field.m_name.c_str(), static_cast<long>(old),
                                                 static_cast<long>(now), static_cast<int>(record.zone)));
        changed = true;
        return true;
    }
    // The old value is formatted only when change lines are kept.
    const std::string old = changeLines != nullptr ? row.FormatField(field) : std::string();
    bool fieldChanged = false;
    if (!row.ParseField(field, text, fieldChanged)) return false;
    if (fieldChanged && changeLines != nullptr)
        changeLines->push_back(
            FormatMessage(kMsgFieldChanged, field.m_name.c_str(), old.c_str(), row.FormatField(field).c_str()));
    changed = changed || fieldChanged;
    return true;
}

// The description tokens come in groups of font, style and text, each part present only when its
// column is. Example: fonts only with 5 tokens gives a group of 2, so 3 lines are built, and the
// last line has font token 5 and empty text.
std::optional<std::string> TextImportEngine::BuildDescription(const LineRecord& record, const CDBRecord& row) const
{
    const std::size_t group = 1 + (m_columns.descFonts ? 1 : 0) + (m_columns.descStyles ? 1 : 0);
    std::vector<ImportDescLine> lines;
    lines.reserve((record.descTokens.size() + group - 1) / group);
    for (std::size_t at = 0; at < record.descTokens.size(); at += group) {
        const auto token = [&](std::size_t offset) {
            return at + offset < record.descTokens.size() ? record.descTokens[at + offset] : std::string_view{};
        };
        std::size_t offset = 0;
        ImportDescLine line;
        if (m_columns.descFonts) line.font = token(offset++);
        if (m_columns.descStyles) line.style = token(offset++);
        line.text = token(offset);
        lines.push_back(line);
    }
    std::uint16_t rowLabelWidth = kDefaultLabelWidth;
    if (m_labelWidthField != nullptr) {
        const std::string width = row.FormatField(*m_labelWidthField);
        // When the text does not start with a number that fits 16 bits, from_chars leaves
        // rowLabelWidth at the default.
        std::from_chars(width.data(), width.data() + width.size(), rowLabelWidth);
    }
    LineDescOptions options;
    options.hasFonts = m_columns.descFonts;
    options.hasStyles = m_columns.descStyles;
    options.keepLines = m_definition.m_replaceBlankLines != 0;
    options.mizu = m_mizu;
    options.labelWidth = GetImportLabelWidth(m_definition.m_fileType, rowLabelWidth);
    std::string present;
    // The row's current description, empty when there is no scale table, is handed to both
    // builders along with the new text.
    if (m_scaleTable != nullptr) present = m_scaleTable->GetDescText(row).value_or(std::string_view{});
    const ImportDescSite site{{m_text, m_frame.GetScaleFontList(), m_frame.GetGeneralSetup().m_labelWidth60mmDots},
                              m_frame.GetDefLineFont(),
                              m_definition.m_fileType};
    if (m_fixed) {
        // A fixed-column line holds all its description blocks in the first token. Only an Updates
        // operation passes true to the builder.
        const std::string_view blocks = record.descTokens.empty() ? std::string_view{} : record.descTokens.front();
        return BuildFixedBlockDescription(blocks, record.operation == CTextImport::Updates, options.labelWidth, present,
                                          site)
            .desc;
    }
    return BuildLineDescription(lines, options, present, site);
}

// When a new PLU is added, its key's zone entries are deleted first, so zone prices left under
// that key never attach to it. A line's own zone entries are written last, after the row is
// stored.
bool TextImportEngine::StoreRow(std::uint32_t key, CDBRecord& row, std::unique_ptr<CDBRecord> made, bool resetZones,
                                const PriceZoneEntries* entries)
{
    const std::uint16_t size = StoredSizeOf(row);
    if (m_plus != nullptr) {
        if (made != nullptr) {
            std::unique_ptr<CPluDefRec> plu(static_cast<CPluDefRec*>(made.release()));
            if (m_zones != nullptr && !m_zones->DeletePlu(key)) return false;
            if (!m_plus->AddPlu(key, size, std::move(plu))) return false;
        } else if (!m_plus->UpdatePlu(static_cast<CPluDefRec&>(row), size)) {
            return false;
        }
        if (resetZones && m_zones != nullptr && !m_zones->DeletePlu(key)) return false;
        return entries == nullptr || m_zones->WritePlu(key, *entries, &static_cast<CPluDefRec&>(row));
    }
    // Tables other than PLU tables have no zone entries; a made row is added, and an existing one
    // is updated in place.
    return made != nullptr ? m_table->AddRecord(key, size, std::move(made)) : m_table->UpdateRecord(&row, size);
}

// LogStored runs only after StoreRow succeeded. The PLU line comes before the field change lines,
// so each change follows the PLU it belongs to.
void TextImportEngine::LogStored(std::uint32_t key, const CDBRecord& row, bool added,
                                 const std::vector<std::string>& changeLines)
{
    if (m_scaleTable != nullptr) {
        if (added) m_scaleTable->LogRecordAdded(key, kMsgImportOperation, {}, true);
        else m_scaleTable->LogRecordUpdated(key, kMsgImportOperation, {}, true);
    }
    // Held with the record's own line until the run's commit keeps the record.
    CObjDatabase* const database = &m_document.GetDatabase();
    if (m_plus != nullptr) {
        const auto& plu = static_cast<const CPluDefRec&>(row);
        const std::string name(plu.Get(PluCol::Name));
        const std::string posCode(plu.Get(PluCol::PosCode));
        LogWhenKept(database, m_frame, EventContinuation,
                    FormatMessage(kPluLine, name.c_str(), posCode.c_str(), static_cast<int>(plu.Get(PluCol::UnitPrice))));
    }
    for (const std::string& line : changeLines) LogWhenKept(database, m_frame, EventContinuation, line);
}

}  // namespace varnel
