// The production reports' queries on a PLU-type table.
#include "reports/PluProdTb.h"

#include "reports/ProdDates.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace varnel {
namespace {

using namespace plu_prod_columns;

// The report types of the daily query; the other period types are weekly.
bool IsDailyPeriod(std::uint16_t reportType)
{
    // Types 2, 7, 10 and 31 group rows by calendar day in QueryPeriodTotals; every other type
    // groups them by week, starting on the table's first weekday.
    return reportType == 2 || reportType == 7 || reportType == 10 || reportType == 31;
}

// Under the PluNo key every row yields 0, so the sort in QueryPluTotals always reaches its
// tie-break and orders rows by PLU number alone.
std::int64_t SortValue(const ProdTotalsRow& row, ProdSortKey key)
{
    switch (key) {
    case ProdSortKey::Quantity: return row.sums.quantity;
    case ProdSortKey::Weight: return row.sums.weight;
    case ProdSortKey::Price: return row.sums.price;
    case ProdSortKey::PluNo: break;
    }
    return 0;
}

// The copy's sums are left default; AddRow adds the first row's values afterwards, so that row is
// counted once.
ProdTotalsRow RowCopy(const CPluProdRec& row)
{
    return {row.Get(kDate), row.Get(kLinkId), static_cast<std::uint32_t>(row.Get(kPluNo)), {}};
}

void AddRow(ProdSums& sums, const CPluProdRec& row) { sums.Add(row.Get(kQuantity), row.Get(kWeight), row.Get(kPrice)); }

}  // namespace

template <class Visit>
void CPluProdTb::ForEachRow(Visit visit) const
{
    // Visits every row of the index; each caller applies its own date and scale filter.
    for (const auto& entry : GetIndex()) visit(*RowOf(entry.record.get()));
}

MessageId CPluProdTb::Prepare(std::uint16_t dialogNo, ProdQuery& query, IProdQuerySetup* setup) const
{
    // The period offered by default runs from 28 days before the start of today up to now.
    const double now = Site().Now();
    return PrepareProdQuery(*this, dialogNo, StartOfDay(now) - 28, now, setup, query);
}

MessageId CPluProdTb::QueryPluTotals(ProdQuery& query, IProdQuerySetup* setup, const IPluDeptGroups& plus,
                                     std::vector<ProdTotalsRow>& out) const
{
    // A nonzero message from Prepare means the query is not run, and the caller gets that message.
    if (const MessageId ended = Prepare(kSetupPluProduction, query, setup); ended != 0) return ended;
    // A year's rows repeat a few hundred PLUs millions of times: each PLU's department and group are
    // looked up once, at its first row.
    struct PluTotals {
        ProdTotalsRow row;
        bool taken = false;
    };
    std::unordered_map<std::uint32_t, PluTotals> byPlu;
    ForEachRow([&](const CPluProdRec& row) {
        if (!query.Covers(row.Get(kDate)) || !query.TakesScale(row.Get(kLinkId))) return;
        const auto pluNo = static_cast<std::uint32_t>(row.Get(kPluNo));
        // The first row of a PLU creates its entry, and the department lookup runs only then.
        auto [entry, added] = byPlu.try_emplace(pluNo);
        PluTotals& totals = entry->second;
        if (added) {
            // A PLU no longer on file still counts.
            const auto deptGroup = plus.DeptGroupOf(pluNo);
            // A PLU not on file has no department or group and is always taken. A refused PLU
            // keeps its entry with taken false, so its later rows are skipped without another
            // lookup.
            totals.taken = !deptGroup || query.TakesDeptGroup(*deptGroup);
            totals.row = RowCopy(row);
            // The row shows the scale chosen in the query, not the scale of the PLU's first row.
            totals.row.linkId = query.scale;
        }
        if (totals.taken) AddRow(totals.row.sums, row);
    });
    // out may already hold rows; only the part appended here is sorted and tested for emptiness.
    const std::size_t first = out.size();
    for (const auto& [pluNo, totals] : byPlu)
        if (totals.taken) out.push_back(totals.row);
    // In PLU order, or larger sums first and equal ones in PLU order.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [&](const ProdTotalsRow& a, const ProdTotalsRow& b) {
                  const std::int64_t left = SortValue(a, query.sort);
                  const std::int64_t right = SortValue(b, query.sort);
                  // Example, sorting by quantity: A (PLU 9, quantity 5), B (PLU 3, quantity 5) and
                  // C (PLU 4, quantity 8) come out as C, B, A.
                  return left != right ? left > right : a.pluNo < b.pluNo;
              });
    return FinishProdQuery(out.size() == first);
}

