/*
 * Checks the functions that name, classify, convert and display raw records, using byte vectors
 * with values put at fixed offsets. ObjectRecord and MakeNode build those records, and FakeTree
 * stands in for the tree control and keeps what is inserted. Much of it concerns limits: missing
 * or shortened records, codes without a name, and units that are already set.
 */
#include "database/codesets/TypeCodes.h"

#include <gtest/gtest.h>

#include "database/tests/RawFields.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "database/codesets/RecordNames.h"
#include "database/codesets/Units.h"
#include "database/records/ItemRecord.h"
#include "database/lists/CrossListQueries.h"
#include "database/lists/NodeDefList.h"
#include "database/lists/ObsDefList.h"

namespace type_codes_test {

namespace {

using rawfields::Get;
using rawfields::Put;

// Places the id at 8, the name at 12 and the type at 308. The name is copied without its
// terminator and relies on the zero fill for it, so it must be shorter than the 61-byte name
// field.
std::vector<std::uint8_t> ObjectRecord(std::int32_t id, std::int32_t type, const char* name)
{
    std::vector<std::uint8_t> r(384, 0);
    Put(r, 8, id);
    Put(r, 308, type);
    std::memcpy(r.data() + 12, name, std::strlen(name));
    return r;
}

// The type goes to 76 and the coordinates, as doubles, to 88, 96 and 104. The unit bytes 73 to 75
// stay 0, which InitNodeUnits takes as units not yet set.
std::vector<std::uint8_t> MakeNode(std::int32_t type, double x, double y, double z)
{
    std::vector<std::uint8_t> r(128, 0);
    std::memcpy(r.data() + 12, "Node", 4);
    Put(r, 76, type);
    Put(r, 88, x);
    Put(r, 96, y);
    Put(r, 104, z);
    return r;
}

// Records the inserted items.
class FakeTree : public ITreeControl {
public:
    struct Item {
        std::string text;
        int image;
        int selected;
        Handle parent;
        const void* data;
    };
    Handle InsertItem(const std::string& text, int image, int selectedImage, Handle parent, const void* data) override
    {
        items.push_back({text, image, selectedImage, parent, data});
        // The handle is the number of items so far, so the first one gets 1 and 0 stays free to
        // mean no item.
        return static_cast<Handle>(items.size());
    }
    bool HasChildren(Handle item) const override
    {
        for (const Item& i : items)
            if (i.parent == item)
                return true;
        return false;
    }
    void DeleteItem(Handle) override {}
    std::vector<Item> items;
};

}  // namespace

TEST(RecordNames, NamesAndDefaults)
{
    auto r = ObjectRecord(1, 0, "Ship \xE9");
    // The record holds the accented letter as the single byte 0xE9, and the name comes back in
    // UTF-8, where it takes two bytes.
    EXPECT_EQ(GetRecordName(r), "Ship \xC3\xA9");
    EXPECT_EQ(GetRecordName({}), "");
    EXPECT_EQ(GetRecordName({}, "dflt"), "dflt");
    auto empty = ObjectRecord(1, 0, "");
    // The default replaces a missing record, not an empty name in a record that is there.
    EXPECT_EQ(GetRecordName(empty, "dflt"), "");
    std::memcpy(r.data() + 80, "Long", 5);
    EXPECT_EQ(GetRecordLongName(r), "Long");
    EXPECT_EQ(GetRecordLongName({}, "x"), "x");
    // An unterminated name stops at its field.
    std::vector<std::uint8_t> full(128, 'a');
    EXPECT_EQ(GetRecordName(full).size(), 61u);
}

TEST(RecordNames, NameNeverReadPastTheRecord)
{
    // The name field reaches past a 20-byte record: only its 8 bytes are read.
    std::vector<std::uint8_t> shortRecord(20, 'n');
    EXPECT_EQ(GetRecordName(shortRecord), std::string(8, 'n'));
    // Cut to 12 bytes, the record ends where the name would begin. It still counts as present, so
    // the result is empty and not the default.
    EXPECT_EQ(GetRecordName(std::span(shortRecord).first(12), "dflt"), "");
    EXPECT_EQ(GetRecordLongName(shortRecord, "x"), "");
}

TEST(TypeCodes, RecordsCutShortReadAsNone)
{
    std::vector<std::uint8_t> offsets(44, 0);  // a variable node up to its offsets
    const struct Case {
        const char* what;
        std::vector<std::uint8_t> record;
        bool (*test)(std::span<const std::uint8_t>);
    } cases[] = {
        {"pipe bundle", ObjectRecord(3, 13, "Bundle"), IsPipeBundleObject},
        {"real object", ObjectRecord(3, 13, "Bundle"), IsRealObject},
        {"fixed node", MakeNode(2, 0, 0, 0), IsKnownPositionNode},
        {"zero position", MakeNode(2, 0, 0, 0), HasZeroPosition},
        {"zero offsets", offsets, HasZeroOffsets},
    };
    // Each record has just the length its test needs, so taking off one byte turns the answer from
    // true to false.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.test(c.record)) << c.what;
        EXPECT_FALSE(c.test(std::span(c.record).first(c.record.size() - 1))) << c.what;
    }
    const auto vessel = ObjectRecord(7, 0, "Ship");
    EXPECT_EQ(GetVesselObjectName(0, std::span(vessel).first(383)), "???");

