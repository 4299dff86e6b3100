/*
 * Turns the lines of a drawing into vessel outlines for the top, side and aft views, and back. An
 * import settles the units with the user, reads the chosen layers, and for each view filters,
 * moves, joins and pairs the lines into pieces before narrowing them to single precision. The
 * outlines gather in a local list and join the member polylines once no view has been refused,
 * while the summary collects the counts that Describe words. An export maps the same member list
 * into the view planes and hands one drawing to the writer.
 */
#include "objects/outline/DxfOutline.h"

#include "foundation/geometry/NumericFunctions.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Prompt.h"
#include "platform/units/SurveyUnits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

namespace Zel::Objects {

namespace {

// Indexed by the drawing's unit code less one, so the order is fixed: code 6 finds "Meters" at
// index 5, and code 24 is the last. Code 0 has no entry and must be caught before the lookup.
const char* const kUnitNames[] = {
    "Inches",      "Feet",        "Miles",          "Millimeters",    "Centimeters",    "Meters",
    "Kilometers",  "Microinches", "Mils",           "Yards",          "Angstroms",      "Nanometers",
    "Microns",     "Decimeters",  "Dekameters",     "Hectometers",    "Gigameters",     "Astronomical",
    "Light years", "Parsecs",     "US Survey Feet", "US Survey Inch", "US Survey Yard", "US Survey Mile",
};
constexpr int kInsInches = 1, kInsFeet = 2, kInsMillimeters = 4, kInsCentimeters = 5, kInsMeters = 6;

// Formats at most two strings. The first snprintf measures and the second writes, so the text has
// no length limit; a format with a single %s just ignores b, and a failed measurement gives an
// empty string.
std::string Format(const char* format, const std::string& a, const std::string& b = {})
{
    const int n = std::snprintf(nullptr, 0, format, a.c_str(), b.c_str());
    std::string s(static_cast<std::size_t>(std::max(n, 0)), '\0');
    std::snprintf(s.data(), s.size() + 1, format, a.c_str(), b.c_str());
    return s;
}

// The inverse of MapToViewPlane: the first two values lie in the view's plane and the third is the
// depth along the line of sight. The outline point (1, 2, 3) is (2, 3, 1) in the side view, and
// comes back from there as (1, 2, 3). A change to one mapping needs the same change in the other.
std::array<double, 3> FromViewPlane(const std::array<double, 3>& p, int view)
{
    switch (view) {
    case DxfSide: return {p[2], p[0], p[1]};
    case DxfAft: return {p[0], p[2], p[1]};
    default: return p;
    }
}

// Compares with the first vertex exactly, so the smallest drift on another axis keeps the line. A
// line whose vertices all coincide varies in nothing and gives false, as does one of fewer than
// two vertices.
bool VariesOnlyIn(const DrawingLine& line, int axis)
{
    if (line.vertices.size() < 2)
        return false;
    const auto& f = line.vertices.front();
    bool varies = false;
    for (const auto& v : line.vertices) {
        for (int a = 0; a < 3; ++a)
            if (a != axis && v[a] != f[a])
                return false;
        varies = varies || v[axis] != f[axis];
    }
    return varies;
}

using Point3 = std::array<double, 3>;

double Distance(const Point3& a, const Point3& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// A line of one view in the view's plane, after shift, scale and rotation.
struct Piece {
    std::vector<Point3> points;
    // Points into the Drawing that the piece was made from, so that drawing's lines must stay in
    // place until ToOutline has read the pen style and colour.
    const DrawingLine* line = nullptr;
    std::optional<ColorRef> fill;  // a filled piece's colour, the hatch's
};

// A ring repeats its first point at the end, compared exactly. Ends that merely lie within the
// tolerance count as open until Chain appends the first point, and the hatch and island tests skip
// whatever fails here.
bool IsClosed(const std::vector<Point3>& p) { return p.size() >= 3 && p.front() == p.back(); }

struct Bounds {
    // Starts inside out, so that the first point sets both sides; without points the low sides
    // stay at plus infinity and the high sides at minus infinity. The depth axis is left out.
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    explicit Bounds(const std::vector<Point3>& points)
    {
        for (const Point3& p : points)
            for (int a = 0; a < 2; ++a) {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
    }
    // A quick test before SameRing: rings whose points agree within the tolerance also have bounds
    // that agree within it, so a difference on any side rules the pair out cheaply.
    bool Near(const Bounds& o, double tolerance) const
    {
        for (int a = 0; a < 2; ++a)
            if (std::fabs(lo[a] - o.lo[a]) > tolerance || std::fabs(hi[a] - o.hi[a]) > tolerance)
                return false;
        return true;
    }
    // Sides that touch count as inside, so this narrows the candidates and InsideRing decides.
    bool Inside(const Bounds& o) const
    {
        return lo[0] >= o.lo[0] && lo[1] >= o.lo[1] && hi[0] <= o.hi[0] && hi[1] <= o.hi[1];
    }
};

// Two closed rings through the same points within `tolerance`, from any start, either way round.
bool SameRing(const std::vector<Point3>& a, const std::vector<Point3>& b, double tolerance)
{
    // Equal counts are required, so the same shape with one extra vertex on an edge is another
    // ring. Four points are the least that make a ring with three corners, A B C A.
    if (a.size() != b.size() || a.size() < 4)
        return false;
    const std::size_t n = a.size() - 1;  // the last point repeats the first
    auto near = [&](const Point3& p, const Point3& q) { return Distance(p, q) <= tolerance; };
    for (std::size_t start = 0; start < n; ++start) {
        if (!near(a[0], b[start]))
            continue;
        for (bool forward : {true, false}) {
            bool all = true;
            // With n = 3 and start = 1 the forward walk compares a[1] and a[2] with b[2] and b[0],
            // and the backward walk with b[0] and b[2]. Adding n before subtracting i keeps the
            // unsigned index from wrapping below zero.
            for (std::size_t i = 1; i < n && all; ++i)
                all = near(a[i], b[forward ? (start + i) % n : (start + n - i) % n]);
            if (all)
                return true;
        }
    }
    return false;
}

// Whether the point lies inside the closed ring (crossings of a ray to +x).
bool InsideRing(const Point3& p, const std::vector<Point3>& ring)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Point3& a = ring[i];
        const Point3& b = ring[j];
        // An edge counts when one end is above the point and the other is not, so a vertex exactly
        // at the point's height is not counted for both its edges, and a level edge is passed over
        // before the division by its zero height. For the square from 0 to 1 and the point (0.5,
        // 0.5) the sides at x = 0 and x = 1 qualify, but just the one at 1 lies to the right: one
        // crossing, inside.
        if ((a[1] > p[1]) != (b[1] > p[1]) && p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0])
            inside = !inside;
    }
    return inside;
}

// The progress of an import over the vertices of its views; true once cancelled.
struct ImportProgress {
    // Null when nobody follows the run, as in CollectPolylines and in the second try of a shifted
    // view. It points to the caller's function, which must outlive this object.
    const std::function<bool(long long, long long)>* report = nullptr;
    long long done = 0;
    long long total = 0;
    bool cancelled = false;
    // Cancelling is final: after the hook has returned false or true its answer is kept in
    // cancelled, and once that is true the hook is not asked again. Callers return an empty result
    // on true, so whoever called them must look at cancelled before using it.
    bool Step(std::size_t vertices)
    {
        done += static_cast<long long>(vertices);
        if (report && *report && !cancelled)
            cancelled = (*report)(done, total);
        return cancelled;
    }
    // Between the vertices (joining, hatches, conversion): asked every `every` items.
    bool Pulse(std::size_t item, std::size_t every = 1024) { return item % every == every - 1 ? Step(0) : cancelled; }
};

// Hatches and filled areas among the closed pieces of a view: a filled ring drawn also as a
// closed line is taken once, as that line filled; a filled ring inside an odd number of
// other filled rings is a hatch's island (even-odd, as hatches fill) and comes unfilled,
// since an outline holds no holes.
std::vector<Piece> TakeHatchesOnce(std::vector<Piece> pieces, double tolerance, DxfImportSummary& summary,
                                   ImportProgress& progress)
{
    // Bounds, drop marks and island marks run parallel to pieces by index. The pieces therefore
    // keep their places until the last loop moves the remaining ones out.
    std::vector<Bounds> bounds;
    bounds.reserve(pieces.size());
    for (const Piece& p : pieces)
        bounds.emplace_back(p.points);
    std::vector<char> drop(pieces.size(), 0);
    // The unfilled closed pieces by the left side of their bounds: a piece near a filled one
    // lies within a little more than the tolerance of its left side.
    std::vector<std::pair<double, std::size_t>> lines;
    // Taken before any fill is handed over, so a line in this list may be filled by the time it is
    // looked at; the search below tests the fill again.
    for (std::size_t u = 0; u < pieces.size(); ++u)
        if (!pieces[u].fill && IsClosed(pieces[u].points))
            lines.emplace_back(bounds[u].lo[0], u);
    std::sort(lines.begin(), lines.end());
    std::vector<std::size_t> near;
    for (std::size_t f = 0; f < pieces.size(); ++f) {
        if (progress.Pulse(f, 256))
            return {};
        if (!pieces[f].fill || !IsClosed(pieces[f].points))
            continue;
        // The first piece in the drawing's order that is still unfilled and draws the same ring.
        const double left = bounds[f].lo[0];
        // The reach is deliberately wider than the tolerance, so that rounding at the edges of the
        // sorted range loses no candidate; Near and SameRing make the exact decision. With left =
        // 1000 and a tolerance of 0.01 it is 0.02 plus about 0.000001.
        const double reach = 2 * tolerance + 1e-9 * (std::fabs(left) + 1);
        near.clear();
        if (std::isfinite(left) && std::isfinite(reach)) {
            const auto from = std::lower_bound(lines.begin(), lines.end(), std::pair{left - reach, std::size_t{0}});
            for (auto it = from; it != lines.end() && it->first <= left + reach; ++it)
                near.push_back(it->second);
        } else {
            // With a bound or reach that is not finite the sorted range means nothing, so all the
            // unfilled lines are tried.
            for (const auto& [x, u] : lines)
                near.push_back(u);
        }
        // Back from the order by left side to the order of the pieces, so that the lowest index
        // wins among several matches.
        std::sort(near.begin(), near.end());
        for (std::size_t u : near) {
            if (u == f || drop[u] || pieces[u].fill || !bounds[f].Near(bounds[u], tolerance) ||
                !SameRing(pieces[f].points, pieces[u].points, tolerance))
                continue;
            pieces[u].fill = pieces[f].fill;
            drop[f] = 1;
            ++summary.hatchesOnLines;
            break;
        }
    }
    // Gathered after the pairing, so that a ring drawn as both hatch and line counts once; counted
    // twice it would upset the odd and even test below.
    std::vector<std::size_t> filled;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!drop[i] && pieces[i].fill && IsClosed(pieces[i].points))
            filled.push_back(i);
    // The filled rings in the cells of a grid that their bounds cover (the widest, and any not
    // finite, in every cell): a ring around another covers the cell of its lower left corner.
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (std::size_t k : filled)
        for (int a = 0; a < 2; ++a)
            if (std::isfinite(bounds[k].lo[a]) && std::isfinite(bounds[k].hi[a])) {
                lo[a] = std::min(lo[a], bounds[k].lo[a]);
                hi[a] = std::max(hi[a], bounds[k].hi[a]);
            }
    // About as many cells as rings: 100 filled rings give a side of 10 and 100 cells. The side is
    // at least 1, so the divisions below hold with no ring at all.
    const long side = std::max(1L, std::lround(std::sqrt(static_cast<double>(filled.size()))));
    // The tiny minimum keeps the width above zero when the bounds have no extent on an axis, as
    // column divides by it.
    const double cell[2] = {std::max((hi[0] - lo[0]) / static_cast<double>(side), 1e-300),
                            std::max((hi[1] - lo[1]) / static_cast<double>(side), 1e-300)};
    const auto column = [&](double v, int a) {
        const double c = std::floor((v - lo[a]) / cell[a]);
        // -1 means no column: a value that is not finite or lies outside the grid. The upper edge
        // falls there too: from 0 to 100 with 10 columns, 100 / 10 gives 10, one past the last
        // column 9.
        return c >= 0 && c < static_cast<double>(side) ? static_cast<long>(c) : -1L;
    };
    std::vector<std::vector<std::size_t>> cells(filled.empty() ? 0 : static_cast<std::size_t>(side * side));
    std::vector<std::size_t> everywhere;
    for (std::size_t k : filled) {
        const long x0 = column(bounds[k].lo[0], 0), x1 = column(bounds[k].hi[0], 0);
        const long y0 = column(bounds[k].lo[1], 1), y1 = column(bounds[k].hi[1], 1);
        // Caps the copies of a ring at 16: one covering 4 by 4 cells is entered in them, one
        // covering 5 by 4 goes to everywhere, as does one with an edge that has no column.
        if (x0 < 0 || x1 < 0 || y0 < 0 || y1 < 0 || (x1 - x0 + 1) * (y1 - y0 + 1) > 16) {
            everywhere.push_back(k);
            continue;
        }
        for (long x = x0; x <= x1; ++x)
            for (long y = y0; y <= y1; ++y)
                cells[static_cast<std::size_t>(x * side + y)].push_back(k);
    }
    std::vector<char> island(pieces.size(), 0);
    for (std::size_t i : filled) {
        if (progress.Pulse(i, 256))
            return {};
        // Counts the filled rings that contain this one, judged by its first point, which is
        // enough where rings do not cross each other.
        int around = 0;
        const auto count = [&](const std::vector<std::size_t>& rings) {
            for (std::size_t k : rings)
                if (k != i && bounds[i].Inside(bounds[k]) && InsideRing(pieces[i].points.front(), pieces[k].points))
                    ++around;
        };
        const long x = column(bounds[i].lo[0], 0), y = column(bounds[i].lo[1], 1);
        if (x < 0 || y < 0) {
            // Without a cell there is no shortcut, so the ring is tested against all the filled
            // ones. Otherwise its cell and everywhere hold the possible ones, and no ring is in
            // both, so none is counted twice.
            count(filled);
        } else {
            count(cells[static_cast<std::size_t>(x * side + y)]);
            count(everywhere);
        }
        // For three nested rings the counts are 0, 1 and 2 from the outside in: the middle one is
        // an island, and the innermost is filled again.
        island[i] = around % 2 == 1;
    }
    std::vector<Piece> out;
    out.reserve(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (drop[i])
            continue;
        if (island[i]) {
            pieces[i].fill.reset();
            ++summary.islands;
        }
        out.push_back(std::move(pieces[i]));
    }
    return out;
}

