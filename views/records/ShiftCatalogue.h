#pragma once
// The datum-shift catalogue as the pane and the report consult it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Zel::Views {

// An entry of the datum-shift catalogue: its name and, for a prime
// meridian, its longitude in degrees; for a published transformation the
// datums it joins and its parameters (tX, tY, tZ in metres, rX, rY, rZ in
// arc-seconds, scale in ppm) in its convention.
struct ShiftEntry {
    std::string name;
    double longitude = 0.0;
    bool published = false;
    std::string fromDatum, toDatum;
    bool coordinateFrame = false;
    std::array<double, 7> parameters{};
};

class IShiftCatalogue {
public:
    virtual ~IShiftCatalogue() = default;
    virtual std::optional<ShiftEntry> Find(std::int32_t shiftId) const = 0;
};

}  // namespace Zel::Views
