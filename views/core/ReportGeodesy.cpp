// The geodetic sections: datums, shifts, heights, projections, grids, the general records.
#include "views/core/ReportSections.h"
#include "database/codecs/HelmertParameters.h"

namespace Zel::Views::report {

// Ends a section that found no records, and does nothing for any other count, because the sections
// that call it have by then closed a block for each record themselves. The flag picks the wording:
// Undefined for datums, shifts and heights, NotApplicable for projections and grids.
void Sections::Closing(bool undefinedWhenEmpty, int count)
{
    if (count == 0) {
        if (undefinedWhenEmpty)
            Undefined();
        else
            NotApplicable();
        w.DrawRule();
        w.EndBlock(true);
    }
}

void Sections::Datums()
{
    // Each returns the number of records it visited, which Closing needs below to tell an empty
    // section from a printed one.
    const int n = Each(recDatum, [&](const sP2Block& b, int index) {
        const auto d = ReadRecord<geodetic::DatumRecord>(b);
        const bool survey = d.id == 1;
        w.PrintLabelValue(survey ? "Survey Datum" : "Additional Datum", doc.GetDatumText(d.id, recDatum, 1), 5);
        std::optional<ShiftEntry> shift;
        // The catalogue entry is looked up for the HARN and meridian shift methods only. For other
        // methods, without a catalogue or for an unknown id, the table gets null.
        if (IsHarnOrMeridianShiftMethod(d.shiftMethod) && shifts)
            shift = shifts->Find(d.shiftId);
        PrintTable(DatumTable(doc, d, shift ? &*shift : nullptr), 5);
        w.DrawRule();
        w.EndBlock(index == 0);
    });
    Closing(true, n);
}

// Prints the report's share of a table, one row at a time, starting at column `at`. The order of
// the tests is the precedence: halves, hooks and separators come first, then the special layouts,
// and the row's form decides only for what is left. A row with both a second value and a degree
// form is therefore printed as a pair.
void Sections::PrintTable(const RecordTable& table, int at, const RowHook& hook)
{
    int column = at;
    const auto& rows = table.rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RecordRow& row = rows[i];
        if (!row.InReport())
            continue;
        if (row.reportHalves) {
            // Gathers neighbouring half-width rows into one run. Rows that are not for the report
            // are skipped without ending it, so a pane-only row in between does not split the two
            // columns.
            std::vector<const RecordRow*> run;
            for (; i < rows.size() && (rows[i].reportHalves || !rows[i].InReport()); ++i)
                if (rows[i].InReport())
                    run.push_back(&rows[i]);
            // The inner loop stops on the first row that is not part of the run, or at the end;
            // stepping back lets the outer loop's increment land on that row instead of passing
            // over it.
            --i;
            // The run is read down the left column, then down the right, and an odd row stays on
            // the left. Five rows give left = 3: rows 0 and 3 share a line, then 1 and 4, and row
            // 2 stands alone.
            const std::size_t left = (run.size() + 1) / 2;
            for (std::size_t k = 0; k < left; ++k) {
                const RecordRow& l = *run[k];
                const bool beside = k + left < run.size();
                w.PrintLabelValueUnit(l.ReportLabel(), ReportValue(l), l.ReportUnit(), column, !beside);
                if (beside)
                    w.PrintRightLabelValueUnit(run[k + left]->ReportLabel(), ReportValue(*run[k + left]),
                                               run[k + left]->ReportUnit());
            }
            continue;
        }
        if (row.IsHook()) {
            // Without a hook the row prints nothing, as for the tables of this file, which pass
            // none.
            if (hook)
                hook(row.hook);
            continue;
        }
        if (row.IsSeparator()) {
            w.DrawRule();
            continue;
        }
        const RowForm form = row.ReportForm();
        const std::string& label = row.ReportLabel();
        // Applies to tables begun at column 1. The title moves the following rows to column 3, so
        // a second title row no longer matches here and is printed by one of the later branches.
        if (row.title && column == 1) {
            w.DrawTextAt(ReportValue(row), 1);
            // This change lasts for the rest of the table.
            column = 3;
        } else if (row.reportAfter && column <= 5) {
            // The extra text goes two columns to the right of the row's own: at 7 for a table
            // begun at 5.
            w.PrintLabelValue(label, ReportValue(row), column, false);
            w.DrawTextAt(*row.reportAfter, column + 2);
        } else if (row.reportBelow) {
            w.DrawTextAt(label, 1);
            w.DrawTextAt(ReportValue(row), 1);
        } else if (row.pair || row.reportSecond) {
            // The second value is the row's explicit report text if it has one, else the formatted
            // value of its second row.
            w.PrintLabelValuePair(label, ReportValue(row),
                                  row.reportSecond ? *row.reportSecond : ReportValue(row.Second()), column);
        } else if (form == RowForm::Text || form == RowForm::Longitude) {
            w.PrintLabelValue(label, ReportValue(row), column);
        } else if (form == RowForm::Dms || form == RowForm::StoredDms || form == RowForm::GeoFormatDms ||
                   form == RowForm::HemisphereLongitude || form == RowForm::HemisphereLatitude) {
            // The last word of the formatted angle is the hemisphere letter, which goes where
            // other rows have their unit. RowForm::Longitude gets the same text from ReportValue
            // as HemisphereLongitude but is printed whole by the branch above.
            std::string text = ReportValue(row), hemisphere;
            SplitLastWord(text, hemisphere);
            w.PrintLabelValueUnit(label, text, hemisphere, column);
        } else {
            w.PrintLabelValueUnit(label, ReportValue(row), row.ReportUnit(), column);
        }
    }
}

