// Batch mode from its actions over a real frame and database: a change made in batch mode is
// recorded in the batch file and gone from the database once batch mode ends; starting again on that
// file and answering No shows the recorded change first and records after it; Cancel starts nothing,
// Yes records anew. A batch file that cannot be used, and an end that fails, are told with the file and
// why; nothing recorded reaches the database, not even by the compaction of its close. (The menus take
// batch mode from a user without its right: UserRightsProgramTest.)
#include "app/ui/BatchModeCommands.h"

#include "FrameCommandsFixture.h"
#include "app/ui/MainFrameWindow.h"
#include "scaledata/LabelBatchTb.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace varnel {
namespace {

class BatchModeCommandsTest : public test::FrameCommandsFixture {
protected:
    static constexpr std::uint32_t kStart = 32880, kEnd = 32883;

    BatchModeCommandsTest() { RegisterBatchModeCommands(m_window, m_document); }

    bool Enabled(std::uint32_t command)
    {
        m_commands.UpdateActions();
        return m_commands.Action(command)->isEnabled();
    }
    // As from the menu: the rules first.
    void Trigger(std::uint32_t command)
    {
        ASSERT_TRUE(Enabled(command));
        m_commands.Action(command)->trigger();
    }
    bool HasBatch(std::uint32_t key) const
    {
        return m_document.GetPluDatabase()->GetTable(CLabelBatchTb::kTableNo)->FindRecord(key) != nullptr;
    }
    void AddBatch(std::uint32_t key)
    {
        ASSERT_NE(m_document.GetDatabase().GetTable(CLabelBatchTb::kTableNo)->GetOrAddRecord(key, CLabelBatchRec::kSize),
                  nullptr);
    }
    // Start Batch Mode... on `file`, the question it asks answered `answer`.
    void StartOn(const std::string& file, std::optional<MessageAnswer> answer = std::nullopt)
    {
        m_prompt.m_ids.clear();
        m_prompt.m_texts.clear();
        m_prompt.QueueSaveName(file);
        if (answer) m_prompt.QueueAnswer(*answer);
        Trigger(kStart);
    }
    // The one failure shown, which names `file` and says why after its first line.
    void ExpectFailureNaming(MessageId id, const std::string& file, std::string_view why = {})
    {
        ASSERT_EQ(m_prompt.m_ids.empty() ? 0 : m_prompt.m_ids.back(), id);
        const std::string& text = m_prompt.m_texts.back();
        EXPECT_NE(text.find("\"" + file + "\""), std::string::npos) << text;
        EXPECT_NE(text.find(why), std::string::npos) << text;
    }

    MainFrameWindow m_window{m_model, m_commands};
};

TEST_F(BatchModeCommandsTest, ChangesAreRecordedAndAnExistingFileIsAppliedBeforeRecordingGoesOn)
{
    EXPECT_FALSE(Enabled(kStart));  // no database
    OpenNewDatabase();
    EXPECT_TRUE(Enabled(kStart));
    EXPECT_FALSE(Enabled(kEnd));

    const std::string file = m_dir.File("changes.bch");
    m_prompt.QueueSaveName(file);
    Trigger(kStart);
    ASSERT_TRUE(m_document.IsBatchMode());
    EXPECT_TRUE(m_prompt.m_ids.empty());  // a new file asks nothing
    EXPECT_FALSE(Enabled(kStart));
    EXPECT_TRUE(Enabled(kEnd));
    AddBatch(4);
    Trigger(kEnd);
    ASSERT_FALSE(m_document.IsBatchMode());
    EXPECT_FALSE(HasBatch(4));  // recorded, not written
    const auto recorded = std::filesystem::file_size(file);

    m_prompt.QueueSaveName(file);
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    Trigger(kStart);
    EXPECT_FALSE(m_document.IsBatchMode());

    m_prompt.QueueSaveName(file);
    m_prompt.QueueAnswer(MessageAnswer::No);
    Trigger(kStart);
    ASSERT_TRUE(m_document.IsBatchMode());
    EXPECT_TRUE(HasBatch(4));
    AddBatch(5);
    Trigger(kEnd);
    EXPECT_GT(std::filesystem::file_size(file), recorded);
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61346, 61346}));

    // Yes records the file anew.
    m_prompt.QueueSaveName(file);
    m_prompt.QueueAnswer(MessageAnswer::Yes);
    Trigger(kStart);
    ASSERT_TRUE(m_document.IsBatchMode());
    EXPECT_FALSE(HasBatch(4));
    Trigger(kEnd);
    EXPECT_LT(std::filesystem::file_size(file), recorded);
}

