#include "TerrainTestSupport.h"

#include <cmath>

using namespace Zel::terrain;

namespace {

int MakeLine(CTMProjectFile& p, const std::vector<std::array<double, 2>>& xy)
{
    std::vector<double> x, y, z;
    for (const auto& v : xy) {
        x.push_back(v[0]);
        y.push_back(v[1]);
        z.push_back(0);
    }
    return p.NewSetFromArrays(x.data(), y.data(), z.data(), static_cast<int>(xy.size()), "line",
                              p.FindLayer("SURVEYLINES"), -1);
}

std::vector<double> Kps(CTMProjectFile& p, int line)
{
    std::vector<double> out;
    TMRecordInfo info;
    p.GetRecordInfo(line, info);
    for (int k = 1; k <= info.elementCount; ++k) {
        TMSetPoint sp;
        if (p.GetSetPointNumber(line, k) > 0 && p.GetSetPointData(line, sp, k))
            out.push_back(sp.attributes.kp);
    }
    return out;
}

void SetRadius(CTMProjectFile& p, int line, int position, double r)
{
    TMSetPoint sp;
    ASSERT_TRUE(p.GetSetPointData(line, sp, position));
    sp.attributes.radius1 = r;
    ASSERT_TRUE(p.SetSetPointData(line, sp, position));
}

}  // namespace

