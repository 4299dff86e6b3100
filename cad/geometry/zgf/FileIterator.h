#pragma once
// The framing of zgf files: signature, block headers, tags, and the forward-only block cursor.
//
// A zgf file is the 8-byte signature (0x80 | version, "ZGF", CR, LF, 0x1A, LF) followed by
// blocks up to the end of the file or of the byte range the caller gives. A block is a 32-bit
// tag, then (unless the tag is one of the eight fixed-size tags) 16-bit flags and a 32-bit
// payload size, then the payload; bit 0 of the flags marks a payload made of blocks. All
// numbers are little-endian. A header whose payload would pass the end of its enclosing range
// is refused when it is decoded, before any payload byte is read.
#include "cad/geometry/FourCC.h"
#include "cad/geometry/zgf/ZgfErrors.h"

#include <cstdint>
#include <istream>
#include <string>

namespace Zel::zgf {

// A four-character tag, the first character in the most significant byte.
constexpr std::uint32_t tag(const char (&code)[5]) { return four_cc(code); }

// The four characters of a tag, most significant byte first; a character that is not a letter
// or a digit becomes a space (1400 gives "   x").
std::string tag_to_string(std::uint32_t t);

// Whether the tag has the 4-byte header (tag only); its payload size then, 0 for 'Data'
// (the rest of the enclosing range).
bool is_fixed_size_tag(std::uint32_t t, std::uint32_t* payload_size = nullptr);

inline constexpr std::uint16_t hierarchical_flag = 1;
inline constexpr std::size_t signature_size = 8;
// The signature of version 1, as writers write it.
inline constexpr unsigned char signature_v1[signature_size] = {0x81, 'Z', 'G', 'F', 0x0D, 0x0A, 0x1A, 0x0A};

struct block_header {
    std::uint32_t tag = 0;
    std::uint16_t flags = 0;  // 0 for fixed-size tags
    std::uint32_t size = 0;   // the implied size for fixed-size tags
};

class file_iterator {
public:
    // Reads and checks the signature at `offset`; the blocks run to offset + length, or to the
    // end of the stream when length <= 0. Throws not_zgf_error.
    file_iterator(std::istream& stream, std::int64_t offset, std::int64_t length);
    // A bare block sequence at `offset` (no signature; version 1).
    static file_iterator without_signature(std::istream& stream, std::int64_t offset, std::int64_t length);

    file_iterator(const file_iterator&) = default;
    // Throws std::runtime_error "cross-file iterator assign" for a cursor of another stream.
    file_iterator& operator=(const file_iterator& other);
    virtual ~file_iterator() = default;

    // Decodes the current header when needed; the stream then stands at the payload.
    // Throws unexpected_eof_error, or structure_error for 'Data' in an unbounded sequence.
    block_header header();
    std::uint64_t payload_size() { return header().size; }
    static bool is_hierarchical(const block_header& h) { return (h.flags & hierarchical_flag) != 0; }

    // Moves to the following block.
    void next();
    // A cursor over the current block's payload; throws descend_error when not hierarchical.
    file_iterator descend();
    // As descend, with the header already decoded and without the check.
    file_iterator descend_unchecked() const;
    // This sequence's end, the bound of a block loop.
    file_iterator end() const;
    // Puts the stream `offset` bytes into the payload and answers `length`, after checking
    // that offset + length stays in the range (unexpected_eof_error; also for a negative
    // offset or length). For readers that consume a payload in parts.
    std::int64_t skip(std::int64_t offset, std::int64_t length);

    std::uint8_t version() const { return m_version; }
    std::int64_t start() const { return m_start; }
    std::int64_t position() const { return m_position; }
    std::istream& stream() const { return *m_stream; }

    friend bool operator==(const file_iterator& a, const file_iterator& b) { return a.m_position == b.m_position; }

private:
    file_iterator(std::istream& stream, std::int64_t offset, std::int64_t length, bool signature);
    void decode();
    void seek(std::int64_t offset) const;

    std::istream* m_stream;
    std::int64_t m_position = 0;
    std::int64_t m_end = 0;  // 0: unbounded
    bool m_header_read = false;
    block_header m_header;
    std::uint8_t m_version = 1;
    std::int64_t m_start = 0;
};

}  // namespace Zel::zgf
