/*
 * Keeps the meat cut browser's state over one CMeatCutTestReport. The constructor loads the column
 * definitions once and then reloads. Each day or store change reloads the report for that single
 * day and the chosen store's scale. A reload clears the sell list and chooses the first buy item,
 * whose test number picks the sell rows. GetRange gives printing the same day and scale the report
 * was loaded with.
 */
#include "reports/MeatCutTestForm.h"

#include <algorithm>
#include <cmath>

namespace varnel {
namespace {

std::vector<MeatCutListColumn> ListColumns(const std::vector<MeatCutColumn>& columns)
{
    std::vector<MeatCutListColumn> list;
    // A column's share is the larger of its width and its title's length; for example, width 2
    // with "Test No." gives 8.
    for (const MeatCutColumn& column : columns)
        list.push_back({column.title, std::max<int>(column.width, static_cast<int>(column.title.size()))});
    return list;
}

}  // namespace

// Flooring keeps whole days, so GetRange's from and to match the one day that Load widens to its
// next midnight.
MeatCutTestForm::MeatCutTestForm(CMeatCutTestReport& report, std::vector<MeatCutStore> stores, double day)
    : m_report(report), m_stores(std::move(stores)), m_day(std::floor(day))
{
    // Columns are loaded before the first reload because cell texts take their decimals from them.
    m_report.LoadData();
    Reload();
}

void MeatCutTestForm::SetDay(double day)
{
    m_day = std::floor(day);
    Reload();
}

void MeatCutTestForm::SetStore(std::size_t store)
{
    // An out-of-range store index is ignored and the current store stays.
    if (store >= m_stores.size()) return;
    m_store = store;
    Reload();
}

void MeatCutTestForm::Reload()
{
    // With no stores the report is loaded for scale 0.
    const std::uint16_t scale = m_stores.empty() ? 0 : m_stores[m_store].scaleNo;
    (void)m_report.Load(m_day, m_day, scale);
    // The load's result is ignored; a failed load leaves no buy items, so nothing is chosen and
    // printing and export stay disabled.
    m_chosenBuy.reset();
    m_sellRows.clear();
    if (GetBuyRowCount() > 0) ChooseBuy(0);
}

std::vector<MeatCutListColumn> MeatCutTestForm::GetBuyColumns() const { return ListColumns(m_report.BuyColumns()); }

std::vector<MeatCutListColumn> MeatCutTestForm::GetSellColumns() const { return ListColumns(m_report.SellColumns()); }

std::vector<std::string> MeatCutTestForm::GetBuyRow(std::size_t row) const
{
    // at() rejects a row past the loaded buy items.
    return m_report.BuyCells(m_report.BuyItems().at(row));
}

void MeatCutTestForm::ChooseBuy(std::size_t row)
{
    if (row >= GetBuyRowCount()) return;
    m_chosenBuy = row;
    // The sell list is rebuilt from scratch for the chosen buy item's test number.
    m_sellRows.clear();
    const std::int32_t testNo = m_report.BuyItems()[row].Get(test_buy_columns::kTestNo);
    for (const CTestSellRec* item : m_report.SellItemsOf(testNo)) m_sellRows.push_back(m_report.SellCells(*item));
}

MeatCutTestRange MeatCutTestForm::GetRange() const
{
    MeatCutTestRange range;
    range.from = m_day;
    range.to = m_day;
    range.store = m_stores.empty() ? 0 : m_stores[m_store].scaleNo;
    return range;
}

}  // namespace varnel
