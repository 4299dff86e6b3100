/*
 * Drives the real geodetic wizard through a document and checks the records, texts and questions
 * that come out. A test builds a template without datums, registers a script for the sheet, and
 * then calls EditGeodeticConfiguration, which opens the wizard and lets the script click through
 * it. Questions go to a scripted prompt that records their texts and returns queued answers, so
 * the script must queue an answer before the click that needs it. Results are compared with record
 * images built by hand and with figures computed by PROJ. Two dialogs, for datums and units, are
 * also tested on their own without a wizard around them.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QValidator>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "controls/common/Mnemonics.h"
#include "controls/wizard/SheetHarness.h"
#include "geodetic-editors/wizard/GeodeticWidgets.h"
#include "controls/wizard/WizardSheet.h"
#include "database/codesets/HeaderRecordIds.h"
#include "foundation/bytes/LittleEndian.h"
#include "database/records/HdrList.h"
#include "document/TamsoraDoc.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/DatumTrafo.h"
#include "geodesy/HeaderRecordIndex.h"
#include "geodesy/ShiftCatalogue.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HelmertParameters.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"
#include "geodetic-editors/wizard/GeodeticDialogs.h"
#include "geodetic-editors/wizard/GeodeticWizSheet.h"
#include "geodetic-editors/wizard/QtGeodeticEditors.h"
#include "heights/geoid/GeoidInfo.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"
#include "views/core/ShiftCatalogueNames.h"
#include "views/core/TemplateReport.h"

using namespace Zel::GeodeticEditors;
using namespace Zel::geo2::codecs;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;
namespace le = Zel::le;
namespace fs = std::filesystem;

// A named namespace: test classes derive from the fixture.
namespace geodeticwizardtest {

// Swaps in the scripted prompt and a scratch folder for each test. The prompt is process-wide, so
// the one found at the start is kept and put back at the end; otherwise later tests would talk to
// a prompt of this fixture.
class GeodeticWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompt = std::make_shared<Zel::ScriptedPrompt>();
        previous = Zel::SetPrompt(prompt);
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = fs::temp_directory_path() / ("geodetic-wizard-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        Zel::SetPrompt(previous);
        fs::remove_all(folder);
    }

    // The host of a document whose geodetic launcher opens the Qt wizard. The editors get no
    // advanced user callback, so the wizard runs with that setting off.
    static Zel::Doc::DocumentHost Host()
    {
        Zel::Doc::DocumentHost host;
        host.geodeticEditors = std::make_shared<QtGeodeticEditors>();
        host.driverCataloguePath =
            std::string(TAMSORA_TEST_DATA_DIR) + "/drivers/catalogue/public/Drivers/drivers.io.json";
        return host;
    }

    // A new default template without datums and datum shifts.
    std::unique_ptr<CTamsoraDoc> Fixture()
    {
        auto doc = std::make_unique<CTamsoraDoc>(Host());
        // Set before OnNewDocument, which builds the template.
        doc->state.buildDefaults = 1;
        doc->OnNewDocument();
        auto& items = doc->items;
        // Runs from the last item to the first, since erasing an item moves the ones behind it
        // down by one; going forward would skip the item after each erased one.
        for (std::size_t i = items.size(); i-- > 0;)
            if (items[i].type == typeDatum || items[i].type == typeDatumShift)
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        return doc;
    }

    // All questions since the prompt was last cleared, each followed by a line break. Tests
    // compare the whole string, so an unexpected extra question fails them too. It also serves as
    // the failure message that tells why a page refused.
    std::string Asked() const
    {
        std::string all;
        for (const auto& q : prompt->Questions())
            all += q.text + "\n";
        return all;
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt;
    std::shared_ptr<Zel::IPrompt> previous;
    fs::path folder;
};

// Clicks `button` on the active page; `dialog` runs on the modal dialog it opens.
void ClickWithDialog(SheetHarness& h, const char* button, std::function<void(QDialog&)> dialog)
{
    auto* b = h.control<QPushButton>(button);
    ASSERT_NE(b, nullptr) << button;
    // Queued before the click, because the click does not return until the modal dialog is closed.
    // The timer then fires inside the dialog's own event loop, where the dialog is the active
    // modal widget. A failed assertion in here leaves only this lambda, not the script.
    QTimer::singleShot(0, [dialog] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        dialog(*d);
    });
    b->click();
}

// In the datum dialog: the catalogue datum of that name, then OK.
void ChooseCatalogueDatum(QDialog& d, const QString& name)
{
    auto* box = d.findChild<QComboBox*>("datumName");
    ASSERT_NE(box, nullptr);
    const int i = box->findText(name);
    ASSERT_GE(i, 0) << name.toStdString();
    box->setCurrentIndex(i);
    // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the signal is
    // sent by hand to make the dialog take over the chosen datum.
    emit box->activated(i);
    d.findChild<QPushButton*>("ok")->click();
}

// A copy of the nth such block, counting from 0 and counting only items of the type that do hold
// the block. With ED50 and WGS 84 in the template, nth 1 of the datum block is WGS 84. An empty
// vector means there is no such block, which tests also use to check that a block is absent.
std::vector<std::uint8_t> FirstBlock(const CTamsoraDoc& doc, std::int32_t itemType, std::int32_t block, int nth = 0)
{
    int seen = 0;
    for (const sItemData& item : doc.items)
        if (item.type == itemType)
            if (const sP2Block* b = GetItemRecordBlockEntry(item, block, 1); b && seen++ == nth)
                return {b->Data(), b->Data() + b->length};
    return {};
}

// Oracle: PROJ 9.1.1, EPSG:23032 to EPSG:4978 through "ED50 to WGS 84 (18)" (EPSG:1311), horizontal part:
// cct -d 10 +proj=pipeline +step +inv +proj=utm +zone=32 +ellps=intl +step +proj=cart +ellps=intl
//   +step +proj=helmert +x=-89.5 +y=-93.8 +z=-123.1 +rx=0 +ry=0 +rz=-0.156 +s=1.2 +convention=position_vector
//   +step +inv +proj=cart +ellps=WGS84
// of (500000, 6200000, 0): 8.9986980361 55.9435313096.
constexpr double kOracleLongitude = 8.9986980361;
// An easting of 500000 lies on the central meridian of zone 32, 9 degrees east on ED50. The
// expected longitude is 0.0013019639 degrees less, so a result of exactly 9 would mean that the
// datum shift was never applied.
constexpr double kOracleLatitude = 55.9435313096;

// Geodetic latitude and longitude (degrees) of WGS 84 cartesian coordinates (Bowring, iterated).
void Wgs84Geodetic(double x, double y, double z, double& latitude, double& longitude)
{
    // The squared eccentricity follows from the flattening as f * (2 - f), about 0.00669438 here.
    const double a = 6378137.0, f = 1.0 / 298.257223563, e2 = f * (2.0 - f);
    const double p = std::hypot(x, y);
    // The start value is exact for a point on the ellipsoid. The rounds below correct it for the
    // height, which the shift between the ellipsoids makes different from zero.
    double phi = std::atan2(z, p * (1.0 - e2));
    for (int i = 0; i < 10; ++i) {
        const double n = a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
        // Dividing by the cosine of the latitude rules out points at the poles; the tested point
        // lies near 56 degrees north.
        const double h = p / std::cos(phi) - n;
        phi = std::atan2(z, p * (1.0 - e2 * n / (n + h)));
    }
    latitude = phi * 180.0 / M_PI;
    longitude = std::atan2(y, x) * 180.0 / M_PI;
}

}  // namespace geodeticwizardtest

using namespace geodeticwizardtest;

// Covers the whole way from typed values to a saved template: the script fills the pages, the
// document is saved and opened again, the stored blocks are compared with records built by hand,
// and finally one grid point is converted with the reopened set-up.
TEST_F(GeodeticWizard, AUtmSetUpOnTwoDatumsWithAHelmertShiftIsSavedAndReopened)
{
    auto doc = Fixture();
    std::vector<int> pages;
    // Registered before the wizard is started further down. The script runs once the sheet is
    // open, and it has to end the sheet itself, by finish or cancel, for the call to return.
    ScriptedSheetRun run([&](SheetHarness& h) {
        EXPECT_EQ(h.activePage(), pageDatum);
        ClickWithDialog(h, "addDatum", [](QDialog& d) { ChooseCatalogueDatum(d, "ED50"); });
        ClickWithDialog(h, "addDatum", [](QDialog& d) { ChooseCatalogueDatum(d, "WGS 84"); });
        ASSERT_TRUE(h.next()) << Asked();
        EXPECT_EQ(h.activePage(), pageShift);
        // The pair from the survey datum to WGS 84, a seven-parameter transformation.
        ASSERT_TRUE(h.selectData("datumPair", 1));
        EXPECT_EQ(h.text("datumPair"), QString("ED50 to WGS 84"));
        // The values stand in the order of the field names below: three translations, three
        // rotations, then the scale.
        const char* values[] = {"-89.5", "-93.8", "-123.1", "0", "0", "-0.156", "1.2"};
        const char* fields[] = {"translationX", "translationY", "translationZ", "rotationX",
                                "rotationY",    "rotationZ",    "scale"};
        for (int i = 0; i < 7; ++i)
            ASSERT_TRUE(h.setText(fields[i], values[i])) << i;
        ASSERT_TRUE(h.next()) << Asked();
        EXPECT_EQ(h.activePage(), pageOutput);
        ASSERT_TRUE(h.next()) << Asked();
        EXPECT_EQ(h.activePage(), pageProjection);
        ASSERT_TRUE(h.selectData("projectionType", 1));
        // The zone alone settles the parameters expected later: its central meridian is 6 * 32 -
        // 183 = 9 degrees.
        ASSERT_TRUE(h.selectData("zone", 32));
        ASSERT_TRUE(h.next()) << Asked();
        EXPECT_EQ(h.activePage(), pageLocalGrid);
        pages = h.sheet().pages();
        EXPECT_TRUE(h.finish()) << Asked();
    });
    ASSERT_TRUE(doc->EditGeodeticConfiguration(1, 0)) << Asked();
    // Checked separately, because expectations inside the script prove nothing if the script was
    // never started.
    ASSERT_TRUE(run.ran());
    EXPECT_EQ(pages, (std::vector<int>{pageDatum, pageShift, pageOutput, pageProjection, pageLocalGrid}));

    const std::string path = (folder / "utm.db").string();
    ASSERT_TRUE(doc->OnSaveDocument(path));
    doc->OnCloseDocument();
    // A second document reads the saved file, so the checks below see what was really stored and
    // not what the first document still holds in memory.
    CTamsoraDoc reopened(Host());
    ASSERT_TRUE(reopened.OnOpenDocument(path)) << Asked();

    // The records, byte for byte.
    DatumRecord ed50;
    ed50.id = 1;
    ed50.name = "ED50";
    ed50.ellipsoidName = "International 1924";
    ed50.semiMajorAxis = 6378388.0;
    ed50.metresPerUnit = 1.0;
    ed50.inverseFlattening = 297.0;
    // Starts as a copy of ED50 and so keeps its one metre per unit; the fields that differ are
    // replaced one by one.
    DatumRecord wgs84 = ed50;
    wgs84.id = 2;
    wgs84.name = "WGS 84";
    wgs84.ellipsoidName = "WGS 84";
    wgs84.semiMajorAxis = 6378137.0;
    wgs84.inverseFlattening = 298.257223563;
    EXPECT_EQ(FirstBlock(reopened, typeDatum, recDatum, 0), ed50.ToImage());
    EXPECT_EQ(FirstBlock(reopened, typeDatum, recDatum, 1), wgs84.ToImage());
    EXPECT_EQ(FirstBlock(reopened, typeDatum, blockDatumKey, 0), DatumKeyRecord::ForNewDatum(1, "ED50").ToImage());
    EXPECT_EQ(FirstBlock(reopened, typeDatum, blockDatumKey, 1), DatumKeyRecord::ForNewDatum(2, "WGS 84").ToImage());

    // Source and target are datum ids, counted from 1 in the order in which the datums were added:
    // 1 is ED50 and 2 is WGS 84.
    DatumShiftRecord shift;
    shift.source = 1;
    shift.target = 2;
    shift.translation = {-89.5, -93.8, -123.1};
    shift.rotation = {0.0, 0.0, -0.156};
    shift.scalePpm = 1.2;
    EXPECT_EQ(FirstBlock(reopened, typeDatumShift, blockDatumShift), shift.ToImage());
    // Only the pair is set here and in the next two records. No rates, rotation point or epoch
    // were typed, so the wizard must write these blocks with their default contents.
    DatumShiftRecord rates;
    rates.source = 1;
    rates.target = 2;
    EXPECT_EQ(FirstBlock(reopened, typeDatumShift, blockShiftRates), rates.ToImage());
    RotationPointRecord point;
    point.source = 1;
    point.target = 2;
    EXPECT_EQ(FirstBlock(reopened, typeDatumShift, blockRotationPoint), point.ToImage());
    ShiftEpochRecord epoch;
    epoch.source = 1;
    epoch.target = 2;
    EXPECT_EQ(FirstBlock(reopened, typeDatumShift, blockShiftEpoch), epoch.ToImage());

    const auto header = FirstBlock(reopened, typeProjection, blockProjectionHeader);
    ASSERT_EQ(header.size(), ProjectionHeader::kSize);
    EXPECT_EQ(ProjectionHeader::Read(header).type, 1);
    EXPECT_EQ(ProjectionHeader::Read(header).name, "Universal Transverse Mercator (North Hemisphere)");
    TransverseMercatorParams utm;
    utm.zone = 32;
    utm.latitude = DmsOf(0.0, true);
    utm.longitude = DmsOf(9.0, false);
    utm.falseEasting = 500000.0;
    utm.scale = 0.9996;
    // Filled with zeros first, so that bytes which WriteTo leaves alone are expected to be zero in
    // the file as well.
    std::vector<std::uint8_t> utmImage(TransverseMercatorParams::kSize, 0);
    utm.WriteTo(utmImage);
    EXPECT_EQ(FirstBlock(reopened, typeProjection, blockTransverseMercator), utmImage);
    // The construction grid page was passed without choosing a grid, so no grid block may be
    // written at all.
    EXPECT_TRUE(FirstBlock(reopened, typeProjection, blockLocalGrid).empty());

    // The geodetic text of the template tells the same set-up.
    const std::string& wkt = reopened.geodesyState.settingsText;
    for (const char* part :
         {"ED50", "International 1924", "297", "Universal Transverse Mercator", "\"central_meridian\",9,", "500000",
          "0.9996", "-89.5", "-0.156", "1.2", "position_vector"})
        EXPECT_NE(wkt.find(part), std::string::npos) << part << "\n" << wkt;

    // A grid point through the template's set-up, against PROJ.
    CHdrList list;
    reopened.items.CollectBlocks(list);
    CDatumTrafo trafo;
    ASSERT_TRUE(trafo.Setup(HeaderRecordIndex(list), false, 0, 1, 0));
    trafo.SetUseAlternateDatum(true);
    // Slots count from 0 while datum ids count from 1, so WGS 84 with id 2 sits in slot 1, and the
    // node below names ED50 as slot 0.
    ASSERT_EQ(trafo.Wgs84Slot(), 1);
    // The node is written field by field into its raw record, because the transformation works on
    // record bytes. It holds the same grid point that the PROJ figures at the top were computed
    // for.
    std::vector<std::uint8_t> node(ClassicRecord::FixedNode::kSize, 0);
    le::SetI32(node, ClassicRecord::FixedNode::kKind, 1);
    le::SetI32(node, ClassicRecord::FixedNode::kDatumSlot, 0);
    le::SetF64(node, ClassicRecord::FixedNode::kNorthing, 6200000.0);
    le::SetF64(node, ClassicRecord::FixedNode::kEasting, 500000.0);
    std::array<std::uint8_t, ClassicRecord::Point::kSize> out{};
    ASSERT_EQ(trafo.ConvertPointToWgs84Record(node, out), 1);
    double lat = 0.0, lon = 0.0;
    // The converted point comes back as cartesian coordinates, so it is turned into degrees before
    // it can be compared with the oracle.
    Wgs84Geodetic(le::F64(out, ClassicRecord::Point::kFirst), le::F64(out, ClassicRecord::Point::kSecond),
                  le::F64(out, ClassicRecord::Point::kThird), lat, lon);
    // Roughly the length of one degree along the equator, which turns the differences into metres.
    // The tolerance is then 1 mm, about 0.000000009 degrees, while the oracle's ten decimals
    // resolve about 0.01 mm.
    const double metresPerDegree = 111320.0;
    EXPECT_NEAR((lat - kOracleLatitude) * metresPerDegree, 0.0, 0.001);
    // Meridians draw together away from the equator: at this latitude the cosine is about 0.56, so
    // a degree of longitude is only some 62 km long.
    EXPECT_NEAR((lon - kOracleLongitude) * metresPerDegree * std::cos(lat * M_PI / 180.0), 0.0, 0.001);
}

// Oracle: PROJ 9.1.1 with its EPSG dataset 10.076, `projinfo -k operation -o PROJ EPSG:1133`:
// ED50 to WGS 84 (1) is the geocentric translation -87, -98, -121 m.
TEST_F(GeodeticWizard, APickedShiftOptionFillsItsPublishedParametersAndTheReportPrintsThem)
{
    auto doc = Fixture();
    QStringList offered;
    std::array<double, 7> shown{};
    // Stays true only as long as every field read so far is enabled.
    bool editable = true;
    ScriptedSheetRun run([&](SheetHarness& h) {
        ClickWithDialog(h, "addDatum", [](QDialog& d) { ChooseCatalogueDatum(d, "ED50"); });
        ClickWithDialog(h, "addDatum", [](QDialog& d) { ChooseCatalogueDatum(d, "WGS 84"); });
        ASSERT_TRUE(h.next()) << Asked();
        ASSERT_TRUE(h.selectData("datumPair", 1));
        ASSERT_EQ(h.text("datumPair"), QString("ED50 to WGS 84"));
        auto* option = h.control<QComboBox>("shiftOption");
        ASSERT_NE(option, nullptr);
        // The entries are collected here and checked after the run, outside the script.
        for (int i = 0; i < option->count(); ++i)
            offered << option->itemText(i);
        // The user's own values until a published transformation is picked.
        EXPECT_EQ(option->currentData().toInt(), 0);
        // Picking the entry must fill the seven fields by itself; nothing is typed on this page.
        ASSERT_TRUE(h.selectData("shiftOption", 301));
        const char* fields[] = {"translationX", "translationY", "translationZ", "rotationX",
                                "rotationY",    "rotationZ",    "scale"};
        for (std::size_t i = 0; i < 7; ++i) {
            auto* edit = h.control<QLineEdit>(fields[i]);
            ASSERT_NE(edit, nullptr) << fields[i];
            shown[i] = edit->text().toDouble();
            editable = editable && edit->isEnabled();
        }
        // Two steps lead from the transformation page over the output page to the projection page.
        ASSERT_TRUE(h.next()) << Asked();
        ASSERT_TRUE(h.next()) << Asked();
        ASSERT_TRUE(h.selectData("projectionType", 1));
        ASSERT_TRUE(h.selectData("zone", 32));
        ASSERT_TRUE(h.next()) << Asked();
        EXPECT_TRUE(h.finish()) << Asked();
    });
    ASSERT_TRUE(doc->EditGeodeticConfiguration(1, 0)) << Asked();
    ASSERT_TRUE(run.ran());
    // The user's own values first, then the published transformations of this pair only, by EPSG name and code.
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.front(), "Helmert 7-Parameter Transformation");
    EXPECT_TRUE(offered.contains("ED50 to WGS 84 (1) (EPSG:1133)")) << offered.join("\n").toStdString();
    // Starts at 1 because entry 0 is the one for the user's own values. Each other entry must name
    // this pair and carry an EPSG code, so a transformation of another pair in the list fails
    // here.
    for (qsizetype i = 1; i < offered.size(); ++i)
        EXPECT_TRUE(offered[i].startsWith("ED50 to WGS 84 (") && offered[i].contains(") (EPSG:"))
            << offered[i].toStdString();
    // The published transformation is a pure translation, so the rotations and the scale must show
    // as zero and not keep anything else.
    EXPECT_EQ(shown, (std::array<double, 7>{-87.0, -98.0, -121.0, 0.0, 0.0, 0.0, 0.0}));
    EXPECT_FALSE(editable);

    DatumShiftRecord shift;
    shift.source = 1;
    shift.target = 2;
    // The record keeps the picked option beside its values, and the report below uses it to print
    // the published name in place of "Own values".
    shift.option = 301;
    shift.inversion = Zel::geo2::codecs::kMatrixSmallAngle;  // EPSG's methods rotate by the small-angle matrix
    shift.translation = {-87.0, -98.0, -121.0};
    EXPECT_EQ(FirstBlock(*doc, typeDatumShift, blockDatumShift), shift.ToImage());

    // Loaded from the source tree to give the report its transformation names.
    CShiftList shifts;
    ASSERT_TRUE(shifts.Load(std::string(TAMSORA_SOURCE_DIR) + "/resources/data/geodesy/DATUMSHIFTS.DAT"));
    const Zel::Views::ShiftCatalogueNames names(shifts);
    Zel::Views::ReportMetrics metrics;
    metrics.lineHeight = 10;
    metrics.avgCharWidth = 5;
    metrics.pageWidth = 1000;
    metrics.pageHeight = 100000;
    // Every character counts as 5 wide, so the layout does not depend on the fonts of the machine;
    // a line of 1000 then has room for 200 characters.
    metrics.textWidth = [](const std::string& t, bool) { return static_cast<int>(t.size()) * 5; };
    const std::string report = Zel::Views::ReportText(Zel::Views::BuildTemplateReport(*doc, metrics, &names));
    const auto at = report.find("ED50 to WGS 84 (1)");
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_EQ(report.find("Own values"), std::string::npos) << report;
    // Only the text shortly after the transformation's name is searched, so that equal figures
    // elsewhere in the report cannot satisfy the check. If less text is left, substr simply stops
    // at its end.
    const std::string section = report.substr(at, 1200);
    for (const char* line : {"X shift : -87.000", "Y shift : -98.000", "Z shift : -121.000"})
        EXPECT_NE(section.find(line), std::string::npos) << line << "\n" << section;
}

// The number field `name` takes at most `integers` digits before and `decimals` after the point
// (more are refused by name, never cut), and shows its value with `decimals` decimals.
void ExpectMask(SheetHarness& h, const QString& name, int integers, int decimals)
{
    // Gives null when the control is a plain line edit, and the assertion then names the field
    // that lacks the number checks.
    auto* edit = dynamic_cast<Zel::GeodeticEditors::NumberEdit*>(h.control<QLineEdit>(name));
    ASSERT_NE(edit, nullptr) << name.toStdString();
    // The text is put back before the last check, because the probes overwrite the field and the
    // page must stay valid for the next step.
    const QString shown = edit->text();
    // Puts the text into the field and returns its complaint; an empty string means that the value
    // is accepted.
    const auto refusal = [&](const QString& text) {
        edit->setText(text);
        return edit->problem("Field");
    };
    // The longest value that must still pass. For 8 integers and 7 decimals it is
    // -99999999.9999999; the next two probes, 999999999 and 0.99999999, are each one digit too
    // long on one side.
    const QString widest = "-" + QString(integers, '9') + "." + QString(decimals, '9');
    EXPECT_EQ(refusal(widest), "") << name.toStdString();
    EXPECT_EQ(refusal(QString(integers + 1, '9')).rfind("Field: please enter a number between", 0), 0u)
        << name.toStdString();
    EXPECT_NE(refusal("0." + QString(decimals + 1, '9')).find("at most " + std::to_string(decimals) + " decimals"),
              std::string::npos)
        << name.toStdString();
    edit->setText(shown);
    // Counts the characters behind the point: "0.0000000" has 9 characters with the point at index
    // 1, which gives 9 - 1 - 1 = 7.
    EXPECT_EQ(shown.size() - shown.indexOf('.') - 1, decimals) << name.toStdString() << " " << shown.toStdString();
}

TEST_F(GeodeticWizard, NumberFieldsFollowTheGeographicResolution)
{
    auto doc = Fixture();
    // The expected decimals below build on this 5: the epoch has 5, translations and rotation
    // point 5 + 2 = 7, rotations 5 + 4 = 9 and the scale 5 + 6 = 11.
    doc->settings.formats.resolutions[0] = 5;
    ScriptedSheetRun run([&](SheetHarness& h) {
        ClickWithDialog(h, "addDatum", [](QDialog& d) { ChooseCatalogueDatum(d, "ED50"); });
        ClickWithDialog(h, "addDatum", [](QDialog& d) { ChooseCatalogueDatum(d, "WGS 84"); });
        ASSERT_TRUE(h.next()) << Asked();
        ASSERT_EQ(h.activePage(), pageShift);
        // Transformation page: at least 4 decimals, here 5.
        const struct {
            const char* name;
            int integers, decimals;
        } shiftFields[] = {
            {"epoch", 4, 5},          {"translationX", 8, 7},   {"translationY", 8, 7},   {"translationZ", 8, 7},
            {"rotationX", 6, 9},      {"rotationY", 6, 9},      {"rotationZ", 6, 9},      {"scale", 4, 11},
            {"rotationPointX", 8, 7}, {"rotationPointY", 8, 7}, {"rotationPointZ", 8, 7},
        };
        for (const auto& f : shiftFields)
            ExpectMask(h, f.name, f.integers, f.decimals);
        // Microradians keep the rotation mask.
        h.control<QAbstractButton>("microRadians")->click();
        ExpectMask(h, "rotationX", 6, 9);

        ASSERT_TRUE(h.next()) << Asked();
        ASSERT_TRUE(h.next()) << Asked();
        ASSERT_EQ(h.activePage(), pageProjection);
        ASSERT_TRUE(h.selectData("projectionType", 1));
        ASSERT_TRUE(h.selectData("zone", 32));
        ASSERT_TRUE(h.next()) << Asked();
        ASSERT_EQ(h.activePage(), pageLocalGrid);
        // Construction grid: 15 places in all, 5 decimals per step (coordinates, azimuth, scales).
        const struct {
            int type;
            std::array<std::pair<int, int>, 6> rows;
        } gridTypes[] = {
            {1001, {{{10, 5}, {10, 5}, {10, 5}, {5, 10}, {1, 15}, {1, 15}}}},
            {1002, {{{10, 5}, {10, 5}, {10, 5}, {10, 5}, {10, 5}, {10, 5}}}},
        };
        // The rows are checked again after each change of grid type, since the same six fields
        // carry other quantities: rows 3 to 5 go from 10, 15 and 15 decimals for the first type to
        // 5 for the second.
        for (const auto& t : gridTypes) {
            ASSERT_TRUE(h.selectData("gridType", t.type));
            for (int r = 0; r < 6; ++r) {
                const auto [integers, decimals] = t.rows[static_cast<std::size_t>(r)];
                ExpectMask(h, QStringLiteral("constructionValue%1").arg(r), integers, decimals);
                ExpectMask(h, QStringLiteral("projectionValue%1").arg(r), integers, decimals);
            }
        }
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_FALSE(doc->EditGeodeticConfiguration(1, 0));
    EXPECT_TRUE(run.ran());
}

// With no datum defined, Next must refuse with a single message and stay where it is; the cancel
// that follows must report failure and leave the number of items as it was.
TEST_F(GeodeticWizard, CancelChangesNothingAndDatumChecksStayOnThePage)
{
    auto doc = Fixture();
    const std::size_t before = doc->items.size();
    ScriptedSheetRun run([&](SheetHarness& h) {
        EXPECT_FALSE(h.next());
        EXPECT_EQ(h.activePage(), pageDatum);
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_FALSE(doc->EditGeodeticConfiguration(1, 0));
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(Asked(), "No datum is defined\n");
    EXPECT_EQ(doc->items.size(), before);
}

// Works on the dialog alone, with empty catalogues and without showing it. The new datum's axis is
// given in its own unit: at 0.3048 metres per unit, 6378137 m become about 20925646.33.
TEST_F(GeodeticWizard, DatumDialogChecksAndRecomputes)
{
    CShiftList shifts;
    CSpheroidList spheroids;
    CDatumList datums;
    EditDatumValues v = NewDatumValues("", 0.3048);
    EXPECT_EQ(v.name, "New datum");
    EXPECT_DOUBLE_EQ(v.semiMajorAxis, 6378137.0 / 0.3048);
    EditDatumDialog d(1, v, datums, spheroids, shifts);
    auto* b = d.findChild<QLineEdit*>("semiMinorAxis");
    ASSERT_NE(b, nullptr);
    // A sphere typed by its axes: the flattening does not survive, OK refuses.
    d.findChild<QLineEdit*>("semiMajorAxis")->setText("20925646");
    // Equal axes mean a flattening of 0, whose inverse does not exist. The dialog holds 0 for it,
    // and that is below the limit which OK enforces.
    b->setText("20925646");
    // setText does not send editingFinished, so the signal that starts the recomputation is sent
    // by hand.
    emit b->editingFinished();
    EXPECT_EQ(d.values().inverseFlattening, 0.0);
    d.accept();
    EXPECT_EQ(Asked(), "Inverse flattening must be greater than 1\n");
    EXPECT_NE(d.result(), QDialog::Accepted);
}

// The refusal has to come when the field is left, not only at OK. The inverse flattening must stay
// the same in the values and on screen, and the wrong text must remain for the user to correct.
TEST_F(GeodeticWizard, DatumDialogRefusesANegativeAxisAtTheFieldAndRecomputesNothingFromIt)
{
    CShiftList shifts;
    CSpheroidList spheroids;
    CDatumList datums;
    EditDatumDialog d(1, NewDatumValues("", 1.0), datums, spheroids, shifts);
    auto* a = d.findChild<QLineEdit*>("semiMajorAxis");
    ASSERT_NE(a, nullptr);
    const double flattening = d.values().inverseFlattening;
    a->setText("-6378137");
    emit a->editingFinished();
    EXPECT_EQ(Asked(), "Semi-major axis must be greater than 0\n");
    EXPECT_EQ(d.values().inverseFlattening, flattening);
    EXPECT_EQ(d.findChild<QLineEdit*>("inverseFlattening")->text().toDouble(), flattening);
    EXPECT_EQ(a->text(), QString("-6378137"));
}

// The names of the datum and unit dialogs stop at their record fields while typed, and say
// how much they take.
TEST_F(GeodeticWizard, DatumAndUnitNamesStopAtTheirRecordFields)
{
    CShiftList shifts;
    CSpheroidList spheroids;
    CDatumList datums;
    EditDatumDialog datum(1, NewDatumValues("", 1.0), datums, spheroids, shifts);
    EditUnitDialog unit("Metre", 1.0, nullptr);
    // The datum's names are offered from its lists (greyed here, without catalogues).
    struct Case {
        QDialog* dialog;
        const char* combo;
        int limit;
        bool typed;
    };
    for (const Case& c : {Case{&datum, "datumName", 18, false}, Case{&datum, "ellipsoid", 19, false},
                          Case{&unit, "unitName", 35, true}}) {
        SCOPED_TRACE(c.combo);
        auto* combo = c.dialog->findChild<QComboBox*>(c.combo);
        ASSERT_NE(combo, nullptr);
        QLineEdit* edit = combo->lineEdit();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->toolTip(), QString("At most %1 characters").arg(c.limit));
        // The greyed lists cannot be typed into, so for them only the tooltip is checked.
        if (!c.typed)
            continue;
        // Key presses reach a field only in a shown and active window, hence the wait before
        // typing.
        c.dialog->show();
        c.dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog));
        edit->setFocus();
        // Selects the present name so that the typed keys replace it; otherwise the text could not
        // consist of N alone.
        edit->selectAll();
        // Four keys more than allowed are pressed, 39 for the limit of 35, and the last four must
        // have no effect.
        QTest::keyClicks(edit, QString(c.limit + 4, QChar('N')));
        EXPECT_EQ(edit->text(), QString(c.limit, QChar('N')));
    }
}

// Goes through three ways to meet a model whose datum is absent: choosing it on the datum page,
// pressing Next with it, and choosing it on the output page. Only the first one is a question, and
// the other two drop the model.
TEST_F(GeodeticWizard, HeightModelsOnADatumTheTemplateLacksAreQuestionedAndRefused)
{
    // The catalogue holds one geoid model, defined on WGS 84.
    SetGeoidModelSource([](bool) {
        GeoidModelParameters egm;
        egm.code = 5;
        egm.name = "EGM96";
        egm.wgs84Ellipsoid = true;
        return std::vector<GeoidModelParameters>{egm};
    });
    auto doc = Fixture();
    const auto selected = [](SheetHarness& h) { return h.control<QComboBox>("ctl_1261")->currentData().toInt(); };
    ScriptedSheetRun run([&](SheetHarness& h) {
        ClickWithDialog(h, "addDatum", [](QDialog& d) { ChooseCatalogueDatum(d, "ED50"); });
        // The datum page asks; No keeps the choice and Next refuses it.
        prompt->Push(Zel::IDNO);
        ASSERT_TRUE(h.selectData("ctl_1261", 5));
        EXPECT_EQ(selected(h), 5);
        EXPECT_FALSE(h.next());
        EXPECT_EQ(h.activePage(), pageDatum);
        // The refused Next has also set the list back to no model, which is why a later Next can
        // succeed.
        EXPECT_EQ(selected(h), 0);
        // A picked file whose choice is cancelled keeps the model chosen before.
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->reject();
        });
        ASSERT_TRUE(h.selectData("ctl_1261", 900));
        EXPECT_EQ(selected(h), 0);
        ASSERT_TRUE(h.next()) << Asked();
        // The output page refuses the model at once.
        EXPECT_EQ(h.activePage(), pageOutput);
        ASSERT_TRUE(h.selectData("ctl_1261", 5));
        EXPECT_EQ(selected(h), 0);
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_FALSE(doc->EditGeodeticConfiguration(1, 0));
    // The model source is process-wide, so it is cleared before the first assertion that could
    // leave the test.
    SetGeoidModelSource({});
    ASSERT_TRUE(run.ran());
    const std::string asks =
        "Selected MWL or geoid model is defined on WGS84 or an ITRF datum.\nDo you want to define the WGS84 datum or "
        "an ITRF datum?\n";
    const std::string advises =
        "Selected MWL or geoid model is defined on WGS84 or an ITRF datum.\nIt is advised to define the WGS84 datum "
        "or an ITRF datum.\n";
    // One question from the choice on the datum page, then one advice from the refused Next and
    // one from the output page. The cancelled file choice in between adds nothing.
    EXPECT_EQ(Asked(), asks + advises + advises);
}

// Both models are in the catalogue, but their grid files are not to be found. The wizard must say
// so in the lists and still write codes and file names back unchanged when the user finishes.
TEST_F(GeodeticWizard, AHeightModelWhoseGridIsGoneStaysChosenAndFinishKeepsIt)
{
    SetGeoidModelSource([](bool) {
        GeoidModelParameters egm;
        egm.code = 8;
        egm.name = "EGM96 (Global)";
        egm.modelFile = "lost-egm96-grid.gtx";
        GeoidModelParameters lat = egm;
        lat.code = 1008;
        lat.name = "LAT North Sea";
        lat.modelFile = "lost-lat-grid.gtx";
        return std::vector<GeoidModelParameters>{egm, lat};
    });
    auto doc = Fixture();
    // The template's height settings: the output reference on both models, by their file names.
    HeightSettings stored;
    stored.output.geoidModel = 8;
    stored.output.geoidFile = "lost-egm96-grid.gtx";
    stored.output.levelModel = 1008;
    stored.output.levelFile = "lost-lat-grid.gtx";
    std::vector<std::uint8_t> record(HeightSettings::kSize, 0);
    stored.WriteTo(record);
    // The height record is built as an item of its own and then detached into an empty item
    // appended to the document, so the wizard finds it like any stored setting.
    CItemData height(typeHeightDatum);
    height.AddBlock(228, record.data(), static_cast<std::int32_t>(record.size()));
    doc->items.push_back({});
    height.DetachRecord(doc->items.back());

    QString geoidShown, levelShown;
    ScriptedSheetRun run([&](SheetHarness& h) {
        ClickWithDialog(h, "addDatum", [](QDialog& d) { ChooseCatalogueDatum(d, "WGS 84"); });
        // Steps on until the output page shows, so the test does not depend on how many pages come
        // before it. A refused Next ends the script through the assertion instead of looping for
        // ever.
        while (h.activePage() != pageOutput)
            ASSERT_TRUE(h.next()) << Asked();
        geoidShown = h.text("ctl_1261");
        levelShown = h.text("ctl_1262");
        ASSERT_TRUE(h.next()) << Asked();
        ASSERT_TRUE(h.selectData("projectionType", 1));
        ASSERT_TRUE(h.selectData("zone", 32));
        ASSERT_TRUE(h.next()) << Asked();
        EXPECT_TRUE(h.finish()) << Asked();
    });
    // Kept in a variable so that the model source is cleared before any assertion can end the
    // test.
    const bool finished = doc->EditGeodeticConfiguration(1, 0);
    SetGeoidModelSource({});
    ASSERT_TRUE(run.ran());
    ASSERT_TRUE(finished) << Asked();
    EXPECT_EQ(geoidShown, QString("EGM96 (Global) (file missing)"));
    EXPECT_EQ(levelShown, QString("LAT North Sea (file missing)"));
    // Read back from the document's own item, after the wizard's result was taken over.
    const HeightSettings kept = HeightSettings::Read(FirstBlock(*doc, typeHeightDatum, 228));
    EXPECT_EQ(kept.output.geoidModel, 8);
    EXPECT_EQ(kept.output.geoidFile, "lost-egm96-grid.gtx");
    EXPECT_EQ(kept.output.levelModel, 1008);
    EXPECT_EQ(kept.output.levelFile, "lost-lat-grid.gtx");
}

// Every button of the wizard has its own mnemonic, Finish too, shared with no control of the
// page; while Finish is greyed its mnemonic does nothing.
TEST_F(GeodeticWizard, EveryButtonHasItsOwnMnemonic)
{
    auto doc = Fixture();
    ScriptedSheetRun run([&](SheetHarness& h) {
        // The button's window is the whole sheet, so the search for shared mnemonics covers the
        // page as well as the button row.
        QWidget* sheet = h.control("finish")->window();
        EXPECT_TRUE(Zel::Controls::SharedMnemonics(sheet).isEmpty())
            << Zel::Controls::SharedMnemonics(sheet).join("|").toStdString();
        for (const char* name : {"back", "next", "finish"}) {
            SCOPED_TRACE(name);
            auto* b = h.control<QPushButton>(name);
            ASSERT_NE(b, nullptr);
            EXPECT_FALSE(Zel::Controls::MnemonicOf(b->text()).isNull()) << b->text().toStdString();
        }
        auto* finish = h.control<QPushButton>("finish");
        EXPECT_EQ(Zel::Controls::MnemonicOf(finish->text()), QChar('f'));
        ASSERT_FALSE(finish->isEnabled()) << "no datum yet";
        // Shortcuts work only in the active window. Without this the key press would do nothing in
        // any case and the test would prove nothing.
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        // Sent to the widget with the focus, as a real key press would be, or to the sheet when
        // none has it.
        QTest::keyClick(sheet->focusWidget() ? sheet->focusWidget() : sheet, Qt::Key_F, Qt::AltModifier);
        QCoreApplication::processEvents();
        // A Finish that ran without a datum would show up as a question, a change of page or a
        // closed sheet, so all three are ruled out.
        EXPECT_TRUE(prompt->Questions().empty()) << Asked();
        EXPECT_EQ(h.activePage(), pageDatum);
        EXPECT_FALSE(h.closed());
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_FALSE(doc->EditGeodeticConfiguration(1, 0));
    EXPECT_TRUE(run.ran());
}

// Remove asks first: No keeps the datum and its shift, Yes removes both.
TEST_F(GeodeticWizard, RemovingADatumAsksAndNoKeepsIt)
{
    auto doc = Fixture();
    std::vector<std::size_t> counts;
    ScriptedSheetRun run([&](SheetHarness& h) {
        ClickWithDialog(h, "addDatum", [](QDialog& d) { ChooseCatalogueDatum(d, "ED50"); });
        ClickWithDialog(h, "addDatum", [](QDialog& d) { ChooseCatalogueDatum(d, "WGS 84"); });
        auto* list = h.sheet().findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        // No comes first, so the same datum is still there for the second round with Yes.
        for (const int answer : {Zel::IDNO, Zel::IDYES}) {
            list->setCurrentRow(1);
            // Clearing in each round leaves only the question of the last one, which is why a
            // single line is expected after the loop.
            prompt->Clear();
            prompt->Push(answer);
            ASSERT_TRUE(h.control<QPushButton>("removeDatum")->isEnabled());
            h.control<QPushButton>("removeDatum")->click();
            counts.push_back(static_cast<std::size_t>(list->count()));
        }
        EXPECT_EQ(Asked(), "Are you sure you want to delete datum WGS 84?\n");
        EXPECT_TRUE(h.cancel());
    });
    doc->EditGeodeticConfiguration(1, 0);
    ASSERT_TRUE(run.ran());
    // Two datums remain after No and one after Yes.
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 1}));
}

// The projection page takes a typed number or angle whole or refuses it by name: never the
// digits around a refused key (1e12 was 112), never a comma read as a point or dropped, never
// minutes or seconds of 60 carried into the next unit (45;61;00 N was 46;01;00 N).
TEST_F(GeodeticWizard, TheProjectionPageTakesTypedValuesWholeOrRefusesThemByName)
{
    auto doc = Fixture();
    ScriptedSheetRun run([&](SheetHarness& h) {
        ClickWithDialog(h, "addDatum", [](QDialog& d) { ChooseCatalogueDatum(d, "WGS 84"); });
        // Steps on to the projection page, whatever pages a single datum brings up; the limit of 4
        // keeps the loop finite.
        for (int i = 0; i < 4 && h.activePage() != pageProjection; ++i)
            ASSERT_TRUE(h.next()) << Asked();
        ASSERT_EQ(h.activePage(), pageProjection);
        ASSERT_TRUE(h.selectData("projectionType", 3));  // Transverse Mercator
        const struct {
            const char* field;
            const char* typed;
            const char* said;  // the start of the refusal
        } refused[] = {
            {"parameterValue2", "1e12", "Grid Easting at grid origin: please enter a number between"},
            {"parameterValue2", "123456789012.123456", "Grid Easting at grid origin: please enter a number between"},
            {"parameterValue2", "700000,5", "Grid Easting at grid origin: please enter a number between"},
            {"parameterValue2", "abc", "Grid Easting at grid origin: please enter a number between"},
            {"parameterValue2", "1e-12", "Grid Easting at grid origin: please enter a number between"},
            {"parameterValue4", "10", "Scale factor must be at most 2"},
            {"parameterValue4", "1e9", "Scale factor"},
            {"parameterValue4", "0", "Scale factor must be greater than 0"},
            {"parameterAngle0", "45;61;00 N", "Latitude of grid origin: 45;61;00 N: minutes must be below 60."},
            {"parameterAngle0", "45,5", "Latitude of grid origin: 45,5 is not an angle"},
            {"parameterAngle1", "111;55;60 W", "Longitude of grid origin: 111;55;60 W: seconds must be below 60."},
            {"parameterAngle1", "10,5", "Longitude of grid origin: 10,5 is not an angle"},
            {"parameterAngle0", "1e39", "Latitude of grid origin: 1e39 is not an angle"},
            {"parameterAngle0", "-1e12", "Latitude of grid origin: -1e12 is not an angle"},
            {"parameterAngle1", "12345678901234567890",
             "Longitude of grid origin: 12345678901234567890 is not an angle"},
        };
        for (const auto& c : refused) {
            SCOPED_TRACE(std::string(c.field) + " " + c.typed);
            // The accepted text is kept and put back after the case, so that each refusal comes
            // from the one field under test.
            const QString before = h.text(c.field);
            prompt->Clear();
            ASSERT_TRUE(h.setText(c.field, c.typed));
            // The field must show exactly what was typed; the refusal comes only at Next, with the
            // text still in place.
            EXPECT_EQ(h.text(c.field), QString(c.typed));  // every key kept
            EXPECT_FALSE(h.next());
            EXPECT_EQ(h.activePage(), pageProjection);
            ASSERT_FALSE(prompt->Questions().empty());
            // Only the start is compared, since the rest of a message may hold limits or hints.
            // rfind with position 0 finds the text nowhere but at the very beginning.
            EXPECT_EQ(prompt->Questions().front().text.rfind(c.said, 0), 0u) << prompt->Questions().front().text;
            ASSERT_TRUE(h.setText(c.field, before));
        }
        ASSERT_TRUE(h.setText("parameterValue2", "700000.5"));
        ASSERT_TRUE(h.setText("parameterValue4", "0.9996"));
        ASSERT_TRUE(h.setText("parameterAngle0", "45;30;00 N"));
        ASSERT_TRUE(h.next()) << Asked();
        // Leaving the page and coming back shows whether the accepted values survive the change of
        // page.
        ASSERT_TRUE(h.back());
        // Compared as numbers, so the count of decimals shown does not matter.
        EXPECT_EQ(h.text("parameterValue2").toDouble(), 700000.5);
        EXPECT_EQ(h.text("parameterValue4").toDouble(), 0.9996);
        EXPECT_TRUE(h.text("parameterAngle0").startsWith("45;30;00")) << h.text("parameterAngle0").toStdString();

        // Stereographic: the latitude of origin is checked by itself, whatever the hidden
        // standard parallel of the polar version holds.
        ASSERT_TRUE(h.selectData("projectionType", 10));
        // 95 degrees is no possible latitude. The field is hidden for this projection, so Next
        // must still accept the page.
        ASSERT_TRUE(h.setText("parameterAngle6", "95;00;00 N"));
        ASSERT_TRUE(h.setText("parameterAngle0", "52;09;22.178 N"));
        ASSERT_TRUE(h.next()) << Asked();
        EXPECT_TRUE(h.cancel());
    });
    doc->EditGeodeticConfiguration(1, 0);
    EXPECT_TRUE(run.ran());
}
