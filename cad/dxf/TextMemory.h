#pragma once
// Memory for the text of a drawing and for its tags, and the sizes from which they are read
// on several threads.
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>

namespace Zel::cad::dxf::detail {

// Anonymous memory mapped without reserving it: pages are taken when first written, in
// large pages where the system has them (fewer page faults). Null data when the mapping
// fails.
struct anonymous_space {
    void* data = nullptr;
    std::size_t bytes = 0;

    explicit anonymous_space(std::size_t size) : bytes(std::max<std::size_t>(size, 1))
    {
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            return;
#ifdef MADV_HUGEPAGE
        ::madvise(p, bytes, MADV_HUGEPAGE);  // a hint only
#endif
        data = p;
    }
    ~anonymous_space()
    {
        if (data)
            ::munmap(data, bytes);
    }
    anonymous_space(const anonymous_space&) = delete;
    anonymous_space& operator=(const anonymous_space&) = delete;
};

// The ENTITIES section is read in parts on several threads from this size on.
constexpr std::size_t kParallelSectionBytes = std::size_t{4} << 20;
// Each thread that reads the file or its ENTITIES section gets at least this many bytes: from
// about 8 MB of drawing two threads are faster than one, mostly because the pages of what the
// read makes are faulted in on several cores at once.
constexpr std::size_t kBytesPerThread = std::size_t{4} << 20;

}  // namespace Zel::cad::dxf::detail
