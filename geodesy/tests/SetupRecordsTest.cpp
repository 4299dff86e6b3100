// File location, set-up texts, height references and chart-datum models,
// point and position records and the set-up computations.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <span>
#include <vector>

#include "database/codesets/Conversions.h"
#include "database/records/HdrList.h"
#include "geodesy-lib/operations/grids/GridModelItem.h"
#include "geodesy/AngleRecords.h"
#include "geodesy/ChartDatum.h"
#include "geodesy/HeaderRecordIndex.h"
#include "geodesy/ClassicRecords.h"
#include "geodesy/FileLocation.h"
#include "geodesy/PointRecords.h"
#include "geodesy/SetupMatrices.h"
#include "geodesy/SetupTexts.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftDataFiles.h"
#include "CatalogueTestSupport.h"
#include "RecordTestSupport.h"
#include "terrain/TMProjectFile.h"

namespace setup_records_test {

using namespace classictest;
namespace fs = std::filesystem;
using Reference = Zel::geo2::codecs::HeightReferenceRecord;
namespace Pos = PositionField;
namespace FixedNode = ClassicRecord::FixedNode;

namespace {

// The ids used here are 13 for a datum, 16 for the projection, 17 and 20 for projection
// parameters, 206 for a datum shift and 228 for the height reference. Adding an id again makes a
// further entry, which is how a header gets its second datum.
void Add(CHdrList& header, HeaderRecordId id, const Bytes& r)
{
    header.AddEntry(id, static_cast<std::int32_t>(r.size()), r.data());
}

Bytes Wgs84Datum(std::int32_t number)
{
    return classictest::DatumRecord(number, "WGS 84", "WGS 84", 6378137.0, 298.257223563);
}

// Data folders for the searches, restored afterwards.
struct DataFolders {
    // The order matters: a is searched before b.
    TempFolder a, b;
    DataFolders() { SetShiftDataFolders({a.path.string(), b.path.string()}); }
    // The folder list is shared by the whole process and is emptied here, so two of these objects
    // must not be alive together. This body runs before a and b are destroyed, so the list is
    // cleared first.
    ~DataFolders() { SetShiftDataFolders({}); }
    std::string Put(const TempFolder& where, const std::string& sub, const std::string& name) const
    {
        // The subfolder has to exist before the file is written. The returned path is what the
        // tests compare with the result of a search.
        fs::create_directories(where.path / sub);
        return where.Write(sub + "/" + name, "x");
    }
};

// Stands in for the model catalogue with entries a test fills in. An id that is not in the map
// answers like a default Model: no file, datum -2, accuracy 0 and empty names.
class FakeCatalogue : public IHeightModelCatalogue {
public:
    struct Model {
        std::string file;
        // -2 marks a model on WGS 84, as the set-up rules test at the end relies on.
        std::int32_t datum = -2;
        double accuracy = 0.0;
        std::string datumName, shortName;
    };
    std::map<std::int32_t, Model> models;

    std::string File(std::int32_t id) const override { return Find(id).file; }
    std::int32_t FileDatum(std::int32_t id) const override { return Find(id).datum; }
    double Accuracy(std::int32_t id) const override { return Find(id).accuracy; }
    std::string DatumName(std::int32_t id) const override { return Find(id).datumName; }
    std::string ShortName(std::int32_t id) const override { return Find(id).shortName; }
    // A file counts as valid as soon as it has a name; the disk is not looked at and the message
    // argument stays as it was.
    bool FileIsValid(std::int32_t id, std::string&) const override { return !Find(id).file.empty(); }

private:
    // Returns a copy, since a reference to the default Model made for an unknown id would dangle.
    Model Find(std::int32_t id) const
    {
        const auto it = models.find(id);
        return it == models.end() ? Model{} : it->second;
    }
};

// Installs a catalogue for the length of a scope and takes it out again, so that the next test
// does not see it. The slot is global, so one at a time.
struct CatalogueInUse {
    explicit CatalogueInUse(std::shared_ptr<FakeCatalogue> c) { SetHeightModelCatalogue(std::move(c)); }
    ~CatalogueInUse() { SetHeightModelCatalogue(nullptr); }
};

// A model with a value north of the equator only; counts its look-ups.
class NorthernModel : public IHeightModel {
public:
    NorthernModel(double value, int* lookups) : m_value(value), m_lookups(lookups) {}
    double Value(const ClassicPoint& p) const override
    {
        // Value is const, so the count goes through a pointer. The counter belongs to the opener
        // object, which must outlive the model.
        ++*m_lookups;
        // Latitude 0 itself already counts as outside and gives -999.
        return p.first > 0.0 ? m_value : -999.0;
    }

private:
    double m_value;
    int* m_lookups;
};

// Replaces the opener of height models for a scope, records the requests and hands out fake
// models, so the model files need no real contents. Declare it before the chart datum that uses
// it: the models point at its counters.
struct OpenerInUse {
    std::vector<HeightModelRequest> requests;
    int geoidLookups = 0, levelLookups = 0;
    OpenerInUse()
    {
        // The lambda holds this, so the object must not be copied or moved while it is installed.
        SetHeightModelOpener([this](const HeightModelRequest& r) -> std::unique_ptr<IHeightModel> {
            requests.push_back(r);
            // Kind 0 is the geoid with 10.0, any other kind the level model with 2.0; where both
            // apply the correction is 12.0.
            return std::make_unique<NorthernModel>(r.kind == 0 ? 10.0 : 2.0,
                                                   r.kind == 0 ? &geoidLookups : &levelLookups);
        });
    }
    ~OpenerInUse() { SetHeightModelOpener({}); }
};

Bytes HeightReference228(std::int32_t geoid, std::int32_t level, const std::string& levelFile = {})
{
    using Zel::geo2::codecs::HeightSettings;
    Bytes r(HeightSettings::kSize, 0);
    // Reading the zero image first starts each setting from zero bytes instead of the struct's own
    // defaults. Only the output reference is then changed.
    HeightSettings h = HeightSettings::Read(r);
    h.output.geoidModel = geoid;
    h.output.levelModel = level;
    h.output.levelFile = levelFile;
    h.WriteTo(r);
    return r;
}

// Transverse Mercator on 3 E: k0 0.9996, false easting 500 km (record 17).
Bytes Tm3East()
{
    Bytes r(64, 0);
    le::SetU8(r, 4 + 12, 'N');
    le::SetI32(r, 20, 3);
    le::SetU8(r, 20 + 12, 'E');
    le::SetF64(r, 48, 500000.0);
    le::SetF64(r, 56, 0.9996);
    return r;
}

// An empty height leaves record 228 out altogether, for set-ups without height models or with
// models taken from a node.
CHdrList OneDatumHeader(const Bytes& height)
{
    CHdrList header;
    Add(header, 13, Wgs84Datum(1));
    Add(header, 16, ProjectionRecord(3));
    Add(header, 17, Tm3East());
    if (!height.empty())
        Add(header, 228, height);
    return header;
}

// A GTX grid over 0..10 E, 40..60 N (1 degree) of N = 40 + 0.1 lon + 0.2 (lat - 40):
// bilinear interpolation reproduces it exactly.
std::string LinearGeoidGtx()
{
    std::string out;
    // Appends a value with its bytes reversed. GTX is big-endian, so this gives the right order on
    // a little-endian host.
    auto big = [&out](const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(static_cast<const char*>(p)[n - 1 - i]);
    };
    // The 40-byte header is the south-west latitude and longitude, the two steps, and then the row
    // and column counts.
    for (double d : {40.0, 0.0, 1.0, 1.0})
        big(&d, 8);
    const std::int32_t rows = 21, columns = 11;
    big(&rows, 4);
    big(&columns, 4);
    // Rows go from south to north and columns from west to east: row 20, column 10 is 60 N 10 E
    // with 40 + 1 + 4 = 45. With 231 floats the file has 40 + 924 = 964 bytes.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const float v = static_cast<float>(40.0 + 0.1 * c + 0.2 * r);
            big(&v, 4);
        }
    return out;
}

// The expected value for a place inside the grid: at 52.3 N 4.6 E it is 40 + 0.46 + 2.46 = 42.92.
double LinearGeoid(double lat, double lon) { return 40.0 + 0.1 * lon + 0.2 * (lat - 40.0); }

// A fixed node on datum slot 0 with geoid model 900 from `file`, no level model.
Bytes GeographicNode(double lat, double lon, const std::string& file)
{
    Bytes node(FixedNode::kSize, 0);
    le::SetI32(node, FixedNode::kKind, 0);
    Reference models;  // no level model
    models.geoidModel = 900;
    models.geoidFile = file;
    // Writes the reference in place, through a view of exactly its own bytes within the node.
    models.WriteTo(std::span(node).subspan(Zel::geo2::codecs::FixedNodeRef::kHeightsAt, Reference::kSize));
    PutDmsDegrees(node, FixedNode::kLatitude, lat, true);
    PutDmsDegrees(node, FixedNode::kLongitude, lon, false);
    // The -1.0 shows whether a call wrote the height. A written height starts from station plus
    // instrument height, 5.0 + 1.5 = 6.5.
    le::SetF64(node, FixedNode::kHeight, -1.0);
    le::SetF64(node, FixedNode::kStationHeight, 5.0);
    le::SetF64(node, FixedNode::kInstrumentHeight, 1.5);
    return node;
}

}  // namespace

