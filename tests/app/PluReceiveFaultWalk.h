// The fault loop over a receive of PLUs from a scale into the real document: the receive runs once with
// no fault, then with each file call of the store failing, once and from then on (FaultWalk.h). After
// each run every PLU is, in memory and in the file as the next open finds it, as it was or as the scale
// sent it; a PLU not kept is told, and the POS update file hears nothing of a receive.
#pragma once

#include "support/FaultWalk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace varnel::test {

using PluDescriptions = std::map<std::uint32_t, std::string>;  // by PLU number

// What one receive left.
struct PluReceiveRun {
    PluDescriptions held;    // in memory; none once the database closed
    PluDescriptions inFile;  // as the next open finds the file
    std::string posUpdates;
    bool closed = false;
    bool told = false;
    bool fired = false;
};

// `receive(call, persistent)` receives with the store's `call`-th file call failing (none for 0), the
// PLUs being as `was` gives them before; the scale sends them as `sent` gives them.
inline void ExpectEachPluAsItWasOrAsSent(const std::function<PluReceiveRun(std::uint64_t, bool)>& receive,
                                         const PluDescriptions& was, const PluDescriptions& sent)
{
    const PluReceiveRun clean = receive(0, false);
    ASSERT_FALSE(clean.told);
    ASSERT_EQ(clean.held, sent);
    ASSERT_EQ(clean.inFile, sent);
    ASSERT_TRUE(clean.posUpdates.empty());
    WalkEveryFailingCall([&](std::uint64_t call, bool persistent) {
        const PluReceiveRun run = receive(call, persistent);
        EXPECT_EQ(run.inFile.size(), sent.size());
        bool refused = false;
        for (const auto& [plu, description] : run.inFile) {
            const bool kept = sent.contains(plu) && description == sent.at(plu);
            EXPECT_TRUE(kept || (was.contains(plu) && description == was.at(plu))) << plu << ": " << description;
            refused = refused || !kept;
        }
        if (!run.closed) EXPECT_EQ(run.inFile, run.held) << "memory holds what the file holds";
        EXPECT_TRUE(run.posUpdates.empty()) << "a receive writes no POS update line";
        if (refused || run.closed) EXPECT_TRUE(run.told) << "a PLU not kept is told";
        return run.fired;
    });
}

}  // namespace varnel::test
