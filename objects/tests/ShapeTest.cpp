/*
 * Pins down the outline model in memory: how a shape tracks its vertices and its closure, how a
 * list splits flat point records into shapes and joins them again, and which bytes a polygon is
 * stored as. Outline vertices are single precision, and several checks compare bits, so rounding
 * and the sign of zero count. The list tests pass points through FromOutlinePoints,
 * ToOutlinePoints, EncodeOutlinePoints and DecodeOutlinePoints, while the polygon tests write and
 * read a byte vector through ByteVectorArchive.
 */
#include "objects/outline/RealPolygon.h"
#include "objects/outline/Shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

using namespace Zel::Objects;

namespace {

// Comparing memory tells 0.0 from -0.0, which == calls equal.
bool SameBits(const sVertex& a, const sVertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(Shape, ClosureFollowsFirstAndLastVertexBitForBit)
{
    // A new shape counts as closed, and the flag is not worked out again until there are three
    // vertices.
    CShape s;
    EXPECT_TRUE(s.m_bClosed);
    s.AddVertex(0, 0, 0);
    s.AddVertex(1, 0, 0);
    EXPECT_TRUE(s.m_bClosed);  // fewer than three: unchanged
    s.AddVertex(1, 1, 0);
    EXPECT_FALSE(s.m_bClosed);
    s.AddVertex(-0.0f, 0, 0);  // differs from the first only by the sign of zero
    EXPECT_FALSE(s.m_bClosed);
    s.SetVertex(3, {0, 0, 0});
    EXPECT_TRUE(s.m_bClosed);
    // The shape is closed already, so ClosePolygon returns false and adds nothing. On the open
    // shape below it returns true and appends an exact copy of the first vertex.
    EXPECT_FALSE(s.ClosePolygon());
    EXPECT_EQ(s.GetVertexCount(), 4);

    CShape t;
    t.AddVertex(0, 0, 0);
    t.AddVertex(1, 0, 0);
    t.AddVertex(1, 1, 0);
    EXPECT_TRUE(t.ClosePolygon());
    EXPECT_EQ(t.GetVertexCount(), 4);
    EXPECT_TRUE(SameBits(t.GetVertex(3), t.GetVertex(0)));
}

TEST(Shape, VertexOperationsAndBadIndexes)
{
    CShape s;
    s.AddVertex(1, 2, 3);
    s.AddVertex(4, 5, 6);
    // Inserting past the end is allowed: with two vertices present, index 5 first fills 2 to 4
    // with zero vertices, giving six. A negative index is what InsertVertex refuses, while get,
    // set and remove also need an existing vertex.
    s.InsertVertex(5, {7, 8, 9});
    ASSERT_EQ(s.GetVertexCount(), 6);
    for (int i = 2; i <= 4; ++i)
        EXPECT_TRUE(SameBits(s.GetVertex(i), sVertex{})) << i;
    EXPECT_EQ(s.GetVertex(5).z, 9);
    s.InsertVertex(0, {-1, -1, -1});
    EXPECT_EQ(s.GetVertex(0).x, -1);
    EXPECT_EQ(s.GetVertex(1).x, 1);
    EXPECT_TRUE(s.RemoveVertex(0));
    EXPECT_EQ(s.GetVertex(0).x, 1);

    EXPECT_THROW(s.InsertVertex(-1, {}), std::out_of_range);
    EXPECT_THROW(s.GetVertex(6), std::out_of_range);
    EXPECT_THROW(s.SetVertex(-1, {}), std::out_of_range);
    EXPECT_THROW(s.RemoveVertex(6), std::out_of_range);
    // The refused calls left the shape as it was.
    EXPECT_EQ(s.GetVertexCount(), 6);

    s.SelectVertex(5);
    EXPECT_EQ(s.m_nSelVertex, 5);
    // SelectVertex does not throw on an index out of range; it clears the selection to -1.
    s.SelectVertex(6);
    EXPECT_EQ(s.m_nSelVertex, -1);

    // Scaling works from the origin, so the order matters: (1, 2, 3) becomes (2, 6, 12) and then
    // (3, 7, 13).
    s.ScaleBy(2, 3, 4);
    s.ShiftBy(1, 1, 1);
    EXPECT_EQ(s.GetVertex(0).x, 3);
    EXPECT_EQ(s.GetVertex(0).y, 7);
    EXPECT_EQ(s.GetVertex(0).z, 13);
}

TEST(Shape, PlanesNudgesAndCentres)
{
    CShape empty;
    EXPECT_TRUE(empty.IsPlanarX() && empty.IsPlanarY() && empty.IsPlanarZ());
    EXPECT_FALSE(empty.NudgeFirstX());
    // Both start at 1, so the zeros show that GetCentre writes its outputs even for an empty
    // shape.
    float a = 1, b = 1;
    empty.GetCentre(a, b, ViewTop);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);

    CShape s;
    s.AddVertex(0, 0, 5);
    EXPECT_TRUE(s.IsPlanarX() && s.IsPlanarY() && s.IsPlanarZ());
    s.AddVertex(0, 4, 5);
    s.AddVertex(0, 4, 9);
    EXPECT_TRUE(s.IsPlanarX());
    EXPECT_FALSE(s.IsPlanarY());
    EXPECT_FALSE(s.IsPlanarZ());
    // The starboard view pairs y with z, the aft view x with z and the top view x with y. The
    // centre is the middle of the extent, not the mean of the vertices: y values 0, 4, 4 give 2,
    // not 2.67.
    s.GetCentre(a, b, ViewStarboard);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 7);
    s.GetCentre(a, b, ViewAft);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 7);
    s.GetCentre(a, b, ViewTop);
    EXPECT_EQ(b, 2);
    // The nudge moves the first x from 0 to 0.001, just enough that the shape no longer lies in
    // one x plane.
    ASSERT_TRUE(s.NudgeFirstX());
    EXPECT_FALSE(s.IsPlanarX());
    EXPECT_EQ(s.GetVertex(0).x, 0.001f);

    CShape nan;
    // NaN is unequal even to itself, so two identical NaN vertices do not count as sharing a
    // plane.
    nan.AddVertex(NAN, 0, 0);
    nan.AddVertex(NAN, 0, 0);
    EXPECT_FALSE(nan.IsPlanarX());
}

