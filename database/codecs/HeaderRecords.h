#pragma once
// Codecs of header records of the template itself: the version (151), the
// line names (176 and the old 1), the project (2), the survey texts (3, 5 to
// 8), the media (4), the variable node (201) and the node link (230). Conventions as in
// ObjectRecords.h.
#include <array>

#include "database/codecs/ObjectRecords.h"

namespace Zel::Codecs {

// Record 151.
struct VersionRecord {
    static constexpr std::int32_t kId = 151;
    static constexpr std::size_t kSize = 8;
    std::uint32_t first = 0;   // the version number, or before 1.00 its major part
    std::uint32_t second = 0;  // the format build, or before 1.00 the minor part
    static VersionRecord Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

// Record 176.
struct LineName {
    static constexpr std::int32_t kId = 176;
    static constexpr std::size_t kSize = 120;
    std::string name;  // at most 80 bytes
    std::int32_t number = 0;
    std::string text;  // at most 31 bytes
    static LineName Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

// Record 1, the line name of old templates.
struct LineNameOld {
    static constexpr std::int32_t kId = 1;
    static constexpr std::size_t kSize = 56;
    std::string name;  // at most 15 bytes
    std::int32_t number = 0;
    std::string text;  // at most 31 bytes
    static LineNameOld Read(ConstBytes b);
};

// A date of three int32: year, month, day.
using StoredDate = std::array<std::int32_t, 3>;

// Record 2, the project.
struct ProjectRecord {
    static constexpr std::int32_t kId = 2;
    static constexpr std::size_t kSize = 60;
    std::string identifier;     // at most 8 bytes
    std::string name;           // at most 26 bytes
    StoredDate start{}, end{};  // of the survey; year 0 when not set
    static ProjectRecord Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

// Records 3 (survey type and location), 5 (client) and 6 to 8 (geophysical,
// positioning and processing contractor): one text.
struct SurveyTextRecord {
    static constexpr std::size_t kSize = 53;
    std::string text;  // at most 52 bytes
    static SurveyTextRecord Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

// Record 4, the media.
struct MediaRecord {
    static constexpr std::int32_t kId = 4;
    static constexpr std::size_t kSize = 56;
    StoredDate issued{};
    // At most 11, 17 and 12 bytes; a text of the full width has no terminator.
    std::string label;
    std::string preparedBy;
    std::string formatName;
    float formatRevision = 0;
    static MediaRecord Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

// Record 201, a node on an object.
struct VariableNode {
    static constexpr std::int32_t kId = 201;
    static constexpr std::size_t kSize = 56;
    static constexpr std::size_t kNameOffset = 8;
    static constexpr std::size_t kNameCapacity = 20;
    std::int32_t objectId = 0;
    std::int32_t nodeId = 0;
    std::string name;             // at most 16 characters entered
    std::int32_t objectId2 = 0;   // the object again; node pickers filter on it
    float offset[3] = {0, 0, 0};  // A (starboard or range), B (bow or angle), Z (up)
    float sd[3] = {0, 0, 0};      // a-priori standard deviations of the offsets
    static VariableNode Read(ConstBytes b);
    void WriteTo(Bytes b) const;
    // The node id alone, from at least 8 bytes; the offsets alone, from at least 44 bytes.
    static std::int32_t ReadNodeId(ConstBytes b);
    static void ReadOffsets(ConstBytes b, float (&offset)[3]);
    // The record is long enough for ReadOffsets.
    static bool HoldsOffsets(ConstBytes b);
    void WriteNumbersTo(Bytes b) const;             // WriteTo but for the name, which keeps its bytes
    static VariableNode ReadNumbers(ConstBytes b);  // Read but for the name, left empty
};

// Record 230, a link between two nodes (record 201) of different objects.
struct NodeLinkRecord {
    static constexpr std::int32_t kId = 230;
    static constexpr std::size_t kSize = 112;
    std::int32_t node1 = -1;  // node ids; -1 in a new link
    std::int32_t node2 = -1;
    std::array<std::int32_t, 3> unused{-1, -1, -1};  // at 20; -1 when created
    static NodeLinkRecord Read(ConstBytes b);
    void WriteTo(Bytes b) const;
};

}  // namespace Zel::Codecs
