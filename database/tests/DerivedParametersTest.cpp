#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Units.h"
#include "database/file/DerivedDefinitions.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/records/ItemRecord.h"
#include "database/lists/SysDefList.h"
#include "database/records/HdrList.h"
#include "database/codesets/HeaderRecordSizes.h"
#include "database/tests/FixtureBuilder.h"

#include <gtest/gtest.h>

namespace {

namespace le = Zel::le;
// Where the observation definition (240 bytes) keeps the fields these cases read.
namespace OF {
constexpr std::size_t OffUnitKind = 88, OffSoundVelocity = 120, OffAprioriSd = 160;
}  // namespace OF
using fixture::Record;

Record Sized(HeaderRecordId id) { return Record(static_cast<std::size_t>(GetHeaderRecordSize(id))); }

class DerivedParameters : public ::testing::Test {
protected:
    void Entry(HeaderRecordId id, const Record& r)
    {
        header.AddEntry(id, static_cast<std::int32_t>(r.bytes().size()), r.bytes().data());
    }

    void System(std::int32_t id, std::int32_t type, const std::string& name, std::int32_t key1 = 0,
                std::int32_t key2 = 0)
    {
        sSysEntry s;
        s.StampHeader();
        s.SetSystemId(id);
        s.SetSystemType(type);
        s.SetInt32(sSysEntry::OffSystemKeys, key1);
        s.SetInt32(sSysEntry::OffSystemKeys + 4, key2);
        s.SetName(name);
        systems.Add(s);
    }

    void Derive() { DeriveObservationsAndNodes(header, systems, objects, observations, nodes, units); }

    const ObsRecord* Named(const std::string& name) const
    {
        return observations.FindFirst([&](const ObsRecord& o) { return ReadFields(o).name == name; });
    }

