/*
 * Lists one numbered text table. kListedTables maps the report type to the table number, the
 * message picker kind and the title. Init opens the document's cached table and sets the range to
 * the whole table. SetRange snaps each changed bound to an existing record and rebuilds the rows.
 * BuildRows reads each record's description lines in key order, then optionally reorders them
 * alphabetically by first line. Pagination and drawing depend on m_rowHeight and on the full-text
 * mode, and the text export writes the first line of each row.
 */
#include "reports/MsgListReport.h"

#include "app/Vrn3Doc.h"
#include "db/plu/DBComTb.h"
#include "db/text/NumberText.h"
#include "db/site/MainFrame.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "reports/ProdReportParts.h"
#include "reports/ReportMessages.h"
#include "reports/ReportTextOrder.h"
#include "scaledata/MessageRules.h"

#include <algorithm>
#include <array>

namespace varnel {
namespace {

constexpr MessageId kMsgNumberLabel = 17538;
// The line width, in characters, passed to GetDescLine when a record's description is split into
// lines.
constexpr std::size_t kLineChars = 64;

struct ListedTable {
    std::uint32_t type;
    std::uint16_t tableNo;
    std::uint32_t messageKind;  // of the document's message picker; 0 for none
    MessageId title;
};

// A messageKind of 0 makes SelectFrom and SelectTo offer nothing for that table.
constexpr std::array<ListedTable, 16> kListedTables = {{
    {12, 4, MsgExtra, 16439},
    {13, 8, MsgCoupon, 16442},
    {15, 29, MsgExtra2, 16439},
    {16, 30, MsgExtra3, 16439},
    {18, 70, MsgComment, 16451},
    {19, 72, MsgFree1, 16452},
    {20, 73, MsgFree1 + 1, 16459},
    {21, 74, MsgFree1 + 2, 16460},
    {22, 75, MsgFree1 + 3, 16461},
    {23, 76, MsgFree5, 16462},
    {24, 78, MsgIngredients, 16453},
    {25, 79, 0, 16454},
    {26, 80, MsgStorageTemp, 16455},
    {27, 81, MsgStorageInstruct, 16456},
    {28, 82, 0, 16457},
    {29, 83, 0, 16458},
}};

// In market 2 the comments are the lot messages.
constexpr MessageId kTitleLotMessages = 17641;
constexpr std::uint16_t kLotMessageMarket = 2;

const ListedTable* FindListed(std::uint32_t type)
{
    // Linear search by report type; an unlisted type gives null, which TableOf, GetTitleId and
    // SelectBound all treat as "no table".
    const auto found = std::ranges::find(kListedTables, type, &ListedTable::type);
    return found != kListedTables.end() ? &*found : nullptr;
}

}  // namespace

CMsgListReport::CMsgListReport(ReportContext context) : CReportBase(std::move(context)) {}

std::optional<std::uint16_t> CMsgListReport::TableOf(std::uint32_t type)
{
    const ListedTable* listed = FindListed(type);
    return listed != nullptr ? std::optional(listed->tableNo) : std::nullopt;
}

bool CMsgListReport::Init(std::uint32_t type)
{
    (void)CReportBase::Init(type);
    // The shared sort order is taken before the table check, so it applies even when Init then
    // fails.
    if (const ListReportOptions* kept = Context().listOptions) m_sortByNumber = kept->sortByNumber;
    const std::optional<std::uint16_t> tableNo = TableOf(type);
    if (!tableNo) return false;
    // A database without the table lists nothing.
    m_table = dynamic_cast<CDBComTb*>(Document().GetCachedTable(*tableNo));
    if (m_table == nullptr || m_table->GetRecordCount() == 0) {
        ShowMessage(kMsgNoDataInDatabase);
        return false;
    }
    // m_from and m_to start at 0, so both bounds count as changed and rows get built. With keys 5
    // to 40, From snaps to 5 and To stays at 40.
    SetRange(1, HighestNumber());
    return true;
}

MessageId CMsgListReport::GetTitleId() const
{
    const ListedTable* listed = FindListed(GetReportType());
    if (listed == nullptr) return 0;
    // Type 18 in market 2 takes the lot-message title instead of the table's own.
    if (listed->type == 18 && Settings().market == kLotMessageMarket) return kTitleLotMessages;
    return listed->title;
}

std::uint32_t CMsgListReport::HighestNumber() const
{
    KeyCursor cursor = kLastKeyCursor;
    const CDBRecord* last = m_table != nullptr ? m_table->PeekPrevRecord(cursor) : nullptr;
    return last != nullptr ? last->GetKey() : 0;
}

void CMsgListReport::GetRange(std::uint32_t& from, std::uint32_t& to) const
{
    from = m_from;
    to = m_to;
}

void CMsgListReport::SetRange(std::uint32_t from, std::uint32_t to)
{
    // m_table must already be set, as Init sets it before its call. Only a bound that differs is
    // looked up, and with neither changed the rows are not rebuilt.
    bool changed = false;
    if (from != m_from) {
        KeyCursor cursor = from;
        const CDBRecord* first = m_table->PeekNextRecord(cursor);
        m_from = first != nullptr ? first->GetKey() : from;
        changed = true;
    }
    if (to != m_to) {
        KeyCursor cursor = to;
        const CDBRecord* last = m_table->PeekPrevRecord(cursor);
        m_to = last != nullptr ? last->GetKey() : to;
        changed = true;
    }
    if (changed) BuildRows();
}

void CMsgListReport::SetSortByNumber(bool byNumber)
{
    m_sortByNumber = byNumber;
    // Kept at once for the next list, whichever window closes last.
    if (ListReportOptions* kept = Context().listOptions) kept->sortByNumber = byNumber;
    BuildRows();
}

void CMsgListReport::ResetPages()
{
    BuildRows();
}

void CMsgListReport::BuildRows()
{
    m_rows.clear();
    m_pages.Reset();
    m_pageCount = 0;
    const CharRule chars = CurrentTextRules().chars;
    KeyCursor cursor = m_from;
    // Keys come in ascending order, so the first key past m_to ends the scan.
    while (const CDBRecord* record = m_table->PeekNextRecord(cursor)) {
        if (record->GetKey() > m_to) break;
        Row row{record->GetKey(), {}};
        // At least one line is read, so a record with no description still gets one, possibly
        // empty, line, and row.lines.front() stays valid.
        const std::size_t count = std::max<std::size_t>(m_table->CountDescLines(*record), 1);
        std::size_t position = 0;
        do {
            DescLine line;
            // GetDescLine returns where the next line starts, or 0 when the text is used up; the
            // count caps the loop as well.
            position = m_table->GetDescLine(*record, position, kLineChars, line, chars);
            row.lines.push_back(std::move(line.text));
        } while (position != 0 && row.lines.size() < count);
        m_rows.push_back(std::move(row));
    }
    if (m_sortByNumber) return;
    TextSortKeys keys(chars);
    keys.Reserve(m_rows.size());
    for (const Row& row : m_rows) keys.Add(row.lines.front());
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    // StableOrder keeps number order among rows whose first lines compare equal.
    for (const std::size_t index : keys.StableOrder()) sorted.push_back(std::move(m_rows[index]));
    m_rows = std::move(sorted);
}

bool CMsgListReport::SelectFrom() { return SelectBound(true); }
bool CMsgListReport::SelectTo() { return SelectBound(false); }

bool CMsgListReport::SelectBound(bool from)
{
    const ListedTable* listed = FindListed(GetReportType());
    if (listed == nullptr || listed->messageKind == 0) return false;
    const std::uint32_t current = from ? m_from : m_to;
    const std::optional<std::uint32_t> chosen = Document().SelectMessageNo(listed->messageKind, current);
    // A cancelled picker, an unchanged number or a number with no record changes nothing and
    // answers false.
    if (!chosen || *chosen == current || m_table->FindRecord(*chosen) == nullptr) return false;
    // A chosen From above To is clamped to To: with To at 20, choosing 30 gives the range 20 to
    // 20.
    if (from)
        SetRange(std::min(*chosen, m_to), m_to);
    else
        SetRange(m_from, std::max(*chosen, m_from));
    return true;
}

PageLayout CMsgListReport::PaginatePage(std::size_t page, const ReportRect& rows)
{
    // A row takes one line height per description line in full-text mode, otherwise a single line.
    const PageLayout layout = m_pages.Paginate(page, rows, m_rows.size(), [this](std::size_t row) {
        const std::size_t lines = m_fullText ? m_rows[row].lines.size() : 1;
        return static_cast<int>(lines) * m_rowHeight;
    });
    m_pageCount = m_pages.PageCount();
    m_lastPageBottom = m_pages.LastPageBottom() - m_rowHeight / 3;
    return layout;
}

std::string CMsgListReport::NumberText(std::uint32_t number) const
{
    const std::size_t digits = DecimalDigits(HighestNumber());
    // Padding width follows the highest number for 2 or 3 digits, otherwise 4. With a highest of
    // 7, 5 reads "0005"; with 150, it reads "005". Longer numbers are not cut.
    const std::size_t width = digits == 2 || digits == 3 ? digits : 4;
    std::string text = std::to_string(number);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

void CMsgListReport::LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body)
{
    const int label = canvas.TextWidth(GetMessageText(kMsgNumberLabel)) + 80;
    const int digits = static_cast<int>(DecimalDigits(HighestNumber()));
    // The number column's right edge allows for its label plus 80, or one more digit than the
    // highest number, whichever is wider.
    m_columns = {body.left + std::max(label, (digits + 1) * digitWidth), body.right};
    m_columnCount = m_columns.size();
}

void CMsgListReport::DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page,
                                        int pageBottom)
{
    DrawRect(canvas, body.left, body.top, body.right, body.bottom);
    const int top = body.top - 20;
    const int bottom = top - m_rowHeight;
    canvas.DrawText({body.left + 20, top, m_columns[0], bottom}, GetMessageText(kMsgNumberLabel), TextAlign::Left);
    canvas.DrawText({m_columns[0] + 20, top, m_columns[1], bottom}, GetMessageText(kMsgDescriptionLabel),
                    TextAlign::Left);
    DrawColumnLines(canvas, body, page, pageBottom);
}

