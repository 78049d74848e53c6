// What a script holds open through the automation interface (its database, its department, its
// schedule, the data waiting for its scales) and what becomes of it when another call opens, loads or
// returns.
#include "AutomationFixture.h"
#include "comms/idenq/IdEnqSocketLink.h"
#include "comms/idenq/LinkScale.h"
#include "comms/manager/IdEnqLinkList.h"
#include "settings/MasterScale.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace varnel::test {
namespace {

// A schedule's items open and close databases of their own and take the links' queues with them, so
// the script's database is not opened under an open schedule, as a schedule is not opened over it.
TEST_F(AutomationTest, ADatabaseDoesNotOpenUnderAnOpenSchedule)
{
    const std::string shop = MakeDatabase("Shop.pld", {1});
    const std::string schedule = dir.File("day.sch");
    ASSERT_TRUE(frame.SaveSchedule(schedule));
    frame.CloseScheduleFile();
    ASSERT_TRUE(automation.ScheduleOpen(schedule));

    EXPECT_FALSE(automation.DatabaseOpen(shop));
    ExpectFailure(DocumentAutomation::kMsgScheduleIsOpen, GetMessageText(DocumentAutomation::kMsgScheduleIsOpen));
    EXPECT_FALSE(doc.IsDatabaseOpen());
    EXPECT_TRUE(automation.ScheduleExecSched());

    ASSERT_TRUE(automation.ScheduleClose());
    EXPECT_TRUE(automation.DatabaseOpen(shop));
}

// The program opens a new empty schedule when one does not load, and its message says so; a script's
// stays closed, and its text says that instead.
TEST_F(AutomationTest, AScheduleThatDoesNotLoadIsToldAsNotOpened)
{
    WriteWholeFile(dir.File("garbage.sch"), "not a schedule");
    for (const std::string& file : {dir.File("none.sch"), dir.File("garbage.sch")}) {
        EXPECT_FALSE(automation.ScheduleOpen(file)) << file;
        ExpectFailure(61365, "Cannot load schedule file!\nFile missing or invalid.\n\nNo schedule file is open.");
        EXPECT_FALSE(automation.ScheduleExecSched());
        ExpectFailure(31516, "No schedule file is open");
    }
}

// The department's database named through a folder linked to its own, or with a doubled or a "."
// step in its path, is the same file: its department becomes current.
TEST_F(AutomationTest, ADepartmentsDatabaseNamedAnotherWayMakesItsDepartmentCurrent)
{
    const std::string shop = MakeDatabase("Shop.pld", {1});
    auto department = std::make_unique<CMasterScale>();
    department->m_id = 4;
    department->m_name = "Deli";
    department->m_database = shop;
    frame.Departments().Add(std::move(department));
    std::filesystem::create_directory_symlink(dir.Path(), dir.File("linked"));

    for (const std::string& path :
         {dir.File("linked/Shop.pld"), dir.Path() + "//Shop.pld", dir.Path() + "/./Shop.pld"}) {
        frame.Departments().SetCurrent(0);
        ASSERT_TRUE(automation.DatabaseOpen(path)) << path << ": " << automation.GetErrorMessage();
        EXPECT_EQ(frame.Departments().GetCurrentId(), 4) << path;
        ASSERT_TRUE(automation.DatabaseClose());
    }
    // Another file of the same name elsewhere is not the department's.
    std::filesystem::create_directory(dir.File("other"));
    MakePluDatabase(dir.File("other/Shop.pld"), {1}, clock);
    EXPECT_FALSE(automation.DatabaseOpen(dir.File("other/Shop.pld")));
    ExpectFailure(61216, "File open error");
}

// Data waiting for an off-line scale that the close could not save (a folder stands where its file
// goes): a setup load that would replace the links holding it (a site setup, or a general setup of the
// old kind, which held the links) saves it first, and while it cannot, refuses with the unsent-data
// file's reason instead of the setup file's, keeping the data; once the file can be written the loads
// go on and the data waits in the file for the database's next open.
TEST_F(AutomationCommsTest, ASetupLoadThatWouldReplaceTheLinksFirstKeepsTheDataWaitingOnThem)
{
    const std::string siteSetup = dir.File("copy.sit");
    ASSERT_TRUE(frame.SaveSiteSetup(siteSetup));
    const std::string oldSetup = dir.File("old.set");
    const std::unique_ptr<CIdEnqLink> oldLink = scale.MakeLink(1, 11, clock, pinger);
    WriteOldGeneralSetup(oldSetup, dynamic_cast<CIdEnqSocketLink&>(*oldLink));
    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    EXPECT_FALSE(automation.SendToScales(2, 2, 3));
    const std::string unsent = dir.File("Shop.pld.usd");
    std::filesystem::create_directory(unsent);
    EXPECT_FALSE(automation.DatabaseClose());
    ASSERT_EQ(automation.GetErrorCode(), 90111);

    const std::pair<const char*, std::function<bool()>> loads[] = {
        {"an old general setup", [&] { return automation.LoadSetup(oldSetup); }},
        {"a site setup", [&] { return automation.LoadSiteSetup(siteSetup); }},
    };
    const std::string why = "The data waiting to be sent to off-line scales could not be saved in \"" + unsent + "\": ";
    for (const auto& [what, load] : loads) {
        EXPECT_FALSE(load()) << what;
        EXPECT_EQ(automation.GetErrorCode(), 90111) << what;
        EXPECT_TRUE(automation.GetErrorMessage().starts_with(why)) << what << ": " << automation.GetErrorMessage();
    }

    std::filesystem::remove(unsent);
    for (const auto& [what, load] : loads) EXPECT_TRUE(load()) << what << ": " << automation.GetErrorMessage();
    ASSERT_TRUE(automation.DatabaseOpen(dir.File("Shop.pld")));
    EXPECT_TRUE(automation.IsUnsentDataWaiting());
}

// A batch whose department section opened another database, after which the script's database no
// longer opens (its share went): LoadBatch fails with 61216 and nothing is open; the links that ran on
// the script's database stop, its waiting data saved in its unsent-data file, so no link goes on
// working with no database behind it and a DatabaseOpen of that database takes the data up again.
TEST_F(AutomationCommsTest, ABatchThatCannotReturnToTheScriptsDatabaseStopsTheLinksKeepingTheirData)
{
    scale.Sim().SetFaults([](ScaleFaults& faults) { faults.offline = true; });
    EXPECT_FALSE(automation.SendToScales(2, 2, 3));
    ASSERT_TRUE(automation.IsUnsentDataWaiting());
    const std::string shop = dir.File("Shop.pld");
    const std::string deli = MakeDatabase("Deli.pld", {5});
    services.m_duringBatch = [&] {
        ASSERT_TRUE(doc.OpenDatabaseFile(deli));
        std::filesystem::rename(shop, dir.File("Shop.away"));
    };

    EXPECT_FALSE(automation.LoadBatch(dir.File("day.bch"), 0));
    EXPECT_EQ(automation.GetErrorCode(), 61216);
    EXPECT_FALSE(doc.IsDatabaseOpen());
    EXPECT_FALSE(frame.Links().IsStarted());
    CIdEnqLinkList reader(clock, RealFileSystem());
    reader.Add(scale.MakeLink(1, 11, clock, pinger));
    ASSERT_TRUE(reader.LoadUnsentData(dir.File("Shop.pld.usd")));
    EXPECT_FALSE(reader.FindScale(11)->m_sendQueue.empty());

    EXPECT_TRUE(automation.DatabaseClose());
    std::filesystem::rename(dir.File("Shop.away"), shop);
    ASSERT_TRUE(automation.DatabaseOpen(shop));
    EXPECT_TRUE(automation.IsUnsentDataWaiting());
}

}  // namespace
}  // namespace varnel::test
