// Drawings of every construct the reader follows (blocks nested, turned, mirrored and unevenly
// scaled holding every curve kind, fit-point splines among them; tilted drawing planes; hatches
// with islands, associative or not; multiple inserts and attributes; polyface and polygon
// meshes, MESH and 3-D faces; dimensions and leaders; texts of every justification and
// multi-line texts of every attachment; R12 and 2018, ASCII and binary), made by ezdxf at test
// time (cad/tests/dxf-conformance.py): every primitive read is compared with ezdxf's geometry of
// its entity (texts by where ezdxf places them) to a millionth of the drawing's size, and so is
// the drawing read again after writing it; OGR reads no fewer features of the written drawing
// than of the original, meshes included.
#include "cad/dxf/DrawingReader.h"
#include "cad/dxf/DrawingWriter.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/CurveFlattening.h"

#include <gtest/gtest.h>
#include <tamsora/Oracle.h>
#include <tamsora/TestPaths.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <vector>

using namespace Zel;
using namespace Zel::cad;
namespace fs = std::filesystem;

namespace {

constexpr double kPi = std::numbers::pi;
// Curves are sampled this densely for the comparison (the points lie on the curve).
constexpr int kCurveSamples = 1024;

std::string script() { return (fs::path(TAMSORA_SOURCE_DIR) / "cad/tests/dxf-conformance.py").string(); }

// The command goes through a shell with standard error folded into the output, so a step that
// fails leaves its message in the returned text for the assertion to print. Paths inside `args`
// must already be quoted by the caller.
std::string run(const std::string& args, int& code)
{
    return TamsoraTest::RunOracleCommand(TamsoraTest::OraclePython() + " '" + script() + "' " + args + " 2>&1", code);
}

// Turns a converted drawing into tab-separated lines of points, one line for each primitive, so
// that the script can compare coordinates without knowing the model. Curves become dense point
// runs here, and the comparison then needs no rule for arcs, ellipses or splines.
class dump {
public:
    // `deviation` is in drawing units. It bears on splines alone; arcs and ellipses are sampled by
    // a fixed count.
    explicit dump(double deviation) : m_deviation(deviation) {}

    // Appends the points of the parts in their order, so a chain of line, arc and line comes out
    // as one run. A point shared by two neighbours appears twice, and a part of another type adds
    // nothing.
    void add(const geom::primitive_vector& parts, std::vector<vertex<double>>& out) const
    {
        for (const auto& part : parts) {
            if (const auto* l = dynamic_cast<const geom::line*>(part.get())) {
                out.insert(out.end(), l->vertices.begin(), l->vertices.end());
            } else if (const auto* l3 = dynamic_cast<const geom::line_3d*>(part.get())) {
                // Heights are dropped: lines are compared in plan, and z reaches the output for
                // meshes alone.
                for (const auto& v : l3->vertices)
                    out.push_back({v.x, v.y});
            } else if (const auto* a = dynamic_cast<const geom::arc*>(part.get())) {
                // Angles are bearings, measured from +y towards +x, hence sine for x and cosine
                // for y: bearing 0 gives (cx, cy + r) and pi/2 gives (cx + r, cy). The loop
                // includes both ends, so an arc yields 1025 points.
                const double sweep = arc_sweep(a->start_angle, a->end_angle, a->reversed);
                for (int i = 0; i <= kCurveSamples; ++i) {
                    const double b = a->start_angle + sweep * i / kCurveSamples;
                    out.push_back({a->centre.x + a->radius * std::sin(b), a->centre.y + a->radius * std::cos(b)});
                }
            } else if (const auto* e = dynamic_cast<const geom::elliptical_arc*>(part.get())) {
                // A reversed arc is sampled forwards from its end to its start and turned round
                // afterwards. With start 1, end 0 and `reversed` set, the samples run from 0 to 1
                // and are output from 1 to 0.
                double t0 = e->start_parameter, t1 = e->end_parameter;
                if (e->reversed)
                    std::swap(t0, t1);
                // std::fmod keeps the sign of the difference, so a span across the zero parameter
                // comes out negative and gets a turn added: from 3 pi / 2 to pi / 2 gives -pi,
                // then pi. A whole ellipse, 0 to 2 pi, gives 0 and becomes a full turn instead of
                // a single point.
                double sweep = std::fmod(t1 - t0, 2 * kPi);
                if (sweep <= 1e-12)
                    sweep += 2 * kPi;
                std::vector<vertex<double>> run;
                for (int i = 0; i <= kCurveSamples; ++i)
                    run.push_back(e->point_at(t0 + sweep * i / kCurveSamples));
                if (e->reversed)
                    std::reverse(run.begin(), run.end());
                out.insert(out.end(), run.begin(), run.end());
            } else if (const auto* s = dynamic_cast<const geom::spline*>(part.get())) {
                // Splines are flattened, not sampled, so the flattening error is part of the
                // measured difference. The deviation therefore has to stay well below the
                // tolerance of the comparison.
                const auto flat = flatten_spline(*s, m_deviation);
                out.insert(out.end(), flat->vertices.begin(), flat->vertices.end());
            }
        }
    }

