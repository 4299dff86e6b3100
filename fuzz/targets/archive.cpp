// The archive readers: the input is both a script and its data. Each step
// reads an operation byte, then reads a value the way the program's readers do
// (numbers, strings with their length prefixes, counted vectors, times, fixed
// text fields). Everything read is written back with the matching writer and
// read again: the values must come back unchanged.
#include "FuzzTarget.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/archive/Archive.h"
#include "foundation/archive/MfcArchive.h"
#include "foundation/charset/Charset.h"
#include "foundation/text/CompactEncoding.h"
#include "foundation/text/ZelTime.h"

namespace {

void Require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

// One value read: its operation and its bytes as read (numbers in memory
// order, strings as text, vectors as their elements).
struct Step {
    std::uint8_t op = 0;
    std::string bytes;
    CZELTime time;
};

template <class T>
std::string Raw(const T& v)
{
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// ---- ByteVectorArchive and the compact encodings ---------------------------

constexpr int kVectorOps = 16;

// Reads one value of operation `op`; throws IArchiveException at the end.
Step ReadVectorStep(Zel::ByteVectorArchive& ar, std::uint8_t op)
{
    Step s;
    s.op = op;
    switch (op) {
    case 0: {
        std::string v;
        ar.read_string(v);
        s.bytes = v;
        break;
    }
    case 1: {
        std::string v;
        Zel::ReadArchiveString(ar, v);
        s.bytes = v;
        break;
    }
    case 2: {
        // A counted vector of int32, its count checked against the bytes left
        // as the readers of counted lists do.
        const std::uint32_t count = Zel::ReadArchiveCount(ar);
        if (static_cast<std::uint64_t>(count) * 4 > ar.Remaining())
            ar.raise_error(Zel::kArchiveErrorRead, "Tried to serialize outside block");
        std::vector<std::int32_t> v(count);
        for (auto& e : v)
            ar.read_int32(e);
        s.bytes.assign(reinterpret_cast<const char*>(v.data()), v.size() * 4);
        break;
    }
    case 3: {
        double v;
        ar.read_double(v);
        s.bytes = Raw(v);
        break;
    }
    case 4: {
        float v;
        ar.read_float(v);
        s.bytes = Raw(v);
        break;
    }
    case 5: {
        std::int64_t v;
        ar.read_int64(v);
        s.bytes = Raw(v);
        break;
    }
    case 6: {
        std::uint64_t v;
        ar.read_uint64(v);
        s.bytes = Raw(v);
        break;
    }
    case 7: {
        std::int32_t v;
        ar.read_int32(v);
        s.bytes = Raw(v);
        break;
    }
    case 8: {
        std::uint32_t v;
        ar.read_uint32(v);
        s.bytes = Raw(v);
        break;
    }
    case 9: {
        std::int16_t v;
        ar.read_int16(v);
        s.bytes = Raw(v);
        break;
    }
    case 10: {
        std::uint16_t v;
        ar.read_uint16(v);
        s.bytes = Raw(v);
        break;
    }
    case 11: {
        std::int8_t v;
        ar.read_int8(v);
        s.bytes = Raw(v);
        break;
    }
    case 12: {
        bool v;
        ar.read_bool(v);
        s.bytes = Raw(v);
        break;
    }
    case 13: {
        std::uint8_t n = 0;
        ar.read_uint8(n);
        std::string v(n, '\0');
        ar.read_bytes(v.data(), v.size());
        s.bytes = v;
        break;
    }
    case 14: {
        s.time.serialize_from(ar);
        s.bytes = Raw(s.time.DayNumber()) + Raw(s.time.SecondsOfDay());
        // What a reader then does with a time: its calendar date and GPS week.
        int year, month, day, dayOfWeek, hour, minute;
        double seconds;
        s.time.GetDateTime(year, month, day, dayOfWeek, hour, minute, seconds);
        s.time.GetGpsWeek();
        break;
    }
    case 15: {
        std::uint32_t count = Zel::ReadArchiveCount(ar);
        s.bytes = Raw(count);
        break;
    }
    }
    return s;
}

void WriteVectorStep(Zel::ByteVectorArchive& ar, const Step& s)
{
    auto as = [&s](auto v) {
        std::memcpy(&v, s.bytes.data(), sizeof v);
        return v;
    };
    switch (s.op) {
    case 0: ar.write_string(s.bytes); break;
    case 1: Zel::WriteArchiveString(ar, s.bytes); break;
    case 2:
        Zel::WriteArchiveCount(ar, static_cast<std::uint32_t>(s.bytes.size() / 4));
        ar.write_bytes(s.bytes.data(), s.bytes.size());
        break;
    case 3: ar.write_double(as(0.0)); break;
    case 4: ar.write_float(as(0.0f)); break;
    case 5: ar.write_int64(as(std::int64_t{})); break;
    case 6: ar.write_uint64(as(std::uint64_t{})); break;
    case 7: ar.write_int32(as(std::int32_t{})); break;
    case 8: ar.write_uint32(as(std::uint32_t{})); break;
    case 9: ar.write_int16(as(std::int16_t{})); break;
    case 10: ar.write_uint16(as(std::uint16_t{})); break;
    case 11: ar.write_int8(as(std::int8_t{})); break;
    case 12: ar.write_bool(as(false)); break;
    case 13:
        ar.write_uint8(static_cast<std::uint8_t>(s.bytes.size()));
        ar.write_bytes(s.bytes.data(), s.bytes.size());
        break;
    case 14: s.time.serialize_to(ar); break;
    case 15: Zel::WriteArchiveCount(ar, as(std::uint32_t{})); break;
    }
}

void FuzzByteVectorArchive(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> input(data, data + size);
    Zel::ByteVectorArchive reader(input);
    std::vector<Step> steps;
    try {
        while (reader.Remaining() > 0) {
            std::uint8_t op = 0;
            reader.read_uint8(op);
            const std::size_t before = reader.Remaining();
            steps.push_back(ReadVectorStep(reader, static_cast<std::uint8_t>(op % kVectorOps)));
            Require(reader.Remaining() <= before);
        }
    } catch (const Zel::IArchiveException& e) {
        Require(e.code() == Zel::kArchiveErrorRead);
    }
    std::vector<std::uint8_t> copy;
    Zel::ByteVectorArchive writer(copy);
    for (const Step& s : steps)
        WriteVectorStep(writer, s);
    Zel::ByteVectorArchive again(copy);
    for (const Step& s : steps)
        Require(ReadVectorStep(again, s.op).bytes == s.bytes);
    Require(again.Remaining() == 0);
}

// ---- The classic framework archive ------------------------------------------

constexpr int kMfcOps = 8;

Step ReadMfcStep(Zel::MfcArchiveReader& ar, std::uint8_t op, std::size_t width)
{
    Step s;
    s.op = op;
    switch (op) {
    case 0: s.bytes = Raw(ar.ReadU8()); break;
    case 1: s.bytes = Raw(ar.ReadU16()); break;
    case 2: s.bytes = Raw(ar.ReadU32()); break;
    case 3: s.bytes = Raw(ar.ReadI32()); break;
    case 4: s.bytes = Raw(ar.ReadDouble()); break;
    case 5: s.bytes = ar.ReadString(); break;
    case 6: s.bytes = ar.ReadFixedText(width); break;
    case 7: {
        std::string v(width, '\0');
        ar.ReadBytes(v.data(), v.size());
        s.bytes = v;
        break;
    }
    }
    return s;
}

void FuzzMfcArchive(const std::uint8_t* data, std::size_t size)
{
    Zel::MfcArchiveReader reader(data, size, "input");
    std::vector<std::pair<Step, std::size_t>> steps;
    try {
        while (reader.Remaining() > 0) {
            const std::uint8_t op = reader.ReadU8();
            // Fixed fields and raw blocks take their width from the next byte.
            const std::size_t width = op % kMfcOps >= 6 ? reader.ReadU8() : 0;
            steps.emplace_back(ReadMfcStep(reader, static_cast<std::uint8_t>(op % kMfcOps), width), width);
        }
    } catch (const Zel::CArchiveException& e) {
        Require(e.GetCause() == Zel::CArchiveException::endOfFile || e.GetCause() == Zel::CArchiveException::badSchema);
    }
    Zel::MfcArchiveWriter writer;
    for (const auto& [s, width] : steps) {
        auto as = [&s = s](auto v) {
            std::memcpy(&v, s.bytes.data(), sizeof v);
            return v;
        };
        switch (s.op) {
        case 0: writer.WriteU8(as(std::uint8_t{})); break;
        case 1: writer.WriteU16(as(std::uint16_t{})); break;
        case 2: writer.WriteU32(as(std::uint32_t{})); break;
        case 3: writer.WriteI32(as(std::int32_t{})); break;
        case 4: writer.WriteDouble(as(0.0)); break;
        case 5: writer.WriteString(s.bytes); break;
        case 6: writer.WriteFixedText(s.bytes, width); break;
        case 7: writer.WriteBytes(s.bytes.data(), s.bytes.size()); break;
        }
    }
    Zel::MfcArchiveReader again(writer.Bytes(), "copy");
    for (const auto& [s, width] : steps) {
        const std::string read = ReadMfcStep(again, s.op, width).bytes;
        if (s.op == 6) {
            // A full field loses its last byte to the terminator.
            const std::string ansi = Zel::ToLegacyField(s.bytes, width == 0 ? 0 : width - 1);
            Require(read == AnsiToUtf8(ansi));
        } else {
            Require(read == s.bytes);
        }
    }
    Require(again.Remaining() == 0);
}

}  // namespace

TAMSORA_FUZZ_TARGET(archive)
{
    FuzzByteVectorArchive(data, size);
    FuzzMfcArchive(data, size);
    return 0;
}
