/*
 * Moves sales between the wizard's list and a comma-separated text file. ExportSales writes one
 * line per price. Import goes through SalesReader one split line at a time: consecutive lines with
 * the same leading number form one sale, and a new number completes the previous sale and begins
 * the next. ImportSalesFile reads into a copy of the list and swaps it in only after the whole
 * file has been read. ImportSales wraps that copy inside the list's Update, makes each imported
 * sale's timers, then logs the outcome and, when asked, shows it.
 */
#include "tools/SalesText.h"

#include "app/AppMessages.h"
#include "db/plu/PluFieldAccess.h"
#include "db/site/EventLog.h"
#include "db/text/PriceText.h"
#include "platform/AtomicReplace.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/AppEventLog.h"
#include "tools/FieldCutters.h"
#include "tools/LineFile.h"
#include "tools/SalePrices.h"
#include "tools/ToolMessages.h"

#include <charconv>
#include <climits>
#include <optional>
#include <string_view>

namespace varnel {
namespace {

constexpr std::string_view kHeader = "SALES_NO, SALES_NAME, PLU_NO, OLD_PRICE, NEW_PRICE, START_DATE, END_DATE\r\n";
constexpr std::size_t kPriceFields = 5;
constexpr std::size_t kSaleFields = 7;
constexpr std::size_t kZoneField = 8;
constexpr std::size_t kTypeField = 9;
constexpr std::size_t kWeeklyFields = 11;

// A count as the messages' "%d" takes it.
int CountText(std::size_t count) { return count > INT_MAX ? INT_MAX : static_cast<int>(count); }

std::optional<long long> WholeNumber(std::string_view text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be digits with an optional '-'. from_chars rejects a leading '+' or a
    // space, and any trailing character fails too.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<COleDateTime> DateOf(std::string_view text)
{
    const auto parts = ParseDateTime(text);
    if (!parts) return std::nullopt;
    const auto value = PartsToOleDate(*parts);
    if (!value) return std::nullopt;
    return COleDateTime{*value, DateTimeStatus::Valid};
}

WeekdayFlags WeekdaysOf(std::string_view text)
{
    WeekdayFlags days{};
    // Missing characters leave their days off. For example, "YnY" turns on the first and third
    // days only.
    for (std::size_t day = 0; day < days.size() && day < text.size(); ++day)
        days[day] = text[day] == 'Y' || text[day] == 'y' ? 1 : 0;
    return days;
}

// One import: the sales read so far, and the one being read.
class SalesReader {
public:
    SalesReader(CSaleWizList& list, ISalePrices& prices, SalesImport& counts)
        : m_list(list), m_prices(prices), m_counts(counts), m_decimals(prices.GetPriceDecimals())
    {
    }

    MessageId Line(const std::vector<std::string_view>& fields)
    {
        // Lines with fewer than five fields, or without a number in front, are skipped. This
        // covers the header. They count as invalid only once a sale has begun.
        const auto number = fields.size() >= kPriceFields ? WholeNumber(fields[0]) : std::nullopt;
        if (!number) {
            if (m_sale != nullptr) ++m_counts.invalid;
            return 0;
        }
        // A sale begins on the first numbered line and again whenever the number changes, even if
        // the number has been seen before.
        if (m_sale == nullptr || *number != m_number) {
            Complete();
            if (const MessageId begun = Begin(fields); begun != 0) return begun;
            m_number = *number;
        }
        AddPrice(fields);
        return 0;
    }

    void Complete()
    {
        if (m_sale == nullptr) return;
        // A new sale joins the list only once it is complete. Its name is recorded whether the
        // sale is new or reused, so a name can appear twice when two groups carry it.
        if (m_newSale) m_list.GetSales().push_back(std::move(m_newSale));
        m_counts.names.push_back(m_sale->m_name);
        ++m_counts.sales;
        m_sale = nullptr;
    }

private:
    MessageId Begin(const std::vector<std::string_view>& fields)
    {
        std::uint32_t type = 0;
        // A missing or out-of-range type field leaves the type at 0.
        if (fields.size() >= kTypeField)
            if (const auto read = WholeNumber(fields[kTypeField - 1]); read && *read >= 0 && *read <= UINT32_MAX)
                type = static_cast<std::uint32_t>(*read);
        const bool weekly = type == static_cast<std::uint32_t>(ScheduleType::Weekly);
        // Weekly sales need the tenth and eleventh fields for their days, read below as fields[9]
        // and fields[10].
        if (weekly && fields.size() < kWeeklyFields) return kMsgUnrecognizedFormat;
        if (fields.size() < kSaleFields || fields[1].empty()) return kMsgUnrecognizedFormat;
        const auto start = DateOf(fields[5]);
        const auto end = DateOf(fields[6]);
        if (!start || !end) return kMsgInvalidSaleDate;

        const std::string name(fields[1]);
        m_sale = m_list.FindSale(name);
        // A sale that is already listed keeps its id and everything else not set below, but loses
        // its old prices. A later group with the same name also clears the prices an earlier group
        // read.
        if (m_sale != nullptr) {
            m_sale->m_prices.clear();
        } else {
            m_newSale = std::make_unique<CSaleWizSale>();
            m_newSale->m_id = NewSaleId();
            m_newSale->m_name = name;
            m_sale = m_newSale.get();
        }
        m_sale->m_start = *start;
        m_sale->m_end = *end;
        m_sale->m_priceZone = m_prices.GetLocalPriceZone();
        m_sale->m_reserved = 0;
        // Every imported sale starts out waiting and set to make timers, whatever state it had
        // before.
        m_sale->m_state = static_cast<std::uint16_t>(SaleState::Waiting);
        m_sale->m_createTasks = 1;
        m_sale->m_scheduleType = type;
        m_sale->m_startDays = weekly ? WeekdaysOf(fields[9]) : WeekdayFlags{};
        m_sale->m_endDays = weekly ? WeekdaysOf(fields[10]) : WeekdayFlags{};
        return 0;
    }

    void AddPrice(const std::vector<std::string_view>& fields)
    {
        auto price = ReadPrice(fields);
        // A bad price line does not fail the import; it only adds to the invalid count.
        if (!price) {
            ++m_counts.invalid;
            return;
        }
        m_sale->m_prices.push_back(std::make_unique<CSalePrice>(*price));
        ++m_counts.prices;
    }

    std::optional<CSalePrice> ReadPrice(const std::vector<std::string_view>& fields)
    {
        const auto plu = WholeNumber(fields[2]);
        if (!plu || *plu < 0 || *plu > UINT32_MAX) return std::nullopt;
        // Files with seven columns put every price in zone 0.
        std::uint16_t zone = 0;
        if (fields.size() >= kZoneField) {
            const auto read = WholeNumber(fields[kZoneField - 1]);
            if (!read || *read < 0 || *read > UINT16_MAX) return std::nullopt;
            zone = static_cast<std::uint16_t>(*read);
        }
        const auto pluNumber = static_cast<std::uint32_t>(*plu);
        std::int32_t oldPrice = 0;
        // An old price that is 0 or does not parse is taken from the stored price of that PLU and
        // zone. If no price is stored, the line is invalid.
        if (!ParsePrice(fields[3], m_decimals, '.', oldPrice) || oldPrice == 0) {
            const auto stored = m_prices.GetPrice(pluNumber, zone);
            if (!stored) return std::nullopt;
            oldPrice = *stored;
        }
        std::int32_t newPrice = 0;
        if (!ParsePrice(fields[4], m_decimals, '.', newPrice)) return std::nullopt;
        return CSalePrice(pluNumber, zone, static_cast<std::uint32_t>(newPrice), static_cast<std::uint32_t>(oldPrice));
    }

    CSaleWizList& m_list;
    ISalePrices& m_prices;
    SalesImport& m_counts;
    std::uint16_t m_decimals;
    CSaleWizSale* m_sale = nullptr;
    std::unique_ptr<CSaleWizSale> m_newSale;  // the sale being read when it is not in the list yet
    long long m_number = 0;
};

}  // namespace

MessageId ExportSales(IFileSystem& fs, const std::string& path, const CSaleWizList& list, std::uint16_t decimals)
{
    std::string text(kHeader);
    // Positions count sales from 1. A sale with no prices uses up its number but writes no line,
    // so the numbers can skip.
    std::size_t position = 0;
    for (const auto& sale : list.GetSales()) {
        ++position;
        const std::string start = SaleDateText(sale->m_start);
        const std::string end = SaleDateText(sale->m_end);
        for (const auto& price : sale->m_prices) {
            text += FormatText("%zu,\"%s\",%u,", position, sale->m_name.c_str(), price->m_pluNumber);
            text.append(FormatFixedPoint(decimals, '.', price->m_oldPrice)).append(",");
            text.append(FormatFixedPoint(decimals, '.', price->m_newPrice)).append(",");
            text.append(start).append(",").append(end).append("\r\n");
        }
    }
    // ReplaceFile writes the whole text before the old file is replaced, so any write failure
    // leaves the previous export in place.
    const auto written = ReplaceFile(fs, path, [&](IFile& file) { return WriteBytes(file, text.data(), text.size()); });
    return written ? 0 : kMsgFileOpenError;
}

MessageId ImportSalesFile(IFileSystem& fs, const std::string& path, CSaleWizList& list, ISalePrices& prices,
                          SalesImport& counts)
{
    CLineFile file(fs);
    if (!file.Open(path)) return kMsgFileOpenError;
    CSaleWizList read(list);
    SalesImport readCounts;
    SalesReader reader(read, prices, readCounts);
    const CharRule chars = prices.GetCharRule();
    std::vector<std::string_view> fields;
    while (const auto line = file.ReadLine()) {
        fields.clear();
        (void)SplitFields(*line, fields, true, chars);
        // Only Begin fails a line: a malformed sale line or bad dates stop the whole import.
        if (const MessageId failed = reader.Line(fields); failed != 0) return failed;
    }
    if (file.GetState() == CLineFile::State::LineTooLong) {
        // The message gets the line number as GetLineNumber() + 1.
        counts.failure = FormatMessage(kMsgLineTooLong, static_cast<int>(file.GetLineNumber() + 1));
        return kMsgLineTooLong;
    }
    if (file.GetState() == CLineFile::State::ReadFailed) return kMsgFileOpenError;
    // The last sale has no following number to complete it, so it is completed here.
    reader.Complete();
    list = std::move(read);
    counts = std::move(readCounts);
    return 0;
}

std::string DescribeSalesImport(const std::string& path, const SalesImport& counts)
{
    return FormatMessage(kMsgSalesImportLogged, path.c_str(), CountText(counts.sales), CountText(counts.prices),
                         CountText(counts.invalid));
}

MessageId ImportSales(const SalesImportSite& site, CSaleWizList& list, const std::string& path, bool showMessages,
                      SalesImport* report)
{
    SalesImport counts;
    SaleTasksOutcome tasks;
    const MessageId result = list.Update(site.files, [&](CSaleWizList& sales) {
        const MessageId imported = ImportSalesFile(site.files.fs, path, sales, site.prices, counts);
        // A read failure leaves the list unchanged and ends the update, and no timers are made.
        if (imported != 0) return CSaleWizList::Change{imported, false};
        for (const std::string& name : counts.names) {
            CSaleWizSale* sale = sales.FindSale(name);
            if (sale == nullptr || !site.makeTasks) continue;
            // `tasks` takes each outcome until one fails and keeps that first failure. For
            // example, results 0, then 7, then 0 leave 7.
            if (SaleTasksOutcome made = site.makeTasks(*sale); tasks.result == 0) tasks = std::move(made);
        }
        // The change is returned as true even when timers failed, so the imported sales are kept
        // without their timers.
        return CSaleWizList::Change{tasks.result, true};
    });
    // The timers' failure says why in its own words, unless the sale file's failure came after it.
    if (result == tasks.result && result != 0) counts.failure = tasks.text;
    const std::string errorText = result == 0              ? std::string()
                                  : !counts.failure.empty() ? counts.failure
                                                            : std::string(GetMessageText(result));
    counts.failure = errorText;
    if (report != nullptr) *report = counts;
    if (result == 0) {
        site.events.WriteEvent(EventGeneral, DescribeSalesImport(path, counts));
    } else {
        site.events.WriteEvent(EventGeneral, FormatMessage(kMsgSalesImportFailed, path.c_str(), errorText.c_str()));
        // A failure writes two events, both carrying the same text.
        site.events.WriteEvent(EventGeneral, FormatMessage(kMsgSalesImportRunFailed, path.c_str(), errorText.c_str()));
    }
    if (showMessages) {
        if (result == 0)
            (void)ShowMessageText(FormatMessage(kMsgSalesImported, CountText(counts.sales), CountText(counts.prices),
                                                  CountText(counts.invalid)));
        else
            (void)ShowFormattedMessage(result, errorText);
    }
    return result;
}

}  // namespace varnel