void CMsgListReport::DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area)
{
    if (page >= m_pageCount) return;
    const ReportRowPages::Rows rows = m_pages.RowsOf(page);
    const int h = m_rowHeight;
    int y = area.top;
    // y decreases down the page, and a row or line that would pass area.bottom is not drawn, so a
    // tall row can be cut at the page foot.
    for (std::size_t i = rows.first; i < rows.end && y - h >= area.bottom; ++i) {
        const Row& row = m_rows[i];
        // The number is drawn once, level with the row's first line.
        canvas.DrawText({area.left + 40, y, m_columns[0], y - h}, NumberText(row.number), TextAlign::Left);
        const std::size_t lines = m_fullText ? row.lines.size() : 1;
        for (std::size_t line = 0; line < lines && y - h >= area.bottom; ++line) {
            canvas.DrawText({m_columns[0] + 40, y, m_columns[1], y - h}, row.lines[line], TextAlign::Left);
            y -= h;
        }
    }
    (void)DrawRowsEndLine(canvas, area, page + 1 == m_pageCount, m_lastPageBottom);
}

void CMsgListReport::DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area)
{
    canvas.DrawText({area.left, area.top, area.right, area.top - m_rowHeight},
                    FormatMessage(kMsgRecordCount, static_cast<int>(m_rows.size())), TextAlign::Left);
}

void CMsgListReport::ExportToText()
{
    (void)ExportReportText([this](std::string& text) {
        text += GetMessageText(kMsgNumberLabel);
        text += ',';
        text += GetMessageText(kMsgDescriptionLabel);
        text += ",\r\n";
        for (const Row& row : m_rows) {
            text += std::to_string(row.number);
            text += ",\"";
            // The first text line is quoted; every line of the export ends with a comma.
            text += row.lines.front();
            text += "\",\r\n";
        }
    });
}

}  // namespace varnel
