// The zgf framing: signature, block headers and nested blocks walked as the reader walks them,
// then written back with the binary writers, which must give the same bytes.
#include "FuzzTarget.h"

#include "cad/geometry/zgf/BinaryWrite.h"
#include "cad/geometry/zgf/FileIterator.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using Writer = Zel::binary_write<std::string, Zel::write_elastic_buffer>;

// Walks one block sequence and writes it again into `out`.
void Copy(Zel::zgf::file_iterator it, Writer& out, int depth)
{
    if (depth > 256)
        throw Zel::zgf::structure_error();
    for (const Zel::zgf::file_iterator end = it.end(); !(it == end); it.next()) {
        const Zel::zgf::block_header h = it.header();
        (void)Zel::zgf::tag_to_string(h.tag);
        if (Zel::zgf::file_iterator::is_hierarchical(h) && !Zel::zgf::is_fixed_size_tag(h.tag)) {
            std::string child;
            Writer w(child);
            Copy(it.descend(), w, depth + 1);
            out.write_block_bytes(h.tag, h.flags, child);
            continue;
        }
        std::string payload(h.size, '\0');  // the header check bounds it by the input
        it.stream().read(payload.data(), static_cast<std::streamsize>(payload.size()));
        if (static_cast<std::size_t>(it.stream().gcount()) != payload.size())
            throw Zel::zgf::unexpected_eof_error();
        if (Zel::zgf::is_fixed_size_tag(h.tag)) {
            out.write_block_header(h.tag, 0);
            for (char c : payload)
                out.write(static_cast<std::uint8_t>(c));
        } else {
            out.write_block_bytes(h.tag, h.flags, payload);
        }
        if (h.size >= 8)
            (void)it.skip(4, 4);
    }
}

}  // namespace

TAMSORA_FUZZ_TARGET(zgf_blocks)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream in(input);
    std::string copy;
    try {
        Zel::zgf::file_iterator top(in, 0, 0);
        Writer w(copy);
        for (std::size_t i = 0; i < Zel::zgf::signature_size; ++i)
            w.write(static_cast<std::uint8_t>(input[i]));
        Copy(top, w, 0);
    } catch (const Zel::zgf::read_error&) {
        return 0;
    }
    if (copy != input)
        std::abort();  // a file walked without error must be written back byte for byte
    return 0;
}
