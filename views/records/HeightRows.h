#pragma once
// The rows of the height settings (record 228): the chart datum, the height
// aiding's mean-water-level model and the DTM mode.
#include <cstdint>
#include <string>

#include "views/records/RecordRows.h"
#include "views/records/RecordSources.h"

#include "database/codecs/GeodeticRecords.h"

class ItemTexts;

namespace Zel::Views {

// A height reference's vertical datum (of the datum in record kind `kind`),
// height level, their model files and the height offset in `unit`, in the
// views `shown` names: the pane writes each file on a row of its own, the
// report beside its model.
void HeightReferenceRows(RecordTable& t, const ItemTexts& texts, const Zel::geo2::codecs::HeightReferenceRecord& r,
                         std::int32_t kind, const std::string& unit, RowShown shown);

// The chart datum of the output reference: datum, height model files, level and offset.
RecordTable ChartDatumTable(const RecordSources& sources, const Zel::geo2::codecs::HeightSettings& settings);

// The mean-water-level model of the input reference, with its SD.
RecordTable WaterLevelModelTable(const RecordSources& sources, const Zel::geo2::codecs::HeightSettings& settings);

// The DTM mode; absolute DTMs name the output reference as the DTM datum. An
// unknown mode shows nothing (the report its closing rule).
RecordTable DtmModeTable(const RecordSources& sources, const Zel::geo2::codecs::HeightSettings& settings);

}  // namespace Zel::Views
