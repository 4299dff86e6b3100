#pragma once
// Small functions on fixed records: the datum definition (header record 13),
// the height-level record (header record 228) with its two model parts, and
// the old layouts of the system and echosounder records. The datum and height
// records are read and written through their codec (database/codecs/GeodeticRecords.h).
//
// Record pointers point at whole records (a model part at a whole
// HeightReferenceRecord); null is allowed where a function says so.
#include <cstdint>
#include <span>
#include <string>

#include "database/codecs/EchosounderRecords.h"
#include "database/codecs/SystemRecord.h"

// --- Height model codes ------------------------------------------------------------
bool IsFileGeoidModelKind(std::int32_t v);
bool IsFileLevelModelKind(std::int32_t v);
bool IsGeoidModelId(std::int32_t v);
bool IsLevelModelId(std::int32_t v);
// The geoid code of a packed reference (low 16 bits) when positive, else v.
std::int32_t PositiveLowWord(std::int32_t v);
// The level code of a packed reference.
std::int32_t NormalizeModelCode(std::int32_t v);
// Level code in the high 16 bits, geoid code in the low 16 bits.
std::int32_t PackModelCodes(std::int32_t geoidCode, std::int32_t levelCode);

// --- Height-level records (HeightSettings of the geodetic codec) --------------------------
// Each takes the record (or its model part) with its size; a shorter one throws std::out_of_range.
void InitHeightLevelRecord(std::span<std::uint8_t> record, std::int32_t id);
// Clears unused file names, renames ".pro" files to ".zgfvom" and moves old
// level kinds (0, 900) to their current values (1000, 1900).
void RepairModelPart(std::span<std::uint8_t> part);
void RepairHeightLevelRecord(std::span<std::uint8_t> record);
void CopyRepairedHeightLevelRecord(std::span<std::uint8_t> destination, std::span<const std::uint8_t> source);
bool SameModelPart(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
bool SameHeightLevelRecord(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// --- Datums (DatumRecord images of the geodetic codec; an empty image is none) -------------
bool IsEarthSizedEllipsoid(std::span<const std::uint8_t> datum, bool strict);
// Sets an axis factor that is not 1 to 1 when the axis is already in metres.
bool RepairDatumAxisFactor(std::span<std::uint8_t> datum);
bool SameEllipsoid(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
bool SameDatum(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);
// -1 for no record or one shorter than a datum record, 0 other ellipsoid, 1 the
// ellipsoid, 2 ellipsoid and names.
std::int32_t ClassifyWgs84Datum(std::span<const std::uint8_t> datum);
std::int32_t ClassifyGrs80Datum(std::span<const std::uint8_t> datum);
std::int32_t ClassifyItrfDatum(std::span<const std::uint8_t> datum);
// 0 when the datum is no ITRF datum on GRS 80; 2 when its name contains the
// last two characters of `realisation`; else 1.
std::int32_t MatchItrfRealisation(std::span<const std::uint8_t> datum, const std::string& realisation);

struct DatumDefinitionValues {
    double axis = 0.0;
    double inverseFlattening = 0.0;
    std::string firstName;
    std::string secondName;
};
// -1 when a number is 0; 0 when the ellipsoids differ; 2 when a's names
// begin with and contain b's; else 1.
std::int32_t MatchDatumDefinitions(const DatumDefinitionValues& a, const DatumDefinitionValues& b);

// --- Old record layouts ---------------------------------------------------------------
constexpr std::size_t kSystemRecord148Size = 148;
constexpr std::size_t kSystemRecord512Size = 512;
constexpr std::size_t kEchosounderRecordSize = Zel::Codecs::EchosounderDefinition::kSize;
constexpr std::size_t kEchosounderOldRecordSize = Zel::Codecs::EchosounderDefinition::kOldSize;

sSysEntry ConvertSystemRecord148(std::span<const std::uint8_t, kSystemRecord148Size> old);
sSysEntry ConvertSystemRecord512(std::span<const std::uint8_t, kSystemRecord512Size> old);
void ConvertSystemRecordTo512(const sSysEntry& entry, std::span<std::uint8_t, kSystemRecord512Size> old);
using Zel::Codecs::ConvertEchosounderToOld;
