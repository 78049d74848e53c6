/*
 * Turns printer page sizes into twips and places the header, body, page-number and row rectangles
 * of each page.
 */
#include "reports/ReportPage.h"

namespace varnel {

ReportPageSize ReportPageFromMillimetres(double widthMm, double heightMm)
{
    // 1440 twips per inch divided by 25.4 mm per inch: 210 mm gives 11905 twips.
    constexpr double kTwipsPerMillimetre = 1440.0 / 25.4;
    return {static_cast<int>(widthMm * kTwipsPerMillimetre), -static_cast<int>(heightMm * kTwipsPerMillimetre)};
}

ReportPageRects CalcPageRects(const ReportPageSize& page, int rowHeight, std::size_t pageNo)
{
    ReportPageRects rects;
    ReportRect& header = rects.header;
    header.left = kReportMargin;
    header.top = -kReportMargin;
    header.right = page.width - kReportMargin;
    // Page 0 gets a header 1000 twips high; later pages get only one row plus 80.
    header.bottom = pageNo == 0 ? -kReportMargin - 1000 : -kReportMargin - rowHeight - 80;
    rects.body = {header.left, header.bottom - 100, header.right, header.bottom - rowHeight - 160};
    rects.pageNumber = {header.right - 1200, header.top - 40, header.right - 40, header.top - rowHeight - 40};
    return rects;
}

ReportRect RowArea(const ReportPageSize& page, const ReportPageRects& rects)
{
    // The page height is negative, so adding the margin stops the rows that far above the page's
    // bottom edge.
    return {rects.body.left, rects.body.bottom - 40, rects.body.right, page.height + kReportMargin};
}

}  // namespace varnel
