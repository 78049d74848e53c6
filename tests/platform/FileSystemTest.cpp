/*
 * Exercises the platform file layer against real files in a temporary directory and, where faults
 * are needed, a FaultInjectingFileSystem. The tests cover sharing on open and replacing a file
 * through a temporary that takes the target's name only once it is whole. They also cover keeping
 * a replaced file open, checked replacements that may be refused, and the removal of temporaries
 * that interrupted saves leave beside a target. Temporaries are counted with TempFilesBeside, and
 * a replacement or RemoveInterruptedSaves must leave none except one that a running save still
 * holds.
 */
#include "platform/AtomicReplace.h"

#include "support/FaultInjectingFileSystem.h"
#include "support/HaltedSave.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

namespace varnel::test {
namespace {

TEST(FileSystem, DenyWriteSharingRefusesAsASharingViolationWould)
{
    TempDir dir;
    const std::string path = dir.File("f");
    WriteWholeFile(path, "x");
    IFileSystem& fs = RealFileSystem();
    // The first handle always opens with DenyWrite. The second is refused when it wants to write
    // (ReadWrite or Create) against that denial, or when its own DenyWrite clashes with a first
    // handle that writes. Two readers that both deny writing coexist.
    struct Case {
        FileAccess firstAccess;
        FileAccess secondAccess;
        FileShare secondShare;
        bool secondOpens;
    } const cases[] = {
        {FileAccess::ReadWrite, FileAccess::ReadWrite, FileShare::DenyWrite, false},
        {FileAccess::ReadWrite, FileAccess::Read, FileShare::DenyWrite, false},
        {FileAccess::ReadWrite, FileAccess::Read, FileShare::DenyNone, true},
        {FileAccess::Read, FileAccess::Read, FileShare::DenyWrite, true},
        {FileAccess::Read, FileAccess::ReadWrite, FileShare::DenyWrite, false},
        {FileAccess::ReadWrite, FileAccess::Create, FileShare::DenyWrite, false},
    };
    for (const Case& c : cases) {
        // Both handles are locals of the loop body, so no case starts with the previous case's
        // handles still in scope.
        auto first = fs.Open(path, c.firstAccess, FileShare::DenyWrite);
        ASSERT_TRUE(first);
        auto second = fs.Open(path, c.secondAccess, c.secondShare);
        EXPECT_EQ(second.HasValue(), c.secondOpens) << static_cast<int>(c.firstAccess) << "/" << static_cast<int>(c.secondAccess);
        if (!second) {
            EXPECT_EQ(second.GetError().code, Errc::Refused);
        }
    }
    // The Create case was refused while the file stayed open, so the file's one byte must still be
    // there.
    EXPECT_EQ(ReadWholeFile(path), "x") << "a refused creator truncates nothing";
}

TEST(FileSystem, ReplaceFileKeepsTheOldFileUntilTheNewOneIsWhole)
{
    TempDir dir;
    const std::string target = dir.File("data");
    WriteWholeFile(target, "old");
    FaultInjectingFileSystem fs;
    auto write = [](IFile& file) { return WriteBytes(file, "new", 3); };
    // Fails the n-th call into the file system, for n = 1, 2, and so on, until a run ends without
    // reaching call n. Each earlier run must fail yet leave the target wholly old or wholly new,
    // never a mix.
    for (std::uint64_t n = 1;; ++n) {
        fs.FailAt(n);
        auto replaced = ReplaceFile(fs, target, write);
        if (!fs.Fired()) {
            ASSERT_TRUE(replaced);
            EXPECT_EQ(ReadWholeFile(target), "new");
            break;
        }
        EXPECT_FALSE(replaced) << "call " << n;
        const std::string held = ReadWholeFile(target);
        EXPECT_TRUE(held == "old" || held == "new") << "call " << n;
        // Restores the old content so that every run starts from the same target.
        WriteWholeFile(target, "old");
    }
    std::size_t leftOver = 0;
    // Each entry other than the target adds 1 to the count, since the comparison converts to 0 or
    // 1.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) leftOver += entry.path() != target;
    EXPECT_EQ(leftOver, 0u) << "no temporary file stays behind";
}

TEST(FileSystem, AReplacedFileKeptOpenStaysLocked)
{
    TempDir dir;
    const std::string target = dir.File("db");
    std::unique_ptr<IFile> kept;
    ASSERT_TRUE(ReplaceFileKeepOpen(
        RealFileSystem(), target, [](IFile& file) { return WriteBytes(file, "abc", 3); }, kept));
    // While the handle that ReplaceFileKeepOpen handed back lives, an open that denies writes is
    // refused; once the handle is released, the same open succeeds.
    EXPECT_FALSE(RealFileSystem().Open(target, FileAccess::ReadWrite, FileShare::DenyWrite));
    kept.reset();
    EXPECT_TRUE(RealFileSystem().Open(target, FileAccess::ReadWrite, FileShare::DenyWrite));
}

TEST(FileSystem, AReplacementRemovesTheTemporariesThatKilledReplacementsLeftBesideIt)
{
    TempDir dir;
    const std::string target = dir.File("setup.def");
    WriteWholeFile(target, "old");
    // A temporary's name is the target's name, then ".tmp" and six characters, with an optional
    // "-journal" or "-wal" suffix. Such files beside this target are removed unless one is held
    // open. A five-character tail, an extra extension or another target's prefix leaves a file
    // alone.
    struct Case {
        const char* name;
        bool removed;
    } const cases[] = {
        {"setup.def.tmpAb3xYz", true},
        {"setup.def.tmpAb3xYz-journal", true},
        {"setup.def.tmpQq1Qq1-wal", true},  // its own file is gone
        {"setup.def.tmpHeld12", false},     // held by a writer
        {"setup.def.tmpHeld12-journal", false},
        {"setup.def.tmpShort", false},      // not one of our names
        {"setup.def.tmpAb3xYz.bak", false},
        {"other.def.tmpAb3xYz", false},     // beside another file
    };
    for (const Case& c : cases) WriteWholeFile(dir.File(c.name), "stale");
    // This handle stands for a save still writing its temporary, so that file and its journal must
    // survive.
    auto held = RealFileSystem().Open(dir.File("setup.def.tmpHeld12"), FileAccess::ReadWrite, FileShare::DenyWrite);
    ASSERT_TRUE(held);

    ASSERT_TRUE(ReplaceFile(RealFileSystem(), target, [](IFile& file) { return WriteBytes(file, "new", 3); }));
    EXPECT_EQ(ReadWholeFile(target), "new");
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir.File(c.name)), !c.removed) << c.name;
}

