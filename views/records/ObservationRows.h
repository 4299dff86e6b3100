#pragma once
// The rows of an observation's definition (Codecs::ObservationDefinitionRecord)
// and of the propagation settings of its parameter record.
#include "views/records/RecordRows.h"
#include "views/records/RecordSources.h"

namespace Zel::Codecs {
struct ObservationDefinitionRecord;
struct ObservationParametersRecord;
}  // namespace Zel::Codecs

namespace Zel::Views {

// The observation's name and type (the report as one line: the name as its
// label), its nodes, its measurement unit and system, then, with a parameter
// record, the propagation speed and the lane settings. The two views differ:
// the pane writes a 'To' node of a positive id, the report of any id from 0;
// the pane writes the speed and the length unit for unit codes 2, 8 and 9 and
// for code 2 the comparison frequency and (from the scale) the lane width; the
// report writes the speed of every parameter record in the template's length
// unit per second, and the lane width, the comparison frequency or the squared
// term factor by the record's lane kind; the report leaves out the unit of
// observation types 61, 84 and 85, and names the two observations a composite
// one combines.
RecordTable ObservationHeaderTable(const RecordSources& sources, const Codecs::ObservationDefinitionRecord& o,
                                   const Codecs::ObservationParametersRecord* q);

}  // namespace Zel::Views