    static std::string text(const std::vector<vertex<double>>& points)
    {
        std::ostringstream s;
        // Seventeen significant digits bring a double back unchanged, so printing adds nothing to
        // the measured difference.
        s.precision(17);
        for (std::size_t i = 0; i < points.size(); ++i)
            s << (i ? " " : "") << points[i].x << ' ' << points[i].y;
        return s.str();
    }

    // Each line holds layer name, kind and data. The children of the root must all be groups,
    // since the cast to a reference throws std::bad_cast otherwise; primitives of kinds not
    // handled here leave no line.
    void write(const group& root, const std::map<std::string, std::size_t>& skipped, const fs::path& path) const
    {
        std::ofstream out(path);
        out.precision(17);
        for (const auto& child : root.children) {
            const auto& layer = dynamic_cast<const group&>(*child);
            const std::string name = layer.get_string_property(four_cc("name"), "");
            for (const auto& p : layer.children) {
                if (const auto* l = dynamic_cast<const cad::line*>(p.get())) {
                    std::vector<vertex<double>> points;
                    add(l->geometry, points);
                    out << name << "\tline\t" << text(points) << '\n';
                } else if (const auto* a = dynamic_cast<const cad::area*>(p.get())) {
                    out << name << "\tarea\t";
                    bool first = true;
                    for (const auto& edge : a->edges) {
                        std::vector<vertex<double>> points;
                        add(edge.geometry, points);
                        // The model leaves a ring open, so its first point is repeated to close
                        // it: (0,0), (1,0), (1,1) is written with a fourth point (0,0). The check
                        // for an empty ring keeps front() off an empty vector.
                        if (!points.empty())
                            points.push_back(points.front());
                        out << (first ? "" : " | ") << text(points);
                        first = false;
                    }
                    out << '\n';
                } else if (const auto* q = dynamic_cast<const cad::point_3d*>(p.get())) {
                    // The presence of the "text" property is what tells a text from a plain point.
                    const auto t = q->strings.find(four_cc("text"));
                    if (t != q->strings.end())
                        out << name << "\ttext\t" << text({{q->position.x, q->position.y}}) << '\t' << t->second
                            << '\n';
                    else
                        out << name << "\tpoint\t" << text({{q->position.x, q->position.y}}) << '\n';
                } else if (const auto* m = dynamic_cast<const cad::triangle_mesh*>(p.get())) {
                    out << name << "\tmesh\t";
                    // Sums half the length of the cross product of two sides: (0,0,0), (1,0,0),
                    // (0,1,0) gives 0.5. Vertex numbers are not written, so a flat convex
                    // quadrilateral split along either diagonal gives the same count and surface.
                    double surface = 0;
                    for (const auto& t : m->triangles) {
                        const auto& a0 = m->vertices[t[0]];
                        const auto& a1 = m->vertices[t[1]];
                        const auto& a2 = m->vertices[t[2]];
                        const double ux = a1.x - a0.x, uy = a1.y - a0.y, uz = a1.z - a0.z;
                        const double vx = a2.x - a0.x, vy = a2.y - a0.y, vz = a2.z - a0.z;
                        surface += 0.5 * std::sqrt(std::pow(uy * vz - uz * vy, 2) + std::pow(uz * vx - ux * vz, 2) +
                                                   std::pow(ux * vy - uy * vx, 2));
                    }
                    for (std::size_t i = 0; i < m->vertices.size(); ++i)
                        out << (i ? " " : "") << m->vertices[i].x << ' ' << m->vertices[i].y << ' ' << m->vertices[i].z;
                    out << " | " << m->triangles.size() << ' ' << surface << '\n';
                }
            }
        }
        for (const auto& [type, count] : skipped)
            out << "skipped\t" << type << '\t' << count << '\n';
    }

private:
    double m_deviation;
};

void read(const fs::path& file, group& root, std::map<std::string, std::size_t>& skipped)
{
    // The document need only live until the conversion returns. All layers are accepted and units
    // are ignored, so coordinates stay in the drawing's own units, as the script has them.
    const dxf::document doc = dxf::read_file(file);
    dxf::convert_document(
        doc, root, {}, [](int) { return true; }, true, skipped);
}

}  // namespace

