// The production and message reports.
#include "app/ui/ReportCommands.h"

#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"

#include <cstdint>

namespace varnel {
namespace {

// One Reports menu entry: its command number, menu text and the report type passed to the
// document.
struct ReportCommand {
    std::uint32_t command;
    const char* menuText;
    int reportType;
};

// Registered in this order. "Lot Messages" and "&Extra Messages #2" both run report type 15.
constexpr ReportCommand kReports[] = {
    {32860, "&PLU Production", 1},
    {32931, "&Dept && Group Production", 14},
    {32862, "&Daily Totals", 2},
    {32863, "&Weekly Totals", 3},
    {32864, "&Operator Totals", 5},
    {32843, "&Operator Totals (Overrides)", 17},
    {32869, "&Hourly Totals", 4},
    {32915, "&Rewrap Totals", 6},
    {32916, "Rewrap Daily Totals", 7},
    {32917, "Rewrap Weekly Totals", 8},
    {32918, "&Next Day Totals", 9},
    {32919, "Next Day Daily Totals", 10},
    {32920, "Next Day Weekly Totals", 11},
    {32987, "Batch Production Totals", 30},
    {32988, "Batch Prod. Daily Totals", 31},
    {32989, "Batch Prod. Weekly Totals", 32},
    {32818, "PLU &List", 0},
    {32921, "&Extra Messages", 12},
    {32966, "Lot Messages", 15},
    {32777, "&Extra Messages #2", 15},
    {32778, "&Extra Messages #3", 16},
    {32922, "&Coupons", 13},
};

}  // namespace

void RegisterReportCommands(MainFrameWindow& window, CVrn3Doc& document)
{
    CommandTable& commands = window.Commands();
    // `entry` points into `kReports`, which has static storage, so the captured reference stays
    // valid for every later run or state check.
    for (const ReportCommand& entry : kReports) {
        commands.Register(
            entry.command, entry.menuText, [&document, &entry] { (void)document.RunReport(entry.reportType); },
            [&document, &entry] {
                // Rechecked on each state query: both an open database and the document's consent
                // for this report type are needed.
                return EnabledWhen(document.IsDatabaseOpen() && document.CanRunReport(entry.reportType));
            });
    }
}

}  // namespace varnel
