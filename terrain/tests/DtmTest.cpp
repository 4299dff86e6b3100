/*
 * Tests the terrain model through a project: points on a layer are linked into a surface that
 * gives elevations, contours, profiles and triangle lines and keeps breaklines, and a drawing goes
 * out to DXF and back. The surfaces come from simple functions, so results are compared with a
 * formula and not with stored numbers. Points and breaklines must be on the layer before LinkDtm,
 * which returns the slot that GetDtmElevation takes. Contours and triangle lines are asked for by
 * layer instead.
 */
#include "TerrainTestSupport.h"

#include "cad/dxf/Document.h"
#include "cad/dxf/DrawingWriter.h"

#include <cmath>
#include <fstream>
#include <random>

using namespace Zel::terrain;

namespace {

// Points of a surface on a jittered grid over [-50, 50]^2 on the layer.
int AddSurface(CTMProjectFile& p, const std::string& layerName, double (*f)(double, double), int n = 21)
{
    const int layer = p.FindOrCreateLayer(layerName);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The outer columns are not shifted in x, nor the outer rows in y, so the surface
            // covers the whole square. With n = 21 the step is 5, and shifts up to 0.3 cannot make
            // neighbours change places.
            const double x = -50 + 100.0 * i / (n - 1) + (i > 0 && i < n - 1 ? jitter(random) : 0);
            const double y = -50 + 100.0 * j / (n - 1) + (j > 0 && j < n - 1 ? jitter(random) : 0);
            TMRecordInfo info;
            info.layer = layer;
            TMSetPoint sp;
            sp.x = x;
            sp.y = y;
            // Taken at the shifted position, so each point lies on the surface itself.
            sp.z = f(x, y);
            p.NewPoint(info, sp);
        }
    return layer;
}

double Plane(double x, double y) { return 0.25 * x - 0.5 * y + 10; }
double Cone(double x, double y) { return 100 - std::hypot(x, y); }
// Reaches 25 at (50, 0) and -25 at (0, 50), and is 0 along both diagonals.
double Saddle(double x, double y) { return (x * x - y * y) / 100.0; }

// Follows a ray towards larger x and flips the result at each side it crosses, so an odd number of
// crossings means inside. Comparing both ends with > counts a shared corner once and passes over
// level sides, which would otherwise divide by zero.
bool InsideRing(const std::vector<Vertex3>& ring, double x, double y)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        if ((ring[i].y > y) != (ring[j].y > y) &&
            x < (ring[j].x - ring[i].x) * (y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
            inside = !inside;
    return inside;
}

std::vector<const Record*> Contours(CTMProjectFile& p)
{
    std::vector<const Record*> out;
    const int cont = p.FindLayer("CONT");
    // Record numbers start at 1, and numbers for which Find returns null are passed over.
    for (int r = 1; r <= p.GetObjectCount(); ++r)
        if (const Record* rec = p.GetEngine().Find(r); rec && rec->layer == cont && rec->type == kPline)
            out.push_back(rec);
    return out;
}

}  // namespace

TEST_F(TerrainTest, ElevationsInterpolateInsideTheTriangleUnderThePosition)
{
    CTMProjectFile p(File("dtm.pro").c_str(), true, false, true);
    const int plane = AddSurface(p, "PLANE", Plane);
    // The jitter starts from the same seed on each call, so both layers have the same x and y and
    // differ only in height.
    const int cone = AddSurface(p, "CONE", Cone);
    std::int32_t planeDtm = 0, coneDtm = 0;
    ASSERT_TRUE(p.LinkDtm(plane, planeDtm));
    ASSERT_TRUE(p.LinkDtm(cone, coneDtm));
    EXPECT_TRUE(p.IsDtmLinked(plane));
    std::mt19937 random(11);
    // Stays just inside the border at 50, so that each position has a triangle under it.
    std::uniform_real_distribution<double> u(-49.9, 49.9);
    for (int k = 0; k < 200; ++k) {
        const double x = u(random), y = u(random);
        double z = 0;
        std::int32_t c[3] = {};
        ASSERT_TRUE(p.GetDtmElevation(planeDtm, x, y, z));
        EXPECT_NEAR(z, Plane(x, y), 1e-9);  // a plane is reproduced exactly
        ASSERT_TRUE(p.GetDtmElevation(coneDtm, x, y, z, &c[0], &c[1], &c[2]));
        // the direct barycentric value in the corners' triangle
        double px[3], py[3], pz[3];
        for (int i = 0; i < 3; ++i) {
            int rec = 0;
            // The corners come back as point numbers and must be turned into record numbers before
            // their coordinates can be read.
            ASSERT_EQ(p.GetEngine().PtNum2PtRec(c[i], rec), kOk);
            p.GetEngine().GetPtXyz(rec, px[i], py[i], pz[i]);
        }
        // Twice the signed area of the triangle. The weights l1 and l2 belong to corners 0 and 1,
        // and corner 2 gets the rest up to 1. No weight may be negative beyond rounding, or the
        // position would lie outside the reported triangle.
        const double det = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
        const double l1 = ((px[1] - x) * (py[2] - y) - (px[2] - x) * (py[1] - y)) / det;
        const double l2 = ((px[2] - x) * (py[0] - y) - (px[0] - x) * (py[2] - y)) / det;
        ASSERT_GE(l1, -1e-9);
        ASSERT_GE(l2, -1e-9);
        ASSERT_GE(1 - l1 - l2, -1e-9);
        EXPECT_NEAR(z, l1 * pz[0] + l2 * pz[1] + (1 - l1 - l2) * pz[2], 1e-9);
        // Flat triangles cannot follow the curved cone, so its formula gives only a loose bound.
        EXPECT_LE(std::fabs(z - Cone(x, y)), 5.0);
    }
    double z = 1;
    EXPECT_FALSE(p.GetDtmElevation(planeDtm, 500, 500, z));
    // A failed query clears the height, so the 1 set before must be gone.
    EXPECT_EQ(z, 0);
}

