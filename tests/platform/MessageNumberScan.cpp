/*
 * Scans C++ source text for message numbers and for the constants that name them. CodeOnly blanks
 * comments and the contents of string and character literals while keeping every offset and
 * newline, so lines reported from its output match the source. AddMessageParameters records, per
 * function name, which parameter positions take a MessageId. MessageNumbersUsed and
 * MessageNamesPassed use that map to read the arguments of calls, finding literal numbers or
 * names. PassedNames holds those names in the forms MessageConstantsNamed compares against when it
 * decides which constants declared from literals count as message numbers.
 */
#include "MessageNumberScan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <regex>

namespace varnel::test {
namespace {

// Digits count too, so a name may hold them; callers reject runs that start with one.
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Words that may stand before a '(' without naming a function.
bool IsKeyword(std::string_view word)
{
    static constexpr std::array<std::string_view, 9> kKeywords{"if",     "for",      "while",       "switch", "return",
                                                               "sizeof", "decltype", "static_cast", "catch"};
    return std::ranges::find(kKeywords, word) != kKeywords.end();
}

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A decimal literal, its suffix allowed; 0 when the text is anything else.
MessageId LiteralNumber(std::string_view text)
{
    // Examples: " 42u " gives 42. "0x10" stops at "x10", which is not a suffix, and gives 0. An
    // empty text has no digits and gives 0.
    text = Trimmed(text);
    const auto digits = std::min(text.find_first_not_of("0123456789"), text.size());
    if (digits == 0 || text.substr(digits).find_first_not_of("uUlL") != std::string_view::npos) return 0;
    return static_cast<MessageId>(std::stoul(std::string(text.substr(0, digits))));
}

// The function name and parameter position of the MessageId at `at`, when it declares a parameter: walks
// back to the unmatched '(' of its list, counting the commas between; a '<' first (a template argument),
// a '{', '[' or ';' (no list) or a keyword before the '(' means none.
bool FindParameter(std::string_view code, std::size_t at, std::string& name, std::size_t& position)
{
    // Example: in "void Show(int a, MessageId id)" the walk back from MessageId meets one comma at
    // depth zero and then the open '(', giving "Show" and position 1.
    int parens = 0;
    int angles = 0;
    int braces = 0;
    int squares = 0;
    position = 0;
    for (std::size_t i = at; i-- > 0;) {
        const bool outside = parens == 0 && angles == 0 && braces == 0 && squares == 0;
        switch (code[i]) {
        case ')': ++parens; break;
        case ']': ++squares; break;
        case '}': ++braces; break;
        case '>':
            // A '>' after '-' is the arrow operator, not the end of a template argument list.
            if (i == 0 || code[i - 1] != '-') ++angles;
            break;
        case '(':
            if (parens == 0) {
                std::size_t end = i;
                while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1])) != 0) --end;
                std::size_t begin = end;
                while (begin > 0 && IsIdentifierChar(code[begin - 1])) --begin;
                name = code.substr(begin, end - begin);
                // A name starting with a digit is a number before a parenthesis, not a function.
                return !name.empty() && !IsKeyword(name) && std::isdigit(static_cast<unsigned char>(name[0])) == 0;
            }
            --parens;
            break;
        case '[':
            if (squares == 0) return false;
            --squares;
            break;
        case '{':
            if (braces == 0) return false;
            --braces;
            break;
        case '<':
            if (angles == 0) return false;
            --angles;
            break;
        case ';':
            if (outside) return false;
            break;
        case ',':
            // Commas inside nested brackets, such as those of a default argument's call, do not
            // move the position.
            if (outside) ++position;
            break;
        default: break;
        }
    }
    return false;
}

// The arguments of the call whose '(' is just before `from`, split at its own commas.
std::vector<std::string_view> Arguments(std::string_view code, std::size_t from)
{
    std::vector<std::string_view> arguments;
    int depth = 0;
    std::size_t begin = from;
    for (std::size_t i = from; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (c == ')' || (c == ',' && depth == 0)) {
            arguments.push_back(code.substr(begin, i - begin));
            if (c == ')') return arguments;
            begin = i + 1;
        }
    }
    // Without the closing ')', the text after the last comma is not returned.
    return arguments;
}

// Maps an offset in the code to its line number from 1, using the offsets of the code's newlines.
class LineIndex {
public:
    explicit LineIndex(std::string_view code)
    {
        for (std::size_t i = 0; i < code.size(); ++i)
            if (code[i] == '\n') m_ends.push_back(i);
    }
    std::size_t LineOf(std::size_t offset) const
    {
        return static_cast<std::size_t>(std::ranges::lower_bound(m_ends, offset) - m_ends.begin()) + 1;
    }

private:
    std::vector<std::size_t> m_ends;
};

