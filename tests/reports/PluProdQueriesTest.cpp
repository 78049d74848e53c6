// The production reports' queries on a PLU-type table: their filters, orders and sums, the setup
// dialog's defaults and cancel, and the empty-result message.
#include "ProdFixture.h"

#include "app/AppMessages.h"
#include "comms/dialogs/LinkMessages.h"

#include <map>

namespace varnel::test {
namespace {

// Departments and groups of the PLUs on file.
class PluFile final : public IPluDeptGroups {
public:
    // Looks up the PLU's department and group key and gives nullopt for any PLU missing from
    // m_plus, as PLUs 0 and 9 in the fixture's rows are.
    std::optional<std::uint32_t> DeptGroupOf(std::uint32_t pluNo) const override
    {
        const auto found = m_plus.find(pluNo);
        if (found == m_plus.end()) return std::nullopt;
        return found->second;
    }
    std::map<std::uint32_t, std::uint32_t> m_plus;
};

// A setup dialog that changes the query as the test says, or is cancelled.
class ScriptedSetup final : public IProdQuerySetup {
public:
    // Records the dialog number and a copy of the query before m_change edits it, so m_seen holds
    // the defaults the table filled in; the edits are applied even when the run then reports a
    // cancel.
    bool Run(std::uint16_t dialogNo, ProdQuery& query) override
    {
        m_dialogs.push_back(dialogNo);
        m_seen = query;
        if (m_change) m_change(query);
        return !m_cancel;
    }
    // When empty, the query passes through the dialog unchanged.
    std::function<void(ProdQuery&)> m_change;
    bool m_cancel = false;
    std::vector<std::uint16_t> m_dialogs;
    ProdQuery m_seen;
};

// gtest builds a new fixture for each test, so each one starts from the eight rows below; query is
// shared by the calls within a test and keeps what the dialog wrote into it.
class PluProdQueries : public ProdTest {
protected:
    PluProdQueries()
    {
        // PLUs 1 and 4 share department 1 group 1; 2 is in 1/2 and 3 in 2/1.
        plus.m_plus = {
            {1, DeptGroupKey(1, 1)}, {2, DeptGroupKey(1, 2)}, {3, DeptGroupKey(2, 1)}, {4, DeptGroupKey(1, 1)}};
        //                   date                  scale PLU quantity weight price
        AddPluRow(Table(), Date(2024, 2, 1), 1, 1, 100, 0, 0);  // before the default period
        AddPluRow(Table(), Date(2024, 3, 4, 9), 1, 1, 2, 20, 200);
        AddPluRow(Table(), Date(2024, 3, 4, 9), 1, 2, 5, 50, 500);
        AddPluRow(Table(), Date(2024, 3, 4, 9), 2, 3, 5, 1, 10);
        AddPluRow(Table(), Date(2024, 3, 5, 9), 2, 1, 3, 30, 300);
        AddPluRow(Table(), Date(2024, 3, 8, 9), 1, 4, 1, 1, 1);
        AddPluRow(Table(), Date(2024, 3, 8, 9), 1, 9, 2, 2, 2);  // not on file
        AddPluRow(Table(), Date(2024, 3, 9, 7), 2, 0, 9, 9, 9);  // PLU 0
    }
    CPluProdTb& Table() { return *db.GetPluProdTable(CProdDatabase::kPluProduction); }

    // Keeps only each row's PLU number, so expectations check the result order and not the sums.
    static std::vector<std::uint32_t> PluOrder(const std::vector<ProdTotalsRow>& rows)
    {
        std::vector<std::uint32_t> order;
        for (const ProdTotalsRow& row : rows) order.push_back(row.pluNo);
        return order;
    }

