// The report objects of the report window. The document picks the object for a report type, keeps it
// as the pending report while it prepares itself, and the report window takes it over. The report
// subsystem fills IReportMaker; until it does, the document is given none, no report runs and the
// report commands stay disabled.
#pragma once

#include <memory>
#include <optional>

namespace varnel {

class CVrn3Doc;

enum class ReportObject {
    PluList,
    PluProduction,
    PeriodTotals,
    HourlyTotals,
    OperatorTotals,
    MessageList,
    DeptGroupProduction,
    BatchTotals,
    ScaleTotals,
    ImageList,
};

// The object that shows report type 0 to 34; none for other types.
std::optional<ReportObject> ReportObjectFor(int type);

// What the list reports leave for the next one opened: the PLU list's display options and the sort
// order it shares with the message lists. The main frame keeps them while the program runs.
struct ListReportOptions {
    bool extraMsg = false;
    bool coupon = false;
    bool reserved = false;  // kept like the others; nothing draws it
    bool nutrition = false;
    bool active = true;
    bool inactive = true;
    bool priceZones = false;
    bool sortByNumber = true;
};

class IReport {
public:
    virtual ~IReport() = default;
    // Gathers what the report of `type` shows; false when it cannot be shown.
    virtual bool Prepare(int type) = 0;
};

class IReportMaker {
public:
    virtual ~IReportMaker() = default;
    // Whether the maker is built far enough to make the object's reports: the commands of the others
    // stay disabled rather than doing nothing.
    virtual bool CanMake(ReportObject object) const = 0;
    virtual std::unique_ptr<IReport> MakeReport(ReportObject object, CVrn3Doc& document) = 0;
};

}  // namespace varnel