// Calls visit(line, its number from 1) for each line of `code`.
template <class Visit>
void ForEachLine(std::string_view code, const Visit& visit)
{
    std::size_t lineNo = 0;
    // A final line without a newline is still visited, and a trailing newline adds no empty line;
    // empty code visits nothing.
    for (std::size_t begin = 0; begin < code.size(); ++lineNo) {
        const std::size_t end = std::min(code.find('\n', begin), code.size());
        visit(std::string(code.substr(begin, end - begin)), lineNo + 1);
        begin = end + 1;
    }
}

// The forms read line by line: MessageId constants and arrays, field ranges.
void AddLineForms(std::string_view code, std::vector<MessageUse>& uses)
{
    // Each form must stand on one line. A constant is written "MessageId kX = 12" or "MessageId
    // kX{12}"; names ending in Base are skipped where the match is used.
    static const std::regex constant(R"(\bMessageId\s+(\w+)\s*(?:=|\{)\s*(\d+)\b)");
    // Every number between the braces of a std::array of MessageId is added, up to the first '}'.
    static const std::regex array(R"(array<MessageId,\s*\d+>\s*\w+\s*=?\s*\{([^}]*)\})");
    // A range's end is excluded: FieldRange{10, 13} adds 10, 11 and 12.
    static const std::regex fieldRange(R"(\bFieldRange\s*\w*\s*\{\s*(\d+)\s*,\s*(\d+)\s*\})");
    static const std::regex number(R"(\b\d+\b)");
    const auto each = [](const std::string& line, const std::regex& form, const auto& use) {
        for (std::sregex_iterator it(line.begin(), line.end(), form); it != std::sregex_iterator(); ++it) use(*it);
    };

    ForEachLine(code, [&](const std::string& line, std::size_t lineNo) {
        const auto add = [&](MessageId id) { uses.push_back({id, lineNo}); };
        // A plain substring test skips the regexes on lines that cannot match.
        if (line.find("MessageId") != std::string::npos) {
            each(line, constant, [&](const std::smatch& match) {
                if (!match[1].str().ends_with("Base")) add(static_cast<MessageId>(std::stoul(match[2].str())));
            });
            each(line, array, [&](const std::smatch& match) {
                const std::string list = match[1].str();
                each(list, number, [&](const std::smatch& n) { add(static_cast<MessageId>(std::stoul(n.str()))); });
            });
        }
        if (line.find("FieldRange") != std::string::npos) {
            each(line, fieldRange, [&](const std::smatch& match) {
                const auto past = static_cast<MessageId>(std::stoul(match[2].str()));
                for (auto field = static_cast<MessageId>(std::stoul(match[1].str())); field < past; ++field) add(field);
            });
        }
    });
}

// Calls visit(name, its offset) for each name in `code`, keywords too; a number is none.
template <class Visit>
void ForEachName(std::string_view code, const Visit& visit)
{
    for (std::size_t i = 0; i < code.size();) {
        if (!IsIdentifierChar(code[i])) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < code.size() && IsIdentifierChar(code[i])) ++i;
        // A run starting with a digit is consumed whole, so "12u" yields neither a name nor a
        // separate "u".
        if (std::isdigit(static_cast<unsigned char>(code[begin])) == 0) visit(code.substr(begin, i - begin), begin);
    }
}

// Calls visit(argument) for each argument passed where a function of `parameters` takes a MessageId.
template <class Visit>
void ForEachMessageArgument(std::string_view code, const MessageParameters& parameters, const Visit& visit)
{
    ForEachName(code, [&](std::string_view name, std::size_t at) {
        const auto found = parameters.find(name);
        std::size_t open = at + name.size();
        while (open < code.size() && std::isspace(static_cast<unsigned char>(code[open])) != 0) ++open;
        // Only a known name followed, past blanks, by '(' is read as a call. The function's
        // declaration also matches, but its arguments, such as "MessageId id", are neither
        // literals nor names.
        if (found == parameters.end() || open == code.size() || code[open] != '(') return;
        const std::vector<std::string_view> arguments = Arguments(code, open + 1);
        // A position past the call's arguments, as where a defaulted argument is left out, is
        // skipped.
        for (const std::size_t position : found->second)
            if (position < arguments.size()) visit(Trimmed(arguments[position]));
    });
}

