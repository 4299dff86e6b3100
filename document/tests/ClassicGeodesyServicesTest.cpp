#include <gtest/gtest.h>

#include <vector>

#include "database/file/LittleEndian.h"
#include "database/records/HdrList.h"
#include "document/ClassicGeodesyServices.h"
#include "geodesy/ClassicRecords.h"

namespace {

namespace le = Zel::le;
using Bytes = std::vector<std::uint8_t>;
namespace Node = ClassicRecord::FixedNode;

void Add(CHdrList& header, HeaderRecordId id, const Bytes& r)
{
    header.AddEntry(id, static_cast<std::int32_t>(r.size()), r.data());
}

// UTM zone 31 north on WGS 84: a fixed node moved to 52 N 3 E gets easting
// 500000 and northing 5761038.2126 (PROJ 9.1.1, +proj=utm +zone=31 +ellps=WGS84).
TEST(ClassicGeodesyServices, ConvertsAFixedNodeThroughTheChartDatum)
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
    Bytes tm(64, 0);
    le::SetI32(tm, 0, 31);
    le::SetU8(tm, 4 + 12, 'N');
    le::SetI32(tm, 20, 3);
    le::SetU8(tm, 20 + 12, 'E');
    le::SetF64(tm, 48, 500000.0);
    le::SetF64(tm, 56, 0.9996);
    Add(header, 17, tm);

    Zel::Doc::ClassicGeodesyServices services;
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

} // namespace
