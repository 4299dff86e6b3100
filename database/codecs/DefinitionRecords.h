#pragma once
// Codecs of the definition lists: observation (block 40, 240 bytes), node (block 38,
// 128 bytes), object (block 5, 384 bytes, version 5), anchor (block 39, 284 bytes)
// and height (block 31, 16 bytes) definitions, the fix definition (28 bytes), and
// the older layouts the lists convert while reading. Read takes the named fields;
// WriteTo writes them into an existing record and leaves every other byte as it is
// (FieldTable.h). An older layout reads into the current record type; ReadOld... fill
// only the fields that layout holds and leave the others as they are. Fields whose
// meaning the programs that read them keep to themselves are named by their offset.
// Texts are the raw 8-bit bytes of the record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Zel::Codecs {

struct ObservationDefRecord {
    static constexpr std::int32_t kBlock = 40;
    static constexpr std::size_t kSize = 240;
    static constexpr std::size_t kSize37 = 200;  // block 37
    static constexpr std::size_t kSize4 = 192;   // block 4
    static constexpr std::size_t kNameCapacity = 61;
    static constexpr std::size_t kShortTextCapacity = 11;  // text1 and text2

    std::int32_t number = 0;  // the key
    std::int32_t id = 0;
    std::int32_t systemId = 0;
    std::string name;
    std::uint8_t working = 0;  // set while the record is edited; cleared on writing
    std::array<std::uint8_t, 2> bytes74{};
    std::int32_t node = 0, node2 = 0;
    std::int32_t type = 0;
    std::int32_t unitKind = 0;
    std::int32_t value92 = 0;
    std::int32_t referenceNode = 0;
    std::int32_t transducerCount = 0;  // type 73
    double value104 = 0;
    double soundVelocity1 = 0, soundVelocity2 = 0;
    double constant1 = 0, constant2 = 0, scale = 0, quadratic = 0;
    float aprioriSd = 0;
    std::int32_t value164 = 0;
    std::string text1, text2, text3;
    float limit = 0;

    static ObservationDefRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    // The fields of the 200-byte layout (block 37) and of the 192-byte layout (block 4),
    // which has no limit.
    static void ReadOld37(std::span<const std::uint8_t> b, ObservationDefRecord& into);
    static void ReadOld4(std::span<const std::uint8_t> b, ObservationDefRecord& into);
    static std::int32_t ReadNumber(std::span<const std::uint8_t> b);
};

struct NodeDefRecord {
    static constexpr std::int32_t kBlock = 38;
    static constexpr std::size_t kSize = 128;
    static constexpr std::size_t kOldSize = 112;  // block 6: no value at 84
    static constexpr std::size_t kNameCapacity = 61;

    std::int32_t number = 0;  // the key
    std::int32_t linkId = 0;
    std::int32_t satellite = 0;
    std::string name;
    std::array<std::uint8_t, 3> bytes73{};
    std::int32_t type = 0;
    std::int32_t objectId = 0;
    std::int32_t value84 = 0;
    std::array<double, 3> position{};  // x, y, z

    static NodeDefRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    static void ReadOld(std::span<const std::uint8_t> b, NodeDefRecord& into);
    static std::int32_t ReadNumber(std::span<const std::uint8_t> b);
};

// Version 5. Versions 0 to 3 keep the fields from the id to the associated ids at the
// same offsets; version 4 also holds the fields from the tide strategy to the density,
// behind the old height definition.
struct ObjectDefRecord {
    static constexpr std::int32_t kBlock = 5;
    static constexpr std::size_t kSize = 384;
    static constexpr std::uint8_t kVersion = 5;
    static constexpr std::size_t kNameCapacity = 36;