// A word a constant's declaration may begin with: a specifier or the first word of its type.
bool StartsDeclaration(std::string_view word)
{
    // Every listed word is 3 to 9 characters long, from "int" to "constexpr", so the length test
    // rejects nothing in the list.
    if (word.size() < 3 || word.size() > 9) return false;  // most words, at once
    static constexpr std::array<std::string_view, 13> kWords{"constexpr", "const", "static",   "inline", "MessageId",
                                                             "auto",      "std",   "unsigned", "signed", "int",
                                                             "long",      "short", "size_t"};
    if (std::ranges::find(kWords, word) != kWords.end()) return true;
    // Dropping a leading 'u' lets uint16_t pass the int..._t test just as int16_t does.
    if (word.starts_with('u')) word.remove_prefix(1);
    return word.starts_with("int") && word.ends_with("_t");  // int32_t, uint16_t, ...
}

// The name after the "::" at `at`; "" when something else stands there.
std::string_view NameAfterScope(std::string_view code, std::size_t at)
{
    // Example: at the "::" of "std::uint32_t" the name is "uint32_t".
    if (code.substr(at, 2) != "::") return {};
    const std::size_t begin = at + 2;
    std::size_t end = begin;
    while (end < code.size() && IsIdentifierChar(code[end])) ++end;
    return code.substr(begin, end - begin);
}

// Whether "::" stands just before `at`.
bool AfterScope(std::string_view code, std::size_t at) { return at >= 2 && code.substr(at - 2, 2) == "::"; }

// The name that ends before `at`, past blanks; "" when something else stands there.
std::string_view PreviousWord(std::string_view code, std::size_t at)
{
    std::size_t end = at;
    while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1])) != 0) --end;
    std::size_t begin = end;
    while (begin > 0 && IsIdentifierChar(code[begin - 1])) --begin;
    return code.substr(begin, end - begin);
}

// Specifiers, an integer type (or auto), a const after it and the name, before what sets its value:
// 1 specifiers, 2 type, 3 the const after it, 4 name.
const std::regex& Declaration()
{
    // Example: "static constexpr MessageId kOpen = 12" gives 1 "static constexpr ", 2 "MessageId",
    // 3 unmatched and 4 "kOpen". The lookahead requires '=', '{' or '(' after the name.
    static const std::regex declaration(
        R"(((?:(?:constexpr|const|static|inline)\s+)*))"
        R"((MessageId|auto|(?:std::)?u?int(?:8|16|32|64)_t|(?:std::)?size_t|unsigned(?:\s+(?:int|long|short))?)"
        R"(|signed(?:\s+(?:int|long|short))?|int|long(?:\s+long)?(?:\s+int)?|short)\s+(const\s+)?(\w+)(?=\s*[={(]))");
    return declaration;
}

struct Initialiser {
    MessageId id = 0;
    bool castToMessage = false;  // MessageId{n}, MessageId(n), static_cast<MessageId>(n)
};

// What sets a declarator's value, from just after its name to the ';' or ',' that ends it: a decimal
// literal (digit separators and suffixes allowed), after "=", braced or in parentheses, or cast to
// MessageId; none for anything else.
std::optional<Initialiser> ReadInitialiser(std::string_view declarator)
{
    // The whole text must match. Examples: "= 1'200u" gives 1200; "{MessageId{7}}" gives 7 marked
    // as a cast; "= kBase + 1" gives none.
    static const std::regex value(R"(\s*(?:=\s*)?[{(]?\s*(MessageId\s*[{(]|static_cast\s*<\s*MessageId\s*>\s*\()?\s*)"
                                  R"((\d[\d']*)[uUlL]*\s*[)}]*\s*)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(declarator.begin(), declarator.end(), match, value)) return std::nullopt;
    std::string digits = match[2].str();
    // Digit separators are removed before stoul reads the number.
    std::erase(digits, '\'');
    return Initialiser{static_cast<MessageId>(std::stoul(digits)), match[1].matched};
}

// The text from `from` to the first of `ends` (or the end of `code`).
std::string_view UpTo(std::string_view code, std::size_t from, std::string_view ends)
{
    return code.substr(from, std::min(code.find_first_of(ends, from), code.size()) - from);
}

// A constant found: its name, the enum it belongs to ("" for none), its value, whether it is typed
// MessageId, and where its name stands.
struct Found {
    std::string name;
    std::string owner;
    Initialiser value;
    bool typedAsMessage = false;
    std::size_t at = 0;
};

// Calls add(Found) for each enumerator set from a literal in the enum whose keyword is at `at`.
template <class Add>
void ForEachEnumerator(std::string_view code, std::size_t at, const Add& add)
{
    // The match must begin at the keyword and runs up to the body's '{'; group 1 is the enum's
    // name and group 2 its underlying type.
    static const std::regex head(R"(enum(?:\s+(?:class|struct))?(?:\s+(\w+))?\s*(?::\s*([\w:]+))?\s*\{)");
    const std::string_view rest = code.substr(at);
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(rest.begin(), rest.end(), match, head, std::regex_constants::match_continuous)) return;
    const std::size_t bodyAt = at + static_cast<std::size_t>(match.length());
    // The body ends at the first '}'.
    const std::string_view body = UpTo(code, bodyAt, "}");
    for (std::size_t from = 0; from < body.size();) {
        const std::string_view entry = UpTo(body, from, ",");
        const auto name = std::ranges::find_if(entry, IsIdentifierChar);
        const auto nameEnd = std::find_if_not(name, entry.end(), IsIdentifierChar);
        // Example: in "enum class Msg : MessageId { kA = 3, kB, kC = 5 }" kA and kC are added with
        // owner Msg and typed MessageId; kB has no initialiser and is skipped.
        if (const std::optional<Initialiser> value = ReadInitialiser(std::string_view(nameEnd, entry.end())))
            add(Found{std::string(name, nameEnd), match[1].str(), *value, match[2].str() == "MessageId",
                      bodyAt + from + static_cast<std::size_t>(name - entry.begin())});
        // Steps past the entry and its comma.
        from += entry.size() + 1;
    }
}

}  // namespace

