/*
 * Builds, parses, checks and applies the rollback journal of a ".pld" file. Of reads from the file
 * the old bytes that each pending run will overwrite, then lays them out with the new bytes and
 * both lengths, sealed by a digest. Read parses such bytes again and refuses any that fail the
 * digest or whose runs do not add up. SettleJournal reads the journal, asks Misfit whether the
 * file holds what the change could have left, and only then calls Undo. Each Run's `at` indexes
 * into m_bytes, so the runs are valid only together with those bytes.
 */
#include "db/store/PldJournal.h"

#include "db/store/PendingWrites.h"
#include "db/store/PldDigest.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace varnel {
namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'V', 'R', 'N', 'U', 'N', 'D', 'O', '2'};
// The magic plus three 64-bit fields: 8 + 8 + 8 + 8.
constexpr std::size_t kHeaderBytes = 32;
constexpr std::array<std::uint8_t, 8> kFirstLayoutMagic = {'V', 'R', 'N', 'U', 'N', 'D', 'O', '1'};
constexpr std::size_t kFirstLayoutHeaderBytes = 24;
// A run's offset and length, 8 bytes each.
constexpr std::size_t kRunHeaderBytes = 16;
constexpr std::size_t kTrailerBytes = 8;
// What a power cut keeps or loses of a file's bytes written since its last sync: whole pages.
constexpr std::uint64_t kPage = 4096;

void AppendLe64(std::vector<std::uint8_t>& bytes, std::uint64_t value)
{
    std::uint8_t word[8];
    StoreLe64(word, value);
    bytes.insert(bytes.end(), std::begin(word), std::end(word));
}

// The bytes of a run of writes that lie below the file's old length: what the run overwrites.
std::uint64_t OverwrittenLength(std::uint64_t offset, std::uint64_t length, std::uint64_t fileLength)
{
    // For example, offset 4000, length 200 and file length 4096 give 96; offset 5000 gives 0.
    return offset < fileLength ? std::min(length, fileLength - offset) : 0;
}

// Whether the bytes begin with `magic`, have room for a header of `headerBytes`, and end in the digest
// of every byte before it.
bool IsWhole(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic, std::size_t headerBytes)
{
    // The size check comes first, so comparing the 8 magic bytes and loading the trailer both stay
    // inside the span.
    if (bytes.size() < headerBytes + kTrailerBytes || !std::equal(magic.begin(), magic.end(), bytes.begin()))
        return false;
    const std::size_t body = bytes.size() - kTrailerBytes;
    // The digest covers the magic and header as well as the runs.
    return LoadLe64(bytes.data() + body) == PldDigest::OfBytes(bytes.first(body));
}

}  // namespace

Result<PldJournal> PldJournal::Of(const PendingWrites& writes, IFile& file)
{
    PldJournal journal;
    journal.m_lengthBefore = writes.FileLength();
    journal.m_lengthAfter = writes.End();
    // A first pass sums the exact size so the reserve fits. One run at 4000 of 200 bytes in a
    // 4096-byte file gives 32 + 8 + 16 + 96 + 200 = 352.
    std::size_t size = kHeaderBytes + kTrailerBytes;
    for (const auto& [offset, run] : writes.GetRuns()) {
        const auto overwritten =
            static_cast<std::size_t>(OverwrittenLength(offset, run.size(), journal.m_lengthBefore));
        journal.m_runs.push_back(Run{.offset = offset, .length = run.size(), .oldLength = overwritten});
        size += kRunHeaderBytes + overwritten + run.size();
    }
    std::vector<std::uint8_t>& bytes = journal.m_bytes;
    bytes.reserve(size);
    bytes.insert(bytes.end(), kMagic.begin(), kMagic.end());
    AppendLe64(bytes, journal.m_lengthBefore);
    AppendLe64(bytes, journal.m_lengthAfter);
    AppendLe64(bytes, journal.m_runs.size());
    // The second pass walks GetRuns in the same order as the first, so `run` stays paired with its
    // entry.
    auto run = journal.m_runs.begin();
    for (const auto& [offset, written] : writes.GetRuns()) {
        AppendLe64(bytes, offset);
        AppendLe64(bytes, written.size());
        // The old bytes start right after the run header; resize makes room for them before they
        // are read in.
        run->at = bytes.size();
        bytes.resize(bytes.size() + run->oldLength);
        if (run->oldLength > 0) {
            // A failed seek or read returns the error, and no journal is made.
            if (auto sought = file.Seek(offset); !sought) return sought.GetError();
            if (auto read = ReadExact(file, bytes.data() + run->at, run->oldLength); !read) return read.GetError();
        }
        bytes.insert(bytes.end(), written.begin(), written.end());
        ++run;
    }
    AppendLe64(bytes, PldDigest::OfBytes(bytes));
    return journal;
}

