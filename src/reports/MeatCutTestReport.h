// CMeatCutTestReport: the meat cut test report (type 35): for one scale and a span of days, the
// primal cuts bought (TestBuy) and the items cut and sold from them (TestSell). It prints test by
// test, in the order of the buy items: "<BUY ITEMS>" with the buy columns and the test's buy row,
// then "<SELL ITEMS>" with the sell columns, the test's sell rows and a "TOTALS" row of their
// weight and value. Its export writes the two host files (MeatCutTestFiles.h).
//
// The report window's launcher never makes it: "Meat Cut Test", its dialog and the unattended meat
// cut test load make it and call Load; only a loaded report prepares (Init) for the window.
#pragma once

#include "reports/MeatCutTestFiles.h"
#include "reports/ProdReportParts.h"
#include "reports/ProdRows.h"
#include "reports/ReportBase.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

struct MeatCutColumn {
    std::uint16_t fieldNo = 0;
    std::string title;
    std::uint16_t width = 0;
    std::uint16_t decimals = 0;
};

class CMeatCutTestReport final : public CReportBase {
public:
    static constexpr int kType = 35;
    static constexpr MessageId kTitle = 18170;  // "MEAT CUT TEST LIST"

    explicit CMeatCutTestReport(ReportContext context);

    bool Init(std::uint32_t type) override;
    // The buy and sell columns, from the production field definitions.
    void LoadData() override;
    // The buy and sell items of [from day 00:00, to day + 1 00:00] on the scale (0 all), with the
    // production database open; false, both lists empty, unless both have items.
    bool Load(double fromDay, double toDay, std::uint16_t scale);

    const std::vector<CTestBuyRec>& BuyItems() const { return m_buyItems; }
    // The sell items of one test, in list order.
    std::vector<const CTestSellRec*> SellItemsOf(std::int32_t testNo) const;
    const std::vector<MeatCutColumn>& BuyColumns() const { return m_buyColumns; }
    const std::vector<MeatCutColumn>& SellColumns() const { return m_sellColumns; }
    std::vector<std::string> BuyCells(const CTestBuyRec& item) const;
    std::vector<std::string> SellCells(const CTestSellRec& item) const;

    // The host files into `directory`, or, with none, where a Save As dialog says (Cancel writes
    // nothing and answers 0). 0, 61216 when the file cannot be written (shown), 61333 when an item
    // had a value too wide for its place and was left out.
    MessageId ExportBuyItems(const std::string& directory);
    MessageId ExportSellItems(const std::string& directory);
    // Both host files so: 61216 when one cannot be written (the sell items are not tried after the buy
    // items failed), else 61333 when either left an item out, else 0.
    MessageId ExportItems(const std::string& directory);

    void GetRange(std::uint32_t& from, std::uint32_t& to) const override;
    void SetRange(std::uint32_t from, std::uint32_t to) override;
    PageLayout PaginatePage(std::size_t page, const ReportRect& rows) override;
    void LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body) override;
    void DrawColumnHeadings(IReportCanvas&, const ReportRect&, std::size_t, int) override {}
    void DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area) override;
    MessageId GetTitleId() const override { return kTitle; }
    void DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area) override;
    // Both host files, each where a Save As dialog says.
    void ExportToText() override;

    // A host file's lines, and whether an item was left out.
    struct FileLines {
        std::vector<std::string> lines;
        bool skipped = false;
    };

private:
    // One printed line of a test's block.
    struct Line {
        enum class Kind { BuyCaption, BuyHeading, BuyRow, SellCaption, SellHeading, SellRow, Totals } kind;
        std::size_t buy = 0;                  // the test's buy item
        const CTestSellRec* sell = nullptr;   // SellRow
    };

    void BuildLines();
    MeatCutItem ItemOf(const CTestBuyRec& item, std::int64_t store) const;
    MeatCutItem ItemOf(const CTestSellRec& item) const;
    std::int64_t StoreOf(std::uint16_t scaleNo) const;
    bool CostPrinted() const;
    MessageId WriteFile(const std::string& directory, const char* name, const FileLines& file);
    void DrawCells(IReportCanvas& canvas, const std::vector<int>& edges, const std::vector<std::string>& cells, int top,
                   TextAlign align) const;

    std::vector<CTestBuyRec> m_buyItems;
    std::vector<CTestSellRec> m_sellItems;
    std::vector<MeatCutColumn> m_buyColumns;
    std::vector<MeatCutColumn> m_sellColumns;
    double m_from = 0;
    double m_to = 0;
    std::string m_storeName;
    std::vector<Line> m_lines;
    std::vector<int> m_buyEdges;   // right edge of each buy column kept on the page
    std::vector<int> m_sellEdges;
    int m_left = 0;
    RowCountPages m_pages;
};

}  // namespace varnel
