#pragma once
// The rows of the survey's general records (database/codecs/HeaderRecords.h):
// line name, project, media, the survey texts, and the UTC to GPS correction.
#include <cstdint>

#include "views/records/RecordRows.h"

namespace Zel::Codecs {
struct LineName;
struct ProjectRecord;
struct MediaRecord;
struct UtcToGpsRecord;
}  // namespace Zel::Codecs

namespace Zel::geo2::codecs {
struct UnitConventionRecord;
}
struct TemplateModel;

namespace Zel::Views {

RecordTable LineNameTable(const Codecs::LineName& line);

// The pane writes the identifier before the name, the report after it. The
// pane leaves out a date whose year is 0; the report writes each date as
// ReportDateText does.
RecordTable ProjectTable(const Codecs::ProjectRecord& project);

// The pane writes the date of issue first (none whose year is 0), the report
// after the media label.
RecordTable MediaTable(const Codecs::MediaRecord& media);

// The label of a survey text record (3 survey type and location, 5 client, 6
// to 8 the contractors); nullptr for another record.
const char* SurveyTextLabel(std::int32_t recordId);

RecordTable UtcToGpsTable(const Codecs::UtcToGpsRecord& correction);

// The survey unit: the pane names the template's current unit and its factor,
// the report the unit record's (153) own name and factor to fifteen decimals.
RecordTable SurveyUnitTable(const TemplateModel& model, const Zel::geo2::codecs::UnitConventionRecord& unit);

}  // namespace Zel::Views
