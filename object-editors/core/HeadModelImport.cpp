/*
 * Fits a dredge head model to a four-sided box on a map and samples the surface height under each
 * cell. The chosen reference side gives the bearing, and the box's corner and side lengths give
 * the centre and size. The model then computes its own cell positions there, which are looked up
 * in the mapping file one by one.
 */
#include "object-editors/core/HeadModelImport.h"

#include <cmath>

#include "foundation/text/StringFunctions.h"
#include "objects/dredging/Footprint.h"

namespace Zel::ObjectEditors {

using namespace Zel::Dredging;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Bearings run clockwise from north, so the sine moves the easting: 90 degrees changes e alone.
MapPoint Offset(const MapPoint& p, double distance, double bearingDegrees)
{
    const double a = bearingDegrees * kPi / 180.0;
    return {p.e + distance * std::sin(a), p.n + distance * std::cos(a), p.h};
}

double PlaneLength(const LineSection& s) { return std::hypot(s.end.e - s.start.e, s.end.n - s.start.n); }

}  // namespace

double SectionBearing(const LineSection& s)
{
    // East comes first in atan2 to measure from north. Due west gives -90, which becomes 270.
    double d = std::atan2(s.end.e - s.start.e, s.end.n - s.start.n) * 180.0 / kPi;
    if (d < 0)
        d += 360.0;
    return d;
}

std::vector<std::string> BearingTexts(const std::vector<LineSection>& sections)
{
    std::vector<std::string> texts;
    for (const LineSection& s : sections)
        texts.push_back(FormatString("%6.2lf", SectionBearing(s)));
    return texts;
}

std::optional<ReferenceGeometry> GetReferenceGeometry(const std::vector<LineSection>& box, int b)
{
    if (box.size() != 4 || b < 0 || b > 3)
        return std::nullopt;
    const LineSection& ref = box[static_cast<std::size_t>(b)];
    const int o = (b + 2) % 4;
    ReferenceGeometry g;
    g.bearing = SectionBearing(ref);
    g.adjacent = (b + 1) % 4;
    // Sides must follow one another round the box, so the opposite side's start is a corner off
    // the reference line.
    const MapPoint& q = box[static_cast<std::size_t>(o)].start;
    // Cross product > 0: the point lies left of the line from start to end.
    const double cross =
        (ref.end.e - ref.start.e) * (q.n - ref.start.n) - (ref.end.n - ref.start.n) * (q.e - ref.start.e);
    const bool left = cross > 1e-10;
    if (!left) {
        g.section = b;
        g.corner = ref.start;
    } else {
        // The opposite side runs the other way, so its end faces the reference's start. Reference
        // (0,0) to (0,10) with the box reaching e = -5 gives corner (-5,0), and the box again lies
        // right of the bearing.
        g.section = o;
        g.corner = box[static_cast<std::size_t>(o)].end;
    }
    return g;
}

bool ImportHeadModel(CDredgeHeadModel& model, const IMappingFile& file, int layerId,
                     const std::vector<LineSection>& box, int reference, const HeadImportOptions& options,
                     IProgress* progress)
{
    const std::optional<ReferenceGeometry> g = GetReferenceGeometry(box, reference);
    if (!g)
        return false;
    const double length = PlaneLength(box[static_cast<std::size_t>(g->section)]);
    const double width = PlaneLength(box[static_cast<std::size_t>(g->adjacent)]);
    const MapPoint centre = Offset(Offset(g->corner, length / 2, g->bearing), width / 2, g->bearing + 90.0);
    // Read before the reset so that the same counts can be handed back.
    const int rows = model.matrix.GetRowCount(), columns = model.matrix.GetColumnCount();
    model.Reset();
    model.SetDimensions(width, length, columns, rows);
    CModelCalcResult result;
    model.CalcFootprint(centre.e, centre.n, 0, 0, 0, g->bearing, 0, 1.0, 1, result);
    const int count = static_cast<int>(result.footprints.size());
    if (progress)
        progress->SetRange(0, count);
    int i = 0;
    for (int r = 0; r < model.matrix.GetRowCount(); ++r)
        for (int c = 0; c < model.matrix.GetColumnCount(); ++c, ++i) {
            CHeadModelCell& cell = model.matrix.At(r, c);
            std::optional<double> h;
            // Footprints are matched to cells row by row; a cell without one gets no height and is
            // excluded.
            if (i < count)
                h = file.ElevationAt(layerId, result.footprints[static_cast<std::size_t>(i)].x,
                                     result.footprints[static_cast<std::size_t>(i)].y);
            if (h && !(options.excludeAbove && *h > options.referenceHeight)) {
                // Height 12 over reference 10 at 50 percent gives 1. A height equal to the
                // reference is never excluded.
                cell.z = (*h - options.referenceHeight) * 0.01 * options.fillPercentage;
                cell.status = 0;
            } else {
                cell.z = 0;
                cell.status = 1;
            }
            if (progress) {
                progress->SetPos(i + 1);
                // A cancel leaves the model already reset and partly filled, whereas a bad box
                // returns before touching it.
                if (progress->CheckCancel())
                    return false;
            }
        }
    return true;
}

}  // namespace Zel::ObjectEditors
