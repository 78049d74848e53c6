// Text viewers outside the program, for tests: the environment that picks one, set for a test's
// lifetime, and viewer programs that note what they were given.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnel::test {

// Environment variables set (to a value) or unset (none) until the object goes, then put back.
class ScopedEnvironment {
public:
    using Variable = std::pair<const char*, std::optional<std::string>>;
    explicit ScopedEnvironment(std::initializer_list<Variable> variables);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// A viewer program `name` in `directory` that notes its argument count and first argument ("1|<path>")
// beside itself and ends with `status`. It needs no program from the PATH, which tests take away.
std::string WriteNotingViewer(const std::string& directory, const std::string& name, int status = 0);
// Whether the viewer has noted a start.
bool HasNoted(const std::string& viewer);
// What the viewer noted, waiting a bounded time for it to run; empty when it did not.
std::string WaitForNote(const std::string& viewer);

}  // namespace varnel::test
