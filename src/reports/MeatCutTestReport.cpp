/*
 * Loads one period's meat cut test buy and sell items from the production tables, pairs sell items
 * to buy items by test number, and presents them three ways. The browser gets cell texts from
 * BuyCells and SellCells, the printout gets per-buy blocks built by BuildLines and drawn by
 * DrawPage, and ExportItems writes the two host files. LoadData must run before cells or drawing,
 * because the columns carry the decimals. Load rebuilds m_lines, whose sell entries point into
 * m_sellItems, so the lines hold only until the next Load.
 */
#include "reports/MeatCutTestReport.h"

#include "app/Vrn3Doc.h"
#include "db/site/LinkScaleSettings.h"
#include "db/site/MainFrame.h"
#include "platform/AtomicReplace.h"
#include "platform/OleDate.h"
#include "platform/UserPrompt.h"
#include "reports/MeatTestTb.h"
#include "reports/ProdDatabase.h"
#include "reports/ReportFormat.h"
#include "reports/ReportMessages.h"

#include <algorithm>
#include <cmath>

namespace varnel {
namespace {

constexpr MessageId kMsgSellCaption = 18171;  // "<SELL ITEMS>"
constexpr MessageId kMsgBuyCaption = 18172;   // "<BUY ITEMS>"
constexpr std::uint16_t kFieldPluNo = 1001;
constexpr std::uint16_t kFieldStore = 1611;
constexpr std::uint16_t kFieldTestNo = 1612;
constexpr std::uint16_t kFieldVendor = 1613;
constexpr std::uint16_t kFieldUnitCost = 1614;
constexpr std::uint16_t kFieldCost = 1615;
constexpr std::uint16_t kFieldProduct = 1616;
constexpr std::uint16_t kFieldTestDate = 1617;
constexpr std::uint16_t kFieldSell = 1618;
constexpr std::uint16_t kFieldTestUnitPrice = 1619;

// The columns' own titles and widths, for the fields the site's definitions do not name.
const MeatCutColumn kDefaults[] = {
    {kFieldStore, "Scale/Store", 5, 0},        {kFieldTestNo, "Test No.", 2, 0},
    {kFieldTestDate, "Test Date", 10, 0},      {kFieldProduct, "Product No.", 6, 0},
    {kFieldVendor, "Vendor No.", 5, 0},        {kFieldOperator, "Operator", 4, 0},
    {kFieldCost, "Cost", 8, 2},                {kFieldProdWeight, "Production Weight", 7, 3},
    {kFieldUnitCost, "Cost/Weight", 7, 1},     {kFieldPluNo, "PLU No.", 6, 0},
    {kFieldTestUnitPrice, "Test Unit Price", 7, 1}, {kFieldSell, "Sell", 8, 2},
};
// The buy columns in display order; LayoutColumns and BuyCells follow this order.
constexpr std::uint16_t kBuyFields[] = {kFieldStore,  kFieldTestNo, kFieldTestDate,   kFieldProduct, kFieldVendor,
                                        kFieldOperator, kFieldCost, kFieldProdWeight, kFieldUnitCost};
// The sell columns in display order, matched by SellCells and the totals row.
constexpr std::uint16_t kSellFields[] = {kFieldStore,      kFieldTestNo,        kFieldTestDate, kFieldPluNo,
                                         kFieldProdWeight, kFieldTestUnitPrice, kFieldSell};

// A linear search by field number that skips empty entries; the first match wins.
const CLabProp* FindField(const CLabPropMap& fields, std::uint16_t fieldNo)
{
    for (const auto& [key, field] : fields)
        if (field && field->m_fieldNo == fieldNo) return field.get();
    return nullptr;
}

MeatCutColumn ColumnOf(std::uint16_t fieldNo)
{
    // Every field in kBuyFields and kSellFields has an entry in kDefaults, and the result is used
    // without an end check.
    const auto fallback = std::ranges::find(kDefaults, fieldNo, &MeatCutColumn::fieldNo);
    MeatCutColumn column = *fallback;
    const FieldDefSet defs = CurrentFieldDefs();
    // The PLU number is looked up among the PLU definitions, and every other field among the
    // production definitions.
    const CLabProp* field = FindField(defs.Map(fieldNo == kFieldPluNo ? FieldDefMap::Plu : FieldDefMap::Production),
                                      fieldNo);
    if (field == nullptr) return column;
    // A definition with an empty name keeps the default title, but its width and decimals always
    // replace the defaults.
    if (!field->m_name.empty()) column.title = field->m_name;
    column.width = field->m_width;
    column.decimals = field->m_decimals;
    return column;
}

// Fixed-point text of the value with `decimals` decimals and "." as the point.
std::string Fixed(std::int64_t value, std::uint16_t decimals)
{
    // For example, 1234 with 2 decimals gives "12.34". 5 with 2 decimals is padded to "005" and
    // becomes "0.05". −7 with 1 decimal gives "-0.7".
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (decimals == 0) return value < 0 ? "-" + digits : digits;
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, 1, '.');
    return value < 0 ? "-" + digits : digits;
}

// A unit price in tenths with one decimal.
std::string Tenths(std::int64_t tenths) { return Fixed(tenths, 1); }

std::string DateText(double date)
{
    const std::optional<DateTimeParts> parts = OleDateToParts(date);
    if (!parts) return {};
    const std::string text = FormatDateTime(*parts);
    // Keeps the text up to the first space, the date part; text without a space is kept whole.
    return text.substr(0, text.find(' '));
}

MeatCutDate DateOf(double date)
{
    // An unreadable date falls back to the parts' default values instead of failing the line.
    const DateTimeParts parts = OleDateToParts(date).value_or(DateTimeParts{});
    return {parts.year, parts.month, parts.day};
}

// The lines of the items that fit their places, and whether any did not.
template <class Item, class MakeLine>
CMeatCutTestReport::FileLines LinesOf(const std::vector<Item>& items, const MakeLine& makeLine)
{
    // An item with no line only sets skipped; the items after it are still written.
    CMeatCutTestReport::FileLines file;
    for (const Item& item : items) {
        if (std::optional<std::string> line = makeLine(item))
            file.lines.push_back(std::move(*line));
        else
            file.skipped = true;
    }
    return file;
}

const CLinkScaleSettings* FindLinkScale(std::uint16_t scaleNo)
{
    const IMainFrame* frame = GetMainFrame();
    if (frame == nullptr) return nullptr;
    // The first link scale with a matching number wins.
    for (const CLinkScaleSettings* scale : frame->GetLinkScales())
        if (scale != nullptr && scale->m_scaleNo == scaleNo) return scale;
    return nullptr;
}

}  // namespace

