// The sensor systems: echo sounders, reference stations, USBL, motion sensors.
#include "views/core/ReportSections.h"

namespace Zel::Views::report {

void Sections::SingleBeamPrinter(const sSysEntry& e)
{
    if (!Any(recSingleBeam)) {
        Undefined();
        w.DrawRule();
        return;
    }
    const sP2Block* b = subblockfields::FindByKeys(doc.items, recSingleBeam, e.SystemKey(0), e.SystemKey(1), -1);
    if (!b)
        return;
    const auto c = ReadRecord<Codecs::TransducerRecord>(*b);
    const std::string L = LengthUnit(), deg = Symbol(3);
    const auto yesNo = [&](std::int32_t v) { return std::string(v != 0 ? "Yes" : "No"); };
    const std::uint8_t* nodeBytes = doc.GetNodeBlock(c.nodeId);
    const auto node = nodeBytes ? std::optional(Codecs::VariableNode::Read({nodeBytes, Codecs::VariableNode::kSize}))
                                : std::nullopt;
    if (e.SystemType() == 35) {
        const std::int32_t nodeId = node ? node->nodeId : 0;
        w.PrintLabelValue("Object location", node ? doc.GetOwnerObjectName(node->objectId2) : "Undefined", 3);
        w.PrintLabelValue("'At' node", doc.GetNodeName(nodeId), 3);
        if (const sP2Block* n = subblockfields::FindByKeys(doc.items, recVariableNode, nodeId, -1, -1))
            VariableNodePrinter(n, {}, 3, true);
        return;
    }
    w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(c.name))), 1);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%1d", c.channel);
    w.PrintLabelValue("Echosounder reference number", buf, 5);
    if (node) {
        const std::string ownerName = doc.GetOwnerObjectName(node->objectId2);
        w.PrintLabelValue("Object", ownerName.empty() ? "Undefined" : ownerName, 5);
        const std::string nodeName = Shown(node->name);
        w.PrintLabelValue("Transducer", nodeName.empty() ? "Undefined" : nodeName, 5);
        // Offsets are lengths: the length format, not the angle format.
        w.PrintLabelValueUnit("Transducer offset X", Len(node->offset[0]), L, 5);
        w.PrintLabelValueUnit("Transducer offset Y", Len(node->offset[1]), L, 5);
        w.PrintLabelValueUnit("Transducer offset Z", Len(node->offset[2]), L, 5);
        w.PrintLabelValueUnit("A-priori SD", Len(node->sd[2]), L, 5);
    } else {
        w.PrintLabelValue("Object", "Undefined", 5);
    }
    w.PrintLabelValueUnit("Roll offset", Ang(c.roll), deg, 5);
    w.PrintLabelValueUnit("Pitch offset", Ang(c.pitch), deg, 5);
    w.DrawRule();
    const auto u = c.unit;
    const std::string velocityUnit = GetUnitDisplayAbbreviation(u, false, doc.units) + "/s";
    const std::string slot = Shown(c.slot);
    if (!slot.empty()) {
        w.DrawRule();
        w.PrintLabelValue("Slot", slot, 5);
    }
    w.DrawRule();
    SdLines(AccuracyAt(*b, Codecs::TransducerRecord::kAccuracyOffset), u, 1,
            c.usedVelocity * GetDisplayUnitFactor(u, doc.units));
    w.DrawRule();
    const auto speed = [&](float v) { return FitNumber(Formats::Fixed(v, f.speed), 7); };
    w.PrintLabelValueUnit("Propagation velocity used", speed(c.usedVelocity), velocityUnit, 5);
    // The calibrated velocity is its own field, not the velocity used.
    w.PrintLabelValueUnit("Calibrated propagation velocity", speed(c.calibratedVelocity), velocityUnit, 5);
    w.DrawRule();
    const auto draft = c.draftCorrection;
    std::snprintf(buf, sizeof buf, "Manually specified (%.2f)", static_cast<double>(c.manualDraft));
    w.PrintLabelValue("Draft Correction",
                      draft == 0 ? "Not Corrected" : draft == 1 ? "Derived from node offsets" : draft == 3 ? buf : "", 5);
    // The footprint flags, shown under their earlier meaning.
    w.PrintLabelValue("Unit is roll stabilized", yesNo(c.footprintBelowCopy), 5);
    w.PrintLabelValue("Unit is pitch stabilized", yesNo(c.footprintBelow), 5);
    w.PrintLabelValue("Unit is heave compensated", yesNo(c.heaveCompensated), 5);
    w.PrintLabelValue("Beam angle width applied", yesNo(c.footprintException), 5);
    w.PrintLabelValueUnit("Beam angle width", FitNumber(Ang(c.beamWidth), 7), deg, 5);
    static const char* kModes[] = {"Depths normally processed", "Depths require no re-processing",
                                   "Depths require no re-processing (superimpose squat)"};
    const auto mode = c.reprocessing;
    w.PrintLabelValue("Processing Mode", mode >= 0 && mode <= 2 ? kModes[mode] : "", 5);
    w.DrawRule();
}

