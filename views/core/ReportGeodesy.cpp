// The geodetic sections: datums, shifts, heights, projections, grids, the general records.
#include "views/core/ReportSections.h"
#include "database/codecs/HelmertParameters.h"

namespace Zel::Views::report {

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
    const int n = Each(recDatum, [&](const sP2Block& b, int index) {
        const auto d = ReadRecord<geodetic::DatumRecord>(b);
        const bool survey = d.id == 1;
        w.PrintLabelValue(survey ? "Survey Datum" : "Additional Datum", doc.GetDatumText(d.id, recDatum, 1), 5);
        std::optional<ShiftEntry> shift;
        if (IsHarnOrMeridianShiftMethod(d.shiftMethod) && shifts)
            shift = shifts->Find(d.shiftId);
        PrintTable(DatumTable(doc, d, shift ? &*shift : nullptr), 5);
        w.DrawRule();
        w.EndBlock(index == 0);
    });
    Closing(true, n);
}

void Sections::PrintTable(const RecordTable& table, int at, const RowHook& hook)
{
    int column = at;
    for (const RecordRow& row : table.rows) {
        if (!row.InReport())
            continue;
        if (row.IsHook()) {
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
        if (row.title && column == 1) {
            w.DrawTextAt(ReportValue(row), 1);
            column = 3;
        } else if (row.reportAfter && column <= 5) {
            w.PrintLabelValue(label, ReportValue(row), column, false);
            w.DrawTextAt(*row.reportAfter, column + 2);
        } else if (row.reportBelow) {
            w.DrawTextAt(label, 1);
            w.DrawTextAt(ReportValue(row), 1);
        } else if (row.pair || row.reportSecond) {
            w.PrintLabelValuePair(label, ReportValue(row), row.reportSecond ? *row.reportSecond : ReportValue(row.Second()),
                                  column);
        } else if (form == RowForm::Text || form == RowForm::Longitude) {
            w.PrintLabelValue(label, ReportValue(row), column);
        } else if (form == RowForm::Dms || form == RowForm::StoredDms || form == RowForm::GeoFormatDms ||
                   form == RowForm::HemisphereLongitude || form == RowForm::HemisphereLatitude) {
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
    const auto minus = text.find('-');
    if (minus != std::string::npos && text.find_first_of("123456789") == std::string::npos &&
        text.find('0') != std::string::npos)
        text.erase(minus, 1);
    return text;
}
}  // namespace

std::string Sections::ReportValue(const RecordRow& row) const
{
    const std::string text = [&]() -> std::string {
        if (row.reportFit > 0) {
            RecordRow whole = row;
            whole.reportFit = 0;
            return FitNumber(ReportValue(whole), static_cast<std::size_t>(row.reportFit));
        }
        switch (row.ReportForm()) {
        case RowForm::Text: case RowForm::RightText: return row.ReportText();
        case RowForm::Length: return Len(row.number);
        case RowForm::Angle: return Ang(row.number);
        case RowForm::Speed: return Spd(row.number);
        case RowForm::Longitude: case RowForm::HemisphereLongitude: return FormatLatLong(row.number, false, 5, false);
        case RowForm::HemisphereLatitude: return FormatLatLong(row.number, true, 5, false);
        case RowForm::Dms: case RowForm::GeoFormatDms: return FormatDmsRecord(ShownDms(row.angle), 5, false);
        case RowForm::StoredDms: return FormatDmsRecord(row.angle, 5, false);
        case RowForm::Coordinate: return Crd(row.number);
        case RowForm::FineCoordinate: return Fine(row.number);
        case RowForm::Decimals12: return D12(row.number);
        case RowForm::Decimals15: return D15(row.number);
        case RowForm::Seconds: return Formats::Fixed(row.number, 3);
        case RowForm::Fixed: {
            char buf[128];
            std::snprintf(buf, sizeof buf, "%*.*f", row.decimals, row.decimals, row.number);
            return FitNumber(buf, static_cast<std::size_t>(row.decimals));
        }
        case RowForm::Ppm: {
            std::string scale = Formats::Fixed(row.number, 12);
            TrimTrailingZeros(scale, 8);
            return FitNumber(scale, kValueWidth);
        }
        }
        return row.ReportText();
    }();
    const RowForm form = row.ReportForm();
    return form == RowForm::Text || form == RowForm::RightText ? text : WithoutSignedZero(text);
}

void Sections::ShiftParameterLines(const geodetic::DatumShiftRecord& b, const std::string& L, const std::string& R,
                                   const std::string& S)
{
    const auto& rows = ShiftParameterTable(ShiftValues(b), L, R, S).rows;
    for (std::size_t i = 0; i < 3; ++i) {
        w.PrintLabelValueUnit(Strip(rows[i].label), ReportValue(rows[i]), rows[i].unit, 3, false);
        w.PrintRightLabelValueUnit(Strip(rows[i + 3].label), ReportValue(rows[i + 3]), rows[i + 3].unit);
    }
    w.PrintLabelValueUnit(Strip(rows[6].label), ReportValue(rows[6]), rows[6].unit, 3);
    w.DrawRule();
}

bool Sections::HoldsPublishedValues(const geodetic::DatumShiftRecord& r, const ShiftEntry& e) const
{
    const auto name = [&](std::int32_t id) {
        const sP2Block* d = subblockfields::FindByKeys(doc.items, recDatum, id, -1, -1);
        return d ? ReadRecord<geodetic::DatumRecord>(*d).name : std::string();
    };
    const std::string from = name(r.source), to = name(r.target);
    const double direction = SameDatumName(from, e.fromDatum) && SameDatumName(to, e.toDatum)   ? 1.0
                             : SameDatumName(from, e.toDatum) && SameDatumName(to, e.fromDatum) ? -1.0
                                                                                                 : 0.0;
    if (direction == 0.0)
        return false;
    const double metres = doc.units.GetConvToMeters();
    const double arcSeconds = Zel::geo2::codecs::ArcSecondsPerRotationUnit(r.rotationUnit);
    const double sign = (r.convention == 1) == e.coordinateFrame ? 1.0 : -1.0;
    const double translationTolerance = direction > 0.0 ? 1e-4 : 0.05;
    const double scaleTolerance = direction > 0.0 ? 1e-6 : 1e-3;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(std::fabs(r.translation[i] * metres - direction * e.parameters[i]) <= translationTolerance))
            return false;
        if (!(std::fabs(sign * r.rotation[i] * arcSeconds - direction * e.parameters[3 + i]) <= 1e-6))
            return false;
    }
    return std::fabs(r.scalePpm - direction * e.parameters[6]) <= scaleTolerance;
}

