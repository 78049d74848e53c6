// A change cut by a power failure at each of its sync points, as SQLite's crash tests cut theirs, on
// a disk in memory (PowerCutFileSystem.h) with SQLite's files on it too (PowerCutSqliteVfs.h):
//   - cut at sync point k (the program runs no further): a fresh open finds the files as they were
//     before the change or as it left them; cut once the change answered that it kept the change: as
//     it left them;
//   - sync point k fails instead, the program answers, and then the power is cut, or not: what a fresh
//     open finds agrees with the answer: refused, as before; kept, as after; kept with the word that it
//     may not survive a power cut, as after while the power stays on and either once it was cut.
// Each cut is tried in each of the change's ways (every way PowerCut names, unless it says otherwise).
// Failures are reported through gtest.
#pragma once

#include "support/PowerCutFileSystem.h"
#include "support/PowerCutSqliteVfs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace varnel::test {

// What the program answered for the change.
enum class PowerCutAnswer { Kept, Refused, KeptMayNotSurvive };

struct PowerCutChange {
    // Makes the files as they stand before the change; they are then on the disk whole.
    std::function<void(IFileSystem&)> makeFiles;
    // Opens the program over the files and returns the change to run in it, which says what it
    // answered. Destroying it ends the program. What the files hold once the program opened them is
    // what they hold before the change.
    std::function<std::function<PowerCutAnswer()>(IFileSystem&)> open;
    // What a program started afresh finds in the files, as text to compare.
    std::function<std::string(IFileSystem&)> read;
    // The ways the power is cut.
    std::span<const PowerCut> cuts = kEveryPowerCut;
};

inline const char* Describe(PowerCutAnswer answer)
{
    switch (answer) {
    case PowerCutAnswer::Kept: return "kept";
    case PowerCutAnswer::Refused: return "refused";
    case PowerCutAnswer::KeptMayNotSurvive: return "kept, but may not survive a power cut";
    }
    return "";
}

// The answer of a program that tells whether it kept the change, and whether it warned that the disk
// did not confirm it.
inline PowerCutAnswer AnswerOf(bool kept, bool warned)
{
    if (!kept) return PowerCutAnswer::Refused;
    return warned ? PowerCutAnswer::KeptMayNotSurvive : PowerCutAnswer::Kept;
}

// Which of the two states `found` is, or what it is when neither, shortened.
inline std::string Which(const std::string& found, const std::string& before, const std::string& after)
{
    if (found == before) return "as before the change";
    if (found == after) return "as the change left it";
    constexpr std::size_t kShown = 600;
    // Where it parts from the nearer of the two, and a little of what follows.
    const auto differs = [&](const std::string& other) {
        return static_cast<std::size_t>(std::ranges::mismatch(found, other).in1 - found.begin());
    };
    const std::size_t from = std::max(differs(before), differs(after));
    const std::size_t start = from > kShown / 2 ? from - kShown / 2 : 0;
    return "neither as before nor as after the change:\n..." + found.substr(start, kShown) + "...";
}

// One run of the machine over the disk, SQLite's files on it too.
struct PowerCutRun {
    explicit PowerCutRun(PowerCutDisk& disk) : fs(disk), sqlite(fs) {}

    PowerCutFileSystem fs;
    PowerCutSqliteVfs sqlite;
};

// The bytes of the file at `path` read whole: what a fresh read of a file replaced whole finds ("no
// file" where none is).
inline std::string WholeFileOn(IFileSystem& fs, const std::string& path)
{
    auto file = fs.Open(path, FileAccess::Read);
    if (!file) return "no file";
    const Result<std::uint64_t> length = (*file)->Length();
    std::string bytes(length ? static_cast<std::size_t>(*length) : 0, '\0');
    if (!length || !ReadExact(**file, bytes.data(), bytes.size())) return "unreadable";
    return bytes;
}

