#pragma once
// Codecs of the adjustment definitions of block 34: the settings of a definition
// (176 bytes; 168 in formats 0 and 1, without the reference node) and its
// observation entries (80 bytes; 48 in formats up to 2). Read takes the named
// fields; WriteTo writes them into an existing record and leaves every other byte as
// it is (FieldTable.h). Fields whose meaning the programs that read them keep to
// themselves are named by their offset. The name is the raw 8-bit text.
//
// The object part of the block keeps some fields of each object record: version 5
// holds them in 328 bytes; versions 1 to 4 hold fewer, with an old height definition
// of the object in between.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Codecs {

struct ObjectDefRecord;

struct AdjustmentSettingsRecord {
    static constexpr std::size_t kSize = 176;
    static constexpr std::size_t kOldSize = 168;
    static constexpr std::size_t kNameCapacity = 52;

    std::string name;
    std::int32_t id = 0;  // -1: the fixed-nodes definition
    std::int32_t referenceId = 0;
    std::int32_t mode = 0;
    std::uint32_t contentFlags = 0;  // bit 0: GPS observations in use, bit 1: differential corrections
    std::uint32_t flags = 0;
    std::int32_t count72 = 0, value76 = 0;
    float value80 = 0, value84 = 0;
    float minimumLimit = 0;  // 5 to 60, else 0
    float value92 = 0;       // 5 to 60, else 0
    std::int32_t count96 = 0;
    std::uint8_t unitsFlag = 0, unit = 0, kind = 0;
    std::int32_t value136 = 0;
    std::array<double, 3> position{};  // x, y, z
    std::int32_t referenceNode = 0;    // -1 without

    static AdjustmentSettingsRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

struct AdjustmentEntryRecord {
    static constexpr std::size_t kSize = 80;
    static constexpr std::size_t kOldSize = 48;

    std::int32_t mode = 0;  // AdjEntryMode
    std::uint32_t flags = 0;
    float factor8 = 0, factor12 = 0;
    std::array<std::uint8_t, 8> bytes16{};
    std::uint32_t weighting = 0;  // bits 4 to 7 the weighting kind, bits 0 to 3 the source of the a priori value
    float aprioriSd = 0;
    std::int32_t observation = 0;         // the observation's number
    std::array<std::int32_t, 2> nodes{};  // in memory only; stored as 0
    float limit = 0, limit2 = 0;
    std::int32_t value76 = 0;

    static AdjustmentEntryRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    // The fields of the old entry, which holds those up to the observation number at
    // the same offsets and the limit at 44; the other members are left as they are.
    static void ReadOld(std::span<const std::uint8_t> b, AdjustmentEntryRecord& into);
};

// The old height definition of an object (1088 bytes), inside the entries of versions
// 1 to 4 of the object part; the computed strategy's fields only in version 4.
struct OldObjectHeightRecord {
    static constexpr std::size_t kStationNameCapacity = 261;

    std::int32_t type = 0;  // 0: disabled
    std::int32_t sourceId = 0;
    std::int32_t value = 0;  // the computed strategy reads the same bytes as a float
    std::int32_t closestOption = 0;
    std::array<std::int32_t, 4> stationIds{};
    std::string stationName0, stationName1, stationName2, stationName3;  // file paths of the file strategy
    float computedValue = 0;
    std::int32_t computedMode = 0;
    std::int32_t computedId = 0;

    const std::string& StationName(std::size_t i) const;
    float ValueAsSingle() const;
    bool operator==(const OldObjectHeightRecord&) const;
};

struct ObjectAdjustmentEntry {
    static constexpr std::uint8_t kVersion = 5;
    static constexpr std::size_t kSize = 328;

    // The entry size of a version (0 to 5), 0 for others.
    static std::size_t SizeOfVersion(int version);
    // The object fields an entry of `version` holds, into `object`; the others are left.
    static void ReadInto(std::span<const std::uint8_t> entry, int version, ObjectDefRecord& object);
    // The entry of the current version (kSize bytes, those of no field 0).
    static void Write(const ObjectDefRecord& object, std::span<std::uint8_t> entry);
    // The height definition inside an entry of versions 1 to 4.
    static OldObjectHeightRecord ReadHeight(std::span<const std::uint8_t> entry, int version);
};

}  // namespace Zel::Codecs
