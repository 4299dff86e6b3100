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
struct CShiftInfo;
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
    // The option is a published transformation whose values the page holds: they stay as published.
    bool published = false;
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

// The catalogue entries offered for a pair: id and name. First the entry 0, a
// Helmert transformation of the user's own values; then, in catalogue order,
// the published transformations between the pair's two datums (either way)
// and the methods and grids that fit the pair's ellipsoids.
struct ShiftOption {
    std::int32_t id = 0;
    std::string name;
    std::int32_t method = 0;
};
std::vector<ShiftOption> ShiftOptions(const GeodeticWizardModel& sheet, const ShiftPageState& state, CShiftList& shifts,
                                      const CSpheroidList& spheroids);

// The values of the published transformation `entry` for the page's pair and
// direction (reversed when it runs the other way), with its convention, in the
// page's rotation unit and the template's length unit. False when the entry
// has no published parameters or joins other datums.
bool PublishedShiftValues(const GeodeticWizardModel& sheet, const ShiftPageState& state, const CShiftInfo& entry,
                          std::array<double, 10>& values, std::int32_t& convention);

// A picked option: option and method become the entry's; a published
// transformation fills the convention and the values. `entry` null: option 0.
void PickShiftOption(const GeodeticWizardModel& sheet, ShiftPageState& state, const CShiftInfo* entry);

// The option as loaded against the options offered: one no longer offered, or
// a published one whose values were changed, becomes option 0 with the values
// kept; a published one with its values is marked published.
void ResolveShiftOption(const GeodeticWizardModel& sheet, ShiftPageState& state, CShiftList& shifts,
                        const std::vector<ShiftOption>& offered);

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
