// Where Varnel keeps its site, as vrn3 and vrnctl find it and as the scripts that start them do, and
// the working directory moved there for a run.
#include "platform/ProgramRunner.h"
#include "platform/SiteDirectory.h"
#include "platform/WorkingDirectoryScope.h"
#include "support/TempDir.h"
#include "support/ViewerPrograms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace varnel::test {
namespace {

// The site as scripts/lib/site.sh finds it in this process's environment.
std::string ScriptsSiteDirectory()
{
    const TempDir scratch;
    const std::string output = scratch.File("site");
    const Result<int> status = RunProgram(scratch.Path(), "bash",
                                          {"-c", ". \"$0\" && site_directory > \"$1\"",
                                           VARNEL_SOURCE_DIR "/scripts/lib/site.sh", output});
    EXPECT_TRUE(status && status.Value() == 0);
    std::string site = ReadWholeFile(output);
    if (!site.empty() && site.back() == '\n') site.pop_back();
    return site;
}

TEST(SiteDirectoryTest, AnAbsoluteXdgDataHomeMovesTheSiteAndTheScriptsFindTheSameFolder)
{
    const struct {
        std::optional<std::string> dataHome;
        const char* site;
    } cases[] = {
        {"/srv/store/data", "/srv/store/data/Norvik/Varnel"},
        {std::nullopt, "/home/ann/.local/share/Norvik/Varnel"},
        {"", "/home/ann/.local/share/Norvik/Varnel"},
        // Not a base directory: a relative one would move with the folder each program starts in.
        {"data", "/home/ann/.local/share/Norvik/Varnel"},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment environment({{"XDG_DATA_HOME", c.dataHome}, {"HOME", "/home/ann"}});
        EXPECT_EQ(SiteDirectory(), c.site) << c.dataHome.value_or("(unset)");
        EXPECT_EQ(ScriptsSiteDirectory(), c.site) << c.dataHome.value_or("(unset)");
    }
}

TEST(WorkingDirectoryScopeTest, MakesTheDirectoryWorksThereAndGoesBackAfter)
{
    const TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path site = std::filesystem::path(dir.Path()) / "data/Norvik/Varnel";
    {
        const Result<WorkingDirectoryScope> inSite = WorkingDirectoryScope::Enter(site);
        ASSERT_TRUE(inSite) << inSite.GetError().message;
        EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), site));
    }
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(WorkingDirectoryScopeTest, AFolderThatCannotBeMadeIsAnErrorNamingItAndTheDirectoryStays)
{
    const TempDir dir;
    WriteWholeFile(dir.File("data"), "a file where the folder should be");
    const std::filesystem::path before = std::filesystem::current_path();
    const std::string site = dir.File("data/Norvik/Varnel");

    const Result<WorkingDirectoryScope> inSite = WorkingDirectoryScope::Enter(site);
    ASSERT_FALSE(inSite);
    EXPECT_NE(inSite.GetError().message.find(site), std::string::npos) << inSite.GetError().message;
    EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
}  // namespace varnel::test
