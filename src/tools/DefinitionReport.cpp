/*
 * Appends the setup-list lines that text definitions share, each ending in CR LF, to the caller's
 * string.
 */
#include "tools/DefinitionReport.h"

#include "db/text/DisplayText.h"
#include "platform/TextFormat.h"

#include <array>
#include <string_view>

namespace varnel {
namespace {

// The report's own spellings, kept as the reports always printed them.
constexpr std::array<std::string_view, 4> kFormatNames = {"Comma-delimitted", "Tab-delimitted", "SE Asia", "Harvell"};
constexpr std::array<std::string_view, 2> kDescFormatNames = {"Norvik", "Line-by-line"};

}  // namespace

void PrintDefinitionHead(std::string& out, const DefinitionHead& head)
{
    out += FormatText("  Name                                : %s\r\n", head.name.c_str());
    // A definition chosen at run time prints a "File" line in place of its file name.
    if (head.selectAtRunTime) out += "  File                                : Select at run-time\r\n";
    else out += FormatText("  File name                           : %s\r\n", head.file.c_str());
    out += FormatText("  File type                           : %s\r\n", GetDataTypeName(head.fileType).c_str());
    // A format number past the four known names (4 or more) prints no Format line at all, rather
    // than an empty or wrong name.
    if (head.format < kFormatNames.size())
        out += FormatText("  Format                              : %s\r\n",
                          std::string(kFormatNames[head.format]).c_str());
}

void PrintDescFormat(std::string& out, std::uint16_t descFormat)
{
    // Only values 0 and 1 have a name; any other value adds nothing.
    if (descFormat < kDescFormatNames.size())
        out += FormatText("  Desc. text format                   : %s\r\n",
                          std::string(kDescFormatNames[descFormat]).c_str());
}

void PrintYesNo(std::string& out, const char* label, bool yes)
{
    // The label is appended as given, so its padding and colon must already be in it.
    out += label;
    out += GetYesNoText(yes);
    out += "\r\n";
}

}  // namespace varnel
