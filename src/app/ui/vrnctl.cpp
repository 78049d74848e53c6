// vrnctl: calls one member of Varnel's automation interface on the session bus (starting the server
// when the bus knows how) and prints what came back, for scripts and host systems.
//
//   vrnctl <Method> [arguments...]   the result (TRUE, FALSE or the text), then the error code and the
//                                    error text, one to a line
//   vrnctl <Property>                the property's value
//   vrnctl <Property> <value>        sets a writable property (ShowErrors TRUE|FALSE, ErrorCode n)
//   vrnctl --help                    says what each member and its arguments mean (standard output)
//   vrnctl --sale <database> 1|0 <sale>
//                                    what a sale's timer runs: DatabaseOpen, StartSale (1) or EndSale
//                                    (0), DatabaseClose, each printed as a method's call is
//
// Exit status: 0 for TRUE (and for a text or a property read or set), 1 for FALSE, 2 when the call
// could not be made (no bus, no server, an unknown member or arguments that do not fit) or its answer
// could not be written.
//
// It is a plain program on the bus's C library: a Qt one took longer to start than a whole call takes.
#include "app/AutomationMembers.h"
#include "app/ui/BusConnection.h"
#include "platform/SiteDirectory.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {
namespace {

constexpr int kExitTrue = 0;
constexpr int kExitFalse = 1;
constexpr int kExitNoCall = 2;

constexpr std::string_view kPropertiesInterface = "org.freedesktop.DBus.Properties";

using Words = std::vector<std::string>;

int Refuse(const std::string& why)
{
    std::fprintf(stderr, "vrnctl: %s\n", why.c_str());
    return kExitNoCall;
}

constexpr const char* kUsage =
    "usage: vrnctl <Method> [arguments...]\n"
    "       vrnctl <Property> [value]\n"
    "       vrnctl --help\n"
    "       vrnctl --sale <database> 1|0 <sale>\n";

void PrintUsage(std::FILE* out) { std::fputs(kUsage, out); }

// The words of a member's arguments as the help shows them: "<file> <send>".
std::string ArgumentWords(std::string_view names)
{
    std::string words;
    for (std::size_t start = 0; start < names.size();) {
        const std::size_t end = std::min(names.find(' ', start), names.size());
        words += " <" + std::string(names.substr(start, end - start)) + ">";
        start = end + 1;
    }
    return words;
}

void PrintHelp()
{
    PrintUsage(stdout);
    std::printf("\nCalls a member of Varnel's automation interface on the session bus, which starts the\n"
                "automation server when it is not running.\n"
                "A method prints its result (TRUE, FALSE or a text), the error code and the error text,\n"
                "one to a line; a property prints its value, or is set to the value given.\n"
                "Exit status: 0 for TRUE (and a text or a property), 1 for FALSE, 2 when the call could\n"
                "not be made or its answer could not be written.\n"
                "Arguments: a file, name or text is one word (quote it when it holds blanks); a number is\n"
                "a whole number (dataType, format, send and the other switches from -32768 to 32767).\n"
                "--sale opens the database, starts (1) or ends (0) the sale and closes the database again,\n"
                "as a sale's timer does.\n"
                "\nMethods:\n");
    for (const AutomationMethod& method : kAutomationMethods)
        std::printf("  %s%s\n      %s\n", std::string(method.name).c_str(), ArgumentWords(method.argumentNames).c_str(),
                    std::string(method.meaning).c_str());
    std::printf("\nProperties:\n");
    for (const AutomationProperty& property : kAutomationProperties)
        std::printf("  %s%s\n      %s\n", std::string(property.name).c_str(),
                    property.writable ? (property.type == "b" ? " [TRUE|FALSE]" : " [number]") : " (read only)",
                    std::string(property.meaning).c_str());
}

// The word without the blanks around it (a script's variable may bring them along).
std::string_view Trimmed(std::string_view word)
{
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::size_t first = word.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return word.substr(first, word.find_last_not_of(kBlanks) - first + 1);
}

// A decimal whole number, signed or not, within the type's range; none when the word is not one.
template <class Number>
std::optional<Number> WholeNumber(std::string_view word)
{
    word = Trimmed(word);
    if (word.starts_with('+')) {
        word.remove_prefix(1);
        if (word.starts_with('-')) return std::nullopt;
    }
    Number value = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

bool SameLetters(std::string_view word, std::string_view capitals)
{
    return std::ranges::equal(word, capitals, [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a) == b; });
}

// A word as an argument of the D-Bus type; none when it does not fit.
std::optional<BusValue> Argument(char type, const std::string& word)
{
    switch (type) {
    case 's':
        if (!IsBusText(word)) return std::nullopt;
        return BusValue(word);
    case 'n':
        if (const std::optional<std::int16_t> value = WholeNumber<std::int16_t>(word)) return BusValue(*value);
        return std::nullopt;
    case 'i':
        if (const std::optional<std::int32_t> value = WholeNumber<std::int32_t>(word)) return BusValue(*value);
        return std::nullopt;
    case 'b':
        if (SameLetters(word, "TRUE") || word == "1") return BusValue(true);
        if (SameLetters(word, "FALSE") || word == "0") return BusValue(false);
        return std::nullopt;
    default: return std::nullopt;
    }
}

// What a word of the type must be, for the refusal of one that is not.
std::string TypeMeaning(char type)
{
    switch (type) {
    case 's': return "UTF-8 text";
    case 'n': return "a whole number from -32768 to 32767";
    case 'i': return "a whole number from -2147483648 to 2147483647";
    case 'b': return "TRUE, FALSE, 1 or 0";
    default: return "unknown";
    }
}

std::string Shown(const BusValue& value)
{
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "TRUE" : "FALSE";
    if (const std::int16_t* small = std::get_if<std::int16_t>(&value)) return std::to_string(*small);
    if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    return std::get<std::string>(value);
}

BusMessage AutomationCall(std::string_view interface, std::string_view member)
{
    return BusMessage::MethodCall(kAutomationService, kAutomationObject, interface, member);
}

BusMessage PropertyCall(std::string_view member, std::string_view property)
{
    BusMessage call = AutomationCall(kPropertiesInterface, member);
    call.Append(std::string(kAutomationInterface));
    call.Append(std::string(property));
    return call;
}

// The line the launcher or the server gave for a start that failed (the launcher keeps the server's
// standard error in the site directory): the first of the program's own, else the first of any.
// (Read with the C library's streams: the C++ ones would double the program's size and its start.)
std::optional<std::string> StartFailure()
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> log(
        std::fopen((SiteDirectory() + "/automation.log").c_str(), "r"), &std::fclose);
    if (!log) return std::nullopt;
    std::optional<std::string> first;
    std::string line;
    for (int c = 0; c != EOF;) {
        line.clear();
        while ((c = std::fgetc(log.get())) != EOF && c != '\n') line += static_cast<char>(c);
        const std::string_view text = Trimmed(line);
        if (text.starts_with("vrn3")) return std::string(text);
        if (!first && !text.empty()) first = std::string(text);
    }
    return first;
}

