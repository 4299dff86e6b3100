/*
 * Formats stored dates and month numbers as text and looks up one station in the tide-station
 * file. Both date functions rest on the same calendar check and part ways on a bad date: one marks
 * it, the other returns an empty text. The station lookup reads the file anew on each call, so no
 * state is kept between calls.
 */
#include "views/records/RecordTexts.h"

#include <cstdio>

#include "survey/tides/AttStationPageModel.h"
#include "survey/tides/TideStationFile.h"

namespace Zel::Views {

bool IsCalendarDate(std::int32_t year, std::int32_t month, std::int32_t day)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes kDays. February 29 passes in 2024 (28 + 1), but not
    // in 1900, which divides by 100 and not by 400.
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string TideMonthLabel(std::int32_t month)
{
    static const char* kMonths[] = {"Jan. 1", "Feb. 1", "Mar. 1", "Apr. 1", "May. 1", "June 1",
                                    "July 1", "Aug. 1", "Sep. 1", "Oct. 1", "Nov. 1", "Dec. 1"};
    return month >= 0 && month < 12 ? kMonths[month] : "N/A";
}

std::optional<TideStationFileEntry> FindTideStationEntry(int kind, std::int32_t number,
                                                         const Tides::AttStationEnvironment* environment)
{
    Tides::AttStationPageModel page(kind, environment ? *environment : Tides::AttStationEnvironment::Default());
    std::string path;
    Tides::TideStationMap stations;
    try {
        // Read runs only after the station data was located; a failure returned by either call or
        // thrown as TideStationFileError gives nullopt.
        if (!page.LocateStationData(path) || !Tides::TideStationFileReader(&stations).Read(path))
            return std::nullopt;
    } catch (const Tides::TideStationFileError&) {
        return std::nullopt;
    }
    // The station number is not the map's key, so the stations are scanned; the first match in map
    // order wins.
    for (const auto& [name, station] : stations)
        if (station.number == number)
            return TideStationFileEntry{station.name, station.number, station.latitude, station.longitude};
    return std::nullopt;
}

std::string StoredDateText(std::int32_t year, std::int32_t month, std::int32_t day)
{
    if (year == 0)
        return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    std::string text = buf;
    if (!IsCalendarDate(year, month, day))
        text += " (invalid)";
    return text;
}

std::string ReportDateText(std::int32_t year, std::int32_t month, std::int32_t day)
{
    // 1979-05-01 is a real date yet gives an empty text here, while StoredDateText shows it.
    if (year < 1980 || !IsCalendarDate(year, month, day))
        return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

}  // namespace Zel::Views
