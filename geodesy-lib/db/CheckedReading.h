/*
 * Declares two forward-only cursors and the exceptions they throw. Both hold a reference to their
 * input, which therefore has to outlive them. The stream cursor counts its position itself from 0,
 * while the buffer cursor indexes straight into the vector.
 */
#pragma once
// Cursors over a stream and over a byte buffer whose every read is checked
// against the end of the input. A read past the end throws; the cursor's
// position is then unchanged.
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <vector>

namespace Zel::geo2::db {

class end_of_buffer_read_error : public std::runtime_error {
public:
    end_of_buffer_read_error() : std::runtime_error("read_checked_buffer: read past end of buffer") {}
    ~end_of_buffer_read_error() override = default;

protected:
    // Lets a derived error carry its own message.
    explicit end_of_buffer_read_error(const char* message) : std::runtime_error(message) {}
};

// Thrown by stream_cursor::read_array although it derives from the buffer error, so a handler for
// end_of_stream_read_error does not catch it.
class array_read_error : public end_of_buffer_read_error {
public:
    array_read_error() : end_of_buffer_read_error("binary_read: array extends past the end of the input") {}
    ~array_read_error() override = default;
};

class end_of_stream_read_error : public std::runtime_error {
public:
    end_of_stream_read_error() : std::runtime_error("read_stream: read past end of stream") {}
    ~end_of_stream_read_error() override = default;
};

class stream_cursor {
public:
    // The end is counted from where the stream stands now, as m_position starts at 0 and the
    // stream is not asked for its place.
    stream_cursor(std::istream& stream, std::uint64_t end) : m_stream(stream), m_end(end) {}

    std::uint32_t read_u32();
    // Block id and block size.
    std::pair<std::uint32_t, std::uint32_t> read_block_header();
    void skip(std::int64_t n);
    void read_array(std::vector<std::uint8_t>& out, std::uint64_t n);

    std::uint64_t position() const { return m_position; }
    std::uint64_t end() const { return m_end; }
    // Gives 0 instead of wrapping to a huge unsigned value if the position were beyond the end.
    std::uint64_t remaining() const { return m_end > m_position ? m_end - m_position : 0; }

private:
    void read_bytes(std::uint8_t* out, std::size_t n);

    std::istream& m_stream;
    std::uint64_t m_position = 0;
    std::uint64_t m_end;
};

class buffer_cursor {
public:
    explicit buffer_cursor(const std::vector<std::uint8_t>& buffer) : m_buffer(buffer) {}

    std::uint8_t read_u8();
    std::uint32_t read_u32();
    void skip(std::int64_t n);

    std::size_t offset() const { return m_offset; }
    // Cannot wrap while the buffer keeps its size, since the offset advances only after a check;
    // shrinking the buffer under the cursor would break that.
    std::size_t remaining() const { return m_buffer.size() - m_offset; }

private:
    const std::vector<std::uint8_t>& m_buffer;
    std::size_t m_offset = 0;
};

}  // namespace Zel::geo2::db
