// The automation server of `vrn3 --automation`: the document's interface registered on the session
// bus under com.norvik.Varnel, for as long as the object lives. A second server on the same bus is
// turned away with a message saying so. The server lives for its session: a message box closed on its
// screen never ends it, the loss of its bus connection does (`busLost`, the program then ends as it
// does when the session ends it); when it goes, its database is closed as DatabaseClose closes it
// (the links keep their unsent data).
#pragma once

#include "app/AutomationPrompt.h"
#include "app/AutomationServices.h"
#include "app/DocumentAutomation.h"
#include "app/ui/AutomationAdaptor.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace varnel {

class CMainFrame;
class CVrn3Doc;
class IDocumentHost;

class AutomationServer {
public:
    // Null, with the reason written to the standard error, when the bus cannot be reached or the
    // name is taken. `quietPrompt` takes the messages that are not shown on a screen; `services`, the
    // subsystems' operations the program assembled, must outlive the server.
    static std::unique_ptr<AutomationServer> Start(CMainFrame& frame, IDocumentHost& host, CVrn3Doc& document,
                                                   IAutomationServices& services, IUserPrompt& quietPrompt,
                                                   std::function<void()> busLost);
    ~AutomationServer();
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

private:
    AutomationServer(CMainFrame& frame, IDocumentHost& host, CVrn3Doc& document, IAutomationServices& services,
                     IUserPrompt& quietPrompt, const QDBusConnection& connection, std::function<void()> busLost);
    void WatchBus();

    DocumentAutomation m_automation;
    std::unique_ptr<IScreenNotice> m_screenNotice;  // only in a session with a display
    AutomationPrompt m_prompt;
    QDBusConnection m_connection;
    AutomationAdaptor m_adaptor;
    std::function<void()> m_busLost;
    QTimer m_busWatch;
};

}  // namespace varnel
