#pragma once
// The one codec of the geodetic records of a template: the datum (13), the
// projection header (16) and its parameter records (17 to 22, 237), the user
// unit (153), the height settings (228), the local grid (236), the datum
// shift with its rates, rotation point and epochs (206, 246, 188, 247), and
// the datum key (71) and datum references other editors' records hold.
//
// Every record is a little-endian image of fixed size. `Read` takes an image
// of at least the record's size (std::out_of_range for a shorter one) and
// gives the named fields; `WriteTo` stores the named fields into an image of
// at least that size and leaves every other byte as it was, so a record read
// and written back is the same byte for byte; `ToImage` gives a zero-filled
// image with the fields written. Texts are UTF-8 in memory and the legacy
// code page in the image, cut to the field (its capacity minus the
// terminator); a text equal to the stored one leaves the field's bytes alone.
// Values are stored as given: units, defaults and sentinels are the callers'.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/text/LatLonFormat.h"

namespace Zel::geo2::codecs {

using Image = std::vector<std::uint8_t>;
using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

// The record ids this codec lays out, below the one enum of record ids
// (database/codesets/HeaderRecordIds.h, which names the datum, 13) and equal to it.
enum BlockId : std::int32_t {
    blockProjectionHeader = 16,
    blockTransverseMercator = 17,
    blockMercator = 18,
    blockConic = 19,
    blockObliqueMercator = 20,
    blockTangentPlane = 21,
    blockStereographic = 22,
    blockDatumKey = 71,
    blockPositioningOldest = 73,
    blockUnitConvention = 153,
    blockRotationPoint = 188,
    blockReferenceStation = 200,
    blockFixedNode = 204,
    blockPositioningOld = 205,
    blockDatumShift = 206,
    blockHeightSettings = 228,
    blockLocalGrid = 236,
    blockEquirectangular = 237,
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
// An all-zero angle block (no hemisphere letter).
inline constexpr DmsRecord kZeroDms{0, 0, 0.0f, '\0'};

// The text a field of `capacity` bytes keeps of `text`: at most capacity - 1
// bytes of the legacy code page, read back as UTF-8.
std::string FittedText(const std::string& text, std::size_t capacity);

struct DatumRecord {  // 13
    static constexpr std::size_t kSize = 72;
    static constexpr std::size_t kMaxName = 18;
    static constexpr std::size_t kMaxEllipsoidName = 19;
    // Field places other readers of the record name.
    static constexpr std::size_t kIdAt = 0, kNameAt = 4, kEllipsoidNameAt = 23, kShiftIdAt = 44, kShiftMethodAt = 46,
                                 kAxisAt = 48, kMetresPerUnitAt = 56, kInverseFlatteningAt = 64;
    std::int32_t id = 0;  // 1-based datum number; 1 = survey datum
    std::string name;
    std::string ellipsoidName{};
    std::int16_t shiftId = -1;      // reference code: shift-model code, or prime meridian code
    std::int16_t shiftMethod = -1;  // marker of the code: its method, 3 HARN, 8900 prime meridian
    double semiMajorAxis = 0.0;     // in the unit below
    double metresPerUnit = 1.0;
    double inverseFlattening = 0.0;
    static DatumRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct DatumKeyRecord {  // 71
    static constexpr std::size_t kSize = 84;
    static constexpr std::size_t kMaxShortName = 8;
    static constexpr std::size_t kShortNameAt = 4, kDatumIdAt = 16;
    std::int32_t key = 0;  // datum id + 3 when created
    std::string shortName;
    std::int32_t datumId = 0;
    // The satellite system's texts older templates keep behind the datum id;
    // zeros in a record made here. Each may fill its bytes without a terminator.
    static constexpr std::size_t kOperatorSize = 19, kDifferentialNameSize = 11, kSoftwareSize = 34;
    std::string differentialOperator;
    std::string differentialName;
    std::string software;  // description of the software
    static DatumKeyRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
    // The key record of a new datum.
    static DatumKeyRecord ForNewDatum(std::int32_t datumId, const std::string& datumName);
    // Puts the first kMaxShortName bytes of the name a datum record image holds,
    // terminated or not and unconverted, into the short name of a key image; a
    // datum image too short for them leaves the key image as it is.
    static void CopyShortName(Bytes keyImage, ConstBytes datumImage);
};

struct UnitConventionRecord {  // 153
    static constexpr std::size_t kSize = 48;
    static constexpr std::size_t kMaxName = 35;
    std::string name;
    double metresPerUnit = 1.0;  // 0: the record carries no unit
    static UnitConventionRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct HeightReferenceRecord {  // two in 228
    static constexpr std::size_t kSize = 576;
    static constexpr std::size_t kMaxFile = 260;
    static constexpr std::size_t kGeoidModelAt = 8, kLevelModelAt = 280, kOffsetAt = 552;
    std::int32_t datum = 0;  // 0-based datum index; -2 WGS 84, -3 GRS 1980
    std::int32_t geoidFileDatum = 0;
    std::int32_t geoidModel = 0;  // 0 none, 1 offset, 2..998 catalogue model, 900 picked file
    std::string geoidFile;
    std::int32_t levelFileDatum = 0;
    std::int32_t levelModel = 1000;  // 1000 none, 1001..1998 catalogue model, 1900 picked file
    std::string levelFile;
    double offset = 0.0;    // survey units
    double accuracy = 0.0;  // survey units
    static HeightReferenceRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    // Equal model ids, files and offset.
    bool SameModels(const HeightReferenceRecord& other) const;
    // The geoid part (its file datum, model id and file) and the level part alike:
    // equal to, or taken from, those of another reference.
    bool SameGeoidPart(const HeightReferenceRecord& other) const;
    bool SameLevelPart(const HeightReferenceRecord& other) const;
    void TakeGeoidPart(const HeightReferenceRecord& other);
    void TakeLevelPart(const HeightReferenceRecord& other);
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
    // The bytes of the output or input reference of an image, and their
    // replacement by a whole reference image (std::out_of_range for an image
    // too short).
    static ConstBytes OutputOf(ConstBytes image);
    static ConstBytes InputOf(ConstBytes image);
    static void SetOutput(Bytes image, ConstBytes reference);
    static void SetInput(Bytes image, ConstBytes reference);
};

struct ProjectionHeader {  // 16
    static constexpr std::size_t kSize = 80;
    static constexpr std::size_t kMaxName = 59;
    static constexpr std::size_t kTypeAt = 0, kNameAt = 16, kGridOptionAt = 76, kGridMethodAt = 78;
    std::int32_t type = 0;
    std::int32_t word1 = 0;
    double metresPerUnit = 1.0;  // 0: the survey unit
    std::string name;
    std::int16_t gridOption = 0;  // shift-model code of the correction grid; 0 none
    std::int16_t gridMethod = 0;  // its datum-shift method code; 0 none
    static ProjectionHeader Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

// Parameter records: lengths in the projection's unit, angles that are no
// angle block in decimal degrees.
struct TransverseMercatorParams {  // 17
    static constexpr std::size_t kSize = 64;
    std::int32_t zone = 0;  // UTM zone for the UTM types, else 0
    DmsRecord latitude{}, longitude{};
    double falseNorthing = 0.0, falseEasting = 0.0, scale = 0.0;
    static TransverseMercatorParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct MercatorParams {  // 18
    static constexpr std::size_t kSize = 56;
    DmsRecord latitude{}, longitude{};
    double falseNorthing = 0.0, falseEasting = 0.0, scale = 0.0;
    static MercatorParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct ConicParams {  // 19
    static constexpr std::size_t kSize = 88;
    DmsRecord parallel1{}, parallel2{}, latitude{}, longitude{};
    double falseNorthing = 0.0, falseEasting = 0.0, scale = 0.0;
    static ConicParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct ObliqueMercatorParams {  // 20
    static constexpr std::size_t kSize = 104;
    DmsRecord latitude{}, longitude{};  // projection centre
    // Two zero angles the geodesy library writes as 0 N and 0 E.
    DmsRecord spareLatitude = kZeroDms, spareLongitude = kZeroDms;
    double azimuth = 0.0;    // degrees, bearing of the initial line
    double skewAngle = 0.0;  // degrees, from the rectified to the skew grid
    double falseNorthing = 0.0, falseEasting = 0.0, scale = 0.0;
    static ObliqueMercatorParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct TangentPlaneParams {  // 21
    static constexpr std::size_t kSize = 72;
    DmsRecord latitude{}, longitude{};
    double heightMsl = 0.0;      // projection unit
    double orientation = 0.0;    // degrees, of the plane's y axis
    double deltaNorthing = 0.0;  // projection unit
    double deltaEasting = 0.0;
    double scale = 0.0;
    static TangentPlaneParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct StereographicParams {  // 22
    static constexpr std::size_t kSize = 72;
    DmsRecord latitude{}, longitude{};
    double falseNorthing = 0.0, falseEasting = 0.0, scale = 0.0;
    DmsRecord standardParallel{};  // latitude of true scale; 0 when not used
    static StereographicParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct EquirectangularParams {  // 237
    static constexpr std::size_t kSize = 104;
    DmsRecord latitude{}, longitude{};
    double falseNorthing = 0.0, falseEasting = 0.0, scale = 0.0;
    DmsRecord standardParallel{};
    double radius = 0.0;  // of the sphere
    static EquirectangularParams Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

// The parameter block of a projection type; 0 for a type without one.
std::int32_t ParameterBlockOfType(std::int32_t type);
// The size of a parameter block; 0 for another id.
std::size_t ParameterBlockSize(std::int32_t block);

struct LocalGridHeader {  // 236
    static constexpr std::size_t kSize = 176;
    static constexpr std::size_t kMaxName = 59;
    std::int32_t kind = 0;  // 0 none, 1001 point and azimuth, 1002 two common points, 1003 seismic bin grid
    double metresPerUnit = 1.0;
    std::string name;
    // The reserved halves at 76 and 78, where record 16 keeps its grid option and method; 0 as written.
    std::int16_t reservedOption = 0, reservedMethod = 0;
    // Point and azimuth: easting, northing, height, azimuth (degrees), scale
    // easting, scale northing; two common points: easting, northing and height
    // of point 1, then of point 2.
    std::array<double, 6> construction{};  // construction-grid column
    std::array<double, 6> projection{};    // projection-grid column
    static LocalGridHeader Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
    // The twelve values in record order: construction column, then projection column.
    std::array<double, 12> Values() const;
    void SetValues(const std::array<double, 12>& values);
};

struct DatumShiftRecord {  // 206 parameters, 246 rates per year
    static constexpr std::size_t kSize = 88;
    static constexpr std::size_t kSourceAt = 0, kTargetAt = 4, kConventionAt = 8, kRotationUnitAt = 12, kOptionAt = 16,
                                 kMethodAt = 20, kInversionAt = 24;
    static constexpr std::size_t kTranslationAt = 32;  // three doubles, then rotations and scale
    std::int32_t source = 0, target = 0;               // datum ids
    std::int32_t convention = 0;                       // bit 0: 0 position vector, 1 coordinate frame
    std::int32_t rotationUnit = 0;                     // 0 arc-seconds, 1 microradians
    std::int32_t option = 0;                           // shift-model code; 0 none
    std::int32_t method = 0;                           // datum-shift method code
    std::int32_t inversion = 0;                        // variant (setting "RotationType")
    std::int32_t reserved = 0;
    std::array<double, 3> translation{};  // survey units
    std::array<double, 3> rotation{};     // in rotationUnit
    double scalePpm = 0.0;
    static DatumShiftRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

// 188 and 247: the two datum ids, a flag word, then three doubles.
struct AuxiliaryShiftLayout {
    static constexpr std::size_t kSize = 40;
    static constexpr std::size_t kSourceAt = 0, kTargetAt = 4, kFlagAt = 8, kFirstAt = 16, kSecondAt = 24,
                                 kThirdAt = 32;
};

struct RotationPointRecord {  // 188
    static constexpr std::size_t kSize = AuxiliaryShiftLayout::kSize;
    std::int32_t source = 0, target = 0;
    std::int32_t used = 0;
    double x = 0.0, y = 0.0, z = 0.0;  // survey units
    static RotationPointRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

struct ShiftEpochRecord {  // 247
    static constexpr std::size_t kSize = AuxiliaryShiftLayout::kSize;
    std::int32_t source = 0, target = 0;
    std::int32_t kind = 0;             // 0 none, 1 fixed, 2 dynamic
    double referenceEpoch = 0.0;       // t0, decimal year
    double transformationEpoch = 0.0;  // t, decimal year
    double shownEpoch = 0.0;
    static ShiftEpochRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

// The two datum ids at the head of every shift block (206, 246, 188, 247).
inline constexpr std::size_t kShiftHeadSize = 8;
// Clears a shift block: keeps the two datum ids and zeroes the rest.
void ClearShiftBlock(Bytes image);
std::int32_t ShiftSource(ConstBytes image);
std::int32_t ShiftTarget(ConstBytes image);
void SetShiftDatums(Bytes image, std::int32_t source, std::int32_t target);

// The datum references of the records other editors own; only these fields
// are read or patched.
struct DatumReferenceLayout {
    std::int32_t block = 0;
    std::size_t size = 0;
    std::size_t keyAt = 0;                  // datum key, station key or node key
    std::vector<std::size_t> indexOffsets;  // zero-based datum indices
};
// 258, 205, 73 (positioning systems, in the order they are tried), 204.
const DatumReferenceLayout* DatumReferenceLayoutOf(std::int32_t block);
// The key a record of the layout refers to its datum by.
std::int32_t DatumReferenceKey(ConstBytes image, const DatumReferenceLayout& layout);
// Swaps the datum indices 0 and `other` in the index fields of the layout.
void SwapDatumIndices(Bytes image, const DatumReferenceLayout& layout, std::int32_t other);

// Reference station (200): station key at 4, datum id at 20.
struct ReferenceStationRef {
    static constexpr std::size_t kSize = 112;
    static constexpr std::size_t kKeyAt = 4;
    static constexpr std::size_t kDatumIdAt = 20;
};
// Fixed node (204): its key, name, coordinate kind and datum slot.
struct FixedNodeRef {
    static constexpr std::size_t kSize = 688;
    static constexpr std::size_t kKeyAt = 0;
    static constexpr std::size_t kKindAt = 24;
    static constexpr std::size_t kDatumSlotAt = 32;
    static constexpr std::size_t kHeightsAt = kDatumSlotAt;  // the height reference, led by the datum slot
};

// The coordinate kind of a fixed node (FixedNodeRecord::kind) alone; the rest of the
// record is neither read nor written.
std::int32_t FixedNodeKind(ConstBytes image);
void SetFixedNodeKind(Bytes image, std::int32_t kind);

struct FixedNodeRecord {  // 204
    static constexpr std::size_t kSize = FixedNodeRef::kSize;
    static constexpr std::size_t kMaxName = 19;
    std::int32_t id = 0;
    std::string name;
    std::int32_t kind = 0;  // 1 projection grid, 9 projection grid without the local grid, else geographical
    // Its datum (the 0-based index of `heights.datum`) and its height models.
    HeightReferenceRecord heights;
    DmsRecord latitude{}, longitude{};
    double northing = 0.0, easting = 0.0, height = 0.0;  // survey units
    double stationHeight = 0.0, instrumentHeight = 0.0;
    std::int32_t lengthUnit = 0;  // unit code of the lengths, set when the survey unit changes
    static FixedNodeRecord Read(ConstBytes image);
    void WriteTo(Bytes image) const;
    Image ToImage() const;
};

}  // namespace Zel::geo2::codecs
