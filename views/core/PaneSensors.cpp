// The rows of echo sounders, USBL systems, motion sensors, positioning and pulse systems.
#include "views/core/PaneBuilder.h"

namespace Zel::Views::pane {

void Builder::SingleBeamRows()
{
    const std::string deg = GetUnitDisplayAbbreviation(3, false, doc.units);
    const auto yesNo = [](std::int32_t v) { return std::string(v != 0 ? "Yes" : "No"); };
    for (int n = 1;; ++n) {
        const sP2Block* b = subblockfields::Block(item, recSingleBeam, n);
        if (!b)
            break;
        const auto c = ReadRecord<Codecs::TransducerRecord>(*b);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%1d", c.channel);
        s.AddRow(buf, "Echosounder reference number");
        s.AddRow(Shown(c.name), "Echosounder description");
        if (const std::uint8_t* node = doc.GetNodeBlock(c.nodeId)) {
            s.AddSeparator();
            NodeRows(Codecs::VariableNode::Read({node, Codecs::VariableNode::kSize}).nodeId, {});
        }
        s.AddSeparator();
        s.AddRow(f.Angle(c.roll, deg), "Roll offset");
        s.AddRow(f.Angle(c.pitch, deg), "Pitch offset");
        // The footprint flags, shown under their earlier meaning.
        s.AddRow(yesNo(c.footprintBelowCopy), "Unit is roll stabilized");
        s.AddRow(yesNo(c.footprintBelow), "Unit is pitch stabilized");
        s.AddRow(yesNo(c.heaveCompensated), "Unit is heave compensated");
        s.AddRow(yesNo(c.footprintException), "Beam angle width applied");
        s.AddRow(f.Angle(c.beamWidth, deg), "Beam angle width");
        static const char* kModes[] = {"Depths normally processed", "Depths require no re-processing",
                                       "Depths require no re-processing (superimpose squat)"};
        const auto mode = c.reprocessing;
        s.AddRow(mode >= 0 && mode <= 2 ? kModes[mode] : "", "Processing Mode");
        const auto u = c.unit;
        const std::string perSecond = GetUnitAbbreviationPerSecond(u, false, doc.units);
        s.AddRow(f.Speed(c.usedVelocity, perSecond), "Propagation velocity used");
        s.AddRow(f.Speed(c.calibratedVelocity, perSecond), "Calibrated propagation velocity");
        s.AddRow(GetUnitDisplayNamePerSecond(u, false, doc.units), "Velocity unit");
        const auto draft = c.draftCorrection;
        std::snprintf(buf, sizeof buf, "Manually specified (%.2f)", static_cast<double>(c.manualDraft));
        s.AddRow(draft == 0 ? "Not Corrected" : draft == 1 ? "Derived from node offsets" : draft == 3 ? buf : "",
                 "Draft Correction");
        const std::string slot = Shown(c.slot);
        if (!slot.empty()) {
            s.AddSeparator();
            s.AddRow(slot, "Slot");
        }
        s.AddSeparator();
        EchoSounderSdRows(AccuracyAt(*b, Codecs::TransducerRecord::kAccuracyOffset),
                          c.usedVelocity * GetDisplayUnitFactor(u, doc.units), u, 1);
        s.AddSeparator();
    }
}

void Builder::UsblRows()
{
    const sP2Block* db = OwnBlock(item, recUsblSystem);
    const sP2Block* pb = OwnBlock(item, recUsblPositioning);
    if (!db || !pb)
        return;
    using System = Codecs::UsblSystemRecord;
    using Transducer = Codecs::UsblTransducerRecord;
    const auto d = ReadRecord<System>(*db);
    const auto p = ReadRecord<Transducer>(*pb);
    s.AddRow(doc.GetOwnerObjectName(d.objectId), "Object");
    s.AddRow(Int(d.number), "USBL system reference number");
    s.AddRow(doc.GetQualityIndicatorName(d.qualityIndicator), "Quality indicator type");
    if (const sP2Block* q = OwnBlock(item, recUsblQuality)) {
        const std::string text = Shown(ReadRecord<Codecs::UsblQualityRecord>(*q).description);
        if (!text.empty())
            s.AddRow(text, "Description of quality indicator type");
    }
    s.AddSeparator();
    const auto unitCode = p.unit;
    s.AddRow(GetUnitDisplayName(unitCode, false, doc.units), "Measurement units X,Y,Z");
    s.AddRow(d.zSign == 0 ? "Positive upward (height)" : d.zSign == 1 ? "Positive downward (depth)" : "Undefined",
             "Sign convention for Z-axis data");
    const auto vru = [](std::int32_t v) {
        v &= System::kCorrectionKindMask;
        return std::string(v == 0 ? "None" : v == 1 ? "Raw VRU" : v == 2 ? "Corrected VRU" : "Undefined");
    };
    s.AddRow(vru(d.rollCorrections), "Roll alignment");
    s.AddRow(vru(d.pitchCorrections), "Pitch alignment");
    const auto h = d.headingCorrections & System::kCorrectionKindMask;
    s.AddRow(h == 0 ? "None" : h == 1 ? "Raw gyro" : h == 2 ? "Corrected gyro" : h == 8 ? "Computation setting" : "Undefined",
             "Horizontal alignment");
    s.AddRow(d.delaysApplied != 0 ? "Corrected" : "Not corrected", "Turn around delays");
    s.AddRow(d.velocityCalibrated != 0 ? "Calibrated" : "Assumed", "Velocity of propagation");
    s.AddRow(d.referenceNode == doc.GetReferenceNodeId(d.objectId) ? "Yes" : "No", "Reduction to ship's reference point");
    s.AddSeparator();
    s.AddRow(d.referenceNode >= 1 ? "Yes" : "No", "Reference node");
    if (d.referenceNode >= 1 && d.referenceNode != p.transducerNode)
        NodeRows(d.referenceNode, {});
    s.AddSeparator();
    s.AddRow(p.transducerNode > 0 ? "Yes" : "No", "Transducer");
    if (p.transducerNode >= 1)
        NodeRows(p.transducerNode, {});
    s.AddSeparator();
    s.AddRow((d.headingCorrections & System::kNotAppliedFlag) != 0 ? "Not corrected" : "Corrected",
             "Transducer alignment");
    s.AddRow(f.Angle(p.rollOffset, Degrees()), "Roll alignment offset");
    s.AddRow(f.Angle(p.pitchOffset, Degrees()), "Pitch alignment offset");
    s.AddRow(f.Angle(p.headingOffset, Degrees()), "Heading alignment offset");
    s.AddRow(d.rollOffsetNegated == 0 ? "Positive heeling to starboard" : "Positive heeling to port",
             "Sign convention roll offset");
    s.AddRow(d.pitchOffsetNegated == 0 ? "Positive bow up" : "Positive bow down", "Sign convention pitch offset");
    s.AddRow(d.headingOffsetNegated == 0 ? "Positive to starboard" : "Positive to port", "Sign convention heading offset");
    s.AddSeparator();
    s.AddRow(GetUnitDisplayNamePerSecond(unitCode, false, doc.units), "Velocity measurement units");
    const std::string perSecond = GetUnitAbbreviationPerSecond(unitCode, false, doc.units);
    s.AddRow(f.Speed(p.usedVelocity, perSecond), "Assumed velocity of propagation");
    s.AddRow(f.Speed(p.calibratedVelocity, perSecond), "Calibrated velocity of propagation");
    s.AddRow(f.Speed(p.turnAroundDelay, GetUnitDisplayAbbreviation(9, false, doc.units)), "Turn around delay");
    s.AddSeparator();
    const auto sdType = p.sdKind;
    s.AddRow(sdType == 0 ? "Undefined" : sdType == 1 ? "Horizontal, Vertical" : sdType == 2 ? "Angle, Range" : "Undefined",
             "SD type");
    std::string u = GetUnitDisplayAbbreviation(unitCode, false, doc.units);
    if (u == doc.units.GetUnitAbbr(14))
        u = unit;
    if (sdType == Transducer::kSdHorizontalVertical) {
        s.AddRow(f.Length(p.sdHorizontalOrAngle, u), "SD horizontally");
        s.AddRow(f.Length(p.sdVerticalOrRange, u), "SD vertically");
    } else if (sdType == Transducer::kSdAngleRange) {
        s.AddRow(f.Length(p.sdVerticalOrRange, u), "SD range");
        s.AddRow(f.Angle(p.sdHorizontalOrAngle, Degrees()), "SD angle");
    }
    s.AddRow(f.Angle(p.sdRollOffset, Degrees()), "SD roll offset");
    s.AddRow(f.Angle(p.sdPitchOffset, Degrees()), "SD pitch offset");
    s.AddRow(f.Angle(p.sdHeadingOffset, Degrees()), "SD heading offset");
    s.AddSeparator();
}

void Builder::MotionSensorRows()
{
    const sP2Block* b = OwnBlock(item, recMotionSensor);
    if (!b)
        return;
    const auto m = ReadRecord<Codecs::MotionSensorRecord>(*b);
    s.AddRow(doc.GetOwnerObjectName(m.objectId), "Object");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%1d", m.number);
    s.AddRow(buf, "PRH sensor reference number");
    const auto pitch = m.pitchConvention, roll = m.rollConvention;
    s.AddRow(pitch == 0 ? "Positive bow up" : pitch == 1 ? "Positive bow down" : "Other", "Rotation convention pitch");
    s.AddRow(roll == 0 ? "Positive heeling to starboard" : roll == 1 ? "Positive heeling to port" : "Other",
             "Rotation convention roll");
    const auto angular = m.rotationSequence;
    s.AddRow(angular == 0   ? "HPR (roll first)"
             : angular == 1 ? "HRP (pitch first)"
             : angular == 2 ? "RPH (roll last)"
             : angular == 3 ? "PRH (pitch last)"
             : angular == 9 ? "Sine of angles"
                            : "Other",
             "Angular variable measured");
    const auto angleUnit = m.rotationUnit;
    s.AddRow(angleUnit == 3 ? "Degrees" : angleUnit == 4 ? "Grads" : angleUnit == 5 ? "Radians" : "Other",
             "Angular measurement units");
    s.AddRow(m.heaveSign == 0 ? "Positive upwards" : m.heaveSign == 1 ? "Positive downwards" : "Other",
             "Sign convention heave");
    const auto heaveUnit = m.heaveUnit;
    s.AddRow(heaveUnit == 0 ? "Meters" : heaveUnit == 1 ? "Feet" : heaveUnit == 25 ? "Survey Unit" : "Other",
             "Measurement unit heave");
    s.AddRow(angleUnit == 9 ? f.Decimals15(m.rotationFactor) : "N/A", "Conversion factor to degrees decimal");
    s.AddRow(heaveUnit == 9 ? f.Decimals15(m.heaveFactor) : "N/A", "Conversion factor to metres");
    s.AddRow(doc.GetQualityIndicatorName(m.qualityRollPitch), "Quality indicator type pitch and roll");
    s.AddRow(doc.GetQualityIndicatorName(m.qualityHeave), "Quality indicator type heave");
    s.AddRow(Shown(m.description), "Description of quality indicator type");
    const std::string slot = Shown(m.slot);
    if (!slot.empty()) {
        s.AddSeparator();
        s.AddRow(slot, "Slot");
    }
    if (m.nodeId > 0) {
        s.AddSeparator();
        NodeRows(m.nodeId, {});
    }
    s.AddSeparator();
    const std::string h = heaveUnit == 0   ? GetUnitDisplayAbbreviation(0, false, doc.units)
                          : heaveUnit == 1 ? GetUnitDisplayAbbreviation(1, false, doc.units)
                          : heaveUnit == 9 ? doc.units.GetUnitAbbr(14)
                                           : std::string();
    s.AddRow(f.Angle(m.rollOffset, Degrees()), "(C-O) roll offset");
    s.AddRow(f.Angle(m.pitchOffset, Degrees()), "(C-O) pitch offset");
    s.AddRow(f.Length(m.heaveOffset, h), "(C-O) heave offset");
    s.AddSeparator();
    const std::string sec = GetUnitDisplayAbbreviation(8, false, doc.units);
    s.AddRow(f.Length(m.heaveDelay, sec), "Heave time delay");
    const sP2Block* node = m.nodeId > 0 ? subblockfields::FindByKeys(doc.items, recVariableNode, m.nodeId, -1,
                                                                     -1) : nullptr;
    s.AddRow(node && HasNonZeroOffsets(node->Bytes()) ? f.Length(m.heaveFilterLength, sec) : "N/A",
             "Heave filter length");
    s.AddSeparator();
    const std::string a = angleUnit == 4   ? GetUnitDisplayAbbreviation(4, false, doc.units)
                          : angleUnit == 9 ? doc.units.GetUnitAbbr(14)
                          : angleUnit == 5 ? GetUnitDisplayAbbreviation(5, false, doc.units)
                                           : Degrees();
    s.AddRow(f.Angle(m.sdRollPitch, a), "SD roll and pitch");
    s.AddRow(f.Length(m.sdHeaveFixed, h), "SD heave (fixed)");
    s.AddRow(f.Length(m.sdHeaveVariable * 100.0, "%"), "SD heave (variable)");
    s.AddRow(f.Angle(m.sdRollOffset, a), "SD roll offset");
    s.AddRow(f.Angle(m.sdPitchOffset, a), "SD pitch offset");
    s.AddRow(f.Length(m.sdHeaveOffset, h), "SD heave offset");
    s.AddSeparator();
}

void Builder::PositioningRows()
{
    const sP2Block* A = OwnBlock(item, recPositioning);
    const sP2Block* B = A ? nullptr : OwnBlock(item, recPositioningOld);
    const sP2Block* E = A || B ? nullptr : OwnBlock(item, recPositioningOldest);
    if (!A && !B && !E)
        return;
    const auto position = ReadPosition(A ? *A : B ? *B : *E);
    const sP2Block* r = subblockfields::FindByKeys(doc.items, recDatumKey, position.datumId, -1, -1);
    if (!r)
        return;
    const auto optional = [&](std::size_t at, const char* label) {
        const std::string text = subblockfields::Text(r, at);
        if (!text.empty())
            s.AddRow(text, label);
    };
    optional(4, "Satellite system name");
    optional(20, "Differential system operator");
    optional(39, "Differential system name");
    optional(50, "Software description, version number and additional information");
    s.AddSeparator();
    if (A || B) {
        const auto h = geodetic::HeightReferenceRecord::Read(position.heightReference);
        const std::int32_t kind = A ? 258 : 205;
        s.AddRow(doc.GetDatumText(h.datum, kind, 0), "Horizontal datum");
        s.AddRow(doc.GetHeightReferenceText(h.geoidModel, h.datum, kind), "Vertical datum");
        s.AddRow(doc.GetGeoidModelFileText(h.geoidModel, &h.geoidFile), "Height file");
        s.AddRow(doc.GetLevelModelName(h.levelModel), "Height level");
        s.AddRow(doc.GetLevelModelFileText(h.levelModel, &h.levelFile), "Height file");
        s.AddRow(f.Coordinate(h.offset, unit), "Height offset");
    } else if (const sP2Block* d = subblockfields::FindByKeys(doc.items, recDatum, position.datumId - 3, -1, -1)) {
        s.AddRow(doc.GetDatumText(ReadRecord<geodetic::DatumRecord>(*d).id, recDatum, 0), "Position datum");
    }
    s.AddSeparator();
    if (A) {
        const auto code = position.unit;
        const bool surveyUnit = code == 25 || code == 19 || code < 0;
        const std::string u = GetUnitDisplayAbbreviation(code, surveyUnit, doc.units);
        if (position.gridFlag == 0) {
            s.AddRow(f.Coordinate(position.sdHorizontal, u), "SD latitude");
            s.AddRow(f.Coordinate(position.sdHorizontalCopy, u), "SD longitude");
        } else {
            s.AddRow(f.Coordinate(position.sdHorizontalCopy, u), "SD Rechtswert");
            s.AddRow(f.Coordinate(position.sdHorizontal, u), "SD Hochwert");
        }
        s.AddRow(f.Coordinate(position.sdVertical, u), "SD height");
        s.AddSeparator();
        s.AddRow(GetUnitDisplayName(code, false, doc.units), "Measurement unit");
        s.AddSeparator();
    } else if (B) {
        s.AddRow(f.Coordinate(position.sdHorizontal, unit), "SD latitude");
        s.AddRow(f.Coordinate(position.sdHorizontalCopy, unit), "SD longitude");
        s.AddRow(f.Coordinate(position.sdVertical, unit), "SD height");
        s.AddSeparator();
        s.AddRow(GetUnitDisplayName(0, false, doc.units), "Measurement unit");
        s.AddSeparator();
    }
    const std::string receiver = Shown(position.name);
    if (!receiver.empty())
        s.AddRow(receiver, "Receiver description");
    s.AddRow(Int(position.receiver), "Receiver number");
    if (A || B) {
        const std::string slot = Shown(position.receiverText);
        if (!slot.empty() && item.sys.GetInt32(48) > 0)
            s.AddRow(slot, "Slot");
    }
    s.AddSeparator();
    NodeRows(position.node, {});
    s.AddSeparator();
}

void Builder::PulseSystemRows()
{
    const sP2Block* p = OwnBlock(item, recPpsTimeTag);
    if (!p)
        return;
    s.AddSeparator();
    const bool second = item.sysEntries && !item.sysEntries->empty();
    s.AddRow(second ? "On COM" + Int(item.sysEntries->front().Port()) : std::string("Not Used"), "Use ZEL PPS Adapter");
    const auto options = ReadRecord<Codecs::PpsOptionsRecord>(*p);
    const auto matching = options.method;
    s.AddRow(matching == 1   ? "Time tag arrives before the pulse"
             : matching == 2 ? "Time tag arrives after the pulse"
             : matching == 3 ? "Automatic Matching"
                             : "Not Used",
             "PPS time tag pulse matching");
    s.AddRow(options.clockSyncDisabled != 0 ? "Synchronization is DISABLED(!)" : "Synchronization is enabled",
             "Windows System Time Synchronization");
}

}  // namespace Zel::Views::pane
