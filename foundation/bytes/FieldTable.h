#pragma once
// The field tables of the record codecs: each field of a record is declared once,
// with its offset and the struct member that holds it, and Read/WriteTo walk the
// table. Every access is checked against the span (std::out_of_range).
//
// Writing leaves every byte outside the declared fields as it is, and a text field
// whose value is unchanged keeps its bytes (what follows the terminator included),
// so a record read and written back is the same record. A PaddedText is the
// exception: it is written whole each time.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>

#include "foundation/bytes/LittleEndian.h"
#include "foundation/text/LatLonFormat.h"

namespace Zel::Codecs::Fields {

// A little-endian number of type T at `offset`.
template <typename Record, typename T>
struct Number {
    std::size_t offset;
    T Record::*member;
};
template <typename Record, typename T>
Number(std::size_t, T Record::*) -> Number<Record, T>;

// N numbers of type T one after the other from `offset`, held in a std::array
// or a built-in array.
template <typename Record, typename T, std::size_t N, typename Held = std::array<T, N>>
struct Array {
    std::size_t offset;
    Held Record::*member;
};
template <typename Record, typename T, std::size_t N>
Array(std::size_t, std::array<T, N> Record::*) -> Array<Record, T, N>;
template <typename Record, typename T, std::size_t N>
Array(std::size_t, T (Record::*)[N]) -> Array<Record, T, N, T[N]>;

// A zero-terminated 8-bit text of `capacity` bytes (terminator included).
template <typename Record>
struct Text {
    std::size_t offset;
    std::size_t capacity;
    std::string Record::*member;
};
template <typename Record>
Text(std::size_t, std::size_t, std::string Record::*) -> Text<Record>;

// A Text written whole on every write: at most capacity - 1 bytes, zero-filled
// behind them, even when the value is unchanged.
template <typename Record>
struct PaddedText {
    std::size_t offset;
    std::size_t capacity;
    std::string Record::*member;
};
template <typename Record>
PaddedText(std::size_t, std::size_t, std::string Record::*) -> PaddedText<Record>;

// A name of up to `size` 8-bit characters, zero-padded; a name of `size`
// characters fills the field without a terminator.
template <typename Record>
struct Chars {
    std::size_t offset;
    std::size_t size;
    std::string Record::*member;
};
template <typename Record>
Chars(std::size_t, std::size_t, std::string Record::*) -> Chars<Record>;

// A record of type Part (with its own Read, and WriteTo when written) in the
// Part::kSize bytes from `offset`.
template <typename Record, typename Part>
struct SubRecord {
    std::size_t offset;
    Part Record::*member;
};
template <typename Record, typename Part>
SubRecord(std::size_t, Part Record::*) -> SubRecord<Record, Part>;

// An angle of 16 bytes: int32 degrees, int32 minutes, float seconds, the
// hemisphere letter, 3 bytes padding (left as they are).
template <typename Record>
struct Angle {
    std::size_t offset;
    DmsRecord Record::*member;
};
template <typename Record>
Angle(std::size_t, DmsRecord Record::*) -> Angle<Record>;

template <typename Record, typename T>
void ReadField(const Number<Record, T>& f, Record& r, le::ConstBytes b)
{
    r.*f.member = le::Get<T>(b, f.offset);
}
template <typename Record, typename T>
void WriteField(const Number<Record, T>& f, const Record& r, le::Bytes b)
{
    le::Put<T>(b, f.offset, r.*f.member);
}

template <typename Record, typename T, std::size_t N, typename Held>
void ReadField(const Array<Record, T, N, Held>& f, Record& r, le::ConstBytes b)
{
    for (std::size_t i = 0; i < N; ++i)
        (r.*f.member)[i] = le::Get<T>(b, f.offset + i * sizeof(T));
}
template <typename Record, typename T, std::size_t N, typename Held>
void WriteField(const Array<Record, T, N, Held>& f, const Record& r, le::Bytes b)
{
    for (std::size_t i = 0; i < N; ++i)
        le::Put<T>(b, f.offset + i * sizeof(T), (r.*f.member)[i]);
}

template <typename Record>
void ReadField(const Text<Record>& f, Record& r, le::ConstBytes b)
{
    r.*f.member = le::RawText(b, f.offset, f.capacity);
}
template <typename Record>
void WriteField(const Text<Record>& f, const Record& r, le::Bytes b)
{
    if (le::RawText(b, f.offset, f.capacity) != r.*f.member)
        le::SetRawText(b, f.offset, f.capacity, r.*f.member);
}

template <typename Record>
void ReadField(const PaddedText<Record>& f, Record& r, le::ConstBytes b)
{
    r.*f.member = le::RawText(b, f.offset, f.capacity);
}
template <typename Record>
void WriteField(const PaddedText<Record>& f, const Record& r, le::Bytes b)
{
    le::SetRawText(b, f.offset, f.capacity, r.*f.member);
}

template <typename Record>
void ReadField(const Chars<Record>& f, Record& r, le::ConstBytes b)
{
    r.*f.member = le::RawText(b, f.offset, f.size);
}
template <typename Record>
void WriteField(const Chars<Record>& f, const Record& r, le::Bytes b)
{
    if (le::RawText(b, f.offset, f.size) == r.*f.member)
        return;
    const std::string& text = r.*f.member;
    le::Fill(b, f.offset, f.size);
    le::Copy(b, f.offset, le::ConstBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0,
             std::min(text.size(), f.size));
}

template <typename Record>
void ReadField(const Angle<Record>& f, Record& r, le::ConstBytes b)
{
    DmsRecord& a = r.*f.member;
    a.degrees = le::Get<std::int32_t>(b, f.offset);
    a.minutes = le::Get<std::int32_t>(b, f.offset + 4);
    a.seconds = le::Get<float>(b, f.offset + 8);
    a.hemisphere = le::Get<char>(b, f.offset + 12);
}
template <typename Record>
void WriteField(const Angle<Record>& f, const Record& r, le::Bytes b)
{
    const DmsRecord& a = r.*f.member;
    le::Put<std::int32_t>(b, f.offset, a.degrees);
    le::Put<std::int32_t>(b, f.offset + 4, a.minutes);
    le::Put<float>(b, f.offset + 8, a.seconds);
    le::Put<char>(b, f.offset + 12, a.hemisphere);
}

template <typename Record, typename Part>
void ReadField(const SubRecord<Record, Part>& f, Record& r, le::ConstBytes b)
{
    le::CheckRange(b.size(), f.offset, Part::kSize);
    r.*f.member = Part::Read(b.subspan(f.offset, Part::kSize));
}
template <typename Record, typename Part>
void WriteField(const SubRecord<Record, Part>& f, const Record& r, le::Bytes b)
{
    le::CheckRange(b.size(), f.offset, Part::kSize);
    (r.*f.member).WriteTo(b.subspan(f.offset, Part::kSize));
}

template <typename Record, typename Table>
Record Read(le::ConstBytes b, const Table& table)
{
    Record r;
    std::apply([&](const auto&... f) { (ReadField(f, r, b), ...); }, table);
    return r;
}

// Read into an existing record: the members outside the table keep their values
// (an older layout read into the current record type).
template <typename Record, typename Table>
void ReadInto(le::ConstBytes b, Record& r, const Table& table)
{
    std::apply([&](const auto&... f) { (ReadField(f, r, b), ...); }, table);
}

template <typename Record, typename Table>
void Write(const Record& r, le::Bytes b, const Table& table)
{
    std::apply([&](const auto&... f) { (WriteField(f, r, b), ...); }, table);
}

// Write without the texts, which keep their bytes (a PaddedText included).
template <typename Field, typename Record>
void WriteNumberField(const Field& f, const Record& r, le::Bytes b)
{
    WriteField(f, r, b);
}
template <typename Record>
void WriteNumberField(const Text<Record>&, const Record&, le::Bytes)
{
}
template <typename Record>
void WriteNumberField(const PaddedText<Record>&, const Record&, le::Bytes)
{
}
template <typename Record>
void WriteNumberField(const Chars<Record>&, const Record&, le::Bytes)
{
}

template <typename Record, typename Table>
void WriteNumbers(const Record& r, le::Bytes b, const Table& table)
{
    std::apply([&](const auto&... f) { (WriteNumberField(f, r, b), ...); }, table);
}

// Read without the texts, which stay empty: for readers that want the numbers alone.
template <typename Field, typename Record>
void ReadNumberField(const Field& f, Record& r, le::ConstBytes b)
{
    ReadField(f, r, b);
}
template <typename Record>
void ReadNumberField(const Text<Record>&, Record&, le::ConstBytes)
{
}
template <typename Record>
void ReadNumberField(const PaddedText<Record>&, Record&, le::ConstBytes)
{
}
template <typename Record>
void ReadNumberField(const Chars<Record>&, Record&, le::ConstBytes)
{
}

template <typename Record, typename Table>
Record ReadNumbers(le::ConstBytes b, const Table& table)
{
    Record r;
    std::apply([&](const auto&... f) { (ReadNumberField(f, r, b), ...); }, table);
    return r;
}

}  // namespace Zel::Codecs::Fields
