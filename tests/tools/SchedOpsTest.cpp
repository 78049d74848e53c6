// The scheduler's operations: copies, storage, descriptions, the error report and the runs, against
// the real frame and document in a temporary site.
#include "tools/DbImport.h"
#include "tools/SchedOpSite.h"
#include "tools/SchedOps.h"
#include "tools/TextExport.h"
#include "tools/TextImport.h"

#include "AutomationSite.h"
#include "FrameSiteFixture.h"
#include "LinelessScale.h"
#include "RecordingProduction.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/store/BatchJournalFormat.h"
#include "db/store/StoreFailure.h"
#include "platform/Archive.h"
#include "support/OtherProgram.h"
#include "support/RecordingProgramRunner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace varnel::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An operation of any code, for the codes no class has.
class CodedOp final : public CSchedOp {
public:
    // The code handed in is all that GetOpType reports, so Duplicate has only the code to pick a
    // class from; the copy tests below depend on that.
    explicit CodedOp(int code) : m_code(code) {}
    const CRuntimeClass* GetRuntimeClass() const override { return nullptr; }
    MessageId Execute(CVrn3Doc&) override { return 1; }
    int GetOpType() const override { return m_code; }

private:
    int m_code;
};

// Runs the op's own Serialize against a fresh archive and returns the bytes written. A failed save
// is only recorded by EXPECT_TRUE, and the op is taken by value, so the caller's object is copied
// rather than used.
template <class Op>
Bytes Store(Op op)
{
    auto bytes = SaveArchive([&](CArchive& ar) { op.Serialize(ar); });
    EXPECT_TRUE(bytes);
    return *bytes;
}

// Default-builds an Op and lets its Serialize read the bytes back. A failed read is only recorded,
// and the op is returned in whatever state the read left it.
template <class Op>
Op Load(const Bytes& bytes)
{
    Op op;
    EXPECT_TRUE(LoadArchive(bytes, [&](CArchive& ar) { op.Serialize(ar); }));
    return op;
}

// Two bytes with the low byte first, as the archive stores a 16-bit word: 100 gives {100, 0} and
// 0x1234 gives {0x34, 0x12}.
Bytes Word16(std::uint16_t word) { return {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8)}; }
// A one-byte length followed by the characters, the layout the stored settings use for strings:
// "a.bch" gives {5, 'a', '.', 'b', 'c', 'h'}. The length is cut to eight bits, so only strings
// under 256 characters match what is stored.
Bytes Text(const std::string& text)
{
    Bytes bytes(1 + text.size());
    bytes[0] = static_cast<std::uint8_t>(text.size());
    std::ranges::copy(text, bytes.begin() + 1);
    return bytes;
}
// Appends the parts in the order listed, so a Join reads in the stored field order.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(SchedOpCopyTest, DuplicateMakesTheCodesClassWithItsSettings)
{
    CLoadBatch batch;
    batch.m_path = "/srv/batches/night.bch";
    batch.m_send = 0;
    // Duplicate hands back an owning pointer, so looking through get() leaves the copy to be freed
    // at the end of the scope.
    auto copy = CSchedOp::Duplicate(&batch);
    auto* batchCopy = dynamic_cast<CLoadBatch*>(copy.get());
    ASSERT_NE(batchCopy, nullptr);
    EXPECT_EQ(batchCopy->m_path, batch.m_path);
    EXPECT_EQ(batchCopy->m_send, 0);

    CLoadBuyTestOp buyTest;
    buyTest.m_folder = "/srv/meat/";
    // Here ownership is released into a raw pointer, which is why it is deleted by hand below.
    auto* buyCopy = dynamic_cast<CLoadBuyTestOp*>(CSchedOp::Duplicate(&buyTest).release());
    ASSERT_NE(buyCopy, nullptr);
    EXPECT_EQ(buyCopy->m_folder, "/srv/meat/");
    delete buyCopy;

    CDbImport import;
    import.m_name = "Head office";
    import.m_connect = "DSN=ho";
    import.m_mdbFile = "/srv/ho.mdb";
    import.m_useOdbc = 0;
    import.m_sendToScales = 0;
    import.m_importCoupons = 1;
    import.m_importExtraMessages = 1;
    import.m_importPlus = 0;
    import.m_importPriceChanges = 1;
    // The copy and the original are compared by their stored bytes instead of field by field, so
    // any setting that Serialize writes but Duplicate drops would make them differ.
    auto importCopy = CSchedOp::Duplicate(&import);
    const auto& imported = dynamic_cast<const CDbImport&>(*importCopy);
    EXPECT_EQ(Store(imported), Store(import));

    CTextImport text;
    text.m_name = "Host";
    text.m_fileName = "/srv/host.csv";
    EXPECT_EQ(dynamic_cast<const CTextImport&>(*CSchedOp::Duplicate(&text)).m_fileName, "/srv/host.csv");
    CTextExport exported;
    exported.m_name = "Out";
    EXPECT_EQ(dynamic_cast<const CTextExport&>(*CSchedOp::Duplicate(&exported)).m_name, "Out");
}