// A batch file that cannot be made (a folder that is gone, a place where no file can be made) or that
// another copy of the program records into: 90431 with the file and why, batch mode stays off and that
// copy's file is left as it was.
TEST_F(BatchModeCommandsTest, ABatchFileThatCannotBeMadeIsToldAndBatchModeStaysOff)
{
    OpenNewDatabase();
    const std::string recordedElsewhere = m_dir.File("shared.bch");
    StartOn(recordedElsewhere);
    Trigger(kEnd);
    const std::string recorded = test::ReadWholeFile(recordedElsewhere);
    auto otherCopy = RealFileSystem().Open(recordedElsewhere, FileAccess::ReadWrite, FileShare::DenyWrite);
    ASSERT_TRUE(otherCopy);

    const struct {
        std::string file;
        std::string why;
    } cases[] = {
        {"/proc/day.bch", "Cannot create a temporary file beside"},
        {m_dir.File("stick/day.bch"), "No such file or directory"},
        {recordedElsewhere, "is in use by another program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        StartOn(c.file);
        ExpectFailureNaming(90431, c.file, c.why);
        EXPECT_FALSE(m_document.IsBatchMode());
        EXPECT_TRUE(Enabled(kStart));
        EXPECT_FALSE(Enabled(kEnd));
    }
    EXPECT_EQ(test::ReadWholeFile(recordedElsewhere), recorded);
}

// Appending to a batch file whose end was cut (a program stopped while it recorded): the question is
// asked, and No tells why the file cannot be used; what it put in memory goes again, so the database
// shows what its file holds, and the file stays as it was. Yes records it anew.
TEST_F(BatchModeCommandsTest, AppendingToABatchFileThatDoesNotReadIsToldAndLeavesNothingInMemory)
{
    OpenNewDatabase();
    const std::string file = m_dir.File("changes.bch");
    StartOn(file);
    AddBatch(4);
    Trigger(kEnd);
    const std::string cut = test::ReadWholeFile(file) + std::string("\x01\x00\x22", 3);
    test::WriteWholeFile(file, cut);

    StartOn(file, MessageAnswer::No);
    EXPECT_EQ(m_prompt.m_ids, (std::vector<MessageId>{61346, 90431}));
    ExpectFailureNaming(90431, file);
    EXPECT_FALSE(m_document.IsBatchMode());
    EXPECT_FALSE(HasBatch(4));
    EXPECT_EQ(test::ReadWholeFile(file), cut);

    StartOn(file, MessageAnswer::Yes);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61346});
    EXPECT_TRUE(m_document.IsBatchMode());
}

// An end whose batch file cannot be flushed to the disk, or whose database file is gone: batch mode is
// over, and 90432 names the file and why; a database that could not be read again is closed.
TEST_F(BatchModeCommandsTest, AnEndThatFailsIsToldAndBatchModeIsOver)
{
    OpenNewDatabase();
    const std::string file = m_dir.File("changes.bch");
    const std::string database = m_dir.File("shop.pld");
    const struct {
        const char* name;
        std::string file;
        std::string why;
        std::function<void()> fail;
        bool databaseOpen;  // afterwards: a database that could not be read again is closed
    } cases[] = {
        {"batch file not flushed", file, "injected I/O fault", [this] { m_files.FailAt(1); }, true},
        {"database gone", database, "No such file or directory", [&database] { std::filesystem::remove(database); },
         false},
    };
    StartOn(file);
    Trigger(kEnd);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOn(file, MessageAnswer::Yes);
        AddBatch(4);
        c.fail();
        Trigger(kEnd);
        ExpectFailureNaming(90432, c.file, c.why);
        EXPECT_FALSE(m_document.IsBatchMode());
        EXPECT_EQ(m_document.IsDatabaseOpen(), c.databaseOpen);
        EXPECT_EQ(Enabled(kStart), c.databaseOpen);
    }
}

// Closing the database in batch mode (Change Department, a script's DatabaseClose, the exit) on a disk
// that fails from then on, so the batch file cannot be flushed: the user is told that the file may lack
// the changes recorded.
TEST_F(BatchModeCommandsTest, ABatchFileThatCannotBeFlushedAtTheCloseIsTold)
{
    OpenNewDatabase();
    const std::string file = m_dir.File("changes.bch");
    StartOn(file);
    ASSERT_TRUE(m_document.IsBatchMode());
    AddBatch(4);
    m_prompt.m_ids.clear();
    m_prompt.m_texts.clear();
    m_files.FailAt(1, true);
    m_document.CloseDatabase();
    m_files.FailAt(0);
    ExpectFailureNaming(CVrn3Doc::kMsgBatchEndFailed, file, "injected I/O fault");
    EXPECT_FALSE(m_document.IsDatabaseOpen());
}

// A database with rooms enough free to be compacted as it closes, closed in batch mode: the change
// recorded in the batch file is not in the database when it opens again.
TEST_F(BatchModeCommandsTest, ClosingInBatchModeKeepsTheRecordedChangesOutOfTheDatabase)
{
    OpenNewDatabase();
    CObjDBTable& batches = *m_document.GetDatabase().GetTable(CLabelBatchTb::kTableNo);
    for (std::uint32_t key = 1; key <= 12; ++key) AddBatch(key);
    for (std::uint32_t key = 1; key <= 12; ++key) ASSERT_TRUE(batches.DeleteKey(key));
    ASSERT_TRUE(m_document.GetDatabase().NeedsCompact());

    StartOn(m_dir.File("changes.bch"));
    ASSERT_TRUE(m_document.IsBatchMode());
    AddBatch(40);
    m_document.CloseDatabase();
    ASSERT_TRUE(m_document.OpenDatabase(m_dir.File("shop.pld")));
    EXPECT_FALSE(HasBatch(40));
}

}  // namespace
}  // namespace varnel