// ---- File location ----------------------------------------------------------------------

TEST(FileLocation, NamesAndExtensions)
{
    EXPECT_EQ(FileNameOfPath("C:\\data\\geoid.bin"), "geoid.bin");
    // With true the extension is dropped. Only a dot in the last part of the path counts, and not
    // one that leads the name.
    EXPECT_EQ(FileNameOfPath("C:\\data.v2\\geoid", true), "geoid") << "a dot in a folder does not count";
    EXPECT_EQ(FileNameOfPath("C:\\data\\.hidden", true), ".hidden") << "a leading dot is kept";
    EXPECT_EQ(FileNameOfPath("../../etc/passwd"), "passwd") << "forward slashes separate folders too";
    // The new extension may come with or without its dot, and an empty one keeps the old
    // extension. The folder is dropped in each case.
    EXPECT_EQ(FileNameWithExtension("C:\\m\\geoid.bin", "gtx"), "geoid.gtx");
    EXPECT_EQ(FileNameWithExtension("C:\\m\\geoid.bin", ".gtx"), "geoid.gtx");
    EXPECT_EQ(FileNameWithExtension("C:\\m\\geoid.bin", ""), "geoid.bin");
    // The extension picks the folder regardless of case: .LAS and .los lead to NadCon, while .gsb
    // and a name without extension lead to Shift.
    EXPECT_EQ(GetShiftFolderForFile("conus.LAS"), "NadCon");
    EXPECT_EQ(GetShiftFolderForFile("x\\alaska.los"), "NadCon");
    EXPECT_EQ(GetShiftFolderForFile("ntv2_0.gsb"), "Shift");
    EXPECT_EQ(GetShiftFolderForFile("noextension"), "Shift");
}

TEST(FileLocation, SearchesTheDataFoldersInOrderThenTheProject)
{
    DataFolders data;
    // Both files are only in b, so the search has to go past the empty folder a.
    const std::string second = data.Put(data.b, "Shift", "ntv2_0.gsb");
    data.Put(data.b, "NadCon", "conus.las");
    // Only the file name of the given path is used; the folder C:\grids plays no part.
    EXPECT_EQ(LocateShiftFile("C:\\grids\\ntv2_0.gsb"), second);
    EXPECT_EQ(fs::path(LocateShiftFile("conus.las")).parent_path().filename(), "NadCon");
    // A miss is reported in two ways: LocateShiftFile gives an empty string,
    // LocateShiftFileInDataFolders gives the bare name back. A caller has to know which of them it
    // called.
    EXPECT_EQ(LocateShiftFile("missing.gsb"), "");
    EXPECT_EQ(LocateShiftFileInDataFolders("missing.gsb"), "missing.gsb");
    EXPECT_EQ(LocateFileInDataFolders("model.dll", nullptr, {}), "model.dll") << "libraries are loaded by name";

    TempFolder project, common;
    // The subfolder is given as Geoid\Models but appears as GeoidModels in the paths tried below:
    // the separator is taken out of the name.
    GeoidProjectFolders folders{"Geoid\\Models", false, project.path.string(), common.path.string()};
    std::string tried;
    EXPECT_EQ(LocateGeoidFileInProject("egm.gtx", &tried, &folders), "");
    // The order of the search, one path to a line: the Geoid folder of each data folder, the bare
    // name, the project and last the common folder. The final line ends in a newline too.
    const std::string expected = (data.a.path / "Geoid" / "egm.gtx").string() + "\n" +
                                 (data.b.path / "Geoid" / "egm.gtx").string() + "\n" + "egm.gtx\n" +
                                 (project.path / "GeoidModels" / "egm.gtx").string() + "\n" +
                                 (common.path / "GeoidModels" / "egm.gtx").string() + "\n";
    EXPECT_EQ(tried, expected);

    // The file is put into the last place first and then into the first one, so the second search
    // has two candidates and shows which wins.
    fs::create_directories(common.path / "GeoidModels");
    const std::string inCommon = common.Write("GeoidModels/egm.gtx", "x");
    EXPECT_EQ(LocateGeoidFile("egm.gtx", &folders), inCommon);
    const std::string inData = data.Put(data.a, "Geoid", "egm.gtx");
    EXPECT_EQ(LocateGeoidFile("egm.gtx", &folders), inData) << "the data folders come first";
}

// ---- Set-up texts -----------------------------------------------------------------------