// Joins open pieces whose ends lie within `tolerance` of each other, reversing
// a piece where its far end meets; no end is moved: ends that differ keep both
// points. A chain whose two ends meet is closed with its first point.
std::vector<Piece> Chain(std::vector<Piece> pieces, double tolerance, DxfImportSummary& summary,
                         ImportProgress& progress)
{
    // Closed pieces go out first in their order and the chains follow, so the result is not in the
    // drawing's order. The open list holds indices into pieces, which is not resized while they
    // are in use.
    std::vector<Piece> out;
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (IsClosed(pieces[i].points))
            out.push_back(std::move(pieces[i]));
        else
            open.push_back(i);
    }
    struct End {
        double x;
        std::size_t piece;
        bool atStart;
    };
    // Both ends of the open pieces sorted by x, so that a search looks at a narrow band around a
    // point and not at all the pieces.
    std::vector<End> ends;
    ends.reserve(open.size() * 2);
    for (std::size_t i : open) {
        ends.push_back({pieces[i].points.front()[0], i, true});
        ends.push_back({pieces[i].points.back()[0], i, false});
    }
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.x < b.x; });
    std::vector<bool> used(pieces.size(), false);
    // The closest unused end within the tolerance of p. The band in x bounds the search, since two
    // points no further apart than the tolerance differ by no more than that in x; the full
    // distance, depth included, then decides.
    auto nearest = [&](const Point3& p) -> const End* {
        auto it = std::lower_bound(ends.begin(), ends.end(), p[0] - tolerance,
                                   [](const End& e, double x) { return e.x < x; });
        const End* best = nullptr;
        double bestDistance = tolerance;
        for (; it != ends.end() && it->x <= p[0] + tolerance; ++it) {
            if (used[it->piece])
                continue;
            const Piece& q = pieces[it->piece];
            const double d = Distance(p, it->atStart ? q.points.front() : q.points.back());
            // A distance equal to the tolerance still counts for the first candidate. That matters
            // with tolerance 0, where ends that coincide have d = 0 and a plain less-than would
            // join nothing.
            if (d <= bestDistance && (!best || d < bestDistance)) {
                best = &*it;
                bestDistance = d;
            }
        }
        return best;
    };
    for (std::size_t k = 0; k < open.size(); ++k) {
        if (progress.Pulse(k))
            return {};
        const std::size_t first = open[k];
        if (used[first])
            continue;
        // Marked before the search, or the chain would find its own far end and join to itself; a
        // chain that comes round is closed further down instead.
        used[first] = true;
        // The chain keeps the fill, pen style and colour of its first piece; the pieces joined to
        // it give just their points.
        Piece chain = std::move(pieces[first]);
        int count = 1;
        // The first pass grows the chain at its back. The second reverses it so that the same code
        // grows its front, then reverses it again to restore the direction.
        for (bool atBack : {true, false}) {
            if (!atBack)
                std::reverse(chain.points.begin(), chain.points.end());
            while (const End* e = nearest(chain.points.back())) {
                used[e->piece] = true;
                std::vector<Point3>& next = pieces[e->piece].points;
                // The piece must run away from the joint, so one met at its far end is turned
                // round. Its entries in ends then no longer fit its points, which is harmless
                // because it is already marked used.
                if (!e->atStart)
                    std::reverse(next.begin(), next.end());
                // A joint at exactly the same point is stored once. Ends at 10.000 and 10.003 with
                // a tolerance of 0.005 are joined with both points kept, so a short edge bridges
                // the gap.
                const bool same = next.front() == chain.points.back();
                chain.points.insert(chain.points.end(), next.begin() + (same ? 1 : 0), next.end());
                ++count;
            }
            if (!atBack)
                std::reverse(chain.points.begin(), chain.points.end());
        }
        // Repeats the first point exactly, as IsClosed compares without a tolerance. Three points
        // are needed, so a short two-point line within the tolerance does not become a ring.
        if (chain.points.size() >= 3 && chain.points.front() != chain.points.back() &&
            Distance(chain.points.front(), chain.points.back()) <= tolerance)
            chain.points.push_back(chain.points.front());
        // Three pieces joined into one outline add 3 to the pieces and 1 to the outlines; a piece
        // that met no other adds nothing.
        if (count > 1) {
            summary.chainedPieces += count;
            ++summary.chainedOutlines;
        }
        out.push_back(std::move(chain));
    }
    return out;
}

