// A directory of the process's own under the system's temporary directory (mode 0700, a name no
// other process can guess), removed with everything in it when the object goes.
#pragma once

#include "platform/Result.h"

#include <string>
#include <utility>

namespace varnel {

class PrivateDirectory {
public:
    // `prefix` begins the directory's name ("varnel-batch").
    static Result<PrivateDirectory> Create(const std::string& prefix);

    // Moved out of the Result that makes it; never assigned, so no directory is dropped early.
    PrivateDirectory(PrivateDirectory&& other) noexcept;
    PrivateDirectory& operator=(PrivateDirectory&& other) = delete;
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    ~PrivateDirectory();

    // The directory's path, ending in "/".
    const std::string& GetPath() const { return m_path; }

private:
    explicit PrivateDirectory(std::string path) : m_path(std::move(path)) {}
    void Remove() noexcept;

    std::string m_path;
};

}  // namespace varnel