void Sections::ReferenceStations()
{
    Each(recReferenceStation, [&](const sP2Block& b, int index) {
        const auto r = ReadRecord<Codecs::ReferenceStationRecord>(b);
        w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(Shown(r.name))), 1);
        const sP2Block* datum = subblockfields::FindByKeys(doc.items, recDatum, r.datumId, -1, -1);
        w.PrintLabelValue("DCS datum",
                          datum ? doc.GetDatumText(ReadRecord<geodetic::DatumRecord>(*datum).id, recDatum, 1) : "Undefined", 5);
        DmsLine("Latitude of correction source", r.latitude);
        DmsLine("Longitude of correction source", r.longitude);
        w.PrintLabelValueUnit("Spheroidal height", Crd(r.height), LengthUnit(), 5);
        w.PrintLabelValueUnit("Geoid-ellipsoid separation", Crd(r.separation), LengthUnit(), 5);
        const std::string model = Shown(r.geoidModel);
        if (!model.empty())
            w.PrintLabelValue("Geoidal model", model, 5);
        w.PrintLabelValueUnit("A-priori SD", Len(r.sd), Symbol(0), 5);
        subblockfields::ForEachBlock(doc.items, recReferenceStationAdmin, [&](const sP2Block& cb, int) {
            const auto c = ReadRecord<Codecs::ReferenceStationAdminRecord>(cb);
            if (c.stationId != r.stationId)
                return;
            const std::string op = Shown(c.systemOperator), name = Shown(c.componentName);
            if (op.empty() || name.empty())
                return;
            w.PrintLabelValue("DCS system operator", op, 5);
            w.PrintLabelValue("DCS component name", name, 5);
            const std::string description = Shown(c.description);
            if (!description.empty())
                w.PrintLabelValue("DCS component description", description, 5);
        });
        w.DrawRule();
        w.EndBlock(index == 0);
    });
}

void Sections::VariableNodeOffsets(std::int32_t nodeId)
{
    const sP2Block* b = subblockfields::FindByKeys(doc.items, recVariableNode, nodeId, -1, -1);
    if (!b)
        return;
    const auto n = ReadRecord<Codecs::VariableNode>(*b);
    const std::string L = LengthUnit();
    w.PrintLabelValueUnit("X  (Stbd = Positive):", Len(n.offset[0]), L, 5);
    w.PrintLabelValueUnit("Y  (Bow = Positive):", Len(n.offset[1]), L, 5);
    w.PrintLabelValueUnit("Z  (Up = Positive):", Len(n.offset[2]), L, 5);
    w.PrintLabelValueUnit("A-priori SD", Len(n.sd[2]), L, 5);
}