// The lines of one view as pieces in the view's plane: exclusion filters, plan
// view of 3-D lines, shift, scale, rotation and the simplification threshold
// (a point within it of the last kept point is dropped; the ends are kept).

// An unfilled closed line lying inside a filled one is a hole of the innermost filled line
// around it: its hatch leaves it unfilled, as the import reads a hatch's islands.
void HolesIntoHatches(DrawingLayer& layer)
{
    // Runs on the finished lines of one exported layer, in the view's plane. A filled line that is
    // not closed cannot hold a hole and is left out.
    std::vector<std::size_t> filled;
    for (std::size_t i = 0; i < layer.lines.size(); ++i)
        if (layer.lines[i].fillColour && IsClosed(layer.lines[i].vertices))
            filled.push_back(i);
    if (filled.empty())
        return;
    std::vector<Bounds> bounds;
    bounds.reserve(layer.lines.size());
    for (const DrawingLine& l : layer.lines)
        bounds.emplace_back(l.vertices);
    // The area of the bounds, not of the ring, serves to tell the innermost of several nested
    // fills.
    auto size = [&](std::size_t i) {
        return (bounds[i].hi[0] - bounds[i].lo[0]) * (bounds[i].hi[1] - bounds[i].lo[1]);
    };
    for (std::size_t u = 0; u < layer.lines.size(); ++u) {
        const DrawingLine& island = layer.lines[u];
        if (island.fillColour || !IsClosed(island.vertices))
            continue;
        std::optional<std::size_t> around;
        // The depths must match exactly, as a line at another height is not in the plane of the
        // hatch. Where two fills surround the island the one with the smaller bounds takes it.
        for (std::size_t f : filled)
            if (island.vertices.front()[2] == layer.lines[f].vertices.front()[2] && bounds[u].Inside(bounds[f]) &&
                InsideRing(island.vertices.front(), layer.lines[f].vertices) && (!around || size(f) < size(*around)))
                around = f;
        // The ring is copied into the holes and also stays in the layer as a line of its own, so
        // its outline is still drawn.
        if (around)
            layer.lines[*around].holes.push_back(island.vertices);
    }
}

