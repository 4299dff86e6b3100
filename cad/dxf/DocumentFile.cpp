// A drawing from a file or from memory: DWG refused, binary DXF turned into text, large
// files read on several threads.
#include "cad/dxf/Document.h"

#include "cad/dxf/BinaryDxf.h"
#include "cad/dxf/Parallel.h"
#include "cad/dxf/TextMemory.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zel::cad::dxf {

namespace {

bool is_dwg(std::string_view bytes)
{
    return bytes.size() >= 6 && bytes.substr(0, 4) == "AC10" && bytes[4] >= '0' && bytes[4] <= '9';
}

// A read-only mapping of a whole file.
struct file_mapping {
    void* address = MAP_FAILED;
    std::size_t size = 0;
    ~file_mapping()
    {
        if (address != MAP_FAILED)
            munmap(address, size);
    }
};

}  // namespace

namespace detail {

document parse(std::string bytes, progress_monitor* monitor)
{
    if (is_dwg(bytes))
        throw dwg_not_supported();
    document doc;
    doc.m_bytes = detail::is_binary_dxf(bytes) ? detail::binary_dxf_to_ascii(bytes, monitor) : std::move(bytes);
    // Views into the text must survive moving the document: never a short-string buffer.
    doc.m_bytes.reserve(64);
    doc.parse_text(doc.m_bytes, monitor);
    return doc;
}

document read_file(const std::filesystem::path& path, progress_monitor* monitor, bool header_only)
{
    if (monitor && !monitor->active())
        monitor = nullptr;
    // The file is mapped, not copied: the tags view the system's own pages.
    struct descriptor {
        int fd;
        ~descriptor()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        throw dxf_error("cannot read " + path.string());
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw dxf_error("cannot read " + path.string());
    const auto size = static_cast<std::size_t>(st.st_size);
    if (monitor)
        monitor->check();
    const std::size_t threads = detail::workers_for(size, detail::kBytesPerThread);
    if (!header_only && size >= detail::kParallelSectionBytes && threads > 1) {
        // A large file is read into memory of its own in pieces on several threads: its
        // pages are fresh large pages, where the file's own mapping would fault in every
        // small page.
        auto text = std::make_shared<detail::anonymous_space>(size);
        if (text->data) {
            constexpr std::size_t piece = std::size_t{4} << 20;
            char* const data = static_cast<char*>(text->data);
            const auto failures = detail::run_jobs((size + piece - 1) / piece,
                                                   [&](std::size_t k) {
                                                       if (monitor)
                                                           monitor->check();
                                                       std::size_t at = k * piece;
                                                       const std::size_t end = std::min(size, at + piece);
                                                       while (at < end) {
                                                           const ssize_t n = ::pread(file.fd, data + at, end - at,
                                                                                     static_cast<off_t>(at));
                                                           if (n < 0 && errno == EINTR)
                                                               continue;
                                                           if (n <= 0)
                                                               throw dxf_error("cannot read " + path.string());
                                                           at += static_cast<std::size_t>(n);
                                                       }
                                                   },
                                                   threads, detail::caller::works, monitor);
            for (const auto& failure : failures)
                if (failure)
                    throw dxf_error("cannot read " + path.string());
            return document::from_memory(std::string_view(data, size), text, monitor);
        }
    }
    auto mapping = std::make_shared<file_mapping>();
    mapping->size = size;
    // The whole file is faulted in at once unless only its header is read.
    if (mapping->size > 0)
        mapping->address =
            ::mmap(nullptr, mapping->size, PROT_READ, MAP_PRIVATE | (header_only ? 0 : MAP_POPULATE), file.fd, 0);
    if (mapping->size > 0 && mapping->address == MAP_FAILED)
        throw dxf_error("cannot read " + path.string());
    return document::from_memory(
        std::string_view(mapping->size ? static_cast<const char*>(mapping->address) : "", mapping->size), mapping,
        monitor, header_only);
}

}  // namespace detail

document parse(std::string bytes) { return detail::parse(std::move(bytes), nullptr); }

document read_file(const std::filesystem::path& path) { return detail::read_file(path, nullptr); }

document read_file(const std::filesystem::path& path, const read_progress& progress)
{
    detail::progress_monitor monitor(&progress);
    monitor.span(0, 1, 1);
    return detail::read_file(path, &monitor);
}

header_values read_header(const std::filesystem::path& path) { return detail::read_file(path, nullptr, true).header; }

document document::from_memory(std::string_view bytes, std::shared_ptr<void> memory, detail::progress_monitor* monitor,
                               bool header_only)
{
    if (is_dwg(bytes))
        throw dwg_not_supported();
    if (detail::is_binary_dxf(bytes))
        return detail::parse(std::string(bytes), monitor);
    document doc;
    doc.m_mapping = std::move(memory);
    doc.parse_text(bytes, monitor, header_only);
    return doc;
}

}  // namespace Zel::cad::dxf
