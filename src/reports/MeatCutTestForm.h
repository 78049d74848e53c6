// "Meat Cut Test": the meat cut test report's browser. A day and a store (a family-9 scale) choose
// what the report loads; the buy list shows its buy items and the sell list the sell items of the
// buy item chosen (the first after each load). "&Print" and "&Export" need a buy item: a day with
// buy items but no sell items loads nothing.
#pragma once

#include "app/ProductionServices.h"
#include "reports/MeatCutTestReport.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

struct MeatCutStore {
    std::string name;
    std::uint16_t scaleNo = 0;
    std::uint32_t storeNo = 0;
};

// A list's column: its title and its share of the list's width (the larger of its field width and
// its title's length).
struct MeatCutListColumn {
    std::string title;
    int share = 0;
};

class MeatCutTestForm {
public:
    // Loads the report for `day` and the first store.
    MeatCutTestForm(CMeatCutTestReport& report, std::vector<MeatCutStore> stores, double day);

    const std::vector<MeatCutStore>& GetStores() const { return m_stores; }
    double GetDay() const { return m_day; }
    // A new day or store loads the report again.
    void SetDay(double day);
    void SetStore(std::size_t store);

    std::vector<MeatCutListColumn> GetBuyColumns() const;
    std::vector<MeatCutListColumn> GetSellColumns() const;
    std::size_t GetBuyRowCount() const { return m_report.BuyItems().size(); }
    std::vector<std::string> GetBuyRow(std::size_t row) const;
    // The buy item chosen; its test's sell items make the sell list.
    std::optional<std::size_t> GetChosenBuy() const { return m_chosenBuy; }
    void ChooseBuy(std::size_t row);
    const std::vector<std::vector<std::string>>& GetSellRows() const { return m_sellRows; }

    bool CanPrintOrExport() const { return GetBuyRowCount() > 0; }
    // "&Export": both host files through Save As.
    void Export() { m_report.ExportToText(); }
    // What "&Print" hands on: the day and the store's scale.
    MeatCutTestRange GetRange() const;

private:
    void Reload();

    CMeatCutTestReport& m_report;
    std::vector<MeatCutStore> m_stores;
    std::size_t m_store = 0;
    double m_day;
    std::optional<std::size_t> m_chosenBuy;
    std::vector<std::vector<std::string>> m_sellRows;
};

}  // namespace varnel
