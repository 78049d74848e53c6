// The sale wizard command.
#include "app/ui/SaleWizardCommandWindow.h"

#include "app/MainFrame.h"
#include "app/SaleWizardCommand.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"

namespace varnel {

void RegisterSaleWizardCommand(CMainFrame& frame, MainFrameWindow& window, CVrn3Doc& document, ISaleWizard* wizard)
{
    window.Commands().Register(
        Commands::kSaleWizard, "Sale &Wizard...",
        [&frame, &document, wizard] {
            if (wizard == nullptr) return;
            // The site's directory, where the site setup load reads the frame's sales too.
            (void)RunSaleWizard(document, *wizard, frame.GetWorkingDirectory());
        },
        [wizard] { return EnabledWhen(wizard != nullptr); });
}

}  // namespace varnel
