// The script's ClearProdDatabase with each file call of the production database failing in turn,
// once and from then on, on a ".pld" file and on an ".mdb" database (a production file is always
// opened alone): the file as the next open finds it holds every total or none, and the answer agrees
// with it.
#include "ProdDocument.h"
#include "app/AppMessages.h"
#include "app/AutomationServices.h"
#include "app/DocumentAutomation.h"
#include "app/MainFrame.h"
#include "support/FaultWalk.h"
#include "support/ReopenedCopy.h"
#include "support/StoreFaultLoop.h"
#include "support/StoreFaults.h"

#include <filesystem>
#include <numeric>

namespace varnel::test {
namespace {

// What one ClearProdDatabase left.
struct ClearRun {
    bool done = false;
    bool fired = false;
    std::int32_t code = 0;
    std::string text;
    bool prodOpen = false;
    StoredRows inFile;
};

class ClearProdFaults : public ProdDocument, public ::testing::WithParamInterface<StoreKind> {
protected:
    void SetUp() override
    {
        const std::string shop = dir.File(std::string("Shop.") + ExtensionOf(GetParam()));
        if (GetParam() != StoreKind::Pld) WriteMdb(shop, CObjDatabase::kPluDatabaseVersion, {});
        ASSERT_TRUE(doc->OpenDatabase(shop));
        m_prodPath = GetProdDatabaseName(shop);
        ASSERT_TRUE(doc->OpenProdDatabase(ProdFileMissing::CreateEmpty));
        ReceiveEveryKindOfTotals();
        ASSERT_TRUE(doc->CloseProdDatabase());
        m_totals = dir.File(std::string("Totals.") + ExtensionOf(GetParam()));
        std::filesystem::copy_file(m_prodPath, m_totals);
    }
    // The document's ".mdb" connections close while the failing VFS they were opened through lives.
    void TearDown() override { doc.reset(); }

    // The nine tables' rows in the production file as the next open finds it, which must open as it is
    // (a read-back that made a missing file anew would hide its loss).
    StoredRows TotalsInFile()
    {
        CProdDatabase reader(ProdSite{frame, frame, clock});
        EXPECT_TRUE(reader.Open(CopyAsLeft(m_prodPath), ProdFileMissing::FailOpen)) << reader.GetLastErrorText();
        std::vector<std::uint16_t> tables(IProdDatabase::kTableCount);
        std::iota(tables.begin(), tables.end(), std::uint16_t{1});
        return RowsOf(reader, tables);
    }

    // ClearProdDatabase on the totals, with the production file's `failing`-th call failing.
    ClearRun Run(std::uint64_t failing, bool persistent)
    {
        CopyAsNew(m_totals, m_prodPath);
        ClearRun run;
        faults.FailAt(failing, persistent);
        run.done = automation.ClearProdDatabase();
        run.fired = faults.Fired();
        faults.FailAt(0);
        run.code = automation.GetErrorCode();
        run.text = automation.GetErrorMessage();
        run.prodOpen = doc->GetProdDatabase().IsOpen();
        run.inFile = TotalsInFile();
        return run;
    }

    StoreFaults faults{prodFiles, GetParam()};
    CMainFrame scripts{dir.Path() + "/", RealFileSystem(), clock};
    UnbuiltAutomationServices services;
    DocumentAutomation automation{scripts, host, *doc, services};
    std::string m_prodPath;
    std::string m_totals;
};

TEST_P(ClearProdFaults, EveryTotalGoesOrNoneAndTheAnswerSaysWhich)
{
    const StoredRows before = TotalsInFile();
    ASSERT_EQ(before.size(), IProdDatabase::kTableCount);
    const ClearRun clean = Run(0, false);
    ASSERT_TRUE(clean.done) << clean.text;
    ASSERT_EQ(clean.inFile, StoredRows{});
    const std::string notOpened(GetMessageText(kMsgProdFileError));
    WalkEveryFailingCall([&](std::uint64_t failing, bool persistent) {
        const ClearRun run = Run(failing, persistent);
        EXPECT_FALSE(run.prodOpen);
        if (run.done) {
            EXPECT_EQ(run.code, 0);
            EXPECT_EQ(run.inFile, StoredRows{}) << "answered as cleared";
        } else if (run.code == CVrn3Doc::kMsgProdTotalsUnknown) {
            // The store could not read the file back after its refusal: either is true, and said.
            EXPECT_TRUE(run.inFile == before || run.inFile == StoredRows{});
            EXPECT_NE(run.text.find(m_prodPath), std::string::npos) << run.text;
        } else {
            EXPECT_EQ(run.inFile, before) << "answered as kept: " << run.text;
            // The production file did not open, or did not take the change: the script hears which.
            if (run.code == kMsgInvalidParameter) {
                EXPECT_EQ(run.text, notOpened);
            } else {
                EXPECT_EQ(run.code, CVrn3Doc::kMsgProdTotalsKept);
                EXPECT_NE(run.text.find(m_prodPath), std::string::npos) << run.text;
            }
        }
        if (!run.fired) EXPECT_TRUE(run.done);
        return run.fired;
    });
}

INSTANTIATE_TEST_SUITE_P(Store, ClearProdFaults, ::testing::Values(StoreKind::Pld, StoreKind::Mdb),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace varnel::test
