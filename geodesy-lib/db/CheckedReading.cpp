/*
 * Implements the bounds checks of both cursors: each method compares the requested size with
 * remaining() first, then reads, and moves the position last. That order is what leaves the
 * position untouched when a method throws. The stream cursor also checks the stream's own state,
 * because the end it was given may lie beyond what the stream can deliver.
 */
#include "geodesy-lib/db/CheckedReading.h"

#include "foundation/bytes/LittleEndian.h"

namespace Zel::geo2::db {

void stream_cursor::read_bytes(std::uint8_t* out, std::size_t n)
{
    if (n > remaining())
        throw end_of_stream_read_error();
    m_stream.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    if (m_stream.fail() || m_stream.bad() || static_cast<std::size_t>(m_stream.gcount()) != n)
        throw end_of_stream_read_error();
    m_position += n;
}

std::uint32_t stream_cursor::read_u32()
{
    std::uint8_t b[4];
    read_bytes(b, 4);
    return le::U32(b, 0);
}

std::pair<std::uint32_t, std::uint32_t> stream_cursor::read_block_header()
{
    std::uint8_t b[8];
    read_bytes(b, 8);
    return {le::U32(b, 0), le::U32(b, 4)};
}

void stream_cursor::skip(std::int64_t n)
{
    // Negative steps are refused, so the cursor never moves backwards. The bound is needed because
    // seeking past the end of a file need not fail.
    if (n < 0 || static_cast<std::uint64_t>(n) > remaining())
        throw end_of_stream_read_error();
    m_stream.seekg(n, std::ios::cur);
    if (m_stream.fail())
        throw end_of_stream_read_error();
    m_position += static_cast<std::uint64_t>(n);
}

void stream_cursor::read_array(std::vector<std::uint8_t>& out, std::uint64_t n)
{
    // Testing before the resize keeps a corrupt size from causing a huge allocation: 4000000000
    // with 100 bytes left throws at once.
    if (n > remaining())
        throw array_read_error();
    out.resize(static_cast<std::size_t>(n));
    m_stream.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(n));
    if (m_stream.fail() || static_cast<std::uint64_t>(m_stream.gcount()) != n)
        throw array_read_error();
    m_position += n;
}

std::uint8_t buffer_cursor::read_u8()
{
    if (remaining() < 1)
        throw end_of_buffer_read_error();
    return m_buffer[m_offset++];
}

std::uint32_t buffer_cursor::read_u32()
{
    // Comparing with remaining() avoids computing offset + 4, which could wrap.
    if (remaining() < 4)
        throw end_of_buffer_read_error();
    const std::uint32_t v = le::U32(m_buffer, m_offset);
    m_offset += 4;
    return v;
}

void buffer_cursor::skip(std::int64_t n)
{
    if (n < 0 || (n > 0 && static_cast<std::uint64_t>(n) > remaining()))
        throw end_of_buffer_read_error();
    m_offset += static_cast<std::size_t>(n);
}

}  // namespace Zel::geo2::db
