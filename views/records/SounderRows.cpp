#include "views/records/SounderRows.h"

#include "database/codecs/AccuracyRecords.h"
#include "database/codesets/Units.h"
#include "document/TamsoraDoc.h"

namespace Zel::Views {

RecordTable AccuracyTable(const CTamsoraDoc& doc, const Codecs::AccuracyRecord& accuracy, double soundVelocity,
                          std::int32_t unitCode, std::int32_t systemType)
{
    RecordTable table;
    if (soundVelocity <= 0.0)
        soundVelocity = doc.units.MetersToUnits(1485.0);
    const auto t = accuracy.typeWord & Codecs::AccuracyRecord::kSdTypeMask;
    static const char* kTypes[] = {"Undefined", "Angle, Range", "Pulse, Sampling", "Pulse, Frequency"};
    // An unknown type: "Undefined" in the pane, nothing in the report.
    const char* typeLabel = "SD type";
    if (t <= 3) {
        table.Text(typeLabel, kTypes[t]);
    } else {
        table.Text(typeLabel, "Undefined", RowShown::PaneOnly);
        table.Text(typeLabel, "", RowShown::ReportOnly);
    }
    const auto symbol = [&](std::int32_t code) { return GetUnitDisplayAbbreviation(code, false, doc.units); };
    const std::string length = systemType == 20 || systemType == 26 ? doc.GetUnitAbbreviation(false) : symbol(unitCode);
    const std::string degrees = symbol(3);
    const auto angle = [&](const char* label, double v) { table.Number(label, v, RowForm::Angle, degrees); };
    for (std::size_t i = 0; i < Codecs::AccuracyRecord::kValues; ++i) {
        const double v = accuracy.values[i];
        switch (accuracy.codes[i]) {
        case 3:
            if (t == 2 || t == 3) {
                table.Number("SD pulse length", v, RowForm::Speed, symbol(9));
                table.ReportForm(RowForm::Length);
            }
            break;
        case 4:
            if (t == 2)
                table.Number("SD sampling length", v, RowForm::Length, length);
            else if (t == 3)
                table.Number("SD sampling frequency", v != 0.0 ? soundVelocity * 0.0005 / v : 0.0, RowForm::Speed,
                             "kHz");
            break;
        case 6: table.Number("SD sound velocity", v, RowForm::Speed, length + "/s"); break;
        case 7:
            if (t == 1)
                table.Number("SD beam range", v, RowForm::Length, length);
            break;
        case 8:
            if (t == 1)
                angle("SD beam angle", v);
            break;
        case 10: angle("SD roll offset", v); break;
        case 11: angle("SD roll stabilization", v); break;
        case 13: angle("SD pitch offset", v); break;
        case 14: angle("SD pitch stabilization", v); break;
        case 16: angle("SD heading offset", v); break;
        // A heave compensation is a length.
        case 17: table.Number("SD heave compensation", v, RowForm::Length, length); break;
        default: break;
        }
    }
    return table;
}

}  // namespace Zel::Views
