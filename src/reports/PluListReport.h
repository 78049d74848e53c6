// CPluListReport: report type 0, "PLU LIST": the PLUs of the open database in a PLU range and a
// department and group range, by number or alphabetically, each with its user fields marked for
// printing and, in full-description mode, its further description lines, extra message and coupon
// lines and nutrition values, and with price zones shown a row per zone; a family-9 site in
// multi-store operation lists each PLU's five price masters in rows of their own. The setup dialog (337)
// asks the ranges; the display options come from the last PLU list and are left for the next. The
// rows are read again before each pagination, so a page shows the PLUs as they stand, each in the
// price zone current when the report opened.
#pragma once

#include "db/site/LabProp.h"
#include "reports/PluListBlock.h"
#include "reports/ReportBase.h"
#include "reports/ReportRowPages.h"
#include "settings/DeptCode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class CPluDefRec;
class CPluDefTb;

class CPluListReport final : public CReportBase {
public:
    static constexpr MessageId kTitle = 16420;

    explicit CPluListReport(ReportContext context);

    bool Init(std::uint32_t type) override;
    // The user fields marked for printing and, with the nutrition option, the nutrition fields.
    void LoadData() override;
    void GetRange(std::uint32_t& from, std::uint32_t& to) const override;
    // From moves up to the first PLU at or above `from`, To down to the last at or below `to`; a bound
    // with no PLU there stays as given.
    void SetRange(std::uint32_t from, std::uint32_t to) override;
    PageLayout PaginatePage(std::size_t page, const ReportRect& rows) override;

    void SetDescMode(int mode) override { m_options.fullText = mode != 0; }
    int GetDescMode() const override { return m_options.fullText ? 1 : 0; }
    bool HasDescModes() const override { return true; }
    void SetShowExtraMsg(bool show) override;
    bool GetShowExtraMsg() const override { return m_kept.extraMsg; }
    void SetShowCoupon(bool show) override;
    bool GetShowCoupon() const override { return m_kept.coupon; }
    void SetShowPriceZones(bool show) override;
    bool GetShowPriceZones() const override { return m_kept.priceZones; }
    void SetShowInactive(bool show) override;
    void SetShowActive(bool show) override;
    bool GetShowInactive() const override { return m_kept.inactive; }
    bool GetShowActive() const override { return m_kept.active; }
    bool HasExtraMsgOption() const override { return true; }
    bool HasCouponOption() const override { return true; }
    void SetShowNutrition(bool show) override;
    bool GetShowNutrition() const override { return m_kept.nutrition; }
    bool HasNutritionOption() const override { return true; }
    bool HasPriceZoneOption() const override;
    void SetSortByNumber(bool byNumber) override;
    bool GetSortByNumber() const override { return m_kept.sortByNumber; }
    void ResetPages() override;
    void LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body) override;
    void DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page, int pageBottom) override;
    void DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area) override;
    MessageId GetTitleId() const override { return kTitle; }
    void DrawHeaderInfo(IReportCanvas& canvas, const ReportRect& area) override;
    void ExportToText() override;

    // The PLU numbers listed, in print order.
    const std::vector<std::uint32_t>& Rows() const { return m_rows; }

private:
    void BuildRows();
    // Whether the PLU passes the active/inactive options and the department and group range.
    bool Passes(const CPluDefRec& row) const;
    // The options to pass to the block: the nutrition only when custom nutrition may be edited.
    PluListOptions BlockOptions() const;
    PluListSources Sources() const;
    // Every option change is kept for the next PLU list at once.
    void KeepOptions();
    bool ZonesShown() const { return m_kept.priceZones && HasPriceZoneOption(); }
    // Family-9 scales in multi-store operation hold five price masters per PLU; the list shows them.
    bool ListsPriceMasters() const;
    // The row of a PLU's block that shows price master 1: its first row, or the row under it where
    // the PLU's own price is kept apart.
    std::size_t FirstPriceMasterRow() const { return Settings().ownPriceApart ? 1 : 0; }
    std::size_t FirstFieldColumn() const { return ZonesShown() ? 3 : 2; }
    // The fields' cells of one row, from `top`: the PLU's own, or a zone's (`zoneOnly`: the price-zone
    // fields only); `priceColumns`: also in the columns a price master fills.
    void DrawFieldCells(IReportCanvas& canvas, const CPluDefRec& row, int top, bool zoneOnly, bool priceColumns) const;
    // A price master's row from `top`: its value in each column whose field has a price master field,
    // "-" there when the PLU has no record in use in that table.
    void DrawPriceMasterCells(IReportCanvas& canvas, const CRuxPriceRec* record, int top) const;
    void DrawNutrition(IReportCanvas& canvas, const PluListBlock& block, int top, std::size_t firstRow) const;
    // The export's first line: the columns' names.
    void AppendExportHeader(std::string& text) const;
    // What the export reads for every PLU, and its room for the PLU being written (ExportToText).
    struct ExportPass;
    // The export's lines of one PLU: its own, its continuation lines and its zone rows.
    void AppendExportLines(std::string& text, std::uint32_t pluNo, ExportPass& pass) const;
    // The printed fields' export texts joined by ',' (the zone's: its price-zone fields only).
    void AppendExportFields(std::string& text, const CPluDefRec& row, bool zoneOnly, const PriceDecimalRules& rules) const;
    bool IsZoneField(std::uint16_t fieldNo) const;

    std::vector<CLabProp> m_fields;           // printed, by field number; width = print width
    // By column of m_fields: the price master field that holds its value, when one does.
    std::vector<std::optional<CLabProp>> m_priceFields;
    std::vector<CLabProp> m_nutritionFields;  // printed, by field number
    std::vector<std::uint32_t> m_rows;
    std::vector<std::size_t> m_blockRows;  // by entry of m_rows: the rows its PLU's block takes
    ReportRowPages m_pages;
    PluListOptions m_options;
    ListReportOptions m_kept;
    std::uint32_t m_from = 0;
    std::uint32_t m_to = 0;
    std::uint16_t m_zone = 0;
    std::uint16_t m_fromDept = 0;
    std::uint16_t m_toDept = 0xFFFF;
    std::uint16_t m_fromGroup = 0xFFFF;
    std::uint16_t m_toGroup = 0xFFFF;
    std::size_t m_recordCount = 0;
    CDeptCodeList m_ownDeptCodes;  // the PLUs' own departments, when the dialog offers those
};

}  // namespace varnel
