// Load Batch File with a department section on an ".mdb" while the link's worker sends PLUs: the
// section's database takes the open one's place, and the tables the worker builds records from go with
// it. The links stop for the change, the open database's waiting data saved beside it, and start on
// the section's database with its own; the open database's send goes on when it is open again. The
// test command runs this under ThreadSanitizer, which reports a table deleted under a worker.
#include "ChosenBatchFile.h"
#include "MdbSendsFixture.h"
#include "app/BatchFileList.h"
#include "db/store/BatchJournalFormat.h"
#include "settings/MasterScale.h"
#include "settings/MasterScaleList.h"
#include "support/InstalledFrameRoles.h"

namespace varnel::test {
namespace {

class DepartmentBatchWhileSent : public MdbSends {
protected:
    static constexpr std::uint32_t kSent = 50;  // PLUs 1 to kSent go to the scale

    void SetUp() override
    {
        MdbSends::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeFile(0));
        CPluDatabase deli;
        deli.CreateAllTables();
        ASSERT_TRUE(deli.Create(DeliPath()));
        ASSERT_TRUE(deli.Close());
        AddDepartment(1, "Shop", Path());
        AddDepartment(2, "Deli", DeliPath());
        m_departments.SetCurrent(1);
        ASSERT_NO_FATAL_FAILURE(OpenWithLinks());
    }

    std::string DeliPath() const { return dir.File("Deli.mdb"); }
    void AddDepartment(std::uint16_t id, const std::string& name, const std::string& database)
    {
        auto department = std::make_unique<CMasterScale>();
        department->m_id = id;
        department->m_name = name;
        department->m_database = database;
        m_departments.Add(std::move(department));
    }
    // A batch file whose one section, the Deli's, adds the open database's PLU kPlus.
    std::string DeliBatch() const
    {
        std::vector<std::uint8_t> batch = EncodeBatchVersion(doc->GetDatabase().GetFileVersion());
        for (const std::vector<std::uint8_t>& chunk :
             {*EncodeDepartmentChunk("Deli", "/elsewhere/Deli.mdb"),
              EncodeRecordChunk(kBatchAdded, *doc->GetPluTable()->FindRecord(kPlus))})
            batch.insert(batch.end(), chunk.begin(), chunk.end());
        const std::string path = dir.File("deli.bch");
        WriteWholeFile(path, std::string(batch.begin(), batch.end()));
        return path;
    }

    CMasterScaleList m_departments;
    InstalledFrameRoles m_sends;
};

TEST_F(DepartmentBatchWhileSent, TheSendOfTheDatabaseTheBatchLeftGoesOutWholeWhenItIsOpenAgain)
{
    const std::vector<Bytes> stored = RecordsAsSent(1, kSent);
    const std::string batch = DeliBatch();
    const std::size_t before = scale.Sim().Packets(1).size();
    ASSERT_NO_FATAL_FAILURE(QueueSends(3, 1, kSent));

    CBatchFileList list{{*doc, m_departments, m_sends, RealFileSystem()}};
    ChosenBatchFile windows(batch, false);
    ASSERT_EQ(OnLoadBatchFile(list, windows, *doc), kMsgBatchLoaded);
    EXPECT_EQ(doc->GetDatabase().GetPath(), DeliPath());
    EXPECT_NE(doc->GetPluTable()->FindRecord(kPlus), nullptr);

    ASSERT_TRUE(doc->OpenDatabaseFile(Path()));
    ASSERT_TRUE(WaitUntilSent(host.GetLinks()));
    EXPECT_TRUE(SentEachOf(before, stored));
}

}  // namespace
}  // namespace varnel::test
