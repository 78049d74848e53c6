// A message of the session bus, through the bus's C library (libdbus-1), for the automation client,
// which starts faster without Qt: a method call built with the interface's argument types and the
// reply it gets, which may be an error reply.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct DBusMessage;

namespace varnel {

// A value of one of the automation interface's types: "b", "n", "i" or "s".
using BusValue = std::variant<bool, std::int16_t, std::int32_t, std::string>;

// Whether the text may go on the bus as a string: UTF-8 without NUL characters.
bool IsBusText(const std::string& text);

class BusMessage {
public:
    static BusMessage MethodCall(std::string_view service, std::string_view object, std::string_view interface,
                                 std::string_view member);
    // An error reply to the call, for a reply that never came.
    static BusMessage ErrorReply(const BusMessage& call, const char* name, const char* text);
    // Takes over a message the library made.
    explicit BusMessage(DBusMessage* message);

    // Appends an argument; a text must be IsBusText.
    void Append(const BusValue& value);
    // Appends an argument wrapped in a variant, as the properties interface takes a value.
    void AppendVariant(const BusValue& value);

    // The first argument, taken out of its variant if it is one; none when the message has no
    // argument or its type is not a BusValue's.
    std::optional<BusValue> FirstArgument() const;

    bool IsError() const;
    // The error's name and its text (an error reply's first argument): empty for other messages.
    std::string ErrorName() const;
    std::string ErrorText() const;

    DBusMessage* Get() const { return m_message.get(); }

private:
    struct Unref {
        void operator()(DBusMessage* message) const;
    };
    std::unique_ptr<DBusMessage, Unref> m_message;
};

}  // namespace varnel