// Makes the file at `path` hold `bytes`, as a fixture's file before the change.
inline void PutFileOn(IFileSystem& fs, const std::string& path, std::span<const std::uint8_t> bytes)
{
    auto file = fs.Open(path, FileAccess::Create);
    ASSERT_TRUE(file && WriteBytes(**file, bytes.data(), bytes.size())) << path;
}
inline void PutFileOn(IFileSystem& fs, const std::string& path, std::string_view bytes)
{
    PutFileOn(fs, path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Runs the change over `disk`, which holds the folders it needs; returns the number of its sync points.
inline std::uint64_t CutAtEverySyncPoint(PowerCutDisk& disk, const PowerCutChange& change)
{
    {
        PowerCutRun run(disk);
        change.makeFiles(run.fs);
    }
    disk.SyncAll();
    const PowerCutDisk::State start = disk.Save();
    // A fresh program finds the same in the same files: each state of the disk is read once.
    std::map<std::string, std::string> reads;
    const auto readAfresh = [&] {
        std::string contents = disk.Contents();
        if (const auto known = reads.find(contents); known != reads.end()) return known->second;
        PowerCutRun run(disk);
        return reads.emplace(std::move(contents), change.read(run.fs)).first->second;
    };
    // Before the change: once the program opened and closed the files.
    disk.Restore(start);
    {
        PowerCutRun run(disk);
        (void)change.open(run.fs);
    }
    const std::string before = readAfresh();

    std::uint64_t points = 0;
    disk.Restore(start);
    {
        PowerCutRun run(disk);
        const std::function<PowerCutAnswer()> go = change.open(run.fs);
        disk.CutAt(0);
        EXPECT_EQ(Describe(go()), Describe(PowerCutAnswer::Kept)) << "the change, with no failure";
        points = disk.SyncPoints();
    }
    const std::string after = readAfresh();
    EXPECT_NE(before, after) << "the change changes nothing:\n" << Which(after, {}, {});
    EXPECT_GT(points, 0u) << "the change syncs nothing";

    // Cut at each sync point, and once the change answered: the program runs to the cut once, and the
    // disk as it stood then is cut in each way.
    for (std::uint64_t point = 1; point <= points + 1; ++point) {
        SCOPED_TRACE("the power cut at sync point " + std::to_string(point) + " of " + std::to_string(points));
        disk.Restore(start);
        PowerCutDisk::State atCut;
        {
            PowerCutRun run(disk);
            const std::function<PowerCutAnswer()> go = change.open(run.fs);
            disk.CutAt(point);
            const PowerCutAnswer answer = go();
            if (!disk.WasCut()) EXPECT_EQ(Describe(answer), Describe(PowerCutAnswer::Kept));
            atCut = disk.WasCut() ? disk.StateAtCut() : disk.Save();
        }
        for (const PowerCut cut : change.cuts) {
            SCOPED_TRACE(Describe(cut));
            disk.Restore(atCut);
            disk.Cut(cut);
            const std::string found = readAfresh();
            if (point > points)
                EXPECT_EQ(Which(found, before, after), Which(after, before, after)) << "the change was told kept";
            else EXPECT_TRUE(found == before || found == after) << Which(found, before, after);
        }
    }

    // Each sync point failing, then the power on or cut.
    for (std::uint64_t point = 1; point <= points; ++point) {
        SCOPED_TRACE("sync point " + std::to_string(point) + " of " + std::to_string(points) + " failed");
        disk.Restore(start);
        PowerCutAnswer answer = PowerCutAnswer::Kept;
        PowerCutDisk::State atAnswer;
        {
            PowerCutRun run(disk);
            const std::function<PowerCutAnswer()> go = change.open(run.fs);
            disk.FailAt(point);
            answer = go();
            atAnswer = disk.Save();
        }
        SCOPED_TRACE(std::string("the program answered: ") + Describe(answer));
        const std::string wanted = answer == PowerCutAnswer::Refused ? before : after;
        EXPECT_EQ(Which(readAfresh(), before, after), Which(wanted, before, after)) << "the power stayed on";
        for (const PowerCut cut : change.cuts) {
            SCOPED_TRACE(std::string("then the power cut, ") + Describe(cut));
            disk.Restore(atAnswer);
            disk.Cut(cut);
            const std::string found = readAfresh();
            if (answer == PowerCutAnswer::KeptMayNotSurvive)
                EXPECT_TRUE(found == before || found == after) << Which(found, before, after);
            else EXPECT_EQ(Which(found, before, after), Which(wanted, before, after));
        }
    }
    return points;
}

}  // namespace varnel::test
