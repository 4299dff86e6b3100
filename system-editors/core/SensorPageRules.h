#pragma once
// The rules of the single-beam, magnetometer and ADCP pages, without widgets:
// the transducer block (219) the single-beam channels and the magnetometer
// share, and the ADCP block (262).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "database/codecs/SingleBeamRecords.h"

class CItemData;
class CItemDataArray;

namespace Zel {
class SurveyUnits;
}

namespace Zel::SystemEditors {

// The item's first transducer block (219) and its ADCP block (262); empty without one or
// for one shorter than its record. The readers and writers below take blocks of at least
// their record's size (std::out_of_range otherwise).
std::span<std::uint8_t> FirstTransducerBlock(const CItemData& item);
std::span<std::uint8_t> AdcpBlock(const CItemData& item);

inline constexpr std::int32_t kTransducerBlock = Zel::Codecs::TransducerRecord::kId;
inline constexpr std::size_t kTransducerSize = Zel::Codecs::TransducerRecord::kSize;
inline constexpr std::int32_t kAdcpBlock = Zel::Codecs::AdcpRecord::kId;
inline constexpr std::size_t kAdcpSize = Zel::Codecs::AdcpRecord::kSize;
// The characters of a transducer's slot text.
inline constexpr std::size_t kTransducerSlotChars = 10;

// 1485 m/s in a unit of `metresPerUnit` metres (1485 for a factor that is not positive).
float StartVelocity(double metresPerUnit);
// The smallest channel number from 1 that no block 219 of the object uses.
std::int32_t FreeTransducerChannel(const CItemDataArray& items, std::int32_t objectId);
// The system name without a bracketed channel label: cut before the first
// "[", trailing blanks removed.
std::string NameWithoutChannelLabel(const std::string& name);

// --- Single-beam echo sounder parameters (shared by every transducer) --------
struct SbeValues {
    float usedVelocity = 0, calibratedVelocity = 0, manualDraft = 0;
    bool draftCorrected = false, manualDraftChosen = false, heaveCompensated = false;
    bool noReprocessing = false, squat = false;
    std::int32_t footprint = 0;  // 0 pitch/roll, 1 vertically below
    bool exception = false;
    std::int32_t unit = 0;  // depth unit code
};
// The values of one transducer block; velocities of 0 become `startVelocity`.
SbeValues ReadSbe(std::span<const std::uint8_t> transducer, float startVelocity);
// The rules every option click applies.
void ApplySbeOptions(SbeValues& values);
// Divides velocities and draft by new/old metres; false (unchanged) when that
// ratio is not positive.
bool ConvertSbeUnit(SbeValues& values, double oldMetres, double newMetres);
// Writes the values into every block 219 of the item.
void WriteSbe(CItemData& item, const SbeValues& values);
// How the driver's heave_corrected property acts on the check box.
struct HeaveChoice {
    bool visible = true;
    int forced = -1;  // -1 not forced, else 0/1
};
HeaveChoice HeaveChoiceFor(std::optional<std::int32_t> heaveCorrected);

// --- Magnetometer --------------------------------------------------------------
// A fresh block 219 for a magnetometer: created flag, both velocities
// 1485 m/s in survey units, all else 0.
std::vector<std::uint8_t> NewMagnetometerBlock(double surveyMetresPerUnit);
struct MagnetometerValues {
    std::int32_t objectId = -1, channel = 0, nodeId = -1;
    std::string slot;  // UTF-8
};
MagnetometerValues ReadMagnetometer(std::span<const std::uint8_t> block);
// Writes object, channel, node and slot (cut to 10 bytes).
void WriteMagnetometer(std::span<std::uint8_t> block, const MagnetometerValues& values);
// The system name at offset 32, at most 31 bytes.
void WriteTransducerName(std::span<std::uint8_t> block, const std::string& utf8Name);

// --- ADCP -------------------------------------------------------------------------
struct AdcpValues {
    std::int32_t objectId = -1, nodeId = -1;
    float heading = 0, pitch = 0, roll = 0;
    std::int32_t maxCells = 0;
};
AdcpValues ReadAdcp(std::span<const std::uint8_t> block);
void WriteAdcp(std::span<std::uint8_t> block, const AdcpValues& values, std::int32_t systemId);

}  // namespace Zel::SystemEditors
