/*
 * Writes the production tables as delimited text files that replace the old file only once every
 * line has been written. ExportFile buffers each line's fields, adds separators and a date text it
 * caches, and flushes the buffer in large pieces. WriteExport writes the header line, runs a
 * per-table line writer and commits the file. The PLU-type tables are exported either row by row
 * with the scale column, or with rows of one PLU that fall within 30 minutes of each other summed
 * into one entry. ExportProduction opens the production database around one export and picks the
 * table.
 */
#include "reports/ProdExport.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/plu/PluFieldNumbers.h"
#include "platform/AtomicReplace.h"
#include "platform/OleDate.h"
#include "reports/ProdDatabase.h"
#include "reports/ProdTotals.h"

#include <charconv>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace varnel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Rows less than 30 whole minutes apart join one summed entry.
constexpr std::int64_t kCombineSeconds = std::int64_t{30} * 60;
// The buffer reserves 4096 bytes more than the flush size, so the line that crosses it seldom
// makes the buffer grow.
constexpr std::size_t kFlushSize = 1 << 20;

// The lines of one file, gathered and written in large pieces into the file that replaces the old.
class ExportFile {
public:
    // Delimiter 1 gives a tab; any other value gives a comma.
    ExportFile(PendingReplacement& file, std::uint16_t delimiter)
        : m_file(file), m_delimiter(delimiter == 1 ? '\t' : ',')
    {
        m_buffer.reserve(kFlushSize + 4096);
    }

    void Text(std::string_view text)
    {
        Separate();
        m_buffer.append(text);
    }
    void Number(std::int64_t value)
    {
        Separate();
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_buffer.append(digits, end);
    }
    void Date(double date)
    {
        Separate();
        // m_lastDate starts as NaN, which is unequal to every date, so the first date is always
        // formatted; rows that repeat a date reuse its text.
        if (date != m_lastDate) {
            m_lastDate = date;
            m_lastDateText = DateText(date);
        }
        m_buffer.append(m_lastDateText);
    }
    bool EndLine()
    {
        m_buffer.append("\r\n");
        m_lineStarted = false;
        // The buffer is written only once it reaches the flush size, and the write's result
        // becomes the line's result.
        return m_buffer.size() < kFlushSize || Flush();
    }
    bool Flush()
    {
        const bool written = static_cast<bool>(WriteBytes(m_file.File(), m_buffer.data(), m_buffer.size()));
        // The buffer is emptied even when the write failed, and the failure is passed back to the
        // caller.
        m_buffer.clear();
        return written;
    }

private:
    void Separate()
    {
        // A delimiter goes before every field except the first of a line.
        if (m_lineStarted) m_buffer.push_back(m_delimiter);
        m_lineStarted = true;
    }
    // "%m/%d/%Y %H:%M:%S", made by hand: a per-scale file formats a new date on nearly every line.
    static std::string DateText(double date)
    {
        const std::optional<DateTimeParts> parts = OleDateToParts(date);
        if (!parts) return {};
        // A midnight time is written with a one-digit hour ("0:00:00") where other times get two
        // digits.
        if (parts->hour == 0 && parts->minute == 0 && parts->second == 0)
            return TwoDigits(parts->month) + "/" + TwoDigits(parts->day) + "/" + std::to_string(parts->year) + " 0:00:00";
        char text[] = "00/00/0000 00:00:00";
        PutTwo(text, parts->month);
        PutTwo(text + 3, parts->day);
        // The year is written as two pairs of digits; PutTwo keeps only the last two digits of
        // each, so any year above 9999 loses its higher digits.
        PutTwo(text + 6, parts->year / 100);
        PutTwo(text + 8, parts->year % 100);
        PutTwo(text + 11, parts->hour);
        PutTwo(text + 14, parts->minute);
        PutTwo(text + 17, parts->second);
        return text;
    }
    static void PutTwo(char* at, int value)
    {
        // For example, 47 gives "47" and 123 gives "23".
        at[0] = static_cast<char>('0' + value / 10 % 10);
        at[1] = static_cast<char>('0' + value % 10);
    }
    static std::string TwoDigits(int value)
    {
        std::string text = "00";
        PutTwo(text.data(), value);
        return text;
    }

