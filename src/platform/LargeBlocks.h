// Memory for a large block, such as a file read into memory or a load's rows: aligned so that the
// kernel may back it with huge pages.
#pragma once

#include <cstddef>

namespace varnel {

// What a large block's start is aligned to, and its size rounded up to: the huge page size.
inline constexpr std::size_t kLargeBlockAlignment = std::size_t{2} << 20;

// Asks the kernel to back the `size` bytes at `start` (both multiples of kLargeBlockAlignment) with
// huge pages: the block then takes one page fault for each 2 MB as it is written, where a fault for
// each small page costs more than the writing. The pages are not made present ahead: a block written
// a piece at a time finds each page's fresh zeros still in the processor's cache, and room that is
// never written (the end of a load's last block of rows) takes no memory. Advice only: where the
// kernel does not take it, the memory works as before.
void PrepareLargeBlock(void* start, std::size_t size) noexcept;

// For a program that makes many windows and blocks at its start: grows the heap once by a reserve, asks
// for huge pages for it, and keeps blocks of up to a window's image (and every thread's blocks) in the
// heap, so that the start takes a fault for each huge page it uses instead of one for each small page.
// Called first in main, before the program allocates much. Advice only, like PrepareLargeBlock; under
// an allocator that does not grow its heap by the break (a sanitizer's) it changes nothing.
void PreferLargeHeapPages() noexcept;

}  // namespace varnel
