#include <gtest/gtest.h>

#include <cmath>

#include "object-editors/core/HeadModelImport.h"

using namespace Zel::ObjectEditors;
using Zel::Dredging::CDredgeHeadModel;

namespace {

// A flat surface over the rectangle 0..4 east, 0..10 north.
class FlatSurface : public IMappingFile {
public:
    double height = -7;
    std::vector<std::pair<std::string, int>> Layers() const override { return {{"Bed", 3}}; }
    std::vector<std::pair<std::string, int>> Boxes(int) const override { return {{"Head", 9}}; }
    std::vector<LineSection> Sections(int) const override { return {}; }
    std::optional<double> ElevationAt(int layer, double e, double n) const override
    {
        if (layer != 3 || e < -1e-6 || e > 4 + 1e-6 || n < -1e-6 || n > 10 + 1e-6)
            return std::nullopt;
        return height;
    }
};

std::vector<LineSection> Box(std::initializer_list<std::pair<double, double>> corners)
{
    std::vector<MapPoint> p;
    for (auto [e, n] : corners)
        p.push_back({e, n, 0});
    std::vector<LineSection> s;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        s.push_back({9, p[i], p[i + 1]});
    return s;
}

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

CDredgeHeadModel Sized(int rows, int columns)
{
    CDredgeHeadModel m;
    m.SetDimensions(1, 1, columns, rows);
    return m;
}

TEST(HeadModelImport, ReferenceGeometryIsTheSameForBothWindings)
{
    const auto clockwise = Box({{0, 0}, {0, 10}, {4, 10}, {4, 0}, {0, 0}});
    const auto anticlockwise = Box({{4, 0}, {4, 10}, {0, 10}, {0, 0}, {4, 0}});
    EXPECT_EQ(BearingTexts(clockwise), (std::vector<std::string>{"  0.00", " 90.00", "180.00", "270.00"}));
    const auto a = GetReferenceGeometry(clockwise, 0), b = GetReferenceGeometry(anticlockwise, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->section, 0);
    EXPECT_EQ(b->section, 2);
    EXPECT_DOUBLE_EQ(a->corner.e, 0);
    EXPECT_DOUBLE_EQ(b->corner.e, 0);
    EXPECT_DOUBLE_EQ(b->corner.n, 0);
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
        EXPECT_NEAR(model.cellLengthStarboard, 2.0, 1e-12);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(model.matrix.At(r, c).z, -1.0, 1e-12);
                EXPECT_EQ(model.matrix.At(r, c).status, 0);
            }
    }
    // The second section as reference turns length and width.
    CDredgeHeadModel turned = Sized(5, 3);
    ASSERT_TRUE(ImportHeadModel(turned, surface, 3, clockwise, 1, {}, nullptr));
    EXPECT_NEAR(turned.cellLengthForward, 1.0, 1e-12);  // 4 m over 4 intervals
    EXPECT_NEAR(turned.cellLengthStarboard, 5.0, 1e-12);
}

TEST(HeadModelImport, CellsAboveTheReferenceOrOffTheSurfaceAreExcluded)
{
    FlatSurface surface;
    surface.height = -4;
    HeadImportOptions options;
    options.referenceHeight = -5;
    options.excludeAbove = true;
    CDredgeHeadModel model = Sized(3, 3);
    ASSERT_TRUE(ImportHeadModel(model, surface, 3, Box({{0, 0}, {0, 10}, {4, 10}, {4, 0}, {0, 0}}), 0, options, nullptr));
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