    PendingReplacement& m_file;
    const char m_delimiter;
    std::string m_buffer;
    bool m_lineStarted = false;
    double m_lastDate = std::nan("");
    std::string m_lastDateText;
};

// Writes the file, its header line first when asked for, then what `lines` writes (false when a
// write failed), in place of the old one.
MessageId WriteExport(const ProdExportSite& site, const std::string& path, const ProdExportOptions& options,
                      std::initializer_list<std::string_view> titles, const std::function<bool(ExportFile&)>& lines)
{
    // The new file is committed only after the header, every line and the last flush have been
    // written; any failure before then returns the open-error message and leaves the old file in
    // place.
    Result<PendingReplacement> pending = PendingReplacement::Create(site.fs, path);
    if (!pending) return kMsgFileOpenError;
    ExportFile file(pending.Value(), options.delimiter);
    if (options.header) {
        for (const std::string_view title : titles) file.Text(title);
        if (!file.EndLine()) return kMsgFileOpenError;
    }
    if (!lines(file) || !file.Flush() || !pending.Value().Commit()) return kMsgFileOpenError;
    return 0;
}

// A line per row of the table in record order, each written by `writeRow` (false: the row is left out).
template <class Table, class WriteRow>
MessageId WriteRows(const Table& table, const std::string& path, const ProdExportOptions& options,
                    const ProdExportSite& site, std::initializer_list<std::string_view> titles, WriteRow writeRow)
{
    return WriteExport(site, path, options, titles, [&](ExportFile& file) {
        for (const auto& indexed : table.GetIndex())
            if (writeRow(file, *table.RowOf(indexed.record.get())) && !file.EndLine()) return false;
        return true;
    });
}

void Scale(ExportFile& file, const ProdExportSite& site, bool names, std::uint16_t scaleNo)
{
    // Without names the scale number is written; with names a scale that has none is written as
    // "Link ID = " followed by its number.
    if (!names) return file.Number(scaleNo);
    const std::string name = site.scaleName(scaleNo);
    file.Text(name.empty() ? "Link ID = " + std::to_string(scaleNo) : name);
}

// The price, or under the long-price switch its text.
void PutPrice(ExportFile& file, bool longPrice, std::int64_t price, std::string_view text)
{
    if (longPrice)
        file.Text(text);
    else
        file.Number(price);
}

// Under the bar-code switch the PLU's bar code, which stands in for its number: false, the line left
// out, for a PLU not on file.
bool LookUpBarCode(const ProdExportSite& site, bool barCodes, std::uint32_t pluNo, std::optional<std::string>& barCode)
{
    if (!barCodes) return true;
    barCode = site.barCode(pluNo);
    return barCode.has_value();
}

void PluColumn(ExportFile& file, const std::optional<std::string>& barCode, std::uint32_t pluNo)
{
    if (barCode)
        file.Text(*barCode);
    else
        file.Number(pluNo);
}

// The time is rounded to whole seconds so the 30-minute window is compared in integers.
std::int64_t SecondsOf(double date) { return std::llround(date * kSecondsPerDay); }

struct SummedEntry {
    double date = 0;
    std::uint32_t pluNo = 0;
    ProdSums sums;
};

// The rows combined by PLU and date, in the order their entries were started. The entries of one PLU
// are 30 minutes or more apart (a row that near one joins it), so at most two lie within reach of a
// row: the first started of them takes it.
std::vector<SummedEntry> CombineRows(const CPluProdTb& table)
{
    using namespace plu_prod_columns;
    std::vector<SummedEntry> entries;
    // For each PLU, the start second of each entry mapped to that entry's index.
    std::unordered_map<std::uint32_t, std::map<std::int64_t, std::size_t>> byPlu;
    for (const auto& indexed : table.GetIndex()) {
        const auto& row = *table.RowOf(indexed.record.get());
        const auto pluNo = static_cast<std::uint32_t>(row.Get(kPluNo));
        const double date = row.Get(kDate);
        const std::int64_t seconds = SecondsOf(date);
        auto& starts = byPlu[pluNo];
        std::optional<std::size_t> joined;
        // Starts strictly within 30 minutes either side qualify: with an entry started at second
        // 1000, a row at 2799 joins it and a row at 2800 starts a new one. Of the starts found,
        // the lowest index (the earliest started) is taken.
        for (auto it = starts.lower_bound(seconds - kCombineSeconds + 1);
             it != starts.end() && it->first < seconds + kCombineSeconds; ++it)
            if (!joined || it->second < *joined) joined = it->second;
        if (!joined) {
            joined = entries.size();
            // Only the first row's second is kept as the start, so later rows joining an entry do
            // not move its window.
            starts.emplace(seconds, *joined);
            entries.push_back({date, pluNo, {}});
        }
        entries[*joined].sums.Add(row.Get(kQuantity), row.Get(kWeight), row.Get(kPrice));
    }
    return entries;
}

