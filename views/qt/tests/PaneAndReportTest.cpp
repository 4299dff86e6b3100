// The properties pane beside the tree and the report on paper, as a surveyor
// sees them: the pane follows the tree's selection and draws the hull, and the
// report printed to PDF reads right before the template was ever saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStatusBar>
#include <QProcess>
#include <QTreeWidgetItemIterator>

#include <filesystem>
#include <regex>

#include "tamsora/TestPaths.h"
#include "views/core/tests/SurveyTemplateFixture.h"
#include "views/qt/tests/TreeNodes.h"
#include "views/qt/ItemTreeView.h"
#include "views/qt/MainFrame.h"
#include "views/qt/PropertiesPane.h"
#include "views/qt/ReportPrinter.h"

using namespace Zel::Views;
using viewstest::NodeOf;
namespace fs = std::filesystem;

namespace {

// pdftotext's text with every run of blanks made one blank.
std::string PdfText(const std::string& pdf)
{
    QProcess extract;
    extract.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    if (!extract.waitForFinished(60000))
        return {};
    const std::string text = extract.readAllStandardOutput().toStdString();
    return std::regex_replace(text, std::regex("[ \t]+"), " ");
}

// Where a reviewer finds the pictures of a test run: beside the test homes in the build folder.
fs::path ScreenshotFolder()
{
    const fs::path folder = fs::path(TAMSORA_TEST_HOME).parent_path() / "screenshots";
    fs::create_directories(folder);
    return folder;
}

// The pane shows what the tree selects: the item of the selected node, or nothing.
void ExpectPaneFollowsTree(MainFrame& frame, const CTamsoraDoc& doc)
{
    const int selected = frame.Tree().SelectedRecord();
    const PropertySheet expected = selected > 0 ? BuildPropertySheet(doc, selected, {}) : PropertySheet{};
    EXPECT_EQ(frame.Properties().Sheet().Dump(), expected.Dump()) << "tree selects record " << selected;
}

}  // namespace

