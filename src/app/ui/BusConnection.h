// The automation client's own connection to the session bus, through the bus's C library
// (libdbus-1): method calls sent without a time limit (a long send answers when it is done), their
// replies awaited one by one, so that calls that do not depend on each other travel together.
#pragma once

#include "app/ui/BusMessage.h"
#include "platform/Result.h"

#include <memory>
#include <optional>

struct DBusConnection;
struct DBusPendingCall;

namespace varnel {

// The reply to a call sent, still to come.
class BusPendingReply {
public:
    // Waits for the reply however long it takes: the reply, an error reply, or the library's error
    // when the connection went first.
    BusMessage Wait();

private:
    friend class BusConnection;
    explicit BusPendingReply(DBusPendingCall* pending);
    explicit BusPendingReply(BusMessage failure);

    struct Unref {
        void operator()(DBusPendingCall* pending) const;
    };
    std::unique_ptr<DBusPendingCall, Unref> m_pending;
    std::optional<BusMessage> m_failure;  // the call could not be sent
};

class BusConnection {
public:
    // The session bus of the environment, connected; why not when it cannot be.
    static Result<BusConnection> Session();

    // Sends the call (the bus starts the service it names when nothing serves it yet).
    BusPendingReply Send(const BusMessage& call);
    BusMessage Call(const BusMessage& call) { return Send(call).Wait(); }

private:
    explicit BusConnection(DBusConnection* connection);

    struct Close {
        void operator()(DBusConnection* connection) const;
    };
    std::unique_ptr<DBusConnection, Close> m_connection;
};

}  // namespace varnel