MessageId ExportSummed(const CPluProdTb& table, const std::string& path, const ProdExportOptions& options,
                       const ProdExportSite& site)
{
    // Rows are combined across scales, so the output has no scale column.
    const std::vector<SummedEntry> entries = CombineRows(table);
    const bool longPrice = table.Site().LongPrice();
    const std::string_view pluTitle = options.barCode ? std::string_view(site.barCodeTitle) : "PLU No.";
    return WriteExport(
        site, path, options, {"Date", pluTitle, "Production Quantity", "Production Weight", "Production Value"},
        [&](ExportFile& file) {
            for (const SummedEntry& entry : entries) {
                std::optional<std::string> barCode;
                // A PLU with no bar code under the switch drops the whole entry.
                if (!LookUpBarCode(site, options.barCode, entry.pluNo, barCode)) continue;
                file.Date(entry.date);
                PluColumn(file, barCode, entry.pluNo);
                file.Number(entry.sums.quantity);
                file.Number(entry.sums.weight);
                PutPrice(file, longPrice, entry.sums.price,
                         longPrice ? LongPriceText(entry.sums.price) : std::string());
                if (!file.EndLine()) return false;
            }
            return true;
        });
}

MessageId ExportByScale(const CPluProdTb& table, const std::string& path, const ProdExportOptions& options,
                        const ProdExportSite& site)
{
    using namespace plu_prod_columns;
    const bool longPrice = table.Site().LongPrice();
    const std::string_view pluTitle = options.barCode ? std::string_view(site.barCodeTitle) : "PLU No.";
    return WriteRows(table, path, options, site,
                     {"Date", "Link ID", pluTitle, "Production Quantity", "Production Weight", "Production Value"},
                     [&](ExportFile& file, const CPluProdRec& row) {
                         const auto pluNo = static_cast<std::uint32_t>(row.Get(kPluNo));
                         std::optional<std::string> barCode;
                         if (!LookUpBarCode(site, options.barCode, pluNo, barCode)) return false;
                         file.Date(row.Get(kDate));
                         Scale(file, site, options.scaleNames, row.Get(kLinkId));
                         PluColumn(file, barCode, pluNo);
                         file.Number(row.Get(kQuantity));
                         file.Number(row.Get(kWeight));
                         PutPrice(file, longPrice, row.Get(kPrice), row.Get(kStrPrice));
                         return true;
                     });
}

std::uint16_t PluTypeTableNo(ProdExportTable table)
{
    switch (table) {
    case ProdExportTable::NextDay: return CProdDatabase::kNextDayProd;
    case ProdExportTable::Rewrap: return CProdDatabase::kRewrapProd;
    case ProdExportTable::Batch: return CProdDatabase::kBatchProd;
    // Any other choice, including the plain PLU table, exports table 1.
    default: return CProdDatabase::kPluProduction;
    }
}

}  // namespace