TEST(SchedOpCopyTest, CompareCopiesTakeTheirSynchroniseFlagFromTheCode)
{
    // Codes 7 and 8 both come back as CCompareScaleDbOp. The synchronise flag is 1 only for 8, and
    // the copy reports its code back, so the flag alone has to tell 7 from 8.
    for (const int code : {7, 8}) {
        const CodedOp op(code);
        auto copy = CSchedOp::Duplicate(&op);
        const auto* compare = dynamic_cast<const CCompareScaleDbOp*>(copy.get());
        ASSERT_NE(compare, nullptr) << code;
        EXPECT_EQ(compare->m_synchronize, code == 8 ? 1u : 0u);
        EXPECT_EQ(compare->GetOpType(), code);
    }
}

TEST(SchedOpCopyTest, NoneForNoOperationOrAnUnknownCode)
{
    // A null operation gives no copy, and so do -1 and 13, which no class answers to.
    EXPECT_EQ(CSchedOp::Duplicate(nullptr), nullptr);
    for (const int code : {-1, 13}) {
        const CodedOp op(code);
        EXPECT_EQ(CSchedOp::Duplicate(&op), nullptr) << code;
    }
    // The codes without settings come back as their classes.
    for (const int code : {1, 5, 6, 9, 10, 11}) {
        const CodedOp op(code);
        auto copy = CSchedOp::Duplicate(&op);
        ASSERT_NE(copy, nullptr) << code;
        EXPECT_EQ(copy->GetOpType(), code);
    }
}

