/*
 * Builds and reads session-bus messages through libdbus: method calls and error replies are made,
 * boolean, 16-bit, 32-bit or string arguments are appended, plain or wrapped in a variant, and the
 * first argument of a reply is read back. A BusValue's alternative index picks its wire type and
 * variant signature. Every library call that can only fail for lack of memory turns that failure
 * into std::bad_alloc. Each BusMessage owns its library message and drops its reference when it
 * goes. Error replies give their error name and, when the first argument is a string, their text.
 */
#include "app/ui/BusMessage.h"

#include <dbus/dbus.h>

#include <cassert>
#include <iterator>
#include <new>

namespace varnel {
namespace {

// The library answers FALSE or NULL only when it is out of memory.
void Allocated(bool done)
{
    if (!done) throw std::bad_alloc();
}

// The pointer form of the check, for the library's constructors, which return null when out of
// memory.
template <class T>
T* Allocated(T* made)
{
    Allocated(made != nullptr);
    return made;
}

const char* Signature(const BusValue& value)
{
    static constexpr const char* kSignatures[] = {DBUS_TYPE_BOOLEAN_AS_STRING, DBUS_TYPE_INT16_AS_STRING,
                                                  DBUS_TYPE_INT32_AS_STRING, DBUS_TYPE_STRING_AS_STRING};
    static_assert(std::size(kSignatures) == std::variant_size_v<BusValue>);
    // The variant's index is used directly, so the array has to follow the variant's order of
    // alternatives; the static_assert checks only the count.
    return kSignatures[value.index()];
}

void AppendTo(DBusMessageIter& to, const BusValue& value)
{
    if (const bool* flag = std::get_if<bool>(&value)) {
        // Each value is first copied into the library's own wire type, because append_basic reads
        // the value through a pointer of that type.
        const dbus_bool_t wire = *flag ? TRUE : FALSE;
        Allocated(dbus_message_iter_append_basic(&to, DBUS_TYPE_BOOLEAN, &wire) != 0);
    } else if (const std::int16_t* small = std::get_if<std::int16_t>(&value)) {
        const dbus_int16_t wire = *small;
        Allocated(dbus_message_iter_append_basic(&to, DBUS_TYPE_INT16, &wire) != 0);
    } else if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) {
        const dbus_int32_t wire = *number;
        Allocated(dbus_message_iter_append_basic(&to, DBUS_TYPE_INT32, &wire) != 0);
    } else {
        const std::string& text = std::get<std::string>(value);
        // The library ends the program on a string that is not UTF-8.
        assert(IsBusText(text));
        // For strings the library takes the address of a char pointer, not the characters
        // themselves.
        const char* wire = text.c_str();
        Allocated(dbus_message_iter_append_basic(&to, DBUS_TYPE_STRING, &wire) != 0);
    }
}

std::optional<BusValue> ReadFrom(DBusMessageIter& from)
{
    // Any other argument type, such as an unsigned integer or an array, gives no value.
    switch (dbus_message_iter_get_arg_type(&from)) {
    case DBUS_TYPE_BOOLEAN: {
        dbus_bool_t wire = FALSE;
        dbus_message_iter_get_basic(&from, &wire);
        return BusValue(wire != FALSE);
    }
    case DBUS_TYPE_INT16: {
        dbus_int16_t wire = 0;
        dbus_message_iter_get_basic(&from, &wire);
        return BusValue(static_cast<std::int16_t>(wire));
    }
    case DBUS_TYPE_INT32: {
        dbus_int32_t wire = 0;
        dbus_message_iter_get_basic(&from, &wire);
        return BusValue(static_cast<std::int32_t>(wire));
    }
    case DBUS_TYPE_STRING: {
        const char* wire = nullptr;
        dbus_message_iter_get_basic(&from, &wire);
        // The text is copied because the library's pointer lives only as long as the message.
        return BusValue(std::string(wire));
    }
    default: return std::nullopt;
    }
}

}  // namespace

bool IsBusText(const std::string& text)
{
    // A string with an embedded NUL is refused, since c_str would cut it there and the validation
    // would see only the first part.
    return text.find('\0') == std::string::npos && dbus_validate_utf8(text.c_str(), nullptr) != FALSE;
}

void BusMessage::Unref::operator()(DBusMessage* message) const { dbus_message_unref(message); }

BusMessage::BusMessage(DBusMessage* message) : m_message(message) { assert(message != nullptr); }

BusMessage BusMessage::MethodCall(std::string_view service, std::string_view object, std::string_view interface,
                                  std::string_view member)
{
    // Each view is turned into a std::string to give the library NUL-terminated text.
    return BusMessage(Allocated(dbus_message_new_method_call(std::string(service).c_str(), std::string(object).c_str(),
                                                             std::string(interface).c_str(),
                                                             std::string(member).c_str())));
}

BusMessage BusMessage::ErrorReply(const BusMessage& call, const char* name, const char* text)
{
    return BusMessage(Allocated(dbus_message_new_error(call.Get(), name, text)));
}

void BusMessage::Append(const BusValue& value)
{
    DBusMessageIter arguments;
    // Appending starts after the arguments already in the message, so repeated Append calls add
    // arguments in call order.
    dbus_message_iter_init_append(Get(), &arguments);
    AppendTo(arguments, value);
}

void BusMessage::AppendVariant(const BusValue& value)
{
    DBusMessageIter arguments;
    DBusMessageIter variant;
    dbus_message_iter_init_append(Get(), &arguments);
    // The variant holds exactly one value, of the signature its BusValue selects. The container
    // must be closed before the message is used again.
    Allocated(dbus_message_iter_open_container(&arguments, DBUS_TYPE_VARIANT, Signature(value), &variant) != 0);
    AppendTo(variant, value);
    Allocated(dbus_message_iter_close_container(&arguments, &variant) != 0);
}

std::optional<BusValue> BusMessage::FirstArgument() const
{
    DBusMessageIter arguments;
    // A message without arguments has no first argument.
    if (dbus_message_iter_init(Get(), &arguments) == FALSE) return std::nullopt;
    // A plain argument is read as it is; a variant is unwrapped one level, and a variant nested
    // inside it gives no value.
    if (dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_VARIANT) return ReadFrom(arguments);
    DBusMessageIter content;
    dbus_message_iter_recurse(&arguments, &content);
    return ReadFrom(content);
}

bool BusMessage::IsError() const { return dbus_message_get_type(Get()) == DBUS_MESSAGE_TYPE_ERROR; }

std::string BusMessage::ErrorName() const
{
    const char* name = IsError() ? dbus_message_get_error_name(Get()) : nullptr;
    // A message that is not an error, or an error without a name, gives an empty string.
    return name != nullptr ? name : "";
}

std::string BusMessage::ErrorText() const
{
    if (!IsError()) return {};
    const std::optional<BusValue> text = FirstArgument();
    // An error whose first argument is missing or not a string gives empty text.
    const std::string* words = text ? std::get_if<std::string>(&*text) : nullptr;
    return words != nullptr ? *words : "";
}

}  // namespace varnel
