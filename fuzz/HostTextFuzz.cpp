// Any bytes as a host text file, read by both line readers and cut by the three field cutters under
// any character rule: never a crash or an over-read, every line within the reader's limit and free of
// line ends, and every field a piece of its line.
#include "FuzzRequire.h"
#include "FuzzScratch.h"

#include "tools/FieldCutters.h"
#include "tools/LineFile.h"
#include "tools/TextImportLineReader.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using varnel::fuzz::Require;

// Made once per process, after the scratch directory it names a file in, so it is destroyed before
// that directory is removed.
const std::string& ScratchPath()
{
    static const std::string path = varnel::fuzz::ScratchFile("host-text-fuzz.txt");
    return path;
}

// The first byte's low two bits pick one of these four rules; the first is the default rule.
const std::array<varnel::CharRule, 4> kRules = {{
    {},
    {varnel::CharRule::LeadBytes::From128, varnel::CodePage::Korean},
    {varnel::CharRule::LeadBytes::From160, varnel::CodePage::TraditionalChinese},
    {varnel::CharRule::LeadBytes::OfCodePage, varnel::CodePage::SimplifiedChinese},
}};

// An empty field passes wherever it points; any other must lie inside the line's own bytes, so a
// cutter that returns a copy or runs past the line fails.
bool Within(std::string_view field, std::string_view line)
{
    return field.empty() || (field.data() >= line.data() && field.data() + field.size() <= line.data() + line.size());
}

void CutLine(std::string_view line, const varnel::CharRule& chars, bool commaMode, std::uint8_t column)
{
    std::vector<std::string_view> fields;
    // When splitting fails, the field list must be left empty.
    if (varnel::SplitFields(line, fields, commaMode, chars))
        for (const std::string_view field : fields) Require(Within(field, line));
    else
        Require(fields.empty());
    for (const char separator : {',', '\t'}) {
        varnel::TokenCursor rest(line);
        std::size_t count = 0;
        while (const auto field = varnel::NextToken(rest, separator, chars)) {
            Require(Within(*field, line) && Within(rest.Rest(), line));
            // A line of n bytes holds at most n separators and so at most n + 1 tokens; a higher
            // count means the cursor stopped moving.
            Require(++count <= line.size() + 1);
        }
    }
    // The second byte doubles as a column: 0x35 gives 5 for the first member and 3 for the second.
    const varnel::FixedColumn fixed{column % 16u, column / 16u};
    Require(Within(varnel::GetFixedField(fixed, line, chars), line));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const varnel::CharRule& chars = kRules[data[0] % kRules.size()];
    const bool commaMode = (data[0] & 0x10) != 0;
    // Second bytes below 16 (0 included) test tiny limits; any other value uses the reader's full
    // line limit.
    const std::size_t maxLength = data[1] < 16 ? data[1] : varnel::TextImportLineReader::kMaxLine;
    {
        // Scoped so the stream is flushed and closed before the file is read back.
        std::ofstream out(ScratchPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data) + 2, static_cast<std::streamsize>(size - 2));
    }

    varnel::CLineFile file(varnel::RealFileSystem());
    Require(static_cast<bool>(file.Open(ScratchPath())));
    std::size_t lines = 0;
    while (const auto line = file.ReadLine()) {
        Require(line->size() <= varnel::CLineFile::kMaxLine && !line->empty());
        Require(line->find_first_of("\r\n") == std::string_view::npos);
        // Lines are never empty, so there can be no more lines than input bytes; more would mean
        // the loop is not ending.
        Require(++lines <= size);
        CutLine(*line, chars, commaMode, data[1]);
    }
    Require(file.GetState() != varnel::CLineFile::State::Reading);

    auto opened = varnel::RealFileSystem().Open(ScratchPath(), varnel::FileAccess::Read);
    Require(static_cast<bool>(opened));
    varnel::TextImportLineReader reader;
    std::string line;
    lines = 0;
    while (reader.ReadLine(*opened.Value(), line, maxLength, chars) == varnel::ImportLineRead::Line) {
        Require(!line.empty() && line.size() <= maxLength);
        // Bytes 0 to 13 other than tab must be gone from a line; the cast keeps bytes of 128 and
        // up passing.
        for (const char c : line) Require(static_cast<std::uint8_t>(c) > 13 || c == '\t');
        Require(++lines <= size);
        CutLine(line, chars, commaMode, data[1]);
    }
    return 0;
}
