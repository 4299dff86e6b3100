/*
 * Walks the blocks of a zgf stream lazily: a cursor holds a position and a range end, and the
 * header there is decoded when header(), next(), descend() or skip() first needs it. Before
 * decoding, m_position is the start of the block's header; afterwards it is the start of the
 * payload, and m_header_read tells which. Copies and child cursors share one stream but keep their
 * own positions, so decode() first puts the stream back where its own cursor stands. The stream
 * must outlive them.
 */
#include "cad/geometry/zgf/FileIterator.h"

#include "foundation/bytes/LittleEndian.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

namespace Zel::zgf {

namespace {

struct fixed_size {
    std::uint32_t tag;
    std::uint32_t size;
};

// Sorted by tag value for binary search.
constexpr std::array<fixed_size, 8> kFixedSize = {{
    {tag("Colr"), 4},
    {tag("Data"), 0},
    {tag("Fill"), 4},
    {tag("Font"), 6},
    {tag("Idnr"), 4},
    {tag("Scmn"), 8},
    {tag("Size"), 4},
    {tag("Styl"), 1},
}};
// Binary search can miss entries of an unsorted table, so a tag added out of order stops the build
// here.
static_assert(std::is_sorted(kFixedSize.begin(), kFixedSize.end(),
                             [](const fixed_size& a, const fixed_size& b) { return a.tag < b.tag; }));

// A short read also leaves the stream failed; it has to be cleared before its next use.
bool read_exactly(std::istream& s, unsigned char* out, std::size_t n)
{
    s.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(s.gcount()) == n;
}

}  // namespace

std::string tag_to_string(std::uint32_t t)
{
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<unsigned char>(t >> (8 * (3 - i)));
        if (std::isalnum(c))
            s[static_cast<std::size_t>(i)] = static_cast<char>(c);
    }
    return s;
}

bool is_fixed_size_tag(std::uint32_t t, std::uint32_t* payload_size)
{
    // The entry found is the first one not below t and may be another tag, hence the equality
    // test. On a miss *payload_size stays untouched.
    const auto it = std::lower_bound(kFixedSize.begin(), kFixedSize.end(), t,
                                     [](const fixed_size& f, std::uint32_t v) { return f.tag < v; });
    if (it == kFixedSize.end() || it->tag != t)
        return false;
    if (payload_size)
        *payload_size = it->size;
    return true;
}

file_iterator::file_iterator(std::istream& stream, std::int64_t offset, std::int64_t length)
    : file_iterator(stream, offset, length, true)
{
}

file_iterator file_iterator::without_signature(std::istream& stream, std::int64_t offset, std::int64_t length)
{
    return file_iterator(stream, offset, length, false);
}

file_iterator::file_iterator(std::istream& stream, std::int64_t offset, std::int64_t length, bool signature)
    : m_stream(&stream), m_start(offset)
{
    // A stream left failed by earlier reads would refuse the seek.
    stream.clear();
    if (offset < 0 || !stream.seekg(offset)) {
        stream.clear();
        if (signature)
            throw not_zgf_error();
        throw unexpected_eof_error();
    }
    m_position = offset;
    if (signature) {
        unsigned char b[signature_size];
        // The first byte is fixed only in its top bit; the low seven bits are the version, so 0x82
        // is accepted and gives version 2.
        if (!read_exactly(stream, b, signature_size) || !(b[0] & 0x80) ||
            !std::equal(b + 1, b + signature_size, signature_v1 + 1)) {
            stream.clear();
            throw not_zgf_error();
        }
        m_version = b[0] & 0x7F;
        m_position = offset + static_cast<std::int64_t>(signature_size);
    }
    if (length > 0) {
        // Tested by subtraction, because offset + length itself could overflow.
        if (length > std::numeric_limits<std::int64_t>::max() - offset)
            throw unexpected_eof_error();
        m_end = offset + length;
    } else {
        stream.seekg(0, std::ios::end);
        const std::int64_t end = stream.tellg();
        if (end < 0) {
            stream.clear();
            throw unexpected_eof_error();
        }
        m_end = end;
    }
    seek(m_position);
}

file_iterator& file_iterator::operator=(const file_iterator& other)
{
    if (other.m_stream != m_stream)
        throw std::runtime_error("cross-file iterator assign");
    m_position = other.m_position;
    m_end = other.m_end;
    m_header_read = other.m_header_read;
    m_header = other.m_header;
    m_version = other.m_version;
    return *this;
}

