// Every message number the sources use has a text in the message tables (the forms of use a scan can
// see are listed in MessageNumberScan.h), and at most one named constant.
#include "MessageNumberScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace varnel::test {
namespace {

std::vector<MessageId> NumbersIn(const std::vector<std::string>& sources)
{
    MessageParameters parameters;
    std::vector<std::string> codes;
    for (const std::string& source : sources) AddMessageParameters(codes.emplace_back(CodeOnly(source)), parameters);
    std::vector<MessageId> numbers;
    for (const std::string& code : codes)
        for (const MessageUse& use : MessageNumbersUsed(code, parameters)) numbers.push_back(use.id);
    std::ranges::sort(numbers);
    return numbers;
}

// Each C++ file under src/, its path there and its code (as CodeOnly gives it).
std::vector<std::pair<std::string, std::string>> SourceCodes()
{
    const std::filesystem::path sources = std::filesystem::path(VARNEL_SOURCE_DIR) / "src";
    std::vector<std::pair<std::string, std::string>> codes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        std::ifstream file(entry.path());
        const std::string source{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        codes.emplace_back(std::filesystem::relative(entry.path(), sources).string(), CodeOnly(source));
    }
    return codes;
}

// The sources as the scan reads them: each file's code, the MessageId parameters of every function
// they declare, and the message constants they name.
class ScannedSources {
public:
    // Read once for the tests that need them.
    static const ScannedSources& Get()
    {
        static const ScannedSources sources;
        return sources;
    }

    const std::vector<std::pair<std::string, std::string>>& Codes() const { return m_codes; }  // file, code
    const MessageParameters& Parameters() const { return m_parameters; }
    // Each named message constant, with its file.
    const std::vector<std::pair<std::string, MessageConstant>>& Constants() const { return m_constants; }

private:
    ScannedSources() : m_codes(SourceCodes())
    {
        for (const auto& [file, code] : m_codes) AddMessageParameters(code, m_parameters);
        std::map<std::string, PassedNames> passed;  // path without extension -> names passed plain
        PassedNames passedQualified;
        for (const auto& [file, code] : m_codes) {
            for (const std::string& name : MessageNamesPassed(code, m_parameters))
                (name.find("::") == std::string::npos ? passed[Stem(file)] : passedQualified).Add(name);
        }
        // A constant may be a name passed in its file or in the other of its header and source, or one
        // passed qualified anywhere. A plain name passed in some other file is another constant of that
        // name ("on", "Ok" stand in many places).
        for (const auto& [file, code] : m_codes) {
            PassedNames around = passedQualified;
            if (const auto local = passed.find(Stem(file)); local != passed.end()) around.Add(local->second);
            for (MessageConstant& constant : MessageConstantsNamed(code, around))
                m_constants.emplace_back(file, std::move(constant));
        }
    }

    static std::string Stem(const std::string& file) { return file.substr(0, file.rfind('.')); }

