#pragma once
// The binary headers of the geoid grid file formats, each field named once.
// Read takes the header from the first bytes of a file (std::out_of_range when
// fewer than kSize bytes were read); all are little-endian.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Zel::Heights {

using HeaderBytes = std::span<const std::uint8_t>;

// Formats 10, 11, 20, 21, 25, 26: six float32 limits in the format's order.
struct LimitsHeader {
    static constexpr std::size_t kSize = 24;
    std::array<float, 6> limits{};
    static LimitsHeader Read(HeaderBytes b);
};

// Format 12 (IFE): six angles of degrees, minutes and ten-thousandths of a
// second (int32 each): south, north, west, east, latitude step, longitude step.
struct IfeHeader {
    static constexpr std::size_t kSize = 72;
    struct Angle {
        std::int32_t degrees = 0, minutes = 0, tenThousandthSeconds = 0;
        double Degrees() const;  // the sign of the degrees for the whole angle
    };
    std::array<Angle, 6> angles{};
    static IfeHeader Read(HeaderBytes b);
};

// Format 13 (NGS): south, west, latitude and longitude steps in degrees, the
// row and column counts and the byte-order word (1 little-endian).
struct NgsHeader {
    static constexpr std::size_t kSize = 44;
    double south = 0, west = 0, latitudeStep = 0, longitudeStep = 0;
    std::int32_t rows = 0, columns = 0;
    std::int32_t byteOrder = 0;
    static NgsHeader Read(HeaderBytes b);
};

// Format 16 (NGA): the Fortran record length of the first row, four bytes a column.
struct NgaHeader {
    static constexpr std::size_t kSize = 4;
    std::int32_t recordLength = 0;
    static NgaHeader Read(HeaderBytes b);
};

// Format 17 (NRCan): limits and steps in arc-seconds, the values per metre and
// the bytes per value.
struct NrcanHeader {
    static constexpr std::size_t kSize = 34;
    std::int32_t south = 0, north = 0, west = 0, east = 0;
    std::uint16_t latitudeStep = 0, longitudeStep = 0;
    double valuesPerMetre = 0;
    std::uint16_t valueBytes = 0;
    static NrcanHeader Read(HeaderBytes b);
};

// Format 19 (Surfer binary grid): the tag "DSBB", column and row counts, the
// x, y and z ranges.
struct SurferHeader {
    static constexpr std::size_t kSize = 56;
    std::int16_t columns = 0, rows = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
    static SurferHeader Read(HeaderBytes b);
};

// Format 28 (GTX): south, west, latitude and longitude steps, row and column counts.
// The header is little-endian, or big-endian when read little-endian a count
// is 65536 or more.
struct GtxHeader {
    static constexpr std::size_t kSize = 40;
    double south = 0, west = 0, latitudeStep = 0, longitudeStep = 0;
    std::uint32_t rows = 0, columns = 0;
    static GtxHeader Read(HeaderBytes b, bool& bigEndian);
};

}  // namespace Zel::Heights
