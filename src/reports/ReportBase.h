// CReportBase: the base of every report the report window shows, prints and exports. A report holds
// its own query (type, PLU range, filters, display options), lays its rows out into the pages the
// print view gives it and draws one page at a time on a canvas in twips. The print view owns no
// report logic: it calls the operations below, whose defaults serve a report without the option.
//
// A report is made by the report maker with what it reads (ReportContext), prepared once (Init),
// then its query may change any number of times, each change followed by a new pagination.
#pragma once

#include "app/Reports.h"
#include "platform/Messages.h"
#include "pluedit/SelectPluForm.h"
#include "reports/ReportCanvas.h"
#include "reports/ReportPage.h"
#include "settings/PriceZone.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class CDeptCodeList;
class CLabProp;
class CVrn3Doc;
class IProdQuerySetup;
struct ReportSetupSite;

// What reports read of the general setup, taken as each report is made: a later change of the
// options reaches only the reports opened after it.
struct ReportSettings {
    std::uint16_t fontSize = 10;      // "Report font size", points
    std::uint32_t maxPluNo = 999999;  // "Max. PLU No."
    std::uint16_t firstWeekday = 1;   // GetWeekStart's weekday number (1 Sunday to 7 Saturday)
    std::uint16_t market = 0;
    // Market 13's production price as text: the value column shows and sums the price text.
    bool longPrice = false;
    // Departments and groups are named from the PLUs' own, not the department codes.
    bool deptListFromPlus = false;

    // What the PLU list reads of the frame.
    std::uint16_t defaultFamily = 0;
    bool singleStore = false;
    // The PLU's own price is kept apart from price master 1: family-9 PLUs list their own values and
    // all five price masters under them, not price master 1 in their own row.
    bool ownPriceApart = false;
    std::uint16_t priceZone = 0;  // the current price zone
    std::vector<CPriceZone> priceZones;          // by number
    std::vector<std::uint16_t> priceZoneFields;  // the PLU fields that may differ by zone
    bool customNutrition = false;  // custom nutrition may be edited
    bool ausNzNutrition = false;
    bool activeInactive = false;   // the PLU active/inactive switch
    std::uint32_t ruxScaleMix = 0;
};

struct ReportContext {
    CVrn3Doc& document;
    ReportSettings settings;
    PluPicker pickPlu;  // "Select PLU" behind From and To; none where no picker can show
    // What the setup dialogs list and name (scales, departments), and the dialogs themselves: none
    // runs the production queries on their defaults.
    const ReportSetupSite* setupSite = nullptr;
    IProdQuerySetup* querySetup = nullptr;
    // Adds a production field definition the settings lack under their first free key and saves the
    // general setup: false when the save failed, after its message. None where there are no settings
    // to keep it in.
    std::function<bool(const CLabProp& definition)> addProductionField{};
    // The list reports' options kept between windows; none keeps nothing.
    ListReportOptions* listOptions = nullptr;
};

// How a page's layout went: its rows and more pages after it, its rows and the last, or no row placed
// (an empty report, or a page that takes none), which ends the pagination without counting the page.
enum class PageLayout { More, Last, Empty };

class CReportBase : public IReport {
public:
    explicit CReportBase(ReportContext context);
    ~CReportBase() override;
    CReportBase(const CReportBase&) = delete;
    CReportBase& operator=(const CReportBase&) = delete;

    // The document's launcher prepares a report through Init.
    bool Prepare(int type) final { return Init(static_cast<std::uint32_t>(type)); }

    // Stores the type and loads the data. Reports that ask for a setup dialog run it first and answer
    // false when it is cancelled or finds no data (after their own message).
    virtual bool Init(std::uint32_t type);
    virtual void LoadData() = 0;
    virtual void GetRange(std::uint32_t& from, std::uint32_t& to) const = 0;
    // Sets the range and rebuilds the rows.
    virtual void SetRange(std::uint32_t from, std::uint32_t to) = 0;
    // Lays page `page` out in `rows` (from the first row's top down to the lowest bottom a row may
    // reach), after the pages before it were laid out in order.
    virtual PageLayout PaginatePage(std::size_t page, const ReportRect& rows) = 0;

