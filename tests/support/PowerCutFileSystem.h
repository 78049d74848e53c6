// A disk in memory that a power cut hurts as a real one may be hurt: what a file was written since its
// last sync, and the names made, changed or taken away in a folder since that folder's last sync, are
// not on the disk yet. The disk counts its sync points (every sync of a file or of a folder) and cuts
// the power at a chosen one instead of that sync, as SQLite's crash tests do, or fails that sync. A cut
// ends the machine's run: every call of the program that was running fails from then on, and a new
// PowerCutFileSystem over the disk is the machine started again, finding what the disk kept.
#pragma once

#include "platform/FileSystem.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace varnel::test {

// How much of what was not synced the disk keeps at a cut.
enum class PowerCut {
    Lost,       // nothing: the disk holds what was synced, files and names
    NamesKept,  // the names as they stood, but no byte that was not synced: a file named anew may be empty
    // The names and the files' lengths as they stood, and of the bytes not synced the 4 KiB pages of
    // even (odd) number; the others hold their old bytes, or zeros where the file held none.
    EvenPagesKept,
    OddPagesKept,
};
inline constexpr std::array<PowerCut, 4> kEveryPowerCut = {PowerCut::Lost, PowerCut::NamesKept, PowerCut::EvenPagesKept,
                                                           PowerCut::OddPagesKept};
const char* Describe(PowerCut cut);

class PowerCutDisk {
public:
    // What the disk holds and what the running machine sees of it, to be put back by Restore.
    struct State {
        struct Node {
            std::vector<std::uint8_t> bytes;    // as the machine sees them
            std::vector<std::uint8_t> durable;  // as the disk holds them: at the node's last sync
            bool readOnly = false;
            FileTime modified;
            FileTime changed;
        };
        std::map<std::uint64_t, Node> nodes;
        std::map<std::string, std::uint64_t> names;         // as the machine sees them
        std::map<std::string, std::uint64_t> durableNames;  // as the disk holds them
        std::set<std::string> folders;                      // made by the test, always on the disk
        std::uint64_t nextNode = 1;
        std::int64_t clock = 1;
    };

    PowerCutDisk() = default;
    PowerCutDisk(const PowerCutDisk&) = delete;
    PowerCutDisk& operator=(const PowerCutDisk&) = delete;

    void MakeFolder(const std::string& path);

    // Counts the sync points anew from here; the `n`th one (1-based) cuts the power instead of syncing,
    // the disk keeping nothing unsynced, or fails with an I/O error, making nothing durable. 0 arms
    // nothing.
    void CutAt(std::uint64_t n);
    void FailAt(std::uint64_t n);
    std::uint64_t SyncPoints() const;
    bool WasCut() const;
    // The disk and the machine's view of it right before the armed cut: restored, it can be cut in
    // another way.
    State StateAtCut() const;

    // Cuts the power now.
    void Cut(PowerCut cut);
    // Everything the machine sees, on the disk: as a clean shut-down leaves it.
    void SyncAll();
    State Save() const;
    // What the machine finds on the disk: every name with its file's bytes, as text to compare.
    std::string Contents() const;
    // The disk as it was saved, the machine started again.
    void Restore(State state);

private:
    friend class PowerCutFileSystem;
    friend class PowerCutFile;

    enum class SyncOutcome { Synced, Failed, Cut };
    // What an open file holds of the sharing rules: deny-write locks, and the mark of a save's
    // temporary file, which keeps deny-write openers and the remover of stale temporary files out.
    enum class Lock { None, DenyWriteReader, DenyWriteWriter, SaveMark };
    struct Holders {
        int denyWriteReaders = 0;
        int denyWriteWriters = 0;
        int saveMarks = 0;  // temporary files of saves in progress
        int handles = 0;
    };

    // Everything below with the mutex held.
    SyncOutcome PassSyncPoint();
    void CutNow(PowerCut cut);
    void StartAgain();
    std::uint64_t MakeNode();
    void Touch(State::Node& node, bool contents);
    std::uint64_t LinksOf(std::uint64_t node) const;
    FileStamp StampOf(std::uint64_t node) const;
    bool FolderExists(const std::string& folder) const;

    mutable std::mutex m_mutex;
    State m_state;
    std::map<std::uint64_t, Holders> m_holders;  // of this run of the machine
    std::uint64_t m_boot = 1;
    std::uint64_t m_syncPoints = 0;
    std::uint64_t m_cutAt = 0;
    std::uint64_t m_failAt = 0;
    State m_stateAtCut;
    bool m_wasCut = false;
    std::uint64_t m_tempNames = 0;
};

// One run of the machine over the disk: made once the disk is as the run starts, it fails every call
// once the power was cut (or the disk restored) after that.
class PowerCutFileSystem final : public IFileSystem {
public:
    explicit PowerCutFileSystem(PowerCutDisk& disk);

    Result<std::unique_ptr<IFile>> Open(const std::string& path, FileAccess access, FileShare share) override;
    Result<std::unique_ptr<IFile>> CreateTempBeside(const std::string& target, std::string& path,
                                                    FilePermissions permissions) override;
    Result<std::unique_ptr<IFile>> OpenOrCreateLike(const std::string& path, const std::string& like) override;
    Result<void> Rename(const std::string& from, const std::string& to) override;
    Result<void> Exchange(const std::string& first, const std::string& second) override;
    Result<void> Remove(const std::string& path) override;
    Result<void> SyncDirectoryOf(const std::string& path) override;
    bool Exists(const std::string& path) const override;
    Result<FileStamp> StampOf(const std::string& path) const override;
    Result<bool> IsReadOnly(const std::string& path) const override;
    Result<void> ClearReadOnly(const std::string& path) override;
    std::size_t RemoveStaleTempsBeside(const std::string& target) override;

    // A file without a name, gone once closed (the database engine's temporary files).
    Result<std::unique_ptr<IFile>> OpenUnnamed();

private:
    using Lock = PowerCutDisk::Lock;

    Result<void> CheckRunning() const;
    // With the disk's mutex held.
    Result<std::unique_ptr<IFile>> OpenNode(std::uint64_t node, const std::string& path, bool writable, Lock lock);

    PowerCutDisk& m_disk;
    std::uint64_t m_boot;
};

}  // namespace varnel::test