void Sections::UsblPrinter(const sSysEntry& e)
{
    if (!Any(recUsblSystem)) {
        Undefined();
        w.DrawRule();
        return;
    }
    const auto k1 = e.SystemKey(0), k2 = e.SystemKey(1);
    const sP2Block* db = subblockfields::FindByKeys(doc.items, recUsblSystem, k1, k2, -1);
    const sP2Block* pb = subblockfields::FindByKeys(doc.items, recUsblPositioning, k1, k2, -1);
    const sP2Block* q = subblockfields::FindByKeys(doc.items, recUsblQuality, k1, k2, -1);
    using System = Codecs::UsblSystemRecord;
    const auto d = ReadRecordOr<System>(db);
    const auto p = ReadRecordOr<Codecs::UsblTransducerRecord>(pb);
    const std::string deg = Symbol(3);
    if (db) {
        w.DrawTextAt(TrimRightBlanks(e.Name()), 1);
        const std::string owner = doc.GetOwnerObjectName(d.objectId);
        w.PrintLabelValue("Object", owner.empty() ? "Undefined" : owner, 5);
        w.PrintLabelValue("USBL system reference number", std::to_string(d.number), 5);
        w.PrintLabelValue("Quality indicator type", doc.GetQualityIndicatorName(d.qualityIndicator), 5);
        w.PrintLabelValue("Measurement units X,Y,Z", GetUnitDisplayName(p.unit, false, doc.units), 5);
        w.PrintLabelValue("Sign convention for Z-axis data",
                          d.zSign == 0 ? "Positive upward (height)" : d.zSign == 1 ? "Positive downward (depth)" : "Undefined",
                          5);
        const auto vru = [](std::int32_t v) {
            v &= System::kCorrectionKindMask;
            return std::string(v == 0 ? "None" : v == 1 ? "Raw VRU" : v == 2 ? "Corrected VRU" : "Undefined");
        };
        w.PrintLabelValue("Roll alignment", vru(d.rollCorrections), 5);
        w.PrintLabelValue("Pitch alignment", vru(d.pitchCorrections), 5);
        const auto h = d.headingCorrections & System::kCorrectionKindMask;
        w.PrintLabelValue("Horizontal alignment",
                          h == 0 ? "None" : h == 1 ? "Raw gyro" : h == 2 ? "Corrected gyro" : h == 8 ? "Computation setting" : "Undefined",
                          5);
        w.PrintLabelValue("Turn around delays", d.delaysApplied != 0 ? "Corrected" : "Not corrected", 5);
        w.PrintLabelValue("Velocity of propagation", d.velocityCalibrated != 0 ? "Calibrated" : "Assumed", 5);
        w.PrintLabelValue("Reduction to ship's reference point",
                          YesNo(d.referenceNode == doc.GetReferenceNodeId(d.objectId)), 5);
        if (d.referenceNode > 0 && d.referenceNode != p.transducerNode)
            w.PrintLabelValue("Reference node", doc.GetNodeName(d.referenceNode), 5);
        if (p.transducerNode > 0)
            w.PrintLabelValue("Transducer", doc.GetNodeName(p.transducerNode), 5);
    }
    if (pb) {
        VariableNodeOffsets(p.transducerNode);
        w.PrintLabelValue("Transducer alignment",
                          (d.headingCorrections & System::kNotAppliedFlag) != 0 ? "Not corrected" : "Corrected", 5);
        // Alignment offsets are angles.
        w.PrintLabelValueUnit("Roll alignment offset", Ang(p.rollOffset), deg, 5);
        w.PrintLabelValueUnit("Pitch alignment offset", Ang(p.pitchOffset), deg, 5);
        w.PrintLabelValueUnit("Heading alignment offset", Ang(p.headingOffset), deg, 5);
        const auto sign = [&](std::int32_t v, const char* zero, const char* one) {
            return std::string(v == 0 ? zero : v == 1 ? one : "Undefined");
        };
        w.PrintLabelValue("Sign convention roll offset",
                          sign(d.rollOffsetNegated, "Positive heeling to starboard", "Positive heeling to port"), 5);
        w.PrintLabelValue("Sign convention pitch offset",
                          sign(d.pitchOffsetNegated, "Positive bow up", "Positive bow down"), 5);
        w.PrintLabelValue("Sign convention heading offset",
                          sign(d.headingOffsetNegated, "Positive to starboard", "Positive to port"), 5);
        w.DrawRule();
        const auto code = p.unit;
        w.PrintLabelValue("Velocity measurement units", GetUnitDisplayNamePerSecond(code, false, doc.units), 5);
        const std::string perSecond = GetUnitAbbreviationPerSecond(code, false, doc.units);
        w.PrintLabelValueUnit("Assumed velocity of propagation", Formats::Fixed(p.usedVelocity, f.speed), perSecond, 5);
        w.PrintLabelValueUnit("Calibrated velocity of propagation", Formats::Fixed(p.calibratedVelocity, f.speed),
                              perSecond, 5);
        w.PrintLabelValueUnit("Turn around delay", Formats::Fixed(p.turnAroundDelay, f.speed), Symbol(9), 5);
        w.DrawRule();
        // The user-defined unit (14) stands for the survey unit.
        std::string u = GetUnitDisplayAbbreviation(code, false, doc.units);
        if (u == doc.units.GetUnitAbbr(14))
            u = LengthUnit();
        if (p.sdKind == Codecs::UsblTransducerRecord::kSdHorizontalVertical) {
            w.PrintLabelValueUnit("SD horizontally", Len(p.sdHorizontalOrAngle), u, 5);
            w.PrintLabelValueUnit("SD vertically", Len(p.sdVerticalOrRange), u, 5);
        } else if (p.sdKind == Codecs::UsblTransducerRecord::kSdAngleRange) {
            w.PrintLabelValueUnit("SD range", Len(p.sdVerticalOrRange), u, 5);
            w.PrintLabelValueUnit("SD angle", Ang(p.sdHorizontalOrAngle), deg, 5);
        }
        w.PrintLabelValueUnit("SD roll offset", Ang(p.sdRollOffset), deg, 5);
        w.PrintLabelValueUnit("SD pitch offset", Ang(p.sdPitchOffset), deg, 5);
        w.PrintLabelValueUnit("SD heading offset", Ang(p.sdHeadingOffset), deg, 5);
    }
    if (q) {
        const std::string text = Shown(ReadRecord<Codecs::UsblQualityRecord>(*q).description);
        if (!text.empty()) {
            w.DrawTextAt("Description of quality indicator type", 1);
            w.DrawTextAt(text, 1);
        }
    }
    w.DrawRule();
}

