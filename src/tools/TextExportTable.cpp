// The table export of a text export definition: one line per row of the table, in key order, into a
// file that replaces the old one whole once every line is written.
#include "db/store/StoreFailure.h"
#include "reports/ReportMessages.h"
#include "tools/TextExport.h"

#include "app/Vrn3Doc.h"
#include "db/plu/PluDefTb.h"
#include "db/site/MainFrame.h"
#include "platform/AtomicReplace.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "tools/DataTypeNumbers.h"
#include "tools/ExportFieldList.h"
#include "tools/ExportLine.h"
#include "tools/SchedOpSite.h"
#include "tools/ToolMessages.h"

#include <algorithm>
#include <charconv>

namespace varnel {
namespace {

// Message of the event-log entry that records the export's file path.
constexpr MessageId kExportEvent = 20547;
// Lines are buffered until at least 65536 bytes are gathered, then written in one call.
constexpr std::size_t kWriteChunk = 1 << 16;

// Column definition of the table with the given name, or nullptr when the table has none. A null
// result switches off the override that needs that column.
const DBFieldDef* FindField(const CObjDBTable& table, std::string_view name)
{
    const auto& fields = table.GetFields();
    const auto found = std::ranges::find(fields, name, &DBFieldDef::m_name);
    return found == fields.end() ? nullptr : &*found;
}

// The values that stand in for a column's own: a PLU sold at a fixed price (sales mode 1) is
// written with its unit price as its fixed price; with the POS code option (delimited formats) the
// POS code stands where a PLU number does. The columns concerned are found once, not by name per cell.
class ValueOverrides {
public:
    // The POS code column is looked up in the PLU table. Price changes read it from the exported
    // row, since they export the PLU table, while campaign PLUs read it from the PLU record found
    // by number.
    ValueOverrides(const CTextExport& definition, const CObjDBTable& table, const FieldList& fields, CPluDefTb* plus)
        : m_plus(plus), m_salesMode(FindField(table, "SalesMode")), m_unitPrice(FindField(table, "UnitPrice")),
          m_posCode(plus != nullptr ? FindField(*plus, "PosCode") : nullptr)
    {
        // The fixed-price override needs a PLU export, a table with both SalesMode and UnitPrice,
        // and a FixedPrice column in the field list.
        if (definition.m_dataType == datatype::kPlu && m_salesMode != nullptr && m_unitPrice != nullptr)
            m_fixedPrice = FindEntry(fields, "FixedPrice");
        // Without the POS code option or a PosCode column, only the fixed price may be stood in
        // for.
        if (definition.m_usePosCode == 0 || m_posCode == nullptr) return;
        if (definition.m_dataType == datatype::kPriceChanges) m_ownPosCode = FindEntry(fields, "Plu_No");
        if (definition.m_dataType == datatype::kCampaignPlu) m_plusPosCode = FindEntry(fields, "PluNo");
    }

    // The columns whose values may be stood in for.
    std::vector<const CFieldListEntry*> Columns() const
    {
        std::vector<const CFieldListEntry*> columns;
        // Only the columns that were found are listed. An empty list makes ExportTable leave
        // site.valueOverride unset.
        for (const CFieldListEntry* column : {m_fixedPrice, m_ownPosCode, m_plusPosCode})
            if (column != nullptr) columns.push_back(column);
        return columns;
    }

    // nullopt keeps the column's own value. The fixed price is stood in for in every format, the
    // POS codes only in delimited ones.
    std::optional<std::string> operator()(const CFieldListEntry& entry, const CDBRecord& row, bool delimited) const
    {
        if (&entry == m_fixedPrice && row.FormatField(*m_salesMode) == "1") return row.FormatField(*m_unitPrice);
        if (!delimited) return std::nullopt;
        if (&entry == m_ownPosCode) return row.FormatField(*m_posCode);
        if (&entry == m_plusPosCode && entry.m_source != nullptr) {
            const std::string number = row.FormatField(*entry.m_source);
            std::uint32_t plu = 0;
            // A number that does not parse leaves plu at 0. A number with no PLU record writes an
            // empty cell, not the campaign's own number.
            std::from_chars(number.data(), number.data() + number.size(), plu);
            const CDBRecord* found = m_plus->FindRecord(plu);
            return found != nullptr ? found->FormatField(*m_posCode) : std::string();
        }
        return std::nullopt;
    }

private:
    static const CFieldListEntry* FindEntry(const FieldList& fields, std::string_view name)
    {
        const auto found = std::ranges::find(fields, name, &CFieldListEntry::m_name);
        return found == fields.end() ? nullptr : &*found;
    }

    CPluDefTb* m_plus;
    const DBFieldDef* m_salesMode;
    const DBFieldDef* m_unitPrice;
    const DBFieldDef* m_posCode;
    const CFieldListEntry* m_fixedPrice = nullptr;
    const CFieldListEntry* m_ownPosCode = nullptr;
    const CFieldListEntry* m_plusPosCode = nullptr;
};

// Lines gathered and written to the file a chunk at a time.
class LineWriter {
public:
    // Reserving twice the chunk size lets a buffer just under the chunk take a further line
    // without growing in most cases.
    explicit LineWriter(IFile& file) : m_file(file) { m_buffer.reserve(kWriteChunk * 2); }