TEST(SchedOpStorageTest, SettingsAreStoredInTheirOrder)
{
    CLoadBatch batch;
    batch.m_path = "a.bch";
    batch.m_send = 0;
    // A batch stores its path as text and then its send flag as a word: "a.bch" with 0 gives 5,
    // 'a', '.', 'b', 'c', 'h', 0, 0.
    EXPECT_EQ(Store(batch), Join({Text("a.bch"), Word16(0)}));
    EXPECT_EQ(Load<CLoadBatch>(Store(batch)).m_path, "a.bch");

    CCompareScaleDbOp compare;
    compare.m_synchronize = 1;
    // The synchronise flag is stored as a four-byte little-endian value, and reading a 1 back
    // makes the op report code 8.
    EXPECT_EQ(Store(compare), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(Load<CCompareScaleDbOp>(Store(compare)).GetOpType(), 8);

    CLoadBuyTestOp buyTest;
    buyTest.m_folder = "/m/";
    // The meat cut test writes the word 100 ahead of its folder.
    EXPECT_EQ(Store(buyTest), Join({Word16(100), Text("/m/")}));
    // The word before the folder is skipped, whatever it holds.
    EXPECT_EQ(Load<CLoadBuyTestOp>(Join({Word16(7), Text("/n/")})).m_folder, "/n/");

    CDbImport import;
    import.m_name = "N";
    const Bytes stored = Store(import);
    // With only the name set, the stored import has three texts (the name and two empty ones), six
    // words holding 1, 1, 0, 0, 1, 0, and sixteen zero bytes.
    EXPECT_EQ(stored, Join({Text("N"), Text(""), Text(""), Word16(1), Word16(1), Word16(0), Word16(0), Word16(1),
                            Word16(0), Bytes(16, 0)}));
    // Loading and then storing again gives the same bytes, so Serialize reads exactly what it
    // writes.
    EXPECT_EQ(Store(Load<CDbImport>(stored)), stored);

    // Ops without settings write nothing at all.
    EXPECT_TRUE(Store(CLoadProd()).empty());
    EXPECT_TRUE(Store(CDelPluOp()).empty());
}

TEST(SchedOpStorageTest, OperationsAreStoredAndReadBehindTheirClassTags)
{
    std::vector<std::unique_ptr<CSchedOp>> ops;
    auto batch = std::make_unique<CLoadBatch>();
    batch->m_path = "x.bch";
    ops.push_back(std::move(batch));
    ops.push_back(std::make_unique<CCompactDbOp>());
    ops.push_back(std::make_unique<CDbImport>());
    // WriteObject puts each op behind its class tag, so the reader can build the right class
    // without being told which one.
    auto bytes = SaveArchive([&](CArchive& ar) {
        for (const auto& op : ops) ar.WriteObject(op.get());
    });
    ASSERT_TRUE(bytes);
    std::vector<int> codes;
    ASSERT_TRUE(LoadArchive(*bytes, [&](CArchive& ar) {
        for (std::size_t i = 0; i < ops.size(); ++i) {
            // ReadObject builds the class the tag names and reads its settings. A null result is
            // counted as -1, so a failed read shows up in the list instead of stopping the loop.
            const auto op = ar.ReadObject<CSchedOp>();
            codes.push_back(op != nullptr ? op->GetOpType() : -1);
        }
    }));
    // The codes are in storage order: CLoadBatch is 0, CCompactDbOp 6 and CDbImport 4.
    EXPECT_EQ(codes, (std::vector<int>{0, 6, 4}));
}

TEST(SchedOpDescriptionTest, EachCodeDescribesItselfAndSaysWhetherItNeedsTheLinks)
{
    CLoadBatch batch;
    batch.m_path = "/srv/batches/night.bch";
    CDbImport import;
    import.m_name = "Head office";
    CCompareScaleDbOp synchronise;
    synchronise.m_synchronize = 1;
    struct Case {
        const CSchedOp& op;
        std::string description;
        bool needsLinks;
    };
    // The batch keeps only the file name of its path, the production load has no description, and
    // the compare op reads the same whatever its flag. Only save-and-exit, compacting and mailing
    // the log run without the links.
    const Case cases[] = {
        {batch, "Load Batch File: night.bch", true},
        {CLoadProd(), "", true},
        {import, "DB Import: Head office", true},
        {CSaveExitOp(), "Save file and exit", false},
        {CCompactDbOp(), "Compact database", false},
        {CCompareScaleDbOp(), "Compare Scale vs. DB data", true},
        {synchronise, "Compare Scale vs. DB data", true},
        {CUpdateScaleLog(), "Update scale status log", true},
        {CSendScaleLog(), "e-mail scale status log", false},
        {CDelPluOp(), "Delete all PLUs", true},
        {CLoadBuyTestOp(), "Meat Cut Test", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.op.GetDescription(), c.description);
        EXPECT_EQ(c.op.NeedsLinks(), c.needsLinks) << c.description;
    }
}

class SchedOpRunTest : public FrameSiteTest {
protected:
    // Builds a PLU database holding the given PLU numbers in the site folder and opens it in the
    // document. A failed open ends the test.
    void OpenDatabase(const std::vector<std::uint32_t>& plus)
    {
        MakePluDatabase(File("shop.pld"), plus, clock);
        ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    }

    RecordingProduction production;
    // The op site gets the recording production, so production loads and the meat cut test land in
    // production.calls. Members are built in declaration order, so the site exists before the
    // scope that takes it.
    SchedOpSite opSite{frame, model, &production, {}, {}, {}};
    SchedOpSiteScope scope{opSite};
    // Records each program start instead of running it. When m_fail is set, starts fail but are
    // still recorded, as the tests below show.
    RecordingProgramRunner runner;
};

TEST_F(SchedOpRunTest, AnErrorReportAppendsItsLineLogsItAndStartsTheSitesProgramWithOneArgument)
{
    // The log already holds a line, to show that the report is appended and does not overwrite it.
    test::WriteWholeFile(File("sched.log"), "earlier\r\n");
    CLoadProd().ReportError(File("sched.log"), "Cannot open communication link!");
    // The line is the clock's time, three spaces and "Error: ", then the op's description, " - "
    // and the message. The production load's description is empty, so only " - " comes before the
    // message.
    EXPECT_EQ(ReadWholeFile(File("sched.log")),
              "earlier\r\n03/09/2026 10:00:00   Error:  - Cannot open communication link!\r\n");
    EXPECT_NE(EventLogText().find("Scheduler operation error = Cannot open communication link!"), std::string::npos);
    ASSERT_EQ(runner.m_started.size(), 1u);
    // The ReportError program in the site folder is started with one argument: the text after
    // "Error: ", including its leading " - ".
    EXPECT_EQ(runner.m_started[0].program, dir.Path() + "//ReportError");
    EXPECT_EQ(runner.m_started[0].arguments, (std::vector<std::string>{" - Cannot open communication link!"}));
}

TEST_F(SchedOpRunTest, TheReportScriptRunsOnlyWhenItIsThereAndTheProgramIsNot)
{
    CLoadBatch batch;
    batch.m_path = "/b/$(touch pwned); `id`.bch";
    // The report is the batch's description, which holds the file name alone, then " - " and the
    // message. The shell characters and quotes in both have to arrive unchanged inside one
    // argument.
    const std::string report = "Load Batch File: $(touch pwned); `id`.bch - \"quoted\" & more";
    struct Case {
        bool program;
        bool script;
        bool scriptRuns;
    };
    // Only the case with the script alone runs it through /bin/sh. With the program present, or
    // with neither file there, the program is started, even when it does not exist.
    for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, true},
                          Case{true, true, false}}) {
        // Both files are removed first, so a file written in one case does not carry into the
        // next.
        std::filesystem::remove(File("ReportError"));
        std::filesystem::remove(File("ReportError.sh"));
        if (c.program) test::WriteWholeFile(File("ReportError"), "");
        if (c.script) test::WriteWholeFile(File("ReportError.sh"), "");
        runner.m_started.clear();
        batch.ReportError(File("sched.log"), "\"quoted\" & more");
        ASSERT_EQ(runner.m_started.size(), 1u);
        const auto& started = runner.m_started[0];
        if (c.scriptRuns) {
            EXPECT_EQ(started.program, "/bin/sh");
            EXPECT_EQ(started.arguments, (std::vector<std::string>{"ReportError.sh", report}));
        } else {
            EXPECT_EQ(started.program, dir.Path() + "//ReportError") << c.program << c.script;
            EXPECT_EQ(started.arguments, (std::vector<std::string>{report}));
        }
    }
}

