#pragma once
// The rules of the multibeam parameters and corrections pages, without
// widgets: the parameter block (220), its range-correction block (248), the
// grid's row kinds, the transducer set-ups a model allows and the
// observation lists of the corrections page.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "database/codecs/MultibeamRecords.h"
#include "systems/drivers/ComboList.h"

class CItemData;
struct sItemData;

namespace Zel::SystemEditors {

inline constexpr std::int32_t kMbeBlock = Zel::Codecs::MultibeamRecord::kId;
inline constexpr std::size_t kMbeSize = Zel::Codecs::MultibeamRecord::kSize;
inline constexpr std::int32_t kMbeRangeBlock = Zel::Codecs::MultibeamRangeRecord::kId;
inline constexpr std::size_t kMbeRangeSize = Zel::Codecs::MultibeamRangeRecord::kSize;

// A fresh block 220: created flag, system id, one acoustic centre, the
// driver's beam count (16 bits), 1485 m/s in survey units, no alignment observations.
std::vector<std::uint8_t> NewMbeBlock(std::int32_t systemId, std::int32_t maxBeams, double metresPerUnit);

struct MbeValues {
    std::int32_t maxBeams = 0;  // 16 bits in the block
    std::string slot;
    std::int32_t setup = 1;  // 1 one acoustic centre, 2 separate TX and RX
    std::int32_t txNode = -1, rxNode = -1;
    float txHeading = 0, rxHeading = 0, txRoll = 0, rxRoll = 0, txPitch = 0, rxPitch = 0;
    bool pitchStab = false, rollStab = false, heave = false;
    std::int32_t svSource = 0;  // 0 from the unit, 1 the velocity below
    float velocity = 0;
    std::int32_t manufacturer = 0, model = 0;
};
// The block holds at least kMbeSize bytes (std::out_of_range otherwise).
MbeValues ReadMbe(std::span<const std::uint8_t> block);
// Writes the fields the parameters page owns; with set-up 1 the RX fields
// are copies of the TX fields.
void WriteMbe(std::span<std::uint8_t> block, MbeValues values);
// Set-up 1: RX node and angles become the TX ones.
void CopyTxToRx(MbeValues& values);
// Set-up values as the grid gives them: 0 and below mean 1, 3 and above 2.
std::int32_t NormaliseSetup(std::int32_t setup);

// The grid's row kinds (see MbeRowKind) for a set-up.
enum MbeRowKind : int {
    kRowObject = 0,
    kRowSetup,
    kRowNode,
    kRowRoll,
    kRowPitch,
    kRowHeading,
    kRowTxNode,
    kRowTxRoll,
    kRowTxPitch,
    kRowTxHeading,
    kRowRxNode,
    kRowRxRoll,
    kRowRxPitch,
    kRowRxHeading,
    kRowSeparator,
};
std::vector<int> MbeRowKinds(std::int32_t setup);
// Label of a row kind ("" for the separator).
std::string MbeRowLabel(int kind);
bool IsMbeOffsetRow(int kind);
bool IsMbeNodeRow(int kind);
// The block field an offset or node row edits.
float& MbeAngle(MbeValues& values, int kind);
std::int32_t& MbeNode(MbeValues& values, int kind);

// Manufacturer and model codes from the driver settings "MANUFACTURER" and
// "MODEL": both 0 unless both are numbers; `error` names a bad one.
struct MbeModelCodes {
    std::int32_t manufacturer = 0, model = 0;
    std::string error;  // "" or the warning to show
};
MbeModelCodes ParseMbeModel(const std::string& manufacturer, const std::string& model);
// The set-up a known model forces (1 or 2); empty for other models.
std::optional<std::int32_t> ForcedMbeSetup(std::int32_t manufacturer, std::int32_t model);
// The set-up list: both set-ups, or only the one a known model has.
ComboList MbeSetupChoices(std::optional<std::int32_t> forced);

// The slot identifier by the driver's "head": 1 gives 2, 2 keeps `stored`,
// others give 1; the edit is shown only for 2.
struct MbeSlotRule {
    std::int32_t value = 1;
    bool editShown = false;
};
MbeSlotRule MbeSlotFor(std::int32_t head, std::int32_t stored);
// The integer value of a slot text (leading blanks, trailing text ignored; 0 when none).
std::int32_t SlotNumber(const std::string& text);
inline bool ValidBeamCount(std::int64_t n) { return n >= 1 && n <= 65535; }

// --- Corrections page ---------------------------------------------------------
struct MbeObservationLists {
    ComboList velocity, angle, range;
    bool velocityPresent = false, anglePresent = false, rangePresent = false;
};
// The observations the corrections page offers: sound velocities (when the
// driver allows the correction), angles and ranges at the TX or RX node.
// The angle and range lists are sorted by name.
MbeObservationLists CollectMbeObservations(const std::vector<sItemData>& items, bool velocityAllowed,
                                           std::int32_t txNode, std::int32_t rxNode);

struct MbeCorrections {
    std::int32_t velocityObs = 0;  // 0 none
    std::int32_t headingObs = -1, rollObs = -1, pitchObs = -1, rangeObs = -1;
    float beam = 0, tilt = 0;
    std::int32_t rangeMode = 0;
    double rangeCorrection = 0, scale = 1.0;
};
MbeCorrections ReadMbeCorrections(const CItemData& item);
// Writes block 220's fields and block 248 (made when missing).
void WriteMbeCorrections(CItemData& item, const MbeCorrections& values, std::int32_t systemId);

}  // namespace Zel::SystemEditors
