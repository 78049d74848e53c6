// Memory for a large block that is written whole at once, such as a file read into memory: aligned so
// that the kernel may back it with huge pages, and its pages made present in one call.
#pragma once

#include <cstddef>

namespace varnel {

// What a large block's start is aligned to, and its size rounded up to: the huge page size.
inline constexpr std::size_t kLargeBlockAlignment = std::size_t{2} << 20;

// Asks the kernel to back the `size` bytes at `start` (both multiples of kLargeBlockAlignment) with
// huge pages and to make them present now: a fault for each small page as the block is written costs
// more than the writing. Advice only: where the kernel takes neither, the memory works as before.
void PrepareLargeBlock(void* start, std::size_t size) noexcept;

// For a program that makes many windows and blocks at its start: grows the heap once by a reserve, asks
// for huge pages for it, and keeps blocks of up to a window's image (and every thread's blocks) in the
// heap, so that the start takes a fault for each huge page it uses instead of one for each small page.
// Called first in main, before the program allocates much. Advice only, like PrepareLargeBlock; under
// an allocator that does not grow its heap by the break (a sanitizer's) it changes nothing.
void PreferLargeHeapPages() noexcept;

}  // namespace varnel