void Sections::UsblTargets(const sSysEntry& e)
{
    const bool current = Any(recUsbl);
    int printed = 0;
    subblockfields::ForEachBlock(doc.items, current ? 260 : 128, [&](const sP2Block& b, int) {
        const UsblTarget t = ReadUsblTarget(b);
        if (t.objectId != e.SystemKey(0) || t.number != e.SystemKey(1))
            return;
        if (const sP2Block* v = subblockfields::FindByKeys(doc.items, recVariableNode, t.node, -1, -1)) {
            const auto node = ReadRecord<Codecs::VariableNode>(*v);
            w.PrintLabelValue(Shown(node.name), doc.GetOwnerObjectName(node.objectId2), 5);
        } else if (const sP2Block* fx = subblockfields::FindByKeys(doc.items, recFixedNode, t.node, -1, -1)) {
            w.DrawTextAt(ReadRecord<geodetic::FixedNodeRecord>(*fx).name, 1);
        } else {
            return;
        }
        ++printed;
        const std::string slot2 = Shown(t.slot2);
        if (!slot2.empty())
            w.PrintRightLabelValueUnit("Slot 2", slot2, "", false);
        if (e.GetInt32(48) > 0)
            w.PrintLabelValueUnit("Slot 1", Shown(t.slot1), "", 3);
    });
    w.DrawRule();
    if (printed == 0) {
        Undefined();
        w.DrawRule();
    }
}

