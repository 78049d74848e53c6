/*
 * Makes a directory with mkdtemp under std::filesystem's temporary directory and removes it, with
 * everything in it, when the owning object is destroyed. A move hands the path over and empties
 * the source, so only one object removes a given directory.
 */
#include "platform/PrivateDirectory.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include <stdlib.h>

namespace varnel {

Result<PrivateDirectory> PrivateDirectory::Create(const std::string& prefix)
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return MakeError(Errc::NotFound, "no temporary directory: " + error.message());
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        return MakeError(Errc::Io, "cannot make a directory in " + base.string() + ": " + std::strerror(errno));
    return PrivateDirectory(std::string(name.data()) + "/");
}

PrivateDirectory::PrivateDirectory(PrivateDirectory&& other) noexcept : m_path(std::exchange(other.m_path, {})) {}

PrivateDirectory::~PrivateDirectory() { Remove(); }

void PrivateDirectory::Remove() noexcept
{
    // A moved-from object has an empty path and removes nothing.
    if (m_path.empty()) return;
    std::error_code ignored;
    // Failures are ignored, since this runs from a noexcept destructor.
    std::filesystem::remove_all(m_path, ignored);
    m_path.clear();
}

}  // namespace varnel
