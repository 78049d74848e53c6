/*
 * Checks that after PreferLargeHeapPages a window-sized allocation lies in the heap mapping with
 * the huge-page advice flag set, read from /proc/self/smaps. The test skips where the allocator
 * does not grow the heap by moving the break, or where the kernel rejects MADV_HUGEPAGE.
 */
#include "platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace varnel::test {
namespace {

// One mapping's address range, its path or pseudo-name such as "[heap]" (empty for anonymous
// memory), and its flags.
struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string name;
    std::string flags;  // smaps' VmFlags
};

// The mapping that holds `address`, from /proc/self/smaps; an empty one where none does.
Mapping MappingOf(const void* address)
{
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    Mapping current;
    bool found = false;
    for (std::string line; std::getline(smaps, line);) {
        if (line.rfind("VmFlags:", 0) == 0) {
            if (found) {
                // The flags keep their leading blank, so " hg" below matches only a whole flag.
                current.flags = line.substr(8);
                return current;
            }
            continue;
        }
        std::istringstream words(line);
        std::string range;
        std::string permissions;
        std::string offset;
        std::string device;
        std::string inode;
        // Only a mapping's header line has five words and an address range; field lines such as
        // "Rss: 4 kB" are skipped.
        if (!(words >> range >> permissions >> offset >> device >> inode) || range.find('-') == std::string::npos)
            continue;
        current = Mapping{std::stoull(range.substr(0, range.find('-')), nullptr, 16),
                          std::stoull(range.substr(range.find('-') + 1), nullptr, 16), {}, {}};
        std::getline(words >> std::ws, current.name);
        // A header line sets found, and the VmFlags line that closes that mapping's block returns
        // it.
        found = current.start <= wanted && wanted < current.end;
    }
    return {};
}

bool KernelTakesHugePageAdvice()
{
    // The probe is one block of kLargeBlockAlignment bytes, mapped only to ask madvise and
    // unmapped at once.
    const std::size_t size = kLargeBlockAlignment;
    void* const probe = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED) return false;
    const bool taken = ::madvise(probe, size, MADV_HUGEPAGE) == 0;
    ::munmap(probe, size);
    return taken;
}

TEST(LargeHeapPages, AWindowSizedBlockComesFromTheHeapThatAskedForHugePages)
{
    const void* const before = ::sbrk(0);
    PreferLargeHeapPages();
    if (::sbrk(0) == before) GTEST_SKIP() << "this allocator does not grow its heap by the break";
    if (!KernelTakesHugePageAdvice()) GTEST_SKIP() << "this kernel takes no huge page advice";

    // The image of a full-screen window, far above the allocator's usual threshold for a mapping of its
    // own. It may start in the heap's part from before the call.
    const std::size_t size = std::size_t{8} << 20;
    const auto image = std::make_unique<char[]>(size);
    const Mapping mapping = MappingOf(image.get() + size / 2);
    EXPECT_EQ(mapping.name, "[heap]");
    // "hg" is the smaps flag for memory advised with MADV_HUGEPAGE.
    EXPECT_NE(mapping.flags.find(" hg"), std::string::npos) << mapping.flags;
}

}  // namespace
}  // namespace varnel::test
