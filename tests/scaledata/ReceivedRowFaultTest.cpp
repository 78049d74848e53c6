// A scale-data row received from a scale (an advertising message, as the document hands it to its
// table) on a ".pld" and on an ".mdb" database, alone or shared, whose file fails at one call, or at one
// call and every call after it: memory holds what a fresh open of the file finds, the row as it was or as the scale
// sent it, also when SQLite reports a commit failed once the change is in the file.
#include "StoreFaultFixture.h"

#include "scaledata/ScrollMsgTb.h"

#include <string>

namespace varnel::test {
namespace {

class ReceivedRowFaultTest : public StoreFaultFixture, public ::testing::WithParamInterface<StoreKind> {};

TEST_P(ReceivedRowFaultTest, MemoryHoldsWhatTheFileHoldsAfterEveryFailedCall)
{
    m_tables = {CScrollMsgTb::kTableNo};
    const std::string received = "2,4,3,812,\"\\x06HI\",1,";
    const auto receive = [&](CPluDatabase& database) {
        auto& messages = dynamic_cast<CDBComTb&>(*database.GetTable(CScrollMsgTb::kTableNo));
        return messages.ReceiveScaleRecord(ScaleOf(10), BytesOf(received));
    };
    FaultyDatabaseFile seed(GetParam(), m_tables);
    auto row = std::make_unique<CScrollMsgRec>();
    row->SetText("OLD");
    ASSERT_TRUE(seed.Database().GetTable(CScrollMsgTb::kTableNo)->AddRecord(2, CScrollMsgRec::kSize, std::move(row)));
    const Snapshot before = TakeSnapshot(seed.Database());
    ASSERT_TRUE(seed.Database().Close());
    Snapshot after;
    {
        FaultyDatabaseFile file(GetParam(), m_tables, seed.Path());
        ASSERT_TRUE(receive(file.Database()));
        after = TakeSnapshot(file.Database());
        ASSERT_NE(after, before);
    }
    int failures = 0;
    WalkEveryFailingCall([&](std::uint64_t call, bool persistent) {
        FaultyDatabaseFile file(GetParam(), m_tables, seed.Path());
        file.FailAt(call, persistent);
        const bool stored = receive(file.Database());
        const bool fired = file.Fired();
        const Snapshot held = TakeSnapshot(file.Database());
        const bool closed = !file.Database().IsOpen();
        EXPECT_TRUE(closed || held == (stored ? after : before)) << "memory holds what the store answered";
        ExpectFileFoundAsLeft(file, closed, held, before, after);
        failures += fired && !stored ? 1 : 0;
        return fired;
    });
    EXPECT_GT(failures, 0) << "no failed call refused the row";
}

INSTANTIATE_TEST_SUITE_P(Stores, ReceivedRowFaultTest, ::testing::ValuesIn(kEveryStoreKind));

}  // namespace
}  // namespace varnel::test
