#include <gtest/gtest.h>

#include <memory>

#include "foundation/misc/ColorPalettes.h"
#include "foundation/settings/Registry.h"
#include "object-editors/core/OutlineEditorModel.h"
#include "object-editors/core/OutlinePageSettings.h"
#include "platform/Prompt.h"

using namespace Zel::ObjectEditors;
using namespace Zel::Objects;

namespace {

class OutlineEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        // Shape 0: top view square; shape 1: starboard profile (x = 0); shape 2: top view line.
        CShape& top = m.shapes.AddNew();
        for (auto [x, y] : {std::pair{-1.f, -2.f}, {1.f, -2.f}, {1.f, 2.f}, {-1.f, 2.f}})
            top.AddVertex(x, y, 0);
        CShape& side = m.shapes.AddNew();
        side.AddVertex(0, -2, 0);
        side.AddVertex(0, 2, 3);
        CShape& line = m.shapes.AddNew();
        line.AddVertex(0, 0, 0);
        line.AddVertex(2, 0, 0);
    }
    void TearDown() override { Zel::SetPrompt(nullptr); }
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    OutlineEditorModel m;
};

TEST_F(OutlineEditor, ListsTheShapesOfTheViewAndTheirPolygonTexts)
{
    // The two-point line at z = 0, y = 0 lies in the top and the aft plane.
    EXPECT_EQ(m.ListedShapes(), (std::vector<int>{0, 2}));
    EXPECT_EQ(m.PolygonText(1), "2 (2)");
    m.SetView(ViewStarboard);
    EXPECT_EQ(m.ListedShapes(), (std::vector<int>{1}));
    EXPECT_EQ(m.PointHeaders(ViewStarboard), (std::pair<std::string, std::string>{"Y-offset", "Z-offset"}));
    EXPECT_EQ(m.selectedRow(), 0);
    m.SetView(ViewAft);
    EXPECT_EQ(m.ListedShapes(), (std::vector<int>{2}));
    // A new polygon has no vertices and is listed in every view.
    m.AddShape();
    EXPECT_EQ(m.ListedShapes(), (std::vector<int>{2, 3}));
    EXPECT_EQ(m.selectedRow(), 1);
    EXPECT_FALSE(m.shapes.At(3).m_bClosed);
}

TEST_F(OutlineEditor, SelectionHighlightsTheShapeAndItsFirstVertex)
{
    EXPECT_EQ(m.SelectRow(0), Refit::None);
    EXPECT_TRUE(m.shapes.At(0).m_bShowVertices);
    EXPECT_EQ(m.shapes.At(0).m_nSelVertex, 0);
    m.SelectRow(1);
    EXPECT_FALSE(m.shapes.At(0).m_bShowVertices);
    m.autoZoom = true;
    EXPECT_EQ(m.SelectRow(1), Refit::Selected);
    EXPECT_EQ(m.SelectRow(-1), Refit::All);
}

