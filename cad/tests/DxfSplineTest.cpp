// Splines read from drawings that ezdxf makes at test time (cad/tests/dxf-splines.py): each
// curve read as outline polylines spans what ezdxf's own flattening of it spans, and the
// control points built for a spline given by fit points are those ezdxf builds.
#include "cad/dxf/DrawingReader.h"
#include "cad/dxf/Polylines.h"
#include "cad/geometry/model/CurveFlattening.h"
#include "cad/geometry/model/SplineInterpolation.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>
#include <tamsora/TestPaths.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>

using namespace Zel;
using namespace Zel::cad;
namespace fs = std::filesystem;

namespace {

struct extent {
    double min_x = std::numeric_limits<double>::max(), min_y = std::numeric_limits<double>::max();
    double max_x = std::numeric_limits<double>::lowest(), max_y = std::numeric_limits<double>::lowest();
    void add(double x, double y)
    {
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
    }
};

struct made_drawings {
    bool ezdxf = false;
    std::map<std::string, extent> extents;                // by file name
    std::map<std::string, std::vector<double>> controls;  // x y x y ... by file name
};

// Runs the ezdxf script with `args`: its output, or nothing with `found` false when ezdxf is missing.
std::string run_script(const std::string& args, bool& found)
{
    int code = -1;
    const std::string out = TamsoraTest::RunOracleCommand(
        TamsoraTest::OraclePython() + " '" + (fs::path(TAMSORA_SOURCE_DIR) / "cad/tests/dxf-splines.py").string() +
            "' " + args + " 2>&1",
        code);
    found = code != 77;
    EXPECT_TRUE(!found || code == 0) << out;
    return out;
}

made_drawings make_drawings(const fs::path& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    made_drawings made;
    std::istringstream lines(run_script("make '" + folder.string() + "'", made.ezdxf));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first, file;
        words >> first;
        if (first == "cv") {
            words >> file;
            for (double v; words >> v;)
                made.controls[file].push_back(v);
        } else {
            extent e;
            words >> e.min_x >> e.min_y >> e.max_x >> e.max_y;
            if (words)
                made.extents[first] = e;
        }
    }
    return made;
}

const fs::path& folder()
{
    static const fs::path f = fs::path(TAMSORA_TEST_HOME) / "dxf-splines";
    return f;
}

}  // namespace

// Oracle: ezdxf 0.18 (python3-ezdxf), SPLINE.flattening and path.from_hatch at deviation 0.0005.
// The outline reading follows curves within 0.01 with its chords' ends on the curve, so its
// extent lies within 0.01 inside the curve's; 0.0125 allows for ezdxf's own deviation.
TEST(DxfSplines, FitPointSplinesFollowEzdxfsCurve)
{
    const made_drawings made = make_drawings(folder());
    if (!made.ezdxf)
        TAMSORA_ORACLE_MISSING("ezdxf is not installed");
    const char* const expected[] = {"fit-points.dxf", "fit-points-tangents.dxf",
                                    "hull-side.dxf",  "control-points.dxf",
                                    "rational.dxf",   "closed.dxf",
                                    "block.dxf",      "hatch-edge.dxf"};
    ASSERT_EQ(made.extents.size(), std::size(expected));
    constexpr double tolerance = 0.0125;  // drawing units (metres)
    for (const char* name : expected) {
        SCOPED_TRACE(name);
        const auto it = made.extents.find(name);
        ASSERT_NE(it, made.extents.end());
        extent read;
        std::size_t points = 0;
        for (const auto& layer : dxf::read_polylines(folder() / name, 0.01))
            for (const auto& line : layer.lines)
                for (const auto& p : line.points) {
                    read.add(p.x, p.y);
                    ++points;
                }
        ASSERT_GT(points, 2u);
        const extent& oracle = it->second;
        EXPECT_NEAR(read.min_x, oracle.min_x, tolerance);
        EXPECT_NEAR(read.min_y, oracle.min_y, tolerance);
        EXPECT_NEAR(read.max_x, oracle.max_x, tolerance);
        EXPECT_NEAR(read.max_y, oracle.max_y, tolerance);
    }

    // The control points of the curves given by fit points, as ezdxf builds them (1e-9 units).
    ASSERT_EQ(made.controls.size(), 3u);
    for (const auto& [name, xy] : made.controls) {
        SCOPED_TRACE(name);
        group root;
        dxf::drawing_reader().read_drawing(
            folder() / name, root, {}, false, [](int) { return true; }, false);
        const geom::spline* curve = nullptr;
        for (const auto& layer : root.children)
            for (const auto& child : dynamic_cast<const group&>(*layer).children)
                if (const auto* l = dynamic_cast<const line*>(child.get()))
                    for (const auto& part : l->geometry)
                        if (const auto* s = dynamic_cast<const geom::spline*>(part.get()))
                            curve = s;
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->degree, 3);
        ASSERT_EQ(curve->control_points.size() * 2, xy.size());
        for (std::size_t i = 0; i < curve->control_points.size(); ++i) {
            EXPECT_NEAR(curve->control_points[i].x, xy[2 * i], 1e-9) << i;
            EXPECT_NEAR(curve->control_points[i].y, xy[2 * i + 1], 1e-9) << i;
        }
    }
}

// The fit points of degenerate input: repeated points count once, a single point or a zero
// length gives no curve, two points the straight cubic, collinear points a straight curve.
TEST(DxfSplines, FitPointInterpolationOfDegenerateInput)
{
    using v3 = vertex3d<double, double>;
    struct Case {
        const char* label;
        std::vector<v3> points;
        std::size_t controls;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"one point", {{1, 2, 0}}, 0},
        {"one point twice", {{1, 2, 0}, {1, 2, 0}}, 0},
        {"two points", {{0, 0, 0}, {3, 4, 0}}, 4},
        {"a repeated point", {{0, 0, 0}, {3, 4, 0}, {3, 4, 0}, {6, 0, 0}}, 5},
        {"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto curve = geom::interpolate_fit_points(c.points, std::nullopt, std::nullopt);
        ASSERT_EQ(curve.control_points.size(), c.controls);
        if (c.controls == 0)
            continue;
        EXPECT_EQ(curve.knots.size(), c.controls + 4);
        geom::spline s;
        s.degree = curve.degree;
        s.knots = curve.knots;
        for (const auto& p : curve.control_points)
            s.control_points.push_back({p.x, p.y, 1.0});
        // Through every distinct fit point, at its chord-length parameter.
        std::vector<v3> distinct;
        for (const auto& p : c.points)
            if (distinct.empty() || !(distinct.back() == p))
                distinct.push_back(p);
        for (std::size_t k = 0; k < distinct.size(); ++k) {
            const double u = k == 0 ? 0.0 : k + 1 == distinct.size() ? 1.0 : curve.knots[k + 3];
            const auto q = s.point_at(u);
            EXPECT_NEAR(q.x, distinct[k].x, 1e-12) << k;
            EXPECT_NEAR(q.y, distinct[k].y, 1e-12) << k;
        }
        if (std::string(c.label) == "collinear") {
            const auto flat = flatten_spline(s, 0.001);
            for (const auto& p : flat->vertices)
                EXPECT_NEAR(p.y, 0, 1e-12);
        }
    }
}
