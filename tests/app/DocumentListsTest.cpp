// The document's services beside its commands: reports prepared for the report window and the sends
// to the outside maker's scales (by command and at exit).
#include "DocumentFixture.h"
#include "app/AppMessages.h"
#include "app/AutomationServices.h"
#include "db/plu/PluDefTb.h"
#include "golden/PluGolden.h"
#include "support/RecordingProgramRunner.h"

#include <filesystem>

namespace varnel::test {
namespace {

// Makes reports that record the types they prepared for, failing when told to.
class RecordingReportMaker final : public IReportMaker {
public:
    // Each Prepare adds (object, type) to the maker's list and then succeeds unless the maker's
    // m_failPrepare is set. The tests cast a detached report back to this type to read which
    // object it was made for.
    class Report final : public IReport {
    public:
        Report(RecordingReportMaker& maker, ReportObject object) : m_maker(maker), m_object(object) {}
        bool Prepare(int type) override
        {
            // The call is recorded before the failure check, so a failed prepare still shows in
            // m_prepared.
            m_maker.m_prepared.emplace_back(m_object, type);
            return !m_maker.m_failPrepare;
        }
        ReportObject Object() const { return m_object; }

    private:
        RecordingReportMaker& m_maker;
        ReportObject m_object;
    };

    // Every object can be made, so whether a report is made rests only on the document's
    // type-to-object mapping and on whether a maker is set.
    bool CanMake(ReportObject) const override { return true; }
    std::unique_ptr<IReport> MakeReport(ReportObject object, CVrn3Doc&) override
    {
        return std::make_unique<Report>(*this, object);
    }

