// The writes an operation holds back: whatever their order and overlaps, the runs hold what a file
// written in that order would hold, no two of them touch, and the file's length follows.
#include "db/store/PendingWrites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace varnel::test {
namespace {

// The same writes made byte by byte.
using ByteModel = std::map<std::uint64_t, std::uint8_t>;

void ExpectHolds(const PendingWrites& writes, const ByteModel& model, std::uint64_t fileLength)
{
    ByteModel held;
    std::uint64_t previousEnd = 0;
    bool first = true;
    for (const auto& [offset, bytes] : writes.GetRuns()) {
        ASSERT_FALSE(bytes.empty());
        if (!first) EXPECT_GT(offset, previousEnd) << "runs that touch are joined";
        first = false;
        for (std::size_t i = 0; i < bytes.size(); ++i) held[offset + i] = bytes[i];
        previousEnd = offset + bytes.size();
    }
    EXPECT_EQ(held, model);
    const std::uint64_t modelEnd = model.empty() ? 0 : model.rbegin()->first + 1;
    EXPECT_EQ(writes.End(), std::max(fileLength, modelEnd));
}

TEST(PendingWritesTest, RunsHoldWhatTheWritesLeftInTheirOrder)
{
    struct Write {
        std::uint64_t offset;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<std::vector<Write>> cases = {
        {{100, {1, 2, 3}}, {103, {4, 5}}},                                      // appended to a run
        {{103, {4, 5}}, {100, {1, 2, 3}}},                                      // written before a run it touches
        {{100, {1, 2, 3, 4, 5}}, {101, {9, 9}}},                                // inside a run
        {{100, {1, 2}}, {110, {3, 4}}, {101, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}}},  // across two runs
        {{100, {1}}, {50, {2}}, {200, {3}}},                                    // apart
    };
    for (const auto& writesOfCase : cases) {
        PendingWrites writes(150);
        ByteModel model;
        for (const Write& write : writesOfCase) {
            writes.Add(write.offset, write.bytes);
            for (std::size_t i = 0; i < write.bytes.size(); ++i) model[write.offset + i] = write.bytes[i];
        }
        ExpectHolds(writes, model, 150);
    }

    // Many writes of every kind at once.
    std::mt19937 random(7);
    PendingWrites writes(0);
    ByteModel model;
    for (int n = 0; n < 2000; ++n) {
        const std::uint64_t offset = random() % 3000;
        std::vector<std::uint8_t> bytes(1 + random() % 40);
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
        writes.Add(offset, bytes);
        for (std::size_t i = 0; i < bytes.size(); ++i) model[offset + i] = bytes[i];
    }
    ExpectHolds(writes, model, 0);
}

}  // namespace
}  // namespace varnel::test