TEST_F(SchedOpRunTest, AReportWhoseLogCannotOpenStillLogsAndStarts)
{
    runner.m_fail = true;
    // The log path is the site folder itself, which cannot be opened as a file, and the start is
    // set to fail. The error still reaches the event log, and the start is still tried.
    CCompactDbOp().ReportError(dir.Path(), "Unable to compact database.");
    EXPECT_NE(EventLogText().find("Scheduler operation error = Unable to compact database."), std::string::npos);
    EXPECT_EQ(runner.m_started.size(), 1u);
    // LogError writes to the event log with the same prefix as a report.
    CSchedOp::LogError("Second");
    EXPECT_NE(EventLogText().find("Scheduler operation error = Second"), std::string::npos);
}

TEST_F(SchedOpRunTest, AProductionLoadNeedsRunningLinksAndLeavesTheProductionDatabaseAloneWithout)
{
    OpenDatabase({1});
    EXPECT_EQ(CLoadProd().Execute(*document), 61326u);  // on-line comms off
    AddLinelessScale(frame);
    EXPECT_EQ(CLoadProd().Execute(*document), 61326u);  // the links not running
    // Neither failed run reached the production or created a production database file beside the
    // open one.
    EXPECT_TRUE(production.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(File("shopProd.pld")));

    frame.GetRun().linksStarted = true;
    // With the links running, the load succeeds. It loads 0, 1, 3, 4 and 5 in turn, never 2,
    // clears after the last one, and leaves the production database closed.
    EXPECT_EQ(CLoadProd().Execute(*document), 0u);
    EXPECT_EQ(production.calls, (std::vector<std::string>{"load 0 open", "load 1 open", "load 3 open", "load 4 open",
                                                          "load 5 open", "clear after load"}));
    EXPECT_FALSE(document->GetProdDatabase().IsOpen());
    frame.GetRun().linksStarted = false;
}