TEST(ShapeList, DefaultOutline)
{
    CShapeList list;
    // Length 20 and width 5 give y from -10 to 10 and x from -2.5 to 2.5.
    list.GenerateDefaultOutline(20, 5, Rgb(1, 2, 3));
    ASSERT_EQ(list.GetCount(), 1u);
    const CShape& s = list.At(0);
    ASSERT_EQ(s.GetVertexCount(), 14);
    EXPECT_TRUE(s.m_bClosed);
    EXPECT_FALSE(s.m_bFilled);
    EXPECT_EQ(s.m_crPen, Rgb(1, 2, 3));
    EXPECT_EQ(s.m_crFill, Rgb(1, 2, 3));
    EXPECT_TRUE(SameBits(s.GetVertex(0), sVertex{0, 10, 0}));
    EXPECT_TRUE(SameBits(s.GetVertex(13), sVertex{0, 10, 0}));  // +0.0, not the mirrored -0.0
    EXPECT_EQ(s.GetVertex(3).x, 2.5f);
    // The expected value repeats the exact arithmetic: a single-precision factor, multiplied in
    // double and rounded once to float. EXPECT_EQ allows no tolerance, so another order of
    // rounding could fail in the last bit.
    EXPECT_EQ(s.GetVertex(3).y, static_cast<float>(10.0 * static_cast<double>(0.617f)));
    EXPECT_EQ(s.GetVertex(4).y, static_cast<float>(10.0 * static_cast<double>(-0.8f)));
    EXPECT_EQ(s.GetVertex(1).x, static_cast<float>(2.5 * static_cast<double>(0.545f)));
    EXPECT_EQ(s.GetVertex(12).x, -s.GetVertex(1).x);
    EXPECT_FLOAT_EQ(list.GetExtentX(), 5);
    EXPECT_FLOAT_EQ(list.GetExtentY(), 20);
    EXPECT_EQ(list.GetExtentZ(), 0);
    EXPECT_EQ(list.GetVertexCount(), 14);
}

TEST(ShapeList, RecordsRoundTrip)
{
    const ColorRef c = Rgb(255, 0, 0);
    std::vector<OutlinePoint> records = {
        {5, 5, 5, 0, 0, 0, c},  // before the first flagged record: dropped
        {0, 0, 0, 1, 1, 0, c},
        {1, 0, 0, 0, 1, 0, c},
        {1, 1, 0, 0, 1, 0, c},
        {0, 0, 2, 1, 0, 2, Rgb(0, 255, 0)},
        {0, 3, 2, 0, 0, 2, Rgb(0, 255, 0)},
    };
    CShapeList list;
    list.FromOutlinePoints(records);
    ASSERT_EQ(list.GetCount(), 2u);
    const CShape& tri = list.At(0);
    // Three records make up this filled shape, and loading adds the closing vertex. The unfilled
    // two-point line after it stays open.
    ASSERT_EQ(tri.GetVertexCount(), 4);  // closed by a fourth vertex
    EXPECT_TRUE(tri.m_bFilled);
    EXPECT_TRUE(tri.m_bClosed);
    EXPECT_TRUE(SameBits(tri.GetVertex(3), sVertex{0, 0, 0}));
    EXPECT_EQ(list.At(1).m_nPenStyle, 2);
    EXPECT_FALSE(list.At(1).m_bClosed);

    // The fill colour is set apart from the pen colour to show below that it is lost: a record
    // takes its colour from the pen.
    list.At(0).m_crFill = Rgb(9, 9, 9);
    const auto out = list.ToOutlinePoints();
    // Four plus two records: the added closing vertex is written out as well, so reading back
    // gives six points again, not seven.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0].first, 1);
    EXPECT_EQ(out[1].first, 0);
    EXPECT_EQ(out[4].first, 1);
    EXPECT_EQ(out[4].penStyle, 2);

    const auto bytes = EncodeOutlinePoints(out);
    ASSERT_EQ(bytes.size(), 6u * 28u);
    EXPECT_EQ(bytes[24], 255);  // red in the low byte
    CShapeList back;
    back.FromOutlinePoints(DecodeOutlinePoints(bytes));
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_EQ(back.At(0).m_crFill, c);  // the fill colour is not stored
    EXPECT_EQ(back.GetVertexCount(), 6);
}