// Order matters here: the filters see the drawing's own coordinates, then come shift, scale,
// rotation and thinning, then joining, then pairing with hatches. A cancel gives an empty list,
// which differs from a view without lines only by progress.cancelled.
std::vector<Piece> ViewPieces(const Drawing& drawing, const DxfSettings& s, int view, DxfImportSummary& summary,
                              ImportProgress& progress)
{
    const DxfViewSettings& v = s.views[static_cast<std::size_t>(view)];
    std::vector<Piece> pieces;
    for (const DrawingLayer& layer : drawing.layers) {
        if (layer.id != v.layerIndex)
            continue;
        for (const DrawingLine& line : layer.lines) {
            if (progress.cancelled)
                return {};
            if ((s.excludeXOnly && VariesOnlyIn(line, 0)) || (s.excludeYOnly && VariesOnlyIn(line, 1)) ||
                (s.excludeZOnly && VariesOnlyIn(line, 2))) {
                ++summary.excludedLines;
                continue;
            }
            if (line.vertices.empty())
                continue;
            // The first vertex sets the depth of the whole line, taken before scaling, so each
            // piece is flat in its view.
            const double height = line.vertices.front()[2];
            if (std::any_of(line.vertices.begin(), line.vertices.end(),
                            [&](const Point3& p) { return p[2] != height; }))
                ++summary.planViewLines;
            Piece piece;
            piece.line = &line;
            piece.fill = line.fillColour;
            piece.points.reserve(line.vertices.size());
            for (std::size_t i = 0; i < line.vertices.size(); ++i) {
                // Reports in blocks of 4096 vertices and leaves the remainder to the call after
                // the loop: 10000 vertices are reported as 4096, 4096 and 1808.
                if ((i & 0xFFF) == 0xFFF && progress.Step(0x1000))
                    return {};
                Point3 p = line.vertices[i];
                p[2] = height;
                p[0] += v.shift1;
                p[1] += v.shift2;
                // The shift is added before this, so the factor enlarges it too. A factor of 0
                // means none was set, and the coordinates pass unscaled.
                if (s.scaleFactor != 0)
                    for (double& c : p)
                        c *= s.scaleFactor;
                RotatePoint2D(&p[0], &p[1], -v.rotation);
                // Tested after the transformation, so an overflow in the scaling is caught as well
                // as a bad coordinate in the drawing. The line is given up at once, and
                // ImportFromDxf refuses the whole import on the count.
                if (!(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))) {
                    ++summary.nonFinite;
                    piece.points.clear();
                    break;
                }
                const bool last = i + 1 == line.vertices.size();
                if (!piece.points.empty()) {
                    const double d = Distance(p, piece.points.back());
                    // Measured from the last kept point, so small steps add up: with a threshold
                    // of 0.1 and points at 0, 0.06, 0.12 and 0.18, the second is dropped, the
                    // third is kept at 0.12 and the fourth is kept as the end. Keeping the end
                    // leaves a ring with its exact closing point. A point equal to the last kept
                    // one goes even at the end.
                    if (d == 0 || (!last && d <= s.skipThreshold)) {
                        ++summary.droppedPoints;
                        continue;
                    }
                }
                piece.points.push_back(p);
            }
            if (progress.Step(line.vertices.size() & 0xFFF))
                return {};
            // Covers lines that shrank to one point as well as those of a single vertex; the later
            // steps rely on a front and a back.
            if (piece.points.size() < 2) {
                ++summary.singlePoints;
                continue;
            }
            pieces.push_back(std::move(piece));
        }
    }
    // The simplification threshold also serves as the joining tolerance; a negative one becomes 0,
    // which joins exact matches alone.
    const double tolerance = std::max(s.skipThreshold, 0.0);
    std::vector<Piece> chained = Chain(std::move(pieces), tolerance, summary, progress);
    if (progress.cancelled)
        return {};
    // Runs after Chain, so that a boundary drawn as separate lines and arcs is already one ring to
    // compare with its hatch. The floor of 1e-9 lets rings match that differ by rounding when the
    // threshold is 0.
    return TakeHatchesOnce(std::move(chained), std::max(tolerance, 1e-9), summary, progress);
}

