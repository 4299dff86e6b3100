/*
 * Builds small templates in memory, renders them as the text report, as the property pane or as
 * both, and searches the result for the expected wording and numbers. A typical test fills codec
 * records, turns them into bytes, attaches these to an item of a new template and only then builds
 * the views, since a view shows what is attached when it is built. Between cuts one section out of
 * the report so that a match elsewhere does not count. The table-driven tests make a new document
 * for each row, so rows do not affect one another.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codecs/MotionRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/UsblRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "geodesy/ShiftCatalogue.h"
#include "tamsora/TestPaths.h"
#include "views/core/PropertySheet.h"
#include "views/core/ShiftCatalogueNames.h"
#include "views/core/TemplateReport.h"
#include "views/core/tests/ViewsFixture.h"

using namespace Zel::Views;
namespace geodetic = Zel::geo2::codecs;
namespace Codecs = Zel::Codecs;

TEST(ReportSections, OffsetConventionAndGeneralSummaryFromTheConventionRecord)
{
    auto doc = viewstest::NewTemplate();
    const std::string text = ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000)));
    const auto convention = text.find("Offset Convention");
    const auto object = text.find("OBJECT");
    const auto summary = text.find("General Summary");
    // The search starts at the summary, so an earlier "Vessel" is not taken. It is case-sensitive
    // and thus passes over "Number of survey vessels or objects", which belongs to the counts.
    // Should the summary be absent, find merely returns npos, and the assertions below stop the
    // test before any substr.
    const auto vessel = text.find("Vessel", summary);
    ASSERT_NE(convention, std::string::npos) << text;
    ASSERT_NE(summary, std::string::npos) << text;
    // Fatal, because the length of the next slice is object minus convention: with the two in the
    // other order the unsigned difference would wrap and the slice would take in far more than the
    // section.
    ASSERT_LT(convention, object);
    const std::string offsets = text.substr(convention, object - convention);
    EXPECT_NE(offsets.find("Offset mode : Rectangular"), std::string::npos) << offsets;
    // The unit name is taken from the document, so the test does not depend on which unit a new
    // template is set to.
    EXPECT_NE(offsets.find("Offset distances units : " + doc->units.GetUnitName()), std::string::npos) << offsets;
    EXPECT_NE(offsets.find("Offset angles units : Degrees"), std::string::npos) << offsets;
    const std::string counts = text.substr(summary, vessel - summary);
    for (const char* label : {"Number of survey vessels or objects", "Number of relay vessels or buoys",
                              "Number of external network nodes", "Number of datums/ellipsoids defined"})
        EXPECT_NE(counts.find(label), std::string::npos) << label << "\n" << counts;
}

namespace {

// A catalogue with a single entry, kind 2 number 5, whose last member, 27700, is the figure
// expected on the "EPSG code" line. Any other pair gives nullopt, which is how the tests reach the
// case of a system the catalogue does not hold.
struct OneSystem : IPredefinedSystems {
    std::optional<PredefinedSystemEntry> Find(std::int32_t kind, std::int32_t number) const override
    {
        if (kind == 2 && number == 5)
            return PredefinedSystemEntry{"OSGB36 / British National Grid", 0, 27700};
        return std::nullopt;
    }
};

// Cuts the text from the first `from`, included, up to the next `to`, excluded. `to` is searched
// from there on, so an earlier occurrence is ignored; without a `to` the rest of the text is
// returned. Without a `from` the result is empty, and a test that something is absent would then
// pass for the wrong reason, so the tests that check for absence also require some text to be
// present.
std::string Between(const std::string& text, const char* from, const char* to)
{
    const auto a = text.find(from);
    const auto b = text.find(to, a == std::string::npos ? 0 : a);
    return a == std::string::npos ? std::string() : text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

}  // namespace

TEST(ReportSections, TheProjectionNamesItsCoordinateSystemAndMethod)
{
    const OneSystem catalogue;
    // The predefined pointer may be null, meaning no catalogue is given. Kind 2 with number 5 is
    // found and named with its code; number 6, or no catalogue, falls back to "Predefined" without
    // a code; kind 0 with -999 is "User defined" even though a catalogue is there.
    const struct {
        const char* label;
        std::int32_t kind, id;
        const IPredefinedSystems* predefined;
        std::vector<std::string> lines, absent;
    } rows[] = {
        {"predefined",
         2,
         5,
         &catalogue,
         {"Coordinate system : OSGB36 / British National Grid", "EPSG code : 27700",
          "Projection type : Transverse Mercator (North Orientated)"},
         {"Projection type : 0003"}},
        {"predefined, no catalogue", 2, 5, nullptr, {"Coordinate system : Predefined"}, {"EPSG code"}},
        {"predefined, not in the catalogue", 2, 6, &catalogue, {"Coordinate system : Predefined"}, {"EPSG code"}},
        {"user defined", 0, -999, &catalogue, {"Coordinate system : User defined"}, {"EPSG code"}},
    };
    for (const auto& r : rows) {
        auto doc = viewstest::NewTemplate();
        geodetic::HeightSettings h;
        h.predefinedKind = r.kind;
        h.predefinedId = r.id;
        const auto settings = h.ToImage();
        // Record type 228 carries the kind and number of the coordinate system, on the height
        // datum item; the projection itself follows as a separate item with record type 16.
        viewstest::AddItemWithBlocks(*doc, typeHeightDatum, {{228, {settings.begin(), settings.end()}}});
        geodetic::ProjectionHeader p;
        // The stored name lacks "(North Orientated)", which the first row expects on the
        // "Projection type" line. The stored name alone is therefore not enough, and the bare
        // number "0003" must not appear either.
        p.type = 3;
        p.name = "Transverse Mercator";
        const auto header = p.ToImage();
        viewstest::AddItemWithBlocks(*doc, typeProjection, {{16, {header.begin(), header.end()}}});
        const std::string text =
            ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000), nullptr, nullptr, r.predefined));
        // Both bounds matter: the checks for absence below are meant for this section, not for the
        // whole report.
        const std::string section = Between(text, "Coordinate system", "Local Construction Grid");
        for (const auto& line : r.lines)
            EXPECT_NE(section.find(line), std::string::npos) << r.label << ": " << line << "\n" << section;
        for (const auto& line : r.absent)
            EXPECT_EQ(section.find(line), std::string::npos) << r.label << ": " << line << "\n" << section;
    }
}

TEST(ReportSections, TheLaneWidthIsALength)
{
    auto doc = viewstest::NewTemplate();
    Codecs::ObservationDefinitionRecord o;
    o.type = 1;
    o.id = 7;
    o.name = "Range";
    std::vector<std::uint8_t> definition(Codecs::ObservationDefinitionRecord::kSize, 0);
    o.WriteTo(definition);
    Codecs::ObservationParametersRecord q;
    // The same id as in the definition record, so that the parameters belong to this observation.
    q.id = 7;
    q.speed = 299792458.0;
    // 12.5 is the lane width. The speed stands in the same record and is shown per second, so the
    // test makes sure that the "/s" does not carry over to this line.
    q.extra = 12.5;
    q.extraKind = 0;
    std::vector<std::uint8_t> parameters(Codecs::ObservationParametersRecord::kSize, 0);
    q.WriteTo(parameters);
    viewstest::AddItemWithBlocks(*doc, typeObservation, {{65, definition}, {68, parameters}});
    const std::string text = ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000)));
    const std::string unit = doc->GetUnitAbbreviation(false);
    const auto at = text.find("Lanewidth on baseline");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_EQ(line.find("/s"), std::string::npos) << line;
    // Compares the end of the line: the plain length unit must be the last thing on it.
    EXPECT_EQ(line.substr(line.size() - unit.size()), unit) << line;
    EXPECT_NE(text.find("Propagation speed"), std::string::npos);
}

// A propagation speed is stored in its own speed unit (a length unit per second) and shown in the
// survey unit per second it is labelled with.
TEST(ReportSections, ThePropagationSpeedIsShownInItsLabelledUnit)
{
    struct Case {
        const char* unit;
        double metresPerUnit;
        std::int32_t speedUnit;  // 0 metres, 1 feet, 25 the survey unit
        double stored, metresPerSpeedUnit;
    };
    // Worked through: 299792458 m/s is unchanged in metres and becomes about 983569089.29 in US
    // survey feet, divided by 1200/3937. A value already in the survey unit, code 25, stays
    // 983571056. 1000 feet per second is 304.8 m/s with the foot of 0.3048 m.
    const Case cases[] = {
        {"Meters", 1.0, 0, 299792458.0, 1.0},
        {"US Survey Feet", 1200.0 / 3937.0, 0, 299792458.0, 1.0},
        {"US Survey Feet", 1200.0 / 3937.0, 25, 983571056.0, 0.0},  // 0: the survey unit's
        {"Meters", 1.0, 1, 1000.0, 0.3048},
    };
    for (const Case& c : cases) {
        auto doc = viewstest::NewTemplate();
        // Must come before the views are built and before the conversion factor is read below, as
        // both depend on the survey unit.
        viewstest::UseSurveyUnit(*doc, c.unit, c.metresPerUnit);
        Codecs::ObservationDefinitionRecord o;
        o.type = 20;
        o.id = 7;
        o.unit = 9;
        o.name = "Pseudo-range";
        std::vector<std::uint8_t> definition(Codecs::ObservationDefinitionRecord::kSize, 0);
        o.WriteTo(definition);
        Codecs::ObservationParametersRecord q;
        q.id = 7;
        q.speed = c.stored;
        q.speedUnit = c.speedUnit;
        std::vector<std::uint8_t> parameters(Codecs::ObservationParametersRecord::kSize, 0);
        q.WriteTo(parameters);
        const int index = viewstest::AddItemWithBlocks(*doc, typeObservation, {{65, definition}, {68, parameters}});
        const double perUnit = doc->units.GetConvToMeters();
        // Stored value times metres per speed unit gives m/s, and dividing by metres per survey
        // unit gives the shown figure. A zero in the table selects the factor 1, for a value that
        // is in the survey unit already.
        const double expected = c.stored * (c.metresPerSpeedUnit > 0.0 ? c.metresPerSpeedUnit / perUnit : 1.0);
        const std::string what = std::string(c.unit) + ", speed unit " + std::to_string(c.speedUnit);

        const std::string text = ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000)));
        const auto at = text.find("Propagation speed");
        ASSERT_NE(at, std::string::npos) << text;
        const std::string line = text.substr(at, text.find('\n', at) - at);
        const auto colon = line.find(':');
        // std::stod skips the blanks after the colon and stops at the unit, so the number needs no
        // further trimming.
        EXPECT_NEAR(std::stod(line.substr(colon + 1)), expected, 0.01) << what << ": " << line;
        const std::string unit = doc->GetUnitAbbreviation(false) + "/s";
        EXPECT_EQ(line.substr(line.size() - unit.size()), unit) << what << ": " << line;

        const std::string dump = BuildPropertySheet(*doc, index).Dump();
        const auto pane = dump.find("Propagation speed: ");
        ASSERT_NE(pane, std::string::npos) << dump;
        // 19 is the length of "Propagation speed: ", colon and blank included. The pane is held to
        // a closer tolerance than the report's 0.01.
        EXPECT_NEAR(std::stod(dump.substr(pane + 19)), expected, 1e-5) << what;
    }
}

namespace {
// Datum 1 of that name and WGS 84 as datum 2.
void AddDatums(CTamsoraDoc& doc, const char* first)
{
    // The ids 1 and 2 are what the shift records name as source and target. Each datum becomes an
    // item of its own. Both pairs deduce to int and const char*, which the braced list needs in
    // order to have one element type.
    for (const auto& [id, name] : {std::pair{1, first}, std::pair{2, "WGS 84"}}) {
        geodetic::DatumRecord d;
        d.id = id;
        d.name = name;
        const auto image = d.ToImage();
        viewstest::AddItemWithBlocks(doc, typeDatum, {{13, {image.begin(), image.end()}}});
    }
}
}  // namespace

// Oracle: PROJ 9.1.1, `projinfo -k operation -o PROJ EPSG:1133` and EPSG:15929 (the catalogue's 301, 309).
TEST(ReportSections, AShiftOptionIsNamedOnlyBesideItsPublishedValues)
{
    CShiftList catalogue;
    // Fatal, since each row below looks up its option in this catalogue. It is read from the
    // source tree once and shared by all rows, which only read it.
    ASSERT_TRUE(catalogue.Load(std::string(TAMSORA_SOURCE_DIR) + "/resources/data/geodesy/DATUMSHIFTS.DAT"));
    const ShiftCatalogueNames names(catalogue);
    // One microradian is 0.20626 arc-seconds, so an arc-second is about 4.848 microradians; 0.3366
    // arc-seconds, for instance, become about 1.632.
    const double mu = 1.0 / 0.20626480624709634;  // microradians per arc-second
    // The rows show what counts as the published shift. From datum 2 to datum 1 the negated values
    // 87, 98, 121 still match option 301. The values of option 309 match between BD72 and WGS 84
    // but not with ED50 as the first datum. With convention 0 the rotations have the opposite sign
    // to those of convention 1, and with rotation unit 1 they are in microradians; both are
    // allowed for before the comparison.
    const struct {
        const char* label;
        const char* first;  // datum 1; datum 2 is WGS 84
        std::int32_t source, target, option, convention, rotationUnit;
        // Three translations, three rotations, then the scale in ppm.
        std::array<double, 7> values;
        // True where the values are those of the option, so that no "Own values" note is expected.
        bool named;
    } rows[] = {
        {"as published", "ED50", 1, 2, 301, 0, 0, {-87, -98, -121, 0, 0, 0, 0}, true},
        {"zeros beside the option", "ED50", 1, 2, 301, 0, 0, {0, 0, 0, 0, 0, 0, 0}, false},
        {"typed over", "ED50", 1, 2, 301, 0, 0, {-89.5, -93.8, -123.1, 0, 0, -0.156, 1.2}, false},
        {"the other way round", "ED50", 2, 1, 301, 0, 0, {87, 98, 121, 0, 0, 0, 0}, true},
        {"of other datums",
         "ED50",
         1,
         2,
         309,
         1,
         0,
         {-106.8686, 52.2978, -103.7239, -0.3366, 0.457, -1.8422, -1.2747},
         false},
        {"position vector in microradians",
         "BD72",
         1,
         2,
         309,
         0,
         1,
         {-106.8686, 52.2978, -103.7239, 0.3366 * mu, -0.457 * mu, 1.8422 * mu, -1.2747},
         true},
    };
    for (const auto& r : rows) {
        auto doc = viewstest::NewTemplate();
        AddDatums(*doc, r.first);
        geodetic::DatumShiftRecord shift;
        shift.source = r.source;
        shift.target = r.target;
        shift.option = r.option;
        shift.convention = r.convention;
        shift.rotationUnit = r.rotationUnit;
        // Indices 0 to 2 fill the translation and 3 to 5 the rotation, which leaves index 6 for
        // the scale.
        for (std::size_t i = 0; i < 3; ++i) {
            shift.translation[i] = r.values[i];
            shift.rotation[i] = r.values[3 + i];
        }
        shift.scalePpm = r.values[6];
        const auto image = shift.ToImage();
        const int index = viewstest::AddItemWithBlocks(*doc, typeDatumShift, {{206, {image.begin(), image.end()}}});
        const std::string text = ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000), &names));
        // The pointer is used without a test, so the options in the table have to exist in the
        // loaded catalogue.
        const std::string name = catalogue.FindShiftInfo(r.option)->name;
        const std::string section = Between(text, "Datum Shift", "Chart Datum");
        // The name is required in either case, because the note on own values contains it too.
        // Being fatal, this also rules out an empty section, for which the next check would mean
        // nothing.
        ASSERT_NE(section.find(name), std::string::npos) << r.label << "\n" << section;
        // The note's absence must equal `named`: both sides are bool, so one line covers the rows
        // with the note and those without it.
        EXPECT_EQ(section.find("Own values, not those of " + name) == std::string::npos, r.named) << r.label << "\n"
                                                                                                  << section;
        // The pane names the option as the report does.
        PaneContext context;
        // The context holds a pointer, so `names` must outlive the building of the sheet. The
        // other members keep their defaults.
        context.shifts = &names;
        const std::string pane = BuildPropertySheet(*doc, index, context).Dump();
        EXPECT_EQ(pane.find("Own values, not those of " + name) == std::string::npos, r.named) << r.label << "\n"
                                                                                               << pane;
    }
}

// A time-dependent shift: both views show its rates and epochs, a shift of another method
// neither its rates nor the parameters at the epoch.
TEST(ReportSections, ShiftRatesAndEpochsInThePaneAndTheReport)
{
    // Methods 20 and 30 are the time-dependent ones here and 0 is not. The same three records are
    // attached each time, so a difference in the output comes from the method alone.
    for (const std::int32_t method : {20, 30, 0}) {
        auto doc = viewstest::NewTemplate();
        AddDatums(*doc, "ITRF2014");
        geodetic::DatumShiftRecord shift;
        shift.source = 1;
        shift.target = 2;
        shift.method = method;
        shift.translation = {1.0, 2.0, 3.0};
        // The rates use the same record layout as the shift. Copying it keeps source, target and
        // method equal, and only the translation is replaced, now in units per year.
        geodetic::DatumShiftRecord rates = shift;
        rates.translation = {0.25, 0.5, 0.75};
        geodetic::ShiftEpochRecord epochs;
        epochs.source = 1;
        epochs.target = 2;
        epochs.kind = 1;
        epochs.referenceEpoch = 2010.0;
        epochs.transformationEpoch = 2014.0;
        // The images need names: begin and end below must come from the same object, which two
        // separate ToImage calls would not give.
        const auto a = shift.ToImage(), b = rates.ToImage(), c = epochs.ToImage();
        // One item holds all three blocks, told apart by record type: the shift, its rates and the
        // pair of epochs.
        const int index = viewstest::AddItemWithBlocks(*doc, typeDatumShift,
                                                       {{recDatumShift, {a.begin(), a.end()}},
                                                        {recDatumEpoch, {b.begin(), b.end()}},
                                                        {recDatumEpochPair, {c.begin(), c.end()}}});
        const std::string report =
            Between(ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000))), "Datum Shift", "Chart Datum");
        const std::string pane = BuildPropertySheet(*doc, index).Dump();
        const bool timeDependent = method != 0;
        // The views write the unit differently, "m/yr" in the report and "m / year" in the pane,
        // so each is searched for its own spelling.
        EXPECT_EQ(report.find("m/yr") != std::string::npos, timeDependent) << method << "\n" << report;
        EXPECT_EQ(pane.find("m / year") != std::string::npos, timeDependent) << method << "\n" << pane;
        // Expected for method 0 as well: the epochs are shown whatever the method, unlike the
        // rates.
        EXPECT_NE(report.find("Transformation epoch"), std::string::npos) << report;
        EXPECT_NE(pane.find("Transformation epoch (t)"), std::string::npos) << pane;
        // At 2014 the X shift is 1 + 4 x 0.25 = 2 m (Z 6 m), in the pane only.
        EXPECT_EQ(pane.find("X shift (dX): 2.0") != std::string::npos, timeDependent) << method << "\n" << pane;
        EXPECT_EQ(report.find("6.000"), std::string::npos) << report;  // Z at the epoch
    }
}

// A value that rounds to zero prints without a sign: a reversed shift holds -0 and -1e-9.
TEST(ReportSections, ShiftValuesThatRoundToZeroHaveNoSign)
{
    auto doc = viewstest::NewTemplate();
    AddDatums(*doc, "ED50");
    geodetic::DatumShiftRecord shift;
    shift.source = 1;
    shift.target = 2;
    // Negative zero keeps its sign bit and -1e-9 rounds to zero, so both could print a minus. The
    // -87 is there to show that a real minus sign survives.
    shift.translation = {-0.0, -1e-9, -87.0};
    shift.rotation = {-0.0, 0.0, -1e-12};
    shift.scalePpm = -0.0;
    const auto image = shift.ToImage();
    const int index = viewstest::AddItemWithBlocks(*doc, typeDatumShift, {{206, {image.begin(), image.end()}}});
    const std::string section =
        Between(ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000))), "Datum Shift", "Chart Datum");
    ASSERT_NE(section.find("X shift"), std::string::npos) << section;
    // Finds "-0.000" too, whatever the number of decimals. None of the values is a true small
    // negative such as -0.05, which would match as well.
    EXPECT_EQ(section.find("-0.0"), std::string::npos) << section;
    EXPECT_NE(section.find("-87.0"), std::string::npos) << section;
    const std::string pane = BuildPropertySheet(*doc, index).Dump();
    ASSERT_NE(pane.find("X shift (dX): 0.0"), std::string::npos) << pane;
    EXPECT_EQ(pane.find("-0.0"), std::string::npos) << pane;
    EXPECT_NE(pane.find("-87.0"), std::string::npos) << pane;
}

namespace {

// Appends the record, written through its codec, to the item at `index`.
template <typename Record>
void AddRecord(CTamsoraDoc& doc, int index, const Record& r)
{
    // Record has to supply kSize, kId and WriteTo; the buffer is given its full size before the
    // codec fills it.
    std::vector<std::uint8_t> bytes(Record::kSize, 0);
    r.WriteTo(bytes);
    AddItemRecordBlock(&doc.items[static_cast<std::size_t>(index)], Record::kId, bytes.data(),
                       static_cast<std::int32_t>(bytes.size()));
}

// A system item (type `type`) keyed as its records, with one record.
template <typename Record>
int AddKeyedSystem(CTamsoraDoc& doc, std::int32_t type, const Record& r, std::int32_t objectId, std::int32_t number)
{
    // The ids are derived from the type so that they differ between kinds: a motion sensor, type
    // 3, gets 73 and 1003, a USBL system, type 2, gets 72 and 1002.
    const int system = viewstest::AddSystem(doc, 70 + type, type, 1000 + type, 0, "Sensor");
    sSysEntry& e = doc.items[static_cast<std::size_t>(system)].sys;
    // Key 0 is the object and key 1 the number, and both must equal those inside the record. The
    // function does not check this, so the caller passes the same pair twice, such as 3 and 1 for
    // the motion sensor.
    e.SetSystemKey(0, objectId);
    e.SetSystemKey(1, number);
    AddRecord(doc, system, r);
    return system;
}

}  // namespace

// One field each: the pane's row and the report's line of the same field,
// where the two views name a code or write a unit each their own way.
TEST(ReportSections, MotionSensorAndUsblFieldsInThePaneAndTheReport)
{
    using Motion = Codecs::MotionSensorRecord;
    using Usbl = Codecs::UsblSystemRecord;
    // Each row sets one of the two functions; the nullptr makes the other an empty std::function,
    // which the loop tests to choose the record. The expected texts differ where the views do: a
    // pitch convention of 2 is "Other" in the pane and "Undefined" in the report.
    const struct {
        const char* name;
        std::function<void(Motion&)> motion;
        std::function<void(Usbl&)> usbl;
        const char* paneRow;     // "label: value"
        const char* reportLine;  // "label : value", a unit after two blanks
    } cases[] = {
        {"pitch convention without a name", [](Motion& m) { m.pitchConvention = 2; }, nullptr,
         "Rotation convention pitch: Other", "Rotation convention pitch : Undefined"},
        {"heave sign", [](Motion& m) { m.heaveSign = 1; }, nullptr, "Sign convention heave: Positive downwards",
         "Sign convention heave : Positive downwards"},
        {"angle unit other", [](Motion& m) { m.rotationUnit = 9, m.rotationFactor = 0.5; }, nullptr,
         "Angular measurement units: Other", "Angular measurement units : Other"},
        // The pane shows a factor only for "Other"; the report prints the stored one.
        {"angle factor of a named unit", [](Motion& m) { m.rotationUnit = 3, m.rotationFactor = 0.5; }, nullptr,
         "Conversion factor to degrees decimal: N/A", "Conversion factor to degrees decimal : 0.5000000000000"},
        {"angle factor of other", [](Motion& m) { m.rotationUnit = 9, m.rotationFactor = 0.5; }, nullptr,
         "Conversion factor to degrees decimal: 0.500000000000000",
         "Conversion factor to degrees decimal : 0.5000000000000"},
        {"heave factor of feet", [](Motion& m) { m.heaveUnit = 1, m.heaveFactor = 0.3048; }, nullptr,
         "Conversion factor to metres: N/A", "Conversion factor to metres : 0.3048000000000"},
        {"heave factor of other", [](Motion& m) { m.heaveUnit = 9, m.heaveFactor = 0.3048; }, nullptr,
         "Conversion factor to metres: 0.304800000000000", "Conversion factor to metres : 0.3048000000000"},
        {"angle factor of radians", [](Motion& m) { m.rotationUnit = 5, m.rotationFactor = 57.29577951308232; },
         nullptr, "Conversion factor to degrees decimal: N/A",
         "Conversion factor to degrees decimal : 57.295779513082"},
        {"heave unit without a name", [](Motion& m) { m.heaveUnit = 6; }, nullptr, "Measurement unit heave: Other",
         "Measurement unit heave : Undefined"},
        {"heave delay", [](Motion& m) { m.heaveDelay = 0.125f; }, nullptr, "Heave time delay: 0.125 s",
         "Heave time delay : 0.125  s"},
        {"C-O roll offset in grads", [](Motion& m) { m.rotationUnit = 4, m.rollOffset = 1.5f; }, nullptr,
         "(C-O) roll offset: 1.500 gon", "(C-O) roll offset : 1.500  gon"},
        {"SD of roll and pitch in radians", [](Motion& m) { m.rotationUnit = 5, m.sdRollPitch = 0.5f; }, nullptr,
         "SD roll and pitch: 0.500 rad", "SD roll and pitch : 0.500  rad"},
        {"heave offset in the survey unit", [](Motion& m) { m.heaveUnit = 25, m.heaveOffset = 0.25f; }, nullptr,
         "(C-O) heave offset: 0.250 m", "(C-O) heave offset : 0.250  m"},
        {"roll sign without a name", nullptr, [](Usbl& u) { u.rollOffsetNegated = 2; },
         "Sign convention roll offset: Positive heeling to port", "Sign convention roll offset : Undefined"},
        {"heading alignment", nullptr, [](Usbl& u) { u.headingCorrections = 8; },
         "Horizontal alignment: Computation setting", "Horizontal alignment : Computation setting"},
        {"a reference node of its own", nullptr, [](Usbl& u) { u.referenceNode = 41; }, "Reference node: Yes",
         "Reference node : Ref"},
    };
    for (const auto& c : cases) {
        auto doc = viewstest::NewTemplate();
        viewstest::AddObject(*doc, 3, "Vessel");
        // Node 41 on object 3 gives the last row something to refer to: the report prints its
        // name, "Ref", while the pane only says "Yes". It is present in the other cases too,
        // without being referred to.
        Codecs::VariableNode node;
        node.nodeId = 41;
        node.name = "Ref";
        node.objectId2 = 3;
        std::vector<std::uint8_t> nodeBytes(Codecs::VariableNode::kSize, 0);
        node.WriteTo(nodeBytes);
        viewstest::AddItemWithBlocks(*doc, 33, {{recVariableNode, nodeBytes}});
        int system = -1;
        if (c.motion) {
            // Object and number are set first, then the case changes its own field or two; the
            // remaining fields keep the defaults of the codec.
            Motion m;
            m.objectId = 3, m.number = 1;
            c.motion(m);
            system = AddKeyedSystem(*doc, 3, m, 3, 1);
        } else {
            Usbl u;
            u.objectId = 3, u.number = 2;
            c.usbl(u);
            system = AddKeyedSystem(*doc, 2, u, 3, 2);
            // The USBL item gets a second record, with the same object and number as the first.
            Codecs::UsblTransducerRecord p;
            p.objectId = 3, p.number = 2;
            AddRecord(*doc, system, p);
        }
        // The pane covers the one system, the report the whole document, so both are made after
        // the last record is attached.
        const std::string pane = BuildPropertySheet(*doc, system).Dump();
        const std::string report = ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000)));
        // The added line break ties the match to the end of the line: "0.5" alone would not match
        // "0.500000000000000", and a unit that is wrong or left over makes the check fail.
        EXPECT_NE(pane.find(std::string(c.paneRow) + "\n"), std::string::npos) << c.name << "\n" << pane;
        EXPECT_NE(report.find(std::string(c.reportLine) + "\n"), std::string::npos)
            << c.name << "\n"
            << Between(report, "PRH sensor", "\f");
    }
}
