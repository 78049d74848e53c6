/*
 * Simulates a disk whose files and folder entries survive a power cut only as far as they were
 * synced. Each file node keeps two copies of its bytes, the ones the running machine sees and the
 * durable ones; the state likewise keeps two name maps. A file's Sync copies its bytes into the
 * durable copy, and SyncDirectoryOf copies one folder's names into the durable map. Both pass
 * through PassSyncPoint, which counts the sync and may instead fail it or cut the power. A cut
 * (CutNow) resets the bytes and names from what was kept, then StartAgain raises m_boot, so every
 * PowerCutFile and PowerCutFileSystem of the earlier run fails its calls from then on. Every
 * public entry point takes the disk's mutex, and the private helpers expect it to be held already.
 */
#include "support/PowerCutFileSystem.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace varnel::test {

namespace {

// The page size used when tearing a write-back in TornBytes.
constexpr std::size_t kPage = 4096;

Error PowerWasCut() { return MakeError(Errc::Io, "the power was cut"); }

Error NotFound(const std::string& path) { return MakeError(Errc::NotFound, "no file \"" + path + "\""); }

// The path with each run of slashes made one, as the kernel reads it.
std::string Normalized(const std::string& path)
{
    // For example, "a//b///c" becomes "a/b/c". A trailing slash is kept, though a run of them
    // becomes one.
    std::string normal;
    for (const char c : path)
        if (c != '/' || normal.empty() || normal.back() != '/') normal += c;
    return normal;
}

std::string FolderOf(const std::string& path)
{
    // For example, "x" gives ".", "/x" gives "/", and "a/b/x" gives "a/b".
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// With no slash, npos + 1 wraps to 0, so the whole path is its own name.
std::string NameIn(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The bytes a torn write-back leaves: the new length, and per page the new bytes or the old.
std::vector<std::uint8_t> TornBytes(const std::vector<std::uint8_t>& now, const std::vector<std::uint8_t>& before,
                                    std::size_t keptPageParity)
{
    // The result has the new length. Pages taken from neither copy stay zero. For example, with
    // now at 10000 bytes, before at 5000 and parity 0: pages 0 and 2 take the new bytes, page 1
    // takes old bytes 4096–4999, and bytes 5000–8191 stay zero.
    std::vector<std::uint8_t> torn(now.size());
    for (std::size_t page = 0; page * kPage < now.size(); ++page) {
        const std::size_t from = page * kPage;
        const std::size_t to = std::min(now.size(), from + kPage);
        if (page % 2 == keptPageParity) {
            std::copy(now.begin() + static_cast<std::ptrdiff_t>(from), now.begin() + static_cast<std::ptrdiff_t>(to),
                      torn.begin() + static_cast<std::ptrdiff_t>(from));
        } else if (from < before.size()) {
            const std::size_t end = std::min(to, before.size());
            std::copy(before.begin() + static_cast<std::ptrdiff_t>(from),
                      before.begin() + static_cast<std::ptrdiff_t>(end),
                      torn.begin() + static_cast<std::ptrdiff_t>(from));
        }
    }
    return torn;
}

}  // namespace

const char* Describe(PowerCut cut)
{
    switch (cut) {
    case PowerCut::Lost: return "nothing unsynced kept";
    case PowerCut::NamesKept: return "the names kept, no unsynced byte";
    case PowerCut::EvenPagesKept: return "the names, lengths and even pages kept";
    case PowerCut::OddPagesKept: return "the names, lengths and odd pages kept";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

// An open file of one run of the machine.
class PowerCutFile final : public IFile {
public:
    // The boot is captured at open, so every later call can tell whether this file belongs to the
    // current run. The disk must outlive the file.
    PowerCutFile(PowerCutDisk& disk, std::uint64_t node, std::string path, bool writable, PowerCutDisk::Lock lock)
        : m_disk(disk), m_boot(disk.m_boot), m_node(node), m_path(std::move(path)), m_writable(writable), m_lock(lock)
    {
    }
    PowerCutFile(const PowerCutFile&) = delete;
    PowerCutFile& operator=(const PowerCutFile&) = delete;

    ~PowerCutFile() override
    {
        const std::lock_guard lock(m_disk.m_mutex);
        // A file left over from an ended run has nothing to release, because StartAgain already
        // cleared every holder count.
        if (m_boot != m_disk.m_boot) return;
        PowerCutDisk::Holders& holders = m_disk.m_holders[m_node];
        switch (m_lock) {
        case PowerCutDisk::Lock::None: break;
        case PowerCutDisk::Lock::DenyWriteReader: --holders.denyWriteReaders; break;
        case PowerCutDisk::Lock::DenyWriteWriter: --holders.denyWriteWriters; break;
        case PowerCutDisk::Lock::SaveMark: --holders.saveMarks; break;
        }
    }

    Result<std::size_t> Read(std::span<std::byte> buffer) override
    {
        const std::lock_guard lock(m_disk.m_mutex);
        if (m_boot != m_disk.m_boot) return PowerWasCut();
        const std::vector<std::uint8_t>& bytes = Node().bytes;
        // Reading at or past the end gives 0 bytes. For example, with length 10, position 15 and a
        // 4-byte buffer: from is 10, count is 0, and the position stays 15.
        const std::size_t from = std::min<std::uint64_t>(m_position, bytes.size());
        const std::size_t count = std::min(buffer.size(), bytes.size() - from);
        if (count > 0) std::memcpy(buffer.data(), bytes.data() + from, count);
        m_position += count;
        return count;
    }

    Result<void> Write(std::span<const std::byte> data) override
    {
        const std::lock_guard lock(m_disk.m_mutex);
        if (m_boot != m_disk.m_boot) return PowerWasCut();
        if (!m_writable) return MakeError(Errc::Refused, "\"" + m_path + "\" is open for reading only");
        PowerCutDisk::State::Node& node = Node();
        // Writing past the end zero-fills the gap. For example, 3 bytes written at position 100 of
        // an empty file make its length 103, with bytes 0–99 zero.
        const std::size_t end = static_cast<std::size_t>(m_position) + data.size();
        if (node.bytes.size() < end) node.bytes.resize(end);
        if (!data.empty()) std::memcpy(node.bytes.data() + m_position, data.data(), data.size());
        m_position = end;
        // Only the machine's view changes here; nothing becomes durable until Sync.
        m_disk.Touch(node, true);
        return {};
    }

    Result<void> Seek(std::uint64_t position) override
    {
        const std::lock_guard lock(m_disk.m_mutex);
        if (m_boot != m_disk.m_boot) return PowerWasCut();
        // Any position is accepted, even one past the end.
        m_position = position;
        return {};
    }

    // Needs no lock or boot check, because it touches no shared state.
    std::uint64_t Position() const override { return m_position; }

    Result<std::uint64_t> Length() const override
    {
        const std::lock_guard lock(m_disk.m_mutex);
        if (m_boot != m_disk.m_boot) return PowerWasCut();
        return m_disk.m_state.nodes.at(m_node).bytes.size();
    }

    Result<FileStamp> Stamp() const override
    {
        const std::lock_guard lock(m_disk.m_mutex);
        if (m_boot != m_disk.m_boot) return PowerWasCut();
        return m_disk.StampOf(m_node);
    }

    Result<void> Truncate(std::uint64_t length) override
    {
        const std::lock_guard lock(m_disk.m_mutex);
        if (m_boot != m_disk.m_boot) return PowerWasCut();
        if (!m_writable) return MakeError(Errc::Refused, "\"" + m_path + "\" is open for reading only");
        PowerCutDisk::State::Node& node = Node();
        // The position is left where it was, so a later Write may land past the new end.
        node.bytes.resize(static_cast<std::size_t>(length));
        m_disk.Touch(node, true);
        return {};
    }

    Result<void> Sync() override
    {
        const std::lock_guard lock(m_disk.m_mutex);
        if (m_boot != m_disk.m_boot) return PowerWasCut();
        // Counts as one sync point of the current run, and may cut the power instead of syncing.
        switch (m_disk.PassSyncPoint()) {
        case PowerCutDisk::SyncOutcome::Cut: return PowerWasCut();
        case PowerCutDisk::SyncOutcome::Failed: return MakeError(Errc::Io, "Cannot flush \"" + m_path + "\"");
        case PowerCutDisk::SyncOutcome::Synced: break;
        }
        PowerCutDisk::State::Node& node = Node();
        // Makes only this file's bytes durable. Its name becomes durable only through
        // SyncDirectoryOf on its folder.
        node.durable = node.bytes;
        return {};
    }

private:
    PowerCutDisk::State::Node& Node() { return m_disk.m_state.nodes.at(m_node); }

    PowerCutDisk& m_disk;
    std::uint64_t m_boot;
    std::uint64_t m_node;
    std::string m_path;
    bool m_writable;
    PowerCutDisk::Lock m_lock;
    std::uint64_t m_position = 0;
};

void PowerCutDisk::MakeFolder(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    // Adds the folder and every ancestor. For example, "/a/b" adds "/a/b" and "/a". Folders are
    // never taken away by a cut.
    for (std::string folder = Normalized(path); folder != "/" && folder != "."; folder = FolderOf(folder))
        m_state.folders.insert(folder);
}

void PowerCutDisk::CutAt(std::uint64_t n)
{
    const std::lock_guard lock(m_mutex);
    // Each of CutAt and FailAt restarts the count and disarms the other, so at most one sync point
    // is armed.
    m_syncPoints = 0;
    m_cutAt = n;
    m_failAt = 0;
}

void PowerCutDisk::FailAt(std::uint64_t n)
{
    const std::lock_guard lock(m_mutex);
    m_syncPoints = 0;
    m_cutAt = 0;
    m_failAt = n;
}

std::uint64_t PowerCutDisk::SyncPoints() const
{
    const std::lock_guard lock(m_mutex);
    return m_syncPoints;
}

bool PowerCutDisk::WasCut() const
{
    const std::lock_guard lock(m_mutex);
    return m_wasCut;
}

PowerCutDisk::State PowerCutDisk::StateAtCut() const
{
    const std::lock_guard lock(m_mutex);
    return m_stateAtCut;
}

void PowerCutDisk::Cut(PowerCut cut)
{
    const std::lock_guard lock(m_mutex);
    // A cut made here records no StateAtCut; only an armed cut does.
    CutNow(cut);
}

void PowerCutDisk::SyncAll()
{
    const std::lock_guard lock(m_mutex);
    // Makes everything durable without counting a sync point.
    for (auto& [number, node] : m_state.nodes) node.durable = node.bytes;
    m_state.durableNames = m_state.names;
}

PowerCutDisk::State PowerCutDisk::Save() const
{
    const std::lock_guard lock(m_mutex);
    return m_state;
}

std::string PowerCutDisk::Contents() const
{
    const std::lock_guard lock(m_mutex);
    std::string contents;
    // Lists each name with " (read-only) " or a space, the length, a colon, then the raw bytes, in
    // name order.
    for (const auto& [name, node] : m_state.names) {
        const State::Node& file = m_state.nodes.at(node);
        contents += name + (file.readOnly ? " (read-only) " : " ") + std::to_string(file.bytes.size()) + ":";
        contents.append(file.bytes.begin(), file.bytes.end());
    }
    return contents;
}

void PowerCutDisk::Restore(State state)
{
    const std::lock_guard lock(m_mutex);
    // The run starts again with nothing armed. m_tempNames and m_stateAtCut are left as they were.
    m_state = std::move(state);
    m_wasCut = false;
    m_cutAt = 0;
    m_failAt = 0;
    m_syncPoints = 0;
    StartAgain();
}

PowerCutDisk::SyncOutcome PowerCutDisk::PassSyncPoint()
{
    // Points count from 1, so an m_cutAt or m_failAt of 0 never matches.
    const std::uint64_t point = ++m_syncPoints;
    if (point == m_cutAt) {
        // The state just before the cut, so a test can Restore it and cut the same point in
        // another way.
        m_stateAtCut = m_state;
        // An armed cut always keeps nothing that was not synced.
        CutNow(PowerCut::Lost);
        return SyncOutcome::Cut;
    }
    return point == m_failAt ? SyncOutcome::Failed : SyncOutcome::Synced;
}

void PowerCutDisk::CutNow(PowerCut cut)
{
    for (auto& [number, node] : m_state.nodes) {
        switch (cut) {
        case PowerCut::Lost:
        case PowerCut::NamesKept: break;
        // The torn pages become the durable copy, with the old durable bytes supplying the pages
        // that were not kept.
        case PowerCut::EvenPagesKept: node.durable = TornBytes(node.bytes, node.durable, 0); break;
        case PowerCut::OddPagesKept: node.durable = TornBytes(node.bytes, node.durable, 1); break;
        }
        // For Lost and NamesKept, every unsynced byte is dropped. A file never synced comes back
        // empty.
        node.bytes = node.durable;
    }
    // Lost rolls the names back to the durable ones. The other kinds keep the names as they stood,
    // so those become durable.
    if (cut == PowerCut::Lost) m_state.names = m_state.durableNames;
    else m_state.durableNames = m_state.names;
    m_wasCut = true;
    StartAgain();
}

void PowerCutDisk::StartAgain()
{
    // Raising the boot ends the run of every file system and file made before.
    ++m_boot;
    m_holders.clear();
    // Files no name leads to, on the disk or in the machine's view, are gone with the run that held
    // them open.
    std::set<std::uint64_t> named;
    for (const auto& [name, node] : m_state.names) named.insert(node);
    for (const auto& [name, node] : m_state.durableNames) named.insert(node);
    // This also drops removed-but-open files and those from OpenUnnamed.
    std::erase_if(m_state.nodes, [&](const auto& entry) { return !named.contains(entry.first); });
}

std::uint64_t PowerCutDisk::MakeNode()
{
    // Node numbers are never reused within a State, and nextNode travels with it through Save and
    // Restore.
    const std::uint64_t number = m_state.nextNode++;
    Touch(m_state.nodes[number], true);
    return number;
}

void PowerCutDisk::Touch(State::Node& node, bool contents)
{
    // The clock is a counter that advances on every change, so each change gets a strictly later
    // time.
    const FileTime now{.seconds = ++m_state.clock, .nanoseconds = 0};
    // Without a contents change, as for a rename, removal or read-only change, only the change
    // time moves.
    if (contents) node.modified = now;
    node.changed = now;
}

std::uint64_t PowerCutDisk::LinksOf(std::uint64_t node) const
{
    // Counts the names in the machine's view that lead to this node.
    return static_cast<std::uint64_t>(
        std::ranges::count_if(m_state.names, [node](const auto& entry) { return entry.second == node; }));
}

FileStamp PowerCutDisk::StampOf(std::uint64_t node) const
{
    const State::Node& held = m_state.nodes.at(node);
    return FileStamp{.device = 1,
                     .inode = node,
                     .links = LinksOf(node),
                     .length = held.bytes.size(),
                     .modified = held.modified,
                     .changed = held.changed};
}

bool PowerCutDisk::FolderExists(const std::string& folder) const
{
    // Only "/" exists without MakeFolder. Because MakeFolder never adds ".", a path with no slash
    // cannot be created.
    return folder == "/" || m_state.folders.contains(folder);
}

PowerCutFileSystem::PowerCutFileSystem(PowerCutDisk& disk) : m_disk(disk)
{
    const std::lock_guard lock(disk.m_mutex);
    // The run this file system belongs to. A later cut or Restore makes every call fail.
    m_boot = disk.m_boot;
}

Result<void> PowerCutFileSystem::CheckRunning() const
{
    if (m_boot != m_disk.m_boot) return PowerWasCut();
    return {};
}

Result<std::unique_ptr<IFile>> PowerCutFileSystem::OpenNode(std::uint64_t node, const std::string& path, bool writable,
                                                            Lock lock)
{
    PowerCutDisk::Holders& holders = m_disk.m_holders[node];
    // Any save mark or deny-write writer refuses every locking opener, while deny-write readers
    // refuse only deny-write writers. An opener asking for Lock::None is never refused by holders.
    const bool refused = holders.saveMarks > 0 || holders.denyWriteWriters > 0 ||
                         (lock == Lock::DenyWriteWriter && holders.denyWriteReaders > 0);
    if (lock != Lock::None && refused) return MakeError(Errc::Refused, "\"" + path + "\" is in use by another program");
    if (writable && m_disk.m_state.nodes.at(node).readOnly)
        return MakeError(Errc::Refused, "\"" + path + "\" may not be written");
    // Released by ~PowerCutFile, provided no cut came in between.
    switch (lock) {
    case Lock::None: break;
    case Lock::DenyWriteReader: ++holders.denyWriteReaders; break;
    case Lock::DenyWriteWriter: ++holders.denyWriteWriters; break;
    case Lock::SaveMark: ++holders.saveMarks; break;
    }
    return std::unique_ptr<IFile>(std::make_unique<PowerCutFile>(m_disk, node, path, writable, lock));
}

Result<std::unique_ptr<IFile>> PowerCutFileSystem::Open(const std::string& path, FileAccess access, FileShare share)
{
    const std::lock_guard guard(m_disk.m_mutex);
    if (auto running = CheckRunning(); !running) return running.GetError();
    const std::string name = Normalized(path);
    const bool writable = access != FileAccess::Read;
    // DenyNone takes no lock; any other share takes the writer or reader deny-write lock.
    const Lock lock = share == FileShare::DenyNone ? Lock::None
                      : writable                   ? Lock::DenyWriteWriter
                                                   : Lock::DenyWriteReader;
    auto& names = m_disk.m_state.names;
    auto found = names.find(name);
    if (found == names.end()) {
        // Read and ReadWrite need an existing name; the other access kinds make a new file if its
        // folder exists.
        if (access == FileAccess::Read || access == FileAccess::ReadWrite) return NotFound(name);
        if (!m_disk.FolderExists(FolderOf(name))) return NotFound(FolderOf(name));
        // A fresh node has no holders and is not read-only, so the OpenNode that follows succeeds
        // for it.
        found = names.emplace(name, m_disk.MakeNode()).first;
    }
    auto opened = OpenNode(found->second, name, writable, lock);
    // Cut only once the lock is held: a refused opener must not destroy the holder's file.
    if (opened && access == FileAccess::Create) {
        PowerCutDisk::State::Node& node = m_disk.m_state.nodes.at(found->second);
        // Create empties a file that already existed.
        node.bytes.clear();
        m_disk.Touch(node, true);
    }
    return opened;
}

Result<std::unique_ptr<IFile>> PowerCutFileSystem::CreateTempBeside(const std::string& target, std::string& path,
                                                                    FilePermissions /*permissions*/)
{
    const std::lock_guard guard(m_disk.m_mutex);
    if (auto running = CheckRunning(); !running) return running.GetError();
    const std::string normal = Normalized(target);
    if (!m_disk.FolderExists(FolderOf(normal))) return NotFound(FolderOf(normal));
    std::string name;
    do {
        // Six letters and digits, as the real file system's random ones.
        std::string letters = std::to_string(++m_disk.m_tempNames);
        // For example, counter 7 beside "d" gives "d.tmpTTTTT7". From seven digits on, no 'T' is
        // added. The counter never restarts, not even on Restore.
        name = normal + ".tmp" + std::string(6 - std::min<std::size_t>(6, letters.size()), 'T') + letters;
    } while (m_disk.m_state.names.contains(name));
    const std::uint64_t node = m_disk.MakeNode();
    m_disk.m_state.names.emplace(name, node);
    path = name;
    // The save mark keeps deny-write openers and RemoveStaleTempsBeside away from the file.
    return OpenNode(node, name, true, Lock::SaveMark);
}

Result<std::unique_ptr<IFile>> PowerCutFileSystem::OpenOrCreateLike(const std::string& path, const std::string& like)
{
    {
        const std::lock_guard guard(m_disk.m_mutex);
        if (auto running = CheckRunning(); !running) return running.GetError();
        // `like` is only checked for existence. The lock is released before Open, which checks the
        // run again.
        if (!m_disk.m_state.names.contains(Normalized(like))) return NotFound(like);
    }
    // OpenAlways is writable, so DenyWrite takes the writer lock here.
    return Open(path, FileAccess::OpenAlways, FileShare::DenyWrite);
}

Result<void> PowerCutFileSystem::Rename(const std::string& from, const std::string& to)
{
    const std::lock_guard guard(m_disk.m_mutex);
    if (auto running = CheckRunning(); !running) return running;
    auto& names = m_disk.m_state.names;
    const std::string source = Normalized(from);
    const std::string target = Normalized(to);
    const auto found = names.find(source);
    if (found == names.end()) return NotFound(source);
    if (!m_disk.FolderExists(FolderOf(target))) return NotFound(FolderOf(target));
    // Renaming a name onto itself succeeds and touches nothing.
    if (source == target) return {};
    const std::uint64_t node = found->second;
    names.erase(found);
    // The replaced file loses its name but stays in nodes, so open handles on it keep working
    // until the next StartAgain drops it.
    if (const auto replaced = names.find(target); replaced != names.end())
        m_disk.Touch(m_disk.m_state.nodes.at(replaced->second), false);
    names[target] = node;
    m_disk.Touch(m_disk.m_state.nodes.at(node), false);
    return {};
}

Result<void> PowerCutFileSystem::Exchange(const std::string& first, const std::string& second)
{
    const std::lock_guard guard(m_disk.m_mutex);
    if (auto running = CheckRunning(); !running) return running;
    auto& names = m_disk.m_state.names;
    const auto one = names.find(Normalized(first));
    const auto other = names.find(Normalized(second));
    if (one == names.end()) return NotFound(first);
    if (other == names.end()) return NotFound(second);
    // Only the nodes behind the two names swap. If both paths name the same file, the swap does
    // nothing, but the file is touched twice.
    std::swap(one->second, other->second);
    m_disk.Touch(m_disk.m_state.nodes.at(one->second), false);
    m_disk.Touch(m_disk.m_state.nodes.at(other->second), false);
    return {};
}

Result<void> PowerCutFileSystem::Remove(const std::string& path)
{
    const std::lock_guard guard(m_disk.m_mutex);
    if (auto running = CheckRunning(); !running) return running;
    auto& names = m_disk.m_state.names;
    const auto found = names.find(Normalized(path));
    if (found == names.end()) return NotFound(path);
    const std::uint64_t node = found->second;
    // Only the name goes; the node stays until StartAgain finds no name leading to it.
    names.erase(found);
    m_disk.Touch(m_disk.m_state.nodes.at(node), false);
    return {};
}

Result<void> PowerCutFileSystem::SyncDirectoryOf(const std::string& path)
{
    const std::lock_guard guard(m_disk.m_mutex);
    if (auto running = CheckRunning(); !running) return running;
    const std::string folder = FolderOf(Normalized(path));
    if (!m_disk.FolderExists(folder)) return NotFound(folder);
    // Counted only once the folder exists, so a missing folder does not use up a sync point.
    switch (m_disk.PassSyncPoint()) {
    case PowerCutDisk::SyncOutcome::Cut: return PowerWasCut();
    case PowerCutDisk::SyncOutcome::Failed: return MakeError(Errc::Io, "Cannot flush the directory \"" + folder + "\"");
    case PowerCutDisk::SyncOutcome::Synced: break;
    }
    auto& durable = m_disk.m_state.durableNames;
    // Replaces this folder's durable names with its current ones, so creations, renames into it
    // and removals all become durable together. A rename across folders needs both folders synced.
    std::erase_if(durable, [&](const auto& entry) { return FolderOf(entry.first) == folder; });
    for (const auto& [name, node] : m_disk.m_state.names)
        if (FolderOf(name) == folder) durable.emplace(name, node);
    return {};
}

bool PowerCutFileSystem::Exists(const std::string& path) const
{
    const std::lock_guard guard(m_disk.m_mutex);
    const std::string name = Normalized(path);
    // After a cut this reports false rather than an error.
    return CheckRunning() && (m_disk.m_state.names.contains(name) || m_disk.FolderExists(name));
}

Result<FileStamp> PowerCutFileSystem::StampOf(const std::string& path) const
{
    const std::lock_guard guard(m_disk.m_mutex);
    if (auto running = CheckRunning(); !running) return running.GetError();
    const auto found = m_disk.m_state.names.find(Normalized(path));
    if (found == m_disk.m_state.names.end()) return NotFound(path);
    return m_disk.StampOf(found->second);
}

Result<bool> PowerCutFileSystem::IsReadOnly(const std::string& path) const
{
    const std::lock_guard guard(m_disk.m_mutex);
    if (auto running = CheckRunning(); !running) return running.GetError();
    const auto found = m_disk.m_state.names.find(Normalized(path));
    if (found == m_disk.m_state.names.end()) return NotFound(path);
    return m_disk.m_state.nodes.at(found->second).readOnly;
}

Result<void> PowerCutFileSystem::ClearReadOnly(const std::string& path)
{
    const std::lock_guard guard(m_disk.m_mutex);
    if (auto running = CheckRunning(); !running) return running;
    const auto found = m_disk.m_state.names.find(Normalized(path));
    if (found == m_disk.m_state.names.end()) return NotFound(path);
    PowerCutDisk::State::Node& node = m_disk.m_state.nodes.at(found->second);
    node.readOnly = false;
    // The change time moves even when the flag was already clear.
    m_disk.Touch(node, false);
    return {};
}

std::size_t PowerCutFileSystem::RemoveStaleTempsBeside(const std::string& target)
{
    const std::lock_guard guard(m_disk.m_mutex);
    if (!CheckRunning()) return 0;
    const std::string normal = Normalized(target);
    const std::string folder = FolderOf(normal);
    const std::string prefix = NameIn(normal) + ".tmp";
    auto& names = m_disk.m_state.names;
    std::vector<std::string> temps;
    std::vector<std::string> journals;
    for (const auto& [name, node] : names) {
        if (FolderOf(name) != folder) continue;
        const std::string leaf = NameIn(name);
        const std::size_t base = TempFileNameLength(leaf, prefix);
        // A base of 0 means the name is not a temporary file of the target. A base equal to the
        // whole name is a temporary file, and anything shorter is treated as a journal.
        if (base == 0) continue;
        (base == leaf.size() ? temps : journals).push_back(name);
    }
    std::size_t removed = 0;
    for (const std::string& name : temps) {
        const PowerCutDisk::Holders& holders = m_disk.m_holders[names.at(name)];
        // A temporary file held open under any lock is kept. Opens made with Lock::None are not
        // counted, so they do not keep it.
        if (holders.saveMarks + holders.denyWriteReaders + holders.denyWriteWriters > 0) continue;
        names.erase(name);
        ++removed;
    }
    // A journal goes with its temporary file.
    for (const std::string& name : journals) {
        // A journal stays while the name up to its last '-' still exists. Because temporary files
        // were removed first, the journal of one just removed goes too. Only names are erased; the
        // nodes go at the next StartAgain.
        if (names.contains(name.substr(0, name.find_last_of('-')))) continue;
        names.erase(name);
        ++removed;
    }
    return removed;
}

Result<std::unique_ptr<IFile>> PowerCutFileSystem::OpenUnnamed()
{
    const std::lock_guard guard(m_disk.m_mutex);
    if (auto running = CheckRunning(); !running) return running.GetError();
    // The node gets no name, so Exists and Contents never see it. StartAgain drops it at the next
    // cut or Restore.
    const std::uint64_t node = m_disk.MakeNode();
    return OpenNode(node, "(unnamed)", true, Lock::None);
}

}  // namespace varnel::test
