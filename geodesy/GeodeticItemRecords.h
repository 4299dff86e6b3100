#pragma once
// Typed codecs of the geodetic item records a template keeps in the
// sub-blocks of its datum (9), datum-shift (11), height-datum (13),
// projection (17) and unit-convention (19) items, and the patches of the
// datum references held by positioning systems, reference stations and fixed
// nodes.
//
// Every record is a little-endian image of fixed size. `Read` takes an image
// of at least the record's size (std::out_of_range for a shorter one) and
// gives the named fields; `WriteTo` stores the named fields into an image of
// at least that size and leaves padding and reserved bytes as they were, so a
// record read and written back is the same byte for byte; `Image` gives a
// zero-filled image with the fields written. Texts are UTF-8 in memory and
// the legacy code page in the image, cut to the field (its capacity minus the
// terminator).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/text/LatLonFormat.h"

namespace GeodeticItems {

using Image = std::vector<std::uint8_t>;
using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

// Item types: ItemType of database/items/ItemRecord.h.

// Sub-block ids.
enum BlockId : std::int32_t {
    blockDatum = 13,
    blockDatumKey = 71,
    blockPositioningOldest = 73,
    blockUnitConvention = 153,
    blockProjectionHeader = 16,
    blockTransverseMercator = 17,
    blockMercator = 18,
    blockConic = 19,
    blockObliqueMercator = 20,
    blockTangentPlane = 21,
    blockStereographic = 22,
    blockEquirectangular = 237,
    blockLocalGrid = 236,
    blockRotationPoint = 188,
    blockReferenceStation = 200,
    blockFixedNode = 204,
    blockPositioningOld = 205,
    blockDatumShift = 206,
    blockHeightSettings = 228,
    blockShiftRates = 246,
    blockShiftEpoch = 247,
    blockPositioning = 258,
};

// The 16-byte angle of the projection records: int32 degrees, int32 minutes,
// float32 seconds, the hemisphere letter, 3 bytes padding.
inline constexpr std::size_t kDmsSize = 16;
DmsRecord ReadDms(ConstBytes image, std::size_t offset);
void WriteDms(Bytes image, std::size_t offset, const DmsRecord& angle);
// The record of `degrees` as latitude (N/S) or longitude (E/W).
DmsRecord DmsOf(double degrees, bool latitude);
bool SameDms(const DmsRecord& a, const DmsRecord& b);

struct DatumRecord {  // 13
    static constexpr std::size_t kSize = 72;
    static constexpr std::size_t kMaxName = 18;
    static constexpr std::size_t kMaxEllipsoidName = 19;
    std::int32_t id = 0;  // 1 = survey datum
    std::string name;
    std::string ellipsoidName;
    std::int16_t shiftId = -1;      // classic shift catalogue entry; -1 none
    std::int16_t shiftMethod = -1;  // its method code; -1 none
    double semiMajorAxis = 0.0;     // survey units
    double metresPerUnit = 1.0;
    double inverseFlattening = 0.0;
    static DatumRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct DatumKeyRecord {  // 71
    static constexpr std::size_t kSize = 84;
    static constexpr std::size_t kMaxShortName = 8;
    std::int32_t key = 0;  // datum id + 3 when created
    std::string shortName;
    std::int32_t datumId = 0;
    static DatumKeyRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
    // The key record of a new datum.
    static DatumKeyRecord ForNewDatum(std::int32_t datumId, const std::string& datumName);
};

struct UnitConventionRecord {  // 153
    static constexpr std::size_t kSize = 48;
    static constexpr std::size_t kMaxName = 35;
    std::string name;
    double metresPerUnit = 1.0;
    static UnitConventionRecord Read(ConstBytes image);
    // A factor of 0 is stored as 1.
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct HeightReferenceRecord {  // two in 228
    static constexpr std::size_t kSize = 576;
    static constexpr std::size_t kMaxFile = 260;
    std::int32_t datum = 0;
    std::int32_t geoidFileDatum = 0;
    std::int32_t geoidModel = 0;  // 0 none, 1 offset, 900 picked file
    std::string geoidFile;
    std::int32_t levelFileDatum = 0;
    std::int32_t levelModel = 1000;  // 1000 none, 1900 picked file
    std::string levelFile;
    double offset = 0.0;    // survey units
    double accuracy = 0.0;  // survey units
    static HeightReferenceRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    // Equal model ids, files and offset.
    bool SameModels(const HeightReferenceRecord& other) const;
};

struct HeightSettings {  // 228
    static constexpr std::size_t kSize = 1192;
    static constexpr std::size_t kOutputAt = 16;
    static constexpr std::size_t kInputAt = 592;
    std::int32_t word0 = 0;
    std::int32_t predefinedKind = 0;  // 0 none, 1 state plane, 2 predefined, 3 from GML
    std::int32_t predefinedId = -999;
    std::int32_t predefinedCode = 0;
    HeightReferenceRecord output;  // chart / vertical datum
    HeightReferenceRecord input;   // height aiding
    std::int32_t dtmMode = 0;
    static HeightSettings Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct ProjectionHeader {  // 16
    static constexpr std::size_t kSize = 80;
    static constexpr std::size_t kMaxName = 59;
    std::int32_t type = 0;
    std::int32_t word1 = 0;
    double metresPerUnit = 1.0;
    std::string name;
    std::int16_t gridOption = 0;  // classic shift catalogue id of the correction grid; 0 none
    std::int16_t gridMethod = 0;
    static ProjectionHeader Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct TransverseMercatorParams {  // 17
    static constexpr std::size_t kSize = 64;
    std::int32_t zone = 0;
    DmsRecord latitude{}, longitude{};
    double falseNorthing = 0.0, falseEasting = 0.0, scale = 0.0;
    static TransverseMercatorParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
};

struct MercatorParams {  // 18
    static constexpr std::size_t kSize = 56;
    DmsRecord latitude{}, longitude{};
    double falseNorthing = 0.0, falseEasting = 0.0, scale = 0.0;
    static MercatorParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
};

struct ConicParams {  // 19
    static constexpr std::size_t kSize = 88;
    DmsRecord parallel1{}, parallel2{}, latitude{}, longitude{};
    double falseNorthing = 0.0, falseEasting = 0.0, scale = 0.0;
    static ConicParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
};

struct ObliqueMercatorParams {  // 20
    static constexpr std::size_t kSize = 104;
    DmsRecord latitude{}, longitude{};
    double azimuth = 0.0;    // degrees, of the initial line
    double skewAngle = 0.0;  // degrees, from rectified to skew grid
    double falseNorthing = 0.0, falseEasting = 0.0, scale = 0.0;
    static ObliqueMercatorParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
};

struct TangentPlaneParams {  // 21
    static constexpr std::size_t kSize = 72;
    DmsRecord latitude{}, longitude{};
    double heightMsl = 0.0;      // survey units
    double orientation = 0.0;    // degrees
    double deltaNorthing = 0.0;  // survey units
    double deltaEasting = 0.0;
    double scale = 0.0;
    static TangentPlaneParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
};

struct StereographicParams {  // 22
    static constexpr std::size_t kSize = 72;
    DmsRecord latitude{}, longitude{};
    double falseNorthing = 0.0, falseEasting = 0.0, scale = 0.0;
    DmsRecord standardParallel{};  // 0 when not used
    static StereographicParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
};

struct EquirectangularParams {  // 237
    static constexpr std::size_t kSize = 104;
    DmsRecord latitude{}, longitude{};
    double falseNorthing = 0.0, falseEasting = 0.0, scale = 0.0;
    DmsRecord standardParallel{};
    double radius = 0.0;  // metres
    static EquirectangularParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
};

// The parameter block of a projection type; 0 for a type without one.
std::int32_t ParameterBlockOfType(std::int32_t type);
// The size of a parameter block; 0 for another id.
std::size_t ParameterBlockSize(std::int32_t block);

struct LocalGridHeader {  // 236
    static constexpr std::size_t kSize = 176;
    static constexpr std::size_t kMaxName = 59;
    static constexpr std::size_t kValuesAt = 76;  // the page's values behind the name
    std::int32_t kind = 0;  // 0 none, 1001 point and azimuth, 1002 two common points, 1003
    double metresPerUnit = 1.0;
    std::string name;
    static LocalGridHeader Read(ConstBytes image);
    void WriteTo(Bytes image) const;
};

struct DatumShiftRecord {  // 206 parameters, 246 rates per year
    static constexpr std::size_t kSize = 88;
    std::int32_t source = 0, target = 0;  // datum ids
    std::int32_t convention = 0;          // 0 position vector, 1 coordinate frame
    std::int32_t rotationUnit = 0;        // 0 arc-seconds, 1 microradians
    std::int32_t option = 0;              // shift catalogue entry; 0 none
    std::int32_t method = 0;
    std::int32_t inversion = 0;  // setting "RotationType"
    std::int32_t reserved = 0;
    std::array<double, 3> translation{};  // survey units
    std::array<double, 3> rotation{};     // in rotationUnit
    double scalePpm = 0.0;
    static DatumShiftRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct RotationPointRecord {  // 188
    static constexpr std::size_t kSize = 40;
    std::int32_t source = 0, target = 0;
    std::int32_t used = 0;
    double x = 0.0, y = 0.0, z = 0.0;  // survey units
    static RotationPointRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct ShiftEpochRecord {  // 247
    static constexpr std::size_t kSize = 40;
    std::int32_t source = 0, target = 0;
    std::int32_t kind = 0;  // 0 none, 1 fixed, 2 dynamic
    double referenceEpoch = 0.0;       // t0, decimal year
    double transformationEpoch = 0.0;  // t, decimal year
    double shownEpoch = 0.0;
    static ShiftEpochRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

// Clears a shift block (206, 246, 188 or 247): keeps the two datum ids and
// zeroes the rest.
void ClearShiftBlock(Bytes image);
// The datum ids at the head of a shift block.
std::int32_t ShiftSource(ConstBytes image);
std::int32_t ShiftTarget(ConstBytes image);
void SetShiftDatums(Bytes image, std::int32_t source, std::int32_t target);

// The datum references of the records other editors own; only these fields
// are read or patched.
struct DatumReferenceLayout {
    std::int32_t block = 0;
    std::size_t size = 0;
    std::size_t keyAt = 0;                 // datum key, station key or node key
    std::vector<std::size_t> indexOffsets;  // zero-based datum indices
};
// 258, 205, 73 (positioning systems, in the order they are tried), 204.
const DatumReferenceLayout* DatumReferenceLayoutOf(std::int32_t block);

// Reference station (200): station key at 4, datum id at 20.
struct ReferenceStationRef {
    static constexpr std::size_t kSize = 112;
    static constexpr std::size_t kKeyAt = 4;
    static constexpr std::size_t kDatumIdAt = 20;
};
// Fixed node (204): coordinate kind at 24.
struct FixedNodeRef {
    static constexpr std::size_t kSize = 688;
    static constexpr std::size_t kKindAt = 24;
};

}  // namespace GeodeticItems