    virtual void SetDescMode(int /*mode*/) {}  // 0 the first line of descriptions only, 1 full
    virtual int GetDescMode() const { return 0; }
    virtual bool HasDescModes() const { return false; }
    virtual void SetShowExtraMsg(bool /*show*/) {}
    virtual bool GetShowExtraMsg() const { return false; }
    virtual void SetShowCoupon(bool /*show*/) {}
    virtual bool GetShowCoupon() const { return false; }
    virtual void SetShowPriceZones(bool /*show*/) {}
    virtual bool GetShowPriceZones() const { return false; }
    virtual void SetShowInactive(bool /*show*/) {}
    virtual void SetShowActive(bool /*show*/) {}
    virtual bool GetShowInactive() const { return true; }
    virtual bool GetShowActive() const { return true; }
    virtual bool HasExtraMsgOption() const { return false; }
    virtual bool HasCouponOption() const { return false; }
    virtual void SetShowNutrition(bool /*show*/) {}
    virtual bool GetShowNutrition() const { return false; }
    virtual bool HasNutritionOption() const { return false; }
    virtual bool HasPriceZoneOption() const { return false; }
    virtual bool CanExport() const { return true; }
    virtual void SetSortByNumber(bool /*byNumber*/) {}  // false: alphabetically
    virtual bool GetSortByNumber() const { return false; }
    // "Select PLU" for the From (To) bound: true when the range changed.
    virtual bool SelectFrom() { return SelectBound(Bound::From); }
    virtual bool SelectTo() { return SelectBound(Bound::To); }
    // Called before a new pagination.
    virtual void ResetPages() {}
    // Fills the column positions and count for the body's width; may narrow `body` to the columns
    // that fit.
    virtual void LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body) = 0;
    virtual void DrawColumnHeadings(IReportCanvas& canvas, const ReportRect& body, std::size_t page,
                                    int pageBottom) = 0;
    virtual void DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area) = 0;
    // The message number of the report's title.
    virtual MessageId GetTitleId() const = 0;
    // The query's lines under the title on the first page.
    virtual void DrawHeaderInfo(IReportCanvas& /*canvas*/, const ReportRect& /*area*/) {}
    // Writes the report as a text file.
    virtual void ExportToText() = 0;

    std::uint32_t GetReportType() const { return m_reportType; }
    int GetRowHeight() const { return m_rowHeight; }
    std::uint16_t GetFontSize() const { return m_context.settings.fontSize; }
    std::size_t GetPageCount() const { return m_pageCount; }

protected:
    CVrn3Doc& Document() const { return m_context.document; }
    const ReportSettings& Settings() const { return m_context.settings; }
    const ReportContext& Context() const { return m_context; }
    // The width of the PLU number column's digits: GetPluDigitCount of the setup's maximum.
    std::uint16_t PluDigitCount() const;
    // The PLU number zero-filled to those digits (4 to 7; 8 for any other count), never cut: a longer
    // number shows whole.
    std::string PluNumberText(std::uint32_t pluNo) const;
    // The PLU number and description columns from the body's left: the number as wide as its title
    // or its digits, the description `descriptionWidth` twips but never past the body's right edge.
    // How many digit widths a PLU report gives its description column.
    static constexpr int kDescriptionDigits = 50;
    void LayoutPluColumns(IReportCanvas& canvas, int digitWidth, const ReportRect& body, int descriptionWidth);
    // The heading box on the body's edges with "PLU No." and "Description" in the first two columns,
    // 20 twips in from their left edges and below the top.
    void DrawPluHeadings(IReportCanvas& canvas, const ReportRect& body) const;
    // The column lines from the body's top down to the page bottom, on the last page down to the last
    // page bottom: at the body's left and at each kept column's edge.
    void DrawColumnLines(IReportCanvas& canvas, const ReportRect& body, std::size_t page, int pageBottom) const;
    // The departments and groups a report offers and names: the setup site's codes, or, when the
    // setup takes them from the PLUs or the site has none, the tree of the PLUs' own built in `own`.
    const CDeptCodeList& ChooseDeptCodes(CDeptCodeList& own) const;

    int m_rowHeight;
    std::vector<int> m_columns;    // x of each column boundary, by LayoutColumns
    std::size_t m_columnCount = 0;
    std::size_t m_pageCount = 0;   // by the last pagination
    int m_lastPageBottom = 0;      // one row below the last row of the last page

private:
    enum class Bound { From, To };
    // The picker on the bound's PLU; the range changes when it chose another.
    bool SelectBound(Bound bound);

    ReportContext m_context;
    std::uint32_t m_reportType = 0;
};

}  // namespace varnel
