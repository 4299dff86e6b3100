#pragma once
// Height reference records (576 bytes; two of them in header record 228 at
// bytes 16 and 592, one in each test-point record at byte 32): the reference
// datum, the geoid model and the level (water-level) model with their datums
// and files, a fixed offset and the combined accuracy. Their fields are those
// of codecs::HeightReferenceRecord.
//
// Model ids: geoid 2..998 a catalogue model, 900 the model of the file in the
// record, 1 no geoid but a level model may follow, 0 or below none; level
// 1001..1998 a catalogue model, 1900 the file in the record, 1000 none.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "database/codecs/GeodeticRecords.h"

// What the classic geodesy needs of the geoid model catalogue, by model id.
class IHeightModelCatalogue {
public:
    virtual ~IHeightModelCatalogue() = default;
    virtual std::string File(std::int32_t id) const = 0;
    // The datum selector of the model's file: -2 WGS 84 or ITRF, -3 continental, or a slot.
    virtual std::int32_t FileDatum(std::int32_t id) const = 0;
    // Standard deviation in metres; 0 when unknown.
    virtual double Accuracy(std::int32_t id) const = 0;
    virtual std::string DatumName(std::int32_t id) const = 0;
    virtual std::string ShortName(std::int32_t id) const = 0;
    // True when the model's file is found (`message` says where it was sought otherwise).
    virtual bool FileIsValid(std::int32_t id, std::string& message) const = 0;
};

// The catalogue the classic geodesy uses (empty until one is set).
const IHeightModelCatalogue& HeightModelCatalogue();
void SetHeightModelCatalogue(std::shared_ptr<const IHeightModelCatalogue> catalogue);

// A model id as stored: 0 or below unchanged, else its low 16 bits.
std::int32_t NormaliseModelId(std::int32_t id);
// Geoid id 0 or below: level 1000 and offset 0; a level id below 1001 becomes
// 1000. Returns the packed code.
std::int32_t NormaliseHeightModelIds(std::int32_t geoidId, std::int32_t& levelId, double& offset);
// Sets the two model datums from the ids and `referenceDatum` (and, for geoid
// ids 0 or below, clears the level id and the offset); returns the packed code.
std::int32_t ResolveHeightModelDatums(std::int32_t geoidId, std::int32_t& geoidDatum, std::int32_t& levelId,
                                      std::int32_t& levelDatum, double& offset, std::int32_t referenceDatum,
                                      const IHeightModelCatalogue& catalogue);
// sqrt(g² + l²) of the catalogue accuracies (geoid id below 0 as 0, level id below 1000 as 1000).
double DefaultModelAccuracy(std::int32_t geoidId, std::int32_t levelId, const IHeightModelCatalogue& catalogue);
std::int32_t GetModelFileDatum(std::int32_t id, const IHeightModelCatalogue& catalogue);
bool GeoidModelFileIsValid(std::int32_t id, std::string& message, const IHeightModelCatalogue& catalogue);

// Fills a record (zeroed first). An accuracy of 0 or less is the default one;
// an empty file name the catalogue's; file names are UTF-8, kept to the field.
// False for a short record.
bool FillHeightReferenceRecord(std::span<std::uint8_t> record, std::int32_t referenceDatum, std::int32_t geoidId,
                               const std::string& geoidFile, std::int32_t levelId, const std::string& levelFile,
                               double offset, double accuracy, const IHeightModelCatalogue& catalogue);
// The whole record with all three parts, else the parts chosen. False for a missing record.
bool CopyHeightReferenceRecord(std::span<const std::uint8_t> source, std::span<std::uint8_t> target, bool geoidPart,
                               bool levelPart, bool offsetPart);
bool CompareHeightReferenceRecords(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, bool geoidPart,
                                   bool levelPart, bool offsetPart);
// Geoid 2..998, level 1001..1998 or an offset above 0.001 in magnitude.
bool HeightReferenceUsesModels(std::span<const std::uint8_t> record);

// The models a record names: ids as stored (NormaliseModelId), an empty file
// name replaced by the catalogue's file of the id, and the fixed offset.
struct HeightReferenceModels {
    std::int32_t referenceDatum = 0;
    std::int32_t geoidId = 0, levelId = 1000;
    std::string geoidFile, levelFile;
    double offset = 0.0;
};
HeightReferenceModels HeightReferenceModelsOf(const Zel::geo2::codecs::HeightReferenceRecord& record,
                                              const IHeightModelCatalogue& catalogue);
// False (and `models` untouched) for a short record.
bool ReadHeightReferenceModels(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue,
                               HeightReferenceModels& models);

// Flags of a height reference for the set-up's check: 4 when a model it uses
// lies on the WGS 84 / ITRF or a continental datum (the set-up then needs that
// datum joined to the survey datum), 0x400 when the catalogue file of its
// geoid model (2..998) is not found, 0x800 the same for its level model
// (1001..1998). 0 for a record that uses no model.
inline constexpr std::uint32_t kHeightReferenceNeedsWgs84 = 4;
inline constexpr std::uint32_t kHeightReferenceGeoidFileMissing = 0x400;
inline constexpr std::uint32_t kHeightReferenceLevelFileMissing = 0x800;
std::uint32_t HeightReferenceCheckFlags(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue);

// Names of a model for the set-up texts: the datum name with `datumName`, else the short name.
std::string GetGeoidModelName(std::int32_t id, bool datumName, const IHeightModelCatalogue& catalogue);
// A level part of 1001 or more names the level model, else a geoid part of 1 or
// more the geoid model, else "Survey Datum".
std::string GetModelCodeName(std::int32_t packedCode, bool datumName, const IHeightModelCatalogue& catalogue);
// The model names of a height reference record (the set-up's first one).
std::string GetSetupHeightModelName(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue);
std::string GetSetupGeoidModelText(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue);
std::string GetSetupLevelModelText(std::span<const std::uint8_t> record, const IHeightModelCatalogue& catalogue);
