/*
 * Rounds a block inward to 2 MiB boundaries and passes what remains to madvise.
 */
#include "platform/MemoryAdvice.h"

#include <cstdint>

#include <sys/mman.h>

namespace Zel {

void AdviseLargePages(void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kSpan = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    if (!data || bytes < kSpan || begin > UINTPTR_MAX - bytes)
        return;
    // With data at 3 MiB and 4 MiB of bytes, first is 4 MiB and last 6 MiB: one span.
    const std::uintptr_t first = (begin + kSpan - 1) & ~(kSpan - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kSpan - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);  // a refusal changes nothing
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace Zel
