/*
 * Decodes and builds byte streams of little-endian numbers and of text that is length-prefixed or
 * fixed in width. The reader walks a buffer it does not own, which must outlive it, and keeps one
 * position: a read checks the bytes left through Need, then steps forward, so the position never
 * passes the end. The writer appends to a vector of its own. Text is UTF-8 for callers and legacy
 * code page bytes in the stream, so stored lengths count converted bytes.
 */
#include "foundation/archive/MfcArchive.h"

#include "foundation/charset/Charset.h"

#include <cstring>

namespace Zel {

namespace {
// genericException has no case of its own and gets the default text.
const char* CauseText(CArchiveException::Cause cause)
{
    switch (cause) {
    case CArchiveException::none: return "No error occurred.";
    case CArchiveException::readOnly: return "Tried to write into an archive opened for loading.";
    case CArchiveException::endOfFile: return "Reached end of file while reading an object.";
    case CArchiveException::writeOnly: return "Tried to read from an archive opened for storing.";
    case CArchiveException::badIndex: return "Invalid file format.";
    case CArchiveException::badClass: return "Tried to read an object into an object of the wrong type.";
    case CArchiveException::badSchema: return "Tried to read an object with a different version of the class.";
    default: return "An unspecified error occurred.";
    }
}
}  // namespace

// The base class is initialised before the members, so the message is built from fileName before
// that string is moved into m_fileName.
CArchiveException::CArchiveException(Cause cause, std::string fileName)
    : std::runtime_error(fileName.empty() ? std::string(CauseText(cause))
                                          : std::string(CauseText(cause)) + " (" + fileName + ")"),
      m_cause(cause),
      m_fileName(std::move(fileName))
{
}

MfcArchiveReader::MfcArchiveReader(const std::uint8_t* data, std::size_t size, std::string fileName)
    : m_data(data), m_size(size), m_fileName(std::move(fileName))
{
}

void MfcArchiveReader::Need(std::size_t count) const
{
    // Comparing with the bytes left, instead of adding count to m_pos, keeps a huge count from
    // wrapping round and passing the check.
    if (count > m_size - m_pos)
        throw CArchiveException(CArchiveException::endOfFile, m_fileName);
}

void MfcArchiveReader::ReadBytes(void* out, std::size_t count)
{
    Need(count);
    // memcpy must not be given a null pointer even for zero bytes, and an empty buffer may have
    // one.
    if (count)
        std::memcpy(out, m_data + m_pos, count);
    m_pos += count;
}

std::uint8_t MfcArchiveReader::ReadU8()
{
    Need(1);
    return m_data[m_pos++];
}

std::uint16_t MfcArchiveReader::ReadU16()
{
    Need(2);
    const std::uint16_t v = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

std::uint32_t MfcArchiveReader::ReadU32()
{
    Need(4);
    std::uint32_t v = 0;
    // Runs from the highest byte down: 70 11 01 00 gives 0x00011170, which is 70000.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | m_data[m_pos + static_cast<std::size_t>(i)];
    m_pos += 4;
    return v;
}

std::int32_t MfcArchiveReader::ReadI32() { return static_cast<std::int32_t>(ReadU32()); }

double MfcArchiveReader::ReadDouble()
{
    Need(8);
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | m_data[m_pos + static_cast<std::size_t>(i)];
    m_pos += 8;
    double v;
    // Copying the bits gives the double without a pointer cast, which would break the aliasing
    // rules.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::string MfcArchiveReader::ReadString()
{
    // One byte holds lengths up to 254. 0xFF says that a 16-bit length follows, and 0xFFFF in that
    // one says that a 32-bit length follows.
    std::uint64_t length = ReadU8();
    if (length == 0xFF) {
        length = ReadU16();
        if (length == 0xFFFE)  // a wide-string marker: not used by these files
            throw CArchiveException(CArchiveException::badSchema, m_fileName);
        if (length == 0xFFFF)
            length = ReadU32();
    }
    // By now the prefix is consumed, so a throw here leaves the position behind it.
    Need(static_cast<std::size_t>(length));
    std::string ansi(reinterpret_cast<const char*>(m_data + m_pos), static_cast<std::size_t>(length));
    m_pos += static_cast<std::size_t>(length);
    return AnsiToUtf8(ansi);
}

std::string MfcArchiveReader::ReadFixedText(std::size_t width)
{
    Need(width);
    if (width == 0)
        return {};  // an empty buffer has no data pointer to look at
    const char* field = reinterpret_cast<const char*>(m_data + m_pos);
    // The whole field is consumed however short its text is, so the next read starts at the next
    // field.
    m_pos += width;
    // strnlen stops at width, so a full field without a terminator yields all its bytes.
    return AnsiToUtf8(std::string(field, strnlen(field, width)));
}

void MfcArchiveWriter::WriteBytes(const void* data, std::size_t count)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + count);
}

void MfcArchiveWriter::WriteU8(std::uint8_t v) { m_bytes.push_back(v); }

void MfcArchiveWriter::WriteU16(std::uint16_t v)
{
    m_bytes.push_back(static_cast<std::uint8_t>(v));
    m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

void MfcArchiveWriter::WriteU32(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void MfcArchiveWriter::WriteI32(std::int32_t v) { WriteU32(static_cast<std::uint32_t>(v)); }

void MfcArchiveWriter::WriteDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        m_bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void MfcArchiveWriter::WriteString(const std::string& utf8)
{
    const std::string ansi = Utf8ToAnsi(utf8);
    const std::size_t n = ansi.size();
    // 0xFF, 0xFFFE and 0xFFFF are markers to ReadString, so a length that would look like one
    // moves to the next wider form: 255 is stored as FF FF 00, and 65534 as FF FF FF FE FF 00 00.
    if (n < 0xFF) {
        WriteU8(static_cast<std::uint8_t>(n));
    } else if (n < 0xFFFE) {
        WriteU8(0xFF);
        WriteU16(static_cast<std::uint16_t>(n));
    } else {
        WriteU8(0xFF);
        WriteU16(0xFFFF);
        WriteU32(static_cast<std::uint32_t>(n));
    }
    WriteBytes(ansi.data(), n);
}

std::string ToLegacyField(const std::string& utf8, std::size_t maxBytes)
{
    // Single-byte code pages: every character is one byte, so cutting bytes is safe.
    std::string ansi = Utf8ToAnsi(utf8);
    if (ansi.size() > maxBytes)
        ansi.resize(maxBytes);
    return ansi;
}

void MfcArchiveWriter::WriteFixedText(const std::string& utf8, std::size_t width)
{
    // Must come before width - 1, which would wrap round for zero.
    if (width == 0)
        return;
    const std::string ansi = ToLegacyField(utf8, width - 1);
    WriteBytes(ansi.data(), ansi.size());
    // The text has at most width - 1 bytes, so at least one zero is added: "abcd" in a field of 4
    // becomes "abc" and a zero.
    m_bytes.insert(m_bytes.end(), width - ansi.size(), 0);
}

}  // namespace Zel
