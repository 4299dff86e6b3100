#pragma once
// Versioned serialisation of objects into byte vectors.
//
// An ISerializable writes an int32 version first, then its fields; a derived
// class serialises its base first. Values are stored little-endian, without
// alignment or type tags. Element counts are written as uint32, versions as
// int32. Errors are thrown as IArchiveException.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "foundation/archive/Serializable.h"

namespace Zel {

// Error codes of IArchiveException.
inline constexpr int32_t kArchiveErrorCreate = 1;  // an object read could not be created
inline constexpr int32_t kArchiveErrorRead = 7;    // read past the end, unsupported version

class IArchiveException : public std::exception {
public:
    IArchiveException(int32_t code, const std::string& text);
    const char* what() const noexcept override { return m_message.c_str(); }
    int32_t code() const noexcept { return m_code; }

private:
    int32_t m_code;
    std::string m_message;
};

class IArchive {
public:
    virtual IArchive& write_string(const std::string& value) = 0;
    virtual IArchive& write_bool(bool value) = 0;
    virtual IArchive& write_double(double value) = 0;
    virtual IArchive& write_float(float value) = 0;
    virtual IArchive& write_int64(int64_t value) = 0;
    virtual IArchive& write_uint64(uint64_t value) = 0;
    virtual IArchive& write_int32(int32_t value) = 0;
    virtual IArchive& write_uint32(uint32_t value) = 0;
    virtual IArchive& write_int16(int16_t value) = 0;
    virtual IArchive& write_uint16(uint16_t value) = 0;
    virtual IArchive& write_int8(int8_t value) = 0;
    virtual IArchive& write_uint8(uint8_t value) = 0;
    virtual void write_bytes(const void* data, std::size_t length) = 0;

    virtual IArchive& read_string(std::string& value) = 0;
    virtual IArchive& read_bool(bool& value) = 0;
    virtual IArchive& read_double(double& value) = 0;
    virtual IArchive& read_float(float& value) = 0;
    virtual IArchive& read_int64(int64_t& value) = 0;
    virtual IArchive& read_uint64(uint64_t& value) = 0;
    virtual IArchive& read_int32(int32_t& value) = 0;
    virtual IArchive& read_uint32(uint32_t& value) = 0;
    virtual IArchive& read_int16(int16_t& value) = 0;
    virtual IArchive& read_uint16(uint16_t& value) = 0;
    virtual IArchive& read_int8(int8_t& value) = 0;
    virtual IArchive& read_uint8(uint8_t& value) = 0;
    virtual void read_bytes(void* destination, std::size_t length) = 0;

    // Throws IArchiveException(code, message).
    [[noreturn]] virtual void raise_error(int32_t code, const std::string& message) = 0;

protected:
    ~IArchive() = default;
};

// Appends to and reads from a byte vector it does not own. Reads that need
// more bytes than remain throw kArchiveErrorRead "Tried to serialize outside
// block" and change neither the destination nor the read position.
class ByteVectorArchive final : public IArchive {
public:
    explicit ByteVectorArchive(std::vector<uint8_t>& data) : m_data(&data) {}

    IArchive& write_string(const std::string& value) override;
    IArchive& write_bool(bool value) override;
    IArchive& write_double(double value) override;
    IArchive& write_float(float value) override;
    IArchive& write_int64(int64_t value) override;
    IArchive& write_uint64(uint64_t value) override;
    IArchive& write_int32(int32_t value) override;
    IArchive& write_uint32(uint32_t value) override;
    IArchive& write_int16(int16_t value) override;
    IArchive& write_uint16(uint16_t value) override;
    IArchive& write_int8(int8_t value) override;
    IArchive& write_uint8(uint8_t value) override;
    void write_bytes(const void* data, std::size_t length) override;

    IArchive& read_string(std::string& value) override;
    IArchive& read_bool(bool& value) override;
    IArchive& read_double(double& value) override;
    IArchive& read_float(float& value) override;
    IArchive& read_int64(int64_t& value) override;
    IArchive& read_uint64(uint64_t& value) override;
    IArchive& read_int32(int32_t& value) override;
    IArchive& read_uint32(uint32_t& value) override;
    IArchive& read_int16(int16_t& value) override;
    IArchive& read_uint16(uint16_t& value) override;
    IArchive& read_int8(int8_t& value) override;
    IArchive& read_uint8(uint8_t& value) override;
    void read_bytes(void* destination, std::size_t length) override;

    [[noreturn]] void raise_error(int32_t code, const std::string& message) override;

    // Appends `length` bytes; nothing when the length is 0 or data is null.
    void WriteBytes(const void* data, std::size_t length);
    // The first byte of the vector, or nullptr when it is empty.
    static uint8_t* GetData(std::vector<uint8_t>& data);
    static const uint8_t* GetData(const std::vector<uint8_t>& data);

    // Bytes not yet read.
    std::size_t Remaining() const;

private:
    void ReadRaw(void* destination, std::size_t length);

    std::vector<uint8_t>* m_data;
    std::size_t m_position = 0;
};

}  // namespace Zel