std::string CodeOnly(std::string_view source)
{
    enum class State { Code, LineComment, BlockComment, String, Character };
    // The output is a copy of the same length, and every newline stays, so offsets and line
    // numbers carry over.
    std::string code(source);
    State state = State::Code;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        switch (state) {
        case State::Code:
            // An apostrophe after a digit is a separator, as in 1'000, and opens no character
            // literal.
            if (c == '/' && next == '/') state = State::LineComment;
            else if (c == '/' && next == '*') state = State::BlockComment;
            else if (c == '"') state = State::String;
            else if (c == '\'' && (i == 0 || std::isdigit(static_cast<unsigned char>(source[i - 1])) == 0))
                state = State::Character;  // not a digit separator
            // Blanks the comment's first '/'; its second character is blanked in the comment's
            // state on the next step.
            if (state == State::LineComment || state == State::BlockComment) code[i] = ' ';
            break;
        case State::LineComment:
            if (c == '\n') state = State::Code;
            else code[i] = ' ';
            break;
        case State::BlockComment:
            if (c == '*' && next == '/') {
                code[i] = code[i + 1] = ' ';
                ++i;
                state = State::Code;
            } else if (c != '\n') {
                code[i] = ' ';
            }
            break;
        case State::String:
        case State::Character:
            // An escape and the character after it are blanked together, so \" does not end a
            // string; a backslash before a newline keeps the newline.
            if (c == '\\') {
                code[i] = ' ';
                if (i + 1 < code.size() && next != '\n') code[++i] = ' ';
            } else if (c == (state == State::String ? '"' : '\'')) {
                // The closing quote stays, as the opening one did.
                state = State::Code;
            } else if (c != '\n') {
                code[i] = ' ';
            }
            break;
        }
    }
    return code;
}

void AddMessageParameters(std::string_view code, MessageParameters& positions)
{
    static constexpr std::string_view kType = "MessageId";
    // Example: "void Show(MessageId id)" adds position 0 under "Show".
    for (auto at = code.find(kType); at != std::string_view::npos; at = code.find(kType, at + kType.size())) {
        // Only the whole word counts, so "MessageIds" and "kMessageId" are passed over.
        const bool whole = (at == 0 || !IsIdentifierChar(code[at - 1])) &&
                           (at + kType.size() == code.size() || !IsIdentifierChar(code[at + kType.size()]));
        std::string name;
        std::size_t position = 0;
        if (whole && FindParameter(code, at, name, position)) positions[name].insert(position);
    }
}

std::vector<MessageUse> MessageNumbersUsed(std::string_view code, const MessageParameters& parameters)
{
    std::vector<MessageUse> uses;
    // Line forms come first, then the literal arguments of calls to the recorded functions.
    AddLineForms(code, uses);

    const LineIndex lines(code);
    ForEachMessageArgument(code, parameters, [&](std::string_view argument) {
        // Each argument is a view into code, so its distance from code.data() is its offset.
        if (const MessageId id = LiteralNumber(argument); id != 0)
            uses.push_back({id, lines.LineOf(static_cast<std::size_t>(argument.data() - code.data()))});
    });
    // Zero is dropped: LiteralNumber returns it for non-literals, and a constant or range may hold
    // it too.
    std::erase_if(uses, [](const MessageUse& use) { return use.id == 0; });
    return uses;
}