namespace {
// "-0.000" (a negative value that rounds to zero, or -0) without its sign.
std::string WithoutSignedZero(std::string text)
{
    // The sign goes only when the text has a zero and no digit from 1 to 9: "-0.000" becomes
    // "0.000", while "-0.001" and a lone "-" stay as they are.
    const auto minus = text.find('-');
    if (minus != std::string::npos && text.find_first_of("123456789") == std::string::npos &&
        text.find('0') != std::string::npos)
        text.erase(minus, 1);
    return text;
}
}  // namespace

// Formats a row's value by its report form, with the document's resolutions where the form uses
// them. The lambda gathers the many returns so that the signed-zero step at the end sees each
// result.
std::string Sections::ReportValue(const RecordRow& row) const
{
    const std::string text = [&]() -> std::string {
        if (row.reportFit > 0) {
            // The value is first formatted in full and then fitted to the width. Clearing
            // reportFit in the copy is what ends the recursion; calling with the row itself would
            // never return.
            RecordRow whole = row;
            whole.reportFit = 0;
            return FitNumber(ReportValue(whole), static_cast<std::size_t>(row.reportFit));
        }
        switch (row.ReportForm()) {
        case RowForm::Text:
        case RowForm::RightText: return row.ReportText();
        case RowForm::Length: return Len(row.number);
        case RowForm::Angle: return Ang(row.number);
        case RowForm::Speed: return Spd(row.number);
        case RowForm::Longitude:
        case RowForm::HemisphereLongitude: return FormatLatLong(row.number, false, 5, false);
        case RowForm::HemisphereLatitude: return FormatLatLong(row.number, true, 5, false);
        case RowForm::Dms:
        case RowForm::GeoFormatDms: return FormatDmsRecord(ShownDms(row.angle), 5, false);
        // StoredDms prints the angle as the record holds it, while the two forms above pass it
        // through ShownDms first.
        case RowForm::StoredDms: return FormatDmsRecord(row.angle, 5, false);
        case RowForm::Coordinate: return Crd(row.number);
        case RowForm::FineCoordinate: return Fine(row.number);
        case RowForm::Decimals12: return D12(row.number);
        case RowForm::Decimals15: return D15(row.number);
        case RowForm::Seconds: return Formats::Fixed(row.number, 3);
        case RowForm::Fixed: return FitNumber(row.number, row.decimals, static_cast<std::size_t>(row.decimals));
        case RowForm::Ppm: {
            std::string scale = Formats::Fixed(row.number, 12);
            TrimTrailingZeros(scale, 8);
            return FitNumber(scale, kValueWidth);
        }
        }
        // Reached by forms that have no case above; they fall back to the row's own text.
        return row.ReportText();
    }();
    const RowForm form = row.ReportForm();
    // Text is exempt, since a minus in it need not be a sign: "A-0" must not turn into "A0". For a
    // fitted row this is the second pass, which also catches a value left with nothing but zeros
    // by the fitting.
    return form == RowForm::Text || form == RowForm::RightText ? text : WithoutSignedZero(text);
}

