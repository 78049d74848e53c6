// The scale-data list commands.
#include "app/ui/ScaleDataListCommands.h"

#include "app/MainFrame.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"
#include "db/site/TextRules.h"
#include "scaledata/ui/ScaleDataListWindows.h"

namespace varnel {

// One command is registered for each entry of `kScaleDataListCommands`. `entry` refers into that
// table and is captured by reference.
void RegisterScaleDataListCommands(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document)
{
    for (const ScaleDataListCommand& entry : kScaleDataListCommands) {
        const auto run = [&frame, &window, &document, &entry] {
            // The database is checked before the off-line question, so no question is asked while
            // no database is open. Declining the question stops the command.
            if (!document.IsDatabaseOpen()) return;
            if (entry.confirmOffline && !frame.ConfirmOfflineEdit()) return;
            // The site is built at run time, so it uses the database open at that moment.
            const ScaleDataListSite site{document.GetDatabase(), frame.GetExtraMessageSetsInUse(),
                                         StoreCodePage(frame.GetGeneralSetup()), &window};
            (void)OpenScaleDataList(entry.command, site);
        };
        const auto rule = [&document] { return EnabledWhen(document.IsDatabaseOpen()); };
        window.Commands().Register(entry.command, entry.menuText, run, rule);
    }
}

}  // namespace varnel
