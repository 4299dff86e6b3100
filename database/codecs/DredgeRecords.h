#pragma once
// Codecs of the squat model (213, 214), the dredge head model (208, 210) and
// the dredge event trigger (212). Conventions as in ObjectRecords.h.
#include "database/codecs/ObjectRecords.h"

namespace Zel::Codecs {

// Block 213.
struct SquatParameters {
    static constexpr std::int32_t kId = 213;
    static constexpr std::size_t kSize = 32;
    std::int32_t objectId = 0;
    float B0 = 0;  // width on the water line
    float L0 = 0;  // length on the water line
    float T = 0;   // draught (two thirds of it for Froude)
    float KvOrX1 = 0;
    float KfOrCbOrX2 = 0;
    float conversionFactor = 0;
    std::int32_t method = 0;  // SquatMethod
    static SquatParameters Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    std::vector<std::uint8_t> Write() const { return NewRecord(*this); }
};

// Block 214, one squat table entry.
struct SquatTableEntry {
    static constexpr std::int32_t kId = 214;
    static constexpr std::size_t kSize = 48;
    std::int32_t objectId = 0;
    std::int32_t reserved1 = 0;
    double revolution = 0;  // per minute
    double speed = 0;       // m/s
    double squat = 0;       // m
    double reserved2 = 0;
    std::int32_t kind = 0;  // SquatTableKind
    std::int32_t reserved3 = 0;
    static SquatTableEntry Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    std::vector<std::uint8_t> Write() const { return NewRecord(*this); }
};

// Block 208. Word 0 is not the model's (kept as read).
struct HeadModelHeader {
    static constexpr std::int32_t kId = 208;
    static constexpr std::size_t kSize = 112;
    static constexpr std::size_t kDescriptionCapacity = 32;
    std::int32_t objectId = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    float cellLengthForward = 0;
    float cellLengthStarboard = 0;
    float heightOffset = 0;
    std::string description;  // raw 8-bit, at most 31 bytes
    static HeadModelHeader Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

// Block 210, one cell of a head model.
struct HeadModelCell {
    static constexpr std::int32_t kId = 210;
    static constexpr std::size_t kSize = 64;
    std::int32_t word0 = 0;
    std::int32_t objectId = 0;
    std::int32_t row = 0;
    std::int32_t column = 0;
    float z = 0;
    std::int32_t status = 0;
    static HeadModelCell Read(ConstBytes b);
    static std::int32_t ReadObjectId(ConstBytes b);  // from at least 8 bytes
    void WriteTo(Bytes b) const;
    std::vector<std::uint8_t> Write() const { return NewRecord(*this); }
};

// Block 212, one event trigger of a dredging system.
struct DredgeTrigger {
    static constexpr std::int32_t kId = 212;
    static constexpr std::size_t kSize = 112;
    std::int32_t ownerId = -1;
    std::int32_t eventCode = 0;
    std::int32_t eventParameter = 0;
    std::int32_t type = 0;
    std::int32_t spare = -1;
    double referenceValue = 0;
    static DredgeTrigger Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

}  // namespace Zel::Codecs
