/*
 * Turns height references and height settings into labelled rows that the properties pane and the
 * report both print. Model and file names are looked up by model number, with the record's own
 * file handed along, while offsets go into the rows unconverted with a unit abbreviation beside
 * them. The chart datum and the absolute DTM tables print the output reference through one helper
 * under different labels, and the water level table prints the input reference. These tables end
 * with a rule of their own, but HeightReferenceRows appends to its caller's table and leaves the
 * rule to the caller.
 */
#include "views/records/HeightRows.h"

#include "document/ItemTexts.h"
#include "views/records/GeodeticRows.h"

namespace Zel::Views {

namespace geodetic = Zel::geo2::codecs;

namespace {

// A height reference under the labels of its datum, model files, level and offset.
void ReferenceRows(RecordTable& t, const RecordSources& sources, const geodetic::HeightReferenceRecord& r,
                   const char* datum, const char* file, const char* level, const char* offset)
{
    // Passes 0 as the datum, where HeightReferenceRows passes the record's own, so here the name
    // rests on the geoid model and record kind 228 alone.
    t.Text(datum, sources.texts.GetHeightReferenceText(r.geoidModel, 0, 228));
    t.Text(file, sources.texts.GetGeoidModelFileText(r.geoidModel, &r.geoidFile));
    t.Text(level, sources.texts.GetLevelModelName(r.levelModel));
    t.Text(file, sources.texts.GetLevelModelFileText(r.levelModel, &r.levelFile));
    t.Number(offset, r.offset, RowForm::Coordinate, sources.unitContext.GetUnitAbbreviation(false));
}

}  // namespace

void HeightReferenceRows(RecordTable& t, const ItemTexts& texts, const geodetic::HeightReferenceRecord& r,
                         std::int32_t kind, const std::string& unit, RowShown shown)
{
    // The file is attached to the row just added, so this has to happen before the "Height file"
    // row becomes the last one. With RowShown::Both the pane gets two rows and the report one row
    // with the file after it.
    const auto model = [&](const char* label, const std::string& text, const std::string& file) {
        t.Text(label, text, shown);
        if (shown != RowShown::PaneOnly)
            t.rows.back().reportAfter = file;
        if (shown != RowShown::ReportOnly)
            t.Text("Height file", file, RowShown::PaneOnly);
    };
    model("Vertical datum", texts.GetHeightReferenceText(r.geoidModel, r.datum, kind),
          texts.GetGeoidModelFileText(r.geoidModel, &r.geoidFile));
    model("Height level", texts.GetLevelModelName(r.levelModel),
          texts.GetLevelModelFileText(r.levelModel, &r.levelFile));
    t.Number("Height offset", r.offset, RowForm::Coordinate, unit, shown);
}

RecordTable ChartDatumTable(const RecordSources& sources, const geodetic::HeightSettings& settings)
{
    RecordTable t;
    ReferenceRows(t, sources, settings.output, "Chart datum", "Height file", "Height level", "Height offset");
    t.Rule();
    return t;
}

RecordTable WaterLevelModelTable(const RecordSources& sources, const geodetic::HeightSettings& settings)
{
    RecordTable t;
    const auto& in = settings.input;
    const std::string unit = sources.unitContext.GetUnitAbbreviation(false);
    t.Text("MWL model", sources.texts.GetGeoidModelName(in.geoidModel));
    t.Text("MWL file", sources.texts.GetGeoidModelFileText(in.geoidModel, &in.geoidFile));
    t.Text("MWL level", sources.texts.GetLevelModelName(in.levelModel));
    t.Text("MWL file", sources.texts.GetLevelModelFileText(in.levelModel, &in.levelFile));
    t.Number("MWL offset", in.offset, RowForm::Coordinate, unit);
    t.Number("MWL st.dev.", in.accuracy, RowForm::Coordinate, unit);
    t.Rule();
    return t;
}

RecordTable DtmModeTable(const RecordSources& sources, const geodetic::HeightSettings& settings)
{
    RecordTable t;
    const DtmMode mode = DtmModeOf(settings.dtmMode);
    const char* label = "DTM mode";
    if (mode == DtmMode::Relative) {
        t.Text(label, "Relative DTMs");
        t.Text("Height reference", "Object reference point");
    } else if (mode != DtmMode::Other) {
        t.Text(label, "Absolute DTMs");
        // Stored mode 2 gives two rows under the same label, "Absolute DTMs" and then "Each beam
        // separately", before the output reference that both absolute modes share.
        if (mode == DtmMode::AbsoluteEachBeam)
            t.Text(label, "Each beam separately");
        ReferenceRows(t, sources, settings.output, "DTM datum", "DTM file", "DTM level", "DTM offset");
    }
    t.Rule(mode == DtmMode::Other ? RowShown::ReportOnly : RowShown::Both);
    return t;
}

}  // namespace Zel::Views