OutlinePolyline ToOutline(const Piece& piece, int view, double factor)
{
    OutlinePolyline poly;
    poly.reserve(piece.points.size());
    for (const Point3& p : piece.points) {
        const Point3 o = FromViewPlane(p, view);
        OutlinePoint q;
        // Narrowed to float after the factor is applied in double. ImportFromDxf has checked the
        // range by then; this method does not.
        q.x = static_cast<float>(o[0] * factor);
        q.y = static_cast<float>(o[1] * factor);
        q.z = static_cast<float>(o[2] * factor);
        // Marks the start of a polyline, so that points of several polylines can be told apart
        // when they are strung together.
        q.first = poly.empty() ? 1 : 0;
        // An outline has one colour for its pen and fill: a filled one takes the fill's (the hatch's).
        q.filled = piece.fill ? 1 : 0;
        q.penStyle = piece.line->style;
        q.colour = piece.fill ? *piece.fill : piece.line->lineColour;
        poly.push_back(q);
    }
    return poly;
}

// The largest coordinate of the pieces, per axis of the view's plane.
Point3 Reach(const std::vector<Piece>& pieces)
{
    // Magnitudes, so a piece reaching to -500 counts as 500; no pieces give 0, which passes the
    // range check.
    Point3 reach{0, 0, 0};
    for (const Piece& piece : pieces)
        for (const Point3& p : piece.points)
            for (int a = 0; a < 3; ++a)
                reach[a] = std::max(reach[a], std::fabs(p[a]));
    return reach;
}

// The centre of a view's drawing lines after its shift, rounded to whole metres.
std::array<double, 2> RoundedCentre(const Drawing& drawing, const DxfViewSettings& v)
{
    // Works on the drawing's vertices with the shift added but without scale or rotation, because
    // the result is taken off the shift, which is applied before both. An axis without finite
    // bounds gives 0 and is not moved.
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (const DrawingLayer& layer : drawing.layers)
        if (layer.id == v.layerIndex)
            for (const DrawingLine& line : layer.lines)
                for (const Point3& p : line.vertices)
                    for (int a = 0; a < 2; ++a) {
                        lo[a] = std::min(lo[a], p[a]);
                        hi[a] = std::max(hi[a], p[a]);
                    }
    std::array<double, 2> c{0, 0};
    for (int a = 0; a < 2; ++a)
        if (std::isfinite(lo[a]) && std::isfinite(hi[a]))
            c[a] = std::round((lo[a] + hi[a]) / 2 + (a == 0 ? v.shift1 : v.shift2));
    return c;
}

std::string LayerNameOf(const Drawing& drawing, int id)
{
    for (const DrawingLayer& layer : drawing.layers)
        if (layer.id == id)
            return layer.name;
    return std::to_string(id);
}

}  // namespace

// Empty for metres, which ImportFromDxf then words itself. Code 3 gives "Unit scaling is set to
// Miles (not supported)", as the name is known but DrawingUnitMeters has no factor for it.
std::string DescribeDrawingUnit(int code)
{
    if (code == kInsMeters)
        return {};
    if (code < 1 || code > 24)
        return "Unit scaling is set to Undefined (not supported)";
    std::string text = std::string("Unit scaling is set to ") + kUnitNames[code - 1];
    if (DrawingUnitMeters(code) == 0)
        text += " (not supported)";
    return text;
}

// 0 is the sign for a unit that cannot be converted, not a length, so callers test it before they
// multiply or divide.
double DrawingUnitMeters(int code)
{
    switch (code) {
    case kInsInches: return 0.0254;
    case kInsFeet: return 0.3048;
    case kInsMillimeters: return 0.001;
    case kInsCentimeters: return 0.01;
    case kInsMeters: return 1.0;
    default: return 0.0;
    }
}

double SinglePrecisionLimit(double unitMeters)
{
    // Spacing of floats in [2^e, 2^(e+1)) is 2^(e-23); the largest e whose spacing is at most 1 mm.
    const double step = 0.001 / (unitMeters > 0 ? unitMeters : 1.0);
    // For metres the step is 0.001, whose log2 is -9.97; rounded down to -10 and raised by 23 this
    // gives e = 13 and a limit of 2^14 = 16384 m. For feet the step is 0.00328, e is 14 and the
    // limit 32768 ft.
    const int e = static_cast<int>(std::floor(std::log2(step))) + 23;
    return std::ldexp(1.0, e + 1);
}

