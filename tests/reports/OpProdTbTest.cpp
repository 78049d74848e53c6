// The operator tables: each record a row of the period since the previous upload, read in the
// layout of its family and market; the operator totals query.
#include "ProdFixture.h"

#include "app/AppMessages.h"

namespace varnel::test {
namespace {

// One table row cut down to the columns the tests check and compared with the defaulted ==, so an
// expectation must match the whole row. The value array starts zeroed, so an expectation listing
// three values, such as {1, 10, 100}, means {1, 10, 100, 0, 0, 0, 0}, with the discounts and
// overrides required to be zero.
struct OpRowView {
    std::uint32_t key = 0;
    double start = 0;
    double end = 0;
    std::uint16_t linkId = 0;
    std::uint16_t operatorNo = 0;
    std::array<std::int32_t, 7> values{};  // quantity, weight, price, the discounts, the overrides
    bool operator==(const OpRowView&) const = default;
};

// Lets gtest print rows readably when an EXPECT_EQ on the vectors fails; the link ID is labelled
// as the scale.
std::ostream& operator<<(std::ostream& out, const OpRowView& r)
{
    out << "{#" << r.key << " " << r.start << ".." << r.end << " scale " << r.linkId << " op " << r.operatorNo;
    for (const std::int32_t v : r.values) out << " " << v;
    return out << "}";
}

class OpProdTb : public ProdTest {
protected:
    // Defaults to the production table; only the overrides test passes kOpOverride.
    COpProdTb& Table(std::uint16_t tableNo = CProdDatabase::kOpProduction) { return *db.GetOpTable(tableNo); }

    // Walks the table's index in its own order and reads each entry's record through RowOf. It
    // keeps the seven value columns in OpRowView's order, so the expected vectors list the rows by
    // key, in the order the index holds them.
    std::vector<OpRowView> Rows(std::uint16_t tableNo = CProdDatabase::kOpProduction)
    {
        using namespace op_prod_columns;
        std::vector<OpRowView> rows;
        for (const auto& entry : Table(tableNo).GetIndex()) {
            const auto& row = *Table(tableNo).RowOf(entry.record.get());
            rows.push_back({entry.key,
                            row.Get(kStartDate),
                            row.Get(kEndDate),
                            row.Get(kLinkId),
                            row.Get(kOperator),
                            {row.Get(kQuantity), row.Get(kWeight), row.Get(kPrice), row.Get(kDiscountValue),
                             row.Get(kDiscountQuant), row.Get(kUpOverwriteValue), row.Get(kUpOverwriteQuant)}});
        }
        return rows;
    }

    // PrepareUpload must succeed before any record is parsed; if it fails, ASSERT_TRUE leaves only
    // this helper, not the test. Every record is parsed with the same scale settings, and a record
    // that fails is reported with its text while the rest are still parsed.
    void Upload(std::uint16_t tableNo, const CLinkScaleSettings& scale, const std::vector<std::string>& records)
    {
        ASSERT_TRUE(Table(tableNo).PrepareUpload());
        for (const std::string& record : records)
            EXPECT_TRUE(Table(tableNo).ParseScaleRecord(scale, Bytes(record))) << record;
    }

