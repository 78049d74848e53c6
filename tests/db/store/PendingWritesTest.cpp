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

// A rollback to a mark leaves the runs as the mark found them, whatever was written since, and nested
// marks go back one at a time; a released mark's writes go back with the mark outside it.
TEST(PendingWritesTest, ARollbackToAMarkLeavesTheRunsAsTheMarkFoundThem)
{
    std::mt19937 random(11);
    PendingWrites writes(500);
    ByteModel model;
    const auto writeSome = [&](int count) {
        for (int n = 0; n < count; ++n) {
            const std::uint64_t offset = random() % 800;
            std::vector<std::uint8_t> bytes(1 + random() % 60);
            for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
            writes.Add(offset, bytes);
            for (std::size_t i = 0; i < bytes.size(); ++i) model[offset + i] = bytes[i];
        }
    };
    writeSome(50);
    for (int round = 0; round < 30; ++round) {
        const ByteModel atOuter = model;
        writes.SetMark();
        writeSome(5);
        const ByteModel atInner = model;
        writes.SetMark();
        writeSome(5);
        if (round % 2 == 0) {
            writes.RollBackToMark();
            model = atInner;
            ExpectHolds(writes, model, 500);
        } else {
            writes.ReleaseMark();
        }
        if (round % 3 == 0) {
            writes.RollBackToMark();
            model = atOuter;
        } else {
            writes.ReleaseMark();
        }
        ExpectHolds(writes, model, 500);
    }
    // Appended at the end and taken back: the file's end follows.
    const std::uint64_t end = writes.End();
    writes.SetMark();
    writes.Add(end, std::vector<std::uint8_t>(30, 1));
    EXPECT_EQ(writes.End(), end + 30);
    writes.RollBackToMark();
    EXPECT_EQ(writes.End(), end);
    ExpectHolds(writes, model, 500);
}

}  // namespace
}  // namespace varnel::test