std::optional<PldJournal> PldJournal::Read(std::vector<std::uint8_t> bytes)
{
    if (!IsWhole(bytes, kMagic, kHeaderBytes)) return std::nullopt;
    const std::size_t body = bytes.size() - kTrailerBytes;
    PldJournal journal;
    journal.m_lengthBefore = LoadLe64(bytes.data() + 8);
    journal.m_lengthAfter = LoadLe64(bytes.data() + 16);
    const std::uint64_t runs = LoadLe64(bytes.data() + 24);
    std::uint64_t end = 0;  // where the runs read so far end
    std::size_t at = kHeaderBytes;
    // `at` never passes `body`: it starts at 32, within the 40 bytes IsWhole requires, and each
    // step is bounds-checked before it advances.
    for (std::uint64_t n = 0; n < runs; ++n) {
        if (body - at < kRunHeaderBytes) return std::nullopt;
        Run run{.offset = LoadLe64(bytes.data() + at),
                .length = LoadLe64(bytes.data() + at + 8),
                .at = at + kRunHeaderBytes};
        // Rising, none overlapping another, all within the length after the change.
        if (run.offset < end || run.length > journal.m_lengthAfter || run.offset > journal.m_lengthAfter - run.length)
            return std::nullopt;
        // Its bytes, old and new, must be there; the old are never more than the new.
        if (run.length > body - run.at) return std::nullopt;
        // The old length is not stored: it follows from the run and the length before, as in Of.
        run.oldLength = static_cast<std::size_t>(OverwrittenLength(run.offset, run.length, journal.m_lengthBefore));
        // The run's length was already checked against body - run.at, so this subtraction cannot
        // wrap.
        if (body - run.at - static_cast<std::size_t>(run.length) < run.oldLength) return std::nullopt;
        at = run.at + run.oldLength + static_cast<std::size_t>(run.length);
        // Runs must rise, so the next run's offset is checked against this end.
        end = run.offset + run.length;
        journal.m_runs.push_back(run);
    }
    // Every byte must belong to a run. The length after must be what the runs imply: with 4096
    // before and a last run ending at 4296 it is 4296, and with runs ending below 4096 it stays
    // 4096.
    if (at != body || journal.m_lengthAfter != std::max(journal.m_lengthBefore, end)) return std::nullopt;
    // The journal keeps the bytes its runs' `at` positions point into.
    journal.m_bytes = std::move(bytes);
    return journal;
}

bool PldJournal::IsWholeOfFirstLayout(std::span<const std::uint8_t> bytes)
{
    return IsWhole(bytes, kFirstLayoutMagic, kFirstLayoutHeaderBytes);
}

