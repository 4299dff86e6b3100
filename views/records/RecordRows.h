#pragma once
// A record as the rows both the properties pane and the printed report show:
// each row a label, a value and its unit, built once from the record's codec.
// A row's number keeps its form, and the pane and the report each write a form
// their own way (the pane with its resolution widths, the report fitted to its
// value column). Rows one of them leaves out say so.
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/LatLonFormat.h"

namespace Zel::Views {

enum class RowForm {
    Text,            // `text` as it stands
    Length,          // the length resolution
    Angle,           // the angle resolution
    Speed,           // the speed resolution
    Longitude,       // degrees as a DMS longitude
    HemisphereLongitude,  // as Longitude, the report writing the hemisphere as the unit
    Dms,             // `angle`, the report writing the hemisphere as the unit
    Coordinate,      // the geodetic resolution
    FineCoordinate,  // twice the geodetic resolution
    Decimals12,
    Decimals15,
    Ppm,             // twelve decimals, the report keeping at least eight
    Fixed,           // `decimals` decimals, the report fitting the number to as many characters
};

enum class RowShown { Both, PaneOnly, ReportOnly };

struct RecordRow {
    std::string label;  // empty: a separator
    std::string text;   // RowForm::Text
    double number = 0.0;
    RowForm form = RowForm::Text;
    std::string unit;
    RowShown shown = RowShown::Both;
    std::optional<RowForm> reportForm;  // the report's form where it differs from the pane's
    std::optional<std::string> reportUnit;  // the report's unit where it differs from the pane's
    DmsRecord angle{};                  // RowForm::Dms
    int decimals = 0;                   // RowForm::Fixed

    RowForm ReportForm() const { return reportForm.value_or(form); }
    const std::string& ReportUnit() const { return reportUnit ? *reportUnit : unit; }
    bool IsSeparator() const { return label.empty(); }
    bool InPane() const { return shown != RowShown::ReportOnly; }
    bool InReport() const { return shown != RowShown::PaneOnly; }
};

struct RecordTable {
    std::vector<RecordRow> rows;

    void Text(const std::string& label, const std::string& text, RowShown shown = RowShown::Both)
    {
        rows.push_back({label, text, 0.0, RowForm::Text, {}, shown, {}, {}, {}, 0});
    }
    void Number(const std::string& label, double number, RowForm form, const std::string& unit = {},
                RowShown shown = RowShown::Both)
    {
        rows.push_back({label, {}, number, form, unit, shown, {}, {}, {}, 0});
    }
    void Dms(const std::string& label, const DmsRecord& angle)
    {
        rows.push_back({label, {}, 0.0, RowForm::Dms, {}, RowShown::Both, {}, {}, angle, 0});
    }
    void Fixed(const std::string& label, double number, int decimals, const std::string& unit = {},
               RowShown shown = RowShown::Both)
    {
        Number(label, number, RowForm::Fixed, unit, shown);
        rows.back().decimals = decimals;
    }
    // The last row's unit in the report.
    void ReportUnit(const std::string& unit) { rows.back().reportUnit = unit; }
    // The last row's form in the report.
    void ReportForm(RowForm form) { rows.back().reportForm = form; }
    // A rule between groups of rows; the report draws its own.
    void Separator() { rows.push_back({{}, {}, 0.0, RowForm::Text, {}, RowShown::PaneOnly, {}, {}, {}, 0}); }
};

}  // namespace Zel::Views