void Sections::DatumShifts()
{
    const int n = Each(recDatumShift, [&](const sP2Block& b, int index) {
        const auto shift = ReadRecord<geodetic::DatumShiftRecord>(b);
        const auto k1 = shift.source, k2 = shift.target;
        const auto method = shift.method;
        w.DrawTextAt(doc.GetDatumShiftText(k1, k2, recDatumShift, 0), 1, false);
        std::string option;
        if (IsCommonShiftMethod(method) && shifts)
            if (auto e = shifts->Find(shift.option)) {
                option = TrimRightBlanks(TrimLeftBlanks(e->name));
                if (e->published && !HoldsPublishedValues(shift, *e))
                    option = "Own values, not those of " + option;
            }
        w.DrawTextAt(option, 5, true);
        const int rotationCode = RotationUnitKind(shift.rotationUnit);
        w.DrawTextAt(Strip(shift.convention == 1 ? "Coordinate frame rotation" : "Position vector rotation"), 1,
                     false);
        w.DrawTextAt(Strip(GetUnitDisplayName(rotationCode, false, doc.units)), 5, true);
        w.DrawRule();
        const std::string L = LengthUnit(), R = Symbol(rotationCode), S = Symbol(34);
        ShiftParameterLines(shift, L, R, S);
        if (const sP2Block* cb = subblockfields::FindByKeys(doc.items, recDatumShiftParameters, k1, k2, -1)) {
            const auto c = ReadRecord<geodetic::RotationPointRecord>(*cb);
            if (c.used != 0) {
                std::string value = "Defined";
                const auto via = option.find(" via ");
                if (via != std::string::npos && via > 0)
                    value = option.substr(via + 5);
                w.PrintLabelValue("Rotation center point", value, 3);
                w.PrintLabelValueUnit("X rotation point", Crd(c.x), L, 3);
                w.PrintLabelValueUnit("Y rotation point", Crd(c.y), L, 3);
                w.PrintLabelValueUnit("Z rotation point", Crd(c.z), L, 3);
            } else {
                w.PrintLabelValue("Rotation center point", "Not Defined", 3);
            }
            w.DrawRule();
        }
        if (const sP2Block* r = subblockfields::FindByKeys(doc.items, recDatumEpoch, k1, k2, -1))
            if (IsTimeDependentShiftMethod(method))
                ShiftParameterLines(ReadRecord<geodetic::DatumShiftRecord>(*r), L + "/yr", R + "/yr", S + "/yr");
        if (const sP2Block* eb = subblockfields::FindByKeys(doc.items, recDatumEpochPair, k1, k2, -1)) {
            const auto e = ReadRecord<geodetic::ShiftEpochRecord>(*eb);
            const auto kind = e.kind;
            const auto epoch = [&](double v, const char* word) { return v >= 1900.0 ? Crd(v) : std::string(word); };
            if (kind > 0) {
                w.PrintLabelValueUnit("Reference epoch", epoch(e.referenceEpoch, "Defined"), "", 3, false);
                if (kind == 1)
                    w.PrintRightLabelValueUnit("Transformation epoch", epoch(e.transformationEpoch, "Fixed"), "");
                else
                    w.PrintRightLabelValueUnit("Dynamic Epoch", epoch(e.shownEpoch, "Dynamic"), "");
            } else {
                w.PrintLabelValue("Reference epoch", "Not Defined", 3);
            }
            w.DrawRule();
        }
        w.EndBlock(index == 0);
    });
    Closing(true, n);
}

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
    const sP2Block* b = subblockfields::FirstOfType(doc.items, recHeightLevel);
    const auto settings = b ? ReadRecord<geodetic::HeightSettings>(*b) : geodetic::HeightSettings{};
    const auto kind = settings.predefinedKind;
    std::optional<PredefinedSystemEntry> entry;
    if ((kind == 1 || kind == 2) && predefined)
        entry = predefined->Find(kind, settings.predefinedId);
    std::string name = kind == 0 ? "User defined" : "Predefined";
    if (entry && !entry->name.empty())
        name = TrimRightBlanks(TrimLeftBlanks(entry->name));
    w.PrintLabelValue("Coordinate system", name, 5);
    if (entry && entry->epsgCode > 0)
        w.PrintLabelValue("EPSG code", std::to_string(entry->epsgCode), 5);
}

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
        switch (type) {
        case 1: case 2: case 3: case 4: case 23:
            if ((b2 = first(recTransverseMercator))) {
                const auto p = ReadRecord<geodetic::TransverseMercatorParams>(*b2);
                PrintTable(TransverseMercatorTable(p, type, LengthUnit()), 5);
            }
            break;
        case 7: case 11: case 17:
            if ((b2 = first(recMercator))) {
                PrintTable(MercatorTable(doc, ReadRecord<geodetic::MercatorParams>(*b2), type, LengthUnit()), 5);
            }
            break;
        case 5: case 6: case 8: case 19: case 20: case 21: case 22:
            if ((b2 = first(recLambert))) {
                PrintTable(ConicTable(ReadRecord<geodetic::ConicParams>(*b2), type, LengthUnit()), 5);
            }
            break;
        case 9: case 13:
            if ((b2 = first(recObliqueMercator))) {
                PrintTable(ObliqueMercatorTable(ReadRecord<geodetic::ObliqueMercatorParams>(*b2), LengthUnit()), 5);
            }
            break;
        case 10: case 14: case 18:
            if ((b2 = first(recStereographic))) {
                PrintTable(StereographicTable(ReadRecord<geodetic::StereographicParams>(*b2), LengthUnit()), 5);
            }
            break;
        case 12:
            if ((b2 = first(recTangentPlane))) {
                PrintTable(TangentPlaneTable(doc, ReadRecord<geodetic::TangentPlaneParams>(*b2), type, factor, LengthUnit()),
                           5);
            }
            break;
        case 15: case 16:
            if ((b2 = first(recRectangular))) {
                PrintTable(EquirectangularTable(ReadRecord<geodetic::EquirectangularParams>(*b2), LengthUnit()), 5);
            }
            break;
        case 1001: case 1002: case 1003: CommonPoints(); break;
        default: break;
        }
        w.DrawRule();
        w.EndBlock(true);
    });
    Closing(false, n);
}