    // Nothing is written into or out of a short node.
    auto node = MakeNode(4, 10.0, 20.0, 30.0);
    const auto before = node;
    EXPECT_FALSE(InitNodeUnits(std::span(node).first(127)));
    // The fill 0xEE differs from what a conversion would write, so any write into out would show.
    // The first call has a short target, the second a short source.
    std::vector<std::uint8_t> out(128, 0xEE);
    const auto untouched = out;
    SurveyUnits feet;
    ASSERT_TRUE(feet.SetUnit("ft", 0.3048));
    ConvertNodeUnits(std::span(out).first(127), node, ukFeet, feet);
    ConvertNodeUnits(out, std::span(node).first(127), ukFeet, feet);
    EXPECT_EQ(node, before);
    EXPECT_EQ(out, untouched);
}

TEST(RecordNames, TypeGroups)
{
    EXPECT_TRUE(IsVesselObjectType(10));
    EXPECT_FALSE(IsVesselObjectType(1));
    EXPECT_TRUE(IsGunTowedOrAnchorObjectType(21));
    EXPECT_TRUE(IsRovDredgeOrFishObjectType(14));
    EXPECT_FALSE(IsRovDredgeOrFishObjectType(13));
    EXPECT_TRUE(IsGpsRangePhaseOrDopplerObservation(23));
    EXPECT_FALSE(IsGpsRangePhaseOrDopplerObservation(21));
    EXPECT_FALSE(IsListedObservationType(11, true));
    // The flag changes the answer for type 11, which is listed only when it is false, whereas 109
    // is listed with the flag set.
    EXPECT_TRUE(IsListedObservationType(11, false));
    EXPECT_FALSE(IsListedObservationType(114, false));
    EXPECT_TRUE(IsListedObservationType(109, true));
    EXPECT_FALSE(IsListedObservationType(110, true));
}

TEST(TypeCodes, Names)
{
    EXPECT_EQ(GetSystemTypeName(0), "Undefined");
    // 46 is the last named system type, so 47 lies just past the end. Gaps inside the range, such
    // as object type 4 below, give the same text.
    EXPECT_EQ(GetSystemTypeName(47), "Undefined");
    EXPECT_EQ(GetSystemTypeName(-1), "Undefined");
    EXPECT_EQ(GetSystemTypeName(19), "P5/94 Generator");
    EXPECT_EQ(GetSystemTypeName(46), "Computed Height");
    EXPECT_EQ(GetObjectTypeName(4), "Undefined");
    EXPECT_EQ(GetObjectTypeName(101), "Earth");
    EXPECT_EQ(GetObjectTypeName(11), "ROV, AUV, Towhead");
    EXPECT_EQ(GetNodeTypeName(5), "Satellite Vehicle");
    EXPECT_EQ(GetNodeTypeName(6), "Undefined");
    EXPECT_EQ(GetVesselObjectRefName(-2), "Mean of All Objects");
    EXPECT_EQ(GetVesselObjectRefName(2), "Undefined");

    const auto vessel5 = ObjectRecord(5, 0, "Ship");
    const auto vessel7 = ObjectRecord(7, 0, "Ship");
    EXPECT_EQ(GetVesselObjectName(5, vessel5), "Ship");
    EXPECT_EQ(GetVesselObjectName(0, vessel7), "Ship");
    EXPECT_EQ(GetVesselObjectName(5, vessel7), "Vessel Object 5");
    EXPECT_EQ(GetVesselObjectName(-1, vessel7), "Master Vessel Object");
    EXPECT_EQ(GetVesselObjectName(5, {}), "???");
}

