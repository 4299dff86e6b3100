// The rows of datums, datum shifts, heights, projections and the local grid.
#include "views/core/PaneBuilder.h"

namespace Zel::Views::pane {

// Both the survey datum and the height level block must exist before anything is written.
// HeightDatumRows would silently add nothing without the height level, leaving the datum row and
// its separator alone.
void Builder::DatumParentRows()
{
    const sP2Block* datum = SurveyDatum(doc.items);
    if (!datum || !subblockfields::FirstOfType(doc.items, recHeightLevel))
        return;
    s.AddRow(doc.GetDatumText(ReadRecord<geodetic::DatumRecord>(*datum).id, recDatum, 1), "Survey datum");
    s.AddSeparator();
    HeightDatumRows();
}

void Builder::DatumRows()
{
    const sP2Block* b = OwnBlock(item, recDatum);
    if (!b)
        return;
    const auto d = ReadRecord<geodetic::DatumRecord>(*b);
    s.AddRow(d.name, "Datum name");
    // The catalogue is asked only for the shift methods that refer to an entry by id, and only if
    // the context has one. The entry is kept in this local because DatumTable receives its
    // address; it has to stay alive for that call. In the other cases the table gets null.
    std::optional<ShiftEntry> shift;
    if (IsHarnOrMeridianShiftMethod(d.shiftMethod) && ctx.shifts)
        shift = ctx.shifts->Find(d.shiftId);
    AddTable(DatumTable(doc, d, shift ? &*shift : nullptr));
}

// The tests run in a fixed order. Rows not meant for the pane drop out first, then hooks and
// separators, which carry no value, and only then are values formatted. A hook row without a
// callback writes nothing. A pair fills two value columns, while a txRxPair is joined into one
// text, such as "TX 1.50, RX 2.00" for the values "1.50" and "2.00". A row marked as both is
// treated as a pair.
void Builder::AddTable(const RecordTable& table, const RowHook& hook)
{
    for (const RecordRow& row : table.rows) {
        if (!row.InPane())
            continue;
        if (row.IsHook()) {
            if (hook)
                hook(row.hook);
        } else if (row.IsSeparator())
            s.AddSeparator();
        else if (row.pair)
            s.AddRow(PaneValue(row), PaneValue(row.Second()), row.label);
        else if (row.txRxPair)
            s.AddRow("TX " + PaneValue(row) + ", RX " + PaneValue(row.Second()), row.label);
        else
            s.AddRow(PaneValue(row), row.label);
    }
}

std::string Builder::PaneValue(const RecordRow& row) const
{
    switch (row.form) {
    case RowForm::Text:
    case RowForm::RightText: return row.text;
    case RowForm::Length: return f.Length(row.number, row.unit);
    case RowForm::Angle: return f.Angle(row.number, row.unit);
    case RowForm::Speed: return f.Speed(row.number, row.unit);
    case RowForm::Longitude:
    case RowForm::HemisphereLongitude: return Longitude(row.number);
    case RowForm::HemisphereLatitude: return FormatLatLong(row.number, true, 5, f.fineGeographic);
    case RowForm::Dms: return Dms(row.angle);
    // Formats the stored angle directly, without ShownDms; the Dms and GeoFormatDms forms do apply
    // it.
    case RowForm::StoredDms: return FormatDmsRecord(row.angle, 5, f.fineGeographic);
    case RowForm::GeoFormatDms: return FormatDmsRecord(ShownDms(row.angle), ctxGeoFormat(), f.fineGeographic);
    case RowForm::Coordinate: return f.Coordinate(row.number, row.unit);
    case RowForm::FineCoordinate: return f.FineCoordinate(row.number, row.unit);
    case RowForm::Decimals12:
    // Parts per million share the twelve-decimals format and differ only in the unit the row
    // brings along.
    case RowForm::Ppm: return f.Decimals12(row.number, row.unit);
    case RowForm::Decimals15: return f.Decimals15(row.number, row.unit);
    case RowForm::Fixed: {
        char buf[128];
        // The decimals count serves as both minimum width and precision. A finite number is always
        // at least that wide, so no padding appears: 1.5 with 3 decimals gives "1.500". Text
        // longer than the buffer is cut, not overrun.
        std::snprintf(buf, sizeof buf, "%*.*f", row.decimals, row.decimals, row.number);
        return row.unit.empty() ? std::string(buf) : std::string(buf) + " " + row.unit;
    }
    case RowForm::Seconds: return f.Seconds(row.number, row.unit);
    }
    // Reached only for a form that has no case above; its text is then shown as it stands.
    return row.text;
}

void Builder::DatumShiftRows()
{
    const sP2Block* b = OwnBlock(item, recDatumShift);
    if (!b)
        return;
    // Only the shift itself is required. Point, rates and epochs start out empty and are filled
    // below if the item has their blocks, so DatumShiftTable can take the whole set in one call.
    DatumShiftRecords records{ReadRecord<geodetic::DatumShiftRecord>(*b), {}, {}, {}};
    const auto& p = records.shift;
    for (int k = 0; k < 2; ++k) {
        // The shift stores datum ids, not names. An id that matches no datum is shown as
        // "Undefined", so both rows always appear.
        const sP2Block* d = subblockfields::FindByKeys(doc.items, recDatum, k == 0 ? p.source : p.target, -1, -1);
        s.AddRow(d ? ReadRecord<geodetic::DatumRecord>(*d).name : "Undefined", k == 0 ? "From datum" : "To datum");
    }
    // The text is used twice: as a row here when it is not empty, and again as input to the
    // parameter table at the end.
    const std::string option = DatumShiftOption(doc, p, ctx.shifts);
    if (!option.empty()) {
        s.AddSeparator();
        s.AddRow(option, "Transformation option");
    }
    s.AddSeparator();
    if (const sP2Block* c = OwnBlock(item, recDatumShiftParameters))
        records.point = ReadRecord<geodetic::RotationPointRecord>(*c);
    if (const sP2Block* r = OwnBlock(item, recDatumEpoch))
        records.rates = ReadRecord<geodetic::DatumShiftRecord>(*r);
    if (const sP2Block* e = OwnBlock(item, recDatumEpochPair))
        records.epochs = ReadRecord<geodetic::ShiftEpochRecord>(*e);
    AddTable(DatumShiftTable(doc, records, option));
}

// This method and the two after it decode the same height settings and differ only in the table
// they build. None adds a separator, so the caller decides how the groups are divided.
void Builder::HeightDatumRows()
{
    if (const sP2Block* g = subblockfields::FirstOfType(doc.items, recHeightLevel))
        AddTable(ChartDatumTable(doc, ReadRecord<geodetic::HeightSettings>(*g)));
}

void Builder::WaterLevelModelRows()
{
    if (const sP2Block* g = subblockfields::FirstOfType(doc.items, recHeightLevel))
        AddTable(WaterLevelModelTable(doc, ReadRecord<geodetic::HeightSettings>(*g)));
}

void Builder::DtmModeRows()
{
    if (const sP2Block* g = subblockfields::FirstOfType(doc.items, recHeightLevel))
        AddTable(DtmModeTable(doc, ReadRecord<geodetic::HeightSettings>(*g)));
}

// Writes the table even when there is no projection, passing null so the table can tell that case
// from a header with default values. The result says whether a projection was found.
bool Builder::ProjectionSummaryRows()
{
    const sP2Block* b = subblockfields::FirstOfType(doc.items, recProjection);
    const auto header = ReadRecordOr<geodetic::ProjectionHeader>(b);
    AddTable(ProjectionHeaderTable(b ? &header : nullptr, ctx.shifts));
    return b != nullptr;
}

// Passes true where LocalGridRows passes false for the same table, and always closes with a
// separator. A missing grid reaches the table as null.
void Builder::GridSummaryRows()
{
    const sP2Block* b = subblockfields::FirstOfType(doc.items, recLocalGrid);
    const auto g = ReadRecordOr<geodetic::LocalGridHeader>(b);
    AddTable(LocalGridTable(doc, b ? &g : nullptr, true));
    s.AddSeparator();
}

// The header comes from the document, the parameters from the shown item. The type is passed to
// several tables because the block alone does not carry it. The blocks are tested one by one, not
// as alternatives, so each one present gets its separator and table.
void Builder::ProjectionRows()
{
    ProjectionSummaryRows();
    const auto proj = ReadRecordOr<geodetic::ProjectionHeader>(subblockfields::FirstOfType(doc.items, recProjection));
    const auto type = proj.type;
    if (const sP2Block* b = OwnBlock(item, recTransverseMercator)) {
        s.AddSeparator();
        AddTable(TransverseMercatorTable(ReadRecord<geodetic::TransverseMercatorParams>(*b), type, unit));
    }
    if (const sP2Block* b = OwnBlock(item, recMercator)) {
        s.AddSeparator();
        AddTable(MercatorTable(doc, ReadRecord<geodetic::MercatorParams>(*b), type, unit));
    }
    if (const sP2Block* b = OwnBlock(item, recLambert)) {
        s.AddSeparator();
        AddTable(ConicTable(ReadRecord<geodetic::ConicParams>(*b), type, unit));
    }
    if (const sP2Block* b = OwnBlock(item, recObliqueMercator)) {
        s.AddSeparator();
        AddTable(ObliqueMercatorTable(ReadRecord<geodetic::ObliqueMercatorParams>(*b), unit));
    }
    if (const sP2Block* b = OwnBlock(item, recTangentPlane)) {
        s.AddSeparator();
        // This table also takes the header's metres per unit, which the other parameter tables do
        // not need.
        AddTable(TangentPlaneTable(doc, ReadRecord<geodetic::TangentPlaneParams>(*b), type, proj.metresPerUnit, unit));
    }
    if (const sP2Block* b = OwnBlock(item, recStereographic)) {
        s.AddSeparator();
        AddTable(StereographicTable(ReadRecord<geodetic::StereographicParams>(*b), unit));
    }
    if (const sP2Block* b = OwnBlock(item, recRectangular)) {
        s.AddSeparator();
        AddTable(EquirectangularTable(ReadRecord<geodetic::EquirectangularParams>(*b), unit));
    }
    s.AddSeparator();
}

void Builder::LocalGridRows()
{
    const sP2Block* gb = subblockfields::FirstOfType(doc.items, recLocalGrid);
    const auto g = ReadRecordOr<geodetic::LocalGridHeader>(gb);
    AddTable(LocalGridTable(doc, gb ? &g : nullptr, false));
    const auto type = g.kind;
    // With no grid block the header holds defaults, so reading its kind above is still valid. A
    // missing grid and kind 0 both end here, after the summary table.
    if (!gb || type == 0) {
        s.AddSeparator();
        return;
    }
    const std::string deg = GetUnitDisplayAbbreviation(3, false, doc.units);
    // Easting, northing and height from value `at` of a column.
    const auto triple = [&](const std::array<double, 6>& column, std::size_t at) {
        // Reads three values from the given index on, so in a column of six it must not exceed 3.
        // The calls below use 0 and 3.
        s.AddRow(f.Coordinate(column[at]), "Easting");
        s.AddRow(f.Coordinate(column[at + 1]), "Northing");
        s.AddRow(f.Coordinate(column[at + 2]), "Height");
    };
    // Pairs each column with its heading, so both kinds below run the same loop and the
    // construction grid always comes first. The pointers refer to the local header and are valid
    // only inside this method.
    const std::pair<const std::array<double, 6>*, const char*> columns[] = {{&g.construction, "Construction Grid"},
                                                                            {&g.projection, "Projection Grid"}};
    // For this kind the six values of a column are one common point (0 to 2), an azimuth (3) and
    // the two scales (4 and 5).
    if (type == 1001) {
        for (const auto& [column, label] : columns) {
            s.AddSeparator();
            s.AddRow(label, "Common Point");
            triple(*column, 0);
            s.AddRow(f.FineCoordinate((*column)[3], deg), "Azimuth");
            s.AddRow(f.Decimals12((*column)[4]), "Scale Easting");
            s.AddRow(f.Decimals12((*column)[5]), "Scale Northing");
        }
    } else if (type == 1002) {
        // Here the same six values hold two common points, at 0 to 2 and 3 to 5, so there is no
        // stored azimuth or scale. Those are shown further down from the live projection.
        for (const auto& [column, label] : columns) {
            s.AddSeparator();
            s.AddRow(label, "Common Points");
            triple(*column, 0);
            triple(*column, 3);
        }
        const auto& geodesy = doc.Host().geodesy;
        const CProjection* projection = geodesy ? geodesy->ChartDatumProjection() : nullptr;
        // The cast below is only valid because IsLocalGrid has been tested, and that call in turn
        // needs the null test before it. Without a match the derived groups are left out and the
        // common points remain.
        if (ctx.advancedUserSupport && projection && projection->IsLocalGrid()) {
            const auto& grid = static_cast<const CLocalGrid&>(*projection);
            // Degrees per radian. The definition's angles are in radians, so an azimuth of 1.5708
            // is shown as about 90.
            constexpr double kDegrees = 57.29577951308232;
            const auto derived = [&](const CLocalGrid::Definition& d, bool local) {
                s.AddSeparator();
                s.AddRow(local ? "Construction Grid" : "Projection Grid", "Common Point");
                s.AddRow(f.FineCoordinate(d.azimuth * kDegrees, deg), "Azimuth");
                s.AddRow(f.FineCoordinate(d.third * kDegrees, deg), "Angle");
                // The grid works in metres; the pane shows the survey unit.
                const double metres = doc.units.GetConvToMeters();
                // Divides by the metres in one survey unit: 30.48 m at 0.3048 gives 100. A factor
                // of zero or less cannot be used as a divisor, so the distance is then shown in
                // metres.
                s.AddRow(f.Coordinate(metres > 0.0 ? d.distance / metres : d.distance), "Distance");
                // The scales are shown for the construction grid only.
                if (local) {
                    s.AddRow(f.Decimals12(d.sE), "Scale Easting");
                    s.AddRow(f.Decimals12(d.sN), "Scale Northing");
                }
            };
            derived(grid.GetLocalDefinition(), true);
            derived(grid.GetGlobalDefinition(), false);
        }
    } else if (type == 1003) {
        s.AddSeparator();
        s.AddRow("Construction Grid", "Common Point");
        s.AddSeparator();
        s.AddRow("Projection Grid", "Common Points");
    }
    // Closes the group for every kind except 0, which has returned above. A kind without a branch
    // of its own gets just the summary table and this separator.
    s.AddSeparator();
}

}  // namespace Zel::Views::pane