// Saves killed midway, by every kind of replacement, each leave their temporary file; the next opener
// removes them all and says how many, and a save that is still running keeps its own and completes.
TEST(FileSystem, TheOpenerRemovesWhatKilledSavesLeftAndSparesASaveStillRunning)
{
    TempDir dir;
    const std::string target = dir.File("Shop.pld");
    WriteWholeFile(target, "old");
    // The inner lambda copies the bytes, because the string passed in is a temporary that is gone
    // before the save runs; target outlives every save and is taken by reference.
    const auto replace = [&](const std::string& bytes) {
        return [&target, bytes](IFileSystem& fs) {
            return ReplaceFile(fs, target, [&](IFile& file) { return WriteBytes(file, bytes.data(), bytes.size()); })
                .HasValue();
        };
    };
    const auto replaceByName = [&](IFileSystem& fs) {
        return ReplaceFileByName(fs, target, [](const std::string& tempPath) -> Result<void> {
                   WriteWholeFile(tempPath, "built by name");
                   return {};
               })
            .HasValue();
    };
    // Even kills halt a ReplaceFile and odd ones a ReplaceFileByName, so each kind leaves three
    // temporaries, six in all.
    constexpr std::size_t kKills = 6;
    for (std::size_t kill = 0; kill < kKills; ++kill) {
        HaltedSave save(kill % 2 == 0 ? std::function<bool(IFileSystem&)>(replace("killed")) : replaceByName);
        // Kill ends the halted save without finishing it and leaves its temporary, as the count of
        // six below shows.
        ASSERT_TRUE(save.Halted()) << kill;
        save.Kill();
    }
    EXPECT_EQ(TempFilesBeside(target), kKills);
    EXPECT_EQ(ReadWholeFile(target), "old");

    // Only the first opener finds the six killed temporaries: std::exchange hands it the message
    // and leaves nullopt for the second, which has nothing of theirs left to remove.
    std::optional<std::string> removed =
        "Removed 6 temporary file(s) that interrupted saves of " + target + " left behind";
    const std::function<bool(IFileSystem&)> running[] = {replace("finished"), replaceByName};
    for (const auto& save : running) {
        HaltedSave halted(save);
        ASSERT_TRUE(halted.Halted());
        EXPECT_EQ(RemoveInterruptedSaves(RealFileSystem(), target), std::exchange(removed, std::nullopt));
        EXPECT_EQ(TempFilesBeside(target), 1u) << "the running save keeps its file";
        ASSERT_TRUE(halted.Finish());
        EXPECT_EQ(TempFilesBeside(target), 0u);
    }
    // The by-name save finishes last, so its content is what the target ends up holding.
    EXPECT_EQ(ReadWholeFile(target), "built by name");
}

TEST(FileSystem, TheOpenerSaysHowManyFilesKilledSavesLeft)
{
    TempDir dir;
    const std::string target = dir.File("Shop.pld");
    WriteWholeFile(target, "old");
    // Three files, two temporaries and one journal, are all counted in the message; a second call
    // finds none and returns nullopt.
    for (const char* name : {"Shop.pld.tmpAAAAAA", "Shop.pld.tmpBBBBBB", "Shop.pld.tmpBBBBBB-journal"})
        WriteWholeFile(dir.File(name), "stale");
    EXPECT_EQ(RemoveInterruptedSaves(RealFileSystem(), target),
              "Removed 3 temporary file(s) that interrupted saves of " + target + " left behind");
    EXPECT_EQ(TempFilesBeside(target), 0u);
    EXPECT_EQ(RemoveInterruptedSaves(RealFileSystem(), target), std::nullopt);
}