TEST_F(OutlineEditor, PointsAreAddedMovedAndRemoved)
{
    m.SelectRow(0);
    m.SelectVertex(2);
    m.AddPoint();  // a copy of vertex 2 at index 2
    ASSERT_EQ(m.shapes.At(0).GetVertexCount(), 5);
    EXPECT_EQ(m.selectedVertex(), 2);
    const double x = 5, y = 6;
    m.SetPoint(&x, &y);
    EXPECT_EQ(m.shapes.At(0).GetVertex(2).x, 5.f);
    EXPECT_EQ(m.shapes.At(0).GetVertex(2).y, 6.f);
    EXPECT_EQ(m.shapes.At(0).GetVertex(3).x, 1.f);
    m.SelectVertex(4);
    m.RemovePoint();  // the last row: the row above is selected
    EXPECT_EQ(m.shapes.At(0).GetVertexCount(), 4);
    EXPECT_EQ(m.selectedVertex(), 3);
    // Without a selected vertex a point is appended at the origin.
    m.SelectVertex(-1);
    m.AddPoint();
    EXPECT_EQ(m.selectedVertex(), 4);
    EXPECT_EQ(m.shapes.At(0).GetVertex(4).y, 0.f);
    // Moving a point out of the plane drops the shape from the view's list.
    m.SetView(ViewStarboard);
    m.SelectRow(0);
    m.SelectVertex(0);
    const double z = 1;
    m.SetPoint(nullptr, &z);
    EXPECT_EQ(m.shapes.At(1).GetVertex(0).z, 1.f);
    m.SetView(ViewTop);
    m.SelectRow(1);
    m.SelectVertex(1);
    const double elevated = 2;
    EXPECT_EQ(m.view, ViewTop);
    m.SetPoint(nullptr, &elevated);  // the second column of the top view is y
    EXPECT_EQ(m.shapes.At(2).GetVertex(1).y, 2.f);
    EXPECT_EQ(OutlineEditorModel::CellNumber(" -2.5 ").value, -2.5);
    EXPECT_EQ(OutlineEditorModel::CellNumber("1e3").value, 1000.0);
    EXPECT_EQ(OutlineEditorModel::CellNumber("-100000").value, -100000.0);
    // No outline point lies 1e30 units out (its width would be printed as 1e30).
    for (const char* refused : {"abc", "-5,5", "1e400", "3.5e38", "1e30", "100001", "inf", "nan", "2.5 m", ""})
        EXPECT_FALSE(OutlineEditorModel::CellNumber(refused)) << refused;
    EXPECT_EQ(OutlineEditorModel::CellNumber("1e30", "X of point 1").refusal,
              "X of point 1: please enter a number between -100000 and 100000.");
}

TEST_F(OutlineEditor, CloseNeedsAPolygonOfThreePoints)
{
    m.SelectRow(1);  // the two-point line of the top view
    m.ClosePoints();
    EXPECT_EQ(m.shapes.At(2).GetVertexCount(), 2);
    m.SelectRow(0);
    EXPECT_EQ(m.ClosePoints(), Refit::All);
    EXPECT_EQ(m.shapes.At(0).GetVertexCount(), 5);
}

TEST_F(OutlineEditor, RemoveAndClearAskFirst)
{
    m.SelectRow(1);
    prompt->Push(Zel::IDNO);
    EXPECT_EQ(m.RemoveShape(), Refit::None);
    EXPECT_EQ(m.shapes.GetCount(), 3u);
    prompt->Push(Zel::IDYES);
    m.RemoveShape();
    EXPECT_EQ(m.shapes.GetCount(), 2u);
    EXPECT_EQ(m.selectedRow(), 0);  // the last row went: the row above
    prompt->Push(Zel::IDNO);
    m.Clear();
    EXPECT_EQ(m.shapes.GetCount(), 2u);
    prompt->Push(Zel::IDYES);
    m.Clear();
    EXPECT_TRUE(m.shapes.IsEmpty());
    EXPECT_EQ(m.selectedRow(), -1);
    ASSERT_EQ(prompt->Questions().size(), 4u);
    EXPECT_EQ(prompt->Questions()[0].text, "Are you sure you want to remove the selected polygon?");
    EXPECT_EQ(prompt->Questions()[3].text, "Are you sure you want to remove all polygons?");
    // Generating on an empty outline asks nothing.
    EXPECT_TRUE(m.ConfirmGenerate());
    EXPECT_EQ(prompt->Questions().size(), 4u);
}

TEST_F(OutlineEditor, UpExchangesWithAShapeOfAnotherView)
{
    m.SetView(ViewStarboard);
    m.SelectRow(0);  // shape 1; its predecessor is the top-view square
    m.MoveUp();
    EXPECT_EQ(m.shapes.At(0).GetVertexCount(), 2);
    EXPECT_TRUE(m.shapes.At(0).IsPlanarX());
    EXPECT_EQ(m.ListedShapes(), (std::vector<int>{0}));
    m.SetView(ViewTop);
    m.SelectRow(0);  // the square, now shape 1
    m.MoveDown();
    EXPECT_EQ(m.shapes.At(2).GetVertexCount(), 4);
    EXPECT_EQ(m.selectedRow(), 1);
}

