/*
 * Runs a dbus-daemon child, takes its address from the first line it prints, and terminates it on
 * End() or destruction.
 */
#include "PrivateBusDaemon.h"

#include <gtest/gtest.h>

namespace varnel::test {

PrivateBusDaemon::PrivateBusDaemon(const QProcessEnvironment& environment)
{
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --nofork keeps the daemon as this child so terminate() reaches it; --print-address=1 sends
    // the address to standard output.
    m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    EXPECT_TRUE(m_daemon.waitForStarted(10000));
    EXPECT_TRUE(m_daemon.waitForReadyRead(10000));
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBusDaemon::~PrivateBusDaemon() { End(); }

bool PrivateBusDaemon::End()
{
    // A bus that has already stopped counts as ended.
    if (m_daemon.state() == QProcess::NotRunning) return true;
    m_daemon.terminate();
    return m_daemon.waitForFinished(10000);
}

}  // namespace varnel::test
