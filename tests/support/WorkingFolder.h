// The process's working directory set to a folder for as long as the object lives, so that a file that
// a relative path names lands in a test's own folder; the directory before is set back at the end.
#pragma once

#include <filesystem>
#include <string>

namespace varnel::test {

class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(m_previous); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

}  // namespace varnel::test
