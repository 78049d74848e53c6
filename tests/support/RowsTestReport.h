// A report for tests: one item for each PLU number 1 to N, narrowed to its From-To range, each item
// one row ("PLU n", or another label) with the first description line only and three rows with the full description.
// It offers every option of the report window (the ticks only record the choice) and counts its
// paginations and exports. Register it for a report object to open it through the document.
#pragma once

#include "reports/ReportMaker.h"
#include "reports/ReportRowPages.h"

#include <algorithm>
#include <optional>
#include <string>

namespace varnel::test {

class RowsTestReport final : public CReportBase {
public:
    static constexpr MessageId kTitle = 16425;  // "Production Report"

    RowsTestReport(ReportContext context, std::uint32_t items) : CReportBase(std::move(context)), m_items(items)
    {
        m_to = items;
    }

    // A factory of reports of `items` items, for ReportRegistry::Register.
    static ReportFactory Factory(std::uint32_t items)
    {
        return [items](ReportContext context) { return std::make_unique<RowsTestReport>(std::move(context), items); };
    }

    void LoadData() override { ++m_loads; }
    void GetRange(std::uint32_t& from, std::uint32_t& to) const override
    {
        from = m_from;
        to = m_to;
    }
    void SetRange(std::uint32_t from, std::uint32_t to) override
    {
        m_from = from;
        m_to = to;
    }
    PageLayout PaginatePage(std::size_t page, const ReportRect& rows) override
    {
        const PageLayout layout =
            m_pages.Paginate(page, rows, RowCount(), [this](std::size_t) { return m_rowHeightOverride.value_or(m_rowHeight); });
        m_pageCount = m_pages.PageCount();
        m_lastPageBottom = m_pages.LastPageBottom();
        return layout;
    }
    void ResetPages() override
    {
        ++m_paginations;
        m_pages.Reset();
    }

    void SetDescMode(int mode) override { m_descMode = mode; }
    int GetDescMode() const override { return m_descMode; }
    bool HasDescModes() const override { return true; }
    void SetShowExtraMsg(bool show) override { m_extraMsg = show; }
    bool GetShowExtraMsg() const override { return m_extraMsg; }
    bool HasExtraMsgOption() const override { return true; }
    void SetShowActive(bool show) override { m_active = show; }
    void SetShowInactive(bool show) override { m_inactive = show; }
    bool GetShowActive() const override { return m_active; }
    bool GetShowInactive() const override { return m_inactive; }
    void SetSortByNumber(bool byNumber) override { m_byNumber = byNumber; }
    bool GetSortByNumber() const override { return m_byNumber; }
    bool CanExport() const override { return m_canExport; }

    void LayoutColumns(IReportCanvas& /*canvas*/, int digitWidth, ReportRect& body) override
    {
        m_columns = {body.left, body.left + (PluDigitCount() + 1) * digitWidth, body.right};
        m_columnCount = 2;
    }
    void DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t /*page*/, int /*pageBottom*/) override
    {
        DrawRect(canvas, body.left, body.top, body.right, body.bottom);
        canvas.DrawText({m_columns[0], body.top, m_columns[1], body.bottom}, "PLU", TextAlign::Left);
    }
    void DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area) override
    {
        const ReportRowPages::Rows rows = m_pages.RowsOf(page);
        int y = area.top;
        for (std::size_t row = rows.first; row < rows.end; ++row, y -= m_rowHeight)
            canvas.DrawText({area.left, y, area.right, y - m_rowHeight}, RowText(row), TextAlign::Left);
    }
    MessageId GetTitleId() const override { return kTitle; }
    void DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area) override
    {
        canvas.DrawText(area, "Record No.:" + std::to_string(m_from) + "/" + std::to_string(m_to), TextAlign::Left);
    }
    void ExportToText() override { ++m_exports; }

    // The rows of the range: one an item, three with the full description.
    std::size_t RowCount() const
    {
        const std::uint32_t first = std::max<std::uint32_t>(m_from, 1);
        const std::uint32_t last = std::min(m_to, m_items);
        return first > last ? 0 : std::size_t{last - first + 1} * RowsPerItem();
    }
    std::string RowText(std::size_t row) const
    {
        return m_rowLabel + std::to_string(std::max<std::uint32_t>(m_from, 1) + row / RowsPerItem());
    }

    std::uint32_t m_items;
    std::string m_rowLabel = "PLU ";  // each row's text before its item number
    std::uint32_t m_from = 1;
    std::uint32_t m_to = 0;
    int m_descMode = 0;
    bool m_extraMsg = false;
    bool m_active = true;
    bool m_inactive = true;
    bool m_byNumber = true;
    bool m_canExport = true;
    std::optional<int> m_rowHeightOverride;  // every row this high instead
    int m_loads = 0;
    int m_paginations = 0;
    int m_exports = 0;

private:
    std::size_t RowsPerItem() const { return m_descMode == 0 ? 1 : 3; }

    ReportRowPages m_pages;
};

}  // namespace varnel::test
