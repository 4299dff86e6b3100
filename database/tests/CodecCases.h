#pragma once
// The table test of a record codec: one row per named field with the offset and
// width the record layout gives it. On a fixture whose bytes all differ from their
// neighbours, Read must take each field from its own bytes, WriteTo must give the
// same bytes back, and changing one field must change only that field's bytes.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/bytes/LittleEndian.h"
#include "foundation/text/LatLonFormat.h"

namespace codec_cases {

template <typename Record>
struct Field {
    std::string name;
    std::size_t offset;
    std::size_t width;
    std::function<bool(const Record&, Zel::le::ConstBytes)> readsOwnBytes;
    std::function<void(Record&)> change;
};

template <typename Record, typename T>
Field<Record> Number(std::string name, std::size_t offset, T Record::*member)
{
    using Bits =
        std::conditional_t<sizeof(T) == 1, std::uint8_t,
                           std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                              std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    return {std::move(name), offset, sizeof(T),
            [=](const Record& r, Zel::le::ConstBytes b) {
                return std::bit_cast<Bits>(r.*member) == std::bit_cast<Bits>(Zel::le::Get<T>(b, offset));
            },
            [=](Record& r) { r.*member = std::bit_cast<T>(static_cast<Bits>(~std::bit_cast<Bits>(r.*member))); }};
}

template <typename Record, typename T, std::size_t N>
Field<Record> Element(std::string name, std::size_t offset, std::array<T, N> Record::*member, std::size_t i)
{
    using Bits =
        std::conditional_t<sizeof(T) == 1, std::uint8_t,
                           std::conditional_t<sizeof(T) == 2, std::uint16_t,
                                              std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    const std::size_t at = offset + i * sizeof(T);
    return {
        std::move(name) + "[" + std::to_string(i) + "]", at, sizeof(T),
        [=](const Record& r, Zel::le::ConstBytes b) {
            return std::bit_cast<Bits>((r.*member)[i]) == std::bit_cast<Bits>(Zel::le::Get<T>(b, at));
        },
        [=](Record& r) { (r.*member)[i] = std::bit_cast<T>(static_cast<Bits>(~std::bit_cast<Bits>((r.*member)[i]))); }};
}

// A row for every element of an array field.
template <typename Record, typename T, std::size_t N>
std::vector<Field<Record>> Elements(const std::string& name, std::size_t offset, std::array<T, N> Record::*member)
{
    std::vector<Field<Record>> rows;
    for (std::size_t i = 0; i < N; ++i)
        rows.push_back(Element(name, offset, member, i));
    return rows;
}

template <typename Record>
Field<Record> Text(std::string name, std::size_t offset, std::size_t capacity, std::string Record::*member)
{
    return {std::move(name), offset, capacity,
            [=](const Record& r, Zel::le::ConstBytes b) { return r.*member == Zel::le::RawText(b, offset, capacity); },
            [=](Record& r) {
                std::string& text = r.*member;
                text.assign(1, text == "x" ? 'y' : 'x');
            }};
}

// An angle of 16 bytes: degrees, minutes, seconds and the hemisphere letter
// (13 bytes; the padding behind it is not the field's).
template <typename Record>
Field<Record> AngleField(std::string name, std::size_t offset, DmsRecord Record::*member)
{
    return {std::move(name), offset, 13,
            [=](const Record& r, Zel::le::ConstBytes b) {
                const DmsRecord& a = r.*member;
                return a.degrees == Zel::le::Get<std::int32_t>(b, offset) &&
                       a.minutes == Zel::le::Get<std::int32_t>(b, offset + 4) &&
                       std::bit_cast<std::uint32_t>(a.seconds) == Zel::le::Get<std::uint32_t>(b, offset + 8) &&
                       a.hemisphere == static_cast<char>(b[offset + 12]);
            },
            [=](Record& r) {
                DmsRecord& a = r.*member;
                a.degrees = ~a.degrees;
                a.minutes = ~a.minutes;
                a.hemisphere = a.hemisphere == 'S' ? 'N' : 'S';
            }};
}

template <typename Record>
void Append(std::vector<Field<Record>>& rows, std::vector<Field<Record>> more)
{
    rows.insert(rows.end(), more.begin(), more.end());
}

// Bytes 1, 2, 3, ... (never 0, so texts run to their capacity), each different
// from its neighbours.
inline std::vector<std::uint8_t> Fixture(std::size_t size)
{
    std::vector<std::uint8_t> b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(1 + i % 251);
    return b;
}

template <typename Record>
void Check(const std::vector<Field<Record>>& fields)
{
    const auto fixture = Fixture(Record::kSize);
    const Record read = Record::Read(fixture);
    auto back = fixture;
    read.WriteTo(back);
    EXPECT_EQ(back, fixture) << "written back";
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(f.readsOwnBytes(read, fixture)) << "read from offset " << f.offset;
        Record changed = read;
        f.change(changed);
        auto bytes = fixture;
        changed.WriteTo(bytes);
        bool inside = false;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const bool own = i >= f.offset && i < f.offset + f.width;
            if (own)
                inside = inside || bytes[i] != fixture[i];
            else
                EXPECT_EQ(bytes[i], fixture[i]) << "byte " << i << " changed";
        }
        EXPECT_TRUE(inside) << "no byte of the field changed";
    }
}

}  // namespace codec_cases
