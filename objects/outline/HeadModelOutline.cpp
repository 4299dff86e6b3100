/*
 * Projects the footprint points of a dredge head model onto three planes and turns each set into a
 * convex hull, which becomes one closed shape of the result. Points gather in one polygon per
 * view, pass through Hull and reach the list through AddShape, which restores the third coordinate
 * as 0. The optional ladder rectangle comes from the two node positions alone and skips the hull
 * step.
 */
#include "objects/outline/HeadModelOutline.h"

#include "objects/dredging/Footprint.h"
#include "objects/outline/RealPolygon.h"

#include "database/codecs/HeaderRecords.h"
#include "foundation/geometry/NumericFunctions.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "platform/Prompt.h"

namespace Zel::Objects {

NodeOffsets NodeOffsetsFromRecord(std::span<const std::uint8_t> r)
{
    float offset[3];
    Codecs::VariableNode::ReadOffsets(r, offset);
    return {offset[0], offset[1], offset[2]};
}

namespace {

constexpr int kSnapDecimals = 2;

// An empty polygon adds no shape, so a ladder that was not built can be passed as it is. In plane
// 1 the point (3, -2) becomes the vertex (0, 3, -2).
void AddShape(CShapeList& list, const CRealPolygon& polygon, int plane)
{
    if (polygon.points.empty())
        return;
    CShape& shape = list.AddNew();
    for (const auto& p : polygon.points) {
        const float a = static_cast<float>(p.x), b = static_cast<float>(p.y);
        if (plane == 0)
            shape.AddVertex(a, b, 0.0f);  // top view, z = 0
        else if (plane == 1)
            shape.AddVertex(0.0f, a, b);  // starboard view, x = 0
        else
            shape.AddVertex(a, 0.0f, b);  // aft view, y = 0
    }
    shape.ClosePolygon();
}

// The second pass rebuilds the hull from the corners left once points along straight edges are
// removed.
CRealPolygon Hull(const CRealPolygon& polygon)
{
    CRealPolygon h, result;
    polygon.ConvexHull(h);
    h.RemoveCollinearPoints();
    h.ConvexHull(result);
    return result;
}

}  // namespace

std::optional<CShapeList> OutlineFromHeadModel(const HeadModelOutlineInput& in, IPrompt& prompt)
{
    if (in.header.size() < Dredging::sHeadModelHeader::kSize || !in.head) {
        prompt.Show("Dredging System does not contain a dredge head model", "", MB_OK);
        return std::nullopt;
    }
    const NodeOffsets head = *in.head;
    CRealPolygon top, side, aft, ladderTop, ladderSide;

    if (in.cutterLadder && in.trunnion) {
        const NodeOffsets t = *in.trunnion;
        const double d = ArcDistanceWithHeight(t.x, t.y, 0, head.x, head.y, 0, 0);
        const double b = DirectionDegrees(t.x, t.y, head.x, head.y, 0, false);
        // Nodes at the same x and y give no direction, so both ladder polygons stay empty.
        // Otherwise nodes 10 apart give a rectangle 10 long and 1 wide, centred on the line
        // between them.
        if (d > 0) {
            double p[4][2];
            OffsetByBearing(t.x, t.y, 0.5, b - 90, &p[0][0], &p[0][1]);
            OffsetByBearing(p[0][0], p[0][1], d, b, &p[1][0], &p[1][1]);
            OffsetByBearing(p[1][0], p[1][1], 1.0, b + 90, &p[2][0], &p[2][1]);
            OffsetByBearing(p[2][0], p[2][1], d, b + 180, &p[3][0], &p[3][1]);
            for (auto& q : p)
                ladderTop.AddPoint(q[0], q[1], 0);
            // The corners are turned in place, so this must follow the loop that copies them into
            // the top view.
            for (auto& q : p) {
                RotatePoint2D(&q[0], &q[1], -90);
                ladderSide.AddPoint(q[0], q[1], 0);
            }
        }
    }

    Dredging::CDredgeHeadModel model;
    if (!model.FromHeaderRecord(in.header)) {
        prompt.Show("Dredging System does not contain a dredge head model", "", MB_OK);
        return std::nullopt;
    }
    model.SetCellsFromRecords(in.cells);

    Dredging::CModelCalcResult result;
    model.CalcFootprint(head.x, head.y, head.z, in.pitch90 ? 90.0 : 0.0, 0, 0, 0, 1.0, 1, result);
    Dredging::CModelCalcResult::sFootPrint lowest, highest;
    result.GetLowestAndHighest(lowest, highest);
    // True when the whole footprint lies on one side of z = 0. Each point then gets a partner at
    // height 0: heights of -12 to -9 give a hull from -12 to 0, while -2 to 3 already crosses
    // zero.
    const bool span = (lowest.z < 0 && highest.z < 0) || (lowest.z > 0 && highest.z > 0);
    for (std::size_t i = 0; i < result.footprints.size(); ++i) {
        double x, y, z;
        result.GetFootPrint(static_cast<int>(i), x, y, z);
        // Rounded to 2 decimals, which also keeps the rotation's rounding from splitting collinear points.
        x = RoundToDecimals(x, kSnapDecimals);
        y = RoundToDecimals(y, kSnapDecimals);
        z = RoundToDecimals(z, kSnapDecimals);
        top.AddPoint(x, y, 0);
        side.AddPoint(y, z, 0);
        if (span)
            side.AddPoint(y, 0, 0);
        aft.AddPoint(x, z, 0);
        if (span)
            aft.AddPoint(x, 0, 0);
    }
    // With a ladder the pitch offset holds for the top and side views only; the aft view is
    // collected afresh at pitch 0.
    if (in.cutterLadder && in.pitch90) {
        result.Clear();
        aft.points.clear();
        model.CalcFootprint(head.x, head.y, head.z, 0, 0, 0, 0, 1.0, 1, result);
        for (std::size_t i = 0; i < result.footprints.size(); ++i) {
            double x, y, z;
            result.GetFootPrint(static_cast<int>(i), x, y, z);
            aft.AddPoint(RoundToDecimals(x, kSnapDecimals), RoundToDecimals(z, kSnapDecimals), 0);
        }
    }

    CShapeList list;
    AddShape(list, Hull(top), 0);
    AddShape(list, ladderTop, 0);
    AddShape(list, Hull(side), 1);
    AddShape(list, ladderSide, 1);
    AddShape(list, Hull(aft), 2);
    return list;
}

}  // namespace Zel::Objects
