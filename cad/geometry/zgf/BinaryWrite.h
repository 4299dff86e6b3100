#pragma once
// Binary writers of zgf blocks: little-endian values, strings, arrays and block headers, into
// a byte container (growing it as needed) or a stream.
#include "cad/geometry/Vertex.h"
#include "cad/geometry/zgf/FileIterator.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Zel {

// Writes at a position inside a byte container that it never grows; a write with too little
// room left throws std::length_error instead of writing past the end.
template <typename Container>
class write_unchecked_buffer {
public:
    explicit write_unchecked_buffer(Container& container, std::size_t position = 0)
        : m_container(&container), m_position(position)
    {
    }
    virtual ~write_unchecked_buffer() = default;
    std::size_t position() const { return m_position; }

protected:
    virtual void make_room(std::size_t n)
    {
        if (m_position > m_container->size() || n > m_container->size() - m_position)
            throw std::length_error("write past the end of a buffer");
    }
    void put(const void* bytes, std::size_t n)
    {
        make_room(n);
        if (n)
            std::memcpy(reinterpret_cast<unsigned char*>(m_container->data()) + m_position, bytes, n);
        m_position += n;
    }

    Container* m_container;
    std::size_t m_position;
};

// As write_unchecked_buffer, growing the container to (position + max(n, increment)) when a
// write of n bytes does not fit; with increment 0 it holds exactly the bytes written.
template <typename Container>
class write_elastic_buffer : public write_unchecked_buffer<Container> {
public:
    explicit write_elastic_buffer(Container& container, std::size_t position = 0, std::uint32_t increment = 0)
        : write_unchecked_buffer<Container>(container, position), m_increment(increment)
    {
    }

protected:
    void make_room(std::size_t n) override
    {
        Container& c = *this->m_container;
        const std::size_t at = this->m_position;
        if (at > c.size() || n > c.size() - at)
            c.resize(at + std::max<std::size_t>(n, m_increment));
    }

private:
    std::uint32_t m_increment;
};

// Writes through std::ostream::write.
template <typename Stream>
class write_stream {
public:
    explicit write_stream(Stream& stream) : m_stream(&stream)
    {
        if (!stream.good())
            throw std::runtime_error("cannot open stream for writing");
    }
    virtual ~write_stream() = default;

protected:
    void put(const void* bytes, std::size_t n)
    {
        m_stream->write(static_cast<const char*>(bytes), static_cast<std::streamsize>(n));
    }

    Stream* m_stream;
};

template <typename Target, template <typename> class Policy>
class binary_write : public Policy<Target> {
public:
    using Policy<Target>::Policy;

    // One value, little-endian: uint8_t, uint16_t, uint32_t, int32_t, float or double.
    template <typename T>
    requires(std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::uint32_t> ||
             std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
             std::is_same_v<T, double>) void write(T value)
    {
        unsigned char b[sizeof(T)];
        using U =
            std::conditional_t<sizeof(T) == 1, std::uint8_t,
                               std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                                  std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
        const U u = std::bit_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            b[i] = static_cast<unsigned char>(u >> (8 * i));
        this->put(b, sizeof(T));
    }

    void write_string(const std::string& s)
    {
        write(checked_count(s.size()));
        this->put(s.data(), s.size());
    }

    void write_counted(const std::vector<vertex3d<double, double>>& v)
    {
        write(checked_count(v.size()));
        for (const auto& p : v) {
            write(p.x);
            write(p.y);
            write(p.z);
        }
    }

    void write_counted(const std::vector<double>& v)
    {
        write(checked_count(v.size()));
        for (double d : v)
            write(d);
    }

    // Elements of 8, 12, 16 or 24 bytes made of 4- or 8-byte fields, back to back.
    template <typename T>
    void write_raw(const T* elements, std::size_t count)
    {
        static_assert(sizeof(T) == 8 || sizeof(T) == 12 || sizeof(T) == 16 || sizeof(T) == 24);
        for (std::size_t i = 0; i < count; ++i)
            write_fields(elements[i]);
    }

    void write_dictionary(const std::map<std::string, std::string>& d)
    {
        write(checked_count(d.size()));
        for (const auto& [key, value] : d) {
            write_string(key);
            write_string(value);
        }
    }

    // The tag, then the flags unless the tag is fixed-size.
    void write_block_header(std::uint32_t t, std::uint16_t flags)
    {
        write(t);
        if (!zgf::is_fixed_size_tag(t))
            write(flags);
    }

    // A block holding one value of 4, 8, 16 or 24 bytes.
    template <typename T>
    void write_block(std::uint32_t t, std::uint16_t flags, const T& value)
    {
        static_assert(sizeof(T) == 4 || sizeof(T) == 8 || sizeof(T) == 16 || sizeof(T) == 24);
        write_block_header(t, flags);
        if (!zgf::is_fixed_size_tag(t))
            write(static_cast<std::uint32_t>(sizeof(T)));
        write_fields(value);
    }

    // A block holding a raw array of 4- or 12-byte elements.
    template <typename T>
    void write_block_array(std::uint32_t t, std::uint16_t flags, const T* elements, std::size_t count)
    {
        static_assert(sizeof(T) == 4 || sizeof(T) == 12);
        write_block_header(t, flags);
        if (!zgf::is_fixed_size_tag(t))
            write(checked_count(count * sizeof(T)));
        for (std::size_t i = 0; i < count; ++i)
            write_fields(elements[i]);
    }

    // A block whose payload is the given bytes (a finished child sequence, or a payload string).
    template <typename Bytes>
    void write_block_bytes(std::uint32_t t, std::uint16_t flags, const Bytes& bytes)
    {
        write_block_header(t, flags);
        write(checked_count(bytes.size()));
        this->put(bytes.data(), bytes.size());
    }

private:
    static std::uint32_t checked_count(std::size_t n)
    {
        if (n > 0xFFFFFFFFu)
            throw std::length_error("zgf block or array too large");
        return static_cast<std::uint32_t>(n);
    }

    // Scalars as themselves; records of 4- or 8-byte fields field by field.
    template <typename T>
    void write_fields(const T& value)
    {
        if constexpr (std::is_arithmetic_v<T>) {
            write(value);
        } else if constexpr (requires { value.z; }) {
            write(value.x);
            write(value.y);
            write(value.z);
        } else if constexpr (requires { value.x; }) {
            write(value.x);
            write(value.y);
        } else {
            static_assert(std::is_trivially_copyable_v<T> && std::endian::native == std::endian::little);
            this->put(&value, sizeof(T));
        }
    }
};

}  // namespace Zel