std::string DxfImportSummary::Describe(const std::string& fileName) const
{
    std::string text;
    auto line = [&text](const std::string& s) { text += (text.empty() ? "" : "\n") + s; };
    // A refusal ends the text here: the counts may cover views taken before it, and none of those
    // outlines were kept.
    if (!refusal.empty()) {
        line("Nothing was imported from " + fileName + ": " + refusal);
        line("The current outline is kept.");
        return text;
    }
    line(FormatString("Imported from %s: %d closed and %d open outline(s), %d point(s).", fileName.c_str(),
                      closedOutlines, openOutlines, points));
    if (!unitNote.empty())
        line(unitNote);
    if (chainedPieces > 0)
        line(FormatString("%d line and arc piece(s) whose ends meet were joined into %d outline(s).", chainedPieces,
                          chainedOutlines));
    if (planViewLines > 0)
        line(FormatString("%d 3-D polyline(s) with varying heights were taken in plan view (at the height of their "
                          "first vertex).",
                          planViewLines));
    static const char* const viewNames[3] = {"top", "side", "aft"};
    static const char* const axes[3][2] = {{"X", "Y"}, {"Y", "Z"}, {"X", "Z"}};
    for (int v = 0; v < 3; ++v)
        if (shifted[static_cast<std::size_t>(v)])
            line(FormatString("The %s view lies too far from the origin for single precision to hold it to 1 mm: it "
                              "was shifted by %s %.2f m, %s %.2f m (kept in the import settings).",
                              viewNames[v], axes[v][0], shift[static_cast<std::size_t>(v)][0], axes[v][1],
                              shift[static_cast<std::size_t>(v)][1]));
    if (hatchesOnLines > 0)
        line(FormatString("%d hatch or filled area boundary(ies) drawn also as lines were taken once, filled.",
                          hatchesOnLines));
    if (islands > 0)
        line(FormatString("%d island(s) of hatches or filled areas came as unfilled outlines: an outline holds no "
                          "holes.",
                          islands));
    if (droppedPoints > 0)
        line(FormatString("Left out: %d point(s) within the simplification threshold of a kept point.", droppedPoints));
    if (excludedLines > 0)
        line(FormatString("Left out: %d line(s) by the exclusion filters.", excludedLines));
    if (singlePoints > 0)
        line(FormatString("Left out: %d piece(s) of a single point.", singlePoints));
    for (const std::string& note : readerNotes)
        line("Left out: " + note);
    return text;
}

DxfOutlineExchange::DxfOutlineExchange(IDrawingExchange& io, IPrompt& prompt, double surveyUnitMeters,
                                       std::string surveyUnitName)
    : m_io(io), m_prompt(prompt), m_surveyUnitMeters(surveyUnitMeters), m_surveyUnitName(std::move(surveyUnitName))
{
}

// The views without the unit conversion, the range check or the prompts: factor 1 leaves the
// coordinates in the drawing's unit. The counts are added to a summary passed in, which is not
// cleared first.
std::vector<OutlinePolyline> DxfOutlineExchange::CollectPolylines(const Drawing& drawing, const DxfSettings& s,
                                                                  DxfImportSummary* summary)
{
    DxfImportSummary local;
    DxfImportSummary& sum = summary ? *summary : local;
    std::vector<OutlinePolyline> out;
    ImportProgress progress;
    for (int view = 0; view < 3 && view < static_cast<int>(s.views.size()); ++view)
        for (const Piece& piece : ViewPieces(drawing, s, view, sum, progress))
            out.push_back(ToOutline(piece, view, 1.0));
    return out;
}