void Sections::CommonPoints()
{
    const sP2Block* gb = subblockfields::FirstOfType(doc.items, recLocalGrid);
    if (!gb)
        return;
    const auto g = ReadRecord<geodetic::LocalGridHeader>(*gb);
    const auto type = g.kind;
    w.DrawTextAt("Construction Grid", 1, false);
    w.DrawTextAt("Projection Grid", 5, true);
    const auto pairLine = [&](const std::string& label, const std::string& a, const std::string& b,
                              const std::string& unit) {
        w.PrintLabelValueUnit(label, a, unit, 3, false);
        w.PrintRightLabelValueUnit(label, b, unit);
    };
    const auto& c = g.construction;
    const auto& p = g.projection;
    if (type == 1001) {
        pairLine("Easting", Crd(c[0]), Crd(p[0]), LengthUnit());
        pairLine("Northing", Crd(c[1]), Crd(p[1]), LengthUnit());
        pairLine("Height", Crd(c[2]), Crd(p[2]), LengthUnit());
        pairLine("Azimuth", Fine(c[3]), Fine(p[3]), Symbol(3));
        pairLine("Scale Easting", D12(c[4]), D12(p[4]), "");
        pairLine("Scale Northing", D12(c[5]), D12(p[5]), "");
    } else if (type == 1002) {
        for (std::size_t k = 0; k < 2; ++k) {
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
        if (type == 1001 || type == 1002 || type == 1003)
            CommonPoints();
        w.DrawRule();
        w.EndBlock(true);
    });
    Closing(false, n);
}

std::string Sections::Date(const Codecs::StoredDate& date)
{
    const auto [y, m, d] = date;
    return ReportDateText(y, m, d);
}

void Sections::General()
{
    int lines = 0;
    const auto print = [&](const RecordTable& table) {
        PrintTable(table, 5);
        ++lines;
    };
    Each(recLineName, [&](const sP2Block& b, int) { print(LineNameTable(ReadRecord<Codecs::LineName>(b))); });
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

void Sections::UtcToGps()
{
    Each(recUtcToGps, [&](const sP2Block& b, int) { PrintTable(UtcToGpsTable(ReadRecord<Codecs::UtcToGpsRecord>(b)), 5); });
    if (Any(recUtcToGps)) {
        w.DrawRule();
        w.EndBlock(true);
    }
}

void Sections::SurveyUnit()
{
    Each(recSurveyUnit, [&](const sP2Block& b, int) {
        PrintTable(SurveyUnitTable(doc, ReadRecord<geodetic::UnitConventionRecord>(b)), 5);
    });
    if (Any(recSurveyUnit)) {
        w.DrawRule();
        w.EndBlock(true);
    }
}

}  // namespace Zel::Views::report