CMeatCutTestReport::CMeatCutTestReport(ReportContext context) : CReportBase(std::move(context)) {}

bool CMeatCutTestReport::Init(std::uint32_t type)
{
    // Ready to show only once loaded: the report window's launcher never loads it.
    if (m_buyItems.empty()) return false;
    return CReportBase::Init(type);
}

void CMeatCutTestReport::LoadData()
{
    m_buyColumns.clear();
    m_sellColumns.clear();
    for (const std::uint16_t field : kBuyFields) m_buyColumns.push_back(ColumnOf(field));
    for (const std::uint16_t field : kSellFields) m_sellColumns.push_back(ColumnOf(field));
}

bool CMeatCutTestReport::Load(double fromDay, double toDay, std::uint16_t scale)
{
    m_buyItems.clear();
    m_sellItems.clear();
    m_lines.clear();
    // Both tables are fetched by id and cast; if either is missing, Load fails with everything
    // cleared.
    const auto* buys = dynamic_cast<const CTestBuyTb*>(Document().GetProdTable(CProdDatabase::kTestBuy));
    const auto* sells = dynamic_cast<const CTestSellTb*>(Document().GetProdTable(CProdDatabase::kTestSell));
    if (buys == nullptr || sells == nullptr) return false;
    ProdQuery query;
    query.reportType = kType;
    query.from = std::floor(fromDay);
    // The end is exclusive, the next midnight: from 45000.7 to 45000.2 queries from 45000 to
    // 45001.
    query.to = std::floor(toDay) + 1;
    query.scale = scale;
    // A zero result from either query fails the whole load, so a day with buy items but no sell
    // items loads nothing.
    if (buys->QueryTestItems(query, m_buyItems) == 0 || sells->QueryTestItems(query, m_sellItems) == 0) {
        m_buyItems.clear();
        m_sellItems.clear();
        return false;
    }
    m_from = query.from;
    m_to = query.to;
    const CLinkScaleSettings* named = FindLinkScale(scale);
    // An unknown scale takes the name ProdScaleName gives for no site and scale 0.
    m_storeName = named != nullptr ? named->m_name : ProdScaleName(nullptr, 0);
    // Lines are built only after both item lists are final, because sell lines point into
    // m_sellItems.
    BuildLines();
    return true;
}