TEST_F(TerrainTest, ContoursAreClosedAndNestedOnAConeAndOpenOnAPlaneAndSaddle)
{
    {
        CTMProjectFile p(File("cone.pro").c_str(), true, false, true);
        const int cone = AddSurface(p, "CONE", Cone);
        ASSERT_TRUE(p.GenerateContours(cone, 0, 0, 10, 0));
        const auto lines = Contours(p);
        // Levels 30 .. 100 by 10 below the apex at 100: the rings that fit inside the square.
        std::map<double, const Record*> byLevel;
        for (const Record* r : lines) {
            const auto& v = r->vertices;
            // A closed contour repeats its first vertex at the end. Levels below 50 have a radius
            // above 50, so the border cuts them into open lines, which are skipped here.
            if (std::hypot(v.front().x - v.back().x, v.front().y - v.back().y) < 1e-9) {
                ASSERT_GE(v.size(), 4u);
                EXPECT_EQ(byLevel.count(r->elevation), 0u);
                byLevel[r->elevation] = r;
                for (const Vertex3& q : v)
                    EXPECT_NEAR(std::hypot(q.x, q.y), 100 - r->elevation, 1.0);
            }
        }
        // Levels 60, 70, 80 and 90 have radii of 40, 30, 20 and 10 and fit inside the square.
        ASSERT_GE(byLevel.size(), 4u);
        // each ring lies inside every lower one
        for (auto it = byLevel.begin(); std::next(it) != byLevel.end(); ++it) {
            const Record* outer = it->second;
            const Record* inner = std::next(it)->second;
            for (const Vertex3& q : inner->vertices)
                EXPECT_TRUE(InsideRing(outer->vertices, q.x, q.y));
        }
    }
    {
        CTMProjectFile p(File("plane.pro").c_str(), true, false, true);
        const int plane = AddSurface(p, "PLANE", Plane);
        ASSERT_TRUE(p.GenerateContours(plane, 0, 0, 5, 2.5));
        const auto lines = Contours(p);
        ASSERT_FALSE(lines.empty());
        for (const Record* r : lines) {
            // Levels are 2.5 plus multiples of 5, such as 7.5 and 12.5. They are exact in binary,
            // and the -0.0 that fmod gives for negative levels equals 0.0, so no tolerance is
            // needed.
            EXPECT_EQ(std::fmod(r->elevation - 2.5, 5.0), 0.0);
            for (const Vertex3& q : r->vertices)
                EXPECT_NEAR(Plane(q.x, q.y), r->elevation, 1e-9);
            const auto& v = r->vertices;
            EXPECT_GT(std::hypot(v.front().x - v.back().x, v.front().y - v.back().y), 1.0);  // open
        }
    }
    {
        CTMProjectFile p(File("saddle.pro").c_str(), true, false, true);
        const int saddle = AddSurface(p, "SADDLE", Saddle);
        ASSERT_TRUE(p.GenerateContours(saddle, 0, 0, 5, 0));
        // Levels 5, 10, 15 and 20 give two lines each, which makes 8 on either side of zero.
        int positive = 0, negative = 0;
        for (const Record* r : Contours(p)) {
            if (r->elevation > 0)
                ++positive;
            if (r->elevation < 0)
                ++negative;
        }
        // each level away from 0 crosses the square twice, in opposite sectors
        EXPECT_GE(positive, 8);
        EXPECT_GE(negative, 8);
        // a second run replaces the contour layer
        const auto before = Contours(p).size();
        ASSERT_TRUE(p.GenerateContours(saddle, 0, 0, 5, 0));
        // If the old contours had stayed, the count would have doubled.
        EXPECT_EQ(Contours(p).size(), before);
    }
}

