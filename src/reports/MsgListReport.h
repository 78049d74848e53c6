// CMsgListReport: the list of one numbered text table (report types 12, 13, 15, 16 and 18 to 29:
// extra messages and their second and third sets, coupons, comments, free messages 1 to 5,
// ingredients, origin, storage temperature and storage instruction messages, departments, groups):
// each record's number and its text, the first line or every line, by number or alphabetically,
// within a From/To number range. It opens on the whole table, without a setup dialog. The rows are
// read again before each pagination, so a page shows the table as it stands. The order (by number or
// alphabetically) is the one the last list report left, and what this one leaves for the next.
#pragma once

#include "reports/ReportBase.h"
#include "reports/ReportRowPages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class CDBComTb;

class CMsgListReport final : public CReportBase {
public:
    explicit CMsgListReport(ReportContext context);

    // The table number of a report type; none for a type that lists no table.
    static std::optional<std::uint16_t> TableOf(std::uint32_t type);

    bool Init(std::uint32_t type) override;
    void LoadData() override {}
    void GetRange(std::uint32_t& from, std::uint32_t& to) const override;
    // From moves up to the first record at or above `from`, To down to the last at or below `to`;
    // a bound with no record there stays as given.
    void SetRange(std::uint32_t from, std::uint32_t to) override;
    PageLayout PaginatePage(std::size_t page, const ReportRect& rows) override;
    void SetDescMode(int mode) override { m_fullText = mode != 0; }
    int GetDescMode() const override { return m_fullText ? 1 : 0; }
    bool HasDescModes() const override { return true; }
    void SetSortByNumber(bool byNumber) override;
    bool GetSortByNumber() const override { return m_sortByNumber; }
    // The message list of the table's kind; tables of no kind offer none.
    bool SelectFrom() override;
    bool SelectTo() override;
    void ResetPages() override;
    void LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body) override;
    void DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page, int pageBottom) override;
    void DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area) override;
    MessageId GetTitleId() const override;
    void DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area) override;
    // One line a record, the first text line only, whatever the description mode.
    void ExportToText() override;

    struct Row {
        std::uint32_t number = 0;
        std::vector<std::string> lines;  // at least one, maybe empty
    };
    const std::vector<Row>& Rows() const { return m_rows; }
    std::string NumberText(std::uint32_t number) const;

private:
    bool SelectBound(bool from);
    void BuildRows();
    // The highest record number of the table; 0 for an empty table.
    std::uint32_t HighestNumber() const;

    CDBComTb* m_table = nullptr;
    std::vector<Row> m_rows;
    ReportRowPages m_pages;
    std::uint32_t m_from = 0;
    std::uint32_t m_to = 0;
    bool m_fullText = true;
    bool m_sortByNumber = true;
};

}  // namespace varnel