TEST(SetupTexts, NameComposition)
{
    // The number picks the brackets: 1 for round, 2 for angle and 3 for square ones. Blanks at the
    // end of the name are dropped before the detail is added.
    EXPECT_EQ(CombineNameAndDetail("NAD83  ", "HARN", 1), "NAD83 (HARN)");
    EXPECT_EQ(CombineNameAndDetail("A to B", "NTv2", 2), "A to B <NTv2>");
    EXPECT_EQ(CombineNameAndDetail("Grid", "x", 3), "Grid [x]");
    EXPECT_EQ(CombineNameAndDetail("Grid ", "   ", 2), "Grid") << "a blank detail leaves the name alone";
    EXPECT_EQ(ProjectionTypeAtListPosition(5), 23);
    EXPECT_EQ(ProjectionTypeAtListPosition(24), -1);

    CShiftList shifts;
    Bytes datum = classictest::DatumRecord(1, "NTF (Paris grads)", "Clarke 1880 (IGN)", 6378249.2, 293.4660213);
    le::SetI16(datum, ClassicRecord::Datum::kShiftCode, 8903);
    le::SetI16(datum, ClassicRecord::Datum::kShiftMethod, 8900);
    // The expected text is asked from the library, so the test does not depend on how the meridian
    // shift is worded.
    const std::string meridian = MakeMeridianShiftInfo(8903).name;
    // Form 1 puts the shift's name in place of the bracketed part that the datum name already has,
    // so there are never two brackets here. Form 0 leaves the stored name alone.
    EXPECT_EQ(DescribeDatum(datum, 1, true, shifts), "NTF (" + meridian + ")");
    EXPECT_EQ(DescribeDatum(datum, 0, true, shifts), "NTF (Paris grads)");

    const Bytes wgs = Wgs84Datum(2);
    // Form 2 names the first datum without its bracketed part and adds the method; form 0 joins
    // both full names.
    EXPECT_EQ(DescribeDatumShift(ShiftRecord(1, 2, 0, 0), datum, wgs, 2, false, shifts), "NTF <7-Parameter>");
    EXPECT_EQ(DescribeDatumShift(ShiftRecord(1, 2, 0, 0), datum, wgs, 0, false, shifts), "NTF (Paris grads) to WGS 84");
    EXPECT_EQ(DescribeProjection(ProjectionRecord(14, 158, 15), 1, true, shifts),
              "Projection (RDNAPTRANS correctiegrid)");
}

TEST(SetupTexts, ParameterRowsOfASetup)
{
    CHdrList header;
    Add(header, 13, Wgs84Datum(1));
    Add(header, 13, classictest::DatumRecord(2, "Sphere", "Sphere", 6371000.0, 0.0));
    Add(header, 206, ShiftRecord(1, 2, 0, 0, {1.5, -2.0, 3.0, 0.1, 0.2, 0.3, 1.25}, true));
    Add(header, 16, ProjectionRecord(23));
    CDatumTrafo one;
    // The header holds two datums, but only slot 0 is asked for. The checks below depend on the
    // second not being built.
    ASSERT_TRUE(one.Setup(HeaderRecordIndex(header), false, 0, 0, 0));
    EXPECT_EQ(GetSetupDatumName(one, 7), "Survey Datum");
    EXPECT_EQ(GetSetupDatumName(one, 0), "WGS 84");
    EXPECT_EQ(GetSetupProjectionName(one), "Projection");

    // Preset so that the next call can be seen to leave both texts alone when it returns 0.
    std::string caption = "c", value = "v";
    EXPECT_EQ(one.GetShiftParameterText(0, 2, caption, value), 0) << "one datum built";
    EXPECT_EQ(caption, "c");
    EXPECT_EQ(value, "v");

    EXPECT_GT(one.GetProjectionParameterText(6, caption, value), 0);
    EXPECT_EQ(caption, "Scale factor at longitude of origin");
    // No parameter record was added for this projection, so its scale factor shows as zero, not as
    // 1.
    EXPECT_EQ(value, "0.000000");
    EXPECT_EQ(one.GetProjectionParameterCount(), 6);
    // An inverse flattening of 0 stands for a sphere, so the semi-minor axis equals the axis of
    // 6371000 and nothing is divided by zero.
    EXPECT_EQ(one.GetDatumParameterText(1, 4, caption, value), 11);
    EXPECT_EQ(caption, "Semi-minor axis (b)");
    EXPECT_EQ(value, "6371000.000") << "a sphere shows its axis";
    one.GetDatumParameterText(0, 6, caption, value);
    EXPECT_EQ(value, "1.00000000000000");
    one.GetDatumParameterText(1, 0, caption, value);
    EXPECT_EQ(value, "Second Datum");

    CHdrList pair;
    Add(pair, 13, Wgs84Datum(1));
    Add(pair, 13, classictest::DatumRecord(2, "OSGB36", "Airy 1830", 6377563.396, 299.3249646));
    Add(pair, 206, ShiftRecord(1, 2, 0, 0, {1.5, -2.0, 3.0, 0.1, 0.2, 0.3, 1.25}, true));
    Add(pair, 16, ProjectionRecord(23));
    CDatumTrafo two;
    // Now slots 0 and 1 are both asked for, which makes the shift between them available to the
    // text calls.
    ASSERT_TRUE(two.Setup(HeaderRecordIndex(pair), false, 0, 1, 0));
    EXPECT_EQ(GetSetupShiftText(two, 0), "WGS 84 to OSGB36");
    // Rows 2 to 8 are the seven parameters in record order: row 2 is the first translation 1.5,
    // row 5 the first rotation 0.1 in arc seconds and row 8 the scale 1.25 in ppm. Row 9 follows
    // from the coordinate-frame flag given to ShiftRecord.
    const std::pair<int, std::string> rows[] = {{2, "+1.500000"},
                                                {5, "+0.10000000 \""},
                                                {8, "+1.2500000000 ppm"},
                                                {9, "Coordinate frame rotation"},
                                                {10, "Helmert 7-Parameter Transformation"},
                                                {11, "Not Defined"},
                                                {12, "+0.000000"}};
    for (const auto& [index, text] : rows) {
        two.GetShiftParameterText(0, index, caption, value);
        EXPECT_EQ(value, text) << index;
    }
    two.GetTransformationParameterText(0, 13, caption, value);
    EXPECT_EQ(caption, "Fixed Transformation Epoch (t)");
    EXPECT_EQ(value, "0.0000");
    EXPECT_EQ(two.GetShiftMethodName(1, 0), "7-Parameter");
    EXPECT_EQ(two.GetShiftMethodName(1, -1), "None");

    CDatumTrafo laborde;
    CHdrList lab;
    Add(lab, 13, Wgs84Datum(1));
    Add(lab, 16, ProjectionRecord(24));
    laborde.Setup(HeaderRecordIndex(lab), false, 0, 0, 0);
    EXPECT_EQ(laborde.GetProjectionParameterText(6, caption, value), 0) << "type 24 has no rows";
}

