/*
 * Tests the way from a mapping file to a dredge head model: the file offers layers, boxes and
 * heights through IMappingFile, GetReferenceGeometry picks a corner and side of the box, and
 * ImportHeadModel samples the surface into the model's matrix. In-memory surfaces check the
 * arithmetic first; then zgf and project files written to the temp folder check the two readers,
 * and the dialog is run over both kinds. The surfaces are planes, so the expected heights can be
 * worked out by hand. Opener, prompt, file chooser and terrain folder are shared settings, which
 * the tests put back or clear when they finish.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "controls/core/FileDialogRules.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/zgf/ZgfWriter.h"

#include "object-editors/HeadModelImportDialog.h"
#include "object-editors/ObjectWizSheet.h"
#include "object-editors/core/HeadModelImport.h"
#include "object-editors/core/ProMappingFile.h"
#include "object-editors/core/ZgfMappingFile.h"
#include "platform/Prompt.h"
#include "tamsora/TestPaths.h"
#include "terrain/TMProjectFile.h"

using namespace Zel::ObjectEditors;
using Zel::Dredging::CDredgeHeadModel;

namespace {

// A flat surface over the rectangle 0..4 east, 0..10 north.
class FlatSurface : public IMappingFile {
public:
    double height = -7;
    // The ids 3 and 9 differ from the list positions, so code that passes an index where an id
    // belongs finds no surface and no sections.
    std::vector<std::pair<std::string, int>> Layers() const override { return {{"Bed", 3}}; }
    std::vector<std::pair<std::string, int>> Boxes(int) const override { return {{"Head", 9}}; }
    std::vector<LineSection> Sections(int) const override { return {}; }
    std::optional<double> ElevationAt(int layer, double e, double n) const override
    {
        // The outer cells of the grid lie exactly on the edge of the rectangle. The slack of 1e-6
        // keeps a rounding error there from turning an edge cell into one without a height.
        if (layer != 3 || e < -1e-6 || e > 4 + 1e-6 || n < -1e-6 || n > 10 + 1e-6)
            return std::nullopt;
        return height;
    }
};

// Joins each corner to the next and does not close the ring itself, so the caller repeats the
// first corner at the end: five corners give four sections, four corners give three.
std::vector<LineSection> Box(std::initializer_list<std::pair<double, double>> corners)
{
    std::vector<MapPoint> p;
    for (auto [e, n] : corners)
        p.push_back({e, n, 0});
    std::vector<LineSection> s;
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an empty
    // list.
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        s.push_back({9, p[i], p[i + 1]});
    return s;
}

// Reports a cancel while the position equals the chosen one, so a test can stop an import at a
// known cell. The upper range is kept for the test to compare with the number of cells.
class CancelAt : public IProgress {
public:
    explicit CancelAt(int at) : m_at(at) {}
    void SetRange(int, int upper) override { m_upper = upper; }
    int SetPos(int p) override
    {
        const int old = m_pos;
        m_pos = p;
        return old;
    }
    bool CheckCancel() override { return m_pos == m_at; }
    int m_upper = 0, m_pos = 0, m_at;
};

// Takes rows before columns, while SetDimensions takes columns before rows; the swap is made here
// once.
CDredgeHeadModel Sized(int rows, int columns)
{
    CDredgeHeadModel m;
    m.SetDimensions(1, 1, columns, rows);
    return m;
}

TEST(HeadModelImport, ReferenceGeometryIsTheSameForBothWindings)
{
    const auto clockwise = Box({{0, 0}, {0, 10}, {4, 10}, {4, 0}, {0, 0}});
    // The same rectangle walked the other way and begun at another corner: its first section runs
    // north along the east side.
    const auto anticlockwise = Box({{4, 0}, {4, 10}, {0, 10}, {0, 0}, {4, 0}});
    // The bearings are padded to six characters, so "  0.00" has two leading blanks.
    EXPECT_EQ(BearingTexts(clockwise), (std::vector<std::string>{"  0.00", " 90.00", "180.00", "270.00"}));
    const auto a = GetReferenceGeometry(clockwise, 0), b = GetReferenceGeometry(anticlockwise, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->section, 0);
    // Both boxes are asked for section 0. In the anticlockwise one that is the east side, and the
    // answer is section 2, the west side, so that the reference corner is (0, 0) as in the
    // clockwise box. Without this change of side the model would come out mirrored.
    EXPECT_EQ(b->section, 2);
    EXPECT_DOUBLE_EQ(a->corner.e, 0);
    EXPECT_DOUBLE_EQ(b->corner.e, 0);
    EXPECT_DOUBLE_EQ(b->corner.n, 0);
    // Index 4 is past the four sections, and the next box has two sections instead of four; both
    // give no geometry.
    EXPECT_FALSE(GetReferenceGeometry(clockwise, 4));
    EXPECT_FALSE(GetReferenceGeometry(Box({{0, 0}, {0, 10}, {4, 10}}), 0));

    FlatSurface surface;
    for (const auto& box : {clockwise, anticlockwise}) {
        CDredgeHeadModel model = Sized(5, 3);
        HeadImportOptions options;
        options.referenceHeight = -5;
        options.fillPercentage = 50;
        ASSERT_TRUE(ImportHeadModel(model, surface, 3, box, 0, options, nullptr));
        EXPECT_EQ(model.matrix.GetRowCount(), 5);
        EXPECT_EQ(model.matrix.GetColumnCount(), 3);
        EXPECT_NEAR(model.cellLengthForward, 2.5, 1e-12);  // 10 m over 4 intervals
        // The outer cells sit on the box edges, so the divisor is the number of columns less one:
        // 4 m over 2 intervals.
        EXPECT_NEAR(model.cellLengthStarboard, 2.0, 1e-12);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c) {
                // The surface at -7 is 2 m below the reference height of -5, and a fill percentage
                // of 50 halves that to -1.
                EXPECT_NEAR(model.matrix.At(r, c).z, -1.0, 1e-12);
                EXPECT_EQ(model.matrix.At(r, c).status, 0);
            }
    }
    // The second section as reference turns length and width.
    CDredgeHeadModel turned = Sized(5, 3);
    // Section 1 runs east and is 4 m long, so that side becomes the length and the 10 m side the
    // width: 10 m over 2 intervals gives 5.
    ASSERT_TRUE(ImportHeadModel(turned, surface, 3, clockwise, 1, {}, nullptr));
    EXPECT_NEAR(turned.cellLengthForward, 1.0, 1e-12);  // 4 m over 4 intervals
    EXPECT_NEAR(turned.cellLengthStarboard, 5.0, 1e-12);
}

TEST(HeadModelImport, CellsAboveTheReferenceOrOffTheSurfaceAreExcluded)
{
    FlatSurface surface;
    // One metre above the reference height of -5, so excludeAbove takes out the whole grid. The
    // import still succeeds: excluded cells are a result and not a failure.
    surface.height = -4;
    HeadImportOptions options;
    options.referenceHeight = -5;
    options.excludeAbove = true;
    CDredgeHeadModel model = Sized(3, 3);
    ASSERT_TRUE(
        ImportHeadModel(model, surface, 3, Box({{0, 0}, {0, 10}, {4, 10}, {4, 0}, {0, 0}}), 0, options, nullptr));
    EXPECT_EQ(model.matrix.GetIncludedCellCount(), 0);
    // Another layer has no surface here.
    CDredgeHeadModel other = Sized(3, 3);
    ASSERT_TRUE(ImportHeadModel(other, surface, 4, Box({{0, 0}, {0, 10}, {4, 10}, {4, 0}, {0, 0}}), 0, {}, nullptr));
    EXPECT_EQ(other.matrix.GetIncludedCellCount(), 0);
    // A cancel stops at once; the cells after it stay included at 0.
    CancelAt progress(4);
    CDredgeHeadModel cancelled = Sized(3, 3);
    EXPECT_FALSE(
        ImportHeadModel(cancelled, surface, 4, Box({{0, 0}, {0, 10}, {4, 10}, {4, 0}, {0, 0}}), 0, {}, &progress));
    EXPECT_EQ(progress.m_upper, 9);
    EXPECT_EQ(cancelled.matrix.GetIncludedCellCount(), 5);
}

}  // namespace

namespace {

class FileWithBox : public FlatSurface {
public:
    // Public and not const, so that a test can take a section away and make the box unusable.
    std::vector<LineSection> box = Box({{0, 0}, {0, 10}, {4, 10}, {4, 0}, {0, 0}});
    // Layer "0" stands first, so a dialog that merely took the first entry would be noticed.
    std::vector<std::pair<std::string, int>> Layers() const override { return {{"0", 1}, {"Bed", 3}}; }
    std::vector<LineSection> Sections(int id) const override { return id == 9 ? box : std::vector<LineSection>{}; }
};

TEST(HeadModelImportDialog, ImportsFromTheChosenLayerAndBox)
{
    std::vector<std::string> opened;
    // Holds the file that the next open will hand out. A test puts a new one in before each open
    // that should succeed.
    std::unique_ptr<FileWithBox> next = std::make_unique<FileWithBox>();
    FileWithBox* file = next.get();
    // The opener belongs to the class and serves later dialogs too, while this one refers to local
    // variables. It has to be replaced before the test returns.
    HeadModelImportDialog::setOpener([&](const std::string& path, std::string& why) -> std::unique_ptr<IMappingFile> {
        opened.push_back(path);
        if (!next)
            why = "\"" + path + "\": block 3 is cut short";
        // Moving leaves next empty, so a second open without a new file gives null and the reason
        // set above.
        return std::move(next);
    });
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    CDredgeHeadModel start = Sized(3, 3);
    HeadModelImportDialog dialog("/data/LineData", start);
    dialog.openFile("/data/LineData/site.zgfdes");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("mappingFile")->text(), "site.zgfdes");
    auto* layer = dialog.findChild<QComboBox*>("layer");
    ASSERT_EQ(layer->count(), 1);  // the layer named "0" is left out
    EXPECT_EQ(layer->currentText(), "Bed");
    EXPECT_EQ(dialog.findChild<QComboBox*>("box")->currentText(), "Head");
    auto* bearing = dialog.findChild<QComboBox*>("bearing");
    ASSERT_EQ(bearing->count(), 4);
    // The bearings are listed in the order of the box's sections, so the list index is also the
    // section index for the import.
    EXPECT_EQ(bearing->itemText(1), " 90.00");
    dialog.findChild<QLineEdit*>("referenceHeight")->setText("-5");
    dialog.findChild<QLineEdit*>("fillPercentage")->setText("50");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NEAR(dialog.model().matrix.At(1, 1).z, -1.0, 1e-12);
    // Three rows make two intervals: 10 m over 2 is 5.
    EXPECT_NEAR(dialog.model().cellLengthForward, 5.0, 1e-12);

    // A box that is not four-sided cannot be imported; a file that cannot be read is said so.
    next = std::make_unique<FileWithBox>();
    // Without its closing section the box has three sides, and GetReferenceGeometry finds nothing
    // to work with.
    next->box.pop_back();
    HeadModelImportDialog bad("", start);
    bad.openFile("/data/three.zgfdes");
    bad.accept();
    // A QDialog that was never closed also reports Rejected, so this holds when the refused import
    // leaves the dialog open.
    EXPECT_EQ(bad.result(), QDialog::Rejected);
    EXPECT_EQ(prompt->Questions().back().text,
              "An error occurred during importing. Please check DTM layer and bounding box.");
    HeadModelImportDialog unreadable("", start);
    unreadable.openFile("/data/broken.zgfdes");  // the opener gives nothing now
    // The general message comes first and the opener's own reason follows after an empty line.
    EXPECT_EQ(prompt->Questions().back().text,
              "An error occurred while opening the ZGF File. Please check format of file.\n\n"
              "\"/data/broken.zgfdes\": block 3 is cut short");
    EXPECT_TRUE(unreadable.findChild<QLineEdit*>("mappingFile")->text().isEmpty());
    EXPECT_EQ(opened.size(), 3u);
    (void)file;
    // Replaces the opener that refers to this test's local variables by one on OpenMappingFile,
    // which the later dialog tests can use to open real files.
    HeadModelImportDialog::setOpener(
        [](const std::string& path, std::string& why) { return OpenMappingFile(path, &why); });
    Zel::SetPrompt(nullptr);
}

// A zgf model: layer "Bed" with a mesh (z = 0.1 e - 7) over 0..20 x 0..20, the box "Head"
// (2..6 east, 2..12 north), a four-point and an unnamed five-point polyline; a layer "0" with a
// mesh and a layer "Lines" without one, holding a box of its own.
std::string WriteZgfModel(const std::string& name)
{
    using namespace Zel;
    using namespace Zel::cad;
    const std::uint32_t kName = four_cc("name");
    // The name is added only if there is one, so the unnamed polyline has no "name" entry at all
    // instead of an empty one.
    const auto polyline = [&](std::vector<vertex<double>> points, const std::string& text) {
        auto l = std::make_unique<line>();
        auto g = std::make_unique<geom::line>();
        g->vertices = std::move(points);
        l->geometry.push_back(std::move(g));
        if (!text.empty())
            l->strings.get_or_insert(kName) = text;
        return l;
    };
    const auto mesh = [] {
        auto m = std::make_unique<triangle_mesh>();
        // The corners rise from -7 at e = 0 to -5 at e = 20, and both triangles lie in that one
        // plane, so it does not matter which of them a point falls in.
        m->vertices = {{0, 0, -7}, {20, 0, -5}, {20, 20, -5}, {0, 20, -7}};
        m->triangles = {{0, 1, 2}, {0, 2, 3}};
        return m;
    };
    group root;
    group& bed = root.add_group();
    bed.strings.get_or_insert(kName) = "Bed";
    bed.children.push_back(mesh());
    bed.children.push_back(polyline({{2, 2}, {2, 12}, {6, 12}, {6, 2}, {2, 2}}, "Head"));
    // Four points make three sections: closed and named, but not four-sided, so it must not be
    // offered as a box.
    bed.children.push_back(polyline({{2, 2}, {2, 12}, {6, 12}, {2, 2}}, "Triangle"));
    bed.children.push_back(polyline({{2, 2}, {2, 12}, {6, 12}, {6, 2}, {2, 2}}, ""));
    group& zero = root.add_group();
    zero.strings.get_or_insert(kName) = "0";
    zero.children.push_back(mesh());
    group& lines = root.add_group();
    lines.strings.get_or_insert(kName) = "Lines";
    lines.children.push_back(polyline({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, "Other"));
    // The extension in the name decides how the reader treats the file, so the same content serves
    // for design files, other zgf files and refused ones.
    const std::string path = (std::filesystem::path(testing::TempDir()) / name).string();
    Zel::zgf::write_file(path, root);
    return path;
}

TEST(ZgfMappingFile, SurfacesBoxesSectionsAndHeights)
{
    const auto file = ZgfMappingFile::Open(WriteZgfModel("head.zgfdes"));
    ASSERT_TRUE(file);
    const auto layers = file->Layers();  // surfaces only; the dialog leaves "0" out
    // "Lines" has no mesh and is therefore missing, and its box "Other" with it.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].first, "Bed");
    EXPECT_EQ(layers[1].first, "0");
    const auto boxes = file->Boxes(layers[0].second);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Head");
    EXPECT_TRUE(file->Boxes(layers[1].second).empty());
    const auto sections = file->Sections(boxes[0].second);
    ASSERT_EQ(sections.size(), 4u);
    // A section carries the id of the polyline it came from, the same id that Boxes gave.
    EXPECT_EQ(sections[0].polylineId, boxes[0].second);
    EXPECT_EQ(sections[1].start.e, 2);
    EXPECT_EQ(sections[1].start.n, 12);
    EXPECT_EQ(sections[1].end.e, 6);
    EXPECT_EQ(sections[1].end.n, 12);
    EXPECT_TRUE(file->Sections(layers[0].second).empty());  // a layer is no polyline
    const auto h = file->ElevationAt(layers[0].second, 4, 7);
    ASSERT_TRUE(h);
    // By the plane of the mesh: 0.1 * 4 - 7 = -6.6.
    EXPECT_NEAR(*h, -6.6, 1e-9);
    // 30 east is past the mesh, which ends at 20; the answer is no height and not a height of 0.
    EXPECT_FALSE(file->ElevationAt(layers[0].second, 30, 7));

    // Any ".zgf..." file is listed, but heights come only from design files.
    const auto plain = ZgfMappingFile::Open(WriteZgfModel("head.zgfline"));
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->Layers().size(), 2u);
    EXPECT_FALSE(plain->ElevationAt(plain->Layers()[0].second, 4, 7));
    // ".zgf" is matched as written; the design-file extension with any letter case.
    const auto mixed = ZgfMappingFile::Open(WriteZgfModel("head.zgfDes"));
    ASSERT_TRUE(mixed);
    EXPECT_TRUE(mixed->ElevationAt(mixed->Layers()[0].second, 4, 7));
    EXPECT_FALSE(ZgfMappingFile::Open(WriteZgfModel("head.ZGFDES")));

    // Other extensions, files that do not read and files without primitives give nothing.
    EXPECT_FALSE(ZgfMappingFile::Open(WriteZgfModel("head.txt")));
    const std::string garbage = (std::filesystem::path(testing::TempDir()) / "garbage.zgfdes").string();
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before it is opened below.
    std::ofstream(garbage, std::ios::binary) << "not a zgf file at all";
    EXPECT_FALSE(ZgfMappingFile::Open(garbage));
    const std::string empty = (std::filesystem::path(testing::TempDir()) / "empty.zgfdes").string();
    Zel::zgf::write_file(empty, Zel::cad::group());
    EXPECT_FALSE(ZgfMappingFile::Open(empty));
    EXPECT_FALSE(ZgfMappingFile::Open((std::filesystem::path(testing::TempDir()) / "missing.zgfdes").string()));
}

TEST(HeadModelImportDialog, ImportsFromAZgfModelFile)
{
    // The rest of this test goes through the installed opener, so without one there is no point in
    // going on.
    ASSERT_TRUE(HeadModelImportDialog::HasOpener());  // the zgf reader is installed
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    HeadModelImportDialog dialog("", Sized(3, 3));
    dialog.openFile(WriteZgfModel("site.zgfdes"));
    auto* layer = dialog.findChild<QComboBox*>("layer");
    ASSERT_EQ(layer->count(), 1);
    EXPECT_EQ(layer->currentText(), "Bed");
    EXPECT_EQ(dialog.findChild<QComboBox*>("box")->currentText(), "Head");
    auto* bearing = dialog.findChild<QComboBox*>("bearing");
    ASSERT_EQ(bearing->count(), 4);
    EXPECT_EQ(bearing->itemText(0), "  0.00");
    EXPECT_EQ(bearing->itemText(1), " 90.00");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The middle cell of the 3 by 3 grid is the centre of the box, 4 east and 7 north, where the
    // plane gives -6.6. With the dialog's starting values the height is taken over unchanged.
    EXPECT_NEAR(dialog.model().matrix.At(1, 1).z, -6.6, 1e-9);
    EXPECT_EQ(dialog.model().matrix.At(1, 1).status, 0);
    EXPECT_NEAR(dialog.model().cellLengthForward, 5.0, 1e-12);

    // Not a design file: listed alike, every cell excluded.
    HeadModelImportDialog plain("", Sized(3, 3));
    plain.openFile(WriteZgfModel("site.zgf"));
    EXPECT_EQ(plain.findChild<QComboBox*>("box")->currentText(), "Head");
    plain.accept();
    // The import is accepted even though no cell has a height; status 1 marks a cell as excluded.
    ASSERT_EQ(plain.result(), QDialog::Accepted);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(plain.model().matrix.At(r, c).status, 1);
    Zel::SetPrompt(nullptr);
}

// A terrain-model project written by the terrain engine: layer "Bed" with points of the plane
// z = 0.1 e - 7 every 2 m over 0..20 x 0..20, the survey line "Head" round 3..7 east,
// 3..13 north, and "Bend" of two sections; layer "Lines" with a box of its own (whose control
// points make its surface); layer "Empty" with nothing.
std::string WriteProject(const std::string& name)
{
    using namespace Zel::terrain;
    const std::string path = (std::filesystem::path(testing::TempDir()) / name).string();
    // Removes what an earlier run left behind, so the project holds just what is written below.
    std::filesystem::remove(path);
    // Stays set after this function returns, because the tests go on to open the project. They
    // clear it again at their end.
    SetTerrainProgramFolder(std::string(TAMSORA_SOURCE_DIR) + "/terrain/data");
    CTMProjectFile p(path.c_str(), true, false, false);
    const int bed = p.FindOrCreateLayer("Bed");
    const int lines = p.FindOrCreateLayer("Lines");
    p.FindOrCreateLayer("Empty");
    // 11 by 11 points, 2 m apart, cover 0 to 20 both ways.
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) {
            TMRecordInfo info;
            info.layer = bed;
            TMSetPoint sp;
            sp.x = 2.0 * i;
            sp.y = 2.0 * j;
            sp.z = 0.1 * sp.x - 7;
            p.NewPoint(info, sp);
        }
    const double x[] = {3, 3, 7, 7, 3}, y[] = {3, 13, 13, 3, 3};
    // The heights are those of the plane under the corners, -6.7 at 3 east and -6.3 at 7 east. The
    // line therefore does not bend the surface it lies on.
    const double z[] = {-6.7, -6.7, -6.3, -6.3, -6.7};
    p.NewSetFromArrays(x, y, z, 5, "Head", bed, -1);
    // Takes just the first three of the five points, which makes the two sections.
    p.NewSetFromArrays(x, y, z, 3, "Bend", bed, -1);
    p.NewSetFromArrays(x, y, z, 5, "Other", lines, -1);
    EXPECT_TRUE(p.SaveProject(nullptr, 1, false));
    return path;
}

TEST(ProMappingFile, LayersBoxesSectionsAndHeightsOfAProject)
{
    // Installed to catch anything the project class might ask; the check further down expects no
    // question.
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    const auto file = ProMappingFile::Open(WriteProject("site.pro"));
    ASSERT_TRUE(file);
    const auto layers = file->Layers();  // layer 0 is left out
    // "Empty" is listed although it has no points, unlike the zgf reader, which lists layers with
    // a surface only.
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].first, "Bed");
    EXPECT_EQ(layers[1].first, "Lines");
    EXPECT_EQ(layers[2].first, "Empty");
    const auto boxes = file->Boxes(layers[0].second);  // "Bend" has two sections
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Head");
    ASSERT_EQ(file->Boxes(layers[1].second).size(), 1u);
    const auto sections = file->Sections(boxes[0].second);
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[1].polylineId, boxes[0].second);
    EXPECT_EQ(sections[1].start.e, 3);
    EXPECT_EQ(sections[1].start.n, 13);
    EXPECT_EQ(sections[1].end.e, 7);
    EXPECT_EQ(sections[1].end.n, 13);
    // An id that belongs to no line gives an empty list and no error.
    EXPECT_TRUE(file->Sections(-1).empty());
    const auto h = file->ElevationAt(layers[0].second, 5, 8);
    ASSERT_TRUE(h);
    // The plane at 5 east: 0.1 * 5 - 7 = -6.5.
    EXPECT_NEAR(*h, -6.5, 1e-9);
    EXPECT_FALSE(file->ElevationAt(layers[0].second, 30, 8));  // off the model
    EXPECT_FALSE(file->ElevationAt(layers[2].second, 5, 8));   // a layer without points
    EXPECT_TRUE(file->Boxes(layers[2].second).empty());
    EXPECT_TRUE(prompt->Questions().empty());  // the project class says nothing

    // The extension decides, with any letter case; a missing project is not created.
    std::filesystem::copy_file(WriteProject("site2.pro"), std::filesystem::path(testing::TempDir()) / "SITE.PRO",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(ProMappingFile::Open((std::filesystem::path(testing::TempDir()) / "SITE.PRO").string()));
    EXPECT_TRUE(OpenMappingFile((std::filesystem::path(testing::TempDir()) / "SITE.PRO").string()));
    const std::string missing = (std::filesystem::path(testing::TempDir()) / "missing.pro").string();
    EXPECT_FALSE(ProMappingFile::Open(missing));
    // Opening must not leave a new, empty project behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
    const std::string garbage = (std::filesystem::path(testing::TempDir()) / "garbage.pro").string();
    std::ofstream(garbage, std::ios::binary) << "not a terrain-model project";
    std::string why;
    EXPECT_FALSE(ProMappingFile::Open(garbage, &why));
    // The reason starts with the path in quotes, a colon and a blank, which is four characters
    // more than the path itself.
    EXPECT_EQ(why.substr(0, garbage.size() + 4), "\"" + garbage + "\": ");
    EXPECT_NE(why.find("not a terrain project"), std::string::npos) << why;
    EXPECT_FALSE(ProMappingFile::Open(WriteZgfModel("model.zgfdes")));
    // A damaged design file: the file and the cause.
    const std::string cut = (std::filesystem::path(testing::TempDir()) / "cut.zgfdes").string();
    {
        std::ifstream in(WriteZgfModel("whole.zgfdes"), std::ios::binary);
        // The extra parentheses round the first iterator are needed: without them the line would
        // declare a function.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Half of the bytes keep a proper beginning, so the damage shows only while the file is
        // being read.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    // Still holds the message about the project above, which could hide a missing one here.
    why.clear();
    EXPECT_FALSE(OpenMappingFile(cut, &why));
    EXPECT_EQ(why.substr(0, cut.size() + 4), "\"" + cut + "\": ") << why;
    // The prefix takes four characters beyond the path, so this asks for a cause after it and not
    // just the file name.
    EXPECT_GT(why.size(), cut.size() + 6) << why;
    Zel::terrain::SetTerrainProgramFolder({});
    Zel::SetPrompt(nullptr);
}

TEST(HeadModelImportDialog, ImportsFromATerrainModelProject)
{
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    // Queued before browse, which asks the chooser while it runs.
    chooser->PushCancel();
    Zel::Controls::SetFileChooser(chooser);
    HeadModelImportDialog dialog("", Sized(3, 3));
    dialog.browse();  // cancelled: nothing happens
    ASSERT_EQ(chooser->FileRequests().size(), 1u);
    EXPECT_EQ(chooser->FileRequests()[0].filter, "Supported Files (*.zgfdes *.pro)|*.zgfdes;*.pro|Design File "
                                                 "(*.zgfdes)|*.zgfdes|Vuvuvezuza PRO File (*.pro)|*.pro|");
    dialog.openFile(WriteProject("head.pro"));
    auto* layer = dialog.findChild<QComboBox*>("layer");
    // All three layers are offered, the one without points too; the first becomes the current one.
    ASSERT_EQ(layer->count(), 3);
    EXPECT_EQ(layer->currentText(), "Bed");
    EXPECT_EQ(dialog.findChild<QComboBox*>("box")->currentText(), "Head");
    auto* bearing = dialog.findChild<QComboBox*>("bearing");
    ASSERT_EQ(bearing->count(), 4);
    EXPECT_EQ(bearing->itemText(1), " 90.00");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // The middle cell is the centre of the box, 5 east and 8 north, so the plane gives -6.5.
    EXPECT_NEAR(dialog.model().matrix.At(1, 1).z, -6.5, 1e-9);
    EXPECT_EQ(dialog.model().matrix.At(1, 1).status, 0);
    EXPECT_NEAR(dialog.model().cellLengthForward, 5.0, 1e-12);

    const std::string garbage = (std::filesystem::path(testing::TempDir()) / "broken.pro").string();
    std::ofstream(garbage, std::ios::binary) << "not a terrain-model project";
    HeadModelImportDialog broken("", Sized(3, 3));
    broken.openFile(garbage);
    // The message names the PRO format, where the zgf case above names ZGF, and ends with the
    // project reader's own cause.
    EXPECT_EQ(prompt->Questions().back().text,
              "An error occurred while opening the PRO File. Please check format of file.\n\n\"" + garbage +
                  "\": not a terrain project (file is not a database)");
    // A file that could not be read does not appear as the chosen one.
    EXPECT_TRUE(broken.findChild<QLineEdit*>("mappingFile")->text().isEmpty());
    Zel::Controls::SetFileChooser(nullptr);
    Zel::terrain::SetTerrainProgramFolder({});
    Zel::SetPrompt(nullptr);
}

}  // namespace
