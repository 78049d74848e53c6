// The report window's commands: what each runs on the report, when it is enabled and ticked.
#include "reports/PrintViewForm.h"

#include <initializer_list>

namespace varnel {
namespace {

using namespace ReportCommand;

bool IsOneOf(std::uint32_t type, std::initializer_list<std::uint32_t> types)
{
    for (const std::uint32_t each : types)
        if (each == type) return true;
    return false;
}

// The types whose PLU or record range From and To choose.
bool HasRangeCommands(std::uint32_t type)
{
    // For example, type 20 has From and To while type 25 does not.
    return IsOneOf(type, {0, 1, 6, 9, 12, 13, 15, 16}) || (type >= 18 && type <= 24);
}

// Types whose number-sort item is enabled; the span 18 to 29 is wider than the range set's 18 to
// 24, so type 25 can sort by number but has no From or To.
bool SortsByNumber(std::uint32_t type)
{
    return IsOneOf(type, {0, 12, 13, 15, 16}) || (type >= 18 && type <= 29);
}

// With no check value the command is not drawn as a check item; Check gives both states.
ReportCommandState Enabled(bool enabled) { return {enabled, std::nullopt}; }
ReportCommandState Check(bool enabled, bool checked) { return {enabled, checked}; }

}  // namespace

// Each command's state is worked out from the report type and the report's own options and flags;
// the three active and inactive items are enabled only for type 0.
ReportCommandState PrintViewForm::StateOf(std::uint32_t command) const
{
    const CReportBase& report = *m_report;
    const std::uint32_t type = ReportType();
    const bool pluList = type == 0;
    switch (command) {
    // With no pages, 0 + 1 < 0 is false, so Next stays disabled.
    case kNextPage: return Enabled(m_currentPage + 1 < m_pageCount);
    case kPrevPage: return Enabled(m_currentPage > 0);
    case kFrom:
    case kTo: return Enabled(HasRangeCommands(type));
    case kFirstLineOnly: return Check(report.HasDescModes(), report.GetDescMode() == 0);
    case kFullDescription: return Check(report.HasDescModes(), report.GetDescMode() != 0);
    case kShowExtraMsg: return Check(report.HasExtraMsgOption(), report.GetShowExtraMsg());
    case kShowCoupon: return Check(report.HasCouponOption(), report.GetShowCoupon());
    case kShowNutrition: return Check(report.HasNutritionOption(), report.GetShowNutrition());
    case kShowPriceZones: return Check(report.HasPriceZoneOption(), report.GetShowPriceZones());
    // Which of the three filter items is ticked depends on both flags together; when both flags
    // are false, none of the three is ticked.
    case kActiveOnly: return Check(pluList, report.GetShowActive() && !report.GetShowInactive());
    case kInactiveOnly: return Check(pluList, report.GetShowInactive() && !report.GetShowActive());
    case kActiveAndInactive: return Check(pluList, report.GetShowActive() && report.GetShowInactive());
    case kSortByNumber: return Check(SortsByNumber(type), report.GetSortByNumber());
    // Alphabetical sorting is enabled only for types 0 and 12, although sorting by number is
    // enabled for more types.
    case kSortAlphabetically: return Check(pluList || type == 12, !report.GetSortByNumber());
    case kExport: return Enabled(report.CanExport());
    case kPrint:
    case kPreview:
    case kClose: return Enabled(true);
    default: return Enabled(false);
    }
}

bool PrintViewForm::Repaginated()
{
    Paginate();
    return true;
}

bool PrintViewForm::Run(std::uint32_t command)
{
    // Checking the state first means a disabled command does nothing and returns false; Print,
    // Preview and Close are enabled but fall to the default and return false here.
    if (!StateOf(command).enabled) return false;
    CReportBase& report = *m_report;
    switch (command) {
    // Paging only moves the current page; the StateOf check above keeps it within 0 and the page
    // count minus one.
    case kNextPage: ++m_currentPage; return true;
    case kPrevPage: --m_currentPage; return true;
    // The report is paged again only when its From or To selection returns true.
    case kFrom: return report.SelectFrom() && Repaginated();
    case kTo: return report.SelectTo() && Repaginated();
    case kFirstLineOnly: report.SetDescMode(0); return Repaginated();
    case kFullDescription: report.SetDescMode(1); return Repaginated();
    case kShowExtraMsg: report.SetShowExtraMsg(!report.GetShowExtraMsg()); return Repaginated();
    case kShowCoupon: report.SetShowCoupon(!report.GetShowCoupon()); return Repaginated();
    case kShowNutrition: report.SetShowNutrition(!report.GetShowNutrition()); return Repaginated();
    case kShowPriceZones: report.SetShowPriceZones(!report.GetShowPriceZones()); return Repaginated();
    case kActiveOnly:
    case kInactiveOnly:
    case kActiveAndInactive:
        // For example, InactiveOnly sets active false and inactive true, and ActiveAndInactive
        // sets both true.
        report.SetShowActive(command != kInactiveOnly);
        report.SetShowInactive(command != kActiveOnly);
        return Repaginated();
    case kSortByNumber: report.SetSortByNumber(true); return Repaginated();
    case kSortAlphabetically: report.SetSortByNumber(false); return Repaginated();
    // Exporting leaves the view as it was, so it returns false and nothing is painted again.
    case kExport: report.ExportToText(); return false;
    default: return false;
    }
}

void PrintViewForm::SetRange(std::uint32_t from, std::uint32_t to)
{
    // The range goes to the report without a StateOf check, and the report is paged again each
    // time.
    m_report->SetRange(from, to);
    Paginate();
}

}  // namespace varnel
