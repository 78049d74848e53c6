/*
 * Wraps every file the inner file system opens in a KilledFile, which checks the shared kill flag
 * before each call and sends writes through Admit to be charged against the byte budget. Once
 * Admit cuts a write, the flag is set, and every file call and every file-system call after it
 * fails with the same I/O error, so nothing more reaches the files. Position alone is never
 * refused, as it only reports the inner file's offset.
 */
#include "support/KilledFileSystem.h"

#include <utility>

namespace varnel::test {
namespace {

Error Killed() { return MakeError(Errc::Io, "the program was killed"); }

class KilledFile final : public IFile {
public:
    KilledFile(std::unique_ptr<IFile> inner, std::string path, KilledFileSystem& fs)
        : m_inner(std::move(inner)), m_path(std::move(path)), m_fs(fs)
    {
    }

    Result<std::size_t> Read(std::span<std::byte> buffer) override
    {
        if (m_fs.Refuses()) return Killed();
        return m_inner->Read(buffer);
    }
    Result<void> Write(std::span<const std::byte> data) override
    {
        if (m_fs.Refuses()) return Killed();
        const std::size_t admitted = m_fs.Admit(m_path, data.size());
        // With no room left, a write fails before touching the file; an empty write still goes
        // through.
        if (admitted == 0 && !data.empty()) return Killed();
        if (auto written = m_inner->Write(data.first(admitted)); !written) return written;
        // A cut write puts the admitted prefix into the file and then fails as the kill, since
        // Admit has already set m_killed: with 10 bytes left, a 16-byte write stores 10 bytes and
        // returns the error.
        if (admitted < data.size()) return Killed();
        return {};
    }
    Result<void> Seek(std::uint64_t position) override
    {
        if (m_fs.Refuses()) return Killed();
        return m_inner->Seek(position);
    }
    std::uint64_t Position() const override { return m_inner->Position(); }
    Result<std::uint64_t> Length() const override
    {
        if (m_fs.Refuses()) return Killed();
        return m_inner->Length();
    }
    Result<FileStamp> Stamp() const override
    {
        if (m_fs.Refuses()) return Killed();
        return m_inner->Stamp();
    }
    Result<void> Truncate(std::uint64_t length) override
    {
        if (m_fs.Refuses()) return Killed();
        return m_inner->Truncate(length);
    }
    Result<void> Sync() override
    {
        if (m_fs.Refuses()) return Killed();
        return m_inner->Sync();
    }

private:
    std::unique_ptr<IFile> m_inner;
    std::string m_path;
    KilledFileSystem& m_fs;
};

}  // namespace

void KilledFileSystem::KillAfter(std::uint64_t bytes, std::string path)
{
    m_budget = bytes;
    m_path = std::move(path);
    m_written = 0;
    // Clears the count and any earlier kill, so each KillAfter starts a fresh run.
    m_killed = false;
}

std::size_t KilledFileSystem::Admit(const std::string& path, std::size_t size)
{
    // While a path is set, writes to other files go whole and uncounted.
    if (!m_path.empty() && path != m_path) return size;
    // m_written never passes m_budget, so this cannot wrap: budget 100, written 90, size 16 gives
    // left 10, 10 admitted and the kill set.
    const std::uint64_t left = m_budget - m_written;
    // The cast only happens when left is below size, so it fits in a size_t.
    const std::size_t admitted = size <= left ? size : static_cast<std::size_t>(left);
    m_written += admitted;
    // A write that ends exactly at the budget goes whole; the kill falls on the next one.
    if (admitted < size) m_killed = true;
    return admitted;
}

Result<std::unique_ptr<IFile>> KilledFileSystem::Wrapped(Result<std::unique_ptr<IFile>> file, const std::string& path)
{
    // A failed open passes its error through unwrapped.
    if (!file) return file.GetError();
    return std::unique_ptr<IFile>(std::make_unique<KilledFile>(std::move(*file), path, *this));
}

Result<std::unique_ptr<IFile>> KilledFileSystem::Open(const std::string& path, FileAccess access, FileShare share)
{
    if (m_killed) return Killed();
    return Wrapped(m_inner.Open(path, access, share), path);
}

Result<std::unique_ptr<IFile>> KilledFileSystem::CreateTempBeside(const std::string& target, std::string& path,
                                                                  FilePermissions permissions)
{
    if (m_killed) return Killed();
    auto file = m_inner.CreateTempBeside(target, path, permissions);
    // The inner call fills in `path`, so the wrapper gets the temporary file's real name, which a
    // KillAfter aimed at that file can match.
    return Wrapped(std::move(file), path);
}

Result<std::unique_ptr<IFile>> KilledFileSystem::OpenOrCreateLike(const std::string& path, const std::string& like)
{
    if (m_killed) return Killed();
    return Wrapped(m_inner.OpenOrCreateLike(path, like), path);
}

Result<void> KilledFileSystem::Rename(const std::string& from, const std::string& to)
{
    if (m_killed) return Killed();
    return m_inner.Rename(from, to);
}

Result<void> KilledFileSystem::Exchange(const std::string& first, const std::string& second)
{
    if (m_killed) return Killed();
    return m_inner.Exchange(first, second);
}

Result<void> KilledFileSystem::Remove(const std::string& path)
{
    if (m_killed) return Killed();
    return m_inner.Remove(path);
}

Result<void> KilledFileSystem::SyncDirectoryOf(const std::string& path)
{
    if (m_killed) return Killed();
    return m_inner.SyncDirectoryOf(path);
}

Result<FileStamp> KilledFileSystem::StampOf(const std::string& path) const
{
    if (m_killed) return Killed();
    return m_inner.StampOf(path);
}

Result<void> KilledFileSystem::ClearReadOnly(const std::string& path)
{
    if (m_killed) return Killed();
    return m_inner.ClearReadOnly(path);
}

}  // namespace varnel::test
