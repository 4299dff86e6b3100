#pragma once
// The datum transformation page and its epoch twin: the datum pairs offered
// (key = shift index × 10 + direction), loading a pair (reversed for the
// second direction), the epoch defaults, the rotation-unit rescale, which
// values a method enables, and the stores.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "database/codecs/GeodeticRecords.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"

class CPreDefCrdSys;
class CShiftList;
class CSpheroidList;

namespace Zel::GeodeticEditors {

// What the pages take of the program settings.
struct ShiftSettings {
    std::int32_t rotationUnit = 0;  // "RotationUnit"
    std::int32_t rotationType = 0;  // "RotationType"
    double datumEpoch = 0.0;        // "DatumEpoch", last used epoch
    bool advancedUser = false;      // "Advanced User Support"
    bool recordedEvents = false;    // the template holds recorded observation events
    double now = 0.0;               // the current decimal year
};

struct DatumPairEntry {
    std::string text;
    std::int32_t key = 0;
};
// The entries of the pair list: both directions on the shift page, the first only on the epoch page.
std::vector<DatumPairEntry> DatumPairEntries(const GeodeticWizardModel& sheet, bool epochPage);

// Rotation factor of a unit: microradians per arc-second for unit 1, else 1.
double RotationFactor(std::int32_t unit);

// The state of either page.
struct ShiftPageState {
    bool epochPage = false;
    std::int32_t pairKey = -1;
    std::int32_t convention = 0;
    std::int32_t rotationUnit = 0;
    std::int32_t inversion = 0;
    std::int32_t option = 0;
    std::int32_t method = 0;
    bool epochChecked = false;
    double epoch = 0.0;
    std::array<double, 10> values{};  // dX dY dZ Rx Ry Rz scale Xp Yp Zp
    Zel::geo2::codecs::DatumShiftRecord parameters, rates;
    Zel::geo2::codecs::RotationPointRecord rotationPoint;
    Zel::geo2::codecs::ShiftEpochRecord epochRecord;
};

// Loads the pair `key` into the state (algorithm of the pair change) and sets the epoch default.
void LoadDatumPair(const GeodeticWizardModel& sheet, ShiftPageState& state, std::int32_t key,
                   const ShiftSettings& settings);
// The epoch default for the check as it stands (shift page: always checked).
void ApplyEpochDefault(ShiftPageState& state, const ShiftSettings& settings);

// The catalogue entries offered for a pair: id and name, in catalogue order.
struct ShiftOption {
    std::int32_t id = 0;
    std::string name;
    std::int32_t method = 0;
};
std::vector<ShiftOption> ShiftOptions(const GeodeticWizardModel& sheet, const ShiftPageState& state,
                                      CShiftList& shifts, const CSpheroidList& spheroids);

// The values enabled by the method's parameter count; disabled values are zeroed.
struct ShiftEnabling {
    bool translations = true, scale = true, rotations = true, rotationPoint = true;
};
ShiftEnabling ApplyParameterCount(ShiftPageState& state);

// A rotation-unit change: the rotations keep their angle.
void ChangeRotationUnit(ShiftPageState& state, std::int32_t newUnit);

// True when the shift item of pair `key` is the transformation that the predefined
// system in force (of the predefined list) brought with it: its values are the
// system's own and stay as they are. A shift between a datum the user added and
// another one is the user's to edit.
bool PredefinedShiftInForce(const GeodeticWizardModel& sheet, const CPreDefCrdSys& predefined, std::int32_t key);

// Stores the state into the pair's item. False without a pair or record.
// `settings` takes the rotation unit, type and the last used epoch.
bool StoreShiftPage(GeodeticWizardModel& sheet, ShiftPageState& state, ShiftSettings& settings);

}  // namespace Zel::GeodeticEditors
