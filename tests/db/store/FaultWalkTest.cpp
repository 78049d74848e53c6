// The fault loops' walk: it runs the command with each call failing, once and from then on, until a
// run reaches no armed call, and fails a test in which no armed call failed at all, as when a command
// goes around the seam that fails its calls.
#include "support/FaultWalk.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace varnel::test {
namespace {

TEST(FaultWalkTest, WalksEachCallOnceAndFromThenOnUntilNoneIsLeftToFail)
{
    std::vector<std::pair<std::uint64_t, bool>> runs;
    // A command of three file calls.
    WalkEveryFailingCall([&runs](std::uint64_t call, bool persistent) {
        runs.emplace_back(call, persistent);
        return call <= 3;
    });
    EXPECT_EQ(runs, (std::vector<std::pair<std::uint64_t, bool>>{
                        {1, false}, {2, false}, {3, false}, {4, false}, {1, true}, {2, true}, {3, true}, {4, true}}));
}

TEST(FaultWalkTest, AWalkInWhichNoArmedCallFailedFails)
{
    EXPECT_NONFATAL_FAILURE(WalkEveryFailingCall([](std::uint64_t, bool) { return false; }, 500, {false}),
                            "once, no armed call failed");
    EXPECT_NONFATAL_FAILURE(
        WalkEveryFailingCall([](std::uint64_t call, bool persistent) { return call <= 2 && !persistent; }),
        "from call 1 on, no armed call failed");
}

}  // namespace
}  // namespace varnel::test
