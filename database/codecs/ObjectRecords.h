#pragma once
// Codecs of the object item's sub-blocks: object record (197), texts (30, 31),
// time correction (33), outline header (267 and the head of 166), outline
// settings (268), outline point, gun array records (168, 59, 54, 55, 57) and
// the bundle record (229). Lengths are in the survey unit.
//
// Read and WriteTo check each field against the span (std::out_of_range); WriteTo
// writes the named fields and leaves every other
// byte as it is; Write gives a new record of kSize bytes, zero but for the
// fields. Texts are the raw 8-bit bytes of the record, cut to the field.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Zel::Codecs {

using ConstBytes = std::span<const std::uint8_t>;
using Bytes = std::span<std::uint8_t>;

// A new record of `size` zero bytes with the fields of `record` written into it.
template <typename Record>
std::vector<std::uint8_t> NewRecord(const Record& record, std::size_t size = Record::kSize)
{
    std::vector<std::uint8_t> b(size, 0);
    record.WriteTo(b);
    return b;
}

// Block 197.
struct ObjectRecord {
    static constexpr std::int32_t kId = 197;
    static constexpr std::size_t kSize = 104;
    static constexpr std::size_t kDescriptionCapacity = 72;
    std::int32_t objectId = 0;
    std::int32_t type = 0;  // ObjectType
    float latency = 0;      // seconds
    float heightAboveDraftReference = 0;
    float sdDraft = 0, sdSquat = 0, sdLoad = 0, sdTide = 0;
    std::string description;  // of the reference point, at most 71 bytes
    static ObjectRecord Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    void WriteNumbersTo(Bytes b) const;  // WriteTo but for the description, which keeps its bytes
    std::vector<std::uint8_t> Write() const { return NewRecord(*this); }
    // The object type alone; 0 from fewer than 8 bytes.
    static std::int32_t ReadType(ConstBytes b);
};

// Blocks 30 (steered point description) and 31 (onboard navigation systems).
struct ObjectText {
    static constexpr std::size_t kSize = 80;
    std::int32_t objectId = 0;
    std::string text;  // at most 75 bytes
    static ObjectText Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    std::vector<std::uint8_t> Write() const { return NewRecord(*this); }
};

