#pragma once
// The rows of a sound-velocity profile's header (Codecs::VelocityProfileHeader, record 193).
#include <cstddef>

#include "views/records/RecordRows.h"

class UnitContext;
namespace Zel::Codecs {
struct VelocityProfileHeader;
}

namespace Zel::Views {

// The profile's id, position, date and time, its units and SDs in the
// template's length unit, and its number of entries (the pane counts the
// item's point records, the report the profile's pairs). The report writes
// the position as stored, without a hemisphere letter added.
RecordTable VelocityProfileTable(const UnitContext& unitContext, const Codecs::VelocityProfileHeader& header,
                                 std::size_t entries);

}  // namespace Zel::Views
