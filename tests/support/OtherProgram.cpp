#include "support/OtherProgram.h"

#include "support/TempDir.h"

#include <filesystem>

namespace varnel::test {
namespace {

// Returns once a file written now gets a later modification time than the file has.
void LetFileClockPass(const std::string& path)
{
    const auto last = std::filesystem::last_write_time(path);
    const std::string probe = path + ".clock";
    do WriteWholeFile(probe, "tick");
    while (std::filesystem::last_write_time(probe) <= last);
    std::filesystem::remove(probe);
}

}  // namespace

void ReplaceByRename(const std::string& path, const std::string& bytes)
{
    LetFileClockPass(path);
    const std::string written = path + ".new";
    WriteWholeFile(written, bytes);
    std::filesystem::rename(written, path);
}

void OverwriteInPlace(const std::string& path, const std::string& bytes, KeptTime kept)
{
    LetFileClockPass(path);
    const auto modified = std::filesystem::last_write_time(path);
    WriteWholeFile(path, bytes);
    if (kept == KeptTime::Modified) std::filesystem::last_write_time(path, modified);
}

}  // namespace varnel::test