TEST_F(TerrainTest, QuickProfileAndLinkLimits)
{
    CTMProjectFile p(File("profile.pro").c_str(), true, false, true);
    const int plane = AddSurface(p, "PLANE", Plane, 11);
    std::int32_t slot = 0;
    ASSERT_TRUE(p.LinkDtm(plane, slot));
    QuickProfileRequest request;
    request.x1 = -40;
    request.y1 = 0;
    request.x2 = 40;
    request.y2 = 0;
    const int before = p.GetEngine().SelectedCount();
    (void)before;
    ASSERT_TRUE(p.QuickProfile(request));
    // With a grid step of 10, the two ends and the seven columns from -30 to 30 between them make
    // nine.
    ASSERT_GE(request.vertices.size(), 9u);
    EXPECT_NEAR(request.vertices.front().station, 0, 1e-9);
    // The station is the distance from the start of the line, here from x = -40 to 40.
    EXPECT_NEAR(request.vertices.back().station, 80, 1e-9);
    for (const auto& v : request.vertices)
        EXPECT_NEAR(v.z, Plane(v.x, v.y), 1e-9);
    // the temporary profile records are gone
    for (int r = 1; r <= p.GetObjectCount(); ++r)
        if (const Record* rec = p.GetEngine().Find(r)) {
            EXPECT_FALSE(rec->flags & 0x80);
        }

    // A short maximum link distance leaves a gap in the middle of a two-cluster layer.
    const int two = p.FindOrCreateLayer("TWO");
    for (const double cx : {-30.0, 30.0})
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                TMRecordInfo info;
                info.layer = two;
                TMSetPoint sp;
                sp.x = cx + i;
                sp.y = j;
                p.NewPoint(info, sp);
            }
    // The angle is in radians and the longest link is 5. The clusters end at x = -28 and start
    // again at 30, so no link can bridge the 58 between them. The settings must be in place before
    // LinkDtm builds the surface.
    ASSERT_TRUE(p.SetLinkSettings(160 * M_PI / 180, 5, false));
    ASSERT_TRUE(p.LinkDtm(two, slot));
    double z = 0;
    EXPECT_TRUE(p.GetDtmElevation(slot, -29.5, 0.5, z));
    // Lies between the clusters, where the surface has no triangle.
    EXPECT_FALSE(p.GetDtmElevation(slot, 0, 1, z));
}

TEST_F(TerrainTest, TriangleLinesAreTheSurveyLinesOfTheCorners)
{
    CTMProjectFile p(File("tri.pro").c_str(), true, false, true);
    const int layer = p.FindLayer("SURVEYLINES");
    const double x1[2] = {0, 100}, y1[2] = {0, 0}, z1[2] = {1, 1};
    const double x2[2] = {0, 100}, y2[2] = {50, 50}, z2[2] = {2, 2};
    const int a = p.NewSetFromArrays(x1, y1, z1, 2, "a", layer, -1);
    const int b = p.NewSetFromArrays(x2, y2, z2, 2, "b", layer, -1);
    double z = 0;
    std::int32_t l[3] = {};
    // The position is halfway between a line at height 1 and one at height 2, hence 1.5.
    ASSERT_TRUE(p.GetDtmTriangleLines(50, 25, z, layer, &l[0], &l[1], &l[2]));
    EXPECT_NEAR(z, 1.5, 1e-9);
    for (const int line : l)
        EXPECT_TRUE(line == a || line == b);
    // a free point as a corner gives no lines
    TMRecordInfo info;
    info.layer = layer;
    TMSetPoint sp;
    sp.x = 50;
    sp.y = 100;
    p.NewPoint(info, sp);
    // At y = 60 the position is above the upper line, in the triangle whose top is the new point.
    // That point was added after the first query, so the surface must have taken it in.
    EXPECT_FALSE(p.GetDtmTriangleLines(50, 60, z, layer, &l[0], &l[1], &l[2]));
}