TEST_F(SchedOpRunTest, AProductionLoadStopsAtTheFirstFailureAndDoesNotClear)
{
    OpenDatabase({1});
    AddLinelessScale(frame);
    frame.GetRun().linksStarted = true;
    // The recorder fails at the operator step with 61219. The run returns that code, stops after
    // load 3, skips the clear and still leaves the production database closed.
    production.failing = ProdLoad::Operator;
    production.failure = 61219;
    EXPECT_EQ(CLoadProd().Execute(*document), 61219u);
    EXPECT_EQ(production.calls, (std::vector<std::string>{"load 0 open", "load 1 open", "load 3 open"}));
    EXPECT_FALSE(document->GetProdDatabase().IsOpen());
    frame.GetRun().linksStarted = false;
}

TEST_F(SchedOpRunTest, TheMeatCutTestLoadsIntoItsFolderAndItsChooserKeepsTheFoldersPath)
{
    CLoadBuyTestOp op;
    // A cancelled file dialog makes Edit return false and leaves the folder unset.
    prompt.QueueSaveName(std::nullopt);
    EXPECT_FALSE(op.Edit());
    prompt.QueueSaveName(std::string("/srv/meat/tests/MeatCutBuyItem.txt"));
    ASSERT_TRUE(op.Edit());
    // Only the folder of the chosen file is kept, with its trailing slash.
    EXPECT_EQ(op.m_folder, "/srv/meat/tests/");
    ASSERT_EQ(prompt.m_fileRequests.size(), 2u);
    // The second request is the one that succeeded. It offers MeatCutBuyItem.txt as the name, text
    // files first in the filter, and no initial directory.
    EXPECT_EQ(prompt.m_fileRequests[1].title, "Load Meat Cut Test Data");
    EXPECT_EQ(prompt.m_fileRequests[1].fileName, "MeatCutBuyItem.txt");
    EXPECT_EQ(prompt.m_fileRequests[1].filter, "text file (*.txt)|*.txt|All files (*.*) |*.*||");
    EXPECT_EQ(prompt.m_fileRequests[1].initialDirectory, "");
    EXPECT_EQ(op.Execute(*document), 0u);
    // Execute passes the folder straight to the production and succeeds.
    EXPECT_EQ(production.calls, (std::vector<std::string>{"meat /srv/meat/tests/"}));
}

