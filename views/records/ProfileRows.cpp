/*
 * Turns a velocity profile's header into rows that both views share, differing only in how the
 * report writes the position.
 */
#include "views/records/ProfileRows.h"

#include <cstdio>
#include <string>

#include "database/codecs/SurveyDataRecords.h"
#include "document/UnitContext.h"

namespace Zel::Views {

RecordTable VelocityProfileTable(const UnitContext& unitContext, const Codecs::VelocityProfileHeader& header,
                                 std::size_t entries)
{
    RecordTable t;
    t.Text("Profile ID", std::to_string(header.profileId));
    t.Dms("Profile latitude", header.latitude);
    // Changes the last row added, so it is repeated after each of the two angles.
    t.ReportForm(RowForm::StoredDms);
    t.Dms("Profile longitude", header.longitude);
    t.ReportForm(RowForm::StoredDms);
    char buf[64];
    // Year 2024, month 3, day 7 gives "2024-03-07". The values are not checked, so an all-zero
    // date shows as "0000-00-00". Each row keeps its own copy of the text, which lets the time
    // reuse the buffer.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", header.date[0], header.date[1], header.date[2]);
    t.Text("Profile date", buf);
    std::snprintf(buf, sizeof buf, "%02d:%02d", header.hour, header.minute);
    t.Text("Profile time", buf);
    t.Rule();
    const std::string unit = unitContext.GetUnitAbbreviation(false);
    t.Text("Depth unit", unitContext.GetUnitName(false));
    t.Text("Velocity unit", unitContext.GetUnitName(false) + " / Second");
    t.Number("SD depth data", header.sdDepth, RowForm::Length, unit);
    t.Number("SD velocity data", header.sdVelocity, RowForm::Speed, unit + "/s");
    t.Rule();
    // The count comes from the caller, not from the header.
    t.Text("Number of entries", std::to_string(entries));
    return t;
}

}  // namespace Zel::Views