    PluFile plus;
    ScriptedSetup setup;
    ProdQuery query;
};

// The dialog sets a to-time of 08:00 on 5 March and a department range given high to low; the
// table widens the end to midnight on 6 March and swaps the bounds.
TEST_F(PluProdQueries, TheDialogOpensWithTheDefaultsAndTheToDateTakesItsWholeDay)
{
    std::vector<ProdTotalsRow> rows;
    setup.m_change = [](ProdQuery& q) {
        q.to = Date(2024, 3, 5, 8, 0);
        q.deptGroupFrom = DeptGroupKey(2, 0);
        q.deptGroupTo = DeptGroupKey(1, 0);
    };
    // A zero return means the query ran and found rows.
    ASSERT_EQ(Table().QueryPluTotals(query, &setup, plus, rows), 0u);
    EXPECT_EQ(setup.m_dialogs, std::vector<std::uint16_t>{kSetupPluProduction});
    EXPECT_EQ(setup.m_seen.from, Date(2024, 2, 10));
    EXPECT_EQ(setup.m_seen.to, Date(2024, 3, 9, 8, 15));
    EXPECT_EQ(setup.m_seen.scale, 0);
    EXPECT_EQ(query.to, Date(2024, 3, 6));
    EXPECT_EQ(query.deptGroupFrom, DeptGroupKey(1, 0));
    // Department 1 group 0 .. department 2 group 0: PLU 3 (2/1) is out, PLU 1 sums both scales' days.
    EXPECT_EQ(PluOrder(rows), (std::vector<std::uint32_t>{1, 2}));
    // PLU 1 has 2 on 4 March from scale 1 and 3 on 5 March from scale 2; the 1 February row falls
    // before the default start.
    EXPECT_EQ(rows[0].sums.quantity, 5);
    EXPECT_EQ(rows[0].linkId, 0);
}

// In the default period PLU 0 sums 9/9/9, PLUs 1 and 2 sum 5/50/500, PLU 3 5/1/10, PLU 9 2/2/2 and
// PLU 4 1/1/1 in quantity, weight and price.
TEST_F(PluProdQueries, PluTotalsSortLargerFirstAndEqualOnesInTheirOrder)
{
    const std::pair<ProdSortKey, std::vector<std::uint32_t>> orders[] = {
        {ProdSortKey::PluNo, {0, 1, 2, 3, 4, 9}},
        {ProdSortKey::Quantity, {0, 1, 2, 3, 9, 4}},  // 1, 2 and 3 all 5: in PLU order
        {ProdSortKey::Weight, {1, 2, 0, 9, 3, 4}},
        {ProdSortKey::Price, {1, 2, 3, 0, 9, 4}},
    };
    for (const auto& [sort, expected] : orders) {
        // The init-capture copies sort, because a structured binding cannot be captured directly
        // in C++17.
        setup.m_change = [sort = sort](ProdQuery& q) { q.sort = sort; };
        std::vector<ProdTotalsRow> rows;
        ASSERT_EQ(Table().QueryPluTotals(query, &setup, plus, rows), 0u);
        EXPECT_EQ(PluOrder(rows), expected) << static_cast<int>(sort);
    }
}

// PLUs 0 and 9 have no department or group, so their rows add to no group.
TEST_F(PluProdQueries, DepartmentAndGroupTotalsLeaveOutPlusNotOnFile)
{
    std::vector<CProdGroupTotal> groups;
    ASSERT_EQ(Table().QueryDeptGroupTotals(query, &setup, plus, groups), 0u);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].key, DeptGroupKey(1, 1));
    // PLU 1's 5 plus PLU 4's 1.
    EXPECT_EQ(groups[0].sums.quantity, 6);  // PLUs 1 and 4
    EXPECT_EQ(groups[1].key, DeptGroupKey(1, 2));
    EXPECT_EQ(groups[2].key, DeptGroupKey(2, 1));

    setup.m_change = [](ProdQuery& q) { q.mode = DeptGroupMode::Department; };
    groups.clear();
    ASSERT_EQ(Table().QueryDeptGroupTotals(query, &setup, plus, groups), 0u);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].key, DeptGroupKey(1, 0));
    // Department 1 takes group 1/1's 6 and group 1/2's 5, and its key carries group 0.
    EXPECT_EQ(groups[0].sums.quantity, 11);
    EXPECT_EQ(setup.m_dialogs.back(), kSetupDeptGroupProduction);
}

// In PLUs 1 to 4, 4 March holds 2+5+5=12, 5 March 3 and 8 March 1.
TEST_F(PluProdQueries, PeriodTotalsByDayOrWeek)
{
    frame.m_setup.m_startDayOfWeek = 1;  // Monday
    Table().SetKeepDays(28);
    setup.m_change = [](ProdQuery& q) {
        q.selection = PeriodSelection::PluRange;
        q.pluFrom = 1;
        q.pluTo = 4;
    };
    std::vector<ProdTotalsRow> days;
    query.reportType = 2;
    ASSERT_EQ(Table().QueryPeriodTotals(query, &setup, plus, days), 0u);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].date, Date(2024, 3, 4, 9));  // the first row of the day
    EXPECT_EQ(days[0].sums.quantity, 12);
    EXPECT_EQ(days[1].sums.quantity, 3);
    EXPECT_EQ(days[2].sums.quantity, 1);

    std::vector<ProdTotalsRow> weeks;
    query.reportType = 3;
    ASSERT_EQ(Table().QueryPeriodTotals(query, &setup, plus, weeks), 0u);
    ASSERT_EQ(weeks.size(), 1u);  // Monday 4 March to Sunday 10 March
    EXPECT_EQ(weeks[0].sums.quantity, 16);

    // Department 1 group 1 covers PLUs 1 and 4, which fall on those same three days as 2, 3 and 1.
    setup.m_change = [](ProdQuery& q) {
        q.selection = PeriodSelection::DepartmentAndGroup;
        q.department = 1;
        q.group = 1;
    };
    days.clear();
    query.reportType = 7;
    ASSERT_EQ(Table().QueryPeriodTotals(query, &setup, plus, days), 0u);
    EXPECT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].sums.quantity, 2);
}