    std::vector<std::pair<std::string, std::string>> m_codes;
    MessageParameters m_parameters;
    std::vector<std::pair<std::string, MessageConstant>> m_constants;
};

TEST(MessageNumbersTest, TheScanFindsEveryFormOfUse)
{
    const std::pair<std::vector<std::string>, std::vector<MessageId>> cases[] = {
        {{"    static constexpr MessageId kMsgNoName = 61403;"}, {61403}},
        {{"constexpr MessageId kTitle{17557};"}, {17557}},
        {{"    MessageId mode = 16391;     // 16391 unit prices"}, {16391}},
        {{"    static constexpr std::array<MessageId, 4> kColumns{16384, 16397, 17563, 1005};"},
         {1005, 16384, 16397, 17563}},
        {{"inline constexpr FieldRange kPluFieldRange{1000, 1003};"}, {1000, 1001, 1002}},
        {{"    static constexpr MessageId kCaptionBase = 20400;  // + table number"}, {}},
        {{"    MessageId result = 0;", "    MessageId status = RunScaleComms(scales);", "    ShowMessage(kMsgNoName);"},
         {}},
        // A literal where a function declared anywhere in the sources takes a MessageId, its declaration
        // spread over lines, the call too; the same name's other arguments are no messages.
        {{"MessageAnswer ShowMessage(MessageId id, MessageButtons buttons = MessageButtons::Ok);\n"
          "bool MayClose(const std::map<int, int>& edits,\n               MessageId question, int width);",
          "    if (ShowMessage(61260, MessageButtons::YesNo) == MessageAnswer::Yes) return;\n"
          "    return MayClose(Edits(7, 8),\n                    61414, 90);"},
         {61260, 61414}},
        {{"std::string FormatMessage(MessageId id, Args... args);",
          "    return std::string(GetMessageText(17589)) + FormatMessage(17587, Name(3).c_str(), 12);"},
         {17587}},
        // No parameter: a cast, a template argument, a loop variable; comments and texts are not read.
        {{"void Use(std::optional<MessageId> id, int n);\nfor (MessageId id : ids) Add(id);",
          "    Use(static_cast<MessageId>(5), 6);\n    Add(7);\n    Use(8, 9);"},
         {}},
        {{"void Show(MessageId id);", "    // Show(61999);\n    Text(\"Show(61998)\");  /* Show(61997) */"}, {}},
    };
    for (const auto& [sources, expected] : cases) {
        std::ostringstream shown;
        std::ranges::copy(sources, std::ostream_iterator<std::string>(shown, "\n---\n"));
        EXPECT_EQ(NumbersIn(sources), expected) << shown.str();
    }
}

TEST(MessageNumbersTest, TheScanKeepsTheLineOfEachUse)
{
    const std::string code = CodeOnly("void Show(MessageId id);\n/* one\n two */\n    Show(\n        61260);\n");
    MessageParameters parameters;
    AddMessageParameters(code, parameters);
    const std::vector<MessageUse> uses = MessageNumbersUsed(code, parameters);
    ASSERT_EQ(uses.size(), 1U);
    EXPECT_EQ(uses[0].line, 5U);
}

TEST(MessageNumbersTest, TheScanFindsEveryNamedConstant)
{
    // A message constant of another integer type counts once its name is passed as a MessageId.
    const std::string shown = "void ShowMessage(MessageId id, int buttons);\n"
                              "    ShowMessage(Log::kAsked, 1);\n    ShowMessage(ok ? kDone : kFailed, kButtons);\n"
                              "    ShowMessage(x == 1 ? Result::kSecondAsked : Other::kFirstAsked, 1);\n";
    const std::pair<std::string, std::vector<std::pair<std::string, MessageId>>> cases[] = {
        {"    static constexpr MessageId kMsgNoName = 61403;  // \"No name\"", {{"kMsgNoName", 61403}}},
        {"inline constexpr MessageId kTitle{17557};\nconst MessageId kQuestion = 61260;",
         {{"kTitle", 17557}, {"kQuestion", 61260}}},
        {"    static constexpr std::uint32_t kAsked = 31512;\n    static const unsigned kDone(61'246U);\n"
         "constexpr auto kFailed = 90601;\ninline constexpr long kButtons = 3;",
         {{"kAsked", 31512}, {"kDone", 61246}, {"kFailed", 90601}}},
        {"MessageId const kTrailing = 61216;\nconstexpr int kCast = static_cast<MessageId>(61217);\n"
         "constexpr auto kBraced = MessageId{61218};\nconstexpr MessageId kSpread =\n    61219;",
         {{"kTrailing", 61216}, {"kCast", 61217}, {"kBraced", 61218}, {"kSpread", 61219}}},
        // Enumerators: of a MessageId enum, or passed qualified by their own enum (not by another).
        {"enum Asked : MessageId { kFirst = 61220, kSecond = 61221 };\nenum Other { kAsked = 31513, kNone = 7 };\n"
         "enum class Result : std::uint32_t { kFirstAsked = 61222, kSecondAsked = 61223 };",
         {{"kFirst", 61220}, {"kSecond", 61221}, {"kSecondAsked", 61223}}},
        // A variable, a range's base, a copy of another constant, a sum, no message, a comment, a size
        // never passed as a message: none.
        {"    MessageId mode = 16391;\n    static constexpr MessageId kCaptionBase = 20400;\n"
         "    static constexpr MessageId kMsgAlias = kMsgNoName;\nconstexpr MessageId kNext = kCaptionBase + 3;\n"
         "    constexpr MessageId kNone = 0;\n// constexpr MessageId kOld = 61216;\n"
         "constexpr std::size_t kBufferSize = 16384;\nstd::uint32_t kCounter = 31512;",
         {}},
    };
    MessageParameters parameters;
    AddMessageParameters(CodeOnly(shown), parameters);
    const MessageNames written = MessageNamesPassed(CodeOnly(shown), parameters);
    EXPECT_EQ(written, (MessageNames{"Log::kAsked", "Other::kFirstAsked", "Result::kSecondAsked", "kDone", "kFailed"}));
    PassedNames passed;
    for (const std::string& name : written) passed.Add(name);
    for (const auto& [source, expected] : cases) {
        std::vector<std::pair<std::string, MessageId>> named;
        for (const MessageConstant& constant : MessageConstantsNamed(CodeOnly(source), passed))
            named.emplace_back(constant.name, constant.id);
        EXPECT_EQ(named, expected) << source;
    }
    const std::vector<MessageConstant> third =
        MessageConstantsNamed("\n/* one\n */ constexpr MessageId kLate = 61216;", passed);
    ASSERT_EQ(third.size(), 1U);
    EXPECT_EQ(third[0].line, 3U);
}

TEST(MessageNumbersTest, EveryMessageNumberTheSourcesUseHasAText)
{
    const ScannedSources& sources = ScannedSources::Get();
    std::map<MessageId, std::set<std::string>> missing;
    std::size_t uses = 0;
    const auto check = [&](const std::string& file, MessageId id, std::size_t line) {
        ++uses;
        if (GetMessageText(id).empty()) missing[id].insert(file + ":" + std::to_string(line));
    };
    for (const auto& [file, code] : sources.Codes())
        for (const MessageUse& use : MessageNumbersUsed(code, sources.Parameters())) check(file, use.id, use.line);
    for (const auto& [file, constant] : sources.Constants()) check(file, constant.id, constant.line);
    EXPECT_GT(uses, 500U) << "too few message numbers found under " << VARNEL_SOURCE_DIR << "/src";

    std::ostringstream report;
    for (const auto& [id, places] : missing) {
        report << id << ":";
        for (const std::string& place : places) report << " " << place;
        report << "\n";
    }
    EXPECT_TRUE(missing.empty()) << "message numbers without a text:\n" << report.str();
}

// One name for a number, in the lowest library that uses it: a second definition is a copy that can
// drift from the first.
TEST(MessageNumbersTest, EachMessageNumberHasOneNamedConstant)
{
    std::map<MessageId, std::vector<std::string>> definitions;  // number -> "file:line name"
    const ScannedSources& sources = ScannedSources::Get();
    for (const auto& [file, constant] : sources.Constants())
        definitions[constant.id].push_back(file + ":" + std::to_string(constant.line) + " " + constant.name);
    EXPECT_GT(definitions.size(), 500U) << "too few named message constants found";

    std::ostringstream report;
    for (const auto& [id, places] : definitions) {
        if (places.size() < 2) continue;
        report << id << ":";
        for (const std::string& place : places) report << " " << place;
        report << "\n";
    }
    EXPECT_TRUE(report.str().empty()) << "message numbers named more than once:\n" << report.str();
}

}  // namespace
}  // namespace varnel::test
