#include "reports/PrintViewForm.h"

#include "platform/Clock.h"
#include "platform/LocalTime.h"
#include "platform/TextFormat.h"

#include <utility>

namespace varnel {
namespace {

constexpr MessageId kPrintedLabel = 16399;
constexpr MessageId kPageLabel = 16400;
constexpr int kHeavy = 800;

std::string Today(const IClock& clock)
{
    DateTimeParts today = ToLocalParts(clock.WallNow());
    today.hour = today.minute = today.second = 0;
    const std::string text = FormatDateTime(today);
    return text.substr(0, text.find(' '));
}

}  // namespace

PrintViewForm::PrintViewForm(std::unique_ptr<CReportBase> report, ReportPageSize page, const IClock& clock)
    : m_report(std::move(report)), m_page(page), m_clock(clock), m_rowHeight(m_report->GetRowHeight())
{
    Paginate();
}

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

ReportFont PrintViewForm::TextFont(int weight) const
{
    return {ReportFontHeight(m_report->GetFontSize()), weight};
}

int PrintViewForm::DigitWidth(IReportCanvas& canvas) const
{
    canvas.SetFont(TextFont(kHeavy));
    return canvas.TextWidth("0000") / 4;
}

std::string PrintViewForm::PageText(std::size_t page) const
{
    return FormatText("%s%zu/%zu", std::string(GetMessageText(kPageLabel)).c_str(), page + 1, m_pageCount);
}

void PrintViewForm::Draw(IReportCanvas& canvas, std::size_t page, DrawTarget target) const
{
    const ReportPageRects rects = PageRects(page);
    const ReportRect& header = rects.header;
    const ReportRect& box = rects.pageNumber;
    if (target == DrawTarget::Screen)
        DrawRect(canvas, 40, -40, m_page.width - 40, m_page.height + 40);
    else
        canvas.SetPen(20);
    const std::string title(GetMessageText(m_report->GetTitleId()));
    if (page == 0) {
        canvas.SetFont({2 * ReportFontHeight(m_report->GetFontSize()), kHeavy});
        canvas.DrawText(header, title, TextAlign::Centre);
    }
    canvas.SetFont(TextFont(kHeavy));
    if (page > 0) canvas.DrawText(header, title, TextAlign::Left);
    canvas.DrawText({box.left + 40, box.top, box.right, box.bottom}, PageText(page), TextAlign::Centre);
    if (page == 0) {
        canvas.DrawText({header.left + 40, box.top, box.left, box.bottom},
                        std::string(GetMessageText(kPrintedLabel)) + Today(m_clock), TextAlign::Left);
        m_report->DrawHeaderInfo(canvas, {header.left + 40, box.top - 540, box.right, header.bottom});
    }
    ReportRect body = rects.body;
    const int digitWidth = DigitWidth(canvas);
    m_report->LayoutColumns(canvas, digitWidth, body);
    const int pageBottom = kReportMargin + m_page.height;
    m_report->DrawColumnHeadings(canvas, body, page, pageBottom);
    // The rows take the report font's own weight; the heavy one is the headings'.
    canvas.SetFont(TextFont(ReportFont::kOwnWeight));
    m_report->DrawPage(canvas, page, {body.left, body.bottom - 40, body.right, pageBottom});
}

}  // namespace varnel
