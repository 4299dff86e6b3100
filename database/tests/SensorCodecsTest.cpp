/*
 * Ties the members of the sensor set-up records to fixed byte offsets in their stored form. A test
 * lists rows made of a label, an offset and a pointer to member, and hands the list to Check,
 * instantiated for the record type under test. The offsets are literals rather than values taken
 * from the codecs, so moving a field in a codec without touching its row leaves the two in
 * disagreement. Text rows also pass a capacity, which comes from the record's own constant. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "database/codecs/AccuracyRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/MultibeamRecords.h"
#include "database/codecs/SideScanRecords.h"
#include "database/codecs/SingleBeamRecords.h"
#include "database/codecs/SubBottomRecords.h"
#include "database/tests/CodecCases.h"

namespace sensor_codecs_test {

namespace {

using namespace codec_cases;
using namespace Zel::Codecs;

TEST(SensorCodecs, MultibeamRecordFields)
{
    using R = MultibeamRecord;
    // The slot text starts at 16 and the setup number at 28, so the text has 12 bytes before it
    // would run into its neighbour. After velocityObservation at 112 the next row is at 200, and
    // the five fields from beamCorrection on depend on that jump being kept. Transmit and receive
    // values alternate, as in txRoll at 48 and rxRoll at 52, so the offset is what tells the two
    // of a pair apart.
    Check<R>({Number("created", 0, &R::created),
              Number("systemId", 4, &R::systemId),
              Number("maxBeams", 8, &R::maxBeams),
              Text("slot", 16, R::kSlotCapacity, &R::slot),
              Number("setup", 28, &R::setup),
              Number("txNode", 32, &R::txNode),
              Number("rxNode", 36, &R::rxNode),
              Number("txHeading", 40, &R::txHeading),
              Number("rxHeading", 44, &R::rxHeading),
              Number("txRoll", 48, &R::txRoll),
              Number("rxRoll", 52, &R::rxRoll),
              Number("txPitch", 56, &R::txPitch),
              Number("rxPitch", 60, &R::rxPitch),
              Number("pitchStabilised", 64, &R::pitchStabilised),
              Number("rollStabilised", 68, &R::rollStabilised),
              Number("heaveCompensated", 72, &R::heaveCompensated),
              Number("velocitySource", 76, &R::velocitySource),
              Number("velocity", 80, &R::velocity),
              Number("beamAlong", 84, &R::beamAlong),
              Number("beamAcross", 88, &R::beamAcross),
              Number("minSteering", 92, &R::minSteering),
              Number("rangeObservation", 96, &R::rangeObservation),
              Number("headingObservation", 100, &R::headingObservation),
              Number("rollObservation", 104, &R::rollObservation),
              Number("pitchObservation", 108, &R::pitchObservation),
              Number("velocityObservation", 112, &R::velocityObservation),
              Number("beamCorrection", 200, &R::beamCorrection),
              Number("tiltCorrection", 204, &R::tiltCorrection),
              Number("rangeCorrectionMode", 208, &R::rangeCorrectionMode),
              Number("manufacturer", 212, &R::manufacturer),
              Number("model", 216, &R::model)});
}

TEST(SensorCodecs, MultibeamRangeRecordFields)
{
    using R = MultibeamRangeRecord;
    // The system id stands at 0 here but at 4 in MultibeamRecord, so an offset cannot be carried
    // over from one record to the other. The row after it is at 16, not directly behind the id.
    Check<R>({Number("systemId", 0, &R::systemId), Number("rangeCorrection", 16, &R::rangeCorrection),
              Number("scale", 24, &R::scale)});
}

TEST(SensorCodecs, MotionSensorRecordFields)
{
    using R = MotionSensorRecord;
    // The three texts lie back to back and need not start on a multiple of four: 72 + 22 = 94 for
    // slot, 94 + 11 = 105 for description, and 105 + 75 = 180 for the number behind them. A
    // capacity larger than 22, 11 or 75 would reach into the next field. The two factors at 40 and
    // 48 are eight bytes apart, unlike the four-byte steps around them. sdRollPitchCopy and
    // sdRollPitch are separate members with a place of their own, at 180 and 184.
    Check<R>({Number("created", 0, &R::created),
              Number("objectId", 4, &R::objectId),
              Number("number", 8, &R::number),
              Number("nodeId", 12, &R::nodeId),
              Number("pitchConvention", 16, &R::pitchConvention),
              Number("rollConvention", 20, &R::rollConvention),
              Number("heaveSign", 24, &R::heaveSign),
              Number("rotationSequence", 28, &R::rotationSequence),
              Number("rotationUnit", 32, &R::rotationUnit),
              Number("heaveUnit", 36, &R::heaveUnit),
              Number("rotationFactor", 40, &R::rotationFactor),
              Number("heaveFactor", 48, &R::heaveFactor),
              Number("heaveFilterLength", 56, &R::heaveFilterLength),
              Number("heaveDelay", 60, &R::heaveDelay),
              Number("qualityRollPitch", 64, &R::qualityRollPitch),
              Number("qualityHeave", 68, &R::qualityHeave),
              Text("systemName", 72, R::kSystemNameCapacity, &R::systemName),
              Text("slot", 94, R::kSlotCapacity, &R::slot),
              Text("description", 105, R::kDescriptionCapacity, &R::description),
              Number("sdRollPitchCopy", 180, &R::sdRollPitchCopy),
              Number("sdRollPitch", 184, &R::sdRollPitch),
              Number("sdHeaveFixed", 188, &R::sdHeaveFixed),
              Number("sdHeaveVariable", 192, &R::sdHeaveVariable),
              Number("pitchOffset", 196, &R::pitchOffset),
              Number("rollOffset", 200, &R::rollOffset),
              Number("heaveOffset", 204, &R::heaveOffset),
              Number("sdPitchOffset", 208, &R::sdPitchOffset),
              Number("sdRollOffset", 212, &R::sdRollOffset),
              Number("sdHeaveOffset", 216, &R::sdHeaveOffset),
              Number("headingOffset", 220, &R::headingOffset)});
}

TEST(SensorCodecs, SideScanRecordFields)
{
    using R = SideScanRecord;
    // The ten fields follow one another in steps of four, from 0 to 36. Inserting one in the
    // middle would move the fields behind it, so their rows would have to move as well.
    Check<R>({Number("systemId", 0, &R::systemId), Number("objectId", 4, &R::objectId),
              Number("velocitySource", 8, &R::velocitySource), Number("velocity", 12, &R::velocity),
              Number("manufacturer", 16, &R::manufacturer), Number("model", 20, &R::model),
              Number("sidescanType", 24, &R::sidescanType), Number("multibeam", 28, &R::multibeam),
              Number("channels", 32, &R::channels), Number("maxBeams", 36, &R::maxBeams)});
}

TEST(SensorCodecs, SideScanChannelRecordFields)
{
    using R = SideScanChannelRecord;
    // This record begins with the node and has the system id at 4, the reverse of
    // BendingPointRecord and TransducerNodeRecord. The slot is a number here, whereas the
    // multibeam, motion sensor and transducer records hold it as text, so the row uses Number and
    // takes no capacity.
    Check<R>({Number("node", 0, &R::node), Number("systemId", 4, &R::systemId), Number("index", 8, &R::index),
              Number("slot", 12, &R::slot), Number("heading", 16, &R::heading), Number("roll", 20, &R::roll),
              Number("pitch", 24, &R::pitch), Number("orientation", 28, &R::orientation),
              Number("beams", 32, &R::beams), Number("frequency", 36, &R::frequency),
              Number("horizontalBeam", 40, &R::horizontalBeam), Number("verticalBeam", 44, &R::verticalBeam),
              Number("tilt", 48, &R::tilt)});
}

TEST(SensorCodecs, TransducerRecordFields)
{
    using R = TransducerRecord;
    // The name has 32 bytes, from 32 up to the slot at 64, and the slot has 12 bytes, up to roll
    // at 76. footprintBelow and footprintBelowCopy are two members at 84 and 88 and get a row
    // apiece. The rows jump from 100 to 188, so manualDraft and reprocessing do not follow
    // directly on footprintException.
    Check<R>({Number("created", 0, &R::created), Number("objectId", 4, &R::objectId), Number("channel", 8, &R::channel),
              Number("nodeId", 12, &R::nodeId), Number("usedVelocity", 16, &R::usedVelocity),
              Number("calibratedVelocity", 20, &R::calibratedVelocity), Number("unit", 24, &R::unit),
              Number("draftCorrection", 28, &R::draftCorrection), Text("name", 32, R::kNameCapacity, &R::name),
              Text("slot", 64, R::kSlotCapacity, &R::slot), Number("roll", 76, &R::roll),
              Number("pitch", 80, &R::pitch), Number("footprintBelow", 84, &R::footprintBelow),
              Number("footprintBelowCopy", 88, &R::footprintBelowCopy),
              Number("heaveCompensated", 92, &R::heaveCompensated), Number("beamWidth", 96, &R::beamWidth),
              Number("footprintException", 100, &R::footprintException), Number("manualDraft", 188, &R::manualDraft),
              Number("reprocessing", 192, &R::reprocessing)});
}

TEST(SensorCodecs, RawCalibrationRecordFields)
{
    using R = RawCalibrationRecord;
    // The first row is at 4, so the start of the record is not tied to a member here.
    Check<R>(
        {Number("objectId", 4, &R::objectId), Number("channel", 8, &R::channel), Number("factor", 12, &R::factor)});
}

TEST(SensorCodecs, AdcpRecordFields)
{
    using R = AdcpRecord;
    // As in RawCalibrationRecord, the first row is at 4. From there the eight fields run in steps
    // of four up to cleared at 32.
    Check<R>({Number("systemId", 4, &R::systemId), Number("objectId", 8, &R::objectId),
              Number("nodeId", 12, &R::nodeId), Number("heading", 16, &R::heading), Number("pitch", 20, &R::pitch),
              Number("roll", 24, &R::roll), Number("maxCells", 28, &R::maxCells), Number("cleared", 32, &R::cleared)});
}

TEST(SensorCodecs, MultiTransducerRecordFields)
{
    using R = MultiTransducerRecord;
    // Step widths are mixed in this record. The three offsets at 32, 40 and 48 are eight bytes
    // apart, and velocity at 72 also has eight bytes before draftCorrection at 80, while most
    // neighbours are four apart. The slot has 12 bytes, from 20 to 32. The bending fields start at
    // 176, well behind beamWidth at 84.
    Check<R>(
        {Number("created", 0, &R::created), Number("systemId", 4, &R::systemId), Number("objectId", 8, &R::objectId),
         Number("transducers", 12, &R::transducers), Text("slot", 20, R::kSlotCapacity, &R::slot),
         Number("headingOffset", 32, &R::headingOffset), Number("rollOffset", 40, &R::rollOffset),
         Number("pitchOffset", 48, &R::pitchOffset), Number("pitchStabilised", 56, &R::pitchStabilised),
         Number("rollStabilised", 60, &R::rollStabilised), Number("heaveCompensated", 64, &R::heaveCompensated),
         Number("velocitySource", 68, &R::velocitySource), Number("velocity", 72, &R::velocity),
         Number("draftCorrection", 80, &R::draftCorrection), Number("beamWidth", 84, &R::beamWidth),
         Number("bendingMode", 176, &R::bendingMode), Number("bendingObservation1", 180, &R::bendingObservation1),
         Number("bendingObservation2", 184, &R::bendingObservation2), Number("bendingUnit", 188, &R::bendingUnit)});
}

TEST(SensorCodecs, BendingPointAndTransducerNodeFields)
{
    using P = BendingPointRecord;
    // A point is identified by system, node and index in the first three words, followed by the
    // value pair at 12 and 16.
    Check<P>({Number("systemId", 0, &P::systemId), Number("node", 4, &P::node), Number("index", 8, &P::index),
              Number("input", 12, &P::input), Number("correction", 16, &P::correction)});
    using N = TransducerNodeRecord;
    // This record starts with the same two fields as BendingPointRecord, but its third row is the
    // slot text at 16, not an index at 8.
    Check<N>({Number("systemId", 0, &N::systemId), Number("node", 4, &N::node),
              Text("slot", 16, N::kSlotCapacity, &N::slot)});
}

TEST(SensorCodecs, ProfilerRecordFields)
{
    using P = ProfilerRecord;
    // The object id stands at 8 behind the system id, while MotionSensorRecord and
    // TransducerRecord have it at 4.
    Check<P>({Number("created", 0, &P::created), Number("systemId", 4, &P::systemId),
              Number("objectId", 8, &P::objectId), Number("channels", 12, &P::channels)});
    using C = ProfilerChannelRecord;
    // The channel starts with its node, and the system id follows at 4. Its slot is a text at 12,
    // where SideScanChannelRecord has a number at the same offset.
    Check<C>({Number("nodeId", 0, &C::nodeId), Number("systemId", 4, &C::systemId), Number("index", 8, &C::index),
              Text("slot", 12, C::kSlotCapacity, &C::slot)});
}

TEST(SensorCodecs, AccuracyRecordFields)
{
    using R = AccuracyRecord;
    // The rows are collected in a vector because Elements yields a whole list of rows for an array
    // member, which cannot stand as one entry in the braced list.
    std::vector<Field<R>> rows{Number("typeWord", 0, &R::typeWord)};
    // Both calls have to return the same type, since the braces form one initializer list. The
    // array values starts at 4 and codes at 68, which leaves 64 bytes for the first before it
    // would overlap the second.
    for (auto more : {Elements("values", 4, &R::values), Elements("codes", 68, &R::codes)})
        rows.insert(rows.end(), more.begin(), more.end());
    // Check runs once, after both arrays have been added, so that it gets the number and the array
    // elements as one list.
    Check<R>(rows);
}

}  // namespace

}  // namespace sensor_codecs_test
