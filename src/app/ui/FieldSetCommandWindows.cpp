// The field-set commands.
#include "app/ui/FieldSetCommandWindows.h"

#include "app/FieldSetCommands.h"
#include "app/MainFrame.h"
#include "app/ui/CommandTable.h"
#include "app/ui/EnterPasswordDlg.h"
#include "app/ui/MainFrameWindow.h"
#include "db/text/DoubleByteText.h"
#include "db/ui/FieldSetupDlgs.h"

namespace varnel {

void RegisterFieldSetCommands(CMainFrame& frame, MainFrameWindow& window)
{
    for (const FieldSetCommand& entry : kFieldSetCommands) {
        // Each run first asks for the setup password, then opens the field setup dialog on the
        // form EditFieldSet gives it. Both dialogs take the store code page from the general setup
        // as it stands when the command runs.
        const auto run = [&frame, &window, &entry] {
            const auto enterPassword = [&frame, &window](const std::string& password) {
                return AskSetupPassword(password, StoreCodePage(frame.GetGeneralSetup()), &window);
            };
            (void)EditFieldSet(frame, entry, enterPassword, [&frame, &window](FieldSetupForm& form) {
                return CPluFieldSetupDlg(form, StoreCodePage(frame.GetGeneralSetup()), &window).exec() ==
                       QDialog::Accepted;
            });
        };
        // Registered with no enable rule of its own; the result of EditFieldSet is dropped.
        window.Commands().Register(entry.command, entry.menuText, run);
    }
}

}  // namespace varnel
