/*
 * Provides test helpers for an outside viewer program. ScopedEnvironment saves each named
 * variable's old value or its absence before setting or unsetting it, and its destructor puts
 * those back. WriteNotingViewer writes an executable shell script that records its argument count
 * and first argument in a file beside it ending in .seen. HasNoted checks for that file, and
 * WaitForNote polls it every 10 ms before reading it.
 */
#include "support/ViewerPrograms.h"

#include "support/TempDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace varnel::test {
namespace {

std::string NoteOf(const std::string& viewer) { return viewer + ".seen"; }

}  // namespace

ScopedEnvironment::ScopedEnvironment(std::initializer_list<Variable> variables)
{
    for (const auto& [name, value] : variables) {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
}

ScopedEnvironment::~ScopedEnvironment()
{
    for (const auto& [name, value] : m_saved) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
}

std::string WriteNotingViewer(const std::string& directory, const std::string& name, int status)
{
    const std::string viewer = directory + "/" + name;
    const std::string note = NoteOf(viewer);
    // The note is written to a .part file and then renamed into place, so a poll never reads it
    // half written; for example, one argument "/tmp/a.txt" yields "1|/tmp/a.txt".
    WriteWholeFile(viewer, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + note + ".part' && /bin/mv '" + note +
                               ".part' '" + note + "'\nexit " + std::to_string(status) + "\n");
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    return viewer;
}

bool HasNoted(const std::string& viewer) { return std::filesystem::exists(NoteOf(viewer)); }

std::string WaitForNote(const std::string& viewer)
{
    // The bound only ends a wait for a viewer that never starts: a busy machine may take seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!HasNoted(viewer) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return HasNoted(viewer) ? ReadWholeFile(NoteOf(viewer)) : std::string();
}

}  // namespace varnel::test
