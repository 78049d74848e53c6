/*
 * Registers the communication commands in the main window's command table. Transmit/Receive opens
 * the comm center, and the three comms setup editors each ask for the setup password through one
 * shared callback. Every handler captures the frame, host, document and window by reference, so
 * these must outlive the table's actions.
 */
#include "app/ui/CommsCommandWindows.h"

#include "app/CommsCommands.h"
#include "app/FrameRun.h"
#include "app/MainFrame.h"
#include "app/SetupCommands.h"
#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/EnterPasswordDlg.h"
#include "app/ui/MainFrameWindow.h"
#include "app/ui/RecordPickers.h"
#include "db/site/TextRules.h"


namespace varnel {

void RunCommCenterCommand(CMainFrame& frame, CVrn3Doc& document, MainFrameWindow& window)
{
    (void)OpenCommCenter(frame, document, nullptr, MakeCommCenterPicker(frame, document, &window));
    // Once the comm center returns, the run's window, if one is set, is told that the comms state
    // may have changed; with none set, no message is posted.
    if (IMessageWindow* target = frame.GetRun().window.load()) target->Post(kCommsStateChangedMessage, 0, 0);
}

void RegisterCommsCommands(CMainFrame& frame, IDocumentHost& host, MainFrameWindow& window, CVrn3Doc& document)
{
    CommandTable& commands = window.Commands();
    commands.Register(Commands::kTransmitReceive, "&Transmit/Receive Scale Data...",
                      [&frame, &document, &window] { RunCommCenterCommand(frame, document, window); });
    // The password dialog decodes with the store code page of the general setup current at the
    // time it is asked, not at registration.
    const auto enterPassword = [&frame, &window](const std::string& password) {
        return AskSetupPassword(password, StoreCodePage(frame.GetGeneralSetup()), &window);
    };
    commands.Register(Commands::kCommsOnLine, "&Comms (On-Line)", [&frame, &host, &document, &window, enterPassword] {
        // The main window's title is rebuilt only when the links editor reports a change.
        if (EditCommsLinks(frame, host, document, enterPassword)) window.UpdateFrameTitle();
    });
    commands.Register(Commands::kCommsDataSave, "Co&mms (Data Save)",
                      [&frame, enterPassword] { (void)EditDataSaveComms(frame, enterPassword); });
    commands.Register(Commands::kCommsLumen, "Comms (&Lumen - RS232C)",
                      [&frame, enterPassword] { (void)EditLumenComms(frame, enterPassword); });
}

}  // namespace varnel
