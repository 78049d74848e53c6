// The POS update file: the line of a changed PLU, lines kept pending while the file is locked or a
// write fails, and the price changes that write them.
#include "PriceZoneDatabase.h"
#include "db/plu/PosUpdateFile.h"
#include "support/FaultInjectingFileSystem.h"

#include <gtest/gtest.h>

#include <map>

namespace varnel::test {
namespace {

// A clock whose waits pass at once, counting the time they would have taken.
class SkippingClock final : public IClock {
public:
    // Wall time is fixed at the epoch. Waits never block: WaitUntil moves the clock forward to the
    // deadline and returns whatever ready() says then.
    std::chrono::system_clock::time_point WallNow() const override { return {}; }
    std::chrono::steady_clock::time_point MonotonicNow() const override { return m_now; }
    bool WaitUntil(std::condition_variable&, std::unique_lock<std::mutex>&,
                   std::chrono::steady_clock::time_point deadline, const std::function<bool()>& ready) const override
    {
        m_now = std::max(m_now, deadline);
        return ready();
    }
    std::chrono::steady_clock::duration Waited() const { return m_now - std::chrono::steady_clock::time_point{}; }

private:
    // Mutable because the overridden clock methods are const but must advance it.
    mutable std::chrono::steady_clock::time_point m_now{};
};

// The row gets new-PLU defaults from an empty setup and definitions, then its key, name, price and
// group.
CPluDefRec MakeRow(std::uint32_t number, std::string_view name, std::int32_t price, std::uint16_t group)
{
    CPluDefRec row;
    InitPluDataDefaults(number, row, CGeneralSetup{}, FieldDefSet{});
    row.SetKey(number);
    row.Set(PluCol::Name, name);
    row.Set(PluCol::UnitPrice, price);
    row.Set(PluCol::Group, group);
    return row;
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

// A line is 82 bytes: number in 6 columns, name in 18, 12 blanks, price as 6 zero-padded digits,
// group as 3, the kind, 34 blanks and CRLF. Too-long numbers and names are cut, so 1234567 becomes
// "123456".
TEST(PosUpdateLineTest, FieldsAreCutOrPaddedToTheirWidths)
{
    struct Case {
        std::uint32_t number;
        const char* name;
        std::int32_t price;
        std::uint16_t group;
        char kind;
        std::string expected;
    };
    const Case cases[] = {
        {5, "Sirloin", 123, 7, 'C', "5     Sirloin           " + Blanks(12) + "000123007C" + Blanks(34) + "\r\n"},
        {1234567, "Aged rump steak on the bone", 99999, 123, 'D',
         "123456Aged rump steak on" + Blanks(12) + "099999123D" + Blanks(34) + "\r\n"},
    };
    for (const Case& c : cases) {
        const std::string line =
            CPosUpdateFile::FormatLine(MakeRow(c.number, c.name, c.price, c.group), c.kind, TextRules{}.chars);
        EXPECT_EQ(line, c.expected);
        EXPECT_EQ(line.size(), 82u);
    }
}

class PosUpdateFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PLUs 1 to 3 are priced 100, 200 and 300, all in group 1.
        for (std::uint32_t number : {1u, 2u, 3u}) m_rows[number] = MakeRow(number, "Item", 100 * number, 1);
        m_file.Use(m_fs, m_clock);
    }
    // Given to Write as the lookup for pending numbers, so a pending line uses the row as it is
    // now. A removed PLU gives nullptr.
    const CPluDefRec* Find(std::uint32_t number) const
    {
        const auto found = m_rows.find(number);
        return found == m_rows.end() ? nullptr : &found->second;
    }
    // With a null row the call only flushes lines already pending.
    void Write(const CPluDefRec* row, bool noQueue = false)
    {
        m_file.Write(Path(), TextRules{}.chars, row, 'C', noQueue,
                     [this](std::uint32_t number) { return Find(number); });
    }
    std::string Line(std::uint32_t number) const
    {
        return CPosUpdateFile::FormatLine(m_rows.at(number), 'C', TextRules{}.chars);
    }
    std::string Path() const { return m_dir.File("posupdate.txt"); }
    std::string Contents() const { return m_fs.Exists(Path()) ? ReadWholeFile(Path()) : ""; }
    // Holds the file as a point-of-sale program reading it would.
    std::unique_ptr<IFile> Lock()
    {
        // Opened through the real file system with writes denied, so writes through m_fs fail
        // while the handle lives.
        auto locked = RealFileSystem().Open(Path(), FileAccess::OpenAlways, FileShare::DenyWrite);
        EXPECT_TRUE(locked);
        return locked ? std::move(*locked) : nullptr;
    }