void Sections::MotionSensorPrinter(const sSysEntry& e)
{
    if (!Any(recMotionSensor)) {
        Undefined();
        w.DrawRule();
        return;
    }
    const sP2Block* b = subblockfields::FindByKeys(doc.items, recMotionSensor, e.SystemKey(0), e.SystemKey(1), -1);
    if (!b) {
        w.DrawRule();
        return;
    }
    const auto m = ReadRecord<Codecs::MotionSensorRecord>(*b);
    w.DrawTextAt(TrimRightBlanks(e.Name()), 1);
    const std::string owner = doc.GetOwnerObjectName(m.objectId);
    w.PrintLabelValue("Object", owner.empty() ? "Undefined" : owner, 5);
    const sP2Block* node = m.nodeId >= 1 ? subblockfields::FindByKeys(doc.items, recVariableNode, m.nodeId, -1,
                                                                      -1) : nullptr;
    if (m.nodeId < 1)
        w.PrintLabelValue("Location on object", "Center of gravity", 5);
    else if (node)
        w.PrintLabelValue("Location on object (Lever arm) ", NodeName(*node), 5);
    w.PrintLabelValue("PRH sensor reference number", std::to_string(m.number), 5);
    const auto pick = [](std::int32_t v, std::initializer_list<std::pair<std::int32_t, const char*>> table) {
        for (const auto& [code, text] : table)
            if (code == v)
                return std::string(text);
        return std::string("Undefined");
    };
    w.PrintLabelValue("Rotation convention pitch", pick(m.pitchConvention, {{0, "Positive bow up"}, {1, "Positive bow down"}}),
                      5);
    w.PrintLabelValue("Rotation convention roll",
                      pick(m.rollConvention, {{0, "Positive heeling to starboard"}, {1, "Positive heeling to port"}}), 5);
    w.PrintLabelValue("Angular variable measured",
                      pick(m.rotationSequence, {{0, "HPR (roll first)"}, {1, "HRP (pitch first)"}, {2, "RPH (roll last)"},
                                   {3, "PRH (pitch last)"}, {9, "Sine of angles"}}),
                      5);
    w.PrintLabelValue("Angular measurement units",
                      pick(m.rotationUnit, {{3, "Degrees"}, {4, "Grads"}, {5, "Radians"}, {9, "Other"}}), 5);
    w.PrintLabelValue("Sign convention heave", pick(m.heaveSign, {{0, "Positive upwards"}, {1, "Positive downwards"}}), 5);
    w.PrintLabelValue("Measurement unit heave",
                      pick(m.heaveUnit, {{0, "Meters"}, {1, "Feet"}, {9, "Other"}, {25, "Survey Unit"}}), 5);
    w.PrintLabelValueUnit("Conversion factor to degrees decimal", D15(m.rotationFactor), "", 5);
    w.PrintLabelValueUnit("Conversion factor to metres", D15(m.heaveFactor), "", 5);
    w.PrintLabelValue("Quality indicator type pitch and roll", doc.GetQualityIndicatorName(m.qualityRollPitch), 5);
    w.PrintLabelValue("Quality indicator type heave", doc.GetQualityIndicatorName(m.qualityHeave), 5);
    const std::string quality = Shown(m.description);
    w.PrintLabelValue("Description of quality indicator type", quality, 5);
    if (node)
        VariableNodeOffsets(m.nodeId);
    const auto hu = m.heaveUnit, au = m.rotationUnit;
    const std::string H = hu == 0 ? Symbol(0) : hu == 1 ? Symbol(1) : hu == 9 ? doc.units.GetUnitAbbr(14) : "";
    const std::string A = au == 4 ? Symbol(4) : au == 9 ? doc.units.GetUnitAbbr(14) : Symbol(3);
    w.PrintLabelValueUnit("(C-O) pitch offset", Ang(m.pitchOffset), A, 5);
    w.PrintLabelValueUnit("(C-O) roll offset", Ang(m.rollOffset), A, 5);
    w.PrintLabelValueUnit("(C-O) heave offset", Len(m.heaveOffset), H, 5);
    w.PrintLabelValueUnit("Heave time delay", Len(m.heaveDelay), Symbol(8), 5);
    if (node && HasNonZeroOffsets(node->Bytes()))
        w.PrintLabelValueUnit("Heave filter length", Len(m.heaveFilterLength), Symbol(8), 5);
    w.PrintLabelValueUnit("SD roll and pitch", Ang(m.sdRollPitch), A, 5);
    w.PrintLabelValueUnit("SD heave (fixed)", Len(m.sdHeaveFixed), H, 5);
    w.PrintLabelValueUnit("SD heave (variable)", Len(m.sdHeaveVariable * 100.0), "%", 5);
    w.PrintLabelValueUnit("SD roll offset", Ang(m.sdRollOffset), A, 5);
    w.PrintLabelValueUnit("SD pitch offset", Ang(m.sdPitchOffset), A, 5);
    w.PrintLabelValueUnit("SD heave offset", Len(m.sdHeaveOffset), H, 5);
    const std::string slot = Shown(m.slot);
    if (!slot.empty()) {
        w.DrawTextAt("Slot", 1);
        w.DrawTextAt(slot, 1);
    }
    if (!quality.empty()) {
        w.DrawTextAt("Description of quality indicator type", 1);
        w.DrawTextAt(quality, 1);
    }
    w.DrawRule();
}

