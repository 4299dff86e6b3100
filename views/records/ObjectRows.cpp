/*
 * Builds the rows of a survey object and, separately, those of a gun array. ObjectTable asks a
 * finder for the object's sub-blocks by type and writes a section such as the bundle or the head
 * model only when its block is there. Head model cells, guns and depth sensors are instead
 * collected from the whole template by matching ids, into ordered maps that fix their order and
 * drop duplicates. The number of squat table entries is handed in by the caller; SquatTableEntries
 * counts them for one item. Squat sizes are converted from metres, while the other lengths are
 * written as the records hold them.
 */
#include "views/records/ObjectRows.h"

#include <cmath>
#include <map>

#include "database/codecs/DredgeRecords.h"
#include "database/codecs/ObjectRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "document/SubBlockFields.h"
#include "document/ItemQueries.h"
#include "document/TemplateModel.h"
#include "foundation/misc/ColorPalettes.h"
#include "foundation/text/NumberEntry.h"
#include "foundation/text/StringFunctions.h"
#include "views/records/RecordRead.h"
#include "views/records/RowText.h"

namespace Zel::Views {

namespace {

// Pads to three places with leading blanks: 7 becomes "  7". A longer number such as 1234 keeps
// all its digits.
std::string Count3(std::int32_t v) { return FormatString("%3d", v); }

// The pane shows the bare number and the report the padded one, so counts line up there.
void CountRow(RecordTable& t, const std::string& label, std::int32_t v)
{
    t.Text(label, std::to_string(v));
    t.ReportText(Count3(v));
}

void SquatRows(RecordTable& t, const Zel::SurveyUnits& units, const sP2Block* squatBlock, const sP2Block* table,
               int entries, const std::string& unit)
{
    const auto squat = ReadRecordOr<Codecs::SquatParameters>(squatBlock);
    // Without a block the method counts as 0, so the table still gets one row, "Not Defined",
    // before the return below.
    const auto model = squatBlock ? squat.method : 0;
    static const char* kModels[] = {"Froude (Dutch RWS Method)", "Barras (Dutch Navy Method)",
                                    "Polynomial (Second Order)", "Speed versus Squat (Table)"};
    // The last two digits select the model, and 100 or more adds a squat table: method 101 is
    // Froude with a table, method 1 is Froude without. A remainder outside 1 to 4, as from 0 or
    // 100, reads "Not Defined" and must not index the array.
    const auto m = model % 100;
    t.Text("Squat model", m >= 1 && m <= 4 ? kModels[m - 1] : "Not Defined");
    if (!squatBlock)
        return;
    // The parameters of the method as its page shows them: sizes kept in metres, the
    // Froude draught as two thirds of the nominal one.
    const auto length = [&](double metres) { return units.MetersToUnits(metres); };
    // Twelve decimals of a float record show the value typed, not its binary neighbour.
    const auto Typed = [](float v) { return Zel::SingleAsTyped(v); };
    // Tests the remainder, so methods 101 and 102 show these sizes as well.
    if (m == 1 || m == 2) {
        t.Number("Width on water line (B0)", length(squat.B0), RowForm::Length, unit);
        t.Number("Length on water line (L0)", length(squat.L0), RowForm::Length, unit);
        // A Froude record with T = 6 shows a nominal draft of 1.5 * 6 = 9 metres, converted to the
        // unit; a Barras record with the same T shows 6.
        t.Number("Nominal draft", length(m == 1 ? 1.5 * squat.T : squat.T), RowForm::Length, unit);
        if (m == 1) {
            t.Number("Shape factor (Kv)", Typed(squat.KvOrX1), RowForm::Decimals12);
            // This one field is the Froude scaling factor, the block coefficient or coefficient X2
            // depending on the method, so its label must follow the method.
            t.Number("Froude scaling factor (Kf)", Typed(squat.KfOrCbOrX2), RowForm::Decimals12);
            // Written only for plain method 1 and a positive factor; with method 101 the squat
            // table rows further down are written instead.
            if (model < 100 && squat.conversionFactor > 0)
                t.Number("Revolution conversion factor", length(Typed(squat.conversionFactor)), RowForm::Decimals12);
        } else {
            t.Number("Block coefficient", Typed(squat.KfOrCbOrX2), RowForm::Decimals12);
        }
    }
    // Compares the whole method, so 103 is named as the polynomial but shows the table rows
    // instead of the coefficients.
    if (model == 3) {
        t.Number("Coefficient X1", Typed(squat.KvOrX1), RowForm::Decimals12);
        t.Number("Coefficient X2", Typed(squat.KfOrCbOrX2), RowForm::Decimals12);
    }
    if (model >= 100) {
        // The kind is read from the one table block handed in and stands for the whole table;
        // without a block it is 0 and reads "Not Defined".
        const auto kind = table ? ReadRecord<Codecs::SquatTableEntry>(*table).kind : 0;
        t.Text("Squat table", kind == 1   ? "Conversion from Revolution to Speed"
                              : kind == 2 ? "Interpolate between speed and squat"
                                          : "Not Defined");
        t.Text("Number of entries", std::to_string(entries));
    }
}

// The head model's cells of an object: the header's counts and lengths, the included
// cells and the volume they hold (each cell one cell length by one cell length).
void HeadModelRows(RecordTable& t, const TemplateModel& model, const sP2Block& headerBlock, const std::string& unit)
{
    const auto h = ReadRecord<Codecs::HeadModelHeader>(headerBlock);
    std::map<std::pair<std::int32_t, std::int32_t>, Codecs::HeadModelCell> cells;
    subblockfields::ForEachBlock(model.items, recHeadModelCell, [&](const sP2Block& b, int) {
        const auto c = ReadRecord<Codecs::HeadModelCell>(b);
        if (c.objectId == h.objectId)
            cells.emplace(std::pair{c.row, c.column}, c);
    });
    // The map keeps the first record of each row and column, so a repeated cell is counted once.
    // Only status 0 counts as included, and cells outside the header's grid are skipped, which
    // keeps the included count within rows times columns.
    int included = 0;
    double heights = 0;
    for (const auto& [at, c] : cells)
        if (c.status == 0 && at.first >= 0 && at.first < h.rows && at.second >= 0 && at.second < h.columns) {
            ++included;
            // Absolute heights are added, so cells above and below zero do not cancel: z values of
            // -2 and 3 add up to 5.
            heights += std::fabs(c.z);
        }
    // The cast makes the product a double before it is multiplied by the summed heights. Cells of
    // 0.5 by 0.5 have an area of 0.25, and heights adding up to 8 give a volume of 2.
    const double area = static_cast<double>(h.cellLengthStarboard) * h.cellLengthForward;
    t.Rule();
    t.Text("Dredge head model", Shown(h.description));
    t.Text("Number of columns (width)", std::to_string(h.columns));
    t.Text("Number of rows (length)", std::to_string(h.rows));
    t.Number("Cell length starboard", h.cellLengthStarboard, RowForm::Length, unit);
    t.Number("Cell length forward", h.cellLengthForward, RowForm::Length, unit);
    // Between the centres of the outer cells, as the model page defines them.
    const auto overall = [](float cell, std::int32_t n) { return n > 1 ? cell * (n - 1) : cell; };
    // Five columns of 0.5 span four steps between centres, so the width is 2.0 and not 2.5. With a
    // single column there is no such distance, and the cell length itself is shown.
    t.Number("Overall width (outer cell centres)", overall(h.cellLengthStarboard, h.columns), RowForm::Length, unit);
    t.Number("Overall length (outer cell centres)", overall(h.cellLengthForward, h.rows), RowForm::Length, unit);
    t.Number("Height offset", h.heightOffset, RowForm::Length, unit);
    t.Text("Included cells", FormatString("%d of %d", included, h.rows * h.columns));
    t.Number("Volume", area * heights, RowForm::Length, unit + "\u00b3");
}

}  // namespace

// Counts only the first unbroken run of squat table blocks: table, table, other, table gives 2.
// The count is 0 when the item has no blocks.
int SquatTableEntries(const sItemData& item)
{
    int entries = 0;
    bool counting = false;
    if (item.blocks)
        for (const sP2Block& b : *item.blocks) {
            if (b.type == recSquatTable) {
                counting = true;
                ++entries;
            } else if (counting) {
                break;
            }
        }
    return entries;
}

// Any number not listed, 0 included, is named "Vessel".
std::string ObjectTypeName(std::int32_t type)
{
    switch (type) {
    case 1: return "Streamer";
    case 2: return "Gun Array";
    case 3: return "Towed Object";
    case 10: return "Survey Vessel";
    case 11: return "ROV, AUV, Towhead";
    case 12: return "Dredging Tool";
    case 13: return "Pipe Bundle";
    case 14: return "Towed Fish";
    case 15: return "Link Tool";
    case 20: return "Benchmark";
    case 21: return "Anchor";
    case 101: return "Earth";
    case 102: return "Space";
    default: return "Vessel";
    }
}

// `find` must return null for a block the object lacks, since each section below tests for that.
// Without the object parameters block the result is an empty table, whatever other blocks exist.
RecordTable ObjectTable(const TemplateModel& model, const ObjectBlockFinder& find, int squatEntries,
                        const std::string& unit)
{
    RecordTable t;
    const sP2Block* ob = find(recObjectParameters);
    if (!ob)
        return t;
    const auto o = ReadRecord<Codecs::ObjectRecord>(*ob);
    const auto pane = RowShown::PaneOnly;
    // These rows down to the next rule are for the pane only, so the report's part of this table
    // begins with the squat model.
    t.Text("Object reference number", std::to_string(o.objectId), pane);
    t.Text("Object type", ObjectTypeName(o.type), pane);
    t.Text("Description of reference point", Shown(o.description), pane);
    // A block that is present but whose shown text is empty leaves no row, just as a missing block
    // does.
    const auto optionalText = [&](const std::string& legacy, const char* label) {
        const std::string text = Shown(legacy);
        if (!text.empty())
            t.Text(label, text, pane);
    };
    if (const sP2Block* b = find(recSteeredPoint))
        optionalText(ReadRecord<Codecs::ObjectText>(*b).text, "Description of steered point");
    if (const sP2Block* b = find(recNavigation))
        optionalText(ReadRecord<Codecs::ObjectText>(*b).text, "Onboard navigation systems");
    if (const sP2Block* b = find(recNavigationQuality))
        optionalText(ReadRecord<Codecs::ObjectQualityTypes>(*b).text, "Quality indicator types");
    t.Number("Height above draft reference", o.heightAboveDraftReference, RowForm::Length, unit, pane);
    t.Rule(pane);
    SquatRows(t, model.units, find(recSquatParameters), find(recSquatTable), squatEntries, unit);
    // Type 13, the pipe bundle, has neither the SD rows nor the latency; the rule is inside the
    // condition so that no empty section is left behind.
    if (o.type != 13) {
        t.Rule();
        t.Number("SD draft", o.sdDraft, RowForm::Length, unit);
        t.Number("SD squat", o.sdSquat, RowForm::Length, unit);
        t.Number("SD load", o.sdLoad, RowForm::Length, unit);
        t.Number("SD tide", o.sdTide, RowForm::Length, unit);
        t.Number("Time latency navigation", o.latency, RowForm::Seconds, "s");
    }
    if (const sP2Block* b = find(recObjectTimeCorrection)) {
        t.Rule(pane);
        const auto time = ReadRecord<Codecs::ObjectTimeCorrection>(*b);
        // RowForm::Seconds sets only how the number is written here; the value is in hours, as its
        // unit "h" says.
        t.Number("Time correction to GMT (UTC)", time.hoursToUtc, RowForm::Seconds, "h", pane);
        t.Number("Time correction to master vessel's time", time.secondsToMaster, RowForm::Seconds, "s", pane);
    }
    if (const sP2Block* b = find(recBundle)) {
        t.Rule();
        const auto bundle = ReadRecord<Codecs::BundleRecord>(*b);
        t.Number("Bundle Radius", bundle.radius, RowForm::Length, unit);
        // Only the radius is stored, so a radius of 0.6 gives a diameter of 1.2.
        t.Number("Bundle Diameter", 2 * bundle.radius, RowForm::Length, unit);
        t.Number("Length Before CRP", bundle.lengthBeforeCrp, RowForm::Length, unit);
        t.Number("Length After CRP", bundle.lengthAfterCrp, RowForm::Length, unit);
        t.Number("Paired Node Distance", bundle.pairedNodeDistance, RowForm::Length, unit);
        t.Text("Bundle Color", GetColorName(static_cast<unsigned>(bundle.colourIndex)));
        // Marks the place for the bundle's nodes right after its color; this function writes no
        // node rows itself.
        t.Hook(HookBundleNodes);
    }
    // The finder supplies the header, but the cells are searched in the whole template by the
    // header's object id.
    if (const sP2Block* h = find(recHeadModelHeader))
        HeadModelRows(t, model, *h, unit);
    t.Rule(pane);
    return t;
}

// `counts` must hold buoys, satellite receivers, network nodes and depth sensors in that order, as
// the labels are tied to the positions. The fourth is shown as given and is not compared with the
// depth sensors listed at the end.
RecordTable GunArrayTable(const ItemQueries& queries, const sP2Block& block, const std::array<std::int32_t, 4>& counts,
                          const std::string& unit, int lengthDecimals)
{
    RecordTable t;
    const auto array = ReadRecord<Codecs::GunArray>(block);
    const std::string towedBy = Trim(Shown(queries.GetOwnerObjectName(array.towingObjectId)));
    t.Text("Towed by", towedBy.empty() ? "Undefined" : towedBy);
    CountRow(t, "Number of buoys", counts[0]);
    CountRow(t, "Number of satellite receivers", counts[1]);
    CountRow(t, "Number of network nodes", counts[2]);
    CountRow(t, "Number of depth sensors", counts[3]);
    const sP2Block* towBlock =
        subblockfields::FindByKeys(queries.items, recGunArrayGeometry, array.towingObjectId, array.arrayId, -1);
    // Without the geometry block the table ends after the counts; guns and depth sensors are left
    // out too, even if the template has them.
    if (!towBlock)
        return t;
    const auto tow = ReadRecord<Codecs::GunArrayParameters>(*towBlock);
    static const char* kOffsets[] = {"Offset A to towpoint on towing body",
                                     "Offset B to towpoint on towing body",
                                     "Offset Z to towpoint on towing body",
                                     "Offset A to towpoint in sea",
                                     "Offset B to towpoint in sea",
                                     "Offset Z to towpoint in sea",
                                     "Local offset A to CGA",
                                     "Local offset B to CGA"};
    // Runs parallel to kOffsets, so a new offset needs its label at the same index and a higher
    // loop bound.
    const float offsets[] = {tow.towPointVessel[0], tow.towPointVessel[1], tow.towPointVessel[2], tow.towPointSea[0],
                             tow.towPointSea[1],    tow.towPointSea[2],    tow.centreOffset[0],   tow.centreOffset[1]};
    for (std::size_t i = 0; i < 8; ++i)
        t.Number(kOffsets[i], offsets[i], RowForm::Length, unit);
    static const char* kPressureUnits[] = {"kgf/cm2", "lbs/in2", "bar"};
    static const char* kVolumeUnits[] = {"cm3", "in3"};
    // An unknown pressure unit leaves the unit blank, while volume and depth units fall back to
    // cm3 and meters for any value other than 1. The range check comes first because the value
    // indexes the array.
    const char* pressureUnit = tow.pressureUnit >= 0 && tow.pressureUnit <= 2 ? kPressureUnits[tow.pressureUnit] : "";
    const char* volumeUnit = tow.volumeUnit == 1 ? kVolumeUnits[1] : kVolumeUnits[0];
    t.Rule();
    t.Fixed("Working pressure", tow.pressure, 2, pressureUnit);
    // Its two decimals in the report too (a Fixed row there is only as wide as its decimals).
    t.ReportForm(RowForm::RightText);
    // Replaces the report's text on the pressure row, so it has to come before the next row is
    // added; 137.5 is written as "137.50".
    t.ReportText(FormatString("%.2f", tow.pressure));
    t.Text("Volume unit", volumeUnit);
    t.Text("Depth unit", tow.depthUnit == 1 ? "Feet" : "Meters");
    // Several lengths share one text row below, so they are formatted here with the caller's
    // decimals: with 2, a length of 1.5 becomes "1.50".
    const auto length = [&](double v) { return FormatString("%.*f", lengthDecimals, v); };
    std::map<std::int32_t, Codecs::GunDefinition> guns;
    subblockfields::ForEachBlock(queries.items, recGunDefinition, [&](const sP2Block& b, int) {
        const auto g = ReadRecord<Codecs::GunDefinition>(b);
        if (g.towingObjectId == array.towingObjectId && g.arrayId == array.arrayId)
            guns.emplace(g.gunNumber, g);
    });
    t.Rule();
    // Counts distinct gun numbers, since a second definition with the same number in this array is
    // not stored. The rows follow in ascending gun number, whatever the order of the blocks.
    CountRow(t, "Number of guns", static_cast<std::int32_t>(guns.size()));
    for (const auto& [number, g] : guns)
        t.Text(FormatString("Gun %d", number),
               FormatString("X %s, Y %s, Z %s %s, volume %d %s", length(g.x).c_str(), length(g.y).c_str(),
                            length(g.z).c_str(), unit.c_str(), g.volume, volumeUnit));
    std::map<std::int32_t, Codecs::DepthSensorDefinition> sensors;
    subblockfields::ForEachBlock(queries.items, recGunArrayDepthSensor, [&](const sP2Block& b, int) {
        const auto s = ReadRecord<Codecs::DepthSensorDefinition>(b);
        if (s.towingObjectId == array.towingObjectId && s.arrayId == array.arrayId)
            sensors.emplace(s.sensorNumber, s);
    });
    // Sensors are ordered and deduplicated by number like the guns. The serial number and its
    // comma appear only when one is stored, so a row without it starts directly at "X".
    for (const auto& [number, s] : sensors)
        t.Text(FormatString("Depth sensor %d", number),
               (s.serialNumber.empty() ? std::string() : "serial " + Shown(s.serialNumber) + ", ") +
                   FormatString("X %s, Y %s %s, depth correction %s %s", length(s.x).c_str(), length(s.y).c_str(),
                                unit.c_str(), length(s.depthCorrection).c_str(), unit.c_str()));
    return t;
}

}  // namespace Zel::Views
