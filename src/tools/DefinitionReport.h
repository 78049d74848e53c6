// The lines that the text import and export definitions' blocks of the setup list share.
#pragma once

#include <cstdint>
#include <string>

namespace varnel {

struct DefinitionHead {
    const std::string& name;
    bool selectAtRunTime;
    const std::string& file;
    std::uint16_t fileType;  // a data type, named by its caption
    std::uint16_t format;    // formats 4 and 5 print no line
};

// Name, file, file type and format lines.
void PrintDefinitionHead(std::string& out, const DefinitionHead& head);
// The description text format line (formats 0 and 1; none for others).
void PrintDescFormat(std::string& out, std::uint16_t descFormat);
// One "  <label>: Yes|No" line; `label` holds its own padding and colon.
void PrintYesNo(std::string& out, const char* label, bool yes);

}  // namespace varnel
