/*
 * Enter records the working directory, creates the target with any missing parents and switches
 * into it. The returned scope keeps the recorded path, and its destructor switches back to it. A
 * move empties the source's path, so only the new owner restores.
 */
#include "platform/WorkingDirectoryScope.h"

#include <system_error>
#include <utility>

namespace varnel {

Result<WorkingDirectoryScope> WorkingDirectoryScope::Enter(const std::filesystem::path& directory)
{
    std::error_code error;
    std::filesystem::path previous = std::filesystem::current_path(error);
    // A start folder removed meanwhile has nothing to go back to; the directory is still entered.
    if (error) previous.clear();
    std::filesystem::create_directories(directory, error);
    if (!error) std::filesystem::current_path(directory, error);
    if (error)
        return MakeError(Errc::Io, "cannot make or enter the folder " + directory.string() + ": " + error.message(),
                         error.value());
    return WorkingDirectoryScope(std::move(previous));
}

WorkingDirectoryScope::WorkingDirectoryScope(WorkingDirectoryScope&& other) noexcept
    : m_previous(std::exchange(other.m_previous, {}))
{
}

WorkingDirectoryScope::~WorkingDirectoryScope()
{
    // The path is empty after a move, or when the start folder was gone: there is nothing to
    // restore.
    if (m_previous.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
}

}  // namespace varnel
