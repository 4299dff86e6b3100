#pragma once
// Hints to the operating system about how a block of memory will be used.
#include <cstddef>

namespace Zel {

// Asks for large pages over the whole 2 MiB spans inside [data, data + bytes): a large array
// filled once then takes one page fault per span instead of one per 4 KiB page. Spans the
// system cannot back with large pages stay as they are; nothing else changes.
void AdviseLargePages(void* data, std::size_t bytes);

}  // namespace Zel