// Record 20 holds the bearing of the initial line at 64 and the angle from the
// rectified to the skew grid at 72: the set-up's Hotine parameters take each
// from its own place, both variants alike.
TEST(SetupTexts, ObliqueMercatorAnglesFromTheirPlaces)
{
    Bytes oblique(104, 0);
    // The two angles differ in size and sign, so a mix-up of the two places cannot pass.
    le::SetF64(oblique, 64, 53.5);
    le::SetF64(oblique, 72, -12.25);
    le::SetF64(oblique, 96, 0.99984);
    for (const std::int32_t type : {9, 13}) {
        SCOPED_TRACE(type);
        CHdrList header;
        Add(header, 13, Wgs84Datum(1));
        Add(header, 16, ProjectionRecord(type));
        Add(header, 20, oblique);
        CDatumTrafo setup;
        ASSERT_TRUE(setup.Setup(HeaderRecordIndex(header), false, 0, 0, 0));
        std::string caption, value;
        setup.GetProjectionParameterText(7, caption, value);
        EXPECT_EQ(caption, "Azimuth of central line");
        EXPECT_EQ(value, "53.500000000");
        setup.GetProjectionParameterText(8, caption, value);
        EXPECT_EQ(caption, "Angle from rectified to skew grid");
        EXPECT_EQ(value, "-12.250000000");
    }
}

// ---- Matrices and set-up computations ---------------------------------------------------------

TEST(SetupComputations, MatricesAndNeutralResults)
{
    const double lat = 0.9, lon = -0.3;
    double m[9];
    MakeLocalLevelRotation(m, 3, lat, lon);
    const double d[3] = {10.0, -4.0, 7.0};
    // The matrix is stored row by row as north, east, up, so m + 3 is the east row. Each product
    // of a row with d is then compared with the formula written out.
    const double north = DotProduct(m, d, 3), east = DotProduct(m + 3, d, 3), up = DotProduct(m + 6, d, 3);
    EXPECT_NEAR(east, -std::sin(lon) * d[0] + std::cos(lon) * d[1], 1e-12);
    EXPECT_NEAR(north,
                -std::sin(lat) * std::cos(lon) * d[0] - std::sin(lat) * std::sin(lon) * d[1] + std::cos(lat) * d[2],
                1e-12);
    EXPECT_NEAR(up, std::cos(lat) * std::cos(lon) * d[0] + std::cos(lat) * std::sin(lon) * d[1] + std::sin(lat) * d[2],
                1e-12);

    double r[16];
    MakeAxisRotation(r, 4, 90.0, false, 0, 1);
    // A quarter turn in the plane of axes 0 and 1 puts 1 at r[1] and -1 at r[4]. The cosine of 90
    // degrees is not exactly 0 in floating point, hence the tolerance; r[15] lies outside that
    // plane and is exactly 1.
    EXPECT_NEAR(r[1], 1.0, 1e-15);
    EXPECT_NEAR(r[4], -1.0, 1e-15);
    EXPECT_EQ(r[15], 1.0);
    // The result is also both inputs, so the product may not overwrite an element it still needs.
    // r[0] becomes 0 * 0 + 1 * (-1) = -1.
    MultiplyMatrices(r, r, r, 4);  // in place: 180 degrees
    EXPECT_NEAR(r[0], -1.0, 1e-15);
    double v[3] = {1.0, 2.0, 3.0};
    ScaleArray(v, 3, 2.0);
    EXPECT_EQ(v[2], 6.0);

    CDatumTrafo empty;
    std::array<double, 6> out{};
    EXPECT_FALSE(empty.GridLineComputation({}, {1.0, 1.0, 0.0}, out, 0xF3, 1, 0, false));
    // Without a set-up the call returns false but still fills the output: the first two values are
    // 1, which changes nothing when multiplied, and the others 0.
    EXPECT_EQ(out, (std::array<double, 6>{1.0, 1.0, 0.0, 0.0, 0.0, 0.0}));
}

TEST(SetupComputations, LineFactorsAndShiftEntryChecks)
{
    CHdrList header;
    Add(header, 13, classictest::DatumRecord(1, "ED50", "Hayford", 6378388.0, 297.0));
    Add(header, 13, Wgs84Datum(2));
    Add(header, 206, ShiftRecord(1, 2, 1, 1));
    Add(header, 16, ProjectionRecord(3));
    Add(header, 17, Tm3East());
    CDatumTrafo t;
    ASSERT_TRUE(t.Setup(HeaderRecordIndex(header), false, 0, 1, 0));
    // A datum on International 1924 named otherwise is not the North Sea datum.
    EXPECT_FALSE(t.IsNorthSeaEntry(0, 0));
    EXPECT_TRUE(t.IsNorthSeaEntry(1, 0)) << "the WGS 84 side rates 1";
    EXPECT_FALSE(t.IsSevenParameterEntry(0, 0));
    // Slot 3 was never built, and the question is answered with false rather than an error.
    EXPECT_FALSE(t.IsNorthSeaEntry(3, 0)) << "a slot not built";
    EXPECT_TRUE(t.HasWgs84Rating(1, 2));
    EXPECT_FALSE(t.HasGrs80Rating(0, 1));

    // Near the central meridian the line scale is about k0.
    std::array<double, 6> out{};
    // The second point is about 0.7 km east of the central meridian. The scale grows there by
    // roughly 6e-9 over k0, far below the tolerance of 1e-5.
    const ClassicPoint a{52.0, 3.0, 0.0}, b{52.01, 3.01, 0.0};
    ASSERT_TRUE(t.GridLineComputation(a, b, out, 0x33, 0, 0, false));
    EXPECT_NEAR(out[0], 0.9996, 1e-5);
}

// ---- Height references and the chart datum -----------------------------------------------

TEST(HeightReference, RecordRules)
{
    auto catalogue = std::make_shared<FakeCatalogue>();
    catalogue->models[2] = {"geoid2.gtx", -2, 0.03, "EGM2008", "EGM08"};
    // 1000 has an accuracy but no file; the record rules fall back on it when no level model
    // applies.
    catalogue->models[1000] = {"", 0, 0.04, "", ""};
    catalogue->models[1500] = {"level.zgf", -3, 0.1, "LAT", "LAT"};
    const CatalogueInUse use(catalogue);

    // Starting from FF bytes shows that the filler really writes a zero and does not just find
    // one.
    Bytes r(Reference::kSize, 0xFF);
    // Geoid 0 overrides the other choices: the requested level 1500 becomes 1000 and the offset
    // 2.5 becomes 0.
    ASSERT_TRUE(FillHeightReferenceRecord(r, 0, 0, "", 1500, "", 2.5, 0.0, *catalogue));
    EXPECT_EQ(Reference::Read(r).levelModel, 1000) << "no geoid: no level model";
    EXPECT_EQ(Reference::Read(r).offset, 0.0);

    ASSERT_TRUE(FillHeightReferenceRecord(r, 1, 2, "", 1500, "", 0.0, 0.0, *catalogue));
    const Reference filled = Reference::Read(r);
    // Independent accuracies add as squares: the root of 0.0009 + 0.01 is about 0.104.
    EXPECT_DOUBLE_EQ(filled.accuracy, std::sqrt(0.03 * 0.03 + 0.1 * 0.1));
    EXPECT_EQ(filled.geoidFile, "geoid2.gtx");
    EXPECT_EQ(filled.geoidFileDatum, -2);
    EXPECT_EQ(filled.levelFileDatum, -3);
    ASSERT_TRUE(FillHeightReferenceRecord(r, 1, 2, "", 1000, "", 0.0, 0.0, *catalogue));
    // Level 1000 counts as well although it has no file: 0.03 and 0.04 give 0.05.
    EXPECT_DOUBLE_EQ(Reference::Read(r).accuracy, 0.05);
    EXPECT_TRUE(HeightReferenceUsesModels(r));

    Bytes other = r;
    Reference renamed = Reference::Read(other);
    renamed.geoidFile = "another.gtx";
    renamed.WriteTo(other);
    // The first flag takes in the geoid part and the second the level part. The records differ
    // only in the geoid file, so they are equal until the first flag is set.
    EXPECT_TRUE(CompareHeightReferenceRecords(r, other, false, true, false));
    EXPECT_FALSE(CompareHeightReferenceRecords(r, other, true, true, true));
    Bytes target(Reference::kSize, 0);
    ASSERT_TRUE(CopyHeightReferenceRecord(other, target, true, false, false));
    EXPECT_EQ(Reference::Read(target).geoidFile, "another.gtx");
    EXPECT_EQ(Reference::Read(target).levelModel, 0) << "the level part was not chosen";
    // An empty source is refused.
    EXPECT_FALSE(CopyHeightReferenceRecord({}, target, true, true, true));

    // With level 1500 the pair is named after the level model, with 1000 after its geoid. The code
    // 0 reads as the survey datum.
    EXPECT_EQ(GetModelCodeName(PackModelCodes(2, 1500), true, *catalogue), "LAT");
    EXPECT_EQ(GetModelCodeName(PackModelCodes(2, 1000), false, *catalogue), "EGM08");
    EXPECT_EQ(GetModelCodeName(0, false, *catalogue), "Survey Datum");
}