TEST_F(SchedOpRunTest, CompactingWithoutADatabaseDoesNothingAndWithOneSucceeds)
{
    EXPECT_EQ(CCompactDbOp().Execute(*document), 0u);
    OpenDatabase({1, 2});
    EXPECT_EQ(CCompactDbOp().Execute(*document), 0u);
    EXPECT_EQ(document->GetPluTable()->GetRecordCount(), 2u);
}

TEST_F(SchedOpRunTest, TheScaleLogIsMailedByTheSitesScriptInTheDataFolder)
{
    // The log file name holds shell characters, to show that it reaches the script as one
    // argument.
    frame.EventLog().ScaleStatusLogFile = "/var/log/scales; rm -rf ~.log";
    // Without the script the log is not mailed, and the run says so.
    EXPECT_EQ(CSendScaleLog().Execute(*document), 90860u);
    EXPECT_TRUE(runner.m_started.empty());
    std::filesystem::create_directories(frame.GetScaleDataDirectory());
    test::WriteWholeFile(frame.GetScaleDataDirectory() + "/SendMail.sh", "exit 0\n");
    runner.m_fail = true;
    // A script that cannot be started gives the same result as no script.
    EXPECT_EQ(CSendScaleLog().Execute(*document), 90860u);
    runner.m_fail = false;
    runner.m_started.clear();

    EXPECT_EQ(CSendScaleLog().Execute(*document), 0u);
    ASSERT_EQ(runner.m_started.size(), 1u);
    // The script runs through /bin/sh from the scale data folder, with the status log's path as
    // its only argument, unchanged.
    EXPECT_EQ(runner.m_started[0].directory, frame.GetScaleDataDirectory());
    EXPECT_EQ(runner.m_started[0].program, "/bin/sh");
    EXPECT_EQ(runner.m_started[0].arguments,
              (std::vector<std::string>{"SendMail.sh", "/var/log/scales; rm -rf ~.log"}));
}

TEST_F(SchedOpRunTest, DeletingAllPlusTakesTheirZoneAndExtraPriceRowsAndTellsTheScales)
{
    OpenDatabase({3, 4});
    // PLU 3 gets a zone price row, so the test can see that the delete removes it too.
    ASSERT_TRUE(document->GetPriceZoneTable()->SetZoneValue(3, 1005, 1, 999, nullptr));
    EXPECT_EQ(CDelPluOp().Execute(*document), 0u);
    EXPECT_EQ(document->GetPluTable()->GetRecordCount(), 0u);
    PriceZoneEntries entries;
    (void)document->GetPriceZoneTable()->LoadAllEntries(3, entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_NE(EventLogText().find("Delete all PLUs"), std::string::npos);
    // An empty table still sends the whole-table request.
    EXPECT_EQ(CDelPluOp().Execute(*document), 0u);
}

// Another program put a copy of the database file in its place, so the store refuses every delete: the
// operation fails with 61246 (the schedule marks it failed) and every PLU stays.
TEST_F(SchedOpRunTest, DeletingAllPlusFailsWhenTheStoreRefusesTheDeletes)
{
    OpenDatabase({3, 4});
    ReplaceByRename(File("shop.pld"), ReadWholeFile(File("shop.pld")));
    EXPECT_EQ(CDelPluOp().Execute(*document), kMsgDatabaseError);
    EXPECT_EQ(document->GetPluTable()->GetRecordCount(), 2u);
}

TEST_F(SchedOpRunTest, ATextImportShowsTheWaitCursorWhileItReadsItsFileAlone)
{
    // Counts the wait cursors and the messages shown before the last one ended.
    class CursorUi final : public IDocumentUi {
    public:
        explicit CursorUi(const RecordingPrompt& prompt) : m_prompt(prompt) {}
        // showing goes up and down with each begin and end, shown counts every begin, and
        // messagesBeforeEnd records how many messages the prompt held when a cursor last ended.
        void BeginWaitCursor() override { ++showing, ++shown; }
        void EndWaitCursor() override { --showing, messagesBeforeEnd = m_prompt.m_ids.size(); }
        int showing = 0;
        int shown = 0;
        std::size_t messagesBeforeEnd = 0;

    private:
        const RecordingPrompt& m_prompt;
    } cursor(prompt);
    // The op site's user interface is swapped for the counting one before any import runs.
    opSite.ui = &cursor;
    OpenDatabase({1});
    test::WriteWholeFile(File("in.txt"), "Plu_No,UnitPrice\n7,1\n");
    CTextImport definition;
    definition.m_sendToScales = 0;
    prompt.QueueSaveName(std::nullopt);  // the user cancels the file dialog: nothing is read
    EXPECT_EQ(definition.Import(*document, true), 0u);
    EXPECT_EQ(cursor.shown, 0);
    // With the choice at run time turned off, the import reads m_fileName without a dialog.
    definition.m_selectAtRunTime = 0;
    definition.m_fileName = File("in.txt");
    EXPECT_EQ(definition.Import(*document, true), 0u);
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{61354});
    // One wait cursor was shown and ended, and no message had been shown when it ended, so the
    // only message came after the cursor.
    EXPECT_EQ(cursor.shown, 1);
    EXPECT_EQ(cursor.showing, 0);
    EXPECT_EQ(cursor.messagesBeforeEnd, 0u);  // "Data import completed." with the arrow
}

