// A session bus of the test's own (dbus-daemon), started with the environment given (XDG_DATA_HOME
// says where it finds service files) and ended with the object or by End(). Its complaints reach the
// test's output.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace varnel::test {

class PrivateBusDaemon {
public:
    explicit PrivateBusDaemon(const QProcessEnvironment& environment);
    PrivateBusDaemon(const PrivateBusDaemon&) = delete;
    PrivateBusDaemon& operator=(const PrivateBusDaemon&) = delete;
    ~PrivateBusDaemon();

    // Where clients connect (DBUS_SESSION_BUS_ADDRESS); empty when the bus did not start.
    const QString& Address() const { return m_address; }
    // Ends the bus now; whether it ended.
    bool End();

private:
    QProcess m_daemon;
    QString m_address;
};

}  // namespace varnel::test
