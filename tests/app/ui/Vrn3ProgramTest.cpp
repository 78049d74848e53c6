// The real program, started offscreen from a folder of its own with a site and a profile of its own,
// ended as the session ends it, and judged by what it left in the site, the profile and the folder it
// was started from.
#include "AutomationSite.h"
#include "ScheduleFrames.h"
#include "app/MainFrame.h"
#include "support/TempDir.h"
#include "support/ui/GuiTest.h"
#include "tools/SchedOps.h"
#include "tools/TextImport.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <map>
#include <memory>

namespace varnel {
namespace {

// Whether the process has its own handler for SIGTERM yet (bit 15 of its caught-signals mask): the
// program is then far enough to end cleanly when asked.
bool CatchesTermination(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> 14 & 1) != 0;
    }
    return false;
}

class Vrn3ProgramTest : public test::GuiTest {
protected:
    Vrn3ProgramTest()
    {
        std::filesystem::create_directories(m_dir.File("config"));
        std::filesystem::create_directories(m_start);
    }

    // Starts vrn3 from the start folder, as a desktop launcher or a shell does, with the test's site
    // (which the program makes) and profile.
    std::unique_ptr<QProcess> Start(const QStringList& arguments)
    {
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_DATA_HOME", QString::fromStdString(m_dir.File("data")));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(m_dir.File("config")));
        environment.remove("VARNEL_PASSWORD");
        program->setProcessEnvironment(environment);
        program->setWorkingDirectory(QString::fromStdString(m_start));
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(VARNEL_PROGRAM, arguments);
        EXPECT_TRUE(program->waitForStarted(10000));
        return program;
    }
    // Waits until the program takes the session's request to end and `awaitedFile` is in place in the
    // site (the database of a normal start).
    void AwaitStarted(const QProcess& program, const char* awaitedFile) const
    {
        const auto ready = [&] {
            return CatchesTermination(program.processId()) &&
                   (awaitedFile == nullptr || std::filesystem::exists(SiteFile(awaitedFile)));
        };
        for (int wait = 0; wait < 1200 && !ready(); ++wait) QTest::qWait(50);
    }
    // Asks the program to end, as the session does, and gives its exit code.
    static int Stop(QProcess& program)
    {
        program.terminate();
        EXPECT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        return program.exitCode();
    }
    int RunUntilStarted(const QStringList& arguments, const char* awaitedFile = nullptr)
    {
        const auto program = Start(arguments);
        AwaitStarted(*program, awaitedFile);
        return Stop(*program);
    }
    std::string Site() const { return m_dir.File("data/Norvik/Varnel"); }
    std::string SiteFile(const std::string& name) const { return Site() + "/" + name; }
    std::string Profile() const { return test::ReadWholeFile(m_dir.File("config/Norvik/Varnel.ini")); }
    bool OwnerOnly(const char* file) const
    {
        const auto permissions = std::filesystem::status(SiteFile(file)).permissions();
        return (permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all)) ==
               std::filesystem::perms::none;
    }

    test::TempDir m_dir;
    const std::string m_start = m_dir.File("start");
};