std::vector<const CTestSellRec*> CMeatCutTestReport::SellItemsOf(std::int32_t testNo) const
{
    std::vector<const CTestSellRec*> items;
    for (const CTestSellRec& item : m_sellItems)
        if (item.Get(test_sell_columns::kTestNo) == testNo) items.push_back(&item);
    return items;
}

std::int64_t CMeatCutTestReport::StoreOf(std::uint16_t scaleNo) const
{
    const CLinkScaleSettings* scale = FindLinkScale(scaleNo);
    // An unknown scale gives store 0.
    return scale != nullptr ? scale->m_storeNumber : 0;
}

bool CMeatCutTestReport::CostPrinted() const
{
    const CLabProp* cost = FindField(CurrentFieldDefs().Map(FieldDefMap::Production), kFieldCost);
    // The cost counts as printed only when the production definitions have the cost field with its
    // print flag set.
    return cost != nullptr && cost->m_print != 0;
}

MeatCutItem CMeatCutTestReport::ItemOf(const CTestBuyRec& item, std::int64_t store) const
{
    using namespace test_buy_columns;
    // The values follow MeatCutItem's field order: store, test, date, PLU, vendor, operator,
    // price, weight.
    return {store,          item.Get(kTestNo),     DateOf(item.Get(kDate)), item.Get(kPluNo), item.Get(kVendorNo),
            item.Get(kOperatorNo), item.Get(kPrice), item.Get(kWeight)};
}

MeatCutItem CMeatCutTestReport::ItemOf(const CTestSellRec& item) const
{
    using namespace test_sell_columns;
    // A sell item takes its store from its own scale and has no vendor or operator.
    return {StoreOf(item.Get(kLinkId)), item.Get(kTestNo), DateOf(item.Get(kDate)), item.Get(kPluNo), 0, 0,
            item.Get(kPrice),          item.Get(kWeight)};
}

std::vector<std::string> CMeatCutTestReport::BuyCells(const CTestBuyRec& item) const
{
    using namespace test_buy_columns;
    // The weight and cost columns supply decimals, so LoadData must have filled m_buyColumns
    // first.
    const auto weight = std::ranges::find(m_buyColumns, kFieldProdWeight, &MeatCutColumn::fieldNo);
    const auto cost = std::ranges::find(m_buyColumns, kFieldCost, &MeatCutColumn::fieldNo);
    return {std::to_string(StoreOf(item.Get(kLinkId))),
            std::to_string(item.Get(kTestNo)),
            DateText(item.Get(kDate)),
            std::to_string(item.Get(kPluNo)),
            std::to_string(item.Get(kVendorNo)),
            std::to_string(item.Get(kOperatorNo)),
            Fixed(item.Get(kPrice), cost->decimals),
            Fixed(item.Get(kWeight), weight->decimals),
            Tenths(MeatCutUnitPrice(item.Get(kPrice), item.Get(kWeight)))};
}

std::vector<std::string> CMeatCutTestReport::SellCells(const CTestSellRec& item) const
{
    using namespace test_sell_columns;
    const auto weight = std::ranges::find(m_sellColumns, kFieldProdWeight, &MeatCutColumn::fieldNo);
    const auto sell = std::ranges::find(m_sellColumns, kFieldSell, &MeatCutColumn::fieldNo);
    return {std::to_string(StoreOf(item.Get(kLinkId))),
            std::to_string(item.Get(kTestNo)),
            DateText(item.Get(kDate)),
            std::to_string(item.Get(kPluNo)),
            Fixed(item.Get(kWeight), weight->decimals),
            Tenths(MeatCutUnitPrice(item.Get(kPrice), item.Get(kWeight))),
            Fixed(item.Get(kPrice), sell->decimals)};
}

MessageId CMeatCutTestReport::ExportBuyItems(const std::string& directory)
{
    // Every line takes the store of the first item's scale.
    const std::int64_t store = m_buyItems.empty() ? 0 : StoreOf(m_buyItems.front().Get(test_buy_columns::kLinkId));
    const bool costPrinted = CostPrinted();
    // The cost-printed flag is read once and applies to every buy line.
    return WriteFile(directory, kMeatCutBuyFile, LinesOf(m_buyItems, [&](const CTestBuyRec& item) {
                         return MeatCutBuyLine(ItemOf(item, store), costPrinted);
                     }));
}

MessageId CMeatCutTestReport::ExportSellItems(const std::string& directory)
{
    return WriteFile(directory, kMeatCutSellFile,
                     LinesOf(m_sellItems, [this](const CTestSellRec& item) { return MeatCutSellLine(ItemOf(item)); }));
}

