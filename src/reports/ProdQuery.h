// What a production report asks of a production table: the query object its setup dialog fills,
// the seam through which the dialog of a number runs, the steps every query shares before it sums,
// and the rows and group totals the queries hand back.
//
// Every query: an empty table shows and returns 61296; the setup dialog opens with the defaults
// (from today 00:00 less 28 days, or yesterday 00:00 for the hourly report, to now, all scales, the
// whole department and group range); a cancelled dialog returns 61225; after OK the to-date moves
// to 00:00 of the day after the chosen day and a department and group range given in reverse
// order is swapped. Without a setup dialog the defaults run.
#pragma once

#include "platform/Messages.h"
#include "reports/ProdTotals.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace varnel {

class CDeptCodeList;
class CObjDBTable;
struct PluListQuery;

enum class ProdSortKey : std::uint16_t { PluNo = 0, Quantity = 1, Weight = 2, Price = 3 };
enum class DeptGroupMode : std::uint16_t { Department = 2, DepartmentAndGroup = 3 };
enum class PeriodSelection : std::uint16_t { OnePlu = 0, PluRange = 1, Department = 2, DepartmentAndGroup = 3 };

// A department (high word) and group (low word) as one number.
constexpr std::uint32_t DeptGroupKey(std::uint16_t department, std::uint16_t group)
{
    return (std::uint32_t{department} << 16) | group;
}

struct ProdQuery {
    std::uint16_t reportType = 0;
    double from = 0;
    double to = 0;
    std::uint16_t scale = 0;       // 0: all scales
    std::uint16_t operatorNo = 0;  // 0: all operators
    std::uint32_t deptGroupFrom = 0;
    std::uint32_t deptGroupTo = 0xFFFFFFFF;
    DeptGroupMode mode = DeptGroupMode::DepartmentAndGroup;
    ProdSortKey sort = ProdSortKey::PluNo;
    // The PLU edits of the dialogs: the reports page by them; the period query's PLU selections
    // take a single PLU (pluFrom) or the range.
    std::uint32_t pluFrom = 0;
    std::uint32_t pluTo = 0xFFFFFFFF;
    PeriodSelection selection = PeriodSelection::OnePlu;
    std::uint16_t department = 0;
    std::uint16_t group = 0;

    bool Covers(double date) const { return date >= from && date <= to; }
    bool TakesScale(std::uint16_t linkId) const { return scale == 0 || linkId == scale; }
    // Whether a PLU's department and group lie in the range (only departments in that mode).
    bool TakesDeptGroup(std::uint32_t deptGroup) const;
};

// The report setup dialogs, by number; the report setup's windows fill it.
class IProdQuerySetup {
public:
    virtual ~IProdQuerySetup() = default;
    // Runs dialog `dialogNo` over the query; false when the user cancelled.
    virtual bool Run(std::uint16_t dialogNo, ProdQuery& query) = 0;
    // Runs dialog 337 "PLU List Report" over the query, offering `departments`; false when the user
    // cancelled (or there is no such dialog).
    virtual bool RunPluList(const CDeptCodeList& /*departments*/, PluListQuery& /*query*/) { return false; }
};

// The dialog numbers.
inline constexpr std::uint16_t kSetupPluProduction = 179;
inline constexpr std::uint16_t kSetupDailyWeekly = 181;
inline constexpr std::uint16_t kSetupProduction = 199;
inline constexpr std::uint16_t kSetupOperatorProduction = 200;
inline constexpr std::uint16_t kSetupDeptGroupProduction = 255;

// The shared steps before a query sums: 0 with the query ready, or the message number it ends with
// (61296 shown, 61225 not). `now` is the table's "now"; `from` the default from-date.
MessageId PrepareProdQuery(const CObjDBTable& table, std::uint16_t dialogNo, double from, double now,
                           IProdQuerySetup* setup, ProdQuery& query);
// An empty result: 61296 shown and returned; else 0.
MessageId FinishProdQuery(bool empty);

// A row of a query's list: a row's date, scale and PLU with the sums of what it stands for.
struct ProdTotalsRow {
    double date = 0;
    std::uint16_t linkId = 0;
    std::uint32_t pluNo = 0;
    ProdSums sums;
};

// A department and group total (group 0 in the department-only mode).
struct CProdGroupTotal {
    std::uint32_t key = 0;
    ProdSums sums;
};

// What the PLU table says of a PLU: its department and group as DeptGroupKey; none when the PLU is
// not on file.
class IPluDeptGroups {
public:
    virtual ~IPluDeptGroups() = default;
    virtual std::optional<std::uint32_t> DeptGroupOf(std::uint32_t pluNo) const = 0;
};

}  // namespace varnel
