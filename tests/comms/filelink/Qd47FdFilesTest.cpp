// QD47FD files: the PLUs and the nutrition records written each to a file of their own and read back,
// what is asked before files are overwritten, and the files that cannot be read or hold bad data.
#include "DataSaveFixture.h"

#include "comms/filelink/Qd47FdFiles.h"

#include <filesystem>

namespace varnel::test {
namespace {

using namespace std::string_literals;

// kLoaded names the outcome Import returns when it has put data in; the last test also compares
// against NotLoaded.
constexpr CDataSaveStore::LoadOutcome kLoaded = CDataSaveStore::LoadOutcome::Loaded;

// Each test starts with PLUs 3 and 4 and nutrition record 9 in the database, so an export has rows
// in both tables and an import has something to restore.
class Qd47FdFilesTest : public DataSaveFixture {
protected:
    void SetUp() override
    {
        DataSaveFixture::SetUp();
        for (const std::uint32_t plu : {3, 4}) {
            auto row = std::make_unique<CPluDefRec>();
            m_database.Plus().InitNewPlu(plu, *row);
            // The price is 100 times the PLU number, so PLU 4 must read back with 400 after the
            // export and import of the first test.
            row->Set(PluCol::UnitPrice, static_cast<std::int32_t>(plu * 100));
            // The size is taken after the price is set, because AddPlu is given the row's data
            // size along with the row.
            const std::uint16_t size = row->CalcDataSize();
            ASSERT_TRUE(m_database.Plus().AddPlu(plu, size, std::move(row)));
        }
        // The ""s literal keeps the embedded zero byte, which a plain C string would stop at;
        // Empty and the first test refer to this record by key 9.
        ASSERT_TRUE(m_database.Nutrition().DecodeItemRecord(Bytes("\x09\x00" "panel"s)));
    }

    static std::span<const std::uint8_t> Bytes(const std::string& text)
    {
        // The span points into the caller's string and is valid only while it lives; in SetUp that
        // string is a temporary that lasts to the end of the DecodeItemRecord call.
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
    // Empty deletes every row SetUp added, so whatever a later Import finds can only have come
    // from the files.
    void Empty()
    {
        for (const std::uint32_t plu : {3, 4}) ASSERT_TRUE(m_database.Plus().DeleteKey(plu));
        ASSERT_TRUE(m_database.Nutrition().DeleteKey(9));
    }

    CQd47FdFiles m_qd47fd{m_store, m_frame};
    Qd47FdSelection m_none;
};

TEST_F(Qd47FdFilesTest, ExportedFilesReadBackIntoTheirTables)
{
    ASSERT_TRUE(m_qd47fd.Export(7, m_dir.Path(), true, m_none, false));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61272});
    // The nutrition file holds the record's bytes exactly as WithLength frames them.
    EXPECT_EQ(ReadWholeFile(m_dir.File("INGR.007")), WithLength("\x09\x00" "panel"s));
    Empty();
    // Import is given the directory with a trailing slash and Export without one; both forms must
    // reach the same files.
    ASSERT_EQ(m_qd47fd.Import(7, m_dir.Path() + "/", true, m_none, false), kLoaded);
    EXPECT_EQ(m_prompt.m_ids.back(), 61273u);
    ASSERT_NE(Plu(4), nullptr);
    EXPECT_EQ(Plu(4)->Get(PluCol::UnitPrice), 400);
    EXPECT_NE(m_database.Nutrition().FindRecord(9), nullptr);
}

TEST_F(Qd47FdFilesTest, OnlyTheChosenFilesAndForFileServerScalesOnlyPlusAndMessages)
{
    Qd47FdSelection nutrition;
    nutrition.nutrition = true;
    // Only nutrition is chosen and the last flag is false, so INGR.001 is written and ITEM.001 is
    // not.
    ASSERT_TRUE(m_qd47fd.Export(1, m_dir.Path(), false, nutrition, false));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("INGR.001")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("ITEM.001")));
    // With the last flag true, the PLU file is written even though nothing is chosen, and the
    // nutrition file is left out.
    ASSERT_TRUE(m_qd47fd.Export(2, m_dir.Path(), true, m_none, true));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("ITEM.002")));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("INGR.002")));
}

TEST_F(Qd47FdFilesTest, ExistingFilesAreOverwrittenOnlyWhenTheUserAllowsIt)
{
    WriteWholeFile(m_dir.File("ITEM.001"), "old");
    // The answer to the overwrite prompt for the existing ITEM.001 is Cancel, so the export stops
    // before writing anything, INGR.001 included.
    m_prompt.QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(m_qd47fd.Export(1, m_dir.Path(), true, m_none, false));
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{31531});
    EXPECT_EQ(ReadWholeFile(m_dir.File("ITEM.001")), "old");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("INGR.001")));
    // No Cancel is queued this time, so the export goes ahead and replaces the old contents.
    EXPECT_TRUE(m_qd47fd.Export(1, m_dir.Path(), true, m_none, false));
    EXPECT_NE(ReadWholeFile(m_dir.File("ITEM.001")), "old");
}

TEST_F(Qd47FdFilesTest, AMissingFileIsNamedAndABadRecordEndsItsFile)
{
    Empty();
    // The PLU file is named in small letters and holds PLUs 1, 0 and 2 in that order; the record
    // for PLU 0 ends the file, so PLU 1 goes in and PLU 2 never does.
    WriteWholeFile(m_dir.File("item.003"), WithLength(ItemRecord(1, 5, "")) + WithLength(ItemRecord(0, 5, "")) +
                                               WithLength(ItemRecord(2, 5, "")));
    EXPECT_EQ(m_qd47fd.Import(3, m_dir.Path(), true, m_none, false), kLoaded);
    // The files are all read before their records go in, which tell what they found once they are in.
    ASSERT_EQ(m_prompt.m_texts.size(), 3u);
    // The missing nutrition file is named by its full path, with two spaces before the bracket.
    EXPECT_EQ(m_prompt.m_texts[0], "File open error:  <" + m_dir.File("INGR.003") + ">");
    EXPECT_EQ(m_prompt.m_ids[1], 61267u) << "the PLU file, in small letters, holds a PLU 0";
    EXPECT_EQ(m_prompt.m_ids[2], 61273u);
    EXPECT_NE(Plu(1), nullptr);
    EXPECT_EQ(Plu(2), nullptr);

    m_prompt.m_ids.clear();
    // With the third argument false the same files give NotLoaded and a single message.
    EXPECT_EQ(m_qd47fd.Import(3, m_dir.Path(), false, m_none, false), CDataSaveStore::LoadOutcome::NotLoaded);
    EXPECT_EQ(m_prompt.m_ids, std::vector<MessageId>{61275});
}

}  // namespace
}  // namespace varnel::test