void Sections::SlotLines(std::int32_t slots, const std::string& slot1, const std::string& slot2)
{
    if (slots > 1)
        w.PrintRightLabelValueUnit("Slot 2", Shown(slot2), "", false);
    if (slots >= 1)
        w.PrintLabelValueUnit("Slot 1", Shown(slot1), "", 3);
}

void Sections::ConnectedObservations(const sSysEntry& e)
{
    const auto slots = e.GetInt32(48);
    Each(recObservation, [&](const sP2Block& b, int) {
        const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(b);
        if (o.systemId != e.SystemId())
            return;
        const sSysEntry* system = doc.FindSystemEntry(o.systemId);
        w.PrintLabelValue(TrimRightBlanks(TrimLeftBlanks(Shown(o.name))),
                          GetObservationTypeName(o.type, false, system ? system->SystemType() : 0), 5);
        SlotLines(slots, o.slot1, o.slot2);
    });
    w.DrawRule();
}

void Sections::ConnectedNodes(const sSysEntry& e)
{
    std::vector<std::int32_t> nodes;
    Each(recObservation, [&](const sP2Block& b, int) {
        const auto o = ReadRecord<Codecs::ObservationDefinitionRecord>(b);
        if (o.systemId != e.SystemId())
            return;
        for (const auto id : {o.node, o.toNode, o.link}) {
            if (id > 0 && std::find(nodes.begin(), nodes.end(), id) == nodes.end() &&
                (subblockfields::FindByKeys(doc.items, recFixedNode, id, -1,
                 -1) || subblockfields::FindByKeys(doc.items, recVariableNode, id, -1, -1)))
                nodes.push_back(id);
        }
    });
    if (nodes.empty()) {
        Undefined();
        w.DrawRule();
        return;
    }
    const bool corrections = Any(Codecs::InstrumentCorrectionRecord::kId),
               antennas = Any(Codecs::GnssHeightRecord::kId);
    for (const auto id : nodes) {
        if (const sP2Block* fx = subblockfields::FindByKeys(doc.items, recFixedNode, id, -1, -1)) {
            w.DrawTextAt(TrimRightBlanks(TrimLeftBlanks(ReadRecord<geodetic::FixedNodeRecord>(*fx).name)), 1);
        } else if (const sP2Block* v = subblockfields::FindByKeys(doc.items, recVariableNode, id, -1, -1)) {
            const auto node = ReadRecord<Codecs::VariableNode>(*v);
            w.PrintLabelValue(TrimRightBlanks(TrimLeftBlanks(Shown(node.name))),
                              doc.GetOwnerObjectName(node.objectId2), 5);
        }
        if (corrections) {
            if (const sP2Block* c = subblockfields::FindByKeys(doc.items, Codecs::InstrumentCorrectionRecord::kId, id,
                                                         e.SystemId(), -1)) {
                const auto r = ReadRecord<Codecs::InstrumentCorrectionRecord>(*c);
                w.PrintLabelValueUnit("Instrument correction", FitNumber(Len(r.correction), kValueWidth), "", 5);
                if (!r.description.empty())
                    w.PrintLabelValue("Instrument description", Shown(r.description), 5);
            } else {
                w.PrintLabelValue("Instrument correction", "Undefined", 5);
            }
        }
        if (antennas)
            if (const sP2Block* a = subblockfields::FindByKeys(doc.items, Codecs::GnssHeightRecord::kId, id,
                                                         e.SystemId(), -1)) {
                const auto r = ReadRecord<Codecs::GnssHeightRecord>(*a);
                w.PrintLabelValue("Node identifier", TrimRightBlanks(TrimLeftBlanks(doc.GetNodeName(r.nodeId))), 5);
                w.PrintLabelValueUnit("Ellipsoidal height of antenna", Crd(r.antennaHeight), LengthUnit(), 5);
                if (!r.source.empty())
                    w.PrintLabelValue("Description of source of value", Shown(r.source), 5);
            }
    }
    w.DrawRule();
}

}  // namespace Zel::Views::report
