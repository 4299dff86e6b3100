#pragma once
// The rows of an Admiralty tide-table node (Tides::TideStationRecordKeeper)
// with its station of the tide-station file.
#include <optional>

#include "views/records/RecordRows.h"
#include "views/records/RecordTexts.h"

struct TemplateModel;
namespace Zel::Tides {
class TideStationRecordKeeper;
}

namespace Zel::Views {

// The node's name (the pane's; the report writes its own title), then the
// station, its position, date, time zone and comment, then (with `constants`)
// the mean level, harmonic constants, shallow-water corrections and seasonal
// changes. Without its station the pane shows the name alone; the report names
// the station "Unknown" by the record's number and position. The report names
// a shallow-water row "Diurnal" for both kinds of station, and writes every
// month the page lists.
RecordTable TideStationTable(const TemplateModel& model, const Tides::TideStationRecordKeeper& keeper,
                             const std::optional<TideStationFileEntry>& station, bool constants);

}  // namespace Zel::Views
