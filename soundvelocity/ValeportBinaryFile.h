#pragma once
// The Valeport binary profile file: a text line ended by CR LF, the 110-byte header, then
// records of 16 bytes from the header's data offset on (the last 16 bytes of a file are
// never a record). Numbers are little-endian. The readers take the header and the records
// through their field tables; SvpReaders.cpp turns them into a profile.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Svp {

struct ValeportBinaryHeader {
    static constexpr std::size_t kSize = 110;
    static constexpr std::size_t kIdentCapacity = 86;

    std::int16_t dataOffset = 0;  // from the header's first byte to the first record
    std::int8_t century = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    float latitude = 0, longitude = 0;
    std::string ident;                   // the instrument's identification, up to its terminator
    float pressureOffset = 0;            // dBar
    std::uint8_t pressureOffsetOff = 0;  // 0: the pressure offset applies

    // From at least kSize bytes (std::out_of_range for fewer).
    static ValeportBinaryHeader Read(std::span<const std::uint8_t> b);
};

struct ValeportBinaryRecord {
    static constexpr std::size_t kSize = 16;

    float velocity = 0;     // m/s
    float pressure = 0;     // dBar
    float temperature = 0;  // degrees Celsius

    static ValeportBinaryRecord Read(std::span<const std::uint8_t> b);
};

}  // namespace Zel::Svp