    TempDir m_dir;
    FaultInjectingFileSystem m_fs;
    SkippingClock m_clock;
    std::map<std::uint32_t, CPluDefRec> m_rows;
    CPosUpdateFile m_file;
};

TEST_F(PosUpdateFileTest, ALineThatFindsTheFileLockedIsWrittenBeforeTheNextOne)
{
    Write(Find(1));
    {
        const auto lock = Lock();
        Write(Find(2));
        // A row that finds the file locked is queued without waiting, and on the next write it
        // goes out before the new line.
        EXPECT_EQ(m_clock.Waited(), std::chrono::steady_clock::duration{});  // queued at once
    }
    EXPECT_EQ(Contents(), Line(1));
    Write(Find(3));
    EXPECT_EQ(Contents(), Line(1) + Line(2) + Line(3));
    Write(nullptr);
    EXPECT_EQ(Contents(), Line(1) + Line(2) + Line(3)) << "nothing was left pending";
}

TEST_F(PosUpdateFileTest, WithoutARowOrWithNoQueueTheFileIsTriedThreeTimesAndNothingIsLost)
{
    {
        const auto lock = Lock();
        Write(Find(1));
        Write(nullptr);
        // Three tries cost 1200 ms of skipped waits per call; a second call with noQueue adds
        // another 1200.
        EXPECT_EQ(m_clock.Waited(), std::chrono::milliseconds(1200));
        Write(Find(2), true);
        EXPECT_EQ(m_clock.Waited(), std::chrono::milliseconds(2400));
    }
    m_rows.erase(1);  // a pending PLU that is gone is left out
    Write(nullptr);
    // The noQueue line was not lost: it went out on the next flush, while pending PLU 1 was
    // dropped because its row was gone.
    EXPECT_EQ(Contents(), Line(2));
    Write(nullptr);
    EXPECT_EQ(m_clock.Waited(), std::chrono::milliseconds(2400));  // nothing pending: the file is not opened
}

TEST_F(PosUpdateFileTest, AFailedFileCallKeepsEveryLineNotWrittenPendingAndWholeLinesOnly)
{
    const std::string all = Line(1) + Line(2) + Line(3);
    // Round n makes the n-th file call fail, until a round runs with no failure. Each time, the
    // file must hold only whole lines in order, and a flush must complete all three.
    for (std::uint64_t n = 1;; ++n) {
        SCOPED_TRACE(n);
        (void)RealFileSystem().Remove(Path());
        // A fresh object each round, so nothing pending carries over from the previous round.
        m_file = CPosUpdateFile();
        m_file.Use(m_fs, m_clock);
        // PLUs 1 and 2 are pending before PLU 3 is written, so the expected order is 1, 2, 3.
        m_file.AddPending(1, 'C');
        m_file.AddPending(2, 'C');
        m_fs.FailAt(n);
        Write(Find(3));
        const bool fired = m_fs.Fired();
        m_fs.FailAt(0);
        const std::string written = Contents();
        ASSERT_EQ(all.compare(0, written.size(), written), 0);
        ASSERT_EQ(written.size() % 82, 0u);
        Write(nullptr);
        EXPECT_EQ(Contents(), all);
        if (!fired) break;
    }
}

class PriceChangePosLineTest : public PriceZoneDatabase {};

TEST_F(PriceChangePosLineTest, APriceChangeWritesTheLineWhileTheOptionIsOn)
{
    const std::string path = m_dir.File("pos.txt");
    m_frame.m_posUpdateFile = path;
    AddPlu(5, 100).Set(PluCol::Group, 7);
    // With the output option off, a price change creates no file.
    ASSERT_TRUE(Plus().ChangePrice(5, 123, 0, false, true));
    EXPECT_FALSE(RealFileSystem().Exists(path));

    m_frame.m_setup.m_posUpdateFileOutput = 1;
    ASSERT_TRUE(Plus().ChangePrice(5, 124, 0, false, true));
    // Only the price change writes a line; the markdown after it adds nothing.
    ASSERT_TRUE(Plus().ChangeMarkdownPrice(5, 50, 0, 1, false, true));  // markdowns write none
    EXPECT_EQ(ReadWholeFile(path), "5     Sirloin           " + Blanks(12) + "000124007C" + Blanks(34) + "\r\n");
}

}  // namespace
}  // namespace varnel::test