int RefuseReply(const BusMessage& reply)
{
    const std::string name = reply.ErrorName();
    const std::string busError = name + ": " + reply.ErrorText();
    // The bus says only that the server's launcher ended; what it wrote says why.
    if (name == "org.freedesktop.DBus.Error.Spawn.ChildExited" || name == "org.freedesktop.DBus.Error.Spawn.ChildSignaled") {
        if (const std::optional<std::string> why = StartFailure())
            return Refuse("the bus could not start the automation server: " + *why + "\n  (" + busError + ")");
    }
    return Refuse(busError);
}

// The value a reply brought; none, after saying so, when it is an error or holds no value.
std::optional<BusValue> Answer(const BusMessage& reply, std::string_view member, int& status)
{
    if (reply.IsError()) {
        status = RefuseReply(reply);
        return std::nullopt;
    }
    std::optional<BusValue> value = reply.FirstArgument();
    if (!value) status = Refuse("the server's answer to " + std::string(member) + " holds no value vrnctl can show");
    return value;
}

int UseProperty(BusConnection& bus, const AutomationProperty& property, const Words& words)
{
    const std::string name(property.name);
    if (words.empty()) {
        int status = kExitTrue;
        const std::optional<BusValue> value = Answer(bus.Call(PropertyCall("Get", name)), name, status);
        if (value) std::printf("%s\n", Shown(*value).c_str());
        return status;
    }
    if (!property.writable) return Refuse(name + " is read only");
    if (words.size() != 1) return Refuse(name + " takes one value");
    const char type = property.type.front();
    const std::optional<BusValue> value = Argument(type, words.front());
    if (!value) return Refuse("\"" + words.front() + "\" is not a value of " + name + " (" + TypeMeaning(type) + ")");
    BusMessage set = PropertyCall("Set", name);
    set.AppendVariant(*value);
    const BusMessage reply = bus.Call(set);
    return reply.IsError() ? RefuseReply(reply) : kExitTrue;
}

