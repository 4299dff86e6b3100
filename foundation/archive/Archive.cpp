/*
 * Stores values as raw bytes at the end of a caller's vector and reads them back through a
 * separate cursor. Writes never move the cursor and reads never change the vector, so reading
 * starts at the first byte even after writing. Nothing in the data says what comes next, so reads
 * must repeat the order and types of the writes. Reads check the remaining length before copying,
 * and failures leave through raise_error.
 */
#include "foundation/archive/Archive.h"

#include <bit>
#include <cstring>

namespace Zel {

namespace {

// Values are copied byte for byte, so a big-endian build would produce incompatible data; it is
// stopped at compile time.
static_assert(std::endian::native == std::endian::little, "the archive stores values in the machine's byte order");

const char* const kOutsideBlock = "Tried to serialize outside block";

}  // namespace

// The full text is built here so that what() can just return a pointer without throwing. Code 7
// gives a message ending in: code: "7".
IArchiveException::IArchiveException(int32_t code, const std::string& text)
    : m_code(code), m_message("Zel archive exception: " + text + " - code: \"" + std::to_string(code) + "\"")
{
}

// --- writes -----------------------------------------------------------------

void ByteVectorArchive::WriteBytes(const void* data, std::size_t length)
{
    if (length == 0 || data == nullptr)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Growing the vector can move its storage, so pointers from GetData do not survive a write.
    // For the same reason `data` must not point into this vector.
    m_data->insert(m_data->end(), bytes, bytes + length);
}

void ByteVectorArchive::write_bytes(const void* data, std::size_t length) { WriteBytes(data, length); }

IArchive& ByteVectorArchive::write_string(const std::string& value)
{
    // The prefix is a signed 32-bit count, and a longer string would not fit it. Checking first
    // means a rejected string leaves no bytes behind.
    if (value.size() > static_cast<std::size_t>(INT32_MAX))
        raise_error(kArchiveErrorRead, "String too long to serialize");
    write_int32(static_cast<int32_t>(value.size()));
    // No terminator is stored, so embedded zero characters survive. "abc" takes seven bytes: four
    // for the length 3, then the text.
    WriteBytes(value.data(), value.size());
    return *this;
}

// The parameter type fixes the stored width through sizeof, so changing a type here changes the
// data format.
#define ZEL_ARCHIVE_WRITE(name, type)                                                                                  \
    IArchive& ByteVectorArchive::name(type value)                                                                      \
    {                                                                                                                  \
        WriteBytes(&value, sizeof value);                                                                              \
        return *this;                                                                                                  \
    }

// Written by hand because the size of bool is up to the compiler; the stored form is one byte, 0
// or 1.
IArchive& ByteVectorArchive::write_bool(bool value)
{
    const uint8_t byte = value ? 1 : 0;
    WriteBytes(&byte, 1);
    return *this;
}
ZEL_ARCHIVE_WRITE(write_double, double)
ZEL_ARCHIVE_WRITE(write_float, float)
ZEL_ARCHIVE_WRITE(write_int64, int64_t)
ZEL_ARCHIVE_WRITE(write_uint64, uint64_t)
ZEL_ARCHIVE_WRITE(write_int32, int32_t)
ZEL_ARCHIVE_WRITE(write_uint32, uint32_t)
ZEL_ARCHIVE_WRITE(write_int16, int16_t)
ZEL_ARCHIVE_WRITE(write_uint16, uint16_t)
ZEL_ARCHIVE_WRITE(write_int8, int8_t)
ZEL_ARCHIVE_WRITE(write_uint8, uint8_t)
#undef ZEL_ARCHIVE_WRITE

// --- reads ------------------------------------------------------------------

std::size_t ByteVectorArchive::Remaining() const
{
    // The owner may have shortened the vector since the last read. Without the comparison the
    // unsigned subtraction would wrap to a huge count.
    return m_position < m_data->size() ? m_data->size() - m_position : 0;
}

void ByteVectorArchive::ReadRaw(void* destination, std::size_t length)
{
    // Comparing with the remainder avoids position + length, which could overflow.
    if (length > Remaining())
        raise_error(kArchiveErrorRead, kOutsideBlock);
    if (length == 0)
        return;
    std::memcpy(destination, m_data->data() + m_position, length);
    m_position += length;
}

void ByteVectorArchive::read_bytes(void* destination, std::size_t length)
{
    if (length > 0)
        ReadRaw(destination, length);
}

IArchive& ByteVectorArchive::read_string(std::string& value)
{
    // read_int32 moves the cursor past the prefix, so the start is kept to undo that if the text
    // turns out to be incomplete. With a prefix of 10 and 4 bytes left, the cursor returns to the
    // prefix.
    const std::size_t start = m_position;
    int32_t length = 0;
    read_int32(length);
    // Checking against the remaining bytes also keeps a damaged length from causing a huge
    // allocation.
    if (length < 0 || static_cast<std::size_t>(length) > Remaining()) {
        m_position = start;
        raise_error(kArchiveErrorRead, kOutsideBlock);
    }
    value.assign(reinterpret_cast<const char*>(m_data->data()) + m_position, static_cast<std::size_t>(length));
    m_position += static_cast<std::size_t>(length);
    return *this;
}

IArchive& ByteVectorArchive::read_bool(bool& value)
{
    uint8_t byte = 0;
    ReadRaw(&byte, 1);
    // Any non-zero byte counts as true. Copying the raw byte straight into a bool would be
    // undefined for values other than 0 and 1.
    value = byte != 0;
    return *this;
}

// Reads into a local first, so the caller's variable is assigned only once ReadRaw has succeeded.
#define ZEL_ARCHIVE_READ(name, type)                                                                                   \
    IArchive& ByteVectorArchive::name(type& value)                                                                     \
    {                                                                                                                  \
        type read{};                                                                                                   \
        ReadRaw(&read, sizeof read);                                                                                   \
        value = read;                                                                                                  \
        return *this;                                                                                                  \
    }

ZEL_ARCHIVE_READ(read_double, double)
ZEL_ARCHIVE_READ(read_float, float)
ZEL_ARCHIVE_READ(read_int64, int64_t)
ZEL_ARCHIVE_READ(read_uint64, uint64_t)
ZEL_ARCHIVE_READ(read_int32, int32_t)
ZEL_ARCHIVE_READ(read_uint32, uint32_t)
ZEL_ARCHIVE_READ(read_int16, int16_t)
ZEL_ARCHIVE_READ(read_uint16, uint16_t)
ZEL_ARCHIVE_READ(read_int8, int8_t)
ZEL_ARCHIVE_READ(read_uint8, uint8_t)
#undef ZEL_ARCHIVE_READ

void ByteVectorArchive::raise_error(int32_t code, const std::string& message)
{
    throw IArchiveException(code, message);
}

// data() on an empty vector may return a non-null pointer, so the empty case is mapped to nullptr
// explicitly.
uint8_t* ByteVectorArchive::GetData(std::vector<uint8_t>& data) { return data.empty() ? nullptr : data.data(); }

const uint8_t* ByteVectorArchive::GetData(const std::vector<uint8_t>& data)
{
    return data.empty() ? nullptr : data.data();
}

}  // namespace Zel