MessageId CMeatCutTestReport::WriteFile(const std::string& directory, const char* name, const FileLines& file)
{
    std::string path;
    // With no directory a Save As dialog asks for each file; cancelling returns 0, with nothing
    // written and no message.
    if (directory.empty()) {
        FileRequest request;
        request.kind = FileRequest::Kind::Save;
        request.title = "Export to File";
        request.defaultExtension = "txt";
        request.fileName = name;
        request.filter = "text file (*.txt)|*.txt|All files (*.*) |*.*||";
        const std::optional<std::string> chosen = AskFileName(request);
        if (!chosen) return 0;
        path = *chosen;
    } else {
        // A separator is added unless the directory already ends with one.
        path = directory.back() == '/' ? directory + name : directory + "/" + name;
    }
    std::string text;
    // Every line, the last included, ends with CR LF.
    for (const std::string& line : file.lines) text += line + "\r\n";
    // The file is replaced through the callback. A failure shows the error and returns it, and the
    // skipped flag is not reported.
    const Result<void> written =
        ReplaceFile(RealFileSystem(), path, [&text](IFile& out) { return WriteBytes(out, text.data(), text.size()); });
    if (!written) {
        ShowMessage(kMsgFileOpenError);
        return kMsgFileOpenError;
    }
    // Skipped items are reported only after the lines that fit have been written.
    return file.skipped ? kMsgRecordsSkipped : 0;
}

MessageId CMeatCutTestReport::ExportItems(const std::string& directory)
{
    // The buy file comes first, and an open error stops before the sell file. Otherwise the first
    // non-zero result is returned.
    const MessageId buys = ExportBuyItems(directory);
    if (buys == kMsgFileOpenError) return buys;
    const MessageId sells = ExportSellItems(directory);
    if (sells == kMsgFileOpenError) return sells;
    return buys != 0 ? buys : sells;
}

void CMeatCutTestReport::ExportToText()
{
    // Open errors were already shown by WriteFile, so only skipped records are shown here.
    if (ExportItems({}) == kMsgRecordsSkipped) ShowMessage(kMsgRecordsSkipped);
}

void CMeatCutTestReport::BuildLines()
{
    m_lines.clear();
    // Each buy item gets a caption, a heading, its row, a sell caption, a heading, one row per
    // sell item and a totals line; a buy item with 2 sell items makes 8 lines.
    for (std::size_t buy = 0; buy < m_buyItems.size(); ++buy) {
        m_lines.push_back({Line::Kind::BuyCaption, buy});
        m_lines.push_back({Line::Kind::BuyHeading, buy});
        m_lines.push_back({Line::Kind::BuyRow, buy});
        m_lines.push_back({Line::Kind::SellCaption, buy});
        m_lines.push_back({Line::Kind::SellHeading, buy});
        for (const CTestSellRec* sell : SellItemsOf(m_buyItems[buy].Get(test_buy_columns::kTestNo)))
            m_lines.push_back({Line::Kind::SellRow, buy, sell});
        m_lines.push_back({Line::Kind::Totals, buy});
    }
}

void CMeatCutTestReport::GetRange(std::uint32_t& from, std::uint32_t& to) const
{
    // The report has no number range, so it reports 0 to 0.
    from = 0;
    to = 0;
}

void CMeatCutTestReport::SetRange(std::uint32_t /*from*/, std::uint32_t /*to*/) {}

PageLayout CMeatCutTestReport::PaginatePage(std::size_t page, const ReportRect& rows)
{
    // Every line is one row high, so pages split by line count.
    const PageLayout layout = m_pages.Paginate(page, rows, m_lines.size(), m_rowHeight);
    m_pageCount = m_pages.PageCount();
    m_lastPageBottom = m_pages.LastPageBottom();
    return layout;
}

void CMeatCutTestReport::LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body)
{
    // Each block draws its own headings: the page has no shared columns.
    m_columnCount = 0;
    m_left = body.left;
    const auto layout = [&](const std::vector<MeatCutColumn>& columns, std::vector<int>& edges) {
        edges.clear();
        int x = body.left;
        for (const MeatCutColumn& column : columns) {
            // A decimal point adds a digit: width 8 with 2 decimals makes 9. The column is the
            // wider of its title and 9 digit widths, plus 80. A column that would pass the right
            // edge ends the layout, so it and all later columns are dropped.
            const int digits = column.width + (column.decimals > 0 ? 1 : 0);
            const int width = std::max(canvas.TextWidth(column.title) + 80, digitWidth * digits + 80);
            if (x + width > body.right) break;
            x += width;
            edges.push_back(x);
        }
    };
    layout(m_buyColumns, m_buyEdges);
    layout(m_sellColumns, m_sellEdges);
}

