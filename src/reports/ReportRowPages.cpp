/*
 * Splits a report's rows into pages and remembers each page's row span. Pages must therefore be
 * laid out in order, starting from 0 after a Reset.
 */
#include "reports/ReportRowPages.h"

namespace varnel {

void ReportRowPages::Reset()
{
    m_pages.clear();
    m_lastBottom = 0;
}

PageLayout ReportRowPages::Paginate(std::size_t page, const ReportRect& area, std::size_t rowCount,
                                    const std::function<int(std::size_t row)>& heightOf)
{
    if (page != m_pages.size()) return PageLayout::Empty;
    const std::size_t first = m_pages.empty() ? 0 : m_pages.back().end;
    if (first >= rowCount) return PageLayout::Empty;
    int y = area.top;
    std::size_t row = first;
    int height = heightOf(row);
    // The first row is taken before any fit test, so a row taller than the area still gets a page
    // of its own.
    do {
        y -= height;
        if (++row == rowCount) break;
        height = heightOf(row);
    } while (y - height >= area.bottom);
    m_pages.push_back({first, row});
    m_lastBottom = y;
    return row < rowCount ? PageLayout::More : PageLayout::Last;
}

ReportRowPages::Rows ReportRowPages::RowsOf(std::size_t page) const
{
    return page < m_pages.size() ? m_pages[page] : Rows{};
}

}  // namespace varnel
