#pragma once
// The rows of the motion sensor (Codecs::MotionSensorRecord) and of the USBL
// system (Codecs::UsblSystemRecord with its transducer and quality records).
#include "views/records/RecordRows.h"
#include "views/records/RecordSources.h"

class ItemQueries;
struct sP2Block;
namespace Zel::Codecs {
struct MotionSensorRecord;
struct ArpaRecord;
}  // namespace Zel::Codecs

namespace Zel::Views {

// Where the views write the rows of the nodes a sensor sits on.
enum SensorHook {
    motionSensorNode,    // the motion sensor's lever-arm node
    usblReferenceNode,   // the USBL system's reference node
    usblTransducerNode,  // the USBL transducer's node
};

// The motion sensor: object, conventions and units, quality indicators, then
// (after the hook for its node) the C-O offsets, heave timing and the SDs. A
// code without a name is "Other" in the pane and "Undefined" in the report,
// which also names the node the sensor sits on and closes with the slot and
// the quality indicator's description, each under its label.
RecordTable MotionSensorTable(const ItemQueries& queries, const Codecs::MotionSensorRecord& m);

// Where the views write the node an ARPA radar sits on.
inline constexpr int kArpaNode = 3;

// The ARPA radar (record 185): the report names its object and node first and
// its orientation on no object (id 0); the pane its orientation after a fixed
// node (an object id of 0 or less).
RecordTable ArpaTable(const ItemQueries& queries, const Codecs::ArpaRecord& arpa);

// The USBL system from its system record (`system`), its transducer record
// (`transducer`, its offsets, velocities and SDs) and its quality record
// (`quality`), each of which may be missing. The pane names a reference node
// and a transducer with "Yes" or "No", the report by the node's name.
RecordTable UsblTable(const RecordSources& sources, const sP2Block* system, const sP2Block* transducer,
                      const sP2Block* quality);

}  // namespace Zel::Views