void CMeatCutTestReport::DrawCells(IReportCanvas& canvas, const std::vector<int>& edges,
                                   const std::vector<std::string>& cells, int top, TextAlign align) const
{
    int left = m_left;
    // Cells beyond the laid-out edges are not drawn. Each cell is inset by 40 on both sides and
    // closed by a line on its right.
    for (std::size_t i = 0; i < edges.size() && i < cells.size(); ++i) {
        canvas.DrawText({left + 40, top, edges[i] - 40, top - m_rowHeight}, cells[i], align);
        canvas.DrawLine(edges[i], top, edges[i], top - m_rowHeight);
        left = edges[i];
    }
    canvas.DrawLine(m_left, top, m_left, top - m_rowHeight);
}

void CMeatCutTestReport::DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area)
{
    if (page >= m_pageCount) return;
    const RowCountPages::Rows rows = m_pages.RowsOf(page);
    const auto titles = [](const std::vector<MeatCutColumn>& columns) {
        std::vector<std::string> texts;
        for (const MeatCutColumn& column : columns) texts.push_back(column.title);
        return texts;
    };
    int y = area.top;
    for (std::size_t i = rows.first; i < rows.end; ++i, y -= m_rowHeight) {
        const Line& line = m_lines[i];
        const ReportRect full{area.left, y, area.right, y - m_rowHeight};
        switch (line.kind) {
        case Line::Kind::BuyCaption: canvas.DrawText(full, GetMessageText(kMsgBuyCaption), TextAlign::Left); break;
        case Line::Kind::SellCaption: canvas.DrawText(full, GetMessageText(kMsgSellCaption), TextAlign::Left); break;
        case Line::Kind::BuyHeading:
            canvas.DrawLine(m_left, y, m_buyEdges.empty() ? m_left : m_buyEdges.back(), y);
            DrawCells(canvas, m_buyEdges, titles(m_buyColumns), y, TextAlign::Centre);
            break;
        case Line::Kind::SellHeading:
            canvas.DrawLine(m_left, y, m_sellEdges.empty() ? m_left : m_sellEdges.back(), y);
            DrawCells(canvas, m_sellEdges, titles(m_sellColumns), y, TextAlign::Centre);
            break;
        case Line::Kind::BuyRow: DrawCells(canvas, m_buyEdges, BuyCells(m_buyItems[line.buy]), y, TextAlign::Right); break;
        case Line::Kind::SellRow: DrawCells(canvas, m_sellEdges, SellCells(*line.sell), y, TextAlign::Right); break;
        case Line::Kind::Totals: {
            // The totals are summed from the sell items at drawing time, over the same test number
            // as the block's rows.
            std::int64_t weight = 0;
            std::int64_t value = 0;
            for (const CTestSellRec* sell : SellItemsOf(m_buyItems[line.buy].Get(test_buy_columns::kTestNo))) {
                weight += sell->Get(test_sell_columns::kWeight);
                value += sell->Get(test_sell_columns::kPrice);
            }
            std::vector<std::string> cells(m_sellColumns.size());
            // The label goes in the first cell; only the weight and sell columns get sums.
            cells[0] = GetMessageText(kMsgTotals);
            for (std::size_t c = 0; c < m_sellColumns.size(); ++c) {
                if (m_sellColumns[c].fieldNo == kFieldProdWeight) cells[c] = Fixed(weight, m_sellColumns[c].decimals);
                if (m_sellColumns[c].fieldNo == kFieldSell) cells[c] = Fixed(value, m_sellColumns[c].decimals);
            }
            canvas.DrawLine(m_left, y, m_sellEdges.empty() ? m_left : m_sellEdges.back(), y);
            DrawCells(canvas, m_sellEdges, cells, y, TextAlign::Right);
            // A closing line under the totals row ends the block.
            canvas.DrawLine(m_left, y - m_rowHeight, m_sellEdges.empty() ? m_left : m_sellEdges.back(), y - m_rowHeight);
            break;
        }
        }
    }
}

void CMeatCutTestReport::DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area)
{
    // The header line is one row high, or at most half the header area.
    const int lineHeight = std::min(m_rowHeight, (area.top - area.bottom) / 2);
    canvas.DrawText({area.left, area.top, area.right, area.top - lineHeight},
                    m_storeName + "   " + GetPeriodText(COleDateTime{m_from}, COleDateTime{m_to}, true), TextAlign::Left);
}

}  // namespace varnel