// A model file name fills its 261-byte field: up to 260 characters, in the
// legacy code page. What the set-up's filler writes and what another writer of
// the record stores, the chart datum's reader gives back unchanged.
TEST(HeightReference, FileNamesKeepTheirWholeField)
{
    // The catalogue stays empty, so the names can only come from the arguments under 900 and 1900.
    const auto catalogue = std::make_shared<FakeCatalogue>();
    const CatalogueInUse use(catalogue);
    // 260 characters and the terminator fill the 261 bytes; a 261st character has to be cut.
    const std::string longest(260, 'g');
    struct Case {
        const char* what;
        std::string given, kept;
    };
    const Case cases[] = {
        {"260 characters", longest, longest},
        {"one more is cut", longest + "x", longest},
        {"an accented letter", "/geoid/H\xC3\xB6he.gtx", "/geoid/H\xC3\xB6he.gtx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes filled(Reference::kSize, 0);
        ASSERT_TRUE(FillHeightReferenceRecord(filled, 0, 900, c.given, 1900, c.given, 0.0, 0.0, *catalogue));
        EXPECT_EQ(Reference::Read(filled).geoidFile, c.kept);
        Reference other;
        other.geoidModel = 900;
        other.geoidFile = c.given;
        other.levelModel = 1900;
        other.levelFile = c.given;
        Bytes written(Reference::kSize, 0);
        other.WriteTo(written);
        // Both records pass through the same reader, so the filler and the codec's writer have to
        // agree on the name fields.
        for (const Bytes* record : {&filled, &written}) {
            HeightReferenceModels models;
            ASSERT_TRUE(ReadHeightReferenceModels(*record, *catalogue, models));
            EXPECT_EQ(models.geoidFile, c.kept);
            EXPECT_EQ(models.levelFile, c.kept);
        }
        Bytes copy(Reference::kSize, 0);
        ASSERT_TRUE(CopyHeightReferenceRecord(written, copy, true, true, false));
        EXPECT_EQ(Reference::Read(copy).levelFile, c.kept);
        EXPECT_TRUE(CompareHeightReferenceRecords(written, copy, true, true, false));
    }
}

TEST(ChartDatum, HeightCorrectionThroughTheModels)
{
    DataFolders data;
    // The contents do not matter as the opener is a fake, but the files must exist for the search
    // to find them.
    data.Put(data.a, "Geoid", "geoid5.gtx");
    data.Put(data.a, "Geoid", "level.zgf");
    auto catalogue = std::make_shared<FakeCatalogue>();
    catalogue->models[5] = {"geoid5.gtx", 0, 0.0, "", ""};
    catalogue->models[1005] = {"level.zgf", 0, 0.0, "", ""};
    const CatalogueInUse use(catalogue);
    OpenerInUse opener;

    CChartDatum chart;
    ASSERT_TRUE(chart.SetupChartDatum(HeaderRecordIndex(OneDatumHeader(HeightReference228(5, 1005))), false, 0, 0, 0));
    EXPECT_EQ(chart.StateWord(), 0u);
    // One request for the geoid and one for the level model, in that order.
    ASSERT_EQ(opener.requests.size(), 2u);
    EXPECT_EQ(fs::path(opener.requests[0].file).filename(), "geoid5.gtx");

    // Same reference, source and target: mode 2 lowers the height by the total.
    ClassicPoint p{52.0, 4.0, 100.0};
    const double total = chart.ApplyHeightCorrection(p, 0, 0, 0, 0, false, 2);
    // 10 from the geoid and 2 from the level model; 100 - 12 leaves the 88 checked next.
    EXPECT_DOUBLE_EQ(total, 12.0);
    EXPECT_NEAR(p.third, 88.0, 1e-9);
    EXPECT_NEAR(p.first, 52.0, 1e-12);

    // Outside the geoid: no correction, no level look-up.
    const int levelLookups = opener.levelLookups;
    ClassicPoint south{-10.0, 4.0, 100.0};
    EXPECT_EQ(chart.ApplyHeightCorrection(south, 0, 0, 0, 0, false, 2), 0.0);
    EXPECT_TRUE(chart.StateWord() & CChartDatum::kNoGeoidValue);
    EXPECT_EQ(opener.levelLookups, levelLookups);
    EXPECT_NEAR(south.third, 100.0, 1e-9);

    // A failed correction leaves ApplyToPoint with the conversion alone.
    CChartDatum unbuilt;
    ClassicPoint q{1.0, 2.0, 3.0};
    EXPECT_EQ(unbuilt.ApplyToPoint(q, 0, 0, 0, 0, false, 1), CChartDatum::kMissing);
}

TEST(ChartDatum, ModelFilesOfTheRecordAndPrivateCopies)
{
    DataFolders data;
    data.Put(data.a, "Geoid", "mine.zgf");
    data.Put(data.a, "Geoid", "area.PRO");
    auto catalogue = std::make_shared<FakeCatalogue>();
    catalogue->models[1900] = {"catalogue.zgf", 0, 0.0, "", ""};
    catalogue->models[7] = {"area.PRO", 0, 0.0, "", ""};
    const CatalogueInUse use(catalogue);
    OpenerInUse opener;

    CChartDatum chart;
    ASSERT_TRUE(chart.SetupChartDatum(HeaderRecordIndex(OneDatumHeader(HeightReference228(1, 1900, "mine.zgf"))), false,
                                      0, 0, 0));
    // Geoid 1 is not in the catalogue and so has no file, which leaves the level model as the only
    // request.
    ASSERT_EQ(opener.requests.size(), 1u);
    EXPECT_EQ(fs::path(opener.requests[0].file).filename(), "mine.zgf") << "1900 takes the record's file";

    // Two chart datums on one terrain-model project get copies of their own.
    TempFolder project;
    CChartDatum first, second;
    for (CChartDatum* c : {&first, &second}) {
        // The project folders have to be set before the set-up, since that is where the private
        // copies go.
        c->SetProjectFolders(GeoidProjectFolders{"Geoid", false, project.path.string(), project.path.string()}, {});
        ASSERT_TRUE(c->SetupChartDatum(HeaderRecordIndex(OneDatumHeader(HeightReference228(7, 1000))), false, 0, 0, 0));
    }
    const fs::path a = first.GeoidModelPath(), b = second.GeoidModelPath();
    // The copies differ in what stands before "_area.PRO", which lets both chart datums use the
    // same project at once.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), project.path);
    EXPECT_TRUE(a.filename().string().ends_with("_area.PRO"));
    // Releasing deletes the chart datum's own copy, so GeoidModelPath was read beforehand to know
    // what to look for.
    first.ReleaseModels();
    EXPECT_FALSE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b)) << "releasing one copy leaves the other";
    second.ReleaseModels();
    EXPECT_FALSE(fs::exists(b));
}

