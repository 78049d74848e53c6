// The end of batch mode when the database file can no longer be read (the share that held it dropped):
// the document closes the database and says so, and a later save reports nothing stored.
#include "DocumentFixture.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"

#include <filesystem>

namespace varnel::test {
namespace {

TEST_F(DocumentTest, AnEndOfBatchModeThatCannotReadTheDatabaseClosesItAndSaysSo)
{
    const std::string path = dir.File("Shop.pld");
    WriteWholeFile(path, PldImage(327, {{2, 5, DataBlock(300, {{34, "Apples"}})}}));
    ASSERT_TRUE(doc->OpenDatabase(path));
    prompt.QueueSaveName(dir.File("changes.bch"));
    ASSERT_TRUE(doc->StartBatchMode());
    std::filesystem::rename(path, dir.File("elsewhere.pld"));
    prompt.m_ids.clear();

    EXPECT_FALSE(doc->EndBatchMode());
    EXPECT_FALSE(doc->IsBatchMode());
    EXPECT_FALSE(doc->IsDatabaseOpen());
    EXPECT_EQ(doc->GetPluDatabase(), nullptr);
    ASSERT_EQ(Shown(), std::vector<MessageId>{CVrn3Doc::kMsgBatchEndFailed});
    EXPECT_NE(prompt.m_texts[0].find("could not be read again and was closed"), std::string::npos) << prompt.m_texts[0];

    CPluDefRec row;
    EXPECT_FALSE(doc->SavePluRecord(row, 9, true));
    ASSERT_NE(doc->GetPluTable(), nullptr);
    EXPECT_EQ(doc->GetPluTable()->GetRecordCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace varnel::test