ProdExportSite ProdExportSiteOf(CVrn3Doc& document, const CIdEnqLinkList& links, IFileSystem& fs)
{
    // The lambdas hold references to links and document, so the site must not be used after either
    // of them is gone.
    ProdExportSite site{fs, [&links](std::uint16_t scaleNo) { return links.GetScaleName(scaleNo); },
                        [&document](std::uint32_t pluNo) -> std::optional<std::string> {
                            const CPluDefTb* plus = document.GetPluTable();
                            const auto* plu = plus ? dynamic_cast<const CPluDefRec*>(plus->FindRecord(pluNo)) : nullptr;
                            if (plu == nullptr) return std::nullopt;
                            // The PLU's PosCode field serves as its bar code.
                            return std::string(plu->Get(PluCol::PosCode));
                        },
                        "Bar Code"};
    if (const CPluDefTb* plus = document.GetPluTable()) {
        const FieldDefSet fields = plus->GetRoles().Fields();
        // The "Bar Code" title is replaced by the name the PLU table's field definitions give to
        // the POS code field, when one is found.
        if (const CLabProp* posCode = FindFieldDef(plufield::kPosCode, fields.Map(FieldDefMap::Plu)))
            site.barCodeTitle = posCode->m_name;
    }
    return site;
}

MessageId ExportPluTypeTable(const CPluProdTb& table, const std::string& path, const ProdExportOptions& options,
                             const ProdExportSite& site)
{
    return options.perScale ? ExportByScale(table, path, options, site) : ExportSummed(table, path, options, site);
}

MessageId ExportHourlyTable(const CHourlyProdTb& table, const std::string& path, const ProdExportOptions& options,
                            const ProdExportSite& site)
{
    using namespace hourly_prod_columns;
    const bool longPrice = table.Site().LongPrice();
    return WriteRows(table, path, options, site,
                     {"Date", "Link ID", "Production Quantity", "Production Weight", "Production Value"},
                     [&](ExportFile& file, const CHourlyProdRec& row) {
                         file.Date(row.Get(kDate));
                         Scale(file, site, options.scaleNames, row.Get(kLinkId));
                         file.Number(row.Get(kQuantity));
                         file.Number(row.Get(kWeight));
                         PutPrice(file, longPrice, row.Get(kPrice), row.Get(kStrPrice));
                         return true;
                     });
}

MessageId ExportOperatorTable(const COpProdTb& table, const std::string& path, const ProdExportOptions& options,
                              const ProdExportSite& site)
{
    using namespace op_prod_columns;
    const bool longPrice = table.Site().LongPrice();
    return WriteRows(table, path, options, site,
                     {"Date", "Link ID", "Operator", "Production Quantity", "Production Weight", "Production Value",
                      "Discount/Tax Value", "No. Trans./Disc. Quantity", "U/P Override Value", "U/P Override Quantity"},
                     [&](ExportFile& file, const COpProdRec& row) {
                         // Operator rows are dated by their end date.
                         file.Date(row.Get(kEndDate));
                         Scale(file, site, options.scaleNames, row.Get(kLinkId));
                         file.Number(row.Get(kOperator));
                         file.Number(row.Get(kQuantity));
                         file.Number(row.Get(kWeight));
                         PutPrice(file, longPrice, row.Get(kPrice), row.Get(kStrPrice));
                         // The four extra values follow the last four header titles in the same
                         // order.
                         for (const LongColumn column : {kDiscountValue, kDiscountQuant, kUpOverwriteValue, kUpOverwriteQuant})
                             file.Number(row.Get(column));
                         return true;
                     });
}

MessageId ExportProduction(CVrn3Doc& document, ProdExportTable table, const std::string& path,
                           const ProdExportOptions& options, const ProdExportSite& site)
{
    // A database that will not open gives the production-file error, and no file is written.
    if (!document.OpenProdDatabase()) return kMsgProdFileError;
    auto& database = static_cast<CProdDatabase&>(document.GetProdDatabase());
    MessageId result = 0;
    switch (table) {
    case ProdExportTable::Operator:
        result = ExportOperatorTable(*database.GetOpTable(CProdDatabase::kOpProduction), path, options, site);
        break;
    case ProdExportTable::Hourly: result = ExportHourlyTable(*database.GetHourlyTable(), path, options, site); break;
    // The default case covers the PLU, next-day, rewrap and batch tables through PluTypeTableNo.
    default: result = ExportPluTypeTable(*database.GetPluProdTable(PluTypeTableNo(table)), path, options, site); break;
    }
    (void)document.CloseProdDatabase();
    return result;
}

}  // namespace varnel