// Oracle: ezdxf 0.18 (python3-ezdxf) for the drawings and their geometry (entities moved by
// their block placements, curves by ezdxf's own flattening at 1e-7 of the drawing's size),
// GDAL's OGR (python3-gdal) for the feature counts.
TEST(DxfConformance, EveryConstructAsEzdxfDrawsItAndAgainAfterWriting)
{
    const fs::path folder = fs::path(TAMSORA_TEST_HOME) / "dxf-conformance";
    // Emptied first, so that files left by an earlier run cannot be checked in place of new ones.
    fs::remove_all(folder);
    fs::create_directories(folder);
    int code = -1;
    const std::string made = run("make '" + folder.string() + "'", code);
    // Tested before the assertion on the exit code, or a missing oracle would count as a failed
    // run.
    if (code == 77)
        TAMSORA_ORACLE_MISSING("ezdxf or numpy is not installed");
    ASSERT_EQ(code, 0) << made;

    std::istringstream files(made);
    std::size_t count = 0;
    double worst_read = 0, worst_back = 0;
    // TAMSORA_DXF_CONFORMANCE_ONLY=<name> checks that drawing alone.
    const char* only = std::getenv("TAMSORA_DXF_CONFORMANCE_ONLY");
    std::vector<std::pair<std::string, double>> drawings;
    std::string names;
    for (std::string name; files >> name;) {
        double size = 0;
        files >> size;
        SCOPED_TRACE(name);
        // Counted before the filter, so the total expected at the end holds when a single drawing
        // is chosen too.
        ++count;
        if (only && *only && name != only)
            continue;
        const fs::path file = folder / name;
        // A tenth of the millionth allowed in the comparison.
        const dump d(1e-7 * size);

        group first;
        std::map<std::string, std::size_t> skipped;
        ASSERT_NO_THROW(read(file, first, skipped));
        d.write(first, skipped, file.string() + ".read");

        const fs::path written = file.string() + ".out.dxf";
        dxf::write_drawing(written, first, dxf::dwg_write_options(), 7, true);
        group back;
        std::map<std::string, std::size_t> skipped_back;
        ASSERT_NO_THROW(read(written, back, skipped_back));
        d.write(back, skipped_back, file.string() + ".back");
        // The original may hold kinds the model has no place for, but what the writer puts out has
        // to be read back whole.
        EXPECT_TRUE(skipped_back.empty());
        drawings.emplace_back(name, size);
        names += " '" + name + "'";
    }

    // One run of the oracle compares them all, each under its "drawing <name>" line.
    const std::string checked = run("check '" + folder.string() + "'" + names, code);
    ASSERT_EQ(code, 0) << checked;
    std::map<std::string, std::vector<std::string>> reports;
    {
        std::istringstream lines(checked);
        // Points into the map, whose elements stay where they are when others are added. Lines
        // before the first "drawing " line belong to no report and are dropped.
        std::vector<std::string>* report = nullptr;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("drawing ", 0) == 0)
                report = &reports[line.substr(8)];
            else if (report)
                report->push_back(line);
        }
    }
    for (const auto& [name, size] : drawings) {
        SCOPED_TRACE(name);
        // Guards against silence: a drawing the script left out gets an empty report from
        // `reports[name]`, which would otherwise pass without any comparison.
        bool measured = false;
        for (const std::string& line : reports[name]) {
            // rfind with position 0 looks at the start of the line alone, so this is a test for a
            // prefix.
            EXPECT_NE(line.rfind("fault ", 0), 0u) << line;
            if (line.rfind("ogr ", 0) == 0 || line.rfind("mtext ", 0) == 0)
                std::printf("%s: %s\n", name.c_str(), line.c_str());
            double r = 0, b = 0, tolerance = 0;
            // These figures are gathered for the summary printed at the end; a difference that is
            // too large fails the test through a "fault" line or the exit code.
            if (std::sscanf(line.c_str(), "worst %lf %lf %lf", &r, &b, &tolerance) == 3) {
                measured = true;
                worst_read = std::max(worst_read, r / size);
                worst_back = std::max(worst_back, b / size);
            }
        }
        EXPECT_TRUE(measured) << checked;
    }
    EXPECT_EQ(count, 8u);
    std::printf("worst difference in drawing sizes: read %.3g, after writing %.3g\n", worst_read, worst_back);
}