void Sections::DatumShifts()
{
    const int n = Each(recDatumShift, [&](const sP2Block& b, int index) {
        // The shift record is the base; point, rates and epochs stay empty unless a companion
        // record with the same source and target is found below.
        DatumShiftRecords records{ReadRecord<geodetic::DatumShiftRecord>(b), {}, {}, {}};
        const auto k1 = records.shift.source, k2 = records.shift.target;
        w.DrawTextAt(doc.GetDatumShiftText(k1, k2, recDatumShift, 0), 1, false);
        // Worked out once, as the heading line and the table both use it.
        const std::string option = DatumShiftOption(doc, records.shift, shifts);
        w.DrawTextAt(option, 5, true);
        if (const sP2Block* c = FindByKeys(recDatumShiftParameters, k1, k2, -1))
            records.point = ReadRecord<geodetic::RotationPointRecord>(*c);
        // The rates have the same layout as the shift itself, so the same record type reads them.
        if (const sP2Block* r = FindByKeys(recDatumEpoch, k1, k2, -1))
            records.rates = ReadRecord<geodetic::DatumShiftRecord>(*r);
        if (const sP2Block* e = FindByKeys(recDatumEpochPair, k1, k2, -1))
            records.epochs = ReadRecord<geodetic::ShiftEpochRecord>(*e);
        PrintTable(DatumShiftTable(doc, records, option), 3);
        w.EndBlock(index == 0);
    });
    Closing(true, n);
}

// A single height record feeds all three tables, so they belong to one block that is ended after
// the last.
void Sections::VerticalDatum()
{
    const int n = Each(recHeightLevel, [&](const sP2Block& b, int) {
        const auto settings = ReadRecord<geodetic::HeightSettings>(b);
        PrintTable(ChartDatumTable(doc, settings), 5);
        PrintTable(WaterLevelModelTable(doc, settings), 5);
        PrintTable(DtmModeTable(doc, settings), 5);
        w.EndBlock(true);
    });
    Closing(true, n);
}

void Sections::CoordinateSystemLines()
{
    // The choice of a predefined system is kept in the height record, not in the projection. A
    // document without one uses the defaults of HeightSettings.
    const sP2Block* b = subblockfields::FirstOfType(doc.items, recHeightLevel);
    const auto settings = b ? ReadRecord<geodetic::HeightSettings>(*b) : geodetic::HeightSettings{};
    const auto kind = settings.predefinedKind;
    std::optional<PredefinedSystemEntry> entry;
    if ((kind == 1 || kind == 2) && predefined)
        entry = predefined->Find(kind, settings.predefinedId);
    // The name falls back in steps: kind 0 prints "User defined"; a kind of 2 without a catalogue,
    // or with a number it does not know, prints "Predefined" and no EPSG line; a catalogue entry
    // with a name replaces that word.
    std::string name = kind == 0 ? "User defined" : "Predefined";
    if (entry && !entry->name.empty())
        name = TrimRightBlanks(TrimLeftBlanks(entry->name));
    w.PrintLabelValue("Coordinate system", name, 5);
    if (entry && entry->epsgCode > 0)
        w.PrintLabelValue("EPSG code", std::to_string(entry->epsgCode), 5);
}

