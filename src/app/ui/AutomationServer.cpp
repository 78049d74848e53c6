#include "app/ui/AutomationServer.h"

#include "app/AutomationMembers.h"
#include "app/ui/ProgramIdentity.h"
#include "platform/ui/QtUserPrompt.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QGuiApplication>

#include <cstdio>

namespace varnel {
namespace {

QString Name(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void Complain(const QString& text) { std::fprintf(stderr, "vrn3: %s\n", qPrintable(text)); }

// How often the server looks whether its bus is still there (the session's end takes it away).
constexpr int kBusWatchMs = 1000;

class ScreenNotice final : public IScreenNotice {
public:
    void Show(std::string_view text, MessageIcon icon) override
    {
        ShowMessageNotice(QString(kProgramTitle), text, icon);
    }
};

// Messages go on the screen only in a session that has one.
std::unique_ptr<IScreenNotice> ScreenNoticeIfDisplayed()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal") return nullptr;
    return std::make_unique<ScreenNotice>();
}

}  // namespace

AutomationServer::AutomationServer(CMainFrame& frame, IDocumentHost& host, CVrn3Doc& document,
                                   IAutomationServices& services, IUserPrompt& quietPrompt,
                                   const QDBusConnection& connection, std::function<void()> busLost)
    : m_automation(frame, host, document, services), m_screenNotice(ScreenNoticeIfDisplayed()),
      m_prompt(m_automation, quietPrompt, m_screenNotice.get()), m_connection(connection),
      m_adaptor(m_automation, connection), m_busLost(std::move(busLost))
{
    // The server has no window of its own: the last notice closed is not the end of the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

AutomationServer::~AutomationServer()
{
    // No client is left to read the answer: what the close could not keep goes to the server's log.
    if (!m_automation.DatabaseClose()) Complain(QString::fromStdString(m_automation.GetErrorMessage()));
    (void)m_connection.unregisterService(Name(kAutomationService));
    m_connection.unregisterObject(Name(kAutomationObject));
}

void AutomationServer::WatchBus()
{
    QObject::connect(&m_busWatch, &QTimer::timeout, &m_busWatch, [this] {
        if (m_connection.isConnected()) return;
        m_busWatch.stop();
        Complain("the session bus has gone; the automation server ends.");
        if (m_busLost) m_busLost();
    });
    m_busWatch.start(kBusWatchMs);
}

std::unique_ptr<AutomationServer> AutomationServer::Start(CMainFrame& frame, IDocumentHost& host, CVrn3Doc& document,
                                                          IAutomationServices& services, IUserPrompt& quietPrompt,
                                                          std::function<void()> busLost)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Complain("the automation server cannot reach the session bus: " + bus.lastError().message());
        return nullptr;
    }
    std::unique_ptr<AutomationServer> server(
        new AutomationServer(frame, host, document, services, quietPrompt, bus, std::move(busLost)));
    if (!bus.registerObject(Name(kAutomationObject), &server->m_adaptor,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)) {
        Complain("the automation object cannot be registered: " + bus.lastError().message());
        return nullptr;
    }
    // The object is in place before the name, so the first call that starts the server finds it.
    if (!bus.registerService(Name(kAutomationService))) {
        Complain("another Varnel automation server already runs on this session bus (" + Name(kAutomationService) +
                 "); this one ends.");
        return nullptr;
    }
    server->WatchBus();
    return server;
}

}  // namespace varnel