Result<std::optional<std::string>> PldJournal::Misfit(IFile& file) const
{
    const Result<std::uint64_t> length = file.Length();
    if (!length) return length.GetError();
    // A kill during a growing change can leave any length in between: with 4096 before and 4296
    // after, 4150 is accepted.
    if (*length < m_lengthBefore || *length > m_lengthAfter)
        return std::optional("the file is " + std::to_string(*length) + " bytes long, where the change left it between " +
                             std::to_string(m_lengthBefore) + " and " + std::to_string(m_lengthAfter) + " bytes");
    std::vector<std::uint8_t> held;
    for (const Run& run : m_runs) {
        // What the file holds of the run: a kill may have ended the file inside it.
        const std::uint64_t end = run.offset + run.length;
        // A file that ends inside the run holds only part of it; one that ends before the run
        // holds none. Run 4000..4200 with length 4150 gives heldEnd 4150.
        const std::uint64_t heldEnd = std::clamp(*length, run.offset, end);
        held.resize(static_cast<std::size_t>(heldEnd - run.offset));
        // No read when the file holds none of the run.
        if (!held.empty()) {
            if (auto sought = file.Seek(run.offset); !sought) return sought.GetError();
            if (auto read = ReadExact(file, held.data(), held.size()); !read) return read.GetError();
        }
        for (std::uint64_t from = run.offset; from < heldEnd;) {
            // Splits at page boundaries: from 4000 the first piece ends at 4096, and from 4096 the
            // next ends at heldEnd, 4150.
            const std::uint64_t to = std::min(heldEnd, (from / kPage + 1) * kPage);
            const auto page = std::span<const std::uint8_t>(held).subspan(static_cast<std::size_t>(from - run.offset),
                                                                          static_cast<std::size_t>(to - from));
            // Each page is judged on its own, since a power cut keeps or loses whole pages
            // independently.
            if (const std::optional<std::uint64_t> stray = FirstStrayByte(run, from, page))
                return std::optional("at byte " + std::to_string(*stray) +
                                     " the file holds neither what the change found there nor what it wrote");
            from = to;
        }
    }
    // An empty optional means the file fits the change.
    return std::optional<std::string>();
}

std::optional<std::uint64_t> PldJournal::FirstStrayByte(const Run& run, std::uint64_t from,
                                                        std::span<const std::uint8_t> held) const
{
    const auto into = static_cast<std::size_t>(from - run.offset);
    const std::uint8_t* const oldBytes = m_bytes.data() + run.at + into;
    // The new bytes lie right after the run's old ones in m_bytes.
    const std::uint8_t* const newBytes = m_bytes.data() + run.at + run.oldLength + into;
    // The new bytes as far as the write reached, then the old ones; past the old length none stood,
    // and a block the file gained but a power cut lost reads as zeros.
    auto at = static_cast<std::size_t>(std::mismatch(held.begin(), held.end(), newBytes).first - held.begin());
    // After the longest prefix that matches the new bytes, every remaining byte must match the old
    // one, or zero at or past the old length.
    for (; at < held.size(); ++at) {
        const std::uint64_t position = from + at;
        if (held[at] != (position < m_lengthBefore ? oldBytes[at] : 0)) return position;
    }
    return std::nullopt;
}

Result<void> PldJournal::Undo(IFile& file) const
{
    for (const Run& run : m_runs) {
        // A run wholly past the old length has nothing to put back; the truncation below removes
        // it.
        if (run.oldLength == 0) continue;
        if (auto sought = file.Seek(run.offset); !sought) return sought;
        if (auto written = WriteBytes(file, m_bytes.data() + run.at, run.oldLength); !written) return written;
    }
    // Truncating after the writes drops any bytes the change added past the old length. The sync
    // comes last, so success means the restored file reached storage.
    if (auto cut = file.Truncate(m_lengthBefore); !cut) return cut;
    return file.Sync();
}

Result<JournalSettling> SettleJournal(std::vector<std::uint8_t> journal, IFile& file)
{
    using enum JournalSettling::Outcome;
    // Read would reject this magic and report Nothing; checking here first reports it as a Misfit
    // instead.
    if (PldJournal::IsWholeOfFirstLayout(journal))
        return JournalSettling{Misfit, "the journal was written by an earlier version of Varnel, which did not note "
                                       "what the change wrote, so nothing tells that it belongs to the file"};
    const std::optional<PldJournal> read = PldJournal::Read(std::move(journal));
    // A journal that is not whole leaves the file untouched.
    if (!read) return JournalSettling{};
    const Result<std::optional<std::string>> misfit = read->Misfit(file);
    if (!misfit) return misfit.GetError();
    if (*misfit) return JournalSettling{Misfit, **misfit};
    // Undo runs only after Misfit found that the file holds what this change left.
    if (auto undone = read->Undo(file); !undone) return undone.GetError();
    return JournalSettling{Undone, {}};
}

}  // namespace varnel
