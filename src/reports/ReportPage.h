// The frame every report page shares, in twips (y up): the margin, the row height of the report
// font, the page size, and the header, body and page-number rectangles of each page.
//
//   header       margin in from the sides and top; 1000 high on page 0, one row (h + 80) after
//   body         from 100 below the header down to the column heading's lower edge (h + 160 below it)
//   page number  the header's top right corner: 1200 wide less 40, one row high, 40 below its top
//   rows         from the column heading's lower edge - 40 down to the page bottom + margin
#pragma once

#include "reports/ReportCanvas.h"

#include <cstddef>
#include <cstdint>

namespace varnel {

inline constexpr int kReportMargin = 500;

// A report font of `fontSize` points gives rows of (size + 3) x 20 twips: 3 points of leading.
constexpr int ReportRowHeight(std::uint16_t fontSize) { return (fontSize + 3) * 20; }
// The font's character height in twips.
constexpr int ReportFontHeight(std::uint16_t fontSize) { return fontSize * 20; }

// The page's width and height in twips, the height negative (downwards).
struct ReportPageSize {
    int width = 11520;
    int height = -15120;
    bool operator==(const ReportPageSize&) const = default;
};

// A page of 8 x 10.5 inches, for a report paged where no window asks the printer for its page (the
// benchmarks, the tests); the window pages on the page prints take.
inline constexpr ReportPageSize kDefaultReportPage{};

// A printer's page of `widthMm` x `heightMm`, each truncated to whole twips.
ReportPageSize ReportPageFromMillimetres(double widthMm, double heightMm);

struct ReportPageRects {
    ReportRect header;
    ReportRect body;
    ReportRect pageNumber;
};

ReportPageRects CalcPageRects(const ReportPageSize& page, int rowHeight, std::size_t pageNo);

// Where the rows of a page may go: across the body, from 40 below the column heading down to the
// page bottom + margin.
ReportRect RowArea(const ReportPageSize& page, const ReportPageRects& rects);

}  // namespace varnel
