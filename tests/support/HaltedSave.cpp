/*
 * Forks the save into a child process whose file system wraps only the temporary files it creates,
 * so the child halts at their first sync. Two pipes link the processes: the child writes one byte
 * on halts when it stops, and reads one byte from go before it goes on. The parent waits for that
 * byte in the constructor, then either kills and reaps the child or lets it run on and reads its
 * exit status. TempFilesBeside counts the temporary names left beside a target.
 */
#include "support/HaltedSave.h"

#include <csignal>
#include <filesystem>
#include <memory>
#include <span>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

namespace varnel::test {
namespace {

// In the child: tells the test the save halted and waits for leave to go on; a test that went away
// ends the process.
void HaltHere(int halts, int go)
{
    const char halted = 'h';
    char answer = 0;
    // A failed write or an end-of-file read means the test closed its end or is gone, so the child
    // ends with status 3 instead of going on without leave.
    if (::write(halts, &halted, 1) != 1 || ::read(go, &answer, 1) != 1) ::_exit(3);
}

class HaltingFile final : public IFile {
public:
    HaltingFile(std::unique_ptr<IFile> inner, std::function<void()> halt)
        : m_inner(std::move(inner)), m_halt(std::move(halt))
    {
    }
    Result<std::size_t> Read(std::span<std::byte> buffer) override { return m_inner->Read(buffer); }
    Result<void> Write(std::span<const std::byte> data) override { return m_inner->Write(data); }
    Result<void> Seek(std::uint64_t position) override { return m_inner->Seek(position); }
    std::uint64_t Position() const override { return m_inner->Position(); }
    Result<std::uint64_t> Length() const override { return m_inner->Length(); }
    Result<FileStamp> Stamp() const override { return m_inner->Stamp(); }
    Result<void> Truncate(std::uint64_t length) override { return m_inner->Truncate(length); }
    Result<void> Sync() override
    {
        // std::exchange empties m_halt before calling it, so only the first Sync of this file
        // halts; later syncs pass straight through.
        if (m_halt) std::exchange(m_halt, nullptr)();
        return m_inner->Sync();
    }

private:
    std::unique_ptr<IFile> m_inner;
    std::function<void()> m_halt;
};

// The real file system, whose temporary files halt at their first sync.
class HaltingFileSystem final : public IFileSystem {
public:
    explicit HaltingFileSystem(std::function<void()> halt) : m_halt(std::move(halt)) {}

    Result<std::unique_ptr<IFile>> Open(const std::string& path, FileAccess access, FileShare share) override
    {
        return m_real.Open(path, access, share);
    }
    Result<std::unique_ptr<IFile>> CreateTempBeside(const std::string& target, std::string& path,
                                                    FilePermissions permissions) override
    {
        auto file = m_real.CreateTempBeside(target, path, permissions);
        if (!file) return file.GetError();
        // Only files from CreateTempBeside are wrapped; every other call goes to the real file
        // system as it is.
        return std::unique_ptr<IFile>(std::make_unique<HaltingFile>(std::move(*file), m_halt));
    }
    Result<std::unique_ptr<IFile>> OpenOrCreateLike(const std::string& path, const std::string& like) override
    {
        return m_real.OpenOrCreateLike(path, like);
    }
    Result<void> Rename(const std::string& from, const std::string& to) override { return m_real.Rename(from, to); }
    Result<void> Exchange(const std::string& first, const std::string& second) override
    {
        return m_real.Exchange(first, second);
    }
    Result<void> Remove(const std::string& path) override { return m_real.Remove(path); }
    Result<void> SyncDirectoryOf(const std::string& path) override { return m_real.SyncDirectoryOf(path); }
    bool Exists(const std::string& path) const override { return m_real.Exists(path); }
    Result<bool> IsReadOnly(const std::string& path) const override { return m_real.IsReadOnly(path); }
    Result<FileStamp> StampOf(const std::string& path) const override { return m_real.StampOf(path); }
    Result<void> ClearReadOnly(const std::string& path) override { return m_real.ClearReadOnly(path); }
    std::size_t RemoveStaleTempsBeside(const std::string& target) override
    {
        return m_real.RemoveStaleTempsBeside(target);
    }

private:
    IFileSystem& m_real = RealFileSystem();
    std::function<void()> m_halt;
};

}  // namespace

HaltedSave::HaltedSave(const std::function<bool(IFileSystem&)>& save)
{
    int go[2]{-1, -1};
    int halts[2]{-1, -1};
    // When a pipe cannot be made, m_pid stays -1, so Halted is false and Kill and Finish return at
    // once.
    if (::pipe(go) != 0) return;
    if (::pipe(halts) != 0) {
        ::close(go[0]);
        ::close(go[1]);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(go[1]);
        ::close(halts[0]);
        HaltingFileSystem fs([&] { HaltHere(halts[1], go[0]); });
        ::_exit(save(fs) ? 0 : 1);
    }
    ::close(go[0]);
    ::close(halts[1]);
    m_go = go[1];
    m_halts = halts[0];
    char halted = 0;
    // The parent closed its copy of halts[1] above, so if the child ends without halting, its exit
    // closes the last write end and the read returns 0, leaving m_halted false; a failed fork
    // leaves it false too.
    m_halted = m_pid > 0 && ::read(m_halts, &halted, 1) == 1;
}

HaltedSave::~HaltedSave()
{
    Kill();
    // Kill first, so a child still halted is ended and reaped instead of being left in its read of
    // go.
    for (const int fd : {m_go, m_halts})
        if (fd >= 0) ::close(fd);
}

void HaltedSave::Kill()
{
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(std::exchange(m_pid, -1), nullptr, 0);
}

bool HaltedSave::Finish()
{
    if (m_pid <= 0) return false;
    const char go = 'g';
    if (::write(m_go, &go, 1) != 1) return false;
    int status = 0;
    if (::waitpid(std::exchange(m_pid, -1), &status, 0) < 0) return false;
    // True only for a normal exit with status 0; a SIGKILL or the child's status 3 or 1 gives
    // false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::size_t TempFilesBeside(const std::string& target)
{
    const std::filesystem::path path(target);
    // For a target "d/b.pld", every entry of "d" whose name starts with "b.pld.tmp" counts.
    const std::string prefix = path.filename().string() + ".tmp";
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        count += entry.path().filename().string().starts_with(prefix) ? 1 : 0;
    return count;
}

}  // namespace varnel::test
