// The desktop text viewer: the program VARNEL_VIEWER names gets the path as one argument, no shell.
#include "platform/LocalTime.h"
#include "platform/TextViewer.h"
#include "support/TempDir.h"
#include "support/ViewerPrograms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace varnel::test {
namespace {

TEST(TextViewerTest, TheViewerGetsThePathUnchangedAsItsOneArgument)
{
    TempDir dir;
    const std::string viewer = WriteNotingViewer(dir.Path(), "viewer");
    const ScopedEnvironment environment({{"VARNEL_VIEWER", viewer}});

    const std::string path = dir.File("LOG VIEW; rm -rf $HOME.TXT");
    ASSERT_TRUE(OpenInTextViewer(path));
    EXPECT_EQ(WaitForNote(viewer), "1|" + path);
}

// Without the windows' own viewer (automation, tests) nothing shows the file then, which the caller
// tells: desktop session or not, it is never taken for shown.
TEST(TextViewerTest, AViewerThatCannotStartOrFailsAtOnceIsAnErrorThatSaysWhatToDo)
{
    const TempDir noPrograms;
    const struct {
        std::optional<std::string> viewer;
        const char* why;
    } cases[] = {
        {"/nonexistent/viewer", "\"/nonexistent/viewer\" could not be started"},
        // As the desktop's opener ends where no program shows text files.
        {"/bin/false", "\"/bin/false\" ended with status 1"},
        {std::nullopt, "\"xdg-open\" could not be started"},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment environment(
            {{"VARNEL_VIEWER", c.viewer}, {"XDG_CURRENT_DESKTOP", std::nullopt}, {"PATH", noPrograms.Path()}});
        const auto shown = OpenInTextViewer("/tmp/LOGVIEW.TXT");
        ASSERT_FALSE(shown) << c.why;
        const std::string& message = shown.GetError().message;
        EXPECT_EQ(message.rfind("No text viewer could show \"/tmp/LOGVIEW.TXT\": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
        EXPECT_NE(message.find("Set VARNEL_VIEWER"), std::string::npos) << message;
    }
}

TEST(LocalTimeTest, LocalPartsRoundTripThroughAnInstant)
{
    for (const DateTimeParts parts : {DateTimeParts{2024, 2, 29, 23, 59, 59}, DateTimeParts{2023, 7, 1, 0, 0, 0}}) {
        EXPECT_EQ(ToLocalParts(FromLocalParts(parts)), parts);
        EXPECT_EQ(ToLocalOleDate(FromLocalParts(parts)), *PartsToOleDate(parts));
    }
}

}  // namespace
}  // namespace varnel::test
