#pragma once
// Reader and writer of the classic framework archive form used by the suite's older
// files: little-endian values, strings with a 1-, 3- or 7-byte length prefix and
// their characters in the legacy code page (converted to and from UTF-8 here).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zel {

class CArchiveException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };
    CArchiveException(Cause cause, std::string fileName);

    Cause GetCause() const { return m_cause; }
    const std::string& GetFileName() const { return m_fileName; }

private:
    Cause m_cause;
    std::string m_fileName;
};

// Reads from a byte buffer; every read past the end throws endOfFile.
class MfcArchiveReader {
public:
    MfcArchiveReader(const std::uint8_t* data, std::size_t size, std::string fileName = {});
    explicit MfcArchiveReader(const std::vector<std::uint8_t>& data, std::string fileName = {})
        : MfcArchiveReader(data.data(), data.size(), std::move(fileName))
    {
    }

    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    std::int32_t ReadI32();
    double ReadDouble();
    void ReadBytes(void* out, std::size_t count);
    // A string in archive form, converted from the legacy code page to UTF-8.
    std::string ReadString();
    // A zero-terminated text in a fixed field of `width` bytes, converted to UTF-8.
    std::string ReadFixedText(std::size_t width);

    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_size - m_pos; }
    const std::string& FileName() const { return m_fileName; }

private:
    void Need(std::size_t count) const;

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::string m_fileName;
};

class MfcArchiveWriter {
public:
    void WriteU8(std::uint8_t v);
    void WriteU16(std::uint16_t v);
    void WriteU32(std::uint32_t v);
    void WriteI32(std::int32_t v);
    void WriteDouble(double v);
    void WriteBytes(const void* data, std::size_t count);
    // Converts UTF-8 to the legacy code page and writes it in archive form.
    void WriteString(const std::string& utf8);
    // Writes `utf8` in the legacy code page into a zero-filled field of `width` bytes,
    // cut on a character boundary so that a terminator always fits.
    void WriteFixedText(const std::string& utf8, std::size_t width);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// The legacy-code-page bytes of `utf8` cut to at most `maxBytes` bytes.
std::string ToLegacyField(const std::string& utf8, std::size_t maxBytes);

}  // namespace Zel