// Block 32, the quality indicator types of an object.
struct ObjectQualityTypes {
    static constexpr std::int32_t kId = 32;
    static constexpr std::size_t kSize = 80;
    static constexpr std::size_t kTextCapacity = 72;
    std::int32_t objectId = 0;
    std::string text;
    static ObjectQualityTypes Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

// Block 33.
struct ObjectTimeCorrection {
    static constexpr std::int32_t kId = 33;
    static constexpr std::size_t kSize = 16;
    std::int32_t objectId = 0;
    float hoursToUtc = 0;
    double secondsToMaster = 0;
    static ObjectTimeCorrection Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    std::vector<std::uint8_t> Write() const { return NewRecord(*this); }
};

// Block 267, and the first 76 bytes of the old outline block 166, which goes
// on with the number of points in use and room for kOldMaxPoints points.
struct OutlineHeader {
    static constexpr std::int32_t kId = 267;
    static constexpr std::int32_t kOldId = 166;
    static constexpr std::size_t kSize = 76;
    static constexpr std::size_t kOldSize = 80;
    static constexpr std::size_t kOldBlockSize = 28080;
    static constexpr std::size_t kOldPointCountOffset = 76;
    static constexpr std::size_t kOldPointsOffset = 80;
    static constexpr std::int32_t kOldMaxPoints = 1000;
    static constexpr std::size_t kNameOffset = 4;
    static constexpr std::size_t kNameCapacity = 36;
    std::int32_t objectId = 0;
    std::string name;            // at most 35 bytes
    std::int32_t objectId2 = 0;  // the object id again; the key of the block
    // What the object carries, counted at each save: streamers, gun arrays and
    // towed buoys towed by it, echosounders, motion sensors, USBL systems,
    // position systems and variable nodes on it. Read takes them; only
    // WriteContents writes them, so a header written by an editor keeps them.
    std::array<std::int32_t, 8> contents{};
    static OutlineHeader Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    static void WriteContents(Bytes b, const std::array<std::int32_t, 8>& contents);
    // The point count of an old block 166, clamped to 0 ... kOldMaxPoints.
    static std::int32_t ReadOldPointCount(ConstBytes b);
    static void WriteOldPointCount(Bytes b, std::int32_t count);
    // The encoded points of an old block 166 from kOldPointsOffset, zeros behind them to the
    // end of the block (the count is written apart).
    static void WriteOldPoints(Bytes b, ConstBytes points);
    // The name alone, at most 35 bytes, from at least kNameOffset + kNameCapacity bytes; the
    // gun array and bundle blocks begin alike.
    static std::string ReadName(ConstBytes b);
};

// Block 268, the descriptor of an object's stored outline.
struct OutlineSettings {
    static constexpr std::int32_t kId = 268;
    static constexpr std::size_t kSize = 400;
    static constexpr std::int32_t kShapePointsSlot = 1;
    std::int32_t objectId = 0;
    std::int32_t slot = 0;          // kShapePointsSlot for the outline points
    std::int32_t blobObjectId = 0;  // the stored points' object
    std::int32_t viewFlags = 0;     // 63 when created
    double scale[3] = {0, 0, 0};    // 1.0 when created
    static OutlineSettings Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    // The block as the definition page creates it.
    static OutlineSettings New(std::int32_t objectId);
};

// One stored outline vertex.
struct OutlinePoint {
    static constexpr std::size_t kSize = 28;
    float x = 0, y = 0, z = 0;
    std::int32_t first = 0;  // non-zero starts a new polygon; written as 1
    std::int32_t filled = 0;
    std::int32_t penStyle = 0;
    std::uint32_t colour = 0;  // COLORREF
    // Outlines of the last release wrote 2, 3 and 4 for a polygon shown in one view only:
    // top (view code 4), starboard (3) or aft (0); any other flag gives no view, 10.
    static int ViewOfFirstFlag(std::int32_t first);
    static OutlinePoint Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

// Block 168; a 68-byte head before room for 1000 records that stay zero.
struct GunArray {
    static constexpr std::int32_t kId = 168;
    static constexpr std::size_t kSize = 28068;
    static constexpr std::size_t kPointsOffset = 68;  // outline points (OutlinePoint)
    static constexpr std::int32_t kMaxPoints = 1000;
    std::int32_t towingObjectId = 0;  // written at 0 and again at 44
    std::string name;                 // at most 35 bytes
    std::int32_t arrayId = 0;
    // Counted at each save: 0, position systems and variable nodes on the
    // array, its depth sensors (57). Read takes them; only WriteContents
    // writes them.
    std::array<std::int32_t, 4> contents{};
    static GunArray Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    // The towing object's copy at 44, which the definition page reads.
    static std::int32_t ReadTowingObjectCopy(ConstBytes b);
    static void WriteContents(Bytes b, const std::array<std::int32_t, 4>& contents);
};

// Blocks 167 (streamer) and 169 (towed buoy), as far as these fields go; room
// for their shapes follows.
struct TowedObjectRecord {
    static constexpr std::int32_t kStreamerId = 167;
    static constexpr std::int32_t kBuoyId = 169;
    static constexpr std::size_t kSize = 48;
    static constexpr std::size_t kNameCapacity = 36;
    std::int32_t shapeId = 0;
    std::string name;           // at most 35 bytes
    std::int32_t objectId = 0;  // the key of the block
    std::int32_t towingObjectId = 0;
    static TowedObjectRecord Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

// Block 59.
struct GunMask {
    static constexpr std::int32_t kId = 59;
    static constexpr std::size_t kSize = 100;
    std::int32_t towingObjectId = 0;
    std::int32_t arrayId = 0;
    std::string mask;        // '0' and '1', at most 8
    std::int32_t value = 0;  // read as stored; written as MaskValue(mask)
    static GunMask Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    // The mask text as a base-2 number, its last character bit 0; other characters count as 0.
    static std::int32_t MaskValue(const std::string& mask);
};

// Block 54.
struct GunArrayParameters {
    static constexpr std::int32_t kId = 54;
    static constexpr std::size_t kSize = 56;
    std::int32_t towingObjectId = 0;
    std::int32_t arrayId = 0;
    float towPointVessel[3] = {0, 0, 0};
    float towPointSea[3] = {0, 0, 0};
    float centreOffset[2] = {0, 0};
    float pressure = 0;
    std::int32_t pressureUnit = 0;  // 0 "kgf/cm2", 1 "lbs/in2", 2 "bar"
    std::int32_t volumeUnit = 0;    // 0 "cm3", 1 "in3"
    std::int32_t depthUnit = 0;     // 0 "Meters", 1 "Feet"
    static GunArrayParameters Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    std::vector<std::uint8_t> Write() const { return NewRecord(*this); }
};

// Block 55, one per gun.
struct GunDefinition {
    static constexpr std::int32_t kId = 55;
    static constexpr std::size_t kSize = 28;
    std::int32_t towingObjectId = 0;
    std::int32_t arrayId = 0;
    std::int32_t gunNumber = 0;
    float x = 0, y = 0, z = 0;
    std::int32_t volume = 0;
    static GunDefinition Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    std::vector<std::uint8_t> Write() const { return NewRecord(*this); }
};

// Block 57, one per depth sensor.
struct DepthSensorDefinition {
    static constexpr std::int32_t kId = 57;
    static constexpr std::size_t kSize = 36;
    std::int32_t towingObjectId = 0;
    std::int32_t arrayId = 0;
    std::int32_t sensorNumber = 0;
    // The serial number's 12-byte field holds 11 characters and its terminator.
    static constexpr std::size_t kSerialNumberMax = 11;
    std::string serialNumber;
    float x = 0, y = 0;
    float depthCorrection = 0;
    static DepthSensorDefinition Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    void WriteNumbersTo(Bytes b) const;  // WriteTo but for the serial number, which keeps its bytes
    std::vector<std::uint8_t> Write() const { return NewRecord(*this); }
};

// Block 229.
struct BundleRecord {
    static constexpr std::int32_t kId = 229;
    static constexpr std::size_t kSize = 88;
    static constexpr std::size_t kNameOffset = 4;
    static constexpr std::size_t kNameCapacity = 36;
    std::int32_t objectId = 0;
    std::string name;  // at most 35 bytes
    double radius = 0;
    double lengthBeforeCrp = 0;
    double lengthAfterCrp = 0;
    double pairedNodeDistance = 0;  // 0: not used
    std::int32_t colourIndex = 0;
    static BundleRecord Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    void WriteNumbersTo(Bytes b) const;  // WriteTo but for the name, which keeps its bytes
};

}  // namespace Zel::Codecs