TEST_F(Vrn3ProgramTest, AFreshSiteStartsAndItsPlacementSetupsAndDatabaseAreKept)
{
    const QString database = QString::fromStdString(SiteFile("Varnel.pld"));
    ASSERT_EQ(RunUntilStarted({database}, "Varnel.pld"), 0);
    EXPECT_TRUE(OwnerOnly("GENSETUP.DEF"));
    EXPECT_TRUE(OwnerOnly("SITESETUP.DEF"));
    // The PLU list window showed the new database; its size is kept.
    const std::string first = Profile();
    const std::string searchRect = "SearchRect=";
    const std::size_t rect = first.find(searchRect);
    ASSERT_NE(rect, std::string::npos) << first;
    EXPECT_EQ(first.substr(0, rect), "[Window size]\nRect=0010 0010 0500 0400\nicon=0\nmax=1\n");
    EXPECT_NE(first.substr(rect + searchRect.size(), 9), "0000 0000") << first;
    EXPECT_EQ(first.substr(rect + searchRect.size() + 9),
              "\ntool=1\nstatus=1\n\n[General]\nDbFile=" + database.toStdString() + "\n\n[Recent File List]\nFile1=" +
                  database.toStdString() + "\n");

    // The next start restores the placement and the database; a moved window is kept as it was left.
    test::WriteWholeFile(m_dir.File("config/Norvik/Varnel.ini"),
                         "[Window size]\nRect=0100 0050 0700 0550\nicon=0\nmax=0\ntool=0\nstatus=1\n\n"
                         "[General]\nDbFile=" + database.toStdString() + "\n");
    const std::string generalSetup = test::ReadWholeFile(SiteFile("GENSETUP.DEF"));
    ASSERT_EQ(RunUntilStarted({}, "Varnel.pld"), 0);
    const std::string profile = Profile();
    EXPECT_NE(profile.find("Rect=0100 0050 0700 0550\nicon=0\nmax=0\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("tool=0\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("DbFile=" + database.toStdString()), std::string::npos) << profile;
    // The database the start opened is File's newest recent file again.
    EXPECT_NE(profile.find("[Recent File List]\nFile1=" + database.toStdString() + "\n"), std::string::npos) << profile;
    EXPECT_EQ(test::ReadWholeFile(SiteFile("GENSETUP.DEF")), generalSetup);
}

// Started without a database on a site that has used none, the program stays with its frame empty,
// for the user to make or open one from the File menu; it makes no database of its own.
TEST_F(Vrn3ProgramTest, AStartWithoutADatabaseShowsTheFrameWithNone)
{
    EXPECT_EQ(RunUntilStarted({}, "SITESETUP.DEF"), 0);
    EXPECT_FALSE(std::filesystem::exists(SiteFile("Varnel.pld")));
}

// Started from another folder, as from a desktop launcher or a shell, the program works in its site all
// the same: it makes the site with its setup files, leaves the start folder as it was, and opens the
// database named relative to the start folder there.
TEST_F(Vrn3ProgramTest, AStartFromAnotherFolderWorksInTheSiteAndOpensTheDatabaseNamedFromThere)
{
    const std::string database = m_start + "/Shop.pld";
    test::MakePluDatabase(database, {2, 3}, SystemClock());

    ASSERT_EQ(RunUntilStarted({"Shop.pld"}, "SITESETUP.DEF"), 0);
    EXPECT_TRUE(std::filesystem::exists(SiteFile("GENSETUP.DEF")));
    EXPECT_TRUE(std::filesystem::exists(SiteFile("SITESETUP.DEF")));
    // The start folder holds the database and its own files (the unsent data beside it), nothing else.
    for (const auto& entry : std::filesystem::directory_iterator(m_start))
        EXPECT_TRUE(entry.path().filename().string().starts_with("Shop.pld")) << entry.path();
    EXPECT_NE(Profile().find("DbFile=" + database + "\n"), std::string::npos) << Profile();
    EXPECT_FALSE(std::filesystem::exists(SiteFile("Shop.pld")));
}

// On a fresh site the scheduler's schedule is the site's "Varnel.sch", not made until it is saved.
TEST_F(Vrn3ProgramTest, ASchedulerRunKeepsOnlyItsScheduleFile)
{
    ASSERT_EQ(RunUntilStarted({"/S", "/R"}), 0);
    const std::string schedule = (std::filesystem::canonical(Site()) / "Varnel.sch").string();
    EXPECT_EQ(Profile(), "[Scheduler]\nSchedFile=" + schedule + "\n");
    EXPECT_FALSE(std::filesystem::exists(schedule));
}

// Unattended: started with a schedule and the run switch, the scheduler runs the due items in their
// order, here a price import into the database the item names, then "Save file and exit", which
// saves the schedule with the items moved on to their next day and ends the program.
TEST_F(Vrn3ProgramTest, ASchedulerStartedToRunImportsPricesThenSavesItsScheduleAndEnds)
{
    const std::string database = m_dir.File("Shop.pld");
    test::MakePluDatabase(database, {2, 3}, SystemClock());
    test::WriteWholeFile(m_dir.File("prices.csv"), "Plu_No,UnitPrice\r\n2,2.50\r\n3,3.75\r\n");
    const std::string schedule = m_start + "/night.sch";
    test::WithScheduleFrame(m_dir.Path(), [&](CMainFrame& site) {
        auto import = std::make_unique<CTextImport>();
        import->m_operation = CTextImport::Updates;
        import->m_selectAtRunTime = 0;
        import->m_sendToScales = 0;
        import->m_fileName = m_dir.File("prices.csv");
        ScheduleOf(site).Add(test::DailyItem("Prices", std::move(import), database, 2020));
        ScheduleOf(site).Add(test::DailyItem("Close", std::make_unique<CSaveExitOp>(), database, 2020));
        EXPECT_TRUE(site.SaveSchedule(schedule));
    });

    // Named as from a shell in the folder that holds it.
    const auto program = Start({"-S", "-R", "night.sch"});
    ASSERT_TRUE(program->waitForFinished(120000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);

    EXPECT_EQ(test::StoredUnitPrices(database), (std::map<std::uint32_t, std::int32_t>{{2, 250}, {3, 375}}));
    test::WithScheduleFrame(m_dir.Path(), [&](CMainFrame& site) {
        bool inUse = false;
        ASSERT_EQ(site.LoadSchedule(schedule, inUse, false), 0u);
        ASSERT_EQ(ScheduleOf(site).GetItems().size(), 2u);
        for (const auto& item : ScheduleOf(site).GetItems()) {
            EXPECT_EQ(item->m_state, CScheduleItem::Waiting) << item->m_name;
            EXPECT_GT(item->m_nextRun.value, ScheduleNow(site).value) << item->m_name;
        }
    });
    EXPECT_NE(Profile().find("SchedFile=" + schedule), std::string::npos) << Profile();
}

TEST_F(Vrn3ProgramTest, ADamagedSetupFileEndsTheStartAndIsLeftAsItWas)
{
    std::filesystem::create_directories(Site());
    test::WriteWholeFile(SiteFile("GENSETUP.DEF"), "not a setup file");
    test::WriteWholeFile(SiteFile("SITESETUP.DEF"), "");
    // Its message is up until the session ends the program.
    EXPECT_EQ(RunUntilStarted({}), 1);
    EXPECT_EQ(test::ReadWholeFile(SiteFile("GENSETUP.DEF")), "not a setup file");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("config/Norvik/Varnel.ini")));
}

TEST_F(Vrn3ProgramTest, TwoCopiesOnOneSiteLeaveSetupFilesTheNextStartReads)
{
    const QString database = QString::fromStdString(SiteFile("Varnel.pld"));
    ASSERT_EQ(RunUntilStarted({database}, "Varnel.pld"), 0);
    const auto first = Start({});
    const auto second = Start({});
    AwaitStarted(*first, nullptr);
    AwaitStarted(*second, nullptr);
    // One of them finds the database in use by the other (its start may end there); both end when asked.
    Stop(*second);
    Stop(*first);
    // What they saved, in turn, is whole: the next start reads it.
    EXPECT_EQ(RunUntilStarted({}, "Varnel.pld"), 0);
    EXPECT_NE(Profile().find("DbFile=" + database.toStdString()), std::string::npos);
}

}  // namespace
}  // namespace varnel
