// The ".mdb" store's counterpart of FaultInjectingFileSystem: while one of these lives, every SQLite
// connection opened without a VFS of its own goes through it, and it fails the Nth file call (open,
// read, write, truncate, sync or delete) with an I/O error, once or from then on. The fault loops walk
// n = 1, 2, ... over an operation, as SQLite's own I/O error tests do. The connections opened through
// it use it until they close, so it must outlive them; it passes its calls to the default it found (a
// disk in memory, say), which must outlive it in turn, or to what that passes them to when it is
// another failing one. Unarmed, it counts the syncs.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

struct sqlite3_vfs;

namespace varnel::test {

class FailingSqliteVfs {
public:
    FailingSqliteVfs();
    ~FailingSqliteVfs();
    FailingSqliteVfs(const FailingSqliteVfs&) = delete;
    FailingSqliteVfs& operator=(const FailingSqliteVfs&) = delete;

    // Fails call number `n` (counted from the next call, 1-based); with `persistent` every call after
    // it fails too. 0 disarms.
    void FailAt(std::uint64_t n, bool persistent = false);
    std::uint64_t Calls() const { return m_calls; }
    bool Fired() const { return m_fired; }
    // The syncs made through it (a file's, and a directory's with a delete that asks for one).
    std::uint64_t Syncs() const { return m_syncs; }
    void NoteSync() { ++m_syncs; }

    // Counts a call; true when this one is to fail.
    bool NextCallFails();

private:
    struct Registration;
    std::unique_ptr<Registration> m_registration;
    std::atomic<std::uint64_t> m_calls = 0;
    std::atomic<std::uint64_t> m_failAt = 0;
    std::atomic<bool> m_persistent = false;
    std::atomic<bool> m_fired = false;
    std::atomic<std::uint64_t> m_syncs = 0;
};

}  // namespace varnel::test
