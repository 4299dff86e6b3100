/*
 * Builds a tide station's rows in display order into one RecordTable, reading values from the
 * keeper and, when present, the station's file entry. Each row carries a visibility, so the same
 * table serves both the pane and the report. The identification rows come first, and the constants
 * follow only on request. For those, a page model built from the keeper's kind supplies which
 * constituents and months to list, and the keeper supplies their values.
 */
#include "views/records/TideRows.h"

#include <cstdio>

#include "database/codesets/Units.h"
#include "document/TemplateModel.h"
#include "platform/units/SurveyUnits.h"
#include "survey/tides/AttStationPageModel.h"
#include "survey/tides/TideStationRecords.h"
#include "views/records/RowText.h"

namespace Zel::Views {

RecordTable TideStationTable(const TemplateModel& model, const Tides::TideStationRecordKeeper& keeper,
                             const std::optional<TideStationFileEntry>& station, bool constants)
{
    RecordTable t;
    t.Text("Node name", keeper.GetName());
    // rows.back() is the row just appended, so this must stay directly after its Text call; the
    // same holds for every rows.back() below.
    t.rows.back().title = true;
    t.ReportText(TrimRightBlanks(TrimLeftBlanks(keeper.GetName())));
    // Without its station the pane stops here.
    const RowShown shown = station ? RowShown::Both : RowShown::ReportOnly;
    // The fallback text is reached only when shown is ReportOnly, so the pane never displays it.
    t.Text("Station Name", station ? station->name : "Unknown", shown);
    t.Text("Station ID", std::to_string(station ? station->number : keeper.GetStationNumber()), shown);
    t.Text("ATT Unit", GetUnitDisplayName(keeper.GetUnit(), false, model.units), shown);
    t.Rule(shown);
    // Without a file entry the position is what the node record holds.
    if (station) {
        t.Number("Latitude", station->latitude, RowForm::HemisphereLatitude);
        t.Number("Longitude", station->longitude, RowForm::HemisphereLongitude);
    } else {
        t.Dms("Latitude", keeper.GetLatitude());
        t.rows.back().form = RowForm::StoredDms;
        t.rows.back().shown = RowShown::ReportOnly;
        t.Dms("Longitude", keeper.GetLongitude());
        t.rows.back().form = RowForm::StoredDms;
        t.rows.back().shown = RowShown::ReportOnly;
    }
    const Tides::StationDate date = keeper.GetDate();
    char buf[64];
    // Zero-padded, so year 2024, month 3, day 7 gives 2024-03-07.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    t.Text("Date", buf, shown);
    t.Text("Time Zone", std::to_string(keeper.GetTimeZone()), shown);
    t.Text("Comment", keeper.GetComment(), shown);
    t.Rule(shown);
    if (!constants)
        return t;
    const std::string amplitude = "H [" + GetUnitDisplayAbbreviation(keeper.GetUnit(), true, model.units) + "]";
    const std::string phase = "g [" + SurveyUnits::GetDegreesAbbr() + "]";
    t.Text("Mean Level", amplitude, shown);
    t.rows.back().form = RowForm::RightText;
    t.Number("Z0 Height", keeper.GetMeanLevel(), RowForm::Length, {}, shown);
    t.Rule(shown);
    const int kind = keeper.GetKind();
    Tides::AttStationPageModel page(kind, Tides::AttStationEnvironment{});
    // Fills the row lists, so it has to run before they are read below.
    page.BuildRowLists();
    // Each list begins with its heading's marker.
    const auto afterMarker = [](const std::vector<std::int32_t>& list) {
        // The empty check keeps begin() + 1 from passing the end: {9, 1, 2} gives {1, 2}, and an
        // empty list stays empty.
        return std::vector<std::int32_t>(list.begin() + (list.empty() ? 0 : 1), list.end());
    };
    t.Pair("Harmonic Constants", amplitude, phase, shown);
    for (const std::int32_t k : afterMarker(page.MainRows())) {
        const std::string name = keeper.GetConstituentName(k);
        // An amplitude of exactly zero drops the row even if its phase is set.
        if (name.empty() || keeper.GetConstituentAmplitude(k) == 0.0)
            continue;
        t.Pair(name + " Tide", keeper.GetConstituentAmplitude(k), keeper.GetConstituentPhase(k), RowForm::Length,
               shown);
    }
    t.Rule(shown);
    const bool simplified = kind == Tides::TideStationRecordKeeper::kSimplifiedAtt;
    if (simplified)
        t.Pair("Shallow Water Corrections", "F4 F6", "f4 f6", shown);
    else
        t.Pair("Shallow Water Corrections", amplitude, phase, shown);
    // The amplitude (F) under the first heading, the phase (f) under the second.
    for (const std::int32_t k : afterMarker(page.ShallowRows())) {
        const std::string name = keeper.GetShallowWaterName(k);
        const double second = keeper.GetShallowWaterSecond(k);
        if (name.empty() || second == 0.0)
            continue;
        // The keeper's second value goes in the first column, so swapping these arguments would
        // put phases under the amplitude heading.
        t.Pair(name + (simplified ? " Diurnal" : " Tide"), second, keeper.GetShallowWaterFirst(k), RowForm::Length,
               shown);
        // Simplified stations already carry this label on the row itself.
        if (!simplified)
            t.ReportLabel(name + " Diurnal");
    }
    t.Rule(shown);
    t.Text("Seasonal Changes", amplitude, shown);
    t.rows.back().form = RowForm::RightText;
    const std::vector<std::int32_t>& seasonal = page.SeasonalRows();
    // Starts at 1 to pass the marker; an empty list gives no rows.
    for (std::size_t i = 1; i < seasonal.size(); ++i) {
        const std::int32_t m = seasonal[i];
        // The label comes from the entry m, but the correction comes from its position:
        // seasonal[1] reads correction 0. Entries outside 0 to 11 go to the report only.
        t.Number(TideMonthLabel(m), keeper.GetSeasonalCorrection(static_cast<int>(i) - 1), RowForm::Length, {},
                 station && m >= 0 && m <= 11 ? RowShown::Both : RowShown::ReportOnly);
    }
    t.Rule(shown);
    return t;
}

}  // namespace Zel::Views