    Result<void> Add(std::string_view line)
    {
        m_buffer.append(line);
        m_buffer += "\r\n";
        // The buffer is written as soon as it reaches the chunk size, so it seldom holds more than
        // one chunk plus the last line.
        return m_buffer.size() >= kWriteChunk ? Flush() : Result<void>{};
    }

    Result<void> Flush()
    {
        // The buffer is cleared even when the write fails. The failure is returned, and the
        // callers stop on it.
        Result<void> written = WriteBytes(m_file, m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return written;
    }

private:
    IFile& m_file;
    std::string m_buffer;
};

}  // namespace

MessageId CTextExport::ExportTable(CVrn3Doc& document, bool interactive)
{
    // The SE Asia format is refused for other data types before any file is chosen or written.
    if (m_format == SeAsia && m_dataType != datatype::kPlu && m_dataType != datatype::kPriceChanges)
        return kMsgFormatNotSupported;
    // Price changes are read from the PLU table; their field list still comes from their own data
    // type.
    const std::uint16_t tableNo = m_dataType == datatype::kPriceChanges ? datatype::kPlu : m_dataType;
    CObjDBTable* table = document.IsDatabaseOpen() ? document.GetDatabase().GetTable(tableNo) : nullptr;
    if (table == nullptr) return kMsgDatabaseError;

    std::optional<std::string> path = ChooseFile(interactive);
    // An interactive run whose file choice is cancelled returns 0, with no message. A
    // non-interactive run that would need to ask reports a file open error.
    if (!path) return interactive ? 0 : kMsgFileOpenError;

    IMainFrame& frame = *GetMainFrame();
    frame.WriteEvent(EventGeneral, FormatMessage(kExportEvent, path->c_str()));
    const FieldListRequest request{m_dataType,
                                   m_format == SeAsia,
                                   m_includePriceZone != 0,
                                   m_descFormat == 1,
                                   frame.GetGeneralSetup().m_maxExMessageNo > kWideMessageNumbers,
                                   m_selectedFields,
                                   m_fieldSequence};
    const FieldList fields = BuildFieldList(request, *table, frame.GetFieldDefMap(FieldDefMap::Plu));
    // Non-null only when the exported table is the PLU table, whose rows are then written as
    // m_priceZone shows them.
    auto* plus = dynamic_cast<CPluDefTb*>(table);
    const ValueOverrides overrides(*this, *table, fields, document.GetPluTable());
    const bool delimited = m_format != SeAsia;
    ExportLineSite site;
    site.delimiter = m_format == TabDelimited ? '\t' : ',';
    site.priceZone = m_priceZone;
    site.chars = frame.GetTextRules().chars;
    site.descReader = dynamic_cast<const CDBComTb*>(table);
    site.labelWidth = FindField(*table, "LabelWidth");
    site.overriddenColumns = overrides.Columns();
    if (!site.overriddenColumns.empty())
        site.valueOverride = [&overrides, delimited](const CFieldListEntry& entry, const CDBRecord& row) {
            return overrides(entry, row, delimited);
        };

    // Set when a row formats to an empty line. Such rows are left out, and the message is given
    // only after the file is written.
    bool skipped = false;
    const SchedOpBusy busy(GetSchedOpSite());
    // A failing Add or Flush returns from the callback, ends the write and turns into a file open
    // error below.
    const auto written = ReplaceFile(RealFileSystem(), *path, [&](IFile& file) -> Result<void> {
        LineWriter writer(file);
        if (delimited && m_outputHeaders != 0)
            if (Result<void> added = writer.Add(FormatHeaderLine(fields, site.delimiter)); !added) return added;
        // The PLUs are read as their zone shows them, under the lock the links' record builders take.
        std::optional<BuildLock> lock;
        // The lock is taken once, after the header line, and is held for the whole walk over the
        // rows.
        if (plus != nullptr) lock.emplace(plus->LockRecordBuild());
        KeyCursor cursor = 0;
        // The cursor starts at 0 and each PeekNextRecord moves it on; the walk ends when no record
        // is returned.
        while (const CDBRecord* row = table->PeekNextRecord(cursor)) {
            // Each PLU row is replaced by its view in m_priceZone, read under the lock taken
            // above.
            if (plus != nullptr) row = &plus->GetZonePlu(*lock, dynamic_cast<const CPluDefRec&>(*row), m_priceZone);
            const std::string line =
                delimited ? FormatDelimitedLine(fields, *row, site) : FormatFixedLine(fields, *row, site);
            if (line.empty()) {
                skipped = true;
                continue;
            }
            if (Result<void> added = writer.Add(line); !added) return added;
        }
        // Writes what is left, which is less than a chunk and may be nothing.
        return writer.Flush();
    });
    if (!written) return kMsgFileOpenError;
    // A write failure takes precedence over skipped rows.
    return skipped ? kMsgRecordsSkipped : 0;
}

// With run-time selection off, the stored path is used as is, with no dialog, even in interactive
// runs and even when it is empty.
std::optional<std::string> CTextExport::ChooseFile(bool interactive) const
{
    if (m_selectAtRunTime == 0) return m_filePath;
    if (!interactive) return std::nullopt;
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = "Export to Text File";
    request.defaultExtension = "txt";
    request.fileName = "*.txt";
    request.filter = kFileFilter;
    return AskFileName(request);
}

}  // namespace varnel
