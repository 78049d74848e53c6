#include "db/store/PldJournal.h"

#include "db/store/PendingWrites.h"
#include "db/store/PldDigest.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace varnel {
namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'V', 'R', 'N', 'U', 'N', 'D', 'O', '1'};
constexpr std::size_t kHeaderBytes = 24;
constexpr std::size_t kRunHeaderBytes = 16;
constexpr std::size_t kTrailerBytes = 8;

void AppendLe64(std::vector<std::uint8_t>& bytes, std::uint64_t value)
{
    std::uint8_t word[8];
    StoreLe64(word, value);
    bytes.insert(bytes.end(), std::begin(word), std::end(word));
}

// The bytes of a run of writes that lie below the file's old length: what the run overwrites.
std::uint64_t OverwrittenLength(std::uint64_t offset, std::uint64_t length, std::uint64_t fileLength)
{
    return offset < fileLength ? std::min(length, fileLength - offset) : 0;
}

}  // namespace

Result<PldJournal> PldJournal::Of(const PendingWrites& writes, IFile& file)
{
    PldJournal journal;
    journal.m_lengthBefore = writes.FileLength();
    std::size_t size = kHeaderBytes + kTrailerBytes;
    for (const auto& [offset, run] : writes.GetRuns()) {
        const std::uint64_t overwritten = OverwrittenLength(offset, run.size(), journal.m_lengthBefore);
        if (overwritten == 0) continue;
        journal.m_runs.push_back(Run{.offset = offset, .length = overwritten});
        size += kRunHeaderBytes + static_cast<std::size_t>(overwritten);
    }
    std::vector<std::uint8_t>& bytes = journal.m_bytes;
    bytes.reserve(size);
    bytes.insert(bytes.end(), kMagic.begin(), kMagic.end());
    AppendLe64(bytes, journal.m_lengthBefore);
    AppendLe64(bytes, journal.m_runs.size());
    for (Run& run : journal.m_runs) {
        AppendLe64(bytes, run.offset);
        AppendLe64(bytes, run.length);
        run.at = bytes.size();
        bytes.resize(bytes.size() + static_cast<std::size_t>(run.length));
        if (auto sought = file.Seek(run.offset); !sought) return sought.GetError();
        if (auto read = ReadExact(file, bytes.data() + run.at, static_cast<std::size_t>(run.length)); !read)
            return read.GetError();
    }
    AppendLe64(bytes, PldDigest::OfBytes(bytes));
    return journal;
}

std::optional<PldJournal> PldJournal::Read(std::vector<std::uint8_t> bytes)
{
    if (bytes.size() < kHeaderBytes + kTrailerBytes || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return std::nullopt;
    const std::size_t body = bytes.size() - kTrailerBytes;
    if (LoadLe64(bytes.data() + body) != PldDigest::OfBytes(std::span(bytes).first(body))) return std::nullopt;
    PldJournal journal;
    journal.m_lengthBefore = LoadLe64(bytes.data() + 8);
    const std::uint64_t runs = LoadLe64(bytes.data() + 16);
    std::size_t at = kHeaderBytes;
    for (std::uint64_t n = 0; n < runs; ++n) {
        if (body - at < kRunHeaderBytes) return std::nullopt;
        const Run run{.offset = LoadLe64(bytes.data() + at),
                      .at = at + kRunHeaderBytes,
                      .length = LoadLe64(bytes.data() + at + 8)};
        if (body - run.at < run.length) return std::nullopt;
        at = run.at + static_cast<std::size_t>(run.length);
        journal.m_runs.push_back(run);
    }
    if (at != body) return std::nullopt;
    journal.m_bytes = std::move(bytes);
    return journal;
}

Result<void> PldJournal::Undo(IFile& file) const
{
    for (const Run& run : m_runs) {
        if (auto sought = file.Seek(run.offset); !sought) return sought;
        if (auto written = WriteBytes(file, m_bytes.data() + run.at, static_cast<std::size_t>(run.length)); !written)
            return written;
    }
    if (auto cut = file.Truncate(m_lengthBefore); !cut) return cut;
    return file.Sync();
}

}  // namespace varnel
