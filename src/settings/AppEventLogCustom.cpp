// The custom logs (tab-separated PLU and import logs) and the scale status log.
#include "settings/AppEventLog.h"

#include "db/plu/PluDefRec.h"
#include "db/text/EscapeCodes.h"
#include "db/text/PathText.h"
#include "platform/TextFormat.h"
#include "settings/LogLines.h"

namespace varnel {
namespace {

constexpr std::size_t kLineOpener = 3;      // ESC and two bytes open each description line
// Counted from the opener's start, not from the text, so one description line carries at most 147
// bytes of text.
constexpr std::size_t kDescriptionScan = 150;
// Width the import file and database paths are shortened to, matching the %40s columns of the
// import error lines.
constexpr std::uint16_t kLogPathWidth = 40;

constexpr MessageId kStatusHeader = 20594;  // "Date&Time\tScale No.\tLink Status\tEnable|Disable"
// Its message takes seven values, in the order LogScaleStatusTotals passes them: total, offline,
// disabled, offline, total, disabled and the offline percentage.
constexpr MessageId kStatusTotals = 20595;
constexpr MessageId kEnabled = 20590, kDisabled = 20591, kOnline = 20592, kOffline = 20593;

// Column titles written once after the date column when a custom log file is created. The PLU and
// numeric titles are padded to the 8- and 9-wide fields that FormatPluLogLine prints. Kinds
// without a case, CustomLogImportPlus among them, get the last header.
std::string_view ColumnHeader(int kind)
{
    switch (kind) {
    case CustomLogPluUpdates: return "     PLU\tUnitPrice\tSalesMode\tShelfLife\tDescription\r\n";
    case CustomLogSendFailures: return "     PLU\tScale          \tUnitPrice\tSalesMode\tShelfLife\tDescription\r\n";
    case CustomLogImportSummary:
        return "                   Text File Import From\t                             To Database\t IP Address "
               "No.\tRecord Imported\tNo. Record Sent\tNo. Record Unsent\r\n";
    case CustomLogImportErrors:
        return "                   Text File Import From\t                             To Database\t IP Address "
               "No.\t PLU No.\tSalesMode\tUnitPrice\tDescription\r\n";
    default: return "Imported from file\tTo database\tPLU\tOldPrice\tNewPrice\tSalesMode\tShelfLife\tDescription\r\n";
    }
}

// The text of the description line whose opener starts at `start`: up to the next ESC or NUL, the
// scan ending after 150 bytes. `next` receives where the following line's opener starts, if any.
std::string_view DescriptionLine(std::string_view text, std::size_t start, std::size_t& next)
{
    // Set first, so that every early return, and a line ending at NUL or at the scan limit,
    // reports no following line.
    next = std::string_view::npos;
    const std::size_t begin = start + kLineOpener;
    // An opener at or past the end has no text and gives an empty view.
    if (begin >= text.size()) return {};
    const std::size_t limit = std::min(text.size(), start + kDescriptionScan);
    std::size_t end = begin;
    while (end < limit && text[end] != kEsc && text[end] != '\0') ++end;
    // Example: an opener at 0, text in bytes 3 to 7 and ESC at 8 give bytes 3 to 7 and next = 8;
    // the call from 8 then reads from byte 11 up to the next ESC, NUL, the end of the text or byte
    // 158.
    if (end < limit && text[end] == kEsc) next = end;
    return text.substr(begin, end - begin);
}

std::string DescriptionColumn(std::string_view text, int kind)
{
    // Text shorter than two bytes, or whose second byte is ESC, gives an empty column.
    if (text.size() < 2 || text[1] == kEsc) return {};
    std::size_t next = 0;
    std::string column(DescriptionLine(text, 0, next));
    // An empty first line ends the column, so a second line is never appended after nothing.
    if (column.empty()) return {};
    // The other kinds join the first two lines as "first - second"; import error and import-plus
    // lines keep only the first. Lines after the second are never read.
    if (kind != CustomLogImportErrors && kind != CustomLogImportPlus && next != std::string_view::npos) {
        std::size_t after = 0;
        column += " - ";
        column += DescriptionLine(text, next, after);
    }
    return column;
}

}  // namespace

// Copies the row's key, unit price, sales mode narrowed to 8 bits, shelf life and description into
// the entry that FormatPluLogLine reads.
PluLogEntry MakePluLogEntry(const CPluDefRec& plu)
{
    return PluLogEntry{plu.GetKey(), plu.Get(PluCol::UnitPrice), static_cast<std::int8_t>(plu.Get(PluCol::SalesMode)),
                       plu.Get(PluCol::ShelfLife), plu.GetDesc()};
}

const std::string& CAppEventLog::CustomLogFile(int kind) const
{
    switch (kind) {
    case CustomLogPluUpdates: return PluUpdateLogFile;
    case CustomLogSendFailures: return SendFailureLogFile;
    case CustomLogImportSummary: return ImportSummaryLogFile;
    case CustomLogImportErrors: return ImportErrorLogFile;
    // CustomLogImportPlus and any kind not listed above share ImportPluLogFile.
    default: return ImportPluLogFile;
    }
}

std::optional<LogFile> CAppEventLog::OpenCustomLog(int kind) const
{
    // Kinds below CustomLogPluUpdates or above CustomLogImportPlus open no file.
    if (kind < CustomLogPluUpdates || kind > CustomLogImportPlus) return std::nullopt;
    auto file = LogFile::Open(*m_fs, CustomLogFile(kind), LogFile::Mode::AppendOrCreate);
    // The header goes only into a file this call created, so appends to an existing log never
    // repeat it; if writing it fails, the caller gets no file and writes no line.
    if (file && file->WasCreated()) {
        // "Date" padded to the width of the dates below it.
        const std::string date = LogDateText(*m_clock);
        // Example: a date text of 19 characters gives "Date" followed by 15 blanks.
        const std::string header = "Date" + std::string(date.size() - 4, ' ') + "\t" + std::string(ColumnHeader(kind));
        if (!file->Append(header)) return std::nullopt;
    }
    return file;
}

void CAppEventLog::WritePluLogLine(varnel::LogFile& file, int kind, const PluLogEntry& plu, const PluLogScale* scale,
                                   const PluLogImport& import, std::int32_t value) const
{
    // An empty line, as for a send failure without a scale, writes nothing; a failed append is
    // ignored.
    const std::string line = FormatPluLogLine(kind, plu, scale, import, value);
    if (!line.empty()) (void)file.Append(line);
}

void CAppEventLog::WritePluUpdate(const CPluDefRec& row) const
{
    // A LogPluUpdates switch of 0 turns this log off before any file is opened.
    if (LogPluUpdates == 0) return;
    if (std::optional<varnel::LogFile> file = OpenCustomLog(CustomLogPluUpdates))
        WritePluLogLine(*file, CustomLogPluUpdates, MakePluLogEntry(row), nullptr, {}, 0);
}

std::string CAppEventLog::FormatPluLogLine(int kind, const PluLogEntry& plu, const PluLogScale* scale,
                                           const PluLogImport& import, std::int32_t value) const
{
    // Send failure lines print the scale's name, so there is no line without a scale.
    if (kind == CustomLogSendFailures && scale == nullptr) return {};
    const int salesMode = plu.salesMode;
    const int shelfLife = plu.shelfLife;
    // Every kind begins with the date and a tab, the column under the "Date" header.
    std::string line = LogDateText(*m_clock) + "\t";
    switch (kind) {
    case CustomLogPluUpdates:
        line += FormatText("%8u\t%9d\t%9d\t%9d\t", plu.pluNumber, plu.unitPrice, salesMode, shelfLife);
        break;
    case CustomLogSendFailures:
        line += FormatText("%8u\t%12s\t%9d\t%9d\t%9d\t", plu.pluNumber, scale->name.c_str(), plu.unitPrice, salesMode,
                           shelfLife);
        break;
    case CustomLogImportErrors: {
        // The address column: the scale's link address, its name when the address is empty, or
        // blank when there is no scale.
        const std::string where = scale == nullptr ? std::string{}
                                  : scale->linkAddress.empty() ? scale->name
                                                               : scale->linkAddress;
        // Both paths are shortened to kLogPathWidth by AbbreviatePath under the caller's character
        // rule, to fit the 40-wide columns.
        line += FormatText("%40s\t%40s\t%15s\t%8u\t%9d\t%9d\t",
                           AbbreviatePath(import.importFile, kLogPathWidth, import.chars).c_str(),
                           AbbreviatePath(import.database, kLogPathWidth, import.chars).c_str(), where.c_str(),
                           plu.pluNumber, salesMode, plu.unitPrice);
        break;
    }
    case CustomLogImportPlus:
        // Import-plus lines keep the full paths, unpadded, and put `value` after the PLU number.
        line +=
            FormatText("%s\t%s\t%u\t%d\t%d\t%d\t%d\t", std::string(import.importFile).c_str(),
                       std::string(import.database).c_str(), plu.pluNumber, value, plu.unitPrice, salesMode, shelfLife);
        break;
    default: break;  // the import summary: its links write the rest of the line
    }
    // The description ends the line for every kind, the import summary included.
    line += DescriptionColumn(plu.description, kind);
    line += "\r\n";
    return line;
}

void CAppEventLog::StartScaleStatusLog() const
{
    // The status log is reopened with CreateEmpty and given its header only when StatusLogKeepDays
    // is 0; otherwise this call leaves the file alone.
    if (StatusLogKeepDays != 0) return;
    if (auto file = LogFile::Open(*m_fs, ScaleStatusLogFile, LogFile::Mode::CreateEmpty))
        (void)file->Append(std::string(GetMessageText(kStatusHeader)) + "\r\n");
}

void CAppEventLog::LogScaleStatus(const ScaleStatusEntry& scale) const
{
    // Scales without a socket link are not logged.
    if (!scale.socketLink) return;
    auto file = LogFile::Open(*m_fs, ScaleStatusLogFile, LogFile::Mode::AppendOrCreate);
    if (!file) return;
    std::string text;
    // A file this call created gets the header first, written in the same append as the entry.
    if (file->WasCreated()) text = std::string(GetMessageText(kStatusHeader)) + "\r\n";
    const std::string online(GetMessageText(scale.online ? kOnline : kOffline));
    const std::string enabled(GetMessageText(scale.linkEnabled ? kEnabled : kDisabled));
    // Each field but the last ends with "|" before its tab; the online and enabled words come from
    // messages.
    text += FormatText("%s|\t%d|\t%s|\t%s", LogDateText(*m_clock).c_str(), static_cast<int>(scale.scaleNumber),
                       online.c_str(), enabled.c_str());
    text += "\r\n";
    (void)file->Append(text);
}

void CAppEventLog::LogScaleStatusTotals(int total, int offline, int disabled) const
{
    auto file = LogFile::Open(*m_fs, ScaleStatusLogFile, LogFile::Mode::AppendExisting);
    // When Open gives no file, no totals are written.
    if (!file) return;
    // No enabled scale: no ratio, rather than a division by zero.
    const int enabled = total - disabled;
    // The percentage of enabled scales that are offline, truncated: 10 scales with 2 disabled and
    // 3 offline give enabled = 8 and ratio = 300 / 8 = 37.
    const int ratio = enabled < 1 ? 0 : offline * 100 / enabled;
    (void)file->Append(FormatMessage(kStatusTotals, total, offline, disabled, offline, total, disabled, ratio));
}

}  // namespace varnel