TEST_F(TerrainTest, KpValuesFollowTheLineAndItsScaling)
{
    CTMProjectFile p(File("kp.pro").c_str(), true, false, true);
    const int line = MakeLine(p, {{0, 0}, {100, 0}, {100, 200}});
    ASSERT_TRUE(p.ComputeKp(line, 2.5, -1, -1, false));
    const auto kp = Kps(p, line);
    ASSERT_EQ(kp.size(), 3u);
    EXPECT_NEAR(kp[0], 2.5, 1e-12);
    EXPECT_NEAR(kp[1], 2.6, 1e-12);
    EXPECT_NEAR(kp[2], 2.8, 1e-12);

    ASSERT_TRUE(p.ScaleKp(line, 0, 1, -1, -1, false));
    const auto scaled = Kps(p, line);
    EXPECT_NEAR(scaled[1], 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(scaled[2], 1.0, 1e-12);
    TMLineAttributes a;
    ASSERT_TRUE(p.ReadLineAttributes(line, a));
    EXPECT_NEAR(a.kpscalefactor, 1.0 / 0.3, 1e-12);
    EXPECT_EQ(a.scaled, 1);

    ASSERT_TRUE(p.ScaleKp(line, 5, 5, -1, -1, false));  // equal ends: shifted only
    const auto shifted = Kps(p, line);
    EXPECT_NEAR(shifted[1], 5.1, 1e-12);
    EXPECT_NEAR(shifted[2], 5.3, 1e-12);
    EXPECT_FALSE(p.ComputeKp(line, 0, 2, 2, false));
    EXPECT_TRUE(CTMProjectFile::HasKpScale(2.0));
    EXPECT_FALSE(CTMProjectFile::HasKpScale(-1.0000001));
    EXPECT_EQ(CTMProjectFile::KpScaleRatio(1, -1), -1);
    EXPECT_EQ(CTMProjectFile::KpScaleRatio(0, 3), 0);
}

TEST_F(TerrainTest, RadiusPointsSitAtArcCentresAndSurviveConversion)
{
    CTMProjectFile p(File("rp.pro").c_str(), true, false, true);
    const int line = MakeLine(p, {{0, 0}, {100, 0}, {200, 100}});
    SetRadius(p, line, 1, 50);    // chord 100 = diameter: centre at the midpoint
    SetRadius(p, line, 2, -100);  // anticlockwise, centre to the left
    ASSERT_TRUE(p.RegenerateRadiusPoints(line));
    TMRecordInfo info;
    p.GetRecordInfo(line, info);
    ASSERT_EQ(info.elementCount, 5);
    EXPECT_LT(p.GetSetPointNumber(line, 2), 0);
    EXPECT_LT(p.GetSetPointNumber(line, 4), 0);
    TMSetPoint c1, c2;
    ASSERT_TRUE(p.GetSetPointData(line, c1, 2));
    EXPECT_NEAR(c1.x, 50, 1e-9);
    EXPECT_NEAR(c1.y, 0, 1e-9);
    ASSERT_TRUE(p.GetSetPointData(line, c2, 4));
    EXPECT_NEAR(std::hypot(c2.x - 100, c2.y), 100, 1e-9);
    EXPECT_NEAR(std::hypot(c2.x - 200, c2.y - 100), 100, 1e-9);
    EXPECT_LT(c2.x - 100 - (c2.y - 0), 0);  // left of the chord heading north-east
    TMLineAttributes a;
    p.ReadLineAttributes(line, a);
    EXPECT_EQ(a.radiuspoints, 2);

    // Reading the radii back from the centres gives the same radius points again.
    ASSERT_TRUE(p.ConvertRadiusPointsOfSet(line));
    TMSetPoint start;
    p.GetSetPointData(line, start, 1);
    EXPECT_NEAR(start.attributes.radius1, 50, 1e-9);
    ASSERT_TRUE(p.RegenerateRadiusPoints(line));
    TMSetPoint again;
    ASSERT_TRUE(p.GetSetPointData(line, again, 4));
    EXPECT_NEAR(again.x, c2.x, 1e-9);
    EXPECT_NEAR(again.y, c2.y, 1e-9);

    // A chord longer than the diameter gets no radius point; segments skip radius points.
    std::vector<TMSegment> segments;
    EXPECT_EQ(p.GetSetPoints(line, segments), 2) << p.status;
    TMSegment s;
    EXPECT_FALSE(p.GetSegment(line, s, 2));
    const int flat = MakeLine(p, {{0, 0}, {300, 0}});
    SetRadius(p, flat, 1, 100);
    p.RegenerateRadiusPoints(flat);
    p.GetRecordInfo(flat, info);
    EXPECT_EQ(info.elementCount, 2);
}

TEST_F(TerrainTest, DeletingAPointBeforeARadiusPointRemovesItToo)
{
    CTMProjectFile p(File("delrp.pro").c_str(), true, false, true);
    const int line = MakeLine(p, {{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    SetRadius(p, line, 3, 60);
    ASSERT_TRUE(p.RegenerateRadiusPoints(line));
    TMRecordInfo info;
    p.GetRecordInfo(line, info);
    ASSERT_EQ(info.elementCount, 5);
    ASSERT_LT(p.GetSetPointNumber(line, 4), 0);
    ASSERT_TRUE(p.DeleteSetPoints(line, 3, 3));
    p.GetRecordInfo(line, info);
    EXPECT_EQ(info.elementCount, 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_GT(p.GetSetPointNumber(line, k), 0);
    TMLineAttributes a;
    p.ReadLineAttributes(line, a);
    EXPECT_EQ(a.radiuspoints, 0);
}

TEST_F(TerrainTest, SmallSectionsAreRemovedOnlyWhenAFarPointFollows)
{
    CTMProjectFile p(File("small.pro").c_str(), true, false, true);
    const int line = MakeLine(p, {{0, 0}, {0.01, 0}, {0.02, 0}, {10, 0}, {10.01, 0}, {10.02, 0}});
    ASSERT_TRUE(p.RemoveSmallSections(line, 0.05, -1, -1));
    TMRecordInfo info;
    p.GetRecordInfo(line, info);
    // Of the close run after the first point all but its last point go; the run at the end
    // stays, as no far point follows it.
    EXPECT_EQ(info.elementCount, 5);
    TMSetPoint sp;
    p.GetSetPointData(line, sp, 2);
    EXPECT_EQ(sp.x, 0.02);
    p.GetSetPointData(line, sp, 5);
    EXPECT_EQ(sp.x, 10.02);
}

TEST_F(TerrainTest, ValidationRemovesCorruptLinesAndOrphanPoints)
{
    CTMProjectFile p(File("valid.pro").c_str(), true, false, true);
    const int good = MakeLine(p, {{0, 0}, {10, 0}});
    const int bad = MakeLine(p, {{0, 5}, {10, 5}, {20, 5}});
    TMSetPoint middle;
    ASSERT_TRUE(p.GetSetPointData(bad, middle, 2));
    Record* rec = p.GetEngine().FindMutable(middle.record);
    int number = rec->pointNumber;
    p.GetEngine().DeleteRecord(middle.record);
    (void)number;
    ASSERT_TRUE(p.ValidateSets());
    EXPECT_TRUE(p.IsValidRecord(good));
    EXPECT_FALSE(p.IsValidRecord(bad));
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_NE(prompt->Questions()[0].text.find("Can not find POINT (Cp 2/3)"), std::string::npos);
    EXPECT_EQ(p.CountPoints(nullptr, true, false), 2);  // the bad line's points are gone
}

TEST_F(TerrainTest, ClosingALineJoinsItsEnds)
{
    CTMProjectFile p(File("close.pro").c_str(), true, false, true);
    const int line = MakeLine(p, {{0, 0}, {100, 0}, {100, 100}, {0.001, 0}});
    EXPECT_FALSE(p.IsSetClosed(line, true));
    ASSERT_TRUE(p.CloseSet(line));
    TMRecordInfo info;
    p.GetRecordInfo(line, info);
    EXPECT_EQ(info.elementCount, 4);
    EXPECT_EQ(p.GetSetPointNumber(line, 1), p.GetSetPointNumber(line, 4));
    double area = 0, perimeter = 0;
    ASSERT_TRUE(p.GetPolygonArea(line, area, perimeter));
    EXPECT_NEAR(area, 5000, 1e-9);
}

// Attribute numbers come from the project file: a count or record number that no integer holds
// makes the read fail instead of converting it; the other values are still read.
TEST_F(TerrainTest, AttributeNumbersBeyondIntegersAreRefused)
{
    CTMProjectFile p(File("counts.pro").c_str(), true, false, true);
    const int line = MakeLine(p, {{0, 0}, {100, 0}, {100, 200}});
    ASSERT_TRUE(p.WriteLineAttributes(line, {1, 2.0, 3}));
    const int point = p.NewOrUpdatePoint("P", 1, 2, 3, 0);
    ASSERT_GT(point, 0);
    ASSERT_TRUE(p.WritePointAttributeValues(point, 1, 2, 3, 4, 5, 6));
    TMLineAttributes a;
    ASSERT_TRUE(p.ReadLineAttributes(line, a));
    EXPECT_EQ(a.radiuspoints, 3);
    TMPointAttributes pa;
    ASSERT_TRUE(p.ReadPointAttributes(point, pa));
    EXPECT_EQ(pa.setrec, 4);

    for (const double bad : {1e300, -3e9}) {
        ASSERT_EQ(p.GetEngine().PutAttribute(p.attributeSets[3], line, "radiuspoints", bad), kOk);
        EXPECT_FALSE(p.ReadLineAttributes(line, a)) << bad;
        EXPECT_EQ(p.status, kFormatError);
        EXPECT_EQ(a.radiuspoints, 0);
        ASSERT_EQ(p.GetEngine().PutAttribute(p.attributeSets[2], point, "setrec", bad), kOk);
        EXPECT_FALSE(p.ReadPointAttributes(point, pa)) << bad;
        EXPECT_EQ(pa.setrec, 0);
        EXPECT_EQ(pa.radius2, 3);
    }
}
