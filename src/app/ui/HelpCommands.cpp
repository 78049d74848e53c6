// The user's guide.
#include "app/ui/HelpCommands.h"

#include "app/ui/CommandTable.h"
#include "platform/FileSystem.h"
#include "platform/TextFormat.h"
#include "platform/TextViewer.h"
#include "platform/UserPrompt.h"

namespace varnel {
namespace {

constexpr MessageId kGuideMissing = 90404;

void ShowGuide(const std::string& path)
{
    if (!RealFileSystem().Exists(path)) {
        (void)ShowFormattedMessage(kGuideMissing, FormatMessage(kGuideMissing, path.c_str()));
        return;
    }
    if (const Result<void> shown = OpenInTextViewer(path); !shown) (void)ShowMessageText(shown.GetError().message);
}

}  // namespace

std::string UserGuidePath() { return VARNEL_USER_GUIDE; }

void RegisterHelpCommands(CommandTable& commands, const std::string& guidePath)
{
    commands.Register(Commands::kHelpIndex, "&Index", [guidePath] { ShowGuide(guidePath); });
    commands.Register(Commands::kUsingHelp, "&Using Help", [guidePath] { ShowGuide(guidePath); });
}

}  // namespace varnel