TEST_F(TerrainTest, DrawingsExchangeThroughDxfAndDwgIsRefused)
{
    {
        CTMProjectFile p(File("out.pro").c_str(), true, false, true);
        TMRecordInfo info;
        info.layer = p.FindOrCreateLayer("PTS");
        info.name = "A1";
        TMSetPoint sp;
        sp.x = 10;
        sp.y = 20;
        sp.z = 30;
        p.NewPoint(info, sp);
        const double x[3] = {0, 10, 20}, y[3] = {0, 5, 0}, z[3] = {1, 2, 3};
        p.NewSetFromArrays(x, y, z, 3, "route", p.FindLayer("SURVEYLINES"), -1);
        ASSERT_TRUE(p.ExportCad(true, File("Drawing").c_str(), true, false));
        EXPECT_EQ(prompt->Questions().back().text, "Successfully exported to DXF File " + File("Drawing.dxf"));
        // False as the first argument asks for DWG, which must be refused with a message and leave
        // no file behind.
        EXPECT_FALSE(p.ExportCad(false, File("Drawing").c_str(), true, false));
        EXPECT_EQ(prompt->Questions().back().text, Zel::cad::dxf::kDwgOutputNotSupported);
        EXPECT_FALSE(std::filesystem::exists(File("Drawing.dwg")));
    }
    // Opening a DXF file makes a project with the same name and the ending .pro.
    CTMProjectFile q(File("Drawing.dxf").c_str(), true, true, true);
    ASSERT_EQ(q.status, 0);
    EXPECT_EQ(q.path, File("Drawing.pro"));
    const int pts = q.FindLayer("PTS");
    ASSERT_GE(pts, 0);
    EXPECT_EQ(q.CountObjectsOnLayer("PTS", 0), 1);
    EXPECT_EQ(q.CountObjectsOnLayer("SURVEYLINES", 1), 1);
    std::vector<std::int32_t> records;
    q.GetRecordsOnLayer("PTS", 0, records);
    ASSERT_EQ(records.size(), 1u);
    TMSetPoint sp;
    ASSERT_TRUE(q.GetPointData(records[0], sp));
    EXPECT_EQ(sp.z, 30);
    EXPECT_EQ(q.GetRecordName(records[0]), "A1");

    {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before the project opens it.
        std::ofstream(File("old.dwg")) << "AC1015 binary";
    }
    // Removes the export messages, so that the first question below comes from this opening.
    prompt->Clear();
    CTMProjectFile d(File("old.dwg").c_str(), true, true, true);
    EXPECT_NE(d.status, 0);
    // A search with rfind from position 0 matches only at the start, so more text may follow the
    // message.
    EXPECT_EQ(prompt->Questions().front().text.rfind(Zel::cad::dxf::kDwgNotSupported, 0), 0u);
}

TEST_F(TerrainTest, BreaklinesOfTheLayerAreKeptAsTriangleEdges)
{
    // A ridge from (-10, 0) to (10, 0) at height 5 between two low points: without the
    // breakline the short diagonal between the low points cuts through the ridge.
    CTMProjectFile p(File("ridge.pro").c_str(), true, false, true);
    const double x[4] = {-10, 10, 0, 0}, y[4] = {0, 0, -3, 3}, z[4] = {5, 5, 0, 0};
    struct Case {
        const char* layer;
        bool breakline;
        double atCentre, atOne;
    };
    // Without the breakline the edge between the two low points gives 0 along x = 0. With it, (0,
    // 1) is a third of the way from the ridge at 5 down to the low point at (0, 3), so the height
    // is 5 - 5/3. Each case has its own layer, so the equal coordinates do not mix.
    for (const Case& c : {Case{"PLAIN", false, 0.0, 0.0}, Case{"RIDGE", true, 5.0, 5.0 - 5.0 / 3.0}}) {
        SCOPED_TRACE(c.layer);
        const int layer = p.FindOrCreateLayer(c.layer);
        std::vector<std::int32_t> numbers, records;
        ASSERT_EQ(p.NewPoints(x, y, z, 4, numbers, records, layer), 4);
        if (c.breakline) {
            // The SET names the ridge points by number and must exist before LinkDtm, which takes
            // the breaklines from the layer.
            ASSERT_GT(p.NewSetFromPointNumbers({numbers[0], numbers[1]}, "ridge", layer), 0);
        }
        std::int32_t dtm = 0;
        ASSERT_TRUE(p.LinkDtm(layer, dtm));
        double h = 0;
        ASSERT_TRUE(p.GetDtmElevation(dtm, 0, 0, h));
        EXPECT_NEAR(h, c.atCentre, 1e-9);
        ASSERT_TRUE(p.GetDtmElevation(dtm, 0, 1, h));
        EXPECT_NEAR(h, c.atOne, 1e-9);
        const Dtm* model = p.GetEngine().LayerDtm(layer);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->IsBreakline(numbers[0], numbers[1]), c.breakline);
        // Also true for the layer without breaklines, as none was left out.
        EXPECT_TRUE(model->BreaklinesKept());
    }
}