    // Each prepared (object, type) pair, in call order.
    std::vector<std::pair<ReportObject, int>> m_prepared;
    bool m_failPrepare = false;
};

// Counts the attempts to open the report window; m_opens decides whether the attempt succeeds.
class ReportWindowUi final : public IDocumentUi {
public:
    bool OpenReportWindow() override
    {
        ++m_opened;
        return m_opens;
    }
    int m_opened = 0;
    bool m_opens = true;
};

class DocumentReports : public DocumentTest {
protected:
    DocumentReports()
    {
        doc->SetReportMaker(&maker);
        doc->SetUi(&ui);
    }
    RecordingReportMaker maker;
    ReportWindowUi ui;
};

// Types 0 and 34 are the ends of the mapped range; 35 and -1, just outside it, map to no object.
TEST(ReportObjects, EachTypeGoesToItsObjectAndTypesOutsideZeroTo34ToNone)
{
    using enum ReportObject;
    const std::vector<std::pair<int, std::optional<ReportObject>>> cases = {
        {0, PluList},         {1, PluProduction},  {6, PluProduction},  {9, PluProduction},
        {2, PeriodTotals},    {11, PeriodTotals},  {31, PeriodTotals},  {32, PeriodTotals},
        {4, HourlyTotals},    {5, OperatorTotals}, {17, OperatorTotals}, {12, MessageList},
        {15, MessageList},    {18, MessageList},   {29, MessageList},   {14, DeptGroupProduction},
        {30, BatchTotals},    {33, ScaleTotals},   {34, ImageList},     {35, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& [type, object] : cases) EXPECT_EQ(ReportObjectFor(type), object) << "type " << type;
}

TEST_F(DocumentReports, APreparedReportOpensTheWindowWhichTakesIt)
{
    // Type 24 is not in the table above; the maker's record shows that it goes to MessageList.
    ASSERT_TRUE(doc->RunReport(24));
    EXPECT_EQ(maker.m_prepared, (std::vector<std::pair<ReportObject, int>>{{ReportObject::MessageList, 24}}));
    EXPECT_EQ(ui.m_opened, 1);
    EXPECT_EQ(doc->GetReportKind(), 24);
    // DetachReport hands the kept report out once; the second call finds nothing.
    const std::unique_ptr<IReport> taken = doc->DetachReport();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(static_cast<RecordingReportMaker::Report&>(*taken).Object(), ReportObject::MessageList);
    EXPECT_EQ(doc->DetachReport(), nullptr);
}

TEST_F(DocumentReports, AReportThatIsNotShownIsNotKept)
{
    // ReportObjectFor(35) gives no object, so the maker is never asked.
    EXPECT_FALSE(doc->RunReport(35));  // no such report: nothing is made
    EXPECT_TRUE(maker.m_prepared.empty());

    // A failed prepare ends the run before the window is asked to open.
    maker.m_failPrepare = true;
    EXPECT_FALSE(doc->RunReport(33));
    EXPECT_EQ(ui.m_opened, 0);

    maker.m_failPrepare = false;
    // The window is asked once and refuses, so the prepared report is dropped rather than kept for
    // a later detach.
    ui.m_opens = false;
    EXPECT_FALSE(doc->RunReport(28));
    EXPECT_EQ(ui.m_opened, 1);
    EXPECT_EQ(doc->DetachReport(), nullptr);

    // Without a maker, even type 0, which has an object, gives false.
    doc->SetReportMaker(nullptr);
    EXPECT_FALSE(doc->RunReport(0));
}

class DocumentPluServices : public DocumentTest {
protected:
    // The Orlan comms flag is on and the companion data is golden; forgetting the remembered PLUs
    // lets each test start with HasOrlanChanges false.
    void SetUp() override
    {
        AddGoldenFieldDefs(frame);
        frame.m_setup.m_orlanComms = 1;
        ASSERT_TRUE(doc->OpenDatabase(dir.File("Shop.pld")));
        doc->GetPluTable()->SetCompanionData(&TheGoldenCompanions());
        doc->GetPluTable()->ForgetRememberedPlus();
    }

    // Saving a new PLU through the document is what the tests rely on to mark it as a change still
    // to send.
    void AddPlu(std::uint32_t plu)
    {
        CPluDefRec row;
        doc->GetPluTable()->InitNewPlu(plu, row);
        row.SetDesc("Item " + std::to_string(plu), doc->GetPluTable()->GetRoles().Text().chars);
        ASSERT_TRUE(doc->SavePluRecord(row, plu, true));
    }

    std::string SendFile() const { return ReadWholeFile(dir.File("PLUSEND.GEN")); }
    // The search restarts one past each hit, so overlapping hits count too; each "NAA" stands for
    // one PLU in the send file.
    static std::size_t Count(const std::string& text, const std::string& part)
    {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }

    // The tests read the programs the sends start from its m_started.
    RecordingProgramRunner runner;
};

TEST_F(DocumentPluServices, RecentChangesWithoutChangesWriteNothingAndStartNothing)
{
    EXPECT_FALSE(doc->HasOrlanChanges());
    EXPECT_EQ(doc->SendOrlanChanges(true), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.File("PLUSEND.GEN")));
    EXPECT_TRUE(runner.m_started.empty());
}

TEST_F(DocumentPluServices, RecentChangesSendTheChangedPlusOnceAndAllPlusSendEveryPlu)
{
    AddPlu(2);
    AddPlu(7);
    ASSERT_TRUE(doc->HasOrlanChanges());
    // Two saved PLUs give two records, one start of OrlanSend.bat, and the changes are cleared.
    EXPECT_EQ(doc->SendOrlanChanges(true), 0u);
    EXPECT_EQ(Count(SendFile(), "NAA"), 2u);
    ASSERT_EQ(runner.m_started.size(), 1u);
    EXPECT_EQ(runner.m_started[0].program, "OrlanSend.bat");
    EXPECT_FALSE(doc->HasOrlanChanges());

    AddPlu(9);
    // The remembered changes are dropped first, so the three records show that sending every PLU
    // does not rest on them.
    doc->GetPluTable()->ForgetRememberedPlus();
    EXPECT_EQ(doc->SendAllOrlanPlus(), 0u);
    EXPECT_EQ(Count(SendFile(), "NAA"), 3u);
    // Only PLU 7 of 2, 7 and 9 lies in 3..8. The count of 1, not 4, shows that each send rewrites
    // the file.
    EXPECT_EQ(doc->SendOrlanPlus(3, 8, false), 0u);
    EXPECT_EQ(Count(SendFile(), "NAA"), 1u);
    EXPECT_EQ(runner.m_started.size(), 3u);
}

TEST_F(DocumentPluServices, ChangesLeftUnsentGoAtExitInTheNormalModeWhenTheSiteSendsThem)
{
    AddPlu(4);
    host.m_switches.otherMakerSends = true;
    // In scheduler mode nothing is sent at exit even though the site sends to the other maker; in
    // normal mode nothing is sent without that switch, and no message is shown in either case.
    host.m_runMode = RunMode::Scheduler;
    EXPECT_TRUE(doc->SaveModified());
    host.m_runMode = RunMode::Normal;
    host.m_switches.otherMakerSends = false;
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(runner.m_started.empty());
    EXPECT_TRUE(Shown().empty());

    host.m_switches.otherMakerSends = true;
    // Normal mode with the switch on: the user is told about the unsent changes, and the one PLU
    // goes out.
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(Shown(), std::vector<MessageId>{CVrn3Doc::kMsgUnsentOtherMakerChanges});
    EXPECT_EQ(Count(SendFile(), "NAA"), 1u);
    EXPECT_EQ(runner.m_started.size(), 1u);
    // Nothing is left to send the next time.
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(runner.m_started.size(), 1u);
}

TEST_F(DocumentPluServices, ChangesWhoseSendFileCannotBeWrittenAtExitLetTheUserStayAndSendThemAgain)
{
    AddPlu(4);
    host.m_switches.otherMakerSends = true;
    // A folder in the send file's place: the file cannot be written.
    std::filesystem::create_directory(dir.File("PLUSEND.GEN"));
    // The answers are consumed in the order the three messages are shown.
    prompt.QueueAnswer(MessageAnswer::Ok);      // 31530
    prompt.QueueAnswer(MessageAnswer::Ok);      // the file's error
    prompt.QueueAnswer(MessageAnswer::Cancel);  // stay
    EXPECT_FALSE(doc->SaveModified());
    ASSERT_EQ(Shown().size(), 3u);
    // The third message is 90411, with the not-written text inside it. Cancel keeps the document
    // open, leaves the changes pending and starts nothing.
    EXPECT_EQ(Shown()[2], 90411u);
    EXPECT_NE(prompt.m_texts[2].find(GetMessageText(CVrn3Doc::kMsgOrlanChangesNotWritten)), std::string::npos);
    EXPECT_TRUE(doc->HasOrlanChanges());
    EXPECT_TRUE(runner.m_started.empty());

    // Room made: the next close sends them.
    std::filesystem::remove(dir.File("PLUSEND.GEN"));
    // With the folder gone, the same close writes the file and clears the changes.
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(Count(SendFile(), "NAA"), 1u);
    EXPECT_FALSE(doc->HasOrlanChanges());

    // OK goes on without them.
    AddPlu(5);
    std::filesystem::remove(dir.File("PLUSEND.GEN"));
    std::filesystem::create_directory(dir.File("PLUSEND.GEN"));
    // This time the close goes on (returns true) after the same 90411 message.
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(Shown().back(), 90411u);
}

TEST_F(DocumentPluServices, TheProgramsAutomationSendsTheRangeThroughTheDocument)
{
    AddPlu(2);
    AddPlu(7);
    UnbuiltAutomationServices services;
    // The automation call sends range 5..9 through the document, so only PLU 7 is written. A start
    // of -1 returns kMsgInvalidParameter and starts no program.
    EXPECT_EQ(services.SendToOtherMakersScales(*doc, 5, 9, false), 0u);
    EXPECT_EQ(Count(SendFile(), "NAA"), 1u);
    EXPECT_EQ(services.SendToOtherMakersScales(*doc, -1, 9, false), kMsgInvalidParameter);
    EXPECT_EQ(runner.m_started.size(), 1u);
}

TEST_F(DocumentPluServices, WithoutADatabaseNothingIsSentOrFound)
{
    AddPlu(1);
    // Once the database is closed, the PLU saved before is neither sent nor counted as a change.
    doc->CloseDatabase();
    EXPECT_EQ(doc->SendAllOrlanPlus(), 0u);
    EXPECT_EQ(doc->SendOrlanChanges(true), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.File("PLUSEND.GEN")));
    EXPECT_TRUE(runner.m_started.empty());
}

}  // namespace
}  // namespace varnel::test
