#pragma once
// Texts of record fields the pane and the report write alike: stored dates,
// tide months and the stations of the tide-station file.
#include <cstdint>
#include <optional>
#include <string>

namespace Zel::Tides {
struct AttStationEnvironment;
}

namespace Zel::Views {

// The day exists in the (proleptic Gregorian) calendar.
bool IsCalendarDate(std::int32_t year, std::int32_t month, std::int32_t day);

// The seasonal-change label of month 0 to 11 ("Jan. 1" to "Dec. 1"); "N/A" for any other value.
std::string TideMonthLabel(std::int32_t month);

// A station of the tide-station file, as the ATT node's pane and report show it.
struct TideStationFileEntry {
    std::string name;
    std::int32_t number = 0;
    double latitude = 0.0, longitude = 0.0;
};
// The station numbered `number` in the tide-station file located for the
// keeper kind (1 simplified, 2 full harmonics); nullopt when the file is
// missing, unreadable or damaged, or holds no such station.
std::optional<TideStationFileEntry> FindTideStationEntry(int kind, std::int32_t number,
                                                         const Tides::AttStationEnvironment* environment);

// A stored date as "YYYY-MM-DD" exactly as stored (no calendar roll-over);
// empty when the year is 0. A month or day out of range is shown with " (invalid)".
std::string StoredDateText(std::int32_t year, std::int32_t month, std::int32_t day);

// A stored date as the report writes it: "YYYY-MM-DD"; empty before 1980 and
// for a day the month does not have (never rolled over into the next month).
std::string ReportDateText(std::int32_t year, std::int32_t month, std::int32_t day);

}  // namespace Zel::Views
