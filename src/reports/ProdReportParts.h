// What every production report shares: value columns copied from the production field definitions
// whose "Print in Report?" flag is set, their width rule on the page, their cells (right-aligned on
// the page, plain in the export, the value column as the price text under market 13's long-price
// switch), the run record in the event log and the comma-separated text export.
#pragma once

#include "app/ProdDatabase.h"
#include "db/site/LabProp.h"
#include "platform/Messages.h"
#include "reports/ProdQuery.h"
#include "reports/ProdTotals.h"
#include "reports/ReportBase.h"
#include "reports/ReportCanvas.h"
#include "reports/ReportTextExport.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class CObjDBTable;
class CPluDefRec;
class CPluDefTb;
class CPluProdTb;
class CVrn3Doc;
struct ReportSetupSite;

inline constexpr std::uint16_t kFieldSalesPeriod = 1600;
inline constexpr std::uint16_t kFieldProdQuantity = 1601;
inline constexpr std::uint16_t kFieldProdWeight = 1602;
inline constexpr std::uint16_t kFieldProdValue = 1603;
inline constexpr std::uint16_t kFieldOperator = 1605;

// Copies of the printed definitions of those field numbers, in ascending field number (definitions
// of one number in map order).
std::vector<CLabProp> LoadValueColumns(const CLabPropMap& fields, std::initializer_list<std::uint16_t> fieldNos);
// The same in the order of `fieldNos`.
std::vector<CLabProp> LoadColumnsInOrder(const CLabPropMap& fields, std::initializer_list<std::uint16_t> fieldNos);

// A number in a column: fitted to the column's width as the page shows it, or plain fixed-point text
// as the export writes it.
std::string PrintedNumber(const CLabProp& column, std::int64_t value);
std::string ExportedNumber(const CLabProp& column, std::int64_t value);

// The sums of the rows, in 64 bits.
ProdSums SumOf(const std::vector<ProdTotalsRow>& rows);

// The cells of the value columns over a row's (or the totals') sums.
class ProdValueCells {
public:
    explicit ProdValueCells(bool longPrice) : m_longPrice(longPrice) {}

    // Fitted to the column's width as the page shows it; empty for a field the sums do not hold.
    std::string Printed(const CLabProp& column, const ProdSums& sums) const;
    // Plain fixed-point text, as the export writes it.
    std::string Exported(const CLabProp& column, const ProdSums& sums) const;

private:
    std::string LongPrice(const CLabProp& column, const ProdSums& sums) const;

    bool m_longPrice;
};

// How wide a value column of n digits (one more with decimals) is at least: n digits, or 2n + 3 in
// the totals reports, which have room.
enum class ValueColumnWidth { Digits, DoubledDigits };

// The width a column sets for itself (a column of texts, sized to them); none takes the rule.
using OwnColumnWidth = std::function<std::optional<int>(const CLabProp& column)>;

// Lays the value columns out from `x` (the right edge of the columns before them): each takes its
// own width, or its width in digits (one more with decimals) × `digitWidth` + 80, or its title's
// width + 80 when that is wider. A column that reaches `right` is left out with every column after
// it. Appends the kept columns' right edges to `edges` and gives how many were kept.
std::size_t LayoutValueColumns(IReportCanvas& canvas, int digitWidth, const std::vector<CLabProp>& columns, int x,
                               int right, std::vector<int>& edges, ValueColumnWidth rule = ValueColumnWidth::Digits,
                               const OwnColumnWidth& ownWidth = {});

// The value columns after the fixed ones, whose right edges `edges` holds: lays them out from the
// last fixed edge, sets `columnCount` to the fixed and kept columns and narrows `body` to them.
void FitValueColumns(IReportCanvas& canvas, int digitWidth, const std::vector<CLabProp>& columns, ReportRect& body,
                     std::vector<int>& edges, std::size_t& columnCount, ValueColumnWidth rule = ValueColumnWidth::Digits,
                     const OwnColumnWidth& ownWidth = {});

