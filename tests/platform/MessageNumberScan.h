// Finds the message numbers a C++ source uses, for the test that each has a text, and the constants that
// name them, for the test that each has one. A number counts as used when it is named as a MessageId
// constant ("...Base" constants start a range and are none), listed in a std::array of MessageId, passed
// as a literal where a function declared in the sources takes a MessageId, or lies in a FieldRange
// (Field Setup names each field by the text of its number). 0 means no message. Comments and the
// contents of string and character literals are not read.
#pragma once

#include "platform/Messages.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {

// The source with its comments and the insides of its literals blanked, lines kept.
std::string CodeOnly(std::string_view source);

// Function name -> the positions (from 0) of its MessageId parameters, over every declaration in `code`
// (as CodeOnly gives it); merged into `positions`.
using MessageParameters = std::map<std::string, std::set<std::size_t>, std::less<>>;
void AddMessageParameters(std::string_view code, MessageParameters& positions);

// The message numbers `code` uses, each with the line it is on (from 1).
struct MessageUse {
    MessageId id;
    std::size_t line;
};
std::vector<MessageUse> MessageNumbersUsed(std::string_view code, const MessageParameters& parameters);

// The names `code` passes where a function declared in the sources takes a MessageId: each argument
// that is a name, or a choice between two (`ok ? kDone : kFailed` gives both), as it is written
// (`Log::kViewQuestion` keeps its qualification).
using MessageNames = std::set<std::string, std::less<>>;
MessageNames MessageNamesPassed(std::string_view code, const MessageParameters& parameters);

// Names passed as a MessageId (as MessageNamesPassed gives them), for MessageConstantsNamed to look up.
class PassedNames {
public:
    void Add(std::string_view written);
    void Add(const PassedNames& other);
    // Whether the constant `name` of the enum `owner` ("" for none) is among them: by its name alone, or
    // qualified, an enumerator by its own enum, any other constant by anything (the scan does not know
    // its class).
    bool Holds(const std::string& name, const std::string& owner) const;

private:
    std::set<std::string, std::less<>> m_names;  // "kX" passed plain; "::kX" and "Owner::kX" qualified
};

// The named constants `code` (as CodeOnly gives it) defines for a message number. A constant is a const
// or constexpr (static and inline in any order, const before or after the type) of an integer type or
// auto, or an enumerator, set from a decimal literal other than 0: after "=", braced or in parentheses,
// with digit separators and suffixes, or cast to MessageId. It names a message when it is typed
// MessageId (an enum of that type, a cast to it) or when it is `passed`, as a MessageId where the
// constant is seen. "...Base" constants start a range and are none; a variable, or a constant set from
// another constant, is none.
struct MessageConstant {
    std::string name;
    MessageId id;
    std::size_t line;
};
std::vector<MessageConstant> MessageConstantsNamed(std::string_view code, const PassedNames& passed);

}  // namespace varnel::test
