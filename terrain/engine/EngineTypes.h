#pragma once
// The value types of the terrain-model engine: status codes, record kinds, layers, records,
// the project's settings and the content of a project file.
#include "terrain/engine/Dtm.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Zel::terrain {

// Engine status codes.
enum : int {
    kOk = 0,
    kNoContext = 101,
    kBadRecord = 102,
    kBadLayer = 103,
    kBadPoint = 104,
    kBadArgument = 105,
    kFileError = 106,
    kFormatError = 107,
    kLimitReached = 108,
    kNotFound = 109,
    kNotLinked = 110,
    kUnsupported = 111,
    kNoAttribute = 112,
    kLocked = 113,
};

// Record types and their masks (1 << type).
enum : int { kPoint = 1, kPline = 3, kText = 4, kSet = 5, kTable = 7, kAttribute = 8, kBlock = 10 };
// The masks of every type 0 to 10 but 6 (1983).
inline constexpr int kAllLayerTypes = 0x7FF & ~(1 << 6);
inline constexpr int kAllViewTypes = 0xFFFF;
inline constexpr int kViewCount = 5;
inline constexpr double kNoElevation = -9.99e29;
// The add-point position that means the end of a SET.
inline constexpr int kEndPosition = 100000;
inline constexpr std::size_t kLayerNameLength = 16;
inline constexpr std::size_t kRecordNameLength = 80;
inline constexpr int kEngineVersion = 512;    // 5.12
inline constexpr int kDatabaseVersion = 100;  // 1.00

// Lock states of the project file, as the read, new and write calls report them.
enum : int {
    kNotLocked = 1,
    kLockCannotOpen = 2,
    kLockedLocalUser = 3,
    kLockedOtherUser = 4,
    kLockedForRead = 5,
    kLockedForWrite = 6,
};

struct LayerSettings {
    std::array<double, 2> d{};
    // Slots of `v`; the others are kept as read.
    enum Slot : std::size_t { kColour1 = 0, kColour2 = 1, kDtmFlag = 3, kOn = 4, kLocked = 5, kDtmLinked = 7 };
    std::array<std::int32_t, 9> v{};
};

struct Layer {
    std::string name;
    LayerSettings settings;
};

// The nine record values: type, layer, colour, deleted (0 live), linked record, point mark
// (1, 0 for radius points), value, flags, element count.
struct RecordValues {
    std::array<std::int32_t, 9> v{};
    int type() const { return v[0]; }
};

struct AttributeValue {
    double number = 0;
    std::string text;
};

struct Record {
    int type = 0;
    int layer = 0;
    int colour = 0;
    int deleted = 0;
    int linked = 0;
    int mark = 1;
    int value6 = 0;
    int flags = 0;
    int view = 0;
    std::string name;
    // POINT
    int pointNumber = 0;
    double x = 0, y = 0, z = 0;
    std::string label;
    // SET: signed point numbers (negative: radius point)
    std::vector<int> entries;
    // PLINE and quick profiles: vertices; plain polylines have one elevation
    std::vector<Vertex3> vertices;
    double elevation = kNoElevation;
    double startStation = 0;
    // TEXT and BLOCK insert
    std::string text;
    double textHeight = 0;
    std::string blockName;
    // attributes by set name, then by value name; raw buffers by set name
    std::map<std::string, std::map<std::string, AttributeValue>> attributes;
    std::map<std::string, std::string> rawAttributes;

    int ElementCount() const;
};

struct LinkSettings {
    // 0 maximum link angle (radians; a value above pi is taken as degrees), 1 maximum link
    // distance (0: none), 2 kept
    std::array<double, 3> d{};
    // 3: the layer DTM flag; 0 and 8 flags cleared by the link-settings writer; others kept
    std::array<std::int32_t, 10> i{};
    std::array<std::string, 4> t;
};

struct ContourSettings {
    // 0 interval, 1 kept, 2 base level
    std::array<double, 3> d{};
    // values 4..; 6 (the seventh value) written as 0
    std::array<std::int32_t, 8> i{};
};

struct UnitSettings {
    double factor = 1.0;
    char letter = 'M';
    std::array<std::int32_t, 3> values{};
};

struct DisplaySettings {
    std::array<std::int32_t, 15> v{};  // v[10]: point symbol 1..3
};

struct GridSettings {
    std::array<double, 2> spacing{};
    std::array<std::int32_t, 3> v{};  // v[0]: shown (the grid's fifth value)
    double value6 = 0, value7 = 0;
};

struct ViewExtents {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    double aspect = 1;
    bool valid = false;
};

// A computed polyline of a SET or PLINE: vertices with the signed radius of the element
// that starts at each.
struct Polyseg {
    std::vector<Vertex3> vertices;
    std::vector<double> radii;
    bool closed = false;
};

// Drawing callbacks of the plot (pixel coordinates).
struct GraphicCallbacks {
    std::function<void(int)> setPen;
    std::function<void(int, int)> moveTo;
    std::function<void(int, int)> lineTo;
    std::function<void(int, int)> pointSymbol;
};

// The content of a project file.
struct ProjectContent {
    std::vector<Layer> layers;
    std::vector<Record> records;
    int nextPointNumber = 1;
    int currentLayer = 0;
    bool isolated = false;
    int isolatedLayer = 0;
    std::array<std::int32_t, 3> limits{9999999, 9999999, 500};
    UnitSettings units;
    int appMajor = 0, appMinor = 0;
    LinkSettings link;
    ContourSettings contour;
    DisplaySettings display;
    std::vector<std::string> images;
    std::vector<std::pair<int, int>> linkedLayers;  // layer, outline start point
};

}  // namespace Zel::terrain
