#pragma once
// A record as the rows both the properties pane and the printed report show:
// each row a label, a value and its unit, built once from the record's codec.
// A row's number keeps its form, and the pane and the report each write a form
// their own way (the pane with its resolution widths, the report fitted to its
// value column). Rows one of them leaves out say so. A hook marks where a view
// writes rows of its own (another record's, such as a node's offsets).
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/LatLonFormat.h"

namespace Zel::Views {

enum class RowForm {
    Text,                 // `text` as it stands
    Length,               // the length resolution
    Angle,                // the angle resolution
    Speed,                // the speed resolution
    RightText,            // `text` as it stands, the report aligning it as a number
    Longitude,            // degrees as a DMS longitude
    HemisphereLongitude,  // as Longitude, the report writing the hemisphere as the unit
    HemisphereLatitude,   // degrees as a DMS latitude, the report writing the hemisphere as the unit
    Dms,                  // `angle`, the report writing the hemisphere as the unit
    StoredDms,            // as Dms, without a hemisphere letter added where the record has none
    GeoFormatDms,         // as Dms, the pane in the template's geographic format
    Coordinate,           // the geodetic resolution
    FineCoordinate,       // twice the geodetic resolution
    Decimals12,
    Decimals15,
    Ppm,      // twelve decimals, the report keeping at least eight
    Fixed,    // `decimals` decimals, the report fitting the number to as many characters
    Seconds,  // three decimals (times and latencies)
};

enum class RowShown { Both, PaneOnly, ReportOnly };

struct RecordRow {
    std::string label;
    std::string text;  // RowForm::Text
    double number = 0.0;
    RowForm form = RowForm::Text;
    std::string unit;
    RowShown shown = RowShown::Both;
    std::optional<RowForm> reportForm;       // the report's form where it differs from the pane's
    std::optional<std::string> reportUnit;   // the report's unit where it differs from the pane's
    DmsRecord angle{};                       // RowForm::Dms
    int decimals = 0;                        // RowForm::Fixed
    std::optional<std::string> reportText;   // the report's text where it differs from the pane's
    bool reportBelow = false;                // the report writes the label on a line of its own, the text under it
    bool rule = false;                       // a rule between groups of rows
    int hook = -1;                           // a hook's number (on a rule row); -1: none
    std::optional<std::string> reportLabel;  // the report's label where it differs from the pane's
    // A text the report writes beside the value, two columns on, where its value column leaves room.
    std::optional<std::string> reportAfter;
    // The title of the rows after it: at column 1 the report writes its text alone and those rows at column 3.
    bool title = false;
    int reportFit = 0;  // the report fits the number to as many characters; 0: as it stands
    // The report writes the row as a pair: its text, then this one.
    std::optional<std::string> reportSecond;
    // The pane writes the number and `second` of two heads: "TX <number>, RX <second>".
    bool txRxPair = false;
    // The report writes a run of such rows two to a line: the run's first half on the left,
    // its second half on the right.
    bool reportHalves = false;
    // Two values in one row, both in the row's form: the second `secondText` or `second`.
    bool pair = false;
    std::string secondText;
    double second = 0.0;

    RowForm ReportForm() const { return reportForm.value_or(form); }
    const std::string& ReportUnit() const { return reportUnit ? *reportUnit : unit; }
    const std::string& ReportText() const { return reportText ? *reportText : text; }
    const std::string& ReportLabel() const { return reportLabel ? *reportLabel : label; }
    // The second value of a pair as a row of its own.
    RecordRow Second() const
    {
        RecordRow r = *this;
        r.text = r.secondText;
        r.reportText.reset();
        r.number = r.second;
        r.pair = false;
        return r;
    }
    bool IsHook() const { return hook >= 0; }
    bool IsSeparator() const { return rule && !IsHook(); }
    bool InPane() const { return shown != RowShown::ReportOnly; }
    bool InReport() const { return shown != RowShown::PaneOnly; }
};

struct RecordTable {
    std::vector<RecordRow> rows;

    void Text(const std::string& label, const std::string& text, RowShown shown = RowShown::Both)
    {
        RecordRow& row = rows.emplace_back();
        row.label = label;
        row.text = text;
        row.shown = shown;
    }
    void Number(const std::string& label, double number, RowForm form, const std::string& unit = {},
                RowShown shown = RowShown::Both)
    {
        RecordRow& row = rows.emplace_back();
        row.label = label;
        row.number = number;
        row.form = form;
        row.unit = unit;
        row.shown = shown;
    }
    void Dms(const std::string& label, const DmsRecord& angle)
    {
        RecordRow& row = rows.emplace_back();
        row.label = label;
        row.form = RowForm::Dms;
        row.angle = angle;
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
    // The last row's text in the report.
    void ReportText(const std::string& text) { rows.back().reportText = text; }
    // The report fits the last row's number to `width` characters.
    void ReportFit(int width) { rows.back().reportFit = width; }
    // The last row's label in the report.
    void ReportLabel(const std::string& label) { rows.back().reportLabel = label; }
    // The report writes the last `count` rows two to a line (RecordRow::reportHalves).
    void ReportHalves(std::size_t count)
    {
        for (std::size_t i = rows.size() - std::min(count, rows.size()); i < rows.size(); ++i)
            rows[i].reportHalves = true;
    }
    // Two texts in one row.
    void Pair(const std::string& label, const std::string& first, const std::string& second,
              RowShown shown = RowShown::Both)
    {
        Text(label, first, shown);
        rows.back().pair = true;
        rows.back().secondText = second;
    }
    // Two numbers of one form in one row.
    void Pair(const std::string& label, double first, double second, RowForm form, RowShown shown = RowShown::Both)
    {
        Number(label, first, form, {}, shown);
        rows.back().pair = true;
        rows.back().second = second;
    }
    // A text the report writes under its label, each on a line of its own.
    void TextBelow(const std::string& label, const std::string& text, RowShown shown)
    {
        Text(label, text, shown);
        rows.back().reportBelow = true;
    }
    // A rule between groups of rows; the report draws its own.
    void Separator()
    {
        RecordRow& row = rows.emplace_back();
        row.rule = true;
        row.shown = RowShown::PaneOnly;
    }
    // A rule both views draw (or the one `shown` names).
    void Rule(RowShown shown = RowShown::Both)
    {
        Separator();
        rows.back().shown = shown;
    }
    // The rows of `table` in one view only (`shown`); rows of the other view are left out.
    void Append(const RecordTable& table, RowShown shown)
    {
        for (const RecordRow& row : table.rows)
            if (shown == RowShown::Both || (shown == RowShown::PaneOnly ? row.InPane() : row.InReport())) {
                rows.push_back(row);
                if (shown != RowShown::Both)
                    rows.back().shown = shown;
            }
    }
    // Where each view writes rows of its own, by `hook`'s number.
    void Hook(int hook)
    {
        Separator();
        rows.back().shown = RowShown::Both;
        rows.back().hook = hook;
    }
};

// What a view writes at a table's hook, by its number.
using RowHook = std::function<void(int hook)>;

}  // namespace Zel::Views
