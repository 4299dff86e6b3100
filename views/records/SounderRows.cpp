/*
 * Builds the row tables of echosounders, side scans, sub-bottom profilers and ADCPs, with one
 * table per record that serves the pane and the report. AccuracyTable and VelocitySourceTable
 * produce partial tables that the sounder builders append to their own, either for both views or
 * once per view where the order differs. Nodes, owners and linked systems are resolved by id, and
 * a failed lookup ends in a blank, an "Undefined" or a missing row, depending on the builder.
 * ReportText, ReportForm and ReportFit adjust the row added just before them, so they must stay
 * next to it.
 */
#include "views/records/SounderRows.h"

#include <cstdio>
#include <optional>

#include "database/codecs/AccuracyRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/SideScanRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SubBottomRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/codesets/Units.h"
#include "document/SubBlockFields.h"
#include "document/ItemQueries.h"
#include "document/TemplateModel.h"
#include "document/UnitContext.h"
#include "views/records/RecordRead.h"
#include "views/records/RowText.h"

namespace Zel::Views {

// Walks the record's code and value pairs in stored order, so the rows follow the record and not
// the switch. The SD type decides which codes count: a pulse length with types 2 and 3, a beam
// range and angle with type 1, while the offsets and the sound velocity are shown with any type.
// The velocity has to be in the same length unit as the sampling length, because one is divided by
// the other.
RecordTable AccuracyTable(const UnitContext& unitContext, const Codecs::AccuracyRecord& accuracy, double soundVelocity,
                          std::int32_t unitCode, std::int32_t systemType)
{
    RecordTable table;
    // A velocity of zero or less counts as not given and is replaced by 1485 m/s in survey units.
    // The value is used only for the sampling frequency below.
    if (soundVelocity <= 0.0)
        soundVelocity = unitContext.units.MetersToUnits(1485.0);
    const auto t = accuracy.typeWord & Codecs::AccuracyRecord::kSdTypeMask;
    // The index is the type number, so the order has to match the comparisons with 1, 2 and 3 in
    // the switch.
    static const char* kTypes[] = {"Undefined", "Angle, Range", "Pulse, Sampling", "Pulse, Frequency"};
    // An unknown type: "Undefined" in the pane, nothing in the report.
    const char* typeLabel = "SD type";
    if (t <= 3) {
        table.Text(typeLabel, kTypes[t]);
    } else {
        table.Text(typeLabel, "Undefined", RowShown::PaneOnly);
        table.Text(typeLabel, "", RowShown::ReportOnly);
    }
    const auto symbol = [&](std::int32_t code) { return GetUnitDisplayAbbreviation(code, false, unitContext.units); };
    // Types 20 and 26 take the survey unit and ignore unitCode; MultibeamTable and
    // MultiTransducerTable pass these with a unit code of 0. SingleBeamTable passes type 1, so its
    // own unit applies.
    const std::string length =
        systemType == 20 || systemType == 26 ? unitContext.GetUnitAbbreviation(false) : symbol(unitCode);
    const std::string degrees = symbol(3);
    const auto angle = [&](const char* label, double v) { table.Number(label, v, RowForm::Angle, degrees); };
    for (std::size_t i = 0; i < Codecs::AccuracyRecord::kValues; ++i) {
        const double v = accuracy.values[i];
        switch (accuracy.codes[i]) {
        case 3:
            // Without a pulse in the SD type a stored pulse value is skipped. Where it is shown,
            // the report uses the length form instead of the speed form.
            if (t == 2 || t == 3) {
                table.Number("SD pulse length", v, RowForm::Speed, symbol(9));
                table.ReportForm(RowForm::Length);
            }
            break;
        case 4:
            // The one stored value is read in two ways. Type 2 shows it as a length; type 3 turns
            // it into a frequency, velocity / (2 × length), divided by 1000 for kHz: 1500 and 0.05
            // give 1500 × 0.0005 / 0.05 = 15 kHz. A stored zero shows 0 and avoids the division.
            if (t == 2)
                table.Number("SD sampling length", v, RowForm::Length, length);
            else if (t == 3)
                table.Number("SD sampling frequency", v != 0.0 ? soundVelocity * 0.0005 / v : 0.0, RowForm::Speed,
                             "kHz");
            break;
        case 6: table.Number("SD sound velocity", v, RowForm::Speed, length + "/s"); break;
        case 7:
            if (t == 1)
                table.Number("SD beam range", v, RowForm::Length, length);
            break;
        case 8:
            if (t == 1)
                angle("SD beam angle", v);
            break;
        case 10: angle("SD roll offset", v); break;
        case 11: angle("SD roll stabilization", v); break;
        case 13: angle("SD pitch offset", v); break;
        case 14: angle("SD pitch stabilization", v); break;
        case 16: angle("SD heading offset", v); break;
        // A heave compensation is a length.
        case 17: table.Number("SD heave compensation", v, RowForm::Length, length); break;
        default: break;
        }
    }
    return table;
}

namespace {

constexpr const char* kSlot = "Slot";

// The pane's closing rows of a sounder: its slot, then its SDs.
void PaneSlotAndAccuracy(RecordTable& t, const std::string& slot, const RecordTable& sds)
{
    if (!slot.empty()) {
        t.Separator();
        t.Text(kSlot, slot, RowShown::PaneOnly);
    }
    t.Separator();
    // The SDs are restricted to the pane here because the callers have already appended the same
    // table for the report.
    t.Append(sds, RowShown::PaneOnly);
    t.Separator();
}

}  // namespace

// Yields at most one row. A source outside 0 to 2 gives an empty table, so appending the result
// then adds no row. The unit text counts for source 1 alone.
RecordTable VelocitySourceTable(std::int32_t source, double given, const std::string& unit)
{
    RecordTable t;
    if (source == 0) {
        t.Text("Use sound velocity from unit", "Yes");
    } else if (source == 1) {
        t.Number("Use given sound velocity", given, RowForm::Speed, unit);
        t.ReportFit(7);
    } else if (source == 2) {
        t.Text("Use sound velocity from profile", "Yes");
    }
    return t;
}

// The report lists the offsets per transducer, while the pane lists them by angle, with TX and RX
// in one row when the setup is dual. Manufacturer, model and system arrive as finished texts. From
// the stabilization rows on, the views share everything but the minimum steering angle.
RecordTable MultibeamTable(const RecordSources& sources, const Codecs::MultibeamRecord& m,
                           const Codecs::AccuracyRecord& accuracy, const std::string& manufacturer,
                           const std::string& model, const std::string& system)
{
    RecordTable t;
    const std::string degrees = GetUnitDisplayAbbreviation(3, false, sources.model.units);
    const auto yesNo = [](bool v) { return std::string(v ? "Yes" : "No"); };
    const auto F = [](float v) { return static_cast<double>(v); };
    const bool dual = m.setup == Codecs::MultibeamRecord::kSeparateTxRx;
    t.Text("Manufacturer", manufacturer, RowShown::PaneOnly);
    t.Text("Model", model, RowShown::PaneOnly);
    t.Separator();
    t.Hook(kMultibeamNodes);
    t.Text("Description", TrimRightBlanks(system), RowShown::ReportOnly);
    // The owner is reached through the TX node: its block gives objectId2, which gives the name.
    // Either step can fail, and both failures read "Undefined".
    const sP2Block* tx = subblockfields::FindByKeys(sources.model.items, recVariableNode, m.txNode, -1, -1);
    const std::string owner =
        tx ? sources.queries.GetOwnerObjectName(ReadRecord<Codecs::VariableNode>(*tx).objectId2) : std::string();
    t.Text("Object", owner.empty() ? "Undefined" : owner, RowShown::ReportOnly);
    t.Text("Number of transducers", dual ? "Dual" : "Single", RowShown::ReportOnly);
    const char* heading = "Heading offset";
    const char* roll = "Roll offset";
    const char* pitch = "Pitch offset";
    struct Head {
        const char* label;
        std::int32_t node;
        float heading, roll, pitch;
    };
    const Head heads[] = {{"Transducer node TX", m.txNode, m.txHeading, m.txRoll, m.txPitch},
                          {"Transducer node RX", m.rxNode, m.rxHeading, m.rxRoll, m.rxPitch}};
    // The RX head is passed over for a single setup, so its node and angles are not shown even if
    // the record holds values.
    for (int k = 0; k < (dual ? 2 : 1); ++k) {
        const Head& h = heads[k];
        t.Text(h.label, sources.queries.GetNodeName(h.node), RowShown::ReportOnly);
        t.Number(heading, F(h.heading), RowForm::Angle, degrees, RowShown::ReportOnly);
        t.Number(roll, F(h.roll), RowForm::Angle, degrees, RowShown::ReportOnly);
        t.Number(pitch, F(h.pitch), RowForm::Angle, degrees, RowShown::ReportOnly);
    }
    t.Separator();
    if (dual) {
        // The pane's angles in its own number form, the two heads in one text.
        const auto pair = [&](const char* label, float txAngle, float rxAngle) {
            // The next two lines extend the row this call adds, reached through back(), with the
            // RX angle, so no other row may be added in between.
            t.Number(label, F(txAngle), RowForm::Angle, degrees, RowShown::PaneOnly);
            t.rows.back().second = F(rxAngle);
            t.rows.back().txRxPair = true;
        };
        pair(roll, m.txRoll, m.rxRoll);
        pair(pitch, m.txPitch, m.rxPitch);
        pair(heading, m.txHeading, m.rxHeading);
    } else {
        t.Number(roll, F(m.txRoll), RowForm::Angle, degrees, RowShown::PaneOnly);
        t.Number(pitch, F(m.txPitch), RowForm::Angle, degrees, RowShown::PaneOnly);
        t.Number(heading, F(m.txHeading), RowForm::Angle, degrees, RowShown::PaneOnly);
    }
    t.Rule();
    t.Text("Unit is roll stabilized", yesNo(m.rollStabilised != 0));
    t.Text("Unit is pitch stabilized", yesNo(m.pitchStabilised != 0));
    t.Text("Unit is heave compensated", yesNo(m.heaveCompensated != 0));
    // A minimum angle of 180 or more means no beam steering: 60 reads "Yes" and gives the pane a
    // row with the angle, 180 reads "No" with no such row.
    const bool steering = F(m.minSteering) < 180.0;
    t.Text("Beam steering (flat transducer)", yesNo(steering));
    if (steering)
        t.Number("Minimum steering angle", F(m.minSteering), RowForm::Angle, degrees, RowShown::PaneOnly);
    t.Number("Beam angle width along", F(m.beamAlong), RowForm::Angle, degrees);
    t.Number("Beam angle width across", F(m.beamAcross), RowForm::Angle, degrees);
    t.Text("Maximum number of beams per ping", std::to_string(m.maxBeams));
    t.Separator();
    // The given velocity is held in the survey unit per second (as the editor enters it): so
    // labelled in the pane and the report.
    t.Append(
        VelocitySourceTable(m.velocitySource, F(m.velocity), sources.unitContext.GetUnitAbbreviation(false) + "/s"),
        RowShown::Both);
    t.Rule();
    const std::string slot = Shown(m.slot);
    if (!slot.empty()) {
        t.Text(kSlot, slot);
        t.Rule();
    }
    t.Hook(kMultibeamCorrections);
    // The velocity unit does not count for a multibeam: its accuracies are in survey units.
    t.Append(AccuracyTable(sources.unitContext, accuracy, F(m.velocity), 0, 20), RowShown::Both);
    t.Separator();
    return t;
}

// Interleaves two layouts in one list: the report gets its slot and SDs before the stabilization
// rows, the pane gets them after the draft correction. The angle offsets, stabilization, beam
// width, velocity source and correction mode are shared.
RecordTable MultiTransducerTable(const RecordSources& sources, const Codecs::MultiTransducerRecord& m,
                                 const Codecs::AccuracyRecord& accuracy)
{
    RecordTable t;
    const std::string degrees = GetUnitDisplayAbbreviation(3, false, sources.model.units);
    const auto yesNo = [](std::int32_t v) { return std::string(v != 0 ? "Yes" : "No"); };
    // The object of the first transducer's node.
    std::string owner;
    bool first = true;
    subblockfields::ForEachBlock(sources.model.items, recTransducerNode, [&](const sP2Block& b, int) {
        const auto transducer = ReadRecord<Codecs::TransducerNodeRecord>(b);
        // The callback returns nothing that could end the walk, so the flag makes later matches
        // return at once. It is cleared before the node lookup: if the first transducer's node has
        // no block, the owner stays empty and later transducers are not tried.
        if (!first || transducer.systemId != m.systemId)
            return;
        first = false;
        if (const sP2Block* n =
                subblockfields::FindByKeys(sources.model.items, recVariableNode, transducer.node, -1, -1))
            owner = TrimRightBlanks(
                TrimLeftBlanks(sources.queries.GetOwnerObjectName(ReadRecord<Codecs::VariableNode>(*n).objectId2)));
    });
    t.Text("H9101 record   Multitransducer Echosounder definition", owner.empty() ? "Undefined" : owner,
           RowShown::ReportOnly);
    // The pane names the object of the record itself, where the report's title row above names the
    // owner of the first transducer's node; the two can differ.
    t.Text("Object location", sources.queries.GetOwnerObjectName(m.objectId), RowShown::PaneOnly);
    const char* maximum = "Maximum number of transducers";
    t.Text("Number of transducers", std::to_string(m.transducers), RowShown::ReportOnly);
    t.Text(maximum, std::to_string(m.transducers), RowShown::PaneOnly);
    t.Separator();
    t.Number("Heading offset", m.headingOffset, RowForm::Angle, degrees);
    t.Number("Roll offset", m.rollOffset, RowForm::Angle, degrees);
    t.Number("Pitch offset", m.pitchOffset, RowForm::Angle, degrees);
    const std::string slot = Shown(m.slot);
    const RecordTable sds = AccuracyTable(sources.unitContext, accuracy, m.velocity, 0, 26);
    t.Rule(RowShown::ReportOnly);
    if (!slot.empty()) {
        t.Text(kSlot, slot, RowShown::ReportOnly);
        t.Rule(RowShown::ReportOnly);
    }
    t.Append(sds, RowShown::ReportOnly);
    t.Rule(RowShown::ReportOnly);
    t.Text(maximum, std::to_string(m.transducers), RowShown::ReportOnly);
    t.Text("Unit is roll stabilized", yesNo(m.rollStabilised));
    t.Text("Unit is pitch stabilized", yesNo(m.pitchStabilised));
    t.Text("Unit is heave compensated", yesNo(m.heaveCompensated));
    t.Number("Beam angle width", m.beamWidth, RowForm::Angle, degrees);
    t.Text("Maximum number of beams per ping", "1", RowShown::PaneOnly);
    t.Append(VelocitySourceTable(m.velocitySource, m.velocity, sources.unitContext.GetUnitAbbreviation(false) + "/s"),
             RowShown::Both);
    // Code 3 has no manual draft field in this record: shown as manually specified without a value.
    const auto draft = m.draftCorrection;
    // Any code but 1 and 3 reads "Not Corrected" here, while SingleBeamTable leaves unknown codes
    // blank.
    t.Text("Draft Correction",
           draft == 1   ? "Derived from node offsets"
           : draft == 3 ? "Manually specified"
                        : "Not Corrected",
           RowShown::PaneOnly);
    PaneSlotAndAccuracy(t, slot, sds);
    t.Rule(RowShown::ReportOnly);
    t.Hook(kMultiTransducerNodes);
    const auto mode = m.bendingMode;
    t.Text("Correction Mode", mode == 0   ? "No Correction Applied"
                              : mode == 1 ? "Enabled - Absolute Input"
                              : mode == 2 ? "Enabled - Delta Input (Obs 1 - Obs 2)"
                                          : "Undefined");
    t.Rule(RowShown::ReportOnly);
    return t;
}

// The views order the same facts differently, so the velocities and the draft are lambdas called
// once per view: the report has them before the shared stabilization rows, the pane after the
// processing mode. The node's name and offsets come from its own block and are added for the
// report only.
RecordTable SingleBeamTable(const RecordSources& sources, const Codecs::TransducerRecord& c,
                            const Codecs::AccuracyRecord& accuracy)
{
    RecordTable t;
    const std::string unit = sources.unitContext.GetUnitAbbreviation(false);
    const std::string degrees = GetUnitDisplayAbbreviation(3, false, sources.model.units);
    const auto yesNo = [](std::int32_t v) { return std::string(v != 0 ? "Yes" : "No"); };
    char buf[64];
    std::snprintf(buf, sizeof buf, "%1d", c.channel);
    t.Text("Echosounder reference number", buf);
    t.Text("Echosounder description", Shown(c.name), RowShown::PaneOnly);
    // The block comes back as a bare pointer, so the length given to Read is taken from kSize and
    // the block must hold at least that many bytes. A null pointer leaves node empty, and the
    // report then shows an undefined object without transducer rows.
    const std::uint8_t* nodeBytes = sources.queries.GetNodeBlock(c.nodeId);
    const auto node =
        nodeBytes ? std::optional(Codecs::VariableNode::Read({nodeBytes, Codecs::VariableNode::kSize})) : std::nullopt;
    t.Hook(kTransducerNode);
    const char* objectLabel = "Object";
    if (node) {
        const std::string owner = sources.queries.GetOwnerObjectName(node->objectId2);
        t.Text(objectLabel, owner.empty() ? "Undefined" : owner, RowShown::ReportOnly);
        const std::string name = Shown(node->name);
        t.Text("Transducer", name.empty() ? "Undefined" : name, RowShown::ReportOnly);
        // Offsets are lengths: the length format, not the angle format.
        t.Number("Transducer offset X", node->offset[0], RowForm::Length, unit, RowShown::ReportOnly);
        t.Number("Transducer offset Y", node->offset[1], RowForm::Length, unit, RowShown::ReportOnly);
        t.Number("Transducer offset Z", node->offset[2], RowForm::Length, unit, RowShown::ReportOnly);
        t.Number("A-priori SD", node->sd[2], RowForm::Length, unit, RowShown::ReportOnly);
    } else {
        t.Text(objectLabel, "Undefined", RowShown::ReportOnly);
    }
    t.Separator();
    t.Number("Roll offset", c.roll, RowForm::Angle, degrees);
    t.Number("Pitch offset", c.pitch, RowForm::Angle, degrees);
    const auto u = c.unit;
    const std::string slot = Shown(c.slot);
    // The velocity is multiplied by the factor of its unit before it goes in; a product of zero or
    // less makes AccuracyTable fall back to 1485 m/s. The unit code goes along as well, since type
    // 1 labels the lengths by it.
    const RecordTable sds = AccuracyTable(sources.unitContext, accuracy,
                                          c.usedVelocity * GetDisplayUnitFactor(u, sources.model.units), u, 1);
    t.Rule(RowShown::ReportOnly);
    // The report's stabilisation block; the record gives the velocity itself, so the unit's own
    // velocity is used only when none is given.
    t.Text("Unit is roll stabilized", yesNo(c.footprintBelowCopy), RowShown::ReportOnly);
    t.Text("Unit is pitch stabilized", yesNo(c.footprintBelow), RowShown::ReportOnly);
    t.Text("Unit is heave compensated", yesNo(c.heaveCompensated), RowShown::ReportOnly);
    // The answer is the reverse of the test: a used velocity of 1500 reads "No", 0 reads "Yes".
    t.Text("Use sound velocity from unit", yesNo(c.usedVelocity > 0 ? 0 : 1), RowShown::ReportOnly);
    t.Number("Beam angle width", c.beamWidth, RowForm::Angle, degrees, RowShown::ReportOnly);
    t.Text("Velocity unit", GetUnitAbbreviationPerSecond(u, false, sources.model.units), RowShown::ReportOnly);
    if (!slot.empty()) {
        t.Rule(RowShown::ReportOnly);
        t.Text(kSlot, slot, RowShown::ReportOnly);
    }
    t.Rule(RowShown::ReportOnly);
    t.Append(sds, RowShown::ReportOnly);
    t.Rule(RowShown::ReportOnly);
    // The report puts "/s" behind the unit's display abbreviation, the pane takes the per-second
    // abbreviation as it comes. ReportFit acts on the latest row and is therefore called after
    // each of the two Number calls.
    const auto velocities = [&](RowShown shown) {
        const bool report = shown == RowShown::ReportOnly;
        const std::string perSecond = report ? GetUnitDisplayAbbreviation(u, false, sources.model.units) + "/s"
                                             : GetUnitAbbreviationPerSecond(u, false, sources.model.units);
        t.Number("Propagation velocity used", c.usedVelocity, RowForm::Speed, perSecond, shown);
        if (report)
            t.ReportFit(7);
        // The calibrated velocity is its own field, not the velocity used.
        t.Number("Calibrated propagation velocity", c.calibratedVelocity, RowForm::Speed, perSecond, shown);
        if (report)
            t.ReportFit(7);
    };
    const auto draft = [&](RowShown shown) {
        // The buffer is refilled on each call, though its text is used for code 3 alone: a draft
        // of 1.5 gives "Manually specified (1.50)". Codes other than 0, 1 and 3 give an empty
        // text.
        const auto d = c.draftCorrection;
        std::snprintf(buf, sizeof buf, "Manually specified (%.2f)", static_cast<double>(c.manualDraft));
        t.Text("Draft Correction",
               d == 0   ? "Not Corrected"
               : d == 1 ? "Derived from node offsets"
               : d == 3 ? buf
                        : "",
               shown);
    };
    velocities(RowShown::ReportOnly);
    t.Rule(RowShown::ReportOnly);
    draft(RowShown::ReportOnly);
    // The footprint flags, shown under their earlier meaning.
    t.Text("Unit is roll stabilized", yesNo(c.footprintBelowCopy));
    t.Text("Unit is pitch stabilized", yesNo(c.footprintBelow));
    t.Text("Unit is heave compensated", yesNo(c.heaveCompensated));
    t.Text("Beam angle width applied", yesNo(c.footprintException));
    t.Number("Beam angle width", c.beamWidth, RowForm::Angle, degrees);
    t.ReportFit(7);
    static const char* kModes[] = {"Depths normally processed", "Depths require no re-processing",
                                   "Depths require no re-processing (superimpose squat)"};
    const auto mode = c.reprocessing;
    // The range test guards the index into kModes; a mode outside 0 to 2 leaves the text blank.
    t.Text("Processing Mode", mode >= 0 && mode <= 2 ? kModes[mode] : "");
    t.Rule(RowShown::ReportOnly);
    velocities(RowShown::PaneOnly);
    t.Text("Velocity unit", GetUnitDisplayNamePerSecond(u, false, sources.model.units), RowShown::PaneOnly);
    draft(RowShown::PaneOnly);
    PaneSlotAndAccuracy(t, slot, sds);
    return t;
}

RecordTable SideScanTable(const RecordSources& sources, const Codecs::SideScanRecord& m,
                          const std::string& manufacturer, const std::string& model)
{
    RecordTable t;
    const auto named = [&](const char* label, const std::string& name) {
        t.Text(label, name);
        if (name.empty())
            t.ReportText("Undefined");
    };
    named("Manufacturer", manufacturer);
    named("Model", model);
    t.Separator();
    t.Text("Number of beams", std::to_string(m.maxBeams));
    t.Text("Number of channels", std::to_string(m.channels));
    t.Separator();
    std::string associated = "None (Stand Alone)";
    // Type 1 stands alone. For other types the name is reached in steps, from the multibeam id to
    // its record, on to its system id and the system entry; a step that fails leaves "Undefined".
    if (m.sidescanType != 1) {
        associated = "Undefined";
        if (const sP2Block* mb = subblockfields::FindByKeys(sources.model.items, recMultibeam, m.multibeam, -1, -1))
            if (const sSysEntry* e = sources.queries.FindSystemEntry(ReadRecord<Codecs::MultibeamRecord>(*mb).systemId))
                associated = e->Name();
    }
    t.Text("Associated multibeam system", associated);
    t.Text("Object location", sources.queries.GetOwnerObjectName(m.objectId));
    // Only sources 0 and 1 get a row here, whereas VelocitySourceTable also names source 2.
    if (m.velocitySource == 0)
        t.Text("Use sound velocity from unit", "Yes");
    else if (m.velocitySource == 1)
        t.Number("Use given sound velocity", m.velocity, RowForm::Speed,
                 sources.unitContext.GetUnitAbbreviation(false) + "/s");
    t.Rule();
    return t;
}

// The side text and the beam count are supplied by the caller and are not read from the channel
// record. The node name leads the report but closes the pane.
RecordTable SideScanChannelTable(const TemplateModel& model, const Codecs::SideScanChannelRecord& c,
                                 const std::string& side, std::int32_t beams)
{
    RecordTable t;
    const std::string degrees = GetUnitDisplayAbbreviation(3, false, model.units);
    const sP2Block* n = subblockfields::FindByKeys(model.items, recVariableNode, c.node, -1, -1);
    const char* nodeLabel = "Node name";
    const char* sideLabel = "Orientation";
    // Without the node block the report loses both the name and the orientation; the pane still
    // gets its orientation row further down.
    if (n) {
        t.Text(nodeLabel, NodeName(*n), RowShown::ReportOnly);
        t.Text(sideLabel, side, RowShown::ReportOnly);
    }
    t.Text("Sidescan Sonar Channel:", std::to_string(c.index), RowShown::ReportOnly);
    t.Text("Slot ID", std::to_string(c.slot));
    // One lambda covers both orders: the report lists roll, pitch, heading before the frequency,
    // the pane heading, roll, pitch after the beam angles.
    const auto offsets = [&](RowShown shown, bool headingFirst) {
        if (headingFirst)
            t.Number("Heading offset", c.heading, RowForm::Angle, degrees, shown);
        t.Number("Roll offset", c.roll, RowForm::Angle, degrees, shown);
        t.Number("Pitch offset", c.pitch, RowForm::Angle, degrees, shown);
        if (!headingFirst)
            t.Number("Heading offset", c.heading, RowForm::Angle, degrees, shown);
    };
    offsets(RowShown::ReportOnly, false);
    t.Number("Frequency", c.frequency, RowForm::Speed, "kHz");
    t.Text(sideLabel, side, RowShown::PaneOnly);
    t.Text("Number of beams", std::to_string(beams), RowShown::ReportOnly);
    t.Number("Horizontal beam width", c.horizontalBeam, RowForm::Angle, degrees);
    t.Number("Vertical beam width", c.verticalBeam, RowForm::Angle, degrees);
    t.Number("Vertical tilt angle", c.tilt, RowForm::Angle, degrees);
    t.Rule();
    offsets(RowShown::PaneOnly, true);
    t.Separator();
    if (n) {
        t.Text(nodeLabel, NodeName(*n), RowShown::PaneOnly);
        t.Separator();
    }
    return t;
}

RecordTable SubBottomTable(const ItemQueries& queries, const Codecs::ProfilerRecord& profiler)
{
    RecordTable t;
    t.Text("Number of channels", std::to_string(profiler.channels), RowShown::PaneOnly);
    t.Separator();
    t.Text("Object location", queries.GetOwnerObjectName(profiler.objectId));
    t.Separator();
    return t;
}

RecordTable SubBottomChannelTable(const TemplateModel& model, const Codecs::ProfilerChannelRecord& c)
{
    RecordTable t;
    // A channel whose node has no block loses the name row in both views and keeps the others.
    const sP2Block* n = subblockfields::FindByKeys(model.items, recVariableNode, c.nodeId, -1, -1);
    const char* nodeLabel = "Node name";
    if (n)
        t.Text(nodeLabel, NodeName(*n), RowShown::ReportOnly);
    t.Text("Sub Bottom Profiling Channel:", std::to_string(c.index), RowShown::ReportOnly);
    t.Text("Slot ID", Shown(c.slot));
    t.Separator();
    if (n) {
        t.Text(nodeLabel, NodeName(*n), RowShown::PaneOnly);
        t.Separator();
    }
    return t;
}

// The object is found through the ADCP's node and objectId2 of that node's block. Without the
// block the report's row stays with an empty text, not "Undefined" as in MultibeamTable; the pane
// has no object row.
RecordTable AdcpTable(const ItemQueries& queries, const Codecs::AdcpRecord& m)
{
    RecordTable t;
    const std::string degrees = GetUnitDisplayAbbreviation(3, false, queries.units);
    t.Separator();
    const sP2Block* variable = subblockfields::FindByKeys(queries.items, recVariableNode, m.nodeId, -1, -1);
    t.Text("Object location",
           variable ? queries.GetOwnerObjectName(ReadRecord<Codecs::VariableNode>(*variable).objectId2) : "",
           RowShown::ReportOnly);
    t.Hook(kAdcpNode);
    t.Separator();
    t.Number("Roll offset", m.roll, RowForm::Angle, degrees);
    t.Number("Pitch offset", m.pitch, RowForm::Angle, degrees);
    t.Number("Heading offset", m.heading, RowForm::Angle, degrees);
    t.Separator();
    t.Text("Maximum number of depth cells", std::to_string(m.maxCells));
    t.Rule();
    return t;
}

}  // namespace Zel::Views