TEST(TypeCodes, SystemPredicates)
{
    sSysEntry s;
    EXPECT_FALSE(IsComputedSystemRecord(nullptr));
    // A new entry has type 0, which counts as computed, while a null entry belongs to no group.
    EXPECT_TRUE(IsComputedSystemRecord(&s));  // type 0
    s.SetSystemType(41);
    // The groups overlap: type 41 is an attitude system and a generic sensor at once, so one true
    // answer does not exclude another.
    EXPECT_TRUE(IsComputedAttitudeSystem(&s));
    EXPECT_TRUE(IsGenericSensorSystem(&s));
    EXPECT_FALSE(IsPositioningSystem(&s));
    s.SetSystemType(24);
    EXPECT_TRUE(IsPositioningSystem(&s));
    EXPECT_TRUE(IsRelativePositionSystem(&s));
    EXPECT_FALSE(IsAbsolutePositionSystem(&s));
    s.SetSystemType(38);
    EXPECT_TRUE(IsPositionSourceSystem(&s));
    EXPECT_TRUE(IsBundleSystem(&s));
    s.SetSystemType(45);
    EXPECT_TRUE(IsRawDataSystem(&s));
    EXPECT_TRUE(IsAdcpSystem(&s));
    EXPECT_FALSE(IsSoundingSystem(&s));
    s.SetSystemType(43);
    EXPECT_TRUE(IsTimingSystem(&s));
}

TEST(TypeCodes, ObjectPredicates)
{
    EXPECT_FALSE(IsPointObjectType(1));
    EXPECT_TRUE(IsPointObjectType(0));
    EXPECT_FALSE(IsPointObject({}));
    EXPECT_FALSE(IsRealObject({}));
    const auto earth = ObjectRecord(-2, 101, "Earth");
    const auto bundle = ObjectRecord(3, 13, "Bundle");
    EXPECT_TRUE(IsEarthOrSpaceObject(earth));
    // Earth has a complete record of its own but does not count as a real object, unlike the pipe
    // bundle.
    EXPECT_FALSE(IsRealObject(earth));
    EXPECT_TRUE(IsRealObject(bundle));
    EXPECT_TRUE(IsPipeBundleObject(bundle));
    EXPECT_TRUE(IsLineObject(bundle));
    EXPECT_TRUE(IsAttachedObject(bundle));
    EXPECT_FALSE(IsShapeObject(bundle));
    EXPECT_TRUE(IsMovingBodyObjectType(14));
    // Type 15 separates two groups that are easy to confuse: it is mobile, yet not a moving body.
    EXPECT_FALSE(IsMovingBodyObjectType(15));
    EXPECT_TRUE(IsMobileObjectType(15));
    EXPECT_TRUE(IsVesselOrTowedObjectType(3));
}