TEST(ShapeList, CopyResetsDrawingState)
{
    CShapeList list;
    list.GenerateDefaultOutline(10, 4, 0);
    list.m_nDrawnView = ViewTop;
    list.At(0).m_bShowVertices = true;
    list.At(0).m_bVisible = false;
    list.At(0).SelectVertex(2);
    // The copy keeps the drawn view but resets each shape's visibility, vertex display and
    // selection.
    CShapeList copy(list);
    EXPECT_EQ(copy.m_nDrawnView, ViewTop);
    EXPECT_FALSE(copy.At(0).m_bShowVertices);
    EXPECT_TRUE(copy.At(0).m_bVisible);
    EXPECT_EQ(copy.At(0).m_nSelVertex, -1);
    list.ClearHighlights();
    EXPECT_EQ(list.At(0).m_nSelVertex, -1);
    list.RemoveAll();
    EXPECT_EQ(list.m_nDrawnView, ViewNone);
    // Emptying the source leaves the copy whole, so the two lists do not share their shapes.
    EXPECT_EQ(copy.GetVertexCount(), 14);
}

TEST(RealPolygon, SerialisedBytes)
{
    std::vector<std::uint8_t> bytes;
    // The archive writes into this very vector, so clearing it between writes puts each result at
    // index 0 again.
    Zel::ByteVectorArchive archive(bytes);
    CRealPolygon empty;
    empty.serialize_to(archive);
    // A four-byte version 1, low byte first, and then a two-byte count of 0.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0}));

    CRealPolygon big;
    // 65534 (0xFFFE) is the largest count the two-byte field holds directly; each point takes 24
    // bytes, three doubles.
    big.points.resize(65534);
    bytes.clear();
    big.serialize_to(archive);
    EXPECT_EQ(bytes[4], 0xFE);
    EXPECT_EQ(bytes[5], 0xFF);
    EXPECT_EQ(bytes.size(), 6u + 65534u * 24u);
    // From 65535 on, the short field holds 0xFFFF as a marker and a four-byte count follows: FF FF
    // 00 00 for 65535 itself.
    big.points.resize(65535);
    bytes.clear();
    big.serialize_to(archive);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 10)),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    CRealPolygon back;
    Zel::ByteVectorArchive reader(bytes);
    back.serialize_from(reader);
    EXPECT_EQ(back.points.size(), 65535u);
}

TEST(RealPolygon, ReadReplacesAndRefusesOtherVersions)
{
    CRealPolygon three;
    three.AddPoint(1, 2, 3);
    three.AddPoint(4, 5, 6);
    three.AddPoint(7, 8, 9.5);
    std::vector<std::uint8_t> bytes;
    Zel::ByteVectorArchive archive(bytes);
    three.serialize_to(archive);

    CRealPolygon ten;
    // Starting with ten points shows that reading replaces the contents; appending would give
    // thirteen.
    ten.points.resize(10);
    Zel::ByteVectorArchive reader(bytes);
    ten.serialize_from(reader);
    ASSERT_EQ(ten.points.size(), 3u);
    EXPECT_EQ(ten.points[2].z, 9.5);

    std::vector<std::uint8_t> v2 = bytes;
    // Byte 0 is the low byte of the version, so this turns 1 into 2.
    v2[0] = 2;
    Zel::ByteVectorArchive r2(v2);
    // A try block is used because the exception's code and text are checked, not just its type.
    try {
        ten.serialize_from(r2);
        FAIL() << "version 2 read";
    } catch (const Zel::IArchiveException& e) {
        EXPECT_EQ(e.code(), 7);
        EXPECT_NE(std::string(e.what()).find("Real Polygon"), std::string::npos);
    }
    EXPECT_EQ(ten.points.size(), 3u);

    // A count the data cannot hold fails at the end of the data; points kept.
    std::vector<std::uint8_t> huge = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    // The marker 0xFFFF is followed by a count of 0xFFFFFFFF, with four bytes left, less than one
    // point. Setting aside memory for that count up front would ask for about 103 GB.
    Zel::ByteVectorArchive r3(huge);
    EXPECT_THROW(ten.serialize_from(r3), Zel::IArchiveException);
    EXPECT_EQ(ten.points.size(), 3u);
}
