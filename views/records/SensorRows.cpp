/*
 * Turns the records of a motion sensor, an ARPA radar and a USBL system into row tables shared by
 * the pane and the report. Each builder appends rows in display order and marks the ones that only
 * one view shows, so a row that the views place differently is added twice. ReportText and
 * ReportUnit change the report's side of the row added just before, which ties them to that
 * position. Codes become names through small inline lists, and hooks mark where the views insert
 * the node rows.
 */
#include "views/records/SensorRows.h"

#include <initializer_list>
#include <utility>

#include "database/codecs/MotionRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Units.h"
#include "document/SubBlockFields.h"
#include "document/ItemQueries.h"
#include "document/UnitContext.h"
#include "views/records/RecordRead.h"

namespace Zel::Views {

namespace {

using Names = std::initializer_list<std::pair<std::int32_t, const char*>>;

// The name of `code`; nullptr for a code without one.
const char* NameOf(std::int32_t code, Names names)
{
    // A linear search; the first pair with the code wins. The returned pointer is one of the
    // string literals named in the list, so it outlives the list itself.
    for (const auto& [c, name] : names)
        if (c == code)
            return name;
    return nullptr;
}

// A row of the code's name; a code without one reads `pane` and `report`.
void CodeRow(RecordTable& t, const char* label, std::int32_t code, Names names, const char* pane, const char* report)
{
    const char* name = NameOf(code, names);
    // The row is added with the pane's wording, then the report's wording is set on that same row.
    // Heave sign 5, for example, reads "Other" in the pane and "Undefined" in the report.
    t.Text(label, name ? name : pane);
    if (!name)
        t.ReportText(report);
}

std::string YesNo(bool v) { return v ? "Yes" : "No"; }

}  // namespace

// The node block looked up near the start is used twice, for the location row and for the heave
// filter length further down. The unit codes are likewise used first for the names and factors and
// later to choose the labels of the offsets and SDs, so a new unit code needs an entry in both
// places.
RecordTable MotionSensorTable(const ItemQueries& queries, const Codecs::MotionSensorRecord& m)
{
    RecordTable t;
    const auto symbol = [&](std::int32_t code) { return GetUnitDisplayAbbreviation(code, false, queries.units); };
    const std::string owner = queries.GetOwnerObjectName(m.objectId);
    t.Text("Object", owner);
    if (owner.empty())
        t.ReportText("Undefined");
    const sP2Block* node =
        m.nodeId >= 1 ? subblockfields::FindByKeys(queries.items, recVariableNode, m.nodeId, -1, -1) : nullptr;
    // A node id below 1 means the center of gravity. An id of 1 or more whose block is not found
    // adds no location row at all.
    if (m.nodeId < 1)
        t.Text("Location on object", "Center of gravity", RowShown::ReportOnly);
    else if (node)
        t.Text("Location on object (Lever arm) ", NodeName(*node), RowShown::ReportOnly);
    t.Text("PRH sensor reference number", std::to_string(m.number));
    CodeRow(t, "Rotation convention pitch", m.pitchConvention, {{0, "Positive bow up"}, {1, "Positive bow down"}},
            "Other", "Undefined");
    CodeRow(t, "Rotation convention roll", m.rollConvention,
            {{0, "Positive heeling to starboard"}, {1, "Positive heeling to port"}}, "Other", "Undefined");
    CodeRow(t, "Angular variable measured", m.rotationSequence,
            {{0, "HPR (roll first)"},
             {1, "HRP (pitch first)"},
             {2, "RPH (roll last)"},
             {3, "PRH (pitch last)"},
             {9, "Sine of angles"}},
            "Other", "Undefined");
    // Code 9 is "Other" in both views.
    const std::int32_t angleUnit = m.rotationUnit, heaveUnit = m.heaveUnit;
    CodeRow(t, "Angular measurement units", angleUnit, {{3, "Degrees"}, {4, "Grads"}, {5, "Radians"}}, "Other",
            angleUnit == 9 ? "Other" : "Undefined");
    CodeRow(t, "Sign convention heave", m.heaveSign, {{0, "Positive upwards"}, {1, "Positive downwards"}}, "Other",
            "Undefined");
    CodeRow(t, "Measurement unit heave", heaveUnit, {{0, "Meters"}, {1, "Feet"}, {25, "Survey Unit"}}, "Other",
            heaveUnit == 9 ? "Other" : "Undefined");
    // The report prints the stored factor; the pane shows it only for "Other", the one unit whose
    // factor is typed.
    const auto factor = [&t](const char* label, double value, bool typed) {
        // With unit code 9 one row serves both views. Otherwise the views need different texts, so
        // two rows with the same label are added: for degrees (3) the pane reads "N/A" and the
        // report prints the stored number.
        if (typed) {
            t.Number(label, value, RowForm::Decimals15);
            return;
        }
        t.Text(label, "N/A", RowShown::PaneOnly);
        t.Number(label, value, RowForm::Decimals15, "", RowShown::ReportOnly);
    };
    factor("Conversion factor to degrees decimal", m.rotationFactor, angleUnit == 9);
    factor("Conversion factor to metres", m.heaveFactor, heaveUnit == 9);
    t.Text("Quality indicator type pitch and roll", UnitContext::GetQualityIndicatorName(m.qualityRollPitch));
    t.Text("Quality indicator type heave", UnitContext::GetQualityIndicatorName(m.qualityHeave));
    const std::string quality = Shown(m.description);
    const char* qualityLabel = "Description of quality indicator type";
    t.Text(qualityLabel, quality);
    const std::string slot = Shown(m.slot);
    const char* slotLabel = "Slot";
    // The slot is placed here for the pane; the report gets it after the SDs, through TextBelow.
    if (!slot.empty()) {
        t.Separator();
        t.Text(slotLabel, slot, RowShown::PaneOnly);
    }
    t.Hook(motionSensorNode);
    t.Separator();
    // The offsets and their standard deviations are stored in the sensor's units: both views label them so,
    // the survey unit by its own abbreviation.
    const std::string heave = heaveUnit == 0 || heaveUnit == 1 ? symbol(heaveUnit)
                              : heaveUnit == 25                ? GetUnitDisplayAbbreviation(25, true, queries.units)
                              : heaveUnit == 9                 ? queries.units.GetUnitAbbr(14)
                                                               : std::string();
    // A heave code outside the list above leaves the unit empty, whereas the angle label falls
    // back to degrees: rotation code 7 is labelled in degrees, 4 and 5 by their own symbol, 9 by
    // the abbreviation of unit 14.
    const std::string degrees = symbol(3);
    const std::string paneAngle = angleUnit == 4 || angleUnit == 5 ? symbol(angleUnit)
                                  : angleUnit == 9                 ? queries.units.GetUnitAbbr(14)
                                                                   : degrees;
    const std::string& reportAngle = paneAngle;
    // The pane writes the roll offset before the pitch offset, the report after it.
    const char* rollLabel = "(C-O) roll offset";
    t.Number(rollLabel, m.rollOffset, RowForm::Angle, paneAngle, RowShown::PaneOnly);
    t.Number("(C-O) pitch offset", m.pitchOffset, RowForm::Angle, paneAngle);
    t.ReportUnit(reportAngle);
    t.Number(rollLabel, m.rollOffset, RowForm::Angle, reportAngle, RowShown::ReportOnly);
    t.Number("(C-O) heave offset", m.heaveOffset, RowForm::Length, heave);
    t.Separator();
    const std::string seconds = symbol(8);
    t.Number("Heave time delay", m.heaveDelay, RowForm::Length, seconds);
    // A filter length counts on a node with offsets only.
    const char* filterLabel = "Heave filter length";
    // With the sensor at the center of gravity node is null, so the pane reads "N/A" and the
    // report has no filter row. The same holds for a node that HasNonZeroOffsets turns down.
    if (node && HasNonZeroOffsets(node->Bytes()))
        t.Number(filterLabel, m.heaveFilterLength, RowForm::Length, seconds);
    else
        t.Text(filterLabel, "N/A", RowShown::PaneOnly);
    t.Separator();
    const auto angle = [&](const char* label, double v) {
        t.Number(label, v, RowForm::Angle, paneAngle);
        t.ReportUnit(reportAngle);
    };
    angle("SD roll and pitch", m.sdRollPitch);
    t.Number("SD heave (fixed)", m.sdHeaveFixed, RowForm::Length, heave);
    // Stored as a fraction and shown as a percentage: 0.05 reads 5 %.
    t.Number("SD heave (variable)", m.sdHeaveVariable * 100.0, RowForm::Length, "%");
    angle("SD roll offset", m.sdRollOffset);
    angle("SD pitch offset", m.sdPitchOffset);
    t.Number("SD heave offset", m.sdHeaveOffset, RowForm::Length, heave);
    t.Separator();
    if (!slot.empty())
        t.TextBelow(slotLabel, slot, RowShown::ReportOnly);
    if (!quality.empty())
        t.TextBelow(qualityLabel, quality, RowShown::ReportOnly);
    return t;
}

// The orientation is added on either side of the hook, because the report shows it before the node
// and the pane after it. Object id 0 gives both rows, a negative id the pane's alone, and a
// positive id neither.
RecordTable ArpaTable(const ItemQueries& queries, const Codecs::ArpaRecord& a)
{
    RecordTable t;
    const std::string degrees = GetUnitDisplayAbbreviation(3, false, queries.units);
    t.Text("Object location", queries.GetOwnerObjectName(a.objectId), RowShown::ReportOnly);
    t.Text("'At' node", queries.GetNodeName(a.nodeId), RowShown::ReportOnly);
    const char* orientation = "Orientation";
    if (a.objectId == 0)
        t.Number(orientation, a.orientation, RowForm::Angle, degrees, RowShown::ReportOnly);
    t.Hook(kArpaNode);
    if (a.objectId <= 0) {
        t.Number(orientation, a.orientation, RowForm::Angle, degrees, RowShown::PaneOnly);
        t.Separator();
    }
    return t;
}

// A null block is allowed for all three arguments. Both records are read before the first row,
// since the halves cross over: the system half takes the unit and the transducer node from p, and
// the transducer half takes the alignment flag and the offset signs from d. The quality text is
// shown in the pane within the system half but closes the report even when the system record is
// missing.
RecordTable UsblTable(const RecordSources& sources, const sP2Block* system, const sP2Block* transducer,
                      const sP2Block* quality)
{
    using System = Codecs::UsblSystemRecord;
    using Transducer = Codecs::UsblTransducerRecord;
    RecordTable t;
    const auto d = ReadRecordOr<System>(system);
    const auto p = ReadRecordOr<Transducer>(transducer);
    const std::string degrees = GetUnitDisplayAbbreviation(3, false, sources.model.units);
    const char* qualityLabel = "Description of quality indicator type";
    const std::string qualityText = quality ? Shown(ReadRecord<Codecs::UsblQualityRecord>(*quality).description) : "";
    if (system) {
        const std::string owner = sources.queries.GetOwnerObjectName(d.objectId);
        t.Text("Object", owner);
        if (owner.empty())
            t.ReportText("Undefined");
        t.Text("USBL system reference number", std::to_string(d.number));
        t.Text("Quality indicator type", UnitContext::GetQualityIndicatorName(d.qualityIndicator));
        if (!qualityText.empty())
            t.Text(qualityLabel, qualityText, RowShown::PaneOnly);
        t.Separator();
        t.Text("Measurement units X,Y,Z", GetUnitDisplayName(p.unit, false, sources.model.units));
        CodeRow(t, "Sign convention for Z-axis data", d.zSign,
                {{0, "Positive upward (height)"}, {1, "Positive downward (depth)"}}, "Undefined", "Undefined");
        // A named list keeps its backing array alive as long as the variable, so the two rows
        // below can share it.
        const Names vru = {{0, "None"}, {1, "Raw VRU"}, {2, "Corrected VRU"}};
        // The mask leaves just the correction kind for the name lookup. The heading word is read
        // again in the transducer half, there for its not-applied flag.
        CodeRow(t, "Roll alignment", d.rollCorrections & System::kCorrectionKindMask, vru, "Undefined", "Undefined");
        CodeRow(t, "Pitch alignment", d.pitchCorrections & System::kCorrectionKindMask, vru, "Undefined", "Undefined");
        CodeRow(t, "Horizontal alignment", d.headingCorrections & System::kCorrectionKindMask,
                {{0, "None"}, {1, "Raw gyro"}, {2, "Corrected gyro"}, {8, "Computation setting"}}, "Undefined",
                "Undefined");
        t.Text("Turn around delays", d.delaysApplied != 0 ? "Corrected" : "Not corrected");
        t.Text("Velocity of propagation", d.velocityCalibrated != 0 ? "Calibrated" : "Assumed");
        t.Text("Reduction to ship's reference point",
               YesNo(d.referenceNode == sources.queries.GetReferenceNodeId(d.objectId)));
        t.Separator();
        // The report names a reference node apart from the transducer.
        const bool ownReference = d.referenceNode > 0 && d.referenceNode != p.transducerNode;
        // The pane answers yes or no for any id, while the report's row exists just when the node
        // is set and differs from the transducer's. With both ids at 12 the pane reads "Yes" and
        // the report has no row.
        t.Text("Reference node", YesNo(d.referenceNode >= 1), ownReference ? RowShown::Both : RowShown::PaneOnly);
        if (ownReference)
            t.ReportText(sources.queries.GetNodeName(d.referenceNode));
        t.Hook(usblReferenceNode);
        t.Separator();
        const bool hasTransducer = p.transducerNode > 0;
        t.Text("Transducer", YesNo(hasTransducer), hasTransducer ? RowShown::Both : RowShown::PaneOnly);
        if (hasTransducer)
            t.ReportText(sources.queries.GetNodeName(p.transducerNode));
    }
    // This half depends on the transducer record alone, so its rows appear even without a system
    // record; the alignment and sign rows then rest on what ReadRecordOr returned for it.
    if (transducer) {
        t.Hook(usblTransducerNode);
        t.Separator();
        t.Text("Transducer alignment",
               (d.headingCorrections & System::kNotAppliedFlag) != 0 ? "Not corrected" : "Corrected");
        t.Number("Roll alignment offset", p.rollOffset, RowForm::Angle, degrees);
        t.Number("Pitch alignment offset", p.pitchOffset, RowForm::Angle, degrees);
        t.Number("Heading alignment offset", p.headingOffset, RowForm::Angle, degrees);
        // A sign code other than 0 and 1 reads as 1 in the pane and "Undefined" in the report.
        const auto sign = [&](const char* label, std::int32_t code, const char* zero, const char* one) {
            CodeRow(t, label, code, {{0, zero}, {1, one}}, one, "Undefined");
        };
        sign("Sign convention roll offset", d.rollOffsetNegated, "Positive heeling to starboard",
             "Positive heeling to port");
        sign("Sign convention pitch offset", d.pitchOffsetNegated, "Positive bow up", "Positive bow down");
        sign("Sign convention heading offset", d.headingOffsetNegated, "Positive to starboard", "Positive to port");
        t.Rule();
        const auto code = p.unit;
        t.Text("Velocity measurement units", GetUnitDisplayNamePerSecond(code, false, sources.model.units));
        const std::string perSecond = GetUnitAbbreviationPerSecond(code, false, sources.model.units);
        t.Number("Assumed velocity of propagation", p.usedVelocity, RowForm::Speed, perSecond);
        t.Number("Calibrated velocity of propagation", p.calibratedVelocity, RowForm::Speed, perSecond);
        t.Number("Turn around delay", p.turnAroundDelay, RowForm::Speed,
                 GetUnitDisplayAbbreviation(9, false, sources.model.units));
        t.Rule();
        const auto sdType = p.sdKind;
        CodeRow(t, "SD type", sdType, {{1, "Horizontal, Vertical"}, {2, "Angle, Range"}}, "Undefined", "Undefined");
        // CodeRow adds its row for both views, so the row is narrowed afterwards. This has to stay
        // directly behind the CodeRow call, as back() is the row just added.
        t.rows.back().shown = RowShown::PaneOnly;
        // The user-defined unit (14) stands for the survey unit.
        std::string u = GetUnitDisplayAbbreviation(code, false, sources.model.units);
        if (u == sources.model.units.GetUnitAbbr(14))
            u = sources.unitContext.GetUnitAbbreviation(false);
        // The two SD fields change meaning with the kind: sdHorizontalOrAngle is a length with the
        // horizontal and vertical kind and an angle with the other. Read under the wrong kind, the
        // number would carry the wrong unit. A further kind adds neither pair.
        if (sdType == Transducer::kSdHorizontalVertical) {
            t.Number("SD horizontally", p.sdHorizontalOrAngle, RowForm::Length, u);
            t.Number("SD vertically", p.sdVerticalOrRange, RowForm::Length, u);
        } else if (sdType == Transducer::kSdAngleRange) {
            t.Number("SD range", p.sdVerticalOrRange, RowForm::Length, u);
            t.Number("SD angle", p.sdHorizontalOrAngle, RowForm::Angle, degrees);
        }
        t.Number("SD roll offset", p.sdRollOffset, RowForm::Angle, degrees);
        t.Number("SD pitch offset", p.sdPitchOffset, RowForm::Angle, degrees);
        t.Number("SD heading offset", p.sdHeadingOffset, RowForm::Angle, degrees);
        t.Separator();
    }
    if (!qualityText.empty())
        t.TextBelow(qualityLabel, qualityText, RowShown::ReportOnly);
    return t;
}

}  // namespace Zel::Views
