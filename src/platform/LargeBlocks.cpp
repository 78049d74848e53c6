#include "platform/LargeBlocks.h"

#include <sys/mman.h>

namespace varnel {

void PrepareLargeBlock(void* start, std::size_t size) noexcept
{
    (void)::madvise(start, size, MADV_HUGEPAGE);
    // Before 5.14 the kernel does not know this advice: the block then takes its faults as it is written.
    (void)::madvise(start, size, MADV_POPULATE_WRITE);
}

}  // namespace varnel
