// COpProdTb: the class of the operator tables "OpProduction" (operator totals) and "OpOverride"
// (the same with discounts and price overrides). Each record of an upload becomes a row of its own
// covering the time since the previous upload; nothing is summed and there is no finishing step.
#pragma once

#include "reports/ProdQuery.h"
#include "reports/ProdTable.h"

#include <cstdint>
#include <span>
#include <vector>

namespace varnel {

// A query's entry: the period, scale and operator, with the seven sums.
struct OpTotalsRow {
    double startDate = 0;
    double endDate = 0;
    std::uint16_t linkId = 0;
    std::uint16_t operatorNo = 0;
    std::int64_t quantity = 0;
    std::int64_t weight = 0;
    std::int64_t price = 0;
    std::int64_t discountValue = 0;
    std::int64_t discountQuant = 0;
    std::int64_t upOverwriteValue = 0;
    std::int64_t upOverwriteQuant = 0;
};

class COpProdTb final : public CProdTable<COpProdRec, op_prod_columns::kColumns> {
public:
    using CProdTable::CProdTable;

    // The retention days and whether this is the overrides table.
    void SetKeepDays(std::uint16_t days, bool overrides);

    // Purges by EndDate; the period runs from the last row's EndDate (now in an empty table) to now.
    bool PrepareUpload();
    // Appends the record as a row of the period. True when taken or passed over (a family or market
    // that sends none, a record that does not read: logged); false when the row could not be stored.
    bool ParseScaleRecord(const CLinkScaleSettings& scale, std::span<const std::uint8_t> record);

    MessageId QueryOperatorTotals(ProdQuery& query, IProdQuerySetup* setup, std::vector<OpTotalsRow>& out) const;

private:
    struct Fields {
        std::int64_t operatorNo = 0;
        std::int64_t values[7] = {};  // quantity, weight, price, the two discounts, the two overrides
    };
    // The record read by the scale's family; none for a record that does not read, with `taken`
    // false for a family or market that sends none.
    std::optional<Fields> Read(std::uint16_t family, std::span<const std::uint8_t> record, bool& taken) const;

    bool m_overrides = false;
    bool m_prepared = false;
    double m_periodStart = 0;
    double m_periodEnd = 0;
};

}  // namespace varnel
