// Where each page of a report whose rows stand one under another begins and ends. A report lays its
// pages out in order through Paginate, each page taking the rows that fit below the previous page's
// last; a row taller than the whole page gets a page of its own (drawn cut off), so every page but an
// empty report's first takes at least one row and pagination always ends.
#pragma once

#include "reports/ReportBase.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace varnel {

class ReportRowPages {
public:
    struct Rows {
        std::size_t first = 0;
        std::size_t end = 0;  // one past the last
    };

    void Reset();
    // Lays page `page` out of `rowCount` rows of `heightOf(row)` twips from `area.top` down to
    // `area.bottom`. A page other than the next one (or of an empty report) gives Empty.
    PageLayout Paginate(std::size_t page, const ReportRect& area, std::size_t rowCount,
                        const std::function<int(std::size_t row)>& heightOf);

    std::size_t PageCount() const { return m_pages.size(); }
    // The rows of a laid-out page; none for another.
    Rows RowsOf(std::size_t page) const;
    // One row below the last row of the last page laid out (its bottom edge).
    int LastPageBottom() const { return m_lastBottom; }

private:
    std::vector<Rows> m_pages;
    int m_lastBottom = 0;
};

}  // namespace varnel