// Scale 1 sums PLUs 1, 2, 4 and 9 to 2+5+1+2=10. Scale 2 sums PLUs 3 and 1 to 5+3=8 once PLU 0's 9
// is left out. No PLU file is passed, so PLU 9 still counts.
TEST_F(PluProdQueries, ScaleTotalsLeaveOutPluZeroInFirstSeenOrder)
{
    std::vector<ProdTotalsRow> scales;
    ASSERT_EQ(Table().QueryScaleTotals(query, &setup, scales), 0u);
    ASSERT_EQ(scales.size(), 2u);
    EXPECT_EQ(scales[0].linkId, 1);
    EXPECT_EQ(scales[0].sums.quantity, 10);
    EXPECT_EQ(scales[1].linkId, 2);
    EXPECT_EQ(scales[1].sums.quantity, 8);
}

TEST_F(PluProdQueries, BatchTotalsAnswerOneOrZero)
{
    std::vector<ProdTotalsRow> batches;
    setup.m_change = [](ProdQuery& q) { q.scale = 2; };
    // Here the answer is 1 or 0 rather than a message id. Scale 2's rows are PLUs 3, 1 and 0, and
    // PLU 0 is kept.
    EXPECT_EQ(Table().QueryBatchTotals(query, &setup, batches), 1);
    EXPECT_EQ(PluOrder(batches), (std::vector<std::uint32_t>{0, 1, 3}));
    setup.m_change = [](ProdQuery& q) { q.scale = 7; };
    batches.clear();
    // No row is on scale 7, so the empty result is also shown to the user.
    EXPECT_EQ(Table().QueryBatchTotals(query, &setup, batches), 0);
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{kMsgNoProductionData});
}

TEST_F(PluProdQueries, CancelEmptyAndNothingMatching)
{
    std::vector<ProdTotalsRow> rows;
    setup.m_cancel = true;
    // A cancel shows no message.
    EXPECT_EQ(Table().QueryPluTotals(query, &setup, plus, rows), kMsgCancelledByUser);
    EXPECT_TRUE(prompt.m_ids.empty());
    setup.m_cancel = false;
    setup.m_change = [](ProdQuery& q) { q.scale = 9; };
    EXPECT_EQ(Table().QueryPluTotals(query, &setup, plus, rows), kMsgNoProductionData);
    // With the table empty the query returns before the dialog, yet it still shows the message.
    ASSERT_TRUE(Table().DeleteAllRows());
    const std::size_t dialogs = setup.m_dialogs.size();
    EXPECT_EQ(Table().QueryPluTotals(query, &setup, plus, rows), kMsgNoProductionData);
    EXPECT_EQ(setup.m_dialogs.size(), dialogs);  // an empty table asks nothing
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{kMsgNoProductionData, kMsgNoProductionData}));
    // Each call failed, so none of them added to rows.
    EXPECT_TRUE(rows.empty());
}

// Three prices of 2,000,000,000 sum to 6,000,000,000, more than the 4,294,967,295 an unsigned
// 32-bit sum can hold.
TEST_F(PluProdQueries, SumsPastThirtyTwoBitsDoNotWrap)
{
    ASSERT_TRUE(Table().DeleteAllRows());
    for (int day = 1; day <= 3; ++day) AddPluRow(Table(), Date(2024, 3, day), 1, 5, 1, 0, 2000000000);
    std::vector<ProdTotalsRow> rows;
    // With no setup dialog the query still runs, and PLU 5, not on file, still gets its row.
    ASSERT_EQ(Table().QueryPluTotals(query, nullptr, plus, rows), 0u);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sums.price, 6000000000);
}

}  // namespace
}  // namespace varnel::test
