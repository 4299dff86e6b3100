/*
 * Checks the geodesy services of a document against header records and fixed nodes that are built
 * byte by byte. A header with a datum, a projection and a transverse Mercator record sets up the
 * chart datum, and only after that do node conversion and height correction give results. The
 * height test swaps in a fake height model through a process-wide opener, and the last test swaps
 * the geodesy library, so both put the global state back. That last test goes the other way round,
 * from coordinate-system text to header records.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include <unistd.h>

#include "foundation/bytes/LittleEndian.h"
#include "database/records/GeodeticText.h"
#include "database/records/HdrList.h"
#include "document/ClassicGeodesyServices.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/GeodesyLibraryAdapter.h"
#include "geodesy/HeightReference.h"

namespace {

namespace le = Zel::le;
using Bytes = std::vector<std::uint8_t>;
namespace Node = ClassicRecord::FixedNode;

// The entry size comes from the vector itself, so a record has to be allocated at its full length
// before it is added.
void Add(CHdrList& header, HeaderRecordId id, const Bytes& r)
{
    header.AddEntry(id, static_cast<std::int32_t>(r.size()), r.data());
}

// UTM zone 31 north on WGS 84.
CHdrList Utm31Header()
{
    CHdrList header;
    Bytes datum(72, 0);
    le::SetI32(datum, 0, 1);
    le::SetRawText(datum, 4, 19, "WGS 84");
    le::SetRawText(datum, 23, 20, "WGS 84");
    le::SetF64(datum, 48, 6378137.0);
    le::SetF64(datum, 56, 1.0);
    le::SetF64(datum, 64, 298.257223563);
    Add(header, 13, datum);
    Bytes projection(80, 0);
    le::SetI32(projection, 0, 1);
    Add(header, 16, projection);
    // Each angle takes 16 bytes, with whole degrees first and the hemisphere letter 12 bytes
    // further on. The origin latitude at 4 is therefore 0 N and the central meridian at 20 is 3 E,
    // which fits zone 31: 31 * 6 - 183 = 3.
    Bytes tm(64, 0);
    le::SetI32(tm, 0, 31);
    le::SetU8(tm, 4 + 12, 'N');
    le::SetI32(tm, 20, 3);
    le::SetU8(tm, 20 + 12, 'E');
    le::SetF64(tm, 48, 500000.0);
    le::SetF64(tm, 56, 0.9996);
    Add(header, 17, tm);
    return header;
}

// A fixed node moved to 52 N 3 E gets easting 500000 and northing
// 5761038.2126 (PROJ 9.1.1, +proj=utm +zone=31 +ellps=WGS84).
TEST(ClassicGeodesyServices, ConvertsAFixedNodeThroughTheChartDatum)
{
    const CHdrList header = Utm31Header();
    Zel::Doc::ClassicGeodesyServices services;
    // The node lies on the central meridian, so its easting must equal the false easting of 500000
    // and only the northing tests the ellipsoid and the scale of 0.9996.
    Bytes node(Node::kSize, 0);
    le::SetI32(node, Node::kLatitude, 52);
    le::SetU8(node, Node::kLatitude + 12, 'N');
    le::SetI32(node, Node::kLongitude, 3);
    le::SetU8(node, Node::kLongitude + 12, 'E');
    EXPECT_FALSE(services.ConvertFixedNode(node.data(), node.size())) << "nothing set up yet";
    ASSERT_TRUE(services.SetUpDatumTransformation(header, false));
    ASSERT_TRUE(services.ConvertFixedNode(node.data(), node.size()));
    EXPECT_NEAR(le::F64(node, Node::kEasting), 500000.0, 1e-4);
    EXPECT_NEAR(le::F64(node, Node::kNorthing), 5761038.21259, 1e-4);
}

// A geoid of 2.5 north of 50 degrees latitude, none elsewhere.
class NorthernGeoid : public IHeightModel {
public:
    // The comparison is strict, so exactly 50 degrees already counts as outside the model.
    double Value(const ClassicPoint& p) const override { return p.first > 50.0 ? 2.5 : CChartDatum::kMissing; }
};

// Builds a node at 3 E that carries its own geoid reference, with model number 900 and a file
// name. Station height 5.0 and instrument height 1.5 are the parts of the corrected height.
Bytes NodeOnFileGeoid(std::int32_t latitude, const std::string& file)
{
    using Reference = Zel::geo2::codecs::HeightReferenceRecord;
    Bytes node(Node::kSize, 0);
    le::SetI32(node, Node::kLatitude, latitude);
    le::SetU8(node, Node::kLatitude + 12, 'N');
    le::SetI32(node, Node::kLongitude, 3);
    le::SetU8(node, Node::kLongitude + 12, 'E');
    Reference models;  // no level model
    models.geoidModel = 900;
    models.geoidFile = file;
    models.WriteTo(std::span(node).subspan(Zel::geo2::codecs::FixedNodeRef::kHeightsAt, Reference::kSize));
    // A height of -1.0 can't result from the sums in these tests, so finding it afterwards proves
    // that the node was left alone.
    le::SetF64(node, Node::kHeight, -1.0);
    le::SetF64(node, Node::kStationHeight, 5.0);
    le::SetF64(node, Node::kInstrumentHeight, 1.5);
    return node;
}

TEST(ClassicGeodesyServices, CorrectsAFixedNodeHeightByItsOwnModels)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path project = fs::temp_directory_path() / ("tamsora_node_height_" + std::to_string(::getpid()));
    fs::create_directories(project / "Geoid");
    // Only the file's presence counts, because the opener below returns the fake model without
    // reading it. The temporary stream closes at the end of the statement, so the file is on disk
    // before the services look for it.
    std::ofstream(project / "Geoid" / "north.gtx") << "grid";
    SetHeightModelOpener([](const HeightModelRequest&) { return std::make_unique<NorthernGeoid>(); });

    Zel::Doc::ClassicGeodesyServices services;
    // The folder in this path differs from the project's, so the model can only be found by its
    // bare file name.
    Bytes node = NodeOnFileGeoid(52, "/elsewhere/north.gtx");
    EXPECT_FALSE(services.ChartDatumReady());
    EXPECT_FALSE(services.CorrectFixedNodeHeight(node.data(), node.size(), project.string(), {}))
        << "no chart datum: nothing to correct";
    ASSERT_TRUE(services.SetUpDatumTransformation(Utm31Header(), false));
    EXPECT_TRUE(services.ChartDatumReady());
    // The correction works with the node's models instead of the template's. This value is taken
    // beforehand to show that the change doesn't outlast the call.
    const std::uint32_t state = services.ChartDatumState();

    // The model file is found in the project's geoid folder.
    const auto correction = services.CorrectFixedNodeHeight(node.data(), node.size(), project.string(), {});
    ASSERT_TRUE(correction);
    EXPECT_DOUBLE_EQ(*correction, 2.5);
    EXPECT_DOUBLE_EQ(le::F64(node, Node::kHeight), 5.0 + 1.5 + 2.5);
    EXPECT_EQ(services.ChartDatumState(), state) << "the template's own height reference is back";

    // Outside the model or without its file: -999 and the node keeps its height.
    for (Bytes other : {NodeOnFileGeoid(10, "north.gtx"), NodeOnFileGeoid(52, "absent.gtx")}) {
        EXPECT_EQ(services.CorrectFixedNodeHeight(other.data(), other.size(), project.string(), {}),
                  CChartDatum::kMissing);
        EXPECT_DOUBLE_EQ(le::F64(other, Node::kHeight), -1.0);
        EXPECT_EQ(services.ChartDatumState(), state);
    }
    // The opener is shared by the whole process, so leaving the fake in place would affect later
    // tests.
    SetHeightModelOpener({});
    fs::remove_all(project);
}

}  // namespace

// The project's coordinate-system text, as the geodesy library writes a set-up, becomes the
// template's geodetic records again.
TEST(ClassicGeodesyServices, AProjectCoordinateSystemTextBecomesTheGeodeticRecords)
{
    // Exporting and applying the text both run with this adapter installed, and the earlier
    // library is kept for putting back.
    const auto previous = SetGeodesyLibrary(std::make_shared<CGeodesyLibraryAdapter>());
    CHdrList utm = Utm31Header();
    std::string wkt;
    ASSERT_TRUE(ExportGeodeticText(utm, wkt));
    // Makes sure that the exported text really carries the 3 degree meridian before it serves as
    // input.
    ASSERT_NE(wkt.find("\"central_meridian\",3,"), std::string::npos) << wkt;

    Zel::Doc::ClassicGeodesyServices services;
    CHdrList header;
    header.WriteSettingsText(wkt);
    services.ApplyProjectCrsText(header, wkt);
    // Put back before the checks on the records, so that a failed assertion there can't leave the
    // adapter installed.
    SetGeodesyLibrary(previous);

    const sHdrEntry* datum = header.FirstEntry(13);
    const sHdrEntry* projection = header.FirstEntry(16);
    const sHdrEntry* tm = header.FirstEntry(17);
    ASSERT_TRUE(datum && projection && tm);
    EXPECT_DOUBLE_EQ(le::F64(datum->data, 48), 6378137.0);
    EXPECT_EQ(le::I32(projection->data, 0), 1);
    EXPECT_EQ(le::I32(tm->data, 0), 31);
    // The height record starts a new reference: words 1 to 3 are 0, -999, 0.
    if (const sHdrEntry* height = header.FirstEntry(228)) {
        EXPECT_EQ(le::I32(height->data, 4), 0);
        EXPECT_EQ(le::I32(height->data, 8), -999);
        EXPECT_EQ(le::I32(height->data, 12), 0);
    }
    std::string stored;
    std::int32_t id = -1;
    // Taking over the geodetic records must leave the settings text in the same header unchanged.
    header.ReadSettingsText(stored, id);
    EXPECT_EQ(stored, wkt);
}