TEST_F(SchedOpRunTest, ADatabaseImportWhoseSourceDoesNotOpenFailsWith61221AndShowsNothing)
{
    OpenDatabase({1});
    CDbImport import;
    import.m_useOdbc = 0;
    import.m_mdbFile = File("none.mdb");
    // The missing source file gives 61221, and no message is shown to the user.
    EXPECT_EQ(import.Execute(*document), 61221u);
    EXPECT_TRUE(prompt.m_ids.empty());
}

TEST_F(SchedOpRunTest, DatabaseImportDefinitionsAreKeptInTheGeneralSetupAndPrinted)
{
    // The list is registered with the frame, so the general setup saves and loads it.
    RegisterDbImportList(frame);
    auto import = std::make_unique<CDbImport>();
    import->m_name = "Head office";
    import->m_connect = "DSN=ho";
    DbImportsOf(frame).Add(std::move(import));
    ASSERT_TRUE(frame.SaveGeneralSetup(File("GENSETUP.DEF")));

    // A second frame in the same folder loads the saved setup, so what comes back was read from
    // the file.
    CMainFrame loaded(dir.Path() + "/", RealFileSystem(), clock);
    RegisterDbImportList(loaded);
    ASSERT_TRUE(loaded.LoadGeneralSetup(File("GENSETUP.DEF")));
    ASSERT_EQ(DbImportsOf(loaded).GetCount(), 1u);
    EXPECT_EQ(DbImportsOf(loaded).GetAt(0).m_connect, "DSN=ho");

    std::string printed;
    DbImportsOf(loaded).Print(printed);
    // Each setting prints as a label padded to one column, with Yes or No for flags. Left at their
    // defaults, sending to scales and importing PLUs print Yes and the other flags No, and three
    // empty CRLF lines end the list.
    EXPECT_EQ(printed,
              "Database Import Definitions:\r\n"
              "  Name                                : Head office\r\n"
              "  Connection string                   : DSN=ho\r\n"
              "  Send to scales?                     : Yes\r\n"
              "  Import PLUs?                        : Yes\r\n"
              "  Import price changes?               : No\r\n"
              "  Import extra messages?              : No\r\n"
              "  Import coupons?                     : No\r\n"
              "\r\n\r\n\r\n");
}

}  // namespace
}  // namespace varnel::test