void file_iterator::seek(std::int64_t offset) const
{
    // tellg answers -1 on a failed stream, so the error state is cleared before positions are
    // compared.
    m_stream->clear();
    // A file stream drops its buffer on every seek: seek only when the stream stands elsewhere.
    if (m_stream->tellg() != std::streampos(offset))
        m_stream->seekg(offset);
}

void file_iterator::decode()
{
    seek(m_position);
    // m_position is already the payload start here; decoding again would read payload bytes as a
    // header.
    if (m_header_read)
        return;
    const std::int64_t header_start = m_position;
    // Failure puts cursor and stream back at the header. m_header is assigned only on success, so
    // a half-read header is never kept.
    auto fail = [&]() {
        m_position = header_start;
        seek(header_start);
        throw unexpected_eof_error();
    };
    if (m_end != 0 && m_end - m_position < 4)
        fail();
    unsigned char b[10];
    if (!read_exactly(*m_stream, b, 4))
        fail();
    block_header h;
    h.tag = le::Get<std::uint32_t>(std::span<const std::uint8_t>(b, 4), 0);
    std::int64_t payload = header_start + 4;
    std::uint32_t fixed = 0;
    if (is_fixed_size_tag(h.tag, &fixed)) {
        h.flags = 0;
        h.size = fixed;
        // The table's 0 is replaced by the bytes left in the range: with the payload at 22 and
        // m_end at 100 the size is 78. That needs a known end and a result that fits 32 bits.
        if (h.tag == tag("Data")) {
            if (m_end == 0) {
                m_position = header_start;
                seek(header_start);
                throw structure_error();
            }
            if (m_end - payload > std::numeric_limits<std::uint32_t>::max()) {
                m_position = header_start;
                seek(header_start);
                throw structure_error();
            }
            h.size = static_cast<std::uint32_t>(m_end - payload);
        }
    } else {
        if (m_end != 0 && m_end - payload < 6)
            fail();
        if (!read_exactly(*m_stream, b + 4, 6))
            fail();
        const std::span<const std::uint8_t> bytes(b, 10);
        h.flags = le::Get<std::uint16_t>(bytes, 4);
        h.size = le::Get<std::uint32_t>(bytes, 6);
        payload += 6;
    }
    // The sum is made in 64 bits, so a huge size cannot wrap round and pass. With m_end at 100 and
    // the payload at 90, size 10 passes and 11 fails.
    if (!m_stream->good() || (m_end != 0 && payload + static_cast<std::int64_t>(h.size) > m_end))
        fail();
    m_position = payload;
    m_header = h;
    m_header_read = true;
}

block_header file_iterator::header()
{
    decode();
    return m_header;
}

void file_iterator::next()
{
    decode();
    // Example: a block at 8 with a 10-byte header and a size of 20 has its payload at 18, so the
    // next header is at 38.
    m_position += m_header.size;
    m_header_read = false;
    seek(m_position);
}

file_iterator file_iterator::descend()
{
    decode();
    if (!is_hierarchical(m_header))
        throw descend_error();
    return descend_unchecked();
}

file_iterator file_iterator::descend_unchecked() const
{
    file_iterator child(*this);
    // The copy already stands at the payload start; only its end has to be narrowed to this
    // payload and the parent's header forgotten.
    child.m_end = m_position + m_header.size;
    child.m_header_read = false;
    return child;
}

file_iterator file_iterator::end() const
{
    file_iterator e(*this);
    e.m_position = m_end;
    e.m_header_read = false;
    return e;
}

std::int64_t file_iterator::skip(std::int64_t offset, std::int64_t length)
{
    decode();
    // decode() has put the stream at the payload start: offsets count from there.
    m_stream->clear();
    const std::int64_t here = m_stream->tellg();
    if (length < 0 || here < 0)
        throw unexpected_eof_error();
    // Checking offset against the remaining bytes first keeps the later sums from overflowing.
    // With the payload at 18 and m_end at 38, offset 4 allows a length of up to 16.
    if (m_end != 0 && (offset > m_end - here || here + offset < m_position || length > m_end - here - offset))
        throw unexpected_eof_error();
    m_stream->seekg(offset, std::ios::cur);
    return length;
}

}  // namespace Zel::zgf
