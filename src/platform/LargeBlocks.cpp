#include "platform/LargeBlocks.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace varnel {
namespace {

// The heap's reserve, grown at once and kept when blocks are freed, so that it stays advised.
constexpr std::size_t kHeapReserve = std::size_t{64} << 20;
// Blocks below this come from the heap: the largest size the allocator takes for the threshold.
constexpr std::size_t kLargestHeapBlock = std::size_t{32} << 20;

char* PageAlignedUp(char* address)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return address + (page - reinterpret_cast<std::uintptr_t>(address) % page) % page;
}

}  // namespace

void PrepareLargeBlock(void* start, std::size_t size) noexcept { (void)::madvise(start, size, MADV_HUGEPAGE); }

void PreferLargeHeapPages() noexcept
{
    if (::mallopt(M_TOP_PAD, static_cast<int>(kHeapReserve)) == 0) return;
    (void)::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapReserve));
    (void)::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
    // One arena: the worker threads' blocks come from the advised heap too.
    (void)::mallopt(M_ARENA_MAX, 1);
    // The heap's free top goes back first, so that one block through the heap grows it by the whole
    // reserve now (volatile: the pair must not be elided).
    (void)::malloc_trim(0);
    char* const before = static_cast<char*>(::sbrk(0));
    void* volatile grown = std::malloc(kLargeBlockAlignment);
    std::free(grown);
    char* const after = static_cast<char*>(::sbrk(0));
    // Where the allocator does not use the break (another allocator, a heap that could not grow), the
    // break has not moved and nothing is advised.
    if (reinterpret_cast<std::uintptr_t>(before) == std::uintptr_t(-1)) return;
    char* const start = PageAlignedUp(before);
    if (after <= start) return;
    (void)::madvise(start, static_cast<std::size_t>(after - start), MADV_HUGEPAGE);
}

}  // namespace varnel
