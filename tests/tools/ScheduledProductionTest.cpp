// The scheduler's "Read production data from scales" through the real production subsystem, frame,
// document and link manager in scheduler mode, against a simulated ID-ENQ scale on loopback TCP that
// answers with PLU totals, the only totals the site offers: the totals are kept, and the scale is told to delete them only where the
// setup does not keep them on the scales, as the menu's load does.
#include "ProdTotalsReplies.h"
#include "ScaleSiteFixture.h"
#include "reports/ProdDatabase.h"
#include "reports/ProductionServices.h"
#include "tools/SchedOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>

namespace varnel::test {
namespace {

constexpr const char* kPlu123Totals = "170001230000020000050000000599";  // PLU 123: 2, 500 g, 5.99
constexpr const char* kClearTotals = "17";                               // the clear of a family-0 scale

class ScheduledProductionTest : public ScaleSiteTest {
protected:
    ScheduledProductionTest() : ScaleSiteTest(RunMode::Scheduler)
    {
        opSite.production = &production;
        MakePluDatabase(File("shop.pld"), {}, clock);
        ScheduleOf(frame).Add(DailyItem("Production", std::make_unique<CLoadProd>(), File("shop.pld"), 2020));
        AnswerProdTotals(scale.Sim(), *frame.Links().FindScale(11), frame.GetGeneralSetup(), {{14, {kPlu123Totals}}});
    }

    std::size_t ClearsHeard() const
    {
        const std::vector<Bytes> packets = scale.Sim().Packets(1);
        return static_cast<std::size_t>(std::ranges::count(packets, ToBytes(kClearTotals)));
    }
    std::size_t PluTotalsKept()
    {
        EXPECT_TRUE(shop.OpenDatabaseFile(File("shop.pld")));
        EXPECT_TRUE(shop.OpenProdDatabase());
        const CObjDBTable* totals = shop.GetProdTable(CProdDatabase::kPluProduction);
        const std::size_t kept = totals != nullptr ? totals->GetRecordCount() : 0;
        (void)shop.CloseProdDatabase();
        shop.CloseDatabase();
        return kept;
    }

    CVrn3Doc shop{model, RealFileSystem(), clock, std::make_unique<CProdDatabase>(ProdSite{frame, frame, clock})};
    // A site that offers the PLU totals alone.
    CProductionServices production{{frame.Links(), [] { return SetupFlags{}; }, clock, frame, {}}};
};

TEST_F(ScheduledProductionTest, TheScalesAreToldToDeleteTheirTotalsOnlyWhereTheSetupDoesNotKeepThem)
{
    const struct {
        bool keep;
        std::size_t clears;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep ? "kept on the scales" : "deleted after loading");
        frame.GeneralSetup().m_keepProductionAfterLoad = c.keep ? 1 : 0;
        const std::size_t before = ClearsHeard();
        ASSERT_TRUE(ScheduleOf(frame).RunDueItems(shop));
        EXPECT_EQ(ClearsHeard() - before, c.clears);
        EXPECT_EQ(PluTotalsKept(), 1u);
        ScheduleOf(frame).GetItems().front()->m_nextRun = COleDateTime{0.0};  // due again
    }
}

}  // namespace
}  // namespace varnel::test