void PassedNames::Add(std::string_view written)
{
    // Examples: "kX" stores "kX"; "a::Owner::kX" stores "::kX" and "Owner::kX"; "Owner::kX" stores
    // "::kX" and itself.
    const std::size_t scope = written.rfind("::");
    if (scope == std::string_view::npos) {
        m_names.emplace(written);
        return;
    }
    m_names.emplace(written.substr(scope));  // "::kX"
    // For "::kX" the scope is 0 and scope - 1 wraps to npos, so rfind finds the same "::" and "kX"
    // is stored as well.
    const std::size_t ownerScope = written.rfind("::", scope - 1);
    m_names.emplace(written.substr(ownerScope == std::string_view::npos ? 0 : ownerScope + 2));  // "Owner::kX"
}

void PassedNames::Add(const PassedNames& other) { m_names.insert(other.m_names.begin(), other.m_names.end()); }

bool PassedNames::Holds(const std::string& name, const std::string& owner) const
{
    // A constant outside any enum has owner "", so it holds when passed bare or under any
    // qualifier, through the "::kX" entry.
    return m_names.contains(name) || m_names.contains(owner + "::" + name);  // owner "": "::kX", any
}

MessageNames MessageNamesPassed(std::string_view code, const MessageParameters& parameters)
{
    // A name, qualified or not, or either branch of a choice between two.
    static const std::regex named(R"((?:[^?]*\?\s*)?((?:\w+::)*\w+)\s*(?::\s*((?:\w+::)*\w+))?)");
    MessageNames names;
    ForEachMessageArgument(code, parameters, [&](std::string_view argument) {
        std::match_results<std::string_view::const_iterator> match;
        if (!std::regex_match(argument.begin(), argument.end(), match, named)) return;
        // Examples: "kA" gives kA, and "on ? kA : Ns::kB" gives both branches. An expression such
        // as "kA + 1" does not match and gives nothing.
        for (const std::size_t branch : {1U, 2U})
            if (match[branch].matched) names.emplace(match[branch].str());
    });
    return names;
}

std::vector<MessageConstant> MessageConstantsNamed(std::string_view code, const PassedNames& passed)
{
    std::vector<MessageConstant> constants;
    const LineIndex lines(code);
    const auto add = [&](const Found& found) {
        // Zero values and names ending in Base are never taken as message constants.
        if (found.value.id == 0 || found.name.ends_with("Base")) return;
        // A constant counts when it is typed MessageId, cast to it, or passed where a MessageId
        // goes.
        if (found.typedAsMessage || found.value.castToMessage || passed.Holds(found.name, found.owner))
            constants.push_back({found.name, found.value.id, lines.LineOf(found.at)});
    };
    ForEachName(code, [&](std::string_view word, std::size_t at) {
        if (word == "enum") {
            ForEachEnumerator(code, at, add);
            return;
        }
        // A word counts only where a declaration begins. It must not follow another declaration
        // word, so "static constexpr MessageId" is matched once, from "static", and it must not
        // follow "::".
        if (!StartsDeclaration(word) || StartsDeclaration(PreviousWord(code, at)) || AfterScope(code, at)) return;
        // "std" begins a declaration only when its scoped name is an integer type, such as
        // std::uint16_t.
        if (word == "std" && !StartsDeclaration(NameAfterScope(code, at + word.size()))) return;
        // Most declarations set no constant from a number: only those that may are matched.
        const std::string_view statement = UpTo(code, at, ";");
        if (statement.find("const") == std::string_view::npos ||
            statement.find_first_of("123456789") == std::string_view::npos)
            return;
        // The regex sees at most the first 300 characters of the statement.
        const std::string_view rest = statement.substr(0, 300);
        std::match_results<std::string_view::const_iterator> match;
        if (!std::regex_search(rest.begin(), rest.end(), match, Declaration(), std::regex_constants::match_continuous))
            return;
        // "constexpr" contains "const", so it also marks a constant.
        const bool constant = match[1].str().find("const") != std::string::npos || match[3].matched;
        const std::size_t nameAt = at + static_cast<std::size_t>(match.position(4));
        const std::size_t nameEnd = nameAt + static_cast<std::size_t>(match.length(4));
        // The value is read up to ';' or ',', so only the first declarator of a list is read.
        const std::optional<Initialiser> value = ReadInitialiser(UpTo(code, nameEnd, ";,"));
        if (constant && value) add(Found{match[4].str(), "", *value, match[2].str() == "MessageId", nameAt});
    });
    return constants;
}

}  // namespace varnel::test
