#pragma once
// The rows of the sounders and sonars: the accuracy record (Codecs::AccuracyRecord)
// the single-beam, multibeam and multi-transducer records carry, those records,
// the side-scan sonar and the current profiler.
#include <cstdint>
#include <string>

#include "views/records/RecordRows.h"
#include "views/records/RecordSources.h"

class ItemQueries;
struct TemplateModel;
class UnitContext;
namespace Zel::Codecs {
struct AccuracyRecord;
struct AdcpRecord;
struct SideScanRecord;
struct TransducerRecord;
struct MultiTransducerRecord;
struct SideScanChannelRecord;
struct MultibeamRecord;
struct ProfilerRecord;
struct ProfilerChannelRecord;
}  // namespace Zel::Codecs

namespace Zel::Views {

// The standard deviations of the record's type: its SD type, then each value
// its code names. Lengths are in the template's unit for system types 20 and
// 26 (multibeam, multi-transducer), else in unit `unitCode`; a sound velocity
// of 0 or less is taken as 1485 m/s for the sampling frequency.
RecordTable AccuracyTable(const UnitContext& unitContext, const Codecs::AccuracyRecord& accuracy, double soundVelocity,
                          std::int32_t unitCode, std::int32_t systemType);

// The sound velocity a sounder uses (source 0 its own, 1 `given` in `unit`, 2
// the profile's); the report fits the given velocity to seven characters.
RecordTable VelocitySourceTable(std::int32_t source, double given, const std::string& unit);

// Where the views write a multibeam's transducer nodes, and where the pane
// writes its dynamic observations and corrections.
inline constexpr int kMultibeamNodes = 0;
inline constexpr int kMultibeamCorrections = 1;

// The multibeam echo sounder (record 220) with its accuracy record. The pane
// names its manufacturer and model (as the driver tables name them) and writes
// each offset as "TX a, RX b" for separate heads, and a minimum steering
// angle; the report names the system (`system`), the object of its TX node and
// each head with its offsets, and a given sound velocity in the survey unit per
// second.
RecordTable MultibeamTable(const RecordSources& sources, const Codecs::MultibeamRecord& m,
                           const Codecs::AccuracyRecord& accuracy, const std::string& manufacturer,
                           const std::string& model, const std::string& system);

// Where the report writes the nodes of a multi-transducer's transducers.
inline constexpr int kMultiTransducerNodes = 0;

// The multi-transducer echo sounder (record 221) with its accuracy record. The
// pane names the object of the record, the report the object of the first
// transducer node's node; the pane writes the maximum number of transducers
// before the offsets, the draft correction and the SDs after the flags; the
// report the number of transducers first and its maximum after the SDs.
RecordTable MultiTransducerTable(const RecordSources& sources, const Codecs::MultiTransducerRecord& m,
                                 const Codecs::AccuracyRecord& accuracy);

// Where the pane writes the node of a single-beam transducer.
inline constexpr int kTransducerNode = 0;

// A single-beam echo sounder's transducer (record 219) with its accuracy
// record: its number, node, offsets, flags and velocities, slot and SDs. The
// two views order them differently: the pane writes the flags before the
// velocities and the draft correction, then the slot and the SDs; the report
// writes the slot and the SDs after the offsets, then the velocities (fitted
// to seven characters, with the velocity unit's name) and the draft correction
// before the flags. The report names the object and the node itself where the
// pane has the hook for the node's rows.
RecordTable SingleBeamTable(const RecordSources& sources, const Codecs::TransducerRecord& transducer,
                            const Codecs::AccuracyRecord& accuracy);

// The side-scan sonar: its manufacturer and model (as the driver tables name
// them; the report writes "Undefined" for an empty name), beams and channels,
// the multibeam it belongs to, its object and its sound velocity.
RecordTable SideScanTable(const RecordSources& sources, const Codecs::SideScanRecord& sonar,
                          const std::string& manufacturer, const std::string& model);

// A side-scan sonar's channel (record 174), its side named `side` (as the
// driver tables name it): the report writes its node and side, its index, the
// offsets and the sonar's `beams` before the frequency and the beam widths; the
// pane the side after the frequency and the offsets and the node last.
RecordTable SideScanChannelTable(const TemplateModel& model, const Codecs::SideScanChannelRecord& channel,
                                 const std::string& side, std::int32_t beams);

// The sub-bottom profiler (record 265): its channels (pane) and object.
RecordTable SubBottomTable(const ItemQueries& queries, const Codecs::ProfilerRecord& profiler);

// A sub-bottom profiling channel (record 266): its node, index (report) and slot.
RecordTable SubBottomChannelTable(const TemplateModel& model, const Codecs::ProfilerChannelRecord& channel);

// Where the views write the node an ADCP sits on.
inline constexpr int kAdcpNode = 0;

// The current profiler (ADCP): the object of its variable node (report), the
// hook for its node, its offsets and its depth cells.
RecordTable AdcpTable(const ItemQueries& queries, const Codecs::AdcpRecord& adcp);

}  // namespace Zel::Views