TEST(ChartDatum, TerrainModelProjectsOpenAsTheyAre)
{
    // A plane z = 1 + x/10 + y/5 in the geoid layer of a project without a converted twin.
    TempFolder folder;
    const std::string file = (folder.path / "area.PRO").string();
    {
        Zel::terrain::CTMProjectFile p(file.c_str(), true, false, true);
        const int layer = p.FindOrCreateLayer("GEOIDPOINTS");
        // Four corner points of a 10 by 10 square; a plane through them is met exactly however the
        // square is split into triangles.
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {0.0, 10.0}, {10.0, 10.0}}) {
            Zel::terrain::TMRecordInfo info;
            info.layer = layer;
            Zel::terrain::TMSetPoint sp;
            sp.x = x;
            sp.y = y;
            sp.z = 1.0 + x / 10.0 + y / 5.0;
            p.NewPoint(info, sp);
        }
        // Saved inside this block so that the project object is destroyed before the file is
        // opened as a model.
        ASSERT_TRUE(p.SaveProject(nullptr, 1, false));
    }
    ASSERT_FALSE(fs::exists(folder.path / "area.zgfvom"));
    const auto model = OpenLibraryHeightModel(HeightModelRequest{900, 0, file, 1.0, 0.5});
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Kind(), CoordinateKind::kGrid);
    // The plane gives 1 + 0.5 + 0.5 = 2.0, and the request's last value adds 0.5. Swapped axes
    // would give 2.25 before the offset, so the order of the coordinates is tested too.
    EXPECT_NEAR(model->Value({5.0, 2.5, 0.0}), 2.0 + 0.5, 1e-6) << "easting 5, northing 2.5, plus the offset";
    // A place outside the points gives the plain missing value, without the offset added to it.
    EXPECT_EQ(model->Value({50.0, 50.0, 0.0}), CChartDatum::kMissing);
}

TEST(ChartDatum, LibraryModelsAndNodeHeights)
{
    DataFolders data;
    fs::create_directories(data.a.path / "Geoid");
    const std::string grid = data.a.Write("Geoid/linear.gtx", LinearGeoidGtx());

    // The default opener reads the grid through the library's geoid classes.
    const auto model = OpenLibraryHeightModel(HeightModelRequest{900, 0, grid, 1.0 / 0.3048, 2.0});
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Kind(), CoordinateKind::kGeographic);
    EXPECT_NEAR(model->Value({52.3, 4.6, 0.0}), LinearGeoid(52.3, 4.6) / 0.3048 + 2.0, 1e-4) << "feet plus the offset";
    EXPECT_EQ(model->Value({30.0, 4.6, 0.0}), CChartDatum::kMissing);
    EXPECT_EQ(OpenLibraryHeightModel(HeightModelRequest{900, 0, (data.a.path / "none.gtx").string(), 1.0, 0.0}),
              nullptr);
    // 60 bytes hold the 40-byte header and only 5 of the 231 values. Either outcome is accepted:
    // no model at all, or one that gives the missing value.
    const std::string damaged = data.a.Write("Geoid/damaged.gtx", LinearGeoidGtx().substr(0, 60));
    const auto bad = OpenLibraryHeightModel(HeightModelRequest{900, 0, damaged, 1.0, 0.0});
    EXPECT_TRUE(!bad || bad->Value({52.3, 4.6, 0.0}) == CChartDatum::kMissing) << "a cut grid gives no values";

    // Configured from a node's height reference alone; mode 2 writes the node height.
    CChartDatum chart;
    // The header has no record 228, so the models can only come from the node passed to
    // ConfigureForRecord. That call has to come before a node height is computed.
    ASSERT_TRUE(chart.SetupChartDatum(HeaderRecordIndex(OneDatumHeader({})), false, 0, 0, 0));
    Bytes node = GeographicNode(52.3, 4.6, "linear.gtx");
    ASSERT_NE(chart.ConfigureForRecord(node, true), static_cast<std::int32_t>(CChartDatum::kMissing));
    ASSERT_EQ(chart.StateWord(), 0u);
    const double n = LinearGeoid(52.3, 4.6);
    EXPECT_NEAR(chart.ComputeNodeHeight(node, 0), n, 1e-4);
    EXPECT_EQ(le::F64(node, FixedNode::kHeight), -1.0) << "mode 0 writes nothing";
    EXPECT_NEAR(chart.ComputeNodeHeight(node, 2), n, 1e-4);
    // Station height 5.0, instrument height 1.5 and the geoid's 42.92 make 49.42.
    EXPECT_NEAR(le::F64(node, FixedNode::kHeight), 6.5 + n, 1e-4);

    // A grid node at the same place gives the same correction.
    Bytes grid_node = node;
    // The conversion adds grid coordinates but leaves the kind, so the kind is set by hand to make
    // the next call start from them.
    ASSERT_TRUE(chart.ConvertPointRecord(grid_node));
    le::SetI32(grid_node, FixedNode::kKind, 1);
    EXPECT_NEAR(chart.CorrectPointRecordHeight(grid_node, 2), n, 1e-4);

    // Outside the model, on no datum, or a short record: -999 and the node keeps its height.
    struct Case {
        double lat;
        std::int32_t datum;
        std::size_t size;
    };
    // 30 N lies south of the grid, slot -1 is no datum, and 600 bytes end before the coordinates,
    // which begin at 608. The height is read back only from a node of full size.
    for (const Case c : {Case{30.0, 0, FixedNode::kSize}, Case{52.3, -1, FixedNode::kSize}, Case{52.3, 0, 600}}) {
        Bytes other = GeographicNode(c.lat, 4.6, "linear.gtx");
        le::SetI32(other, FixedNode::kDatumSlot, c.datum);
        other.resize(c.size);
        EXPECT_EQ(chart.CorrectPointRecordHeight(other, 2), CChartDatum::kMissing) << c.lat << " " << c.datum;
        if (c.size == FixedNode::kSize) {
            EXPECT_EQ(le::F64(other, FixedNode::kHeight), -1.0);
        }
    }

    // A model file that is not there: the configuration fails, the reset restores the plain set-up.
    Bytes missing = GeographicNode(52.3, 4.6, "absent.gtx");
    EXPECT_EQ(chart.ConfigureForRecord(missing, true), static_cast<std::int32_t>(CChartDatum::kMissing));
    EXPECT_TRUE(chart.StateWord() & CChartDatum::kGeoidModelMissing);
    // A failed configuration leaves its flag in the state word; the reset is what makes the object
    // usable again.
    chart.Reset(true);
    EXPECT_TRUE(chart.IsValid());
}

