// The print view without its window: the report it owns, the page size, the pagination, the page
// shown, what one page draws (title, page text, date line, header lines, column headings, rows), and
// the commands of the report window's menu and dialog bar with their enabling and check marks.
//
// Pagination asks the report for page 0, 1, ... until it says the page was its last or placed no
// row; the pages found are kept, so a report whose rows do not fit the paper shows what it placed
// instead of paging for ever. After each change of the query the report is paged again and the page
// shown stays while it still exists, else the last page shows.
#pragma once

#include "reports/ReportBase.h"
#include "reports/ReportPage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace varnel {

class IClock;

// The commands of menu 155 and the dialog bars 154 and 218.
namespace ReportCommand {
inline constexpr std::uint32_t kNextPage = 32821;
inline constexpr std::uint32_t kPrevPage = 32823;
inline constexpr std::uint32_t kFrom = 32819;
inline constexpr std::uint32_t kTo = 32820;
inline constexpr std::uint32_t kFirstLineOnly = 32851;
inline constexpr std::uint32_t kFullDescription = 32852;
inline constexpr std::uint32_t kShowExtraMsg = 32923;
inline constexpr std::uint32_t kShowCoupon = 32771;
inline constexpr std::uint32_t kShowNutrition = 32924;
inline constexpr std::uint32_t kShowPriceZones = 32967;
inline constexpr std::uint32_t kActiveOnly = 32953;
inline constexpr std::uint32_t kInactiveOnly = 32954;
inline constexpr std::uint32_t kActiveAndInactive = 32955;
inline constexpr std::uint32_t kSortByNumber = 33000;
inline constexpr std::uint32_t kSortAlphabetically = 33001;
inline constexpr std::uint32_t kExport = 57608;
inline constexpr std::uint32_t kPrint = 57607;
inline constexpr std::uint32_t kPreview = 57609;
inline constexpr std::uint32_t kClose = 1112;
}  // namespace ReportCommand

struct ReportCommandState {
    bool enabled = false;
    std::optional<bool> checked;  // none for a command that is no check item
    bool operator==(const ReportCommandState&) const = default;
};

enum class DrawTarget { Screen, Printer };

class PrintViewForm {
public:
    PrintViewForm(std::unique_ptr<CReportBase> report, ReportPageSize page, const IClock& clock);

    CReportBase& Report() const { return *m_report; }
    std::uint32_t ReportType() const { return m_report->GetReportType(); }
    const ReportPageSize& PageSize() const { return m_page; }
    int RowHeight() const { return m_rowHeight; }

    // Pages the report anew, keeping the page shown while it exists.
    void Paginate();
    // Pages the report anew for another page size.
    void SetPageSize(ReportPageSize page);
    std::size_t PageCount() const { return m_pageCount; }
    std::size_t CurrentPage() const { return m_currentPage; }
    ReportPageRects PageRects(std::size_t page) const { return CalcPageRects(m_page, m_rowHeight, page); }

    // Draws page `page`: on the screen inside its border, on a printer with a pen 20 twips wide.
    void Draw(IReportCanvas& canvas, std::size_t page, DrawTarget target) const;
    // "Page: n/m" of the page.
    std::string PageText(std::size_t page) const;
    // The pages a print run gives: every page found, none for an empty report.
    std::size_t PagesToPrint() const { return m_pageCount; }

    ReportCommandState StateOf(std::uint32_t command) const;
    // Runs a command of the report (not print, preview or close, which the window runs); true when
    // the view must be painted again.
    bool Run(std::uint32_t command);
    // The range typed in the dialog bar: the report takes it and is paged again.
    void SetRange(std::uint32_t from, std::uint32_t to);

private:
    int DigitWidth(IReportCanvas& canvas) const;
    void DrawFirstPageTitle(IReportCanvas& canvas, const std::string& title, const ReportRect& room) const;
    ReportFont TextFont(int weight) const;
    bool Repaginated();

    std::unique_ptr<CReportBase> m_report;
    ReportPageSize m_page;
    const IClock& m_clock;
    int m_rowHeight;
    std::size_t m_pageCount = 0;
    std::size_t m_currentPage = 0;
};

}  // namespace varnel