MessageId CPluProdTb::QueryDeptGroupTotals(ProdQuery& query, IProdQuerySetup* setup, const IPluDeptGroups& plus,
                                           std::vector<CProdGroupTotal>& out) const
{
    if (const MessageId ended = Prepare(kSetupDeptGroupProduction, query, setup); ended != 0) return ended;
    std::map<std::uint32_t, ProdSums> byGroup;
    ForEachRow([&](const CPluProdRec& row) {
        if (!query.Covers(row.Get(kDate)) || !query.TakesScale(row.Get(kLinkId))) return;
        const auto deptGroup = plus.DeptGroupOf(static_cast<std::uint32_t>(row.Get(kPluNo)));
        // Unlike the PLU totals, rows of PLUs not on file are dropped here.
        if (!deptGroup || !query.TakesDeptGroup(*deptGroup)) return;
        // In department mode the group half is masked off, so every group of a department adds to
        // one key, e.g. 0x00030002 becomes 0x00030000; the map returns keys in ascending order.
        const std::uint32_t key = query.mode == DeptGroupMode::Department ? *deptGroup & 0xFFFF0000u : *deptGroup;
        AddRow(byGroup[key], row);
    });
    for (const auto& [key, sums] : byGroup) out.push_back({key, sums});
    return FinishProdQuery(byGroup.empty());
}

MessageId CPluProdTb::QueryPeriodTotals(ProdQuery& query, IProdQuerySetup* setup, const IPluDeptGroups& plus,
                                        std::vector<ProdTotalsRow>& out) const
{
    if (const MessageId ended = Prepare(kSetupDailyWeekly, query, setup); ended != 0) return ended;
    const bool daily = IsDailyPeriod(query.reportType);
    const auto selected = [&](std::uint32_t pluNo) {
        switch (query.selection) {
        case PeriodSelection::OnePlu: return pluNo == query.pluFrom;
        case PeriodSelection::PluRange: return pluNo >= query.pluFrom && pluNo <= query.pluTo;
        case PeriodSelection::Department:
        case PeriodSelection::DepartmentAndGroup: {
            const auto deptGroup = plus.DeptGroupOf(pluNo);
            // The department is compared on the high 16 bits; the group, in the second case only,
            // on the low 16 bits.
            if (!deptGroup || (*deptGroup >> 16) != query.department) return false;
            return query.selection == PeriodSelection::Department || (*deptGroup & 0xFFFFu) == query.group;
        }
        }
        return false;
    };
    std::map<double, ProdTotalsRow> byPeriod;
    ForEachRow([&](const CPluProdRec& row) {
        const double date = row.Get(kDate);
        if (!query.Covers(date) || !query.TakesScale(row.Get(kLinkId))) return;
        if (!selected(static_cast<std::uint32_t>(row.Get(kPluNo)))) return;
        const double period = daily ? StartOfDay(date) : StartOfWeek(date, m_firstWeekday);
        // The first row of a period supplies its date and PLU number; the map puts the periods in
        // ascending date order.
        auto [entry, added] = byPeriod.try_emplace(period, RowCopy(row));
        AddRow(entry->second.sums, row);
    });
    for (auto& [period, row] : byPeriod) out.push_back(row);
    return FinishProdQuery(byPeriod.empty());
}

MessageId CPluProdTb::QueryScaleTotals(ProdQuery& query, IProdQuerySetup* setup, std::vector<ProdTotalsRow>& out) const
{
    if (const MessageId ended = Prepare(kSetupProduction, query, setup); ended != 0) return ended;
    std::map<std::uint16_t, std::size_t> placeOf;
    const std::size_t first = out.size();
    ForEachRow([&](const CPluProdRec& row) {
        const double date = row.Get(kDate);
        // Rows with PLU number 0 are skipped, and a row dated exactly at query.from or query.to
        // falls outside.
        if (row.Get(kPluNo) == 0 || date <= query.from || date >= query.to || !query.TakesScale(row.Get(kLinkId)))
            return;
        // The map stores an index into out, not a reference, because push_back can reallocate. The
        // scales come out in the order each first appears in the index.
        const auto [place, added] = placeOf.try_emplace(row.Get(kLinkId), out.size());
        if (added) out.push_back(RowCopy(row));
        AddRow(out[place->second].sums, row);
    });
    return FinishProdQuery(out.size() == first);
}

int CPluProdTb::QueryBatchTotals(ProdQuery& query, IProdQuerySetup* setup, std::vector<ProdTotalsRow>& out) const
{
    // Returns 1 when rows were found and 0 otherwise, including when Prepare ends the query.
    if (Prepare(kSetupProduction, query, setup) != 0) return 0;
    std::map<std::uint32_t, ProdTotalsRow> byBatch;
    ForEachRow([&](const CPluProdRec& row) {
        if (!query.Covers(row.Get(kDate)) || !query.TakesScale(row.Get(kLinkId))) return;
        // Rows are grouped by their PLU-number column, and the map returns them in ascending order
        // of that number.
        auto [entry, added] = byBatch.try_emplace(static_cast<std::uint32_t>(row.Get(kPluNo)), RowCopy(row));
        AddRow(entry->second.sums, row);
    });
    for (auto& [batch, row] : byBatch) out.push_back(row);
    return FinishProdQuery(byBatch.empty()) == 0 ? 1 : 0;
}

}  // namespace varnel
