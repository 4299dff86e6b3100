#pragma once
// The rows of a sounder's accuracy record (Codecs::AccuracyRecord), which the
// single-beam, multibeam and multi-transducer records carry.
#include <cstdint>

#include "views/records/RecordRows.h"

class CTamsoraDoc;
namespace Codecs {
struct AccuracyRecord;
}

namespace Zel::Views {

// The standard deviations of the record's type: its SD type, then each value
// its code names. Lengths are in the template's unit for system types 20 and
// 26 (multibeam, multi-transducer), else in unit `unitCode`; a sound velocity
// of 0 or less is taken as 1485 m/s for the sampling frequency.
RecordTable AccuracyTable(const CTamsoraDoc& doc, const Codecs::AccuracyRecord& accuracy, double soundVelocity,
                          std::int32_t unitCode, std::int32_t systemType);

}  // namespace Zel::Views