// Prints each projection as system name, header table and parameter table. The header's type
// decides which parameter record is read, and that record is the first of its kind in the
// document. If it is absent, or the type has no case, the header table stands alone.
void Sections::Projections()
{
    const int n = Each(recProjection, [&](const sP2Block& b, int) {
        const auto header = ReadRecord<geodetic::ProjectionHeader>(b);
        const auto type = header.type;
        CoordinateSystemLines();
        PrintTable(ProjectionHeaderTable(&header, shifts), 5);
        const double factor = header.metresPerUnit;
        const auto first = [&](ItemBlockType t) { return subblockfields::FirstOfType(doc.items, t); };
        const sP2Block* b2 = nullptr;
        // Types grouped under one case share a record layout. A new type must join the group whose
        // record it stores, and table builders that take the type as well use it to tell the
        // group's members apart.
        switch (type) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 23:
            if ((b2 = first(recTransverseMercator))) {
                const auto p = ReadRecord<geodetic::TransverseMercatorParams>(*b2);
                PrintTable(TransverseMercatorTable(p, type, LengthUnit()), 5);
            }
            break;
        case 7:
        case 11:
        case 17:
            if ((b2 = first(recMercator))) {
                PrintTable(MercatorTable(doc, ReadRecord<geodetic::MercatorParams>(*b2), type, LengthUnit()), 5);
            }
            break;
        case 5:
        case 6:
        case 8:
        case 19:
        case 20:
        case 21:
        case 22:
            if ((b2 = first(recLambert))) {
                PrintTable(ConicTable(ReadRecord<geodetic::ConicParams>(*b2), type, LengthUnit()), 5);
            }
            break;
        case 9:
        case 13:
            if ((b2 = first(recObliqueMercator))) {
                PrintTable(ObliqueMercatorTable(ReadRecord<geodetic::ObliqueMercatorParams>(*b2), LengthUnit()), 5);
            }
            break;
        case 10:
        case 14:
        case 18:
            if ((b2 = first(recStereographic))) {
                PrintTable(StereographicTable(ReadRecord<geodetic::StereographicParams>(*b2), LengthUnit()), 5);
            }
            break;
        case 12:
            if ((b2 = first(recTangentPlane))) {
                PrintTable(
                    TangentPlaneTable(doc, ReadRecord<geodetic::TangentPlaneParams>(*b2), type, factor, LengthUnit()),
                    5);
            }
            break;
        case 15:
        case 16:
            if ((b2 = first(recRectangular))) {
                PrintTable(EquirectangularTable(ReadRecord<geodetic::EquirectangularParams>(*b2), LengthUnit()), 5);
            }
            break;
        // These types have no parameter record of their own here; their values come from the local
        // grid record.
        case 1001:
        case 1002:
        case 1003: CommonPoints(); break;
        default: break;
        }
        w.DrawRule();
        w.EndBlock(true);
    });
    Closing(false, n);
}

// Sets the construction grid's values beside the projection grid's. It looks up the document's
// first local grid itself, which lets Projections and ConstructionGrid both call it without
// arguments, and it leaves the closing rule and the end of the block to them.
void Sections::CommonPoints()
{
    const sP2Block* gb = subblockfields::FirstOfType(doc.items, recLocalGrid);
    if (!gb)
        return;
    const auto g = ReadRecord<geodetic::LocalGridHeader>(*gb);
    const auto type = g.kind;
    w.DrawTextAt("Construction Grid", 1, false);
    w.DrawTextAt("Projection Grid", 5, true);
    // Prints one quantity for both grids on a line, the construction value on the left and the
    // projection value on the right, each with the label and unit.
    const auto pairLine = [&](const std::string& label, const std::string& a, const std::string& b,
                              const std::string& unit) {
        w.PrintLabelValueUnit(label, a, unit, 3, false);
        w.PrintRightLabelValueUnit(label, b, unit);
    };
    const auto& c = g.construction;
    const auto& p = g.projection;
    // The kind decides what the array slots mean: slot 3 is the azimuth for 1001 but the second
    // point's easting for 1002. Reading them under the wrong kind would give plausible but false
    // numbers.
    if (type == 1001) {
        pairLine("Easting", Crd(c[0]), Crd(p[0]), LengthUnit());
        pairLine("Northing", Crd(c[1]), Crd(p[1]), LengthUnit());
        pairLine("Height", Crd(c[2]), Crd(p[2]), LengthUnit());
        pairLine("Azimuth", Fine(c[3]), Fine(p[3]), Symbol(3));
        pairLine("Scale Easting", D12(c[4]), D12(p[4]), "");
        pairLine("Scale Northing", D12(c[5]), D12(p[5]), "");
    } else if (type == 1002) {
        for (std::size_t k = 0; k < 2; ++k) {
            // Three slots per point: the first starts at 0, the second at 3, so "Height 2" is slot
            // 5.
            const std::size_t o = k * 3;
            const std::string nth = k == 0 ? " 1" : " 2";
            pairLine("Easting" + nth, Crd(c[o]), Crd(p[o]), LengthUnit());
            pairLine("Northing" + nth, Crd(c[o + 1]), Crd(p[o + 1]), LengthUnit());
            pairLine("Height" + nth, Crd(c[o + 2]), Crd(p[o + 2]), LengthUnit());
        }
    }
}