    // The time of every upload made before a test advances the clock. The rows of a table's first
    // upload carry it as both start and end.
    const double now = Date(2024, 3, 9, 8, 15);
};

TEST_F(OpProdTb, EachUploadCoversThePeriodSinceTheLast)
{
    Upload(CProdDatabase::kOpProduction, Scale(3, 9), {"7,1,10,100", "8,2,20,200"});
    // The second upload, an hour on, covers the period from the first upload's time to its own, so
    // its row runs from now to later.
    clock.Advance(std::chrono::hours(1));
    Upload(CProdDatabase::kOpProduction, Scale(3, 9), {"7,3,30,300"});
    const double later = Date(2024, 3, 9, 9, 15);
    EXPECT_EQ(Rows(), (std::vector<OpRowView>{
                          {1, now, now, 3, 7, {1, 10, 100}},
                          {2, now, now, 3, 8, {2, 20, 200}},
                          {3, now, later, 3, 7, {3, 30, 300}},
                      }));
}

TEST_F(OpProdTb, EachFamilyAndMarketReadsItsLayout)
{
    // The length is given because the bytes contain zeros, and a string built from a bare
    // character pointer would stop at the first of them.
    const std::string bcd("\x07\x00\x00\x00\x00\x00\x00\x02\x00\x00\x05\x00\x00\x00\x05\x99", 16);
    struct Case {
        std::uint16_t family;
        std::uint16_t market;
        bool ausNz;
        std::string record;
        std::array<std::int32_t, 7> values;
    };
    const Case cases[] = {
        {9, MarketUsa, false, "7,2,500,599", {2, 500, 599}},
        {12, MarketSouthAfrica, false, "7,2,500,599,33", {2, 500, 599, 33}},
        {11, MarketSouthAfrica, false, "7,2,500,599", {2, 500, 599}},
        {6, MarketUsa, false, bcd, {2, 500, 599}},
        // Operator, discount count, quantity, weight, price.
        {0,
         MarketUsa,
         false,
         "XXXX"
         "07"
         "000004"
         "000002"
         "00000500"
         "00000599",
         {2, 500, 599, 0, 4}},
        {0,
         MarketAustralia,
         true,
         "XXXX"
         "07"
         "000004"
         "000002"
         "00000500"
         "00000599",
         {2, 500, 599, 0, 4}},
        // Operator, quantity, 6-digit weight, price, from 2 in market 0, 4 in market 13, 0 in market 4.
        {4,
         MarketUsa,
         false,
         "XX"
         "07"
         "000002"
         "000500"
         "00000599",
         {2, 500, 599}},
        {5,
         MarketSouthAfrica,
         false,
         "XXXX"
         "07"
         "000002"
         "000500"
         "00000599",
         {2, 500, 599}},
        {4,
         MarketSouthAmerica,
         false,
         "07"
         "000002"
         "000500"
         "00000599",
         {2, 500, 599}},
        // Price in whole units.
        {2,
         MarketUsa,
         false,
         "XXXX"
         "07"
         "XX"
         "000002"
         "00000500"
         "000125",
         {2, 500, 12500}},
    };
    // The market and the nutrition setting are set in the frame's setup before each upload, so
    // each case's record is parsed under its own pair together with the scale's family.
    for (const Case& c : cases) {
        frame.m_setup.m_market = c.market;
        frame.m_setup.m_nutritionInUse = c.ausNz ? 1 : 0;
        // Emptying the table each time lets every case expect a single row with key 1.
        ASSERT_TRUE(Table().DeleteAllRows());
        Upload(CProdDatabase::kOpProduction, Scale(3, c.family), {c.record});
        EXPECT_EQ(Rows(), (std::vector<OpRowView>{{1, now, now, 3, 7, c.values}}))
            << "family " << c.family << " market " << c.market;
    }
    // Checked once, after the loop: no case's layout logged anything.
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(OpProdTb, FamiliesAndMarketsWithoutOperatorTotalsAreIgnored)
{
    const std::pair<std::uint16_t, std::uint16_t> ignored[] = {
        {1, MarketUsa}, {3, MarketUsa}, {7, MarketUsa}, {0, MarketThailand}, {2, MarketNewZealand}};
    for (const auto& [family, market] : ignored) {
        frame.m_setup.m_market = market;
        Upload(CProdDatabase::kOpProduction, Scale(3, family),
               {"XXXX"
                "07"
                "000004"
                "000002"
                "00000500"
                "00000599"});
    }
    // The table is never emptied in this test, so an empty result shows that none of the five
    // uploads added a row, and none of them logged an event.
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(OpProdTb, TheOverridesTableReadsTheDiscountsAndOverrides)
{
    // Built field by field, each field four bytes long with its length given, because the bytes
    // contain zeros.
    std::string bcd("\x07\x00\x00\x00", 4);
    for (const char* field : {"\x00\x00\x00\x02", "\x00\x00\x05\x00", "\x00\x00\x05\x99", "\x00\x00\x00\x11",
                              "\x00\x00\x00\x22", "\x00\x00\x00\x33", "\x00\x00\x00\x44"})
        bcd.append(field, 4);
    Upload(CProdDatabase::kOpOverride, Scale(3, 8), {bcd});
    // The second record has five fields where the full one has eight, so only the full record
    // makes a row. That leaves one row per scale: key 1 on scale 3 and key 2 on scale 4.
    Upload(CProdDatabase::kOpOverride, Scale(4, 10), {"7,2,500,599,11,22,33,44", "7,2,500,599,11"});
    const std::array<std::int32_t, 7> values{2, 500, 599, 11, 22, 33, 44};
    EXPECT_EQ(Rows(CProdDatabase::kOpOverride),
              (std::vector<OpRowView>{{1, now, now, 3, 7, values}, {2, now, now, 4, 7, values}}));
    EXPECT_EQ(TakeEvents().size(), 1u);  // the short one
}

TEST_F(OpProdTb, TheQueryGroupsByOperatorOrUploadOrRow)
{
    // Operator 7 gets 1 and 4 from the first two uploads and 8 from the one an hour later, and
    // operator 8 gets 2. Per operator that totals 13 and 2. For operator 7 alone, the two uploads
    // made at the same time sum to 5 and the later one gives 8. Scale 3 alone keeps operator 7's
    // two rows, 1 and 8.
    Upload(CProdDatabase::kOpProduction, Scale(3, 9), {"7,1,1,1", "8,2,2,2"});
    Upload(CProdDatabase::kOpProduction, Scale(4, 9), {"7,4,4,4"});
    clock.Advance(std::chrono::hours(1));
    Upload(CProdDatabase::kOpProduction, Scale(3, 9), {"7,8,8,8"});
    // Stands in for the setup dialog. It checks that it is asked for kSetupOperatorProduction,
    // writes the chosen operator and scale into the query, and returns true as if OK were pressed.
    struct Choose final : IProdQuerySetup {
        std::uint16_t operatorNo = 0;
        std::uint16_t scale = 0;
        bool Run(std::uint16_t dialogNo, ProdQuery& q) override
        {
            EXPECT_EQ(dialogNo, kSetupOperatorProduction);
            q.operatorNo = operatorNo;
            q.scale = scale;
            return true;
        }
    } choose;
    // Runs the totals query and checks its result: kMsgNoProductionData when no rows come back, 0
    // otherwise. It returns each row's quantity in the order the query gave them.
    const auto quantities = [&](std::uint16_t operatorNo, std::uint16_t scale) {
        choose.operatorNo = operatorNo;
        choose.scale = scale;
        ProdQuery query;
        std::vector<OpTotalsRow> rows;
        const MessageId result = Table().QueryOperatorTotals(query, &choose, rows);
        EXPECT_EQ(result, rows.empty() ? kMsgNoProductionData : 0u);
        std::vector<std::int64_t> sums;
        for (const OpTotalsRow& row : rows) sums.push_back(row.quantity);
        return sums;
    };
    EXPECT_EQ(quantities(0, 0), (std::vector<std::int64_t>{13, 2}));  // per operator, first seen first
    EXPECT_EQ(quantities(7, 0), (std::vector<std::int64_t>{5, 8}));   // per upload
    EXPECT_EQ(quantities(7, 3), (std::vector<std::int64_t>{1, 8}));   // per row
    EXPECT_EQ(quantities(9, 0), (std::vector<std::int64_t>{}));
    // Only the operator-9 query, which found nothing, put a message in front of the user.
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{kMsgNoProductionData});
}

}  // namespace
}  // namespace varnel::test