// ---- Point and position records ---------------------------------------------------------

TEST(PointRecords, RecordConversions)
{
    CHdrList header = OneDatumHeader({});
    CDatumTrafo t;
    ASSERT_TRUE(t.Setup(HeaderRecordIndex(header), false, 0, 0, 0));

    Bytes point(ClassicRecord::Point::kSize, 0);
    // Class 3 cannot be converted: the call returns false and the record stays as it was, byte for
    // byte.
    le::SetI32(point, ClassicRecord::Point::kClass, 3);
    const Bytes before = point;
    EXPECT_FALSE(t.ConvertPointRecordTo(point, 2));
    EXPECT_EQ(point, before);

    Bytes control(ControlPointField::kSize, 0);
    le::SetI32(control, ControlPointField::kId, 9);
    le::SetI32(control, ControlPointField::kDatumNumber, 1);
    ASSERT_TRUE(WriteControlPoint(control, 52.5, -1.25, 12.5, false));
    ASSERT_TRUE(FillPointRecordFromControlPoint(point, control));
    // The control point gives its datum by number, 1; the point record gets 0.
    EXPECT_EQ(le::I32(point, ClassicRecord::Point::kDatum), 0);
    EXPECT_NEAR(le::F64(point, ClassicRecord::Point::kFirst), 52.5, 1e-6);
    EXPECT_NEAR(le::F64(point, ClassicRecord::Point::kSecond), -1.25, 1e-6);

    // A marker value: converting to the kind the point already has must leave it, while a real
    // conversion replaces it with 25.
    le::SetU8(point, ClassicRecord::Point::kOrigin, 7);
    EXPECT_TRUE(t.ConvertPointRecordTo(point, 0));
    EXPECT_EQ(le::U8(point, ClassicRecord::Point::kOrigin), 7) << "already of that kind";
    ASSERT_TRUE(t.ConvertPointRecordTo(point, 2));
    EXPECT_EQ(le::U8(point, ClassicRecord::Point::kOrigin), 25);
    // Kind 2 is geocentric. At 52.5 N 1.25 W the X coordinate is about 3.89 million metres, a
    // value no latitude in degrees could reach.
    EXPECT_GT(le::F64(point, ClassicRecord::Point::kFirst), 3.8e6);

    Bytes observation(PolarObservationField::kSize, 0);
    le::SetF32(observation, PolarObservationField::kRange, 100.0f);
    le::SetF32(observation, PolarObservationField::kBearing, 90.0f);
    le::SetF32(observation, PolarObservationField::kRangeSd, 0.5f);
    le::SetF32(observation, PolarObservationField::kBearingSd, 1.0f);
    ASSERT_TRUE(FillPointRecordFromPolarObservation(point, observation, true));
    EXPECT_NEAR(le::F64(point, ClassicRecord::Point::kFirst), 100.0, 1e-4);
    EXPECT_NEAR(le::F64(point, ClassicRecord::Point::kSecond), 0.0, 1e-4);
    EXPECT_NEAR(le::F32(point, 112), 0.5, 1e-5);
    // At bearing 90 the range runs along the first coordinate, which takes the range deviation of
    // 0.5. The bearing deviation of 1 degree acts across it: 100 * pi / 180, about 1.745.
    EXPECT_NEAR(le::F32(point, 116), 100.0 * std::numbers::pi / 180.0, 1e-4);
}

// The writers of a fixed node change only the bytes of their fields; its name
// reaches a point record in the record's own code page.
TEST(PointRecords, FixedNodeWritersKeepTheOtherBytes)
{
    CHdrList header = OneDatumHeader({});
    CDatumTrafo t;
    ASSERT_TRUE(t.Setup(HeaderRecordIndex(header), false, 0, 0, 0));
    Bytes node = GeographicNode(52.3, 4.6, "linear.gtx");
    le::SetRawText(node, 4, 20, "Nod\xe9");
    // The name takes bytes 4 to 7 and its terminator byte 8. A reader that takes the whole field
    // would carry this byte into the point's name.
    node[12] = 0x5a;                                                                 // behind the name's terminator
    // Not zero, so that a writer that clears the gaps between the fields is noticed.
    for (const std::size_t at : {621, 622, 623, 637, 638, 639, 684, 685, 686, 687})  // padding, record tail
        node[at] = 0x77;

    Bytes point(ClassicRecord::Point::kSize, 0);
    ASSERT_TRUE(FillPointRecordFromTestPoint(point, node));
    EXPECT_EQ(le::RawText(point, ClassicRecord::Point::kName, ClassicRecord::Point::kNameCapacity), "Nod\xe9");

    struct Range {
        // Half open, so {608, 621} covers the 13 bytes of an angle and leaves the padding from 621
        // to 623 unowned.
        std::size_t from, to;  // [from, to)
    };
    const struct {
        const char* name;
        std::function<bool(Bytes&)> write;
        std::vector<Range> owned;
    } cases[] = {
        {"grid test point",
         [](Bytes& n) {
             return WritePointToTestPointRecord(n, {1000.0, 2000.0, 3.0}, 1, false);
         },
         {{640, 664}}},
        {"geographic test point",
         [](Bytes& n) {
             return WritePointToTestPointRecord(n, {10.5, -3.25, 3.0}, 0, false);
         },
         {{608, 621}, {624, 637}, {656, 664}}},
        {"grid coordinates of a geographic node", [&t](Bytes& n) { return t.ConvertPointRecord(n); }, {{640, 656}}},
    };
    for (const auto& c : cases) {
        Bytes written = node;
        ASSERT_TRUE(c.write(written)) << c.name;
        // A writer that does nothing would pass the byte loop below, so a change is asked for
        // first.
        EXPECT_NE(written, node) << c.name;
        for (std::size_t i = 0; i < node.size(); ++i) {
            const bool owned =
                std::any_of(c.owned.begin(), c.owned.end(), [i](const Range& r) { return i >= r.from && i < r.to; });
            if (!owned) {
                EXPECT_EQ(written[i], node[i]) << c.name << " byte " << i;
            }
        }
    }
}