// Returns the size of the whole member list, with what it held before, so the number does not tell
// whether this import succeeded; readFailed and the summary's refusal do.
int DxfOutlineExchange::ImportFromDxf(DxfSettings& settings,
                                      const std::function<bool(long long, long long)>& progressed)
{
    readFailed = false;
    summary = {};
    try {
        const int units = m_io.ReadUnits(settings.fileName);
        const double drawingMeters = DrawingUnitMeters(units);
        // A factor of 0 is no match whatever the survey unit, so an unsupported unit takes the
        // branch that tells the user.
        const bool sameUnit = drawingMeters > 0 && SurveyUnits::CompareConvToMeters(drawingMeters, m_surveyUnitMeters);
        bool convert = true;
        std::string unitName = m_surveyUnitName;
        std::transform(unitName.begin(), unitName.end(), unitName.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (units == 0) {
            // No unit in the drawing (R12 and unitless drawings): taken as the survey unit.
            convert = false;
            summary.unitNote = "The drawing states no unit: its coordinates were taken as " + unitName + ".";
        } else if (!sameUnit) {
            std::string description = DescribeDrawingUnit(units);
            if (description.empty())
                description = "Unit scaling is set to Meters";
            // An unsupported unit leaves no choice, so the user is told and the numbers are taken
            // as they stand.
            if (drawingMeters == 0) {
                m_prompt.Show(Format("Difference in unit detected.\r\n\r\n%s which is different from your survey "
                                     "unit which is: %s.\r\n\r\nScaling is ignored.",
                                     description, unitName),
                              "", MB_OK);
                convert = false;
            } else {
                const int answer =
                    m_prompt.Show(Format("Difference in unit detected.\r\n\r\n%s which is different from your survey "
                                         "unit which is: %s.\r\n\r\nWould you like to convert it to survey unit?",
                                         description, unitName),
                                  "", MB_YESNO);
                convert = answer == IDYES;
            }
            std::string drawingUnit = units >= 1 && units <= 24 ? kUnitNames[units - 1] : "undefined";
            std::transform(drawingUnit.begin(), drawingUnit.end(), drawingUnit.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            summary.unitNote = convert ? FormatString("Drawing units (%s, %.6g m each) converted to %s.",
                                                      drawingUnit.c_str(), drawingMeters, unitName.c_str())
                                       : "Drawing units (" + drawingUnit + ") taken as " + unitName + " unconverted.";
        }
        // The drawing in its own unit; the conversion is the import's. Curves keep within the
        // mid-ordinate distance (metres; 1 cm when unset) of their chords, so that a hull comes
        // with the same points in any drawing unit.
        const double drawingUnitTaken = convert && drawingMeters > 0 ? drawingMeters : m_surveyUnitMeters;
        // Puts the exchange back to its default tolerance on the way out, also when Read throws,
        // as the object is shared with later reads.
        struct Tolerance {
            IDrawingExchange& io;
            ~Tolerance() { io.SetCurveTolerance(0); }
        } restore{m_io};
        const double midOrdinate = settings.midOrdinateDistance > 0 ? settings.midOrdinateDistance : 0.01;
        // The reader takes the tolerance in drawing units: 0.01 m becomes 10 in a millimetre
        // drawing and about 0.0328 in one in feet.
        m_io.SetCurveTolerance(drawingUnitTaken > 0 ? midOrdinate / drawingUnitTaken : 0);
        Drawing drawing = m_io.Read(
            settings.fileName, [&](int id) { return settings.chosenLayers.count(id) != 0; }, true);
        summary.readerNotes = drawing.messages;
        // From here a converted drawing is in metres, heights included, and so are the shifts and
        // thresholds applied to it.
        if (convert && drawingMeters > 0 && drawingMeters != 1.0)
            for (DrawingLayer& layer : drawing.layers)
                for (DrawingLine& line : layer.lines)
                    for (Point3& p : line.vertices)
                        for (double& c : p)
                            c *= drawingMeters;
        // Metres to the survey unit.
        const double factor = convert && m_surveyUnitMeters > 0 ? 1.0 / m_surveyUnitMeters : 1.0;
        const double unitMeters =
            convert ? m_surveyUnitMeters : (drawingMeters > 0 ? drawingMeters : m_surveyUnitMeters);
        const double limit = SinglePrecisionLimit(unitMeters);
        // The total counts a layer once for each view that uses it, as ViewPieces walks it again
        // for each.
        ImportProgress progress{&progressed};
        for (int view = 0; view < 3 && view < static_cast<int>(settings.views.size()); ++view)
            for (const DrawingLayer& layer : drawing.layers)
                if (layer.id == settings.views[static_cast<std::size_t>(view)].layerIndex)
                    for (const DrawingLine& line : layer.lines)
                        progress.total += static_cast<long long>(line.vertices.size());
        // Kept apart from the member list, so that a refusal or an exception in a later view
        // leaves no half of a drawing behind.
        std::vector<OutlinePolyline> read;
        for (int view = 0; view < 3 && view < static_cast<int>(settings.views.size()); ++view) {
            DxfViewSettings& v = settings.views[static_cast<std::size_t>(view)];
            std::vector<Piece> pieces = ViewPieces(drawing, settings, view, summary, progress);
            if (progress.cancelled) {
                summary.refusal = "the import was cancelled.";
                break;
            }
            if (summary.nonFinite > 0) {
                summary.refusal = FormatString("%d line(s) of layer %s have a coordinate that is not a finite number.",
                                               summary.nonFinite, LayerNameOf(drawing, v.layerIndex).c_str());
                break;
            }
            auto outside = [&](const Point3& reach, int axes) {
                // Written as a negated comparison so that a value that is not a number counts as
                // outside. The reach is brought to the unit of the limit first.
                for (int a = 0; a < axes; ++a)
                    if (!(reach[a] * factor <= limit))
                        return true;
                return false;
            };
            Point3 reach = Reach(pieces);
            // Just the two axes in the plane, as a shift can bring those back; the depth is
            // checked further down.
            if (outside(reach, 2)) {
                const std::array<double, 2> centre = RoundedCentre(drawing, v);
                DxfSettings moved = settings;
                moved.views[static_cast<std::size_t>(view)].shift1 -= centre[0];
                moved.views[static_cast<std::size_t>(view)].shift2 -= centre[1];
                // The second try has its own summary and a progress without a hook, or its lines
                // would be counted and reported twice.
                DxfImportSummary again;
                ImportProgress quiet;
                std::vector<Piece> shifted = ViewPieces(drawing, moved, view, again, quiet);
                // Taken if it brings the view into range: x from 500000 to 500020 m with no shift
                // has its centre at 500010, and the new shift of -500010 leaves a reach of 10 m,
                // well within 16384. Otherwise the first pieces stay and are refused below.
                if (!outside(Reach(shifted), 2)) {
                    // v refers to the caller's settings, so the new shift is handed back there and
                    // a later import with them starts from it.
                    v = moved.views[static_cast<std::size_t>(view)];
                    pieces = std::move(shifted);
                    reach = Reach(pieces);
                    summary.shifted[static_cast<std::size_t>(view)] = true;
                    summary.shift[static_cast<std::size_t>(view)] = {-centre[0], -centre[1]};
                }
            }
            // All three axes this time, as depths are narrowed to float too.
            if (outside(reach, 3)) {
                summary.refusal = FormatString(
                    "the coordinates of layer %s reach %.6g %s; single precision holds outline coordinates to 1 mm "
                    "only within %.0f %s of the origin%s.",
                    LayerNameOf(drawing, v.layerIndex).c_str(), std::max({reach[0], reach[1], reach[2]}) * factor,
                    unitName.c_str(), limit, unitName.c_str(),
                    outside(reach, 2) ? ", and the drawing spans more than that even shifted by its centre"
                                      : " (heights are not shifted)");
                break;
            }
            for (std::size_t k = 0; k < pieces.size() && !progress.Pulse(k); ++k) {
                const Piece& piece = pieces[k];
                read.push_back(ToOutline(piece, view, factor));
                (IsClosed(piece.points) ? summary.closedOutlines : summary.openOutlines) += 1;
                summary.points += static_cast<int>(piece.points.size());
            }
            if (progress.cancelled) {
                summary.refusal = "the import was cancelled.";
                break;
            }
        }
        // The drawing's lines are freed here, a part at a time, so that a large one keeps
        // the program answering (and can still be cancelled).
        for (DrawingLayer& layer : drawing.layers)
            for (std::size_t k = 0; !layer.lines.empty() && summary.refusal.empty(); ++k) {
                // Comes after the view loop, because the pieces pointed into these lines. The loop
                // stops at the first refusal, and what is left goes with the drawing.
                layer.lines.pop_back();
                if (progress.Pulse(k, 4096))
                    summary.refusal = "the import was cancelled.";
            }
        if (summary.refusal.empty())
            polylines.insert(polylines.end(), std::make_move_iterator(read.begin()),
                             std::make_move_iterator(read.end()));
        else
            summary.shifted = {};
    } catch (const std::exception& e) {
        // Sets a failed read apart from a refusal, which leaves this false and words its reason in
        // the summary.
        readFailed = true;
        m_prompt.Show(Format("Unable to read from file: %s", settings.fileName) + "\n" + e.what(), "",
                      MB_OK | MB_ICONERROR);
    }
    return static_cast<int>(polylines.size());
}

// Selects whole polylines by the running number of their last point. With three polylines of 5
// points, first = 6 and count = 5 take the second alone: its total of 10 lies from 6 up to but not
// including 11, while 5 and 15 do not. Zero for both takes all.
std::vector<OutlinePolyline> DxfOutlineExchange::SelectPolylines(int first, int count) const
{
    std::vector<OutlinePolyline> out;
    long long total = 0;
    for (const OutlinePolyline& p : polylines) {
        total += static_cast<long long>(p.size());
        if ((first == 0 || total >= first) &&
            ((first == 0 && count == 0) || total < static_cast<long long>(first) + count))
            out.push_back(p);
    }
    return out;
}

// Puts the depth last: x for the side view, y for the aft view and z for the top view, the same
// coordinates that IsFlatInView tests.
std::array<double, 3> DxfOutlineExchange::MapToViewPlane(const OutlinePoint& p, int view)
{
    // The outline keeps single precision: each value goes out as the decimal it stands for.
    const double x = FloatAsDecimal(p.x), y = FloatAsDecimal(p.y), z = FloatAsDecimal(p.z);
    switch (view) {
    case DxfSide: return {y, z, x};
    case DxfAft: return {x, z, y};
    default: return {x, y, z};
    }
}

void DxfOutlineExchange::RotatePoint(std::array<double, 3>& p, double rotation)
{
    RotatePoint2D(&p[0], &p[1], -rotation);
}

void DxfOutlineExchange::ShiftPoint(std::array<double, 3>& p, double shift1, double shift2)
{
    p[0] += shift1;
    p[1] += shift2;
}

// Compares the depth exactly with the first point's. A polyline can be flat in more than one view:
// a line along x at constant y and z goes to both the aft and the top layer. An empty one counts
// as flat.
bool DxfOutlineExchange::IsFlatInView(const OutlinePolyline& poly, int view)
{
    if (poly.empty())
        return true;
    auto coord = [view](const OutlinePoint& p) { return view == DxfSide ? p.x : view == DxfAft ? p.y : p.z; };
    return std::all_of(poly.begin(), poly.end(), [&](const OutlinePoint& p) { return coord(p) == coord(poly[0]); });
}

bool DxfOutlineExchange::ExportToDxf(const DxfSettings& settings)
{
    try {
        Drawing drawing;
        for (int view = 0; view < 3 && view < static_cast<int>(settings.views.size()); ++view) {
            const DxfViewSettings& v = settings.views[static_cast<std::size_t>(view)];
            // An empty layer name leaves the view out of the export.
            if (v.layerName.empty())
                continue;
            DrawingLayer& layer = drawing.layers.emplace_back();
            layer.name = v.layerName;
            layer.id = view;
            for (const OutlinePolyline& poly : polylines) {
                if (!IsFlatInView(poly, view))
                    continue;
                DrawingLine& line = layer.lines.emplace_back();
                if (!poly.empty()) {
                    line.lineColour = poly[0].colour;
                    line.style = poly[0].penStyle;
                    if (poly[0].filled)
                        line.fillColour = poly[0].colour;
                }
                for (const OutlinePoint& p : poly) {
                    std::array<double, 3> q = MapToViewPlane(p, view);
                    // Survey units to the drawing's metres.
                    if (m_surveyUnitMeters > 0)
                        for (double& c : q)
                            c *= m_surveyUnitMeters;
                    // Rotation comes first here, then scale, then shift, so the shift is in metres
                    // and is not enlarged: 10 ft becomes 3.048 m, twice that is 6.096, and a shift
                    // of 100 gives 106.096.
                    if (v.rotation != 0)
                        RotatePoint(q, v.rotation);
                    if (settings.scaleFactor != 0)
                        for (double& c : q)
                            c *= settings.scaleFactor;
                    if (v.shift1 != 0 || v.shift2 != 0)
                        ShiftPoint(q, v.shift1, v.shift2);
                    line.vertices.push_back(q);
                }
            }
            // Needs the complete layer, as the filled line around a hole may come after it in the
            // list.
            HolesIntoHatches(layer);
        }
        // Written once after all the views are gathered, so an error while mapping them leaves the
        // file untouched.
        m_io.Write(settings.fileName, drawing);
    } catch (const std::exception& e) {
        m_prompt.Show(Format("Unable to write to file: %s", settings.fileName) + "\n" + e.what(), "",
                      MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

void DxfOutlineExchange::SetFromShapes(const CShapeList& shapes)
{
    polylines.clear();
    for (std::size_t i = 0; i < shapes.GetCount(); ++i) {
        // A list of one shape at a time keeps the shapes in separate polylines; the whole list in
        // one call would give a single run of points.
        CShapeList one;
        one.AddTail(shapes.At(i));
        polylines.push_back(one.ToOutlinePoints());
    }
}

}  // namespace Zel::Objects