TEST(TypeCodes, NodePredicatesAndUnits)
{
    auto fixed = MakeNode(2, 0, 0, 0);
    EXPECT_TRUE(IsKnownPositionNode(fixed));
    EXPECT_TRUE(IsNetworkNode(fixed));
    EXPECT_FALSE(IsAdjustedNode(fixed));
    EXPECT_TRUE(HasZeroPosition(fixed));
    EXPECT_FALSE(HasNonZeroPosition(fixed));
    EXPECT_FALSE(HasZeroPosition({}));

    std::vector<std::uint8_t> variable(56, 0);
    EXPECT_TRUE(HasZeroOffsets(variable));
    // The value goes into the last of the offsets, bytes 40 to 43, so a test that stopped early
    // would miss it.
    Put<float>(variable, 40, 0.5f);
    EXPECT_TRUE(HasNonZeroOffsets(variable));
    // An empty record has no nonzero offsets, and a 43-byte one does not count as having zero
    // offsets either. Neither function can therefore be replaced by the negation of the other.
    EXPECT_FALSE(HasNonZeroOffsets({}));

    EXPECT_FALSE(InitNodeUnits({}));
    auto node = MakeNode(4, 10.0, 20.0, 30.0);
    ASSERT_TRUE(InitNodeUnits(node));
    EXPECT_EQ(node[73], 1);
    EXPECT_EQ(node[74], 25);
    EXPECT_EQ(node[75], 2);
    // These values differ from those InitNodeUnits sets, so a second call that set them again
    // would be noticed.
    node[74] = 0;  // metres
    node[75] = 7;
    const auto before = node;
    InitNodeUnits(node);  // already set: unchanged
    EXPECT_EQ(node, before);

    SurveyUnits feet;
    ASSERT_TRUE(feet.SetUnit("ft", 0.3048));
    Put<float>(node, 112, 1.0f);
    std::vector<std::uint8_t> out(128);
    ConvertNodeUnits(out, node, ukFeet, feet);
    EXPECT_EQ(out[74], ukFeet);
    // With feet as the survey unit, a metre is 1 / 0.3048 = 3.28084 of them and a foot is 1. The
    // coordinate 10 thus becomes 32.8084, and the float at 112 is scaled by the same factor.
    const double f = (1.0 / 0.3048) / 1.0;  // metres in survey feet over feet in survey feet
    EXPECT_DOUBLE_EQ(Get<double>(out, 88), 10.0 * f);
    EXPECT_DOUBLE_EQ(Get<double>(out, 104), 30.0 * f);
    EXPECT_FLOAT_EQ(Get<float>(out, 112), static_cast<float>(f));

    // A geographic node keeps its first two values.
    node[75] = 0;
    // With byte 75 at 0 the first two values are angles, which a length factor must not touch.
    // Only the height changes, from 30 to 98.4252.
    ConvertNodeUnits(out, node, ukFeet, feet);
    EXPECT_DOUBLE_EQ(Get<double>(out, 88), 10.0);
    EXPECT_DOUBLE_EQ(Get<double>(out, 104), 30.0 * f);

    node[75] = 2;
    double p[3];
    GetNodePositionInSurveyUnits(p, node, feet);
    EXPECT_DOUBLE_EQ(p[0], 10.0 / 0.3048);
    // The node is in metres and metres are asked for, so the value 20 comes back unscaled although
    // the survey unit is feet.
    GetNodePositionInUnits(p, node, ukMeters, ukDegrees, feet);
    EXPECT_DOUBLE_EQ(p[1], 20.0);
}

TEST(TypeCodes, ObjectTreeItemsShowTheIconOfTheirType)
{
    // The object's id picks the vessel's variant: the vessel with id 1 has an icon of its own.
    struct Case {
        std::int32_t type;
        std::int32_t id;
        int image;
    } const cases[] = {
        {otVessel, 1, 17 + 7},
        {otVessel, 2, 17 + 3},
        {otSurveyVessel, 1, 17 + 7},
        {otSurveyVessel, 5, 17 + 3},
        {otStreamer, 200, 17 + 4},
        {otGunArray, 300, 17 + 5},
        {otTowedObject, 400, 17 + 6},
        {otRovAuvTowhead, 3, 17 + 10},
        {otDredgingTool, 3, 17 + 8},
        {otPipeBundle, 3, 17 + 11},
        {otTowedFish, 3, 17 + 9},
        {otLinkTool, 3, 17 + 14},
        {otBenchmark, 3, 17 + 12},
        {otAnchor, 3, 17 + 13},
        {otEarth, -2, 17 + 1},
        {otSpace, -1, 17 + 2},
        {4, 3, 17},
        {-1, 3, 17},
    };
    // The image is the base index 17 plus an offset for the type. A survey vessel with id 1 gives
    // 17 + 7 = 24 and one with id 5 gives 20, while the unknown types 4 and -1 show the base icon
    // itself.
    for (const Case& c : cases) {
        FakeTree tree;
        const auto object = ObjectRecord(c.id, c.type, "Object");
        ASSERT_EQ(InsertObjectTreeItem(tree, 0, object, 17), 1);
        ASSERT_EQ(tree.items.size(), 1u);
        EXPECT_EQ(tree.items[0].image, c.image) << "type " << c.type << ", id " << c.id;
        EXPECT_EQ(tree.items[0].selected, c.image);
        EXPECT_EQ(tree.items[0].text, "Object");
        // The item holds the address of the record and not a copy, so the record has to outlive
        // the tree item.
        EXPECT_EQ(tree.items[0].data, object.data());
    }
}