    std::int32_t size = 0;  // 384
    std::uint8_t version = 0, subVersion = 0;
    std::int32_t id = 0;  // the key
    std::string name;
    std::int32_t referenceNode = 0;
    std::array<std::uint8_t, 40> bytes52{};
    std::array<std::int32_t, 10> scannedIds{};
    std::array<std::int32_t, 10> associatedIds{};
    std::int32_t tideStrategy = 0;  // made from an old height definition
    std::array<std::uint8_t, 36> bytes176{};
    std::array<std::int32_t, 3> values212{};  // -1 by default; the first is the squat method
    std::int32_t value224 = 0;                // -1 by default
    std::int32_t heightModelCode = 0;         // -1 without
    double heightAboveDraftReference = 0;
    std::array<std::uint8_t, 8> bytes240{};
    std::int32_t index = 0;
    std::int32_t value252 = 0, value256 = 0, value260 = 0, value264 = 0;
    std::array<std::uint8_t, 40> bytes268{};
    std::int32_t type = 0;
    std::int32_t value312 = 0, value316 = 0;
    float pressure = 0;
    std::int32_t value324 = 0;
    float density = 0;
    std::array<std::uint8_t, 4> bytes332{};
    std::array<std::uint8_t, 16> bytes336{};
    std::array<std::uint8_t, 32> bytes352{};

    static ObjectDefRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    // Versions 0 to 4 (version 4 with the fields behind the height definition).
    static void ReadOld(std::span<const std::uint8_t> b, int version, ObjectDefRecord& into);
    static std::int32_t ReadId(std::span<const std::uint8_t> b);
    // The size and version of a stored record from its first 8 bytes.
    static void ReadHead(std::span<const std::uint8_t> b, std::int32_t& size, int& version);
};

struct AnchorDefRecord {
    static constexpr std::int32_t kBlock = 39;
    static constexpr std::size_t kSize = 284;
    static constexpr std::size_t kOldSize = 168;  // block 29
    static constexpr std::size_t kNameCapacity = 50;

    std::string name;
    std::int32_t id = 0;  // the key
    std::array<std::int32_t, 8> values84{};
    std::array<double, 6> values116{};
    std::array<std::int32_t, 5> counters164{};
    std::array<std::int32_t, 7> counters216{};

    static AnchorDefRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    // The old record: a name of up to 75 characters, the id and the values at 84, and
    // the six doubles 4 bytes further on.
    static void ReadOld(std::span<const std::uint8_t> b, AnchorDefRecord& into);
    static std::int32_t ReadId(std::span<const std::uint8_t> b);
};

struct HeightDefRecord {
    static constexpr std::int32_t kBlock = 31;
    static constexpr std::size_t kSize = 16;
    static constexpr std::uint8_t kVersion = 1;

    std::int32_t size = 0;  // 16
    std::uint8_t version = 0;
    std::int32_t systemId = 0;  // the key
    std::int32_t value = 0;

    static HeightDefRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
    static std::int32_t ReadSystemId(std::span<const std::uint8_t> b);
};

// The old height definitions (blocks 24, 25, 28 and 30, 336 bytes and more), as far
// as they are taken over; the settings only in block 30.
struct OldHeightDefRecord {
    static constexpr std::size_t kSize = 336;
    static constexpr std::size_t kSizeWithSettings = 356;

    std::int32_t systemId = 0;
    std::int32_t value = 0;
    std::int32_t firstId = 0, secondId = 0;
    std::int32_t firstUsed = 0, secondUsed = 0;
    std::int32_t tideStrategy = 0;
    std::array<std::int32_t, 4> values212{};

    static OldHeightDefRecord Read(std::span<const std::uint8_t> b, bool withSettings);
};

struct FixDefRecord {
    static constexpr std::size_t kSize = 28;

    std::int32_t mode = 0;
    float preloadTime = 0, interval = 0, triggerTimeout = 0;  // seconds
    std::int32_t solFix = 0;
    std::int32_t increment = 0;
    std::uint8_t port = 0;
    std::uint8_t flags = 0;

    static FixDefRecord Read(std::span<const std::uint8_t> b);
    void WriteTo(std::span<std::uint8_t> b) const;
};

}  // namespace Zel::Codecs
