// The walk of every fault loop, as SQLite's I/O error tests walk theirs: a command runs with its k-th
// file call failing, once and then from that call on, for k = 1, 2, ... until a run reaches no armed
// call. A walk in which no armed call failed proves nothing (the command went around the seam that
// fails them), so it fails the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace varnel::test {

// `run(call, persistent)` runs the command with its `call`-th file call failing (with `persistent`,
// every one after it too), checks what the run left, and answers whether the armed call failed.
using FaultRunCheck = std::function<bool(std::uint64_t call, bool persistent)>;

inline void WalkEveryFailingCall(const FaultRunCheck& run, std::uint64_t mostCalls = 500,
                                 std::initializer_list<bool> persistence = {false, true})
{
    for (const bool persistent : persistence) {
        std::uint64_t failed = 0;
        for (std::uint64_t call = 1;; ++call) {
            SCOPED_TRACE((persistent ? "from call " : "call ") + std::to_string(call));
            ASSERT_LT(call, mostCalls) << "the command never got through";
            if (!run(call, persistent)) break;
            ++failed;
        }
        EXPECT_GT(failed, 0u) << (persistent ? "from call 1 on" : "once")
                              << ", no armed call failed: the command went around the failing file calls";
    }
}

}  // namespace varnel::test
