// Any bytes found as the rollback journal beside a ".pld" file give an open or a clean refusal, never a
// crash or an over-read; a refused open leaves the file and the journal as they were, and an open
// that settled the journal leaves the file no longer than before. The input is the file's length (2
// bytes), the file, then the journal, which is given its digest when the length's top bit says so,
// so that the reader gets past it.
#include "FuzzRequire.h"
#include "FuzzScratch.h"
#include "TestDatabase.h"
#include "db/store/PldDigest.h"
#include "platform/ByteOrder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

const std::string& ScratchPath()
{
    static const std::string path = varnel::fuzz::ScratchFile("pld-journal-fuzz.pld");
    return path;
}

void Write(const std::string& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const std::uint16_t word = varnel::LoadLe16(data);
    const std::span<const std::uint8_t> rest(data + 2, size - 2);
    const std::span<const std::uint8_t> file = rest.first(std::min<std::size_t>(word & 0x7FFF, rest.size()));
    std::vector<std::uint8_t> journal(rest.begin() + static_cast<std::ptrdiff_t>(file.size()), rest.end());
    if ((word & 0x8000) != 0) {
        std::uint8_t digest[8];
        varnel::StoreLe64(digest, varnel::PldDigest::OfBytes(journal));
        journal.insert(journal.end(), std::begin(digest), std::end(digest));
    }
    const std::string journalPath = varnel::CObjDatabase::RollbackJournalPathOf(ScratchPath());
    Write(ScratchPath(), file);
    Write(journalPath, journal);

    // No prompt is installed: a journal that does not fit the file gets the cautious answer.
    bool opened = false;
    {
        varnel::test::TestDatabase db;
        opened = db.Open(ScratchPath());
    }
    const bool journalStands = std::filesystem::exists(journalPath);
    if (journalStands) {
        varnel::fuzz::Require(Read(journalPath) == journal);
        varnel::fuzz::Require(!opened && Read(ScratchPath()) == std::vector(file.begin(), file.end()));
    } else {
        varnel::fuzz::Require(std::filesystem::file_size(ScratchPath()) <= file.size());
    }
    return 0;
}