TEST(TypeCodes, NodeAndSystemTreeItemsShowTheIconOfTheirType)
{
    // A node in the tree shows neither the fixed nor the constrained variant.
    struct Case {
        std::int32_t type;
        int image;
    } const cases[] = {
        {ntDcsStation, 30 + 3},
        {ntFixed, 30 + 1},
        {ntConstrained, 30 + 2},
        {ntVariable, 30 + 2},
        {ntSatelliteVehicle, 30 + 4},
        {ntUndefined, 30},
        {9, 30},
    };
    for (const Case& c : cases) {
        FakeTree tree;
        const auto node = MakeNode(c.type, 0, 0, 0);
        InsertNodeTreeItem(tree, 1, node, 30);
        ASSERT_EQ(tree.items.size(), 1u);
        EXPECT_EQ(tree.items[0].image, c.image) << "node type " << c.type;
        EXPECT_EQ(tree.items[0].parent, 1);
        EXPECT_EQ(tree.items[0].text, "Node");
    }
    // The variants the flags select.
    EXPECT_EQ(GetNodeIconOffset(ntFixed, false, true), 6);
    // A variable node with the first flag shows variant 5, and a constrained one with both flags
    // does too. An unknown type stays at 0 whatever the flags are.
    EXPECT_EQ(GetNodeIconOffset(ntVariable, true, false), 5);
    EXPECT_EQ(GetNodeIconOffset(ntConstrained, true, true), 5);
    EXPECT_EQ(GetNodeIconOffset(9, true, true), 0);

    // A system's icon follows its system type.
    FakeTree tree;
    sSysEntry sys;
    sys.SetSystemType(stSatelliteNavigation);
    sys.SetName("GNSS");
    InsertSystemTreeItem(tree, 1, &sys, 40);
    ASSERT_EQ(tree.items.size(), 1u);
    EXPECT_EQ(tree.items[0].text, "GNSS");
    EXPECT_EQ(tree.items[0].image, 40 + 11);
    EXPECT_EQ(tree.items[0].data, &sys);
}

TEST(TypeCodes, FindSystemObjectId)
{
    sSysEntry sys;
    sys.SetSystemId(4);
    CObsDefList observations;
    CNodeDefList nodes;
    // A missing system or list gives -1, while complete input without a matching observation gives
    // 0, so callers can tell the two apart.
    EXPECT_EQ(FindSystemObjectId(nullptr, &observations, &nodes), -1);
    EXPECT_EQ(FindSystemObjectId(&sys, nullptr, &nodes), -1);
    EXPECT_EQ(FindSystemObjectId(&sys, &observations, &nodes), 0);

    // Fills only the fields the search needs: the observation number at 0, the system id at 8 and
    // the node id at 76.
    auto observation = [](std::int32_t number, std::int32_t system, std::int32_t node) {
        ObsRecord r;
        Put(r.data(), 0, number);
        Put(r.data(), 8, system);
        Put(r.data(), 76, node);
        return r;
    };
    observations.Add(observation(1, 3, 10));  // other system
    observations.Add(observation(2, 4, 99));  // node not in the list
    observations.Add(observation(3, 4, 11));
    // A node has its own id at 0 and the id of its object at 80.
    NodeRecord n10, n11;
    Put<std::int32_t>(n10.data(), 0, 10);
    Put<std::int32_t>(n10.data(), 80, 1);
    Put<std::int32_t>(n11.data(), 0, 11);
    Put<std::int32_t>(n11.data(), 80, 2);
    nodes.Add(n10);
    nodes.Add(n11);
    // The first observation belongs to system 3 and is passed over; taking it would give object 1.
    // The second fits system 4, but its node 99 does not exist, and the search has to go on. The
    // third leads to node 11 and so to object 2.
    EXPECT_EQ(FindSystemObjectId(&sys, &observations, &nodes), 2);
}

TEST(TypeCodes, NullRecordsAreSafe)
{
    FakeTree tree;
    EXPECT_EQ(InsertObjectTreeItem(tree, 0, {}, 17), 0);
    EXPECT_EQ(InsertNodeTreeItem(tree, 0, {}, 17), 0);
    EXPECT_EQ(InsertSystemTreeItem(tree, 0, nullptr, 17), 0);
    EXPECT_TRUE(tree.items.empty());
    double p[3] = {1, 2, 3};
    // The output is filled in even without a node: the 1 in p[0] must be replaced by 0, so callers
    // never see an old position.
    GetNodePositionInSurveyUnits(p, {}, SurveyUnits());
    EXPECT_EQ(p[0], 0.0);
}

}  // namespace type_codes_test
