/*
 * Builds the rows of fixed and variable nodes from their records. A fixed node's kind decides
 * between grid and geographical coordinates, its projection name is searched among the template's
 * blocks, and its height rows come from HeightReferenceRows. A variable node gets its owner's name
 * through the item queries and takes in the rows of NodeOffsetTable, which itself goes through
 * OffsetTable. Titles, forms and report texts are set on the row added last, so each such call
 * must directly follow the row it belongs to.
 */
#include "views/records/NodeRows.h"

#include "database/codecs/HeaderRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "document/SubBlockFields.h"
#include "document/UnitContext.h"
#include "views/records/GeodeticRows.h"
#include "views/records/HeightRows.h"
#include "views/records/RecordRead.h"
#include "views/records/RowText.h"

namespace Zel::Views {

namespace geodetic = Zel::geo2::codecs;

namespace {

constexpr const char* kNodeName = "Node name";

}  // namespace

RecordTable FixedNodeTable(const RecordSources& sources, const sP2Block& n, bool ecef)
{
    RecordTable t;
    const auto node = ReadRecord<geodetic::FixedNodeRecord>(n);
    const std::string unit = sources.unitContext.GetUnitAbbreviation(false);
    t.Text(kNodeName, node.name);
    t.rows.back().title = true;
    t.ReportText(TrimRightBlanks(TrimLeftBlanks(node.name)));
    // Kinds 1 and 9 show easting and northing; every other kind is shown as latitude and
    // longitude.
    const bool grid = node.kind == 1 || node.kind == 9;
    t.Text("Coordinate type", grid ? "Projection Grid Coordinates" : "Geographical Coordinates", RowShown::PaneOnly);
    // A local grid names the projection of a grid node of kind 1, else the template's projection.
    std::optional<std::string> named;
    const sP2Block* localGrid = subblockfields::FirstOfType(sources.model.items, recLocalGrid);
    const sP2Block* projection = subblockfields::FirstOfType(sources.model.items, recProjection);
    // A local grid of kind 0 does not count, so a kind 1 node then falls through to the
    // projection's name. A kind 9 node takes the projection's name even when a local grid exists.
    // With neither, `named` stays empty.
    if (node.kind == 1 && localGrid && ReadRecord<geodetic::LocalGridHeader>(*localGrid).kind != 0)
        named = ReadRecord<geodetic::LocalGridHeader>(*localGrid).name;
    else if (grid && projection)
        named = ReadRecord<geodetic::ProjectionHeader>(*projection).name;
    // Without a name the row is for the pane only, and the check below keeps the empty optional
    // from being read for the report text.
    t.Text("Projection name", named ? *named : "Not Applicable", named ? RowShown::Both : RowShown::PaneOnly);
    if (named)
        t.ReportText(TrimRightBlanks(*named));
    if (grid) {
        t.Number("Easting", node.easting, RowForm::Coordinate, unit);
        t.Number("Northing", node.northing, RowForm::Coordinate, unit);
    } else {
        t.Dms("Latitude", node.latitude);
        // Replaces the form that Dms gave the row, so the coordinates follow the geographical
        // format setting of the views' rows.
        t.rows.back().form = RowForm::GeoFormatDms;
        t.Dms("Longitude", node.longitude);
        t.rows.back().form = RowForm::GeoFormatDms;
    }
    t.Number("Height", node.height, RowForm::Coordinate, unit);
    const auto& heights = node.heights;
    // The horizontal datum below the separator comes from the same lookup, so the two rows have to
    // change together.
    t.Text("Node datum", sources.texts.GetDatumText(heights.datum, 204, 0));
    t.Separator();
    t.Text("Horizontal datum", sources.texts.GetDatumText(heights.datum, 204, 0));
    t.Number("Station height", node.stationHeight, RowForm::Coordinate, unit);
    t.Number("Instrument height", node.instrumentHeight, RowForm::Coordinate, unit);
    HeightReferenceRows(t, sources.texts, heights, 204, unit, RowShown::Both);
    t.Rule();
    if (ecef) {
        // The rows are written even when the conversion fails; the point's zeros then appear as
        // coordinates.
        const EcefPoint point = FixedNodeEcef(sources, &n);
        t.Text("Computation datum", sources.texts.GetDatumText(point.datum, 204, 0));
        t.Number("ECEF X", point.x, RowForm::Coordinate, unit);
        t.Number("ECEF Y", point.y, RowForm::Coordinate, unit);
        t.Number("ECEF Z", point.z, RowForm::Coordinate, unit);
        t.Rule(RowShown::ReportOnly);
    }
    return t;
}

RecordTable VariableNodeTable(const RecordSources& sources, const Codecs::VariableNode& n, const std::string& suffix,
                              bool withObject)
{
    RecordTable t;
    const std::string name = Shown(n.name);
    // With a shown name "Bow " and suffix "GPS", the report's title reads "Bow - GPS", while the
    // pane's row keeps the name's blank and reads "Bow  - GPS".
    const std::string tail = suffix.empty() ? std::string() : " - " + suffix;
    t.Text(kNodeName, TrimRightBlanks(TrimLeftBlanks(name)) + tail, RowShown::ReportOnly);
    t.rows.back().title = true;
    const std::string owner = sources.queries.GetOwnerObjectName(n.objectId2);
    t.Text("Object location", owner, withObject ? RowShown::Both : RowShown::PaneOnly);
    const std::string shownOwner = TrimRightBlanks(TrimLeftBlanks(owner));
    // An owner that is empty or all blanks reads "Undefined" in the report only; the pane shows
    // the owner's text as it was found.
    t.ReportText(shownOwner.empty() ? "Undefined" : shownOwner);
    t.Text(kNodeName, name + tail, RowShown::PaneOnly);
    const RecordTable offsets = NodeOffsetTable(sources.unitContext, n);
    t.rows.insert(t.rows.end(), offsets.rows.begin(), offsets.rows.end());
    t.Rule(RowShown::ReportOnly);
    return t;
}

RecordTable NodeOffsetTable(const UnitContext& unitContext, const Codecs::VariableNode& n)
{
    // Of the node's SDs only the third is handed on, and it fills the single "A-priori SD" row.
    return OffsetTable(unitContext, {n.offset[0], n.offset[1], n.offset[2]}, n.sd[2]);
}

RecordTable OffsetTable(const UnitContext& unitContext, const std::array<float, 3>& offsets, std::optional<float> sd)
{
    RecordTable t;
    const std::string unit = unitContext.GetUnitAbbreviation(false);
    t.Number("X  (Stbd = Positive):", offsets[0], RowForm::Length, unit);
    t.Number("Y  (Bow = Positive):", offsets[1], RowForm::Length, unit);
    t.Number("Z  (Up = Positive):", offsets[2], RowForm::Length, unit);
    const char* label = "A-priori SD";
    // An SD of 0 is still a value and prints as a number; only an absent one gives the text.
    if (sd)
        t.Number(label, *sd, RowForm::Length, unit);
    else
        t.Text(label, "Undefined");
    return t;
}

}  // namespace Zel::Views
