#include "app/ui/BusConnection.h"

#include <dbus/dbus.h>

#include <cassert>
#include <new>
#include <string>
#include <utility>

namespace varnel {
namespace {

// The library's error, freed with it.
class LibraryError {
public:
    LibraryError() { dbus_error_init(&m_error); }
    LibraryError(const LibraryError&) = delete;
    LibraryError& operator=(const LibraryError&) = delete;
    ~LibraryError() { dbus_error_free(&m_error); }

    DBusError* Get() { return &m_error; }
    std::string Text() const { return m_error.message != nullptr ? m_error.message : "unknown error"; }

private:
    DBusError m_error;
};

}  // namespace

void BusPendingReply::Unref::operator()(DBusPendingCall* pending) const { dbus_pending_call_unref(pending); }

BusPendingReply::BusPendingReply(DBusPendingCall* pending) : m_pending(pending) {}

BusPendingReply::BusPendingReply(BusMessage failure) : m_failure(std::move(failure)) {}

BusMessage BusPendingReply::Wait()
{
    if (m_failure) return std::move(*m_failure);
    assert(m_pending != nullptr);
    dbus_pending_call_block(m_pending.get());
    // A call whose connection ended has the library's own error reply.
    DBusMessage* reply = dbus_pending_call_steal_reply(m_pending.get());
    if (reply == nullptr) throw std::bad_alloc();
    return BusMessage(reply);
}

void BusConnection::Close::operator()(DBusConnection* connection) const
{
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

BusConnection::BusConnection(DBusConnection* connection) : m_connection(connection) {}

Result<BusConnection> BusConnection::Session()
{
    LibraryError error;
    // A connection of its own, closed when done, rather than the library's shared one.
    DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, error.Get());
    if (connection == nullptr) return MakeError(Errc::Refused, error.Text());
    // A bus that goes while a call waits fails the call; by default the library would end the program.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    return BusConnection(connection);
}

BusPendingReply BusConnection::Send(const BusMessage& call)
{
    DBusPendingCall* pending = nullptr;
    if (dbus_connection_send_with_reply(m_connection.get(), call.Get(), &pending, DBUS_TIMEOUT_INFINITE) == FALSE)
        throw std::bad_alloc();
    if (pending == nullptr)
        return BusPendingReply(
            BusMessage::ErrorReply(call, DBUS_ERROR_DISCONNECTED, "the connection to the session bus was lost"));
    return BusPendingReply(pending);
}

}  // namespace varnel
