// "SaleWiz.def": its bytes, the old sale record, damaged files, the lock another process holds, and
// saves that fail at each file call.
#include "tools/SaleWizList.h"

#include "ArchiveBytes.h"
#include "support/FakeClock.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/PowerCutLoop.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "tools/SaleWizFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace varnel {
namespace {

using test::ArchiveBytes;
using test::ReadWholeFile;
using test::WriteWholeFile;

constexpr double kJune1 = 45444.0;  // 2024-06-01
constexpr double kJune8 = 45451.5;  // 2024-06-08 12:00

// Writes a date as its 32-bit status, then the double's bits as the low 32-bit word followed by
// the high one. It returns the same builder for chaining.
ArchiveBytes& Date(ArchiveBytes& bytes, std::uint32_t status, double value)
{
    const auto raw = std::bit_cast<std::uint64_t>(value);
    return bytes.U32(status).U32(static_cast<std::uint32_t>(raw)).U32(static_cast<std::uint32_t>(raw >> 32));
}

// One sale "Spring" with one price of PLU 42 in zone 3, as version `version` writes it.
std::vector<std::uint8_t> SpringFile(std::uint16_t version)
{
    ArchiveBytes bytes;
    // After the count of one sale and its class tag, the version decides which fields follow; the
    // 16 bytes written below are the sale's id, so m_id[15] reads back as 15.
    bytes.U16(342).U16(1).NewClass("CSaleWizSale").U16(version).Short("Spring").U16(0).U16(1).U16(1);
    Date(bytes, 0, kJune1);
    Date(bytes, 0, kJune8);
    for (std::uint8_t i = 0; i < 16; ++i) bytes.U8(i);
    // Only version 101 writes the schedule type, two more dates and the weekday flags. A version
    // 100 record goes straight to its prices, which is what the old-record test reads.
    if (version == 101) {
        bytes.U32(2);
        Date(bytes, 0, kJune1);
        Date(bytes, 2, 0.0);
        // The flags are interleaved per day, start flag then end flag: Monday is set for the start
        // and Friday for the end.
        for (int day = 0; day < 7; ++day) bytes.U16(day == 1 ? 1 : 0).U16(day == 5 ? 1 : 0);
    }
    // This writes one price, version 100, that reads back as CSalePrice(42, 3, 199, 250). It is 20
    // bytes counted from its version field to the end of the file, which is where the damaged-file
    // test finds that field.
    bytes.U16(1).NewClass("CSalePrice").U16(100).U32(42).U16(0).U16(3).U32(199).U32(250).U8(0).U8(0);
    return bytes.Get();
}

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class SaleWizFile : public ::testing::Test {
protected:
    const std::string& Path() const { return m_path; }
    // The site's file is the same "SaleWiz.def" that Path names, so bytes written to Path are what
    // LoadFile and Update read.
    SaleWizSite Site() { return SaleWizSite{RealFileSystem(), clock, dir.Path()}; }

    test::TempDir dir;
    test::FakeClock clock;

private:
    std::string m_path = dir.File("SaleWiz.def");
};

TEST_F(SaleWizFile, MissingFileIsMadeEmpty)
{
    CSaleWizList list;
    // A missing file is not an error: loading writes out an empty list and answers 0.
    EXPECT_EQ(list.LoadFile(Site()), 0U);
    EXPECT_EQ(ReadWholeFile(Path()), std::string("\x56\x01\x00\x00", 4));
    EXPECT_TRUE(list.GetSales().empty());
}

TEST_F(SaleWizFile, SaleRecordReadsAndWritesByteForByte)
{
    CSaleWizList list;
    ASSERT_EQ(list.LoadFromBytes(SpringFile(101)), 0U);
    ASSERT_EQ(list.GetSales().size(), 1U);
    const CSaleWizSale& sale = *list.GetSales()[0];
    EXPECT_EQ(sale.m_name, "Spring");
    EXPECT_EQ(sale.m_state, 1);
    EXPECT_EQ(sale.m_scheduleType, 2U);
    EXPECT_EQ(sale.m_start.value, kJune1);
    EXPECT_EQ(sale.m_lastEnded.status, DateTimeStatus::Null);
    EXPECT_EQ(sale.m_startDays, (WeekdayFlags{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sale.m_endDays, (WeekdayFlags{0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(sale.m_id[15], 15);
    ASSERT_EQ(sale.m_prices.size(), 1U);
    EXPECT_EQ(*sale.m_prices[0], CSalePrice(42, 3, 199, 250));
    // The saved bytes must equal the input exactly, so field order, date status words and the id
    // all round-trip.
    EXPECT_EQ(list.SaveToBytes(), SpringFile(101));
}

TEST_F(SaleWizFile, OldSaleRecordHasNoScheduleAndIsWrittenNew)
{
    CSaleWizList list;
    ASSERT_EQ(list.LoadFromBytes(SpringFile(100)), 0U);
    const CSaleWizSale& sale = *list.GetSales()[0];
    EXPECT_EQ(sale.m_scheduleType, 0U);
    EXPECT_EQ(sale.m_startDays, WeekdayFlags{});
    EXPECT_EQ(sale.m_endDays, WeekdayFlags{});
    EXPECT_EQ(sale.m_prices.size(), 1U);
    CSaleWizList again;
    // The old record's saved bytes load again and keep the sale.
    ASSERT_EQ(again.LoadFromBytes(list.SaveToBytes()), 0U);
    EXPECT_EQ(again.GetSales()[0]->m_name, "Spring");
}

TEST_F(SaleWizFile, DamagedFileIsRefusedAndTheListKept)
{
    const std::vector<std::uint8_t> good = SpringFile(101);
    auto withByte = [&](std::size_t at, std::uint8_t value) {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The price record is the last 20 bytes (2+4+2+2+4+4+1+1), so this offset is its version
    // field.
    const std::size_t priceVersion = good.size() - 20;
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"short", std::vector<std::uint8_t>(good.begin(), good.end() - 3)},
        {"wrong file version", withByte(0, 0x57)},
        {"more sales than written", withByte(2, 2)},
        {"bad class tag", withByte(4, 0x12)},
        {"unknown sale version", withByte(22, 99)},
        {"unknown price version", withByte(priceVersion, 99)},
    };
    for (const auto& c : cases) {
        CSaleWizList list;
        // The list is filled before each load, so a refused load can be seen to leave it
        // untouched.
        ASSERT_EQ(list.LoadFromBytes(SpringFile(101)), 0U);
        WriteWholeFile(Path(), AsText(c.bytes));
        EXPECT_EQ(list.LoadFile(Site()), kMsgSaleFileInvalid) << c.what;
        ASSERT_EQ(list.GetSales().size(), 1U) << c.what;
        EXPECT_EQ(list.GetSales()[0]->m_name, "Spring") << c.what;
        // The change asks for a save, yet Update on a damaged file refuses before writing, so the
        // bytes stay as they were.
        EXPECT_EQ(list.Update(Site(), [](CSaleWizList&) { return CSaleWizList::Change{0, true}; }),
                  kMsgSaleFileInvalid)
            << c.what;
        EXPECT_EQ(ReadWholeFile(Path()), AsText(c.bytes)) << c.what;
    }
}

TEST_F(SaleWizFile, FindsSalesByNameIdAndPlu)
{
    CSaleWizList list;
    // PLU 7 is in both "Over" (state 3) and "Running" (state 1), and the names differ only in
    // case.
    for (const auto& [name, state, plu] :
         {std::tuple{"Over", 3, 7U}, std::tuple{"over", 0, 8U}, std::tuple{"Running", 1, 7U}}) {
        auto sale = std::make_unique<CSaleWizSale>();
        sale->m_name = name;
        sale->m_id = NewSaleId();
        sale->m_state = static_cast<std::uint16_t>(state);
        sale->m_prices.push_back(std::make_unique<CSalePrice>(plu, 0, 1, 2));
        list.GetSales().push_back(std::move(sale));
    }
    // Starts at 9 so each lookup can be seen to overwrite the index.
    std::size_t index = 9;
    EXPECT_EQ(list.FindSale("over", &index), list.GetSales()[1].get());
    EXPECT_EQ(index, 1U);
    // Names match only with the same case: "over" finds index 1 but "OVER" finds nothing.
    EXPECT_EQ(list.FindSale("OVER"), nullptr);
    EXPECT_EQ(list.FindSaleById(list.GetSales()[2]->m_id, &index), list.GetSales()[2].get());
    EXPECT_EQ(index, 2U);
    EXPECT_EQ(list.FindSaleById(SaleId{}), nullptr);
    // Of the two sales holding PLU 7, the lookup answers "Running" at index 2.
    EXPECT_EQ(list.FindSaleWithPlu(7, &index), list.GetSales()[2].get());
    EXPECT_EQ(list.FindSaleWithPlu(9), nullptr);
}

// Another process holds the lock: every try of 12 s fails, then 31480 (the file is in use) and nothing
// changed; once it lets go, the change goes through.
TEST_F(SaleWizFile, LockOfAnotherProcessIsWaitedForTwelveSeconds)
{
    WriteWholeFile(Path(), AsText(SpringFile(101)));
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    // A forked child takes the lock and reports whether it got it, then holds it until the parent
    // writes a byte to it. The parent therefore meets a lock owned by another process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::FakeClock childClock;
        auto held = LockSaleWizFile(RealFileSystem(), childClock, Path(), false);
        const char ready = held ? 'y' : 'n';
        (void)!write(toParent[1], &ready, 1);
        char go = 0;
        (void)!read(toChild[0], &go, 1);
        _exit(0);
    }
    char ready = 0;
    ASSERT_EQ(read(toParent[0], &ready, 1), 1);
    ASSERT_EQ(ready, 'y');

    // The fake clock moves on a second each time it is waited on, so the 12 s of retries are
    // counted on it rather than slept.
    clock.MoveWhileWaitedOn(std::chrono::seconds(1));
    const auto before = clock.MonotonicNow();
    CSaleWizList list;
    bool changed = false;
    auto change = [&](CSaleWizList& sales) {
        changed = true;
        sales.GetSales().clear();
        return CSaleWizList::Change{0, true};
    };
    EXPECT_EQ(list.Update(Site(), change), kMsgSaleFileInUse);
    EXPECT_EQ(clock.MonotonicNow() - before, std::chrono::seconds(12));
    EXPECT_FALSE(changed);
    EXPECT_EQ(ReadWholeFile(Path()), AsText(SpringFile(101)));
    // Loading waits for the same lock, so it reports the file in use as well.
    EXPECT_EQ(list.LoadFile(Site()), kMsgSaleFileInUse);

    (void)!write(toChild[1], "g", 1);
    int status = 0;
    // Waiting until the child has exited means its lock is gone before the retry.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(list.Update(Site(), change), 0U);
    EXPECT_TRUE(changed);
    // The change cleared the list, so the file now holds the same bytes as an empty list written
    // for a missing file.
    EXPECT_EQ(ReadWholeFile(Path()), std::string("\x56\x01\x00\x00", 4));
    for (const int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

// The lock is not on the file that each save replaces, so it still keeps others out after a save.
TEST_F(SaleWizFile, LockOutlivesTheReplacementOfTheFile)
{
    CSaleWizList list;
    ASSERT_EQ(list.LoadFile(Site()), 0U);
    const MessageId result = list.Update(Site(), [&](CSaleWizList& sales) {
        // While Update holds the lock and runs the change, a second lock attempt fails.
        EXPECT_FALSE(LockSaleWizFile(RealFileSystem(), clock, Path(), false));
        sales.GetSales().push_back(std::make_unique<CSaleWizSale>());
        return CSaleWizList::Change{0, true};
    });
    EXPECT_EQ(result, 0U);
    // Once the save has replaced the file, the lock is free to take again.
    EXPECT_TRUE(LockSaleWizFile(RealFileSystem(), clock, Path(), false));
}

// A file call that fails anywhere in the read-modify-write leaves a whole file, old or new; a
// failure after which the change is not in place is reported.
TEST_F(SaleWizFile, FailedSaveAtAnyFileCallKeepsTheOldFile)
{
    clock.MoveWhileWaitedOn(std::chrono::seconds(1));
    // FailAt(n) makes the nth file call fail. The loop ends at the first n whose fault never
    // fired, that is, once n passes the last call a whole Update makes.
    for (std::uint64_t n = 1;; ++n) {
        // The original file is written again each round, so every failure point starts from the
        // same bytes.
        WriteWholeFile(Path(), AsText(SpringFile(101)));
        test::FaultInjectingFileSystem fs;
        fs.FailAt(n);
        CSaleWizList list;
        const MessageId result = list.Update(SaleWizSite{fs, clock, dir.Path()}, [](CSaleWizList& sales) {
            sales.GetSales()[0]->m_name = "Summer";
            return CSaleWizList::Change{0, true};
        });
        const std::string bytes = ReadWholeFile(Path());
        CSaleWizList stored;
        // Whatever failed, the file on disk must still load. If Update answered 0, it must also
        // hold the new name.
        ASSERT_EQ(stored.LoadFromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), 0U) << "call " << n;
        if (result == 0) {
            EXPECT_EQ(stored.GetSales()[0]->m_name, "Summer") << "call " << n;
        }
        if (!fs.Fired()) break;
    }
}

// A power cut at every sync point of a save of the list: a fresh load finds the sales as they were or
// as the save wrote them, as it answered.
TEST_F(SaleWizFile, APowerCutLeavesTheSalesAsBeforeOrAfterTheSaveAsItAnswered)
{
    const std::string site = "/site";
    test::PowerCutDisk disk;
    disk.MakeFolder(site);
    const auto makeFiles = [&](IFileSystem& fs) {
        test::PutFileOn(fs, SaleWizSite{fs, clock, site}.FilePath(), SpringFile(101));
    };
    const auto open = [&](IFileSystem& fs) {
        // The closure keeps fs by reference and site by copy, so fs must outlive the function it
        // returns.
        return std::function<test::PowerCutAnswer()>([&fs, this, site] {
            test::RecordingPrompt prompt;
            CSaleWizList list;
            const MessageId result = list.Update(SaleWizSite{fs, clock, site}, [](CSaleWizList& sales) {
                sales.GetSales()[0]->m_name = "Summer";
                return CSaleWizList::Change{0, true};
            });
            // The answer pairs whether Update succeeded with whether kMsgSaleFileNotConfirmed was
            // among the prompt's recorded ids.
            return test::AnswerOf(result == 0,
                                  std::ranges::find(prompt.m_ids, kMsgSaleFileNotConfirmed) != prompt.m_ids.end());
        });
    };
    const auto read = [&](IFileSystem& fs) {
        CSaleWizList list;
        if (const MessageId loaded = list.LoadFile(SaleWizSite{fs, clock, site}); loaded != 0)
            return "does not load: " + std::to_string(loaded);
        std::string names;
        for (const auto& sale : list.GetSales()) names += sale->m_name + "\n";
        return names;
    };
    test::CutAtEverySyncPoint(disk, {.makeFiles = makeFiles, .open = open, .read = read});
}

}  // namespace
}  // namespace varnel