// The pages of the totals reports, counted by rows: as many rows a page as fit its row area, at
// least one (a lower area still shows its row, cut off).
class RowCountPages {
public:
    struct Rows {
        std::size_t first = 0;
        std::size_t end = 0;  // one past the last
    };
    PageLayout Paginate(std::size_t page, const ReportRect& rows, std::size_t rowCount, int rowHeight);
    std::size_t PageCount() const { return m_pageCount; }
    Rows RowsOf(std::size_t page) const;
    // 40 twips below the last page's last row.
    int LastPageBottom() const { return m_lastBottom; }

private:
    std::size_t m_rowsPerPage = 1;
    std::size_t m_rowCount = 0;
    std::size_t m_pageCount = 0;
    int m_lastBottom = 0;
};

// The kept value columns' titles, each 20 twips right of its left edge, one row from `top`.
void DrawValueTitles(IReportCanvas& canvas, const std::vector<CLabProp>& columns, const std::vector<int>& edges,
                     std::size_t first, std::size_t columnCount, int top, int rowHeight);

// The query's lines under the title: `first` at the area's top, `second` (when not empty) one line
// below it, a line being one row high but at most half the area.
void DrawHeaderLines(IReportCanvas& canvas, const ReportRect& area, int rowHeight, std::string_view first,
                     std::string_view second = {});

// The line under a page's rows: on the last page at `lastBottom` (true), else at the area's bottom.
bool DrawRowsEndLine(IReportCanvas& canvas, const ReportRect& area, bool lastPage, int lastBottom);

// The kept value columns' cells of one row: each right-aligned from its left edge + 40 to its right
// edge - 40. `edges[first - 1]` is the first value column's left edge.
void DrawValueCells(IReportCanvas& canvas, const ProdValueCells& cells, const std::vector<CLabProp>& columns,
                    const std::vector<int>& edges, std::size_t first, std::size_t kept, int top, int rowHeight,
                    const ProdSums& sums);

// The production database open while a report queries it (or a load fills it, which makes a missing
// file).
class ProdDatabaseOpen {
public:
    explicit ProdDatabaseOpen(CVrn3Doc& document, ProdFileMissing missing = ProdFileMissing::FailOpen);
    ~ProdDatabaseOpen();
    ProdDatabaseOpen(const ProdDatabaseOpen&) = delete;
    ProdDatabaseOpen& operator=(const ProdDatabaseOpen&) = delete;
    bool IsOpen() const { return m_open; }
    // The table `tableNo` while open; none when the database did not open, after the message that
    // says why (no production loaded yet, or 61295).
    const CObjDBTable* Table(std::uint16_t tableNo) const;
    const CPluProdTb* PluTable(std::uint16_t tableNo) const;

private:
    CVrn3Doc& m_document;
    bool m_open;
};

const CPluDefRec* FindPlu(const CPluDefTb* plus, std::uint32_t pluNo);

// The departments and groups of the PLUs on file, for a query's department range.
class PluTableDeptGroups final : public IPluDeptGroups {
public:
    explicit PluTableDeptGroups(const CPluDefTb* plus) : m_plus(plus) {}
    std::optional<std::uint32_t> DeptGroupOf(std::uint32_t pluNo) const override;

private:
    const CPluDefTb* m_plus;
};

// A scale's name as the setup names it; "All Scales" for 0.
std::string ProdScaleName(const ReportSetupSite* site, std::uint16_t scaleNo);

// "Report <title> executed: <query>, scales: <scale> - Result OK" (or "No data"), a general event.
void LogReportRun(MessageId runText, MessageId title, std::string_view query, std::string_view scale, bool hadData);

// "Report <title> executed: <query> - Result OK" (or "No data"), a general event.
void LogReportRun(MessageId runText, MessageId title, std::string_view query, bool hadData);

}  // namespace varnel