    CHdrList header;
    CSysDefList systems;
    CObjDefList objects;
    CObsDefList observations;
    CNodeDefList nodes;
    Zel::SurveyUnits units;
};

// Record 65 gives name, texts, unit and nodes; its record 68 (same id at 4) the
// calibration, SD and propagation speed; the record 70 of its system and node an
// instrument correction.
TEST_F(DerivedParameters, HeaderObservationTakesRecords68And70)
{
    ASSERT_TRUE(units.SetUnit("Feet", 0.3048));
    System(3, 10, "Nav");
    Entry(201, Sized(201).I32(0, 5).I32(4, 11));
    Entry(201, Sized(201).I32(0, 5).I32(4, 12));
    Entry(12, Sized(12).F32(56, 2.5f));
    Entry(65, Sized(65)
                  .I32(0, 1)
                  .I32(4, 40)
                  .Text(8, 20, "Range A")
                  .I32(28, 11)
                  .I32(32, 12)
                  .I32(40, 0)
                  .I32(44, 3)
                  .Text(79, 11, "S1")
                  .Text(90, 11, "S2"));
    Entry(65, Sized(65).I32(0, 10).I32(4, 41).I32(28, 12).I32(32, -1).I32(40, 3).I32(44, 3));
    // A record 68 of another observation comes first and must not be taken.
    Entry(68, Sized(68).I32(0, 10).I32(4, 41).F64(32, 1.0).F64(40, 1.0));
    Entry(68, Sized(68)
                  .I32(0, 1)
                  .I32(4, 40)
                  .F64(8, 1500.0)
                  .F64(16, 0.25)
                  .I32(24, 0)
                  .I32(28, 2)
                  .F64(32, 1.5)
                  .F64(40, 0.1)
                  .F64(48, 0.2)
                  .F32(56, 0.3f));
    Entry(70, Sized(70).I32(4, 11).I32(8, 3).F64(16, 0.05));  // node 11 of system 3
    Entry(70, Sized(70).I32(4, 11).I32(8, 4).F64(16, 9.0));   // another system
    Derive();

    const ObsRecord* range = Named("Range A");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(ReadFields(*range).text1, "S1");
    EXPECT_EQ(ReadFields(*range).text2, "S2");
    EXPECT_EQ(le::I32(range->bytes, OF::OffUnitKind), ukMeters);
    EXPECT_EQ(ReadFields(*range).node, 11);
    EXPECT_EQ(ReadFields(*range).node2, 12);
    EXPECT_DOUBLE_EQ(le::F64(range->bytes, OF::OffSoundVelocity), 1500.0 / 0.3048);
    EXPECT_DOUBLE_EQ(ReadFields(*range).quadratic, 0.25);
    EXPECT_DOUBLE_EQ(ReadFields(*range).scale, 1.5);
    EXPECT_DOUBLE_EQ(ReadFields(*range).constant1, 0.1);
    EXPECT_DOUBLE_EQ(ReadFields(*range).constant2, 0.2 + 0.05);
    EXPECT_FLOAT_EQ(le::F32(range->bytes, OF::OffAprioriSd), 0.3f);
    // The calibration of the record reproduces the stored correction formula.
    EXPECT_DOUBLE_EQ(CalibrateObservation(*range, 10.0), 0.25 * 100.0 + 1.5 * (10.0 + 0.1 + 0.25));

    // Without a name of its own the observation takes the system's; a magnetic bearing
    // adds the magnetic variation to its fixed C-O; no record 70 for node 12.
    const ObsRecord* bearing = Named("Nav");
    ASSERT_NE(bearing, nullptr);
    EXPECT_EQ(le::I32(bearing->bytes, OF::OffUnitKind), ukDegrees);
    EXPECT_DOUBLE_EQ(ReadFields(*bearing).constant1, 1.0 + 2.5);
    EXPECT_DOUBLE_EQ(ReadFields(*bearing).constant2, 0.0);
    EXPECT_EQ(ReadFields(*bearing).quadratic, 0.0);  // selector at 28 is not 2
}

// The name of record 65 is 16 characters at 8: a full name has no terminator and
// the bytes behind it are not part of it.
TEST_F(DerivedParameters, FullObservationNameStopsAtSixteenCharacters)
{
    System(3, 10, "Nav");
    Entry(65, Sized(65)
                  .I32(0, 1)
                  .I32(4, 40)
                  .Text(8, 17, "0123456789abcdef")
                  .I32(24, 0x5a5a5a5a)
                  .I32(28, -1)
                  .I32(32, -1)
                  .I32(44, 3));
    Derive();
    EXPECT_NE(Named("0123456789abcdef"), nullptr);
}

// Unit codes: a magnetometer's field is "other" (26), depth and draft copies are in
// the survey unit (25), other observations take the default unit of their type.
// Multi-transducer observations count their transducers in record 171.
TEST_F(DerivedParameters, UnitCodesAndTransducerCount)
{
    System(1, 35, "Mag", 7, 1);
    System(2, 1, "Echo", 8, 1);
    System(4, 26, "MTX");
    System(6, 24, "Sensors");
    Entry(267, Record(76).I32(40, 5).Text(4, 36, "ROV"));
    Entry(197, Sized(197).I32(0, 5).I32(4, otRovAuvTowhead));
    Entry(201, Sized(201).I32(0, 5).I32(4, 11));
    Entry(219, Sized(219).I32(4, 7).I32(8, 1).I32(12, 11));
    Entry(219, Sized(219).I32(4, 8).I32(8, 1).I32(12, 11));
    Entry(221, Sized(221).I32(4, 4));
    for (std::int32_t key : {4, 9, 4, 4})
        Entry(171, Sized(171).I32(0, key));
    Entry(65, Sized(65).I32(0, 91).I32(4, 1).Text(8, 20, "P").I32(28, 11).I32(32, -1).I32(40, ukBar).I32(44, 6));
    Derive();

    const ObsRecord* field = Named("Magnetic Field Mag [uT]");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(le::I32(field->bytes, OF::OffUnitKind), ukOther);
    const ObsRecord* depth = Named("Depth Echo");
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(le::I32(depth->bytes, OF::OffUnitKind), GetObservationUnitKind(50));
    const ObsRecord* mtx = Named("MTX");
    ASSERT_NE(mtx, nullptr);
    EXPECT_EQ(ReadFields(*mtx).type, 73);
    EXPECT_EQ(ReadFields(*mtx).transducerCount, 3);
    const ObsRecord* pressure = Named("P");
    ASSERT_NE(pressure, nullptr);
    EXPECT_EQ(le::I32(pressure->bytes, OF::OffUnitKind), ukBar);
    const ObsRecord* copy = Named("Depth P");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ReadFields(*copy).type, 51);
    EXPECT_EQ(le::I32(copy->bytes, OF::OffUnitKind), ukSurveyUnit);
}

// Record 230 marks the two nodes it links (the second id taken modulo 10000), so the
// node link queries work on derived nodes; variable nodes are of the variable kind.
TEST_F(DerivedParameters, NodeLinksMarkTheirNodes)
{
    Entry(267, Record(76).I32(40, 5).Text(4, 36, "Vessel"));
    Entry(267, Record(76).I32(40, 6).Text(4, 36, "Fish"));
    Entry(201, Sized(201).I32(0, 5).I32(4, 11));
    Entry(201, Sized(201).I32(0, 5).I32(4, 12));
    Entry(201, Sized(201).I32(0, 6).I32(4, 21));
    Entry(230, Sized(230).I32(0, 11).I32(4, 10021));
    Derive();

    ASSERT_EQ(nodes.GetCount(), 3u);
    for (const auto& n : nodes)
        EXPECT_EQ(ReadFields(*n).type, ntVariable);
    EXPECT_EQ(ReadFields(*nodes.FindById(11)).linkId, 11);
    EXPECT_EQ(ReadFields(*nodes.FindById(21)).linkId, 21);
    EXPECT_EQ(ReadFields(*nodes.FindById(12)).linkId, 0);
    EXPECT_EQ(nodes.FindCrossLinkNode(header, 5), 11);
    EXPECT_EQ(nodes.FindCrossLinkNode(header, 6), 21);
    CNodeDefList reachable;
    nodes.CopyLinkedNodes(header, 11, reachable);
    ASSERT_EQ(reachable.GetCount(), 1u);
    EXPECT_EQ(ReadFields(reachable[0]).number, 21);
}

}  // namespace
