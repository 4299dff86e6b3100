#pragma once
// The rows of a differential reference station (Codecs::ReferenceStationRecord)
// with its administration records.
#include "views/records/RecordRows.h"
#include "views/records/RecordSources.h"

namespace Zel::Codecs {
struct ReferenceStationRecord;
}

namespace Zel::Views {

// Where the pane writes the station's slots.
inline constexpr int kReferenceStationSlots = 0;

// The station's name (the pane's; the report writes its own title), datum,
// position, heights and SD, the hook for its slots, then its administration:
// in the pane the first record found by the station's keys, each text as it
// stands; in the report every record of the station whose operator and
// component are both given, the description when given. The pane leaves out
// a datum it cannot find, which the report calls "Undefined".
RecordTable ReferenceStationTable(const RecordSources& sources, const Codecs::ReferenceStationRecord& station);

}  // namespace Zel::Views
