/*
 * Pages the owned report and draws one page of it at a time. Paginate asks the report for each
 * page's layout until it stops, and keeps the count and a current page that stays in range. Draw
 * puts the title, page text, printed date, header info, column headings and rows on the canvas in
 * that order. The font is switched between these steps because each width measured depends on the
 * font set last.
 */
#include "reports/PrintViewForm.h"

#include "platform/Clock.h"
#include "platform/LocalTime.h"
#include "platform/TextFormat.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace varnel {
namespace {

constexpr MessageId kPrintedLabel = 16399;
constexpr MessageId kPageLabel = 16400;
constexpr int kHeavy = 800;

// Zeroing the time and then cutting the text at its first space keeps only the date part; if the
// text has no space, find gives npos and substr keeps the whole text.
std::string Today(const IClock& clock)
{
    DateTimeParts today = ToLocalParts(clock.WallNow());
    today.hour = today.minute = today.second = 0;
    const std::string text = FormatDateTime(today);
    return text.substr(0, text.find(' '));
}

}  // namespace

// m_report is declared before m_rowHeight, so it already holds the moved report when the row
// height is read from it; the page count is known as soon as the view exists.
PrintViewForm::PrintViewForm(std::unique_ptr<CReportBase> report, ReportPageSize page, const IClock& clock)
    : m_report(std::move(report)), m_page(page), m_clock(clock), m_rowHeight(m_report->GetRowHeight())
{
    Paginate();
}

// An Empty page ends the loop without being counted, a Last page is counted and then ends it, and
// any other result goes on to the next page. For example Full, Full, Last gives 3 pages and Full,
// Empty gives 1. A current page past the end moves to the last page (7 with 5 pages becomes 4), or
// to 0 when there are no pages.
void PrintViewForm::Paginate()
{
    m_report->ResetPages();
    std::size_t count = 0;
    for (;;) {
        const PageLayout layout = m_report->PaginatePage(count, RowArea(m_page, PageRects(count)));
        if (layout == PageLayout::Empty) break;
        ++count;
        if (layout == PageLayout::Last) break;
    }
    m_pageCount = count;
    if (m_currentPage >= m_pageCount) m_currentPage = m_pageCount > 0 ? m_pageCount - 1 : 0;
}

void PrintViewForm::SetPageSize(ReportPageSize page)
{
    m_page = page;
    Paginate();
}

ReportFont PrintViewForm::TextFont(int weight) const
{
    return {ReportFontHeight(m_report->GetFontSize()), weight};
}

int PrintViewForm::DigitWidth(IReportCanvas& canvas) const
{
    canvas.SetFont(TextFont(kHeavy));
    // Under the heavy font, the width of four zeros divided by four gives the average width of one
    // digit that the column layout is based on.
    return canvas.TextWidth("0000") / 4;
}

std::string PrintViewForm::PageText(std::size_t page) const
{
    // Pages are counted from 0 inside the view, so page 0 of 3 shows the label followed by "1/3".
    return FormatText("%s%zu/%zu", std::string(GetMessageText(kPageLabel)).c_str(), page + 1, m_pageCount);
}

// Twice the report font, centred between the printing date on its left and the page number on its
// right, so a long title never runs over either; a title wider than that room is drawn smaller, down
// to the report font.
void PrintViewForm::DrawFirstPageTitle(IReportCanvas& canvas, const std::string& title, const ReportRect& room) const
{
    const int reportHeight = ReportFontHeight(m_report->GetFontSize());
    ReportFont font{2 * reportHeight, kHeavy};
    canvas.SetFont(font);
    const int width = canvas.TextWidth(title);
    const int roomWidth = room.right - room.left;
    // The height is scaled by room over width, with the product taken in 64 bits so it cannot
    // overflow. For example, a report height of 100 gives a font of 200; a title 3000 wide in a
    // room 1500 wide gets 200*1500/3000 = 100, which is then held at no less than 100. A room of
    // zero or negative width leaves the double size unchanged.
    if (width > roomWidth && roomWidth > 0) {
        font.height = std::max(reportHeight, static_cast<int>(std::int64_t{font.height} * roomWidth / width));
        canvas.SetFont(font);
    }
    canvas.DrawText(room, title, TextAlign::Centre);
}

void PrintViewForm::Draw(IReportCanvas& canvas, std::size_t page, DrawTarget target) const
{
    const ReportPageRects rects = PageRects(page);
    const ReportRect& header = rects.header;
    const ReportRect& box = rects.pageNumber;
    // The screen gets a border drawn around the paper; a printer only gets its pen set.
    if (target == DrawTarget::Screen)
        DrawRect(canvas, 40, -40, m_page.width - 40, m_page.height + 40);
    else
        canvas.SetPen(20);
    const std::string title(GetMessageText(m_report->GetTitleId()));
    const std::string printed = std::string(GetMessageText(kPrintedLabel)) + Today(m_clock);
    // The heavy font must be set here, because the printed text's width on page 0 is measured with
    // it to place the title's left edge.
    canvas.SetFont(TextFont(kHeavy));
    if (page == 0) {
        const int printedRight = header.left + 40 + canvas.TextWidth(printed);
        // The title room leaves a gap of 200 after the printed text and 200 before the page-number
        // box.
        DrawFirstPageTitle(canvas, title, {printedRight + 200, header.top, box.left - 200, header.bottom});
        // DrawFirstPageTitle leaves the title's larger font set, so the heavy font is restored
        // here for the page text.
        canvas.SetFont(TextFont(kHeavy));
    } else {
        canvas.DrawText(header, title, TextAlign::Left);
    }
    canvas.DrawText({box.left + 40, box.top, box.right, box.bottom}, PageText(page), TextAlign::Centre);
    if (page == 0) {
        canvas.DrawText({header.left + 40, box.top, box.left, box.bottom}, printed, TextAlign::Left);
        // The header info area starts 540 above the top of the page-number box and ends at the
        // header's bottom.
        m_report->DrawHeaderInfo(canvas, {header.left + 40, box.top - 540, box.right, header.bottom});
    }
    ReportRect body = rects.body;
    // DigitWidth leaves the heavy font set, so column layout and headings are measured and drawn
    // with it until the row font is set.
    const int digitWidth = DigitWidth(canvas);
    m_report->LayoutColumns(canvas, digitWidth, body);
    const int pageBottom = kReportMargin + m_page.height;
    m_report->DrawColumnHeadings(canvas, body, page, pageBottom);
    // The rows take the report font's own weight; the heavy one is the headings'.
    canvas.SetFont(TextFont(ReportFont::kOwnWeight));
    // The rows are drawn from 40 above the body's bottom down to the page bottom, which is the
    // margin plus the paper height.
    m_report->DrawPage(canvas, page, {body.left, body.bottom - 40, body.right, pageBottom});
}

}  // namespace varnel