// A replacement that must not replace a file another program put in the target's place: the check
// passes and the new file takes the name, or the check refuses before the swap of names, or the file
// the swap took away turns out to be another than the one checked and gets its name back. A refused
// replacement stays pending, for the caller to keep or drop. Where names cannot be swapped, the check
// right before a plain rename serves.
TEST(FileSystem, ACheckedReplacementReplacesOnlyTheFileItChecked)
{
    // Replaced passes both checks. RefusedBefore fails beforeReplace, so no swap happens.
    // SwappedBack lets the swap happen, then replacedIs rejects the file taken away and the names
    // are swapped back.
    enum class Outcome { Replaced, RefusedBefore, SwappedBack };
    const struct {
        const char* what;
        Outcome outcome;
        bool exchangeUnsupported;
    } cases[] = {
        {"passed", Outcome::Replaced, false},
        {"passed, no swaps", Outcome::Replaced, true},
        {"refused before", Outcome::RefusedBefore, false},
        {"refused before, no swaps", Outcome::RefusedBefore, true},
        {"another file came in between", Outcome::SwappedBack, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string target = dir.File("Shop.pld");
        WriteWholeFile(target, "old");
        FaultInjectingFileSystem fs;
        fs.SetExchangeUnsupported(c.exchangeUnsupported);
        Result<PendingReplacement> replacement = PendingReplacement::Create(fs, target);
        ASSERT_TRUE(replacement);
        ASSERT_TRUE(WriteBytes(replacement->File(), "new", 3));
        std::string replacedAt;
        const ReplacedFileCheck check{
            .beforeReplace = [&]() -> Result<void> {
                if (c.outcome == Outcome::RefusedBefore) return MakeError(Errc::Refused, "changed");
                return {};
            },
            .replacedIs = [&](const std::string& path) -> Result<void> {
                replacedAt = path;
                if (c.outcome == Outcome::SwappedBack) return MakeError(Errc::Refused, "another file");
                return {};
            }};
        std::unique_ptr<IFile> kept;
        const Result<void> committed = replacement->Commit(&kept, &check);

        EXPECT_EQ(committed.HasValue(), c.outcome == Outcome::Replaced);
        EXPECT_EQ(kept != nullptr, c.outcome == Outcome::Replaced);
        EXPECT_EQ(ReadWholeFile(target), c.outcome == Outcome::Replaced ? "new" : "old");
        // replacedIs runs only after a swap of names, so it never runs where swaps are unsupported
        // or where the earlier check refused.
        EXPECT_EQ(replacedAt.empty(), c.exchangeUnsupported || c.outcome == Outcome::RefusedBefore);
        if (c.outcome == Outcome::Replaced) {
            EXPECT_EQ(TempFilesBeside(target), 0u);
            continue;
        }
        // A refused replacement keeps its one temporary; KeepAs gives it a name of its own and
        // leaves no temporary behind.
        ASSERT_EQ(TempFilesBeside(target), 1u);
        ASSERT_TRUE(replacement->KeepAs(dir.File("Shop.kept.pld")));
        EXPECT_EQ(ReadWholeFile(dir.File("Shop.kept.pld")), "new");
        EXPECT_EQ(TempFilesBeside(target), 0u);
    }
}

TEST(FileSystem, UnusedNamesBesideAFileAreNumberedWhileTaken)
{
    TempDir dir;
    const std::string path = dir.File("Shop.pld");
    // The word goes before the extension; while Shop.kept.pld and Shop.kept2.pld exist, the next
    // free name is Shop.kept3.pld.
    EXPECT_EQ(UnusedNameBeside(RealFileSystem(), path, "kept"), dir.File("Shop.kept.pld"));
    WriteWholeFile(dir.File("Shop.kept.pld"), "");
    WriteWholeFile(dir.File("Shop.kept2.pld"), "");
    EXPECT_EQ(UnusedNameBeside(RealFileSystem(), path, "kept"), dir.File("Shop.kept3.pld"));
}

TEST(FileSystem, CopyWholeFileReplacesTheTarget)
{
    TempDir dir;
    // The source holds an embedded NUL and is shorter than the target, so the check passes only if
    // the longer old content is wholly replaced and the NUL is copied.
    WriteWholeFile(dir.File("a"), std::string("a\0b", 3));
    WriteWholeFile(dir.File("b"), "longer old content");
    ASSERT_TRUE(CopyWholeFile(RealFileSystem(), dir.File("a"), dir.File("b")));
    EXPECT_EQ(ReadWholeFile(dir.File("b")), std::string("a\0b", 3));
    // A missing source makes the copy fail.
    EXPECT_FALSE(CopyWholeFile(RealFileSystem(), dir.File("missing"), dir.File("b")));
}

}  // namespace
}  // namespace varnel::test