TEST(ReportOnPaper, PdfOfAnUnsavedTemplateHasItsCountsUnitsAndProfile)
{
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    const std::string pdf = (fs::path(std::getenv("HOME")) / "report.pdf").string();
    std::string error;
    ASSERT_TRUE(PrintTemplateTo(*t.doc, pdf, &error)) << error;
    fs::copy_file(pdf, ScreenshotFolder() / "report-unsaved-template.pdf", fs::copy_options::overwrite_existing);
    const std::string text = PdfText(pdf);
    ASSERT_FALSE(text.empty());
    for (const char* line : {// counts of what the template holds, though never saved
                             "Number of survey vessels or objects : 1", "Buoys : 0 Echosounders : 1",
                             "Satellite receivers : 1 USBL systems : 0", "Network nodes : 1 P/R/H sensors : 0",
                             // the observation in its own unit, metres
                             "Fixed system (C-O) : 0.70000000 m", "A-priori SD : 0.70 m",
                             // angles with their sign, the address as typed, settings never given
                             "Roll offset : 1.500 \xC2\xB0", "IP address : 192.168.1.50", "Port : not set",
                             "Baud rate : not set Data bits : not set", "Number of slots : not set",
                             // labels in full
                             "Executable and Cmdline :",
                             // the velocity profile
                             "Velocity Profile Definitions", "Profile date : 2026-03-09", "Number of entries : 3",
                             "3 25.000 1490.250", "SD velocity data : 0.500 m/s"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    for (const char* raw : {"4294967295", "4294967297", "0.70 ft", "Port : -1"})
        EXPECT_EQ(text.find(raw), std::string::npos) << raw;
}

// The offscreen screen is 800 x 600: smaller than the window's own size.
TEST(MainFrameView, OpensInsideTheScreensFreeArea)
{
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    MainFrame frame(*t.doc);
    frame.show();
    QApplication::processEvents();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(frame.frameGeometry()))
        << frame.frameGeometry().width() << "x" << frame.frameGeometry().height() << " in " << area.width() << "x"
        << area.height();
    EXPECT_TRUE(area.contains(frame.statusBar()->mapToGlobal(QPoint(0, frame.statusBar()->height() - 1))));
}

TEST(PropertiesPaneView, FollowsTheTreeSelectionThroughEditsDeletionsAndRebuilds)
{
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    CTamsoraDoc& doc = *t.doc;
    MainFrame frame(doc);
    doc.UpdateAllViews(hintRebuildTree);
    QTreeWidget& tree = frame.Tree();

    // A plain selection.
    QTreeWidgetItem* profile = NodeOf(tree, t.profile);
    ASSERT_NE(profile, nullptr);
    tree.setCurrentItem(profile);
    std::string profileText;
    int image = 0;
    doc.GetItemText(doc.items[static_cast<std::size_t>(t.profile)], &profileText, &image);
    EXPECT_EQ(frame.Properties().Sheet().itemText, profileText);
    ExpectPaneFollowsTree(frame, doc);

    // A node the views are not told about (the tree's top): the pane no longer shows the profile.
    tree.setCurrentItem(tree.topLevelItem(0));
    ExpectPaneFollowsTree(frame, doc);

    // An item changed by its editor (Finish): the pane shows the new values.
    ASSERT_NE(NodeOf(tree, t.node), nullptr);
    tree.setCurrentItem(NodeOf(tree, t.node));
    float x = 3.5f;
    std::memcpy(GetItemRecordBlock(doc.items[static_cast<std::size_t>(t.node)], 201, 1) + 32, &x, 4);
    doc.UpdateAllViews(hintRefreshItem, t.node);
    ExpectPaneFollowsTree(frame, doc);
    EXPECT_NE(frame.Properties().Sheet().Dump().find("3.500 m"), std::string::npos);

    // The selected item deleted: the pane never keeps it (nor shows the item that moved into its place).
    ASSERT_NE(NodeOf(tree, t.observation), nullptr);
    tree.setCurrentItem(NodeOf(tree, t.observation));
    ASSERT_EQ(frame.Properties().Sheet().heading, "Observation");
    doc.UpdateAllViews(hintDeleteItem, t.observation);
    ExpectPaneFollowsTree(frame, doc);
    EXPECT_NE(frame.Properties().Sheet().heading, "Observation");

    // The whole tree rebuilt: the pane shows what the rebuilt tree selects.
    tree.setCurrentItem(NodeOf(tree, t.vessel));
    doc.UpdateAllViews(hintRebuildTree);
    ExpectPaneFollowsTree(frame, doc);
}

TEST(PropertiesPaneView, VesselPreviewDrawsTheHullAndTheNodes)
{
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    PropertiesPane pane(*t.doc);
    pane.resize(520, 1100);
    pane.show();
    QApplication::processEvents();
    pane.OnUpdate(hintSelectionChanged, t.vessel);
    ASSERT_EQ(pane.Sheet().heading, "Object");
    const QRect preview = pane.PreviewRect();
    ASSERT_FALSE(preview.isEmpty());
    ASSERT_EQ(pane.PreviewShapes().size(), 1u);

    const QImage image = pane.viewport()->grab().toImage();
    image.save(QString::fromStdString((ScreenshotFolder() / "properties-pane-vessel.png").string()));
    // The hull's pen is blue: its pixels run the preview's height (bow to stern) and both sides.
    int top = preview.bottom(), bottom = preview.top(), left = preview.right(), right = preview.left(), count = 0;
    for (int y = preview.top(); y <= preview.bottom(); ++y)
        for (int x = preview.left(); x <= preview.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 110 && c.green() < 110) {
                ++count;
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
        }
    ASSERT_GT(count, 100);
    EXPECT_GT(bottom - top, preview.height() / 2);
    // 8 m wide over 30 m long.
    EXPECT_NEAR(static_cast<double>(right - left) / (bottom - top), 8.0 / 30.0, 0.1);
}

// A straight piece the outline gives the starboard view (first-vertex flag 3) is not drawn in
// the pane's top view, though it lies in a horizontal plane; the same piece without a view of
// its own (flag 1) is.
TEST(PropertiesPaneView, VesselPreviewLeavesOutPiecesOfAnotherView)
{
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    using viewstest::Put;
    auto head = viewstest::ZeroBlock(166);
    Put<std::int32_t>(head, 0, 2);
    std::memcpy(head.data() + 4, "Pieces", 6);
    Put<std::int32_t>(head, 40, 2);
    struct Piece {
        float x;
        std::int32_t flag, colour;
    };
    const Piece pieces[] = {{6, 3, 0x00FF0000}, {-6, 1, 0x0000FF00}};  // blue of the starboard view, green of any
    std::vector<std::uint8_t> points(4 * kShapePointSize, 0);
    for (std::size_t i = 0; i < 4; ++i) {
        const Piece& piece = pieces[i / 2];
        std::uint8_t* p = points.data() + i * kShapePointSize;
        const float xyz[3] = {piece.x, i % 2 ? 20.0f : -10.0f, 0.0f};
        const std::int32_t flags[4] = {i % 2 ? 0 : piece.flag, 0, 0, piece.colour};
        std::memcpy(p, xyz, sizeof xyz);
        std::memcpy(p + 12, flags, sizeof flags);
    }
    CHdrList list;
    std::uint8_t* stored = list.AddEntry(166, static_cast<std::int32_t>(head.size()), head.data());
    list.WriteObjectShapePoints(2, points);
    std::memcpy(head.data(), stored, head.size());
    auto object = viewstest::ZeroBlock(197);
    Put<std::int32_t>(object, 0, 2);
    Put<std::int32_t>(object, 4, 10);  // survey vessel
    const int vessel = viewstest::AddItemWithBlocks(*t.doc, typeObject, {{166, head}, {197, object}});

    PropertiesPane pane(*t.doc);
    pane.resize(520, 1100);
    pane.show();
    QApplication::processEvents();
    pane.OnUpdate(hintSelectionChanged, vessel);
    ASSERT_EQ(pane.Sheet().heading, "Object");
    ASSERT_EQ(pane.PreviewShapes().size(), 2u);
    const QRect preview = pane.PreviewRect();
    ASSERT_FALSE(preview.isEmpty());
    EXPECT_EQ(pane.PreviewShapes()[0].ownView, 3);
    const QImage image = pane.viewport()->grab().toImage();
    int blue = 0, green = 0;
    for (int y = preview.top(); y <= preview.bottom(); ++y)
        for (int x = preview.left(); x <= preview.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 150 && c.red() < 110 && c.green() < 110 ? 1 : 0;
            green += c.green() > 150 && c.red() < 110 && c.blue() < 110 ? 1 : 0;
        }
    EXPECT_EQ(blue, 0);
    EXPECT_GT(green, 50);
}
