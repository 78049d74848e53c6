// The process's working directory moved to a directory, made when absent, while the object lives;
// the one it had before is restored when the object goes.
#pragma once

#include "platform/Result.h"

#include <filesystem>

namespace varnel {

class WorkingDirectoryScope {
public:
    // Fails, naming the directory and why, when the directory cannot be made or entered; the working
    // directory then stays as it was.
    static Result<WorkingDirectoryScope> Enter(const std::filesystem::path& directory);

    WorkingDirectoryScope(WorkingDirectoryScope&& other) noexcept;
    WorkingDirectoryScope& operator=(WorkingDirectoryScope&&) = delete;
    WorkingDirectoryScope(const WorkingDirectoryScope&) = delete;
    WorkingDirectoryScope& operator=(const WorkingDirectoryScope&) = delete;
    ~WorkingDirectoryScope();

private:
    explicit WorkingDirectoryScope(std::filesystem::path previous) : m_previous(std::move(previous)) {}

    std::filesystem::path m_previous;  // empty once moved from
};

}  // namespace varnel
