// The meat cut test tables: "TestBuy" (CTestBuyTb), the primal cuts bought, and "TestSell"
// (CTestSellTb), the items cut and sold from them. Only family-9 scales send them, as
// comma-separated records; each becomes a row at once, numbered after the last. A buy row is dated
// 2000-01-01 00:00 until DateFromSellTests gives it the date of its test's last sale.
#pragma once

#include "reports/ProdQuery.h"
#include "reports/ProdTable.h"

#include <cstdint>
#include <span>
#include <vector>

namespace varnel {

// What the two tables share: retention, the upload's time and the query of the meat cut test report.
template <class Row, const auto& Columns>
class CMeatTestTb : public CProdTable<Row, Columns> {
public:
    using CProdTable<Row, Columns>::CProdTable;

    // Purges by Date; remembers the upload time.
    bool PrepareUpload();

    // Copies of the rows dated from .. to (of the query's scale, 0 all) in record-number order; 1
    // when any was copied, else 0.
    int QueryTestItems(const ProdQuery& query, std::vector<Row>& out) const;

protected:
    // The upload time, the upload prepared first when none is.
    double UploadTime();
    // Family 9's records; other families send none (true, nothing stored).
    bool IsMeatTestFamily(const CLinkScaleSettings& scale) const { return this->Site().FamilyOf(scale) == 9; }

private:
    bool m_prepared = false;
    double m_uploadTime = 0;
};

class CTestSellTb;

class CTestBuyTb final : public CMeatTestTb<CTestBuyRec, test_buy_columns::kColumns> {
public:
    using CMeatTestTb::CMeatTestTb;

    // TestNo, OperatorNo, VendorNo, PluNo, Price, Weight. True when stored or passed over (logged).
    bool ParseScaleRecord(const CLinkScaleSettings& scale, std::span<const std::uint8_t> record);
    // Dates the undated buy rows, from the last back to the first dated one, with the date of the
    // last sale of their test, or now when none was sold.
    bool DateFromSellTests(const CTestSellTb& sells);
    CTestBuyRec* GetLastRow() const;
};

class CTestSellTb final : public CMeatTestTb<CTestSellRec, test_sell_columns::kColumns> {
public:
    using CMeatTestTb::CMeatTestTb;

    // ScaleRecNo, PluNo, DataType, AddMode, WrapMode, TrayNo, WeightFlag, UnitPrice, FixedPrice,
    // MkdFlag, MkdPrice, Quantity, Weight, Price, DiscPrice, the date text (yyyymmdd), the time text
    // (hhmm), TestNo. A missing or impossible date dates the row with the upload time.
    bool ParseScaleRecord(const CLinkScaleSettings& scale, std::span<const std::uint8_t> record);
};

}  // namespace varnel