TEST_F(OutlineEditor, ShiftMovesTheViewsShapesAndScaleAll)
{
    EXPECT_EQ(OutlineEditorModel::DisabledShiftAxis(ViewAft), 3);
    EXPECT_EQ(OutlineEditorModel::DisabledShiftAxis(ViewStarboard), 2);
    EXPECT_EQ(OutlineEditorModel::DisabledShiftAxis(ViewTop), 1);
    m.ShiftBy(1, 2, 3);  // top view: z is not shifted
    EXPECT_EQ(m.shapes.At(0).GetVertex(0).x, 0.f);
    EXPECT_EQ(m.shapes.At(0).GetVertex(0).y, 0.f);
    EXPECT_EQ(m.shapes.At(0).GetVertex(0).z, 0.f);
    EXPECT_EQ(m.shapes.At(1).GetVertex(0).y, -2.f);  // the starboard shape stays
    EXPECT_EQ(m.shift[2], 3.0);
    m.ScaleBy(2);
    EXPECT_EQ(m.shapes.At(1).GetVertex(1).z, 6.f);  // every plane
    EXPECT_EQ(m.scale, 2.0);
}

TEST_F(OutlineEditor, ShapesShownTakeTheNearestPaletteColour)
{
    m.shapes.At(0).m_crPen = Rgb(255, 0, 0);
    m.shapes.At(1).m_crPen = Rgb(255, 0, 0);  // not in the top view
    m.TakePaletteColours();
    const ColorRef named = GetNamedColor(static_cast<unsigned>(FindClosestNamedColor(Rgb(255, 0, 0))));
    EXPECT_EQ(m.shapes.At(0).m_crPen, named);
    EXPECT_EQ(m.shapes.At(0).m_crFill, named);
    EXPECT_EQ(m.shapes.At(1).m_crPen, Rgb(255, 0, 0));
    m.SetPaletteColour(1, 6);
    EXPECT_EQ(m.shapes.At(2).m_crFill, GetNamedColor(6));
    m.SetPenStyle(1, 3);
    m.SetFilled(1, true);
    EXPECT_EQ(m.shapes.At(2).m_nPenStyle, 3);
    EXPECT_TRUE(m.shapes.At(2).m_bFilled);
}

TEST(ClickGuard, IgnoresASecondClickWithinAQuarterSecond)
{
    ClickGuard g;
    EXPECT_TRUE(g.Accept(10.0));
    EXPECT_FALSE(g.Accept(10.2));
    EXPECT_FALSE(g.Accept(10.4));  // measured from the previous click
    EXPECT_TRUE(g.Accept(10.7));
}

}  // namespace

TEST(OutlinePageSettings, DefaultsRoundTripAndUnknownView)
{
    const char* section = "OutlinePageSettingsTest";
    DeleteProductSettingsKey(section, 0, 0);
    CZELRegistry store(section);
    OutlinePageSettings s = LoadOutlinePageSettings(&store);
    EXPECT_EQ(s.viewMode, ViewTop);
    EXPECT_TRUE(s.showCoG);
    EXPECT_FALSE(s.showNodes);
    EXPECT_FALSE(s.autoZoom);
    EXPECT_EQ(LoadOutlinePageSettings(nullptr).viewMode, ViewTop);

    s = {ViewAft, false, true, true};
    SaveOutlinePageSettings(s, &store);
    std::int32_t version = -1;
    ASSERT_TRUE(store.Read("Version", version));
    EXPECT_EQ(version, 0);
    const OutlinePageSettings back = LoadOutlinePageSettings(&store);
    EXPECT_EQ(back.viewMode, ViewAft);
    EXPECT_FALSE(back.showCoG);
    EXPECT_TRUE(back.showNodes);
    EXPECT_TRUE(back.autoZoom);

    // A view code the page does not offer falls back to the top view.
    store.Write("ViewMode", std::int32_t{7});
    EXPECT_EQ(LoadOutlinePageSettings(&store).viewMode, ViewTop);
    DeleteProductSettingsKey(section, 0, 0);
}