int CallMethod(BusConnection& bus, const AutomationMethod& method, const Words& words)
{
    const std::string name(method.name);
    if (words.size() != method.arguments.size())
        return Refuse(name + " takes " + std::to_string(method.arguments.size()) + " argument(s) of the types \"" +
                      std::string(method.arguments) + "\"");
    BusMessage call = AutomationCall(kAutomationInterface, name);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const char type = method.arguments[i];
        const std::optional<BusValue> argument = Argument(type, words[i]);
        if (!argument)
            return Refuse("argument " + std::to_string(i + 1) + " of " + name + ", \"" + words[i] +
                          "\", is not of the type " + type + " (" + TypeMeaning(type) + ")");
        call.Append(*argument);
    }
    int status = kExitTrue;
    const std::optional<BusValue> result = Answer(bus.Call(call), name, status);
    if (!result) return status;

    // The code and the text the call left, read after it as any client of the interface reads them;
    // the two questions go together.
    const bool resultIsText = method.name == "GetErrorMessage";
    BusPendingReply codeReply = bus.Send(PropertyCall("Get", "ErrorCode"));
    std::optional<BusPendingReply> textReply;
    if (!resultIsText) textReply = bus.Send(AutomationCall(kAutomationInterface, "GetErrorMessage"));
    const std::optional<BusValue> code = Answer(codeReply.Wait(), "ErrorCode", status);
    if (!code) return status;
    const std::optional<BusValue> text = resultIsText ? result : Answer(textReply->Wait(), "GetErrorMessage", status);
    if (!text) return status;
    std::printf("%s\n%s\n%s\n", Shown(*result).c_str(), Shown(*code).c_str(), Shown(*text).c_str());
    const bool* flag = std::get_if<bool>(&*result);
    return flag != nullptr && !*flag ? kExitFalse : kExitTrue;
}

// A sale's timer: the sale started or ended in its database, which is closed again; the first
// failure's status.
int RunSale(BusConnection& bus, const Words& words)
{
    if (words.size() != 3 || (words[1] != "1" && words[1] != "0")) return Refuse("--sale takes <database> 1|0 <sale>");
    const auto method = [](std::string_view name) { return *FindAutomationMethod(name); };
    if (const int opened = CallMethod(bus, method("DatabaseOpen"), {words[0]}); opened != kExitTrue) return opened;
    const int ran = CallMethod(bus, method(words[1] == "1" ? "StartSale" : "EndSale"), {words[2]});
    const int closed = CallMethod(bus, method("DatabaseClose"), {});
    return ran != kExitTrue ? ran : closed;
}

int Run(const Words& words)
{
    if (!words.empty() && (words.front() == "--help" || words.front() == "-h")) {
        PrintHelp();
        return kExitTrue;
    }
    if (words.empty()) {
        PrintUsage(stderr);
        return kExitNoCall;
    }
    Result<BusConnection> bus = BusConnection::Session();
    if (!bus) return Refuse("no session bus: " + bus.GetError().message);
    const Words rest(words.begin() + 1, words.end());
    if (words.front() == "--sale") return RunSale(*bus, rest);
    if (const auto method = FindAutomationMethod(words.front())) return CallMethod(*bus, *method, rest);
    if (const auto property = FindAutomationProperty(words.front())) return UseProperty(*bus, *property, rest);
    PrintUsage(stderr);
    return Refuse(words.front() + " is not a member of the automation interface (vrnctl --help lists them)");
}

}  // namespace
}  // namespace varnel

int main(int argc, char** argv)
{
    // What cannot be had (memory, above all) ends the call with its reason, not with an abort.
    try {
        const int status = varnel::Run(varnel::Words(argv + 1, argv + argc));
        // A script takes the answer from the standard output: one that could not be written there (a
        // full disk) is no answer, whatever the call did.
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
            return varnel::Refuse(std::string("the answer could not be written to the standard output: ") +
                                  std::strerror(errno));
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vrnctl: %s\n", error.what());
        return varnel::kExitNoCall;
    }
}
