// A database in a folder that cannot be written, where no journal stands beside it: every change goes
// through one, so the open says that no change will be kept, to the event log and to a user at the
// screen; where the journal stands, changes are kept and the open says nothing.
#include "DocumentFixture.h"
#include "platform/TextFormat.h"
#include "support/ReadOnlyFolderFileSystem.h"

#include <string>
#include <vector>

namespace varnel::test {
namespace {

class DocumentUnwritableFolderTest : public DocumentTest {
protected:
    DocumentUnwritableFolderTest()
    {
        doc = std::make_unique<CVrn3Doc>(host, folder, clock);
        WriteWholeFile(Path(), PldImage(327, {{2, 5, DataBlock(300, {{34, "Apples"}})}}));
    }
    // The document closes its database through the folder's file system.
    ~DocumentUnwritableFolderTest() override { doc.reset(); }
    DocumentUnwritableFolderTest(const DocumentUnwritableFolderTest&) = delete;
    DocumentUnwritableFolderTest& operator=(const DocumentUnwritableFolderTest&) = delete;

    std::string Path() const { return dir.File("Shop.pld"); }
    std::vector<std::string> Events() const
    {
        std::vector<std::string> texts;
        for (const auto& [kind, text] : frame.m_events) texts.push_back(text);
        return texts;
    }

    ReadOnlyFolderFileSystem folder{dir.Path()};
};

TEST_F(DocumentUnwritableFolderTest, TheOpenSaysNoChangeWillBeKept)
{
    const std::string journal = CObjDatabase::RollbackJournalPathOf(Path());
    const std::string told = FormatMessage(CVrn3Doc::kMsgChangesNotKept, Path().c_str(),
                                           ("Cannot open \"" + journal + "\": Permission denied").c_str());
    for (const RunMode mode : {RunMode::Normal, RunMode::Scheduler, RunMode::Automation}) {
        SCOPED_TRACE(static_cast<int>(mode));
        host.m_runMode = mode;
        prompt.m_ids.clear();
        frame.m_events.clear();
        ASSERT_TRUE(mode == RunMode::Normal ? doc->OpenDatabase(Path()) : doc->OpenDatabaseFile(Path()));
        EXPECT_EQ(Events(), std::vector<std::string>{told});
        // Only a user at the screen sees it; unattended runs have the event log.
        EXPECT_EQ(Shown(), mode == RunMode::Normal ? std::vector<MessageId>{CVrn3Doc::kMsgChangesNotKept}
                                                   : std::vector<MessageId>{});
        doc->CloseDatabase();
    }

    WriteWholeFile(journal, "");
    host.m_runMode = RunMode::Normal;
    prompt.m_ids.clear();
    frame.m_events.clear();
    ASSERT_TRUE(doc->OpenDatabase(Path()));
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace varnel::test
