#pragma once
// What the test of geodetic parameters asks of the template's geodetic set-up:
// point conversions between coordinate kinds and datum slots, grid factors,
// names, and the height correction of a height reference. Lengths are in the
// survey unit, geographic angles in radians.
#include <cstdint>
#include <string>

#include "geodesy/DatumTrafo.h"

namespace Zel::GeodeticTools {

inline constexpr double kNoValue = -999.0;

// One height reference of the test: the datum slot and the models chosen on
// that side (ids 999 and 1999 stand for 900 and 1900 with their file).
struct TestHeightReference {
    std::int32_t slot = 0;
    std::int32_t geoidModel = 0;
    std::string geoidFile;
    std::int32_t levelModel = 1000;
    std::string levelFile;
    double offset = 0.0;  // survey units
    bool operator==(const TestHeightReference&) const = default;
};

class ITestPointSetup {
public:
    virtual ~ITestPointSetup() = default;
    // Converts in place; false (point left as it was) when it cannot.
    virtual bool ConvertPoint(ClassicPoint& point, int fromKind, int toKind, int slotA, int slotB) = 0;
    // Grid factors at the point, kept for slot B; false without a set-up.
    virtual bool ComputeGridFactors(const ClassicPoint& point, int fromKind, int gridKind, int slotA, int slotB) = 0;
    virtual double Convergence(int slot) const = 0;  // radians
    virtual double ScaleEasting(int slot) const = 0;
    virtual double ScaleNorthing(int slot) const = 0;
    // The option text of a slot seen from `otherSlot`: the shift applied between the two, or on
    // one datum (the same slot) the shift the datum carries.
    virtual std::string DatumShiftText(int slot, int otherSlot) const = 0;
    virtual std::string EllipsoidName(int slot) const = 0;
    // Sets the chart datum up from the reference (model ids 900 and 1900 with
    // their files); kNoValue when it cannot.
    virtual double Configure(const TestHeightReference& reference, bool reset) = 0;
    // The height correction at the point (kind on slot A); the point ends in
    // `toKind` on slot B; mode 1 adds it to the height, 2 subtracts it, 0 leaves
    // it. kNoValue when no model is set up or a model gives no value.
    virtual double ApplyHeightCorrection(ClassicPoint& point, int fromKind, int toKind, int slotA, int slotB,
                                         int mode) = 0;
    virtual void Reset(bool release) = 0;
};

}  // namespace Zel::GeodeticTools