void Sections::ConstructionGrid()
{
    const int n = Each(recLocalGrid, [&](const sP2Block& b, int) {
        const auto grid = ReadRecord<geodetic::LocalGridHeader>(b);
        PrintTable(LocalGridTable(doc, &grid, false), 5);
        const auto type = grid.kind;
        // For these kinds the comparison of the two grids follows the table within the same block.
        if (type == 1001 || type == 1002 || type == 1003)
            CommonPoints();
        w.DrawRule();
        w.EndBlock(true);
    });
    Closing(false, n);
}

std::string Sections::Date(const Codecs::StoredDate& date)
{
    // The binding relies on the stored order of year, month, day.
    const auto [y, m, d] = date;
    return ReportDateText(y, m, d);
}

// Prints the general records in a fixed order of types, whatever their order in the document.
// `lines` counts printed records, not lines of paper, and serves only to put Undefined into a
// section where no type had a record.
void Sections::General()
{
    int lines = 0;
    const auto print = [&](const RecordTable& table) {
        PrintTable(table, 5);
        ++lines;
    };
    Each(recLineName, [&](const sP2Block& b, int) { print(LineNameTable(ReadRecord<Codecs::LineName>(b))); });
    // One printer serves the survey type, client and contractor records, as they share a layout
    // and the block type supplies the label.
    const auto text = [&](const sP2Block& b) {
        w.PrintLabelValue(SurveyTextLabel(b.type), Shown(ReadRecord<Codecs::SurveyTextRecord>(b).text), 5);
        ++lines;
    };
    if (Any(recProject) || Any(recSurveyType)) {
        Each(recProject, [&](const sP2Block& b, int) { print(ProjectTable(ReadRecord<Codecs::ProjectRecord>(b))); });
        Each(recSurveyType, [&](const sP2Block& b, int) { text(b); });
    }
    Each(recMedia, [&](const sP2Block& b, int) { print(MediaTable(ReadRecord<Codecs::MediaRecord>(b))); });
    Each(recClient, [&](const sP2Block& b, int) { text(b); });
    if (Any(recGeophysicalContractor) || Any(recPositioningContractor) || Any(recProcessingContractor))
        for (const ItemBlockType type : {recGeophysicalContractor, recPositioningContractor, recProcessingContractor})
            Each(type, [&](const sP2Block& b, int) { text(b); });
    if (lines == 0)
        Undefined();
    w.DrawRule();
}

// Unlike the sections that end with Closing, this one leaves no trace when there is no record. The
// rule and the end of the block come once, after the last record.
void Sections::UtcToGps()
{
    Each(recUtcToGps,
         [&](const sP2Block& b, int) { PrintTable(UtcToGpsTable(ReadRecord<Codecs::UtcToGpsRecord>(b)), 5); });
    if (Any(recUtcToGps)) {
        w.DrawRule();
        w.EndBlock(true);
    }
}

void Sections::SurveyUnit()
{
    // Follows the same pattern as UtcToGps: tables first, one closing rule for all of them, and no
    // output for a document without the record.
    Each(recSurveyUnit, [&](const sP2Block& b, int) {
        PrintTable(SurveyUnitTable(doc, ReadRecord<geodetic::UnitConventionRecord>(b)), 5);
    });
    if (Any(recSurveyUnit)) {
        w.DrawRule();
        w.EndBlock(true);
    }
}

}  // namespace Zel::Views::report