TEST(PointRecords, PositionRecords)
{
    Bytes position(Pos::kSize, 0);
    le::SetI16(position, Pos::kFlag, 1);
    // The flag alone does not make a position valid.
    EXPECT_FALSE(IsPositionValid(position)) << "all four coordinates 0";
    ClearPositionPart(position, 1);
    // A cleared part gets scale factors of 1, not 0, so that multiplying by them changes nothing.
    EXPECT_EQ(le::F64(position, Pos::kScaleEast), 1.0);
    EXPECT_EQ(le::F64(position, Pos::kScaleNorth), 1.0);

    CDatumTrafo t;
    ASSERT_TRUE(t.Setup(HeaderRecordIndex(OneDatumHeader({})), false, 0, 0, 0));
    Bytes point(ClassicRecord::Point::kSize, 0);
    ClassicPoint xyz{52.0, 3.0, 50.0};
    // The point is turned into geocentric coordinates first; getting 52, 3 and 50 back from the
    // position record then tests the way back as well.
    ASSERT_TRUE(t.ConvertPoint(xyz, 0, 2, 0, 0, false));
    le::SetF64(point, ClassicRecord::Point::kFirst, xyz.first);
    le::SetF64(point, ClassicRecord::Point::kSecond, xyz.second);
    le::SetF64(point, ClassicRecord::Point::kThird, xyz.third);
    ASSERT_TRUE(t.FillPositionRecordFromPoint(position, point, 0));
    EXPECT_EQ(le::I32(position, Pos::kRecordSize), 496);
    EXPECT_EQ(le::I16(position, Pos::kRecordTag), 258);
    EXPECT_NEAR(le::F64(position, Pos::kLatitude), 52.0, 1e-9);
    EXPECT_NEAR(le::F64(position, Pos::kLongitudeCopy), 3.0, 1e-9);
    EXPECT_NEAR(le::F64(position, Pos::kEllipsoidalHeight), 50.0, 1e-6);
    EXPECT_TRUE(IsPositionValid(position));
    EXPECT_NEAR(le::F64(position, Pos::kEasting), 500000.0, 1e-3) << "on the central meridian";

    // Moving the grid part by a polar offset moves the geographic part with it.
    le::SetF32(position, Pos::kOffsetDistance, 100.0f);
    // Bearing 0 points north, so moving 100 along it must raise the latitude above 52.
    le::SetF32(position, Pos::kOffsetBearing, 0.0f);
    ASSERT_TRUE(t.UpdatePositionFromGrid(position, 1.0));
    EXPECT_GT(le::F64(position, Pos::kLatitude), 52.0);
    // A second argument of 0 is refused.
    EXPECT_FALSE(t.UpdatePositionFromGrid(position, 0.0));
}

// ---- Shift catalogue in library mode -------------------------------------------------------

TEST(ShiftCatalogueLibrary, BuiltInShiftsAndModels)
{
    CShiftList shifts;
    const CShiftInfo* grid = shifts.FindShiftInfo(157);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->name, "BD72/LB72 correctiegrid (Belgium)");
    EXPECT_EQ(shifts.FindShiftInfo(157), grid) << "found again, not added again";
    // Preset to 0 so that the -1 shows that a failed search writes both codes.
    std::int16_t id = 0, method = 0;
    EXPECT_FALSE(shifts.GetShiftCodes(987654, id, method));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(method, -1);

    Zel::geo2::grid_model_parameters model;
    model.set_model_code(4242, false);
    model.set_geoid_model_file("ntv2_0.gsb", false);
    model.set_method_authority(Zel::geo2::authority("EPSG", 9615));
    CShiftInfo info;
    info.AssignFromModel(model, "Canada");
    EXPECT_EQ(info.id, 4242);
    // EPSG 9615 is the NTv2 method, which the catalogue keeps as its method 12.
    EXPECT_EQ(info.method, 12);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.parameterCount, 0);
    // A file that cannot be located keeps its bare name, and the entry is still filled. The
    // display name is the file name without extension followed by the area in brackets.
    EXPECT_EQ(info.file, "ntv2_0.gsb") << "not found in the data folders";
    EXPECT_EQ(info.name, "ntv2_0 (Canada)");
    EXPECT_EQ(info.firstSpheroidId, 23) << "a model without its own ellipsoid is on WGS 84";

    // The file of the first model is still set here, yet the built-in code decides the name.
    model.set_model_code(158, false);
    info.AssignFromModel(model, {});
    EXPECT_EQ(info.name, "RDNAPTRANS correctiegrid") << "a built-in code takes the built-in entry";
}

// ---- Set-up rules ------------------------------------------------------------------------------

TEST(SetupRules, CorrectionGridSlotsAndHeightModelDatums)
{
    CHdrList rd;
    Add(rd, 13, classictest::DatumRecord(1, "Amersfoort", "Bessel 1841", 6377397.155, 299.1528128));
    Add(rd, 13, Wgs84Datum(2));
    // The shift runs from datum 2 to datum 1, and the projection record names no grid itself. The
    // grid id checked below therefore comes from the shift's code 12.
    Add(rd, 206, ShiftRecord(2, 1, 12, 5));
    Add(rd, 16, ProjectionRecord(14));
    CDatumTrafo t;
    t.Setup(HeaderRecordIndex(rd), false, 0, 1, 0);
    EXPECT_EQ(t.Projection().gridShiftId, 112) << "the RD grid of the shift";

    // 4 is the last valid slot. A datum without flattening is refused even in slot 0.
    EXPECT_TRUE(CDatumTrafo::IsSlotValid(Wgs84Datum(1), 4));
    EXPECT_FALSE(CDatumTrafo::IsSlotValid(Wgs84Datum(1), 5));
    EXPECT_FALSE(CDatumTrafo::IsSlotValid(classictest::DatumRecord(1, "S", "S", 6371000.0, 0.0), 0));

    // A chart datum on a WGS 84 geoid model needs the WGS 84 datum joined to the survey datum.
    auto catalogue = std::make_shared<FakeCatalogue>();
    catalogue->models[5] = {"egm.gtx", -2, 0.0, "", ""};
    const CatalogueInUse use(catalogue);
    CHdrList osgb;
    Add(osgb, 13, classictest::DatumRecord(1, "OSGB36", "Airy 1830", 6377563.396, 299.3249646));
    Add(osgb, 16, ProjectionRecord(3));
    Add(osgb, 17, Tm3East());
    Add(osgb, 228, HeightReference228(5, 1000));
    CDatumTrafo chart;
    // The geoid model is on WGS 84, but the header has neither that datum nor a shift to it, so
    // the set-up fails and leaves its message number.
    EXPECT_FALSE(chart.Setup(HeaderRecordIndex(osgb), false, 0, 1, 0));
    EXPECT_EQ(chart.LastMessage(), 43026);
    Add(osgb, 13, Wgs84Datum(2));
    Add(osgb, 206, ShiftRecord(2, 1, 0, 0));
    // The index is built anew because the header has grown since. Datum and shift were added
    // together: the datum has to be joined to the survey datum, not just be there.
    EXPECT_TRUE(chart.Setup(HeaderRecordIndex(osgb), false, 0, 1, 0));
}

}  // namespace setup_records_test
