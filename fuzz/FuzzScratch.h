// Where a fuzz target keeps the files it writes: a directory of its own process under the temporary
// directory, made on first use and removed when the process exits (libFuzzer ends a timed run with
// exit()), so the test command's runs leave nothing behind. A crash leaves it for whoever looks into
// the crash.
#pragma once

#include "FuzzRequire.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace varnel::fuzz {

class ScratchDirectory {
public:
    ScratchDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnel-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr);
        m_path = pattern;
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The process's scratch directory. Statics that name files in it are made after it, so they are
// destroyed before it is removed.
inline const std::filesystem::path& Scratch()
{
    static const ScratchDirectory directory;
    return directory.Path();
}

inline std::string ScratchFile(std::string_view name) { return (Scratch() / name).string(); }

}  // namespace varnel::fuzz
