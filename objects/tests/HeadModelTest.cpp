/*
 * Exercises the dredge head model, a grid of cells with a height and a status, from sizing and
 * filling through to its stored forms and its footprints. Sizing comes first, since it sets the
 * cell counts that the fills, the records and the centre cell depend on. Status 0 includes a cell
 * and 1 excludes it, which affects volume, centre cell and footprint alike. Cells are stored row
 * by row, row 0 forward, so index = row * columns + column in records and, with no cell excluded,
 * in footprints. The cutter profile is a further source for filling the grid.
 */
#include "objects/dredging/Footprint.h"
#include "objects/dredging/HeadModel.h"

#include "foundation/archive/MfcArchive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace Zel::Dredging;

namespace {

// Takes the heights only; excluded cells are not marked in the result.
std::vector<double> Row(const CDredgeHeadModel& m, int r)
{
    std::vector<double> v;
    for (int k = 0; k < m.matrix.GetColumnCount(); ++k)
        v.push_back(m.matrix.At(r, k).z);
    return v;
}

// Cells of 0.5 by 0.4 at a depth of 1, so each holds 0.2 of volume. SetGrid leaves them included.
CDredgeHeadModel Flat5x5()
{
    CDredgeHeadModel m;
    m.SetGrid(0.5, 0.4, 5, 5);
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k)
            m.matrix.At(r, k).z = -1;
    return m;
}

}  // namespace

// Even counts go up to the next odd one, which gives the grid a middle cell: 4 becomes 5, and 0
// becomes 1. SetGrid takes columns before rows.
TEST(HeadModel, SizingMakesOddCounts)
{
    CDredgeHeadModel m;
    EXPECT_EQ(m.matrix.GetRowCount(), 1);
    EXPECT_EQ(m.matrix.GetColumnCount(), 1);
    m.SetGrid(1, 1, 4, 0);
    EXPECT_EQ(m.matrix.GetColumnCount(), 5);
    EXPECT_EQ(m.matrix.GetRowCount(), 1);
    EXPECT_EQ(m.centreRow, 0);
    EXPECT_EQ(m.centreColumn, 2);
    // The dimensions span cell centres, so a length is divided by count - 1: 6 / (5 - 1) = 1.5.
    // With a single row or column that divisor would be zero, and the cell takes the whole length
    // instead, here 10.
    m.SetDimensions(10, 6, 1, 4);
    EXPECT_EQ(m.cellLengthStarboard, 10);
    EXPECT_EQ(m.cellLengthForward, 1.5);  // 5 rows
    m.SetDimensions(10, 6, 11, 1);
    EXPECT_EQ(m.cellLengthStarboard, 1);
    EXPECT_EQ(m.cellLengthForward, 6);
    EXPECT_THROW(m.matrix.At(1, 0), std::out_of_range);
    EXPECT_THROW(m.matrix.At(0, 11), std::out_of_range);

    // The height offset survives sizing; only a reset clears it.
    m.heightOffset = 1.25;
    m.SetDimensions(4, 4, 5, 5);
    m.SetGrid(1, 1, 3, 3);
    EXPECT_EQ(m.heightOffset, 1.25);
    m.Reset();
    EXPECT_EQ(m.heightOffset, 0);
}

// The expected wedge heights follow c + |c| * d / h, where d is the distance from the middle and h
// half the size. For c = -2.5 and h = 2, d = 1 gives -1.25 and the edge gives 0. The last argument
// selects the direction: 0 varies the height over the columns, 1 over the rows.
TEST(HeadModel, DefaultShapes)
{
    CDredgeHeadModel m;
    m.FillDefaultShape(ShapeWedge, 4, 2, -2.5, 5, 3, 0);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Row(m, r), (std::vector<double>{0, -1.25, -2.5, -1.25, 0}));
    m.FillDefaultShape(ShapeWedge, 4, 4, 2, 3, 5, 1);
    EXPECT_EQ(m.matrix.At(0, 1).z, 4);  // outermost rows at 2c
    EXPECT_EQ(m.matrix.At(2, 1).z, 2);
    // One cell has no extent, so h is 0 and must not be divided by; the cell simply gets c.
    m.FillDefaultShape(ShapeWedge, 4, 4, -2, 1, 1, 0);
    EXPECT_EQ(m.matrix.At(0, 0).z, -2);  // h = 0

    m.FillDefaultShape(ShapeFlat, 4, 4, -1.5, 5, 5, 0);
    EXPECT_EQ(m.matrix.GetIncludedCellCount(), 25);
    EXPECT_EQ(m.matrix.At(4, 4).z, -1.5);

    m.FillDefaultShape(ShapeHalfEllipsoid, 4, 4, -2, 5, 5, 0);
    // A = B = (4 + 1) / 2; the corners (x, y = +-2) lie outside.
    for (auto [r, k] : {std::pair{0, 0}, {0, 4}, {4, 0}, {4, 4}}) {
        EXPECT_EQ(m.matrix.At(r, k).status, 1);
        EXPECT_EQ(m.matrix.At(r, k).z, 0);
    }
    EXPECT_EQ(m.matrix.At(2, 2).z, -2);
    EXPECT_NEAR(m.matrix.At(2, 4).z, -2 * std::sqrt(1 - 4 / 6.25), 1e-12);
    EXPECT_EQ(m.matrix.GetIncludedCellCount(), 21);
    // With a height of 0 no cell is excluded, not even the corners.
    m.FillDefaultShape(ShapeHalfEllipsoid, 4, 4, 0, 5, 5, 0);
    EXPECT_EQ(m.matrix.GetIncludedCellCount(), 25);
}

// The centre cell is the included cell nearest to the mean row and column of the included cells.
// The mean is cut to whole numbers first.
TEST(HeadModel, CentreCell)
{
    CDredgeHeadModel m;
    m.SetGrid(1, 1, 5, 5);
    for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 5; ++k)
            m.matrix.At(r, k).status = 1;
    // No cell is included here, so there is no mean to take; the centre is the middle of the grid.
    m.UpdateCentreCell();
    EXPECT_EQ(m.centreRow, 2);
    EXPECT_EQ(m.centreColumn, 2);
    // An L: column 0 rows 0..4 and row 4 columns 1..4. Mean (26/9 -> 2, 10/9 -> 1).
    for (int r = 0; r < 5; ++r)
        m.matrix.At(r, 0).status = 0;
    for (int k = 1; k < 5; ++k)
        m.matrix.At(4, k).status = 0;
    // Cell (2, 1), where the mean falls, is itself excluded. Cell (2, 0) is 1 away and (4, 1) is 2
    // away, so the former wins.
    m.UpdateCentreCell();
    EXPECT_EQ(m.centreRow, 2);
    EXPECT_EQ(m.centreColumn, 0);
    // Ties go to the first cell in row-major order: cells (0, 0) and (0, 2), mean (0, 1).
    m.SetGrid(1, 1, 3, 1);
    m.matrix.At(0, 1).status = 1;
    m.UpdateCentreCell();
    EXPECT_EQ(m.centreColumn, 0);
}

// 25 - 4 = 21 cells of 0.5 * 0.4 * 1 give 4.20. The argument is a percentage, so 50 halves the
// result.
TEST(HeadModel, VolumeOfTheInfoExample)
{
    CDredgeHeadModel m = Flat5x5();
    for (auto [r, k] : {std::pair{0, 0}, {0, 4}, {4, 0}, {4, 4}})
        m.matrix.At(r, k).status = 1;
    EXPECT_EQ(m.matrix.GetCellCount(), 25);
    EXPECT_EQ(m.matrix.GetCellCount() - m.matrix.GetIncludedCellCount(), 4);
    EXPECT_NEAR(m.GetVolume(100), 4.20, 1e-12);
    EXPECT_NEAR(m.GetVolume(50), 2.10, 1e-12);
}

TEST(HeadModel, RecordsRoundTrip)
{
    CDredgeHeadModel m;
    m.FillDefaultShape(ShapeHalfEllipsoid, 3.3, 2.1, -1.7, 7, 5, 0);
    m.description = std::string(31, 'd');
    m.heightOffset = 0.75;
    // The filler byte shows which parts of the header the model writes and which it leaves to the
    // caller.
    std::vector<std::uint8_t> header(112, 0xAB);
    m.ToHeaderRecord(header, 42);
    EXPECT_EQ(header[0], 0xAB);  // word 0 left as it was
    EXPECT_EQ(header[60], 0xAB);
    EXPECT_EQ(header[4], 42);
    EXPECT_EQ(header[8], 5);
    EXPECT_EQ(header[12], 7);
    EXPECT_EQ(header[59], 0);
    std::vector<sH951n> cells;
    // Excluded cells are written too, with their status, hence 5 * 7 = 35 records and not just the
    // included ones.
    EXPECT_EQ(m.ToCellRecords(cells, 42), 35);
    // With 7 columns, index 8 is 1 * 7 + 1: row 1, column 1.
    EXPECT_EQ(cells[8].row, 1);
    EXPECT_EQ(cells[8].column, 1);
    EXPECT_EQ(cells[8].objectId, 42);
    const auto bytes = cells[8].Write();
    ASSERT_EQ(bytes.size(), 64u);
    const sH951n back8 = sH951n::Read(bytes);
    EXPECT_EQ(back8.z, cells[8].z);

    std::reverse(cells.begin(), cells.end());  // any order sets the same cells
    CDredgeHeadModel back;
    ASSERT_TRUE(back.FromHeaderRecord(header));
    EXPECT_EQ(back.SetCellsFromRecords(cells), 35);
    EXPECT_EQ(back.description, m.description);
    EXPECT_EQ(back.heightOffset, 0.75);  // restored from the record
    // Lengths and heights are stored in single precision, so the original must be rounded the same
    // way before an exact comparison. 0.75 is exact in both precisions and needs no cast.
    EXPECT_EQ(back.cellLengthStarboard, static_cast<float>(m.cellLengthStarboard));
    EXPECT_EQ(back.matrix.At(2, 3).z, static_cast<float>(m.matrix.At(2, 3).z));
    EXPECT_EQ(back.matrix.At(0, 0).status, 1);
    EXPECT_EQ(back.centreRow, m.centreRow);

    // Fewer records than cells: the others stay zero.
    CDredgeHeadModel part;
    part.FromHeaderRecord(header);
    // After the reversal the first three records are the last cells of the grid, (4, 6), (4, 5)
    // and (4, 4).
    part.SetCellsFromRecords({cells.begin(), cells.begin() + 3});
    EXPECT_EQ(part.matrix.At(0, 0).z, 0);
    EXPECT_EQ(part.matrix.At(4, 6).z, static_cast<float>(m.matrix.At(4, 6).z));
}

// Row and column come from stored data and may lie outside the grid. Such records are counted
// through the optional pointer and passed over, while the valid ones are still applied.
TEST(HeadModel, CorruptRecordsAreSkipped)
{
    CDredgeHeadModel m;
    m.SetGrid(1, 1, 3, 3);
    std::vector<sH951n> cells(3);
    cells[0].row = 1;
    cells[0].column = 1;
    cells[0].z = -4;
    cells[1].row = 3;  // outside
    cells[1].z = -9;
    cells[2].row = 0;
    cells[2].column = -1;  // outside
    int skipped = 0;
    EXPECT_EQ(m.SetCellsFromRecords(cells, &skipped), 1);
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(m.matrix.At(1, 1).z, -4);

    std::vector<std::uint8_t> header(112, 0);
    // The count is little-endian, so bytes 8 to 11 read as 0x7FFFFFFF. Sizing a grid from it would
    // overflow or exhaust memory, so the header has to be refused before that.
    header[8] = 0xFF;
    header[9] = 0xFF;
    header[10] = 0xFF;
    header[11] = 0x7F;  // rows INT32_MAX
    header[12] = 3;
    EXPECT_FALSE(m.FromHeaderRecord(header));
    // A refused header does not keep the old 3 by 3 grid: the model is back at a single cell.
    EXPECT_EQ(m.matrix.GetCellCount(), 1);
    // Four bytes of 0xFF read as -1.
    header[11] = 0xFF;  // negative
    EXPECT_FALSE(m.FromHeaderRecord(header));
}

TEST(HeadModel, ArchiveRoundTripAndVersions)
{
    CDredgeHeadModel m;
    m.FillDefaultShape(ShapeWedge, 2, 2, -1, 3, 3, 0);
    m.description = "Cutter";
    m.heightOffset = 0.25;
    Zel::MfcArchiveWriter w;
    m.Serialize(w);
    const auto bytes = w.Take();
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[28], 6);  // one-byte length of the description
    Zel::MfcArchiveReader r(bytes, "model.bin");
    CDredgeHeadModel back;
    back.Serialize(r);
    EXPECT_TRUE(back.IsEqual(m));

    struct Case {
        std::size_t offset;
        const char* text;
    };
    // Offset 43: a 4-byte version, 24 bytes of fields, the length byte, the 6 characters of
    // "Cutter" and 8 more bytes. A description of another length moves it.
    const std::size_t matrixAt = 4 + 24 + 1 + 6 + 8;
    for (const Case& c : {Case{0, "File model.bin: (CDredgeHeadModel class)"},
                          Case{matrixAt, "File model.bin: (CHeadModelMatrix class)"},
                          Case{matrixAt + 12, "File model.bin: (CHeadModelCell class)"}}) {
        auto bad = bytes;
        // Version 2 is unknown to the class at that offset. The exception text must name that
        // class, not the outer one that started the load.
        bad[c.offset] = 2;
        Zel::MfcArchiveReader rb(bad, "model.bin");
        try {
            CDredgeHeadModel x;
            x.Serialize(rb);
            FAIL() << c.text;
        } catch (const Zel::CArchiveException& e) {
            EXPECT_EQ(e.GetCause(), Zel::CArchiveException::badSchema);
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    // A matrix size the data cannot hold fails before allocating.
    auto huge = bytes;
    // Makes the first count 0x0FFFFFFF, about 268 million.
    huge[matrixAt + 4] = 0xFF;
    huge[matrixAt + 5] = 0xFF;
    huge[matrixAt + 6] = 0xFF;
    huge[matrixAt + 7] = 0x0F;
    Zel::MfcArchiveReader rh(huge);
    CDredgeHeadModel x;
    EXPECT_THROW(x.Serialize(rh), Zel::CArchiveException);
    // So do many rows of no column.
    auto rowsOnly = bytes;
    // The first count becomes 0x02000000, about 33 million, and the second 0. Their product is 0,
    // so a check on the number of cells alone would let this through.
    for (std::size_t i = 0; i < 8; ++i)
        rowsOnly[matrixAt + 4 + i] = i == 3 ? 0x02 : 0;
    Zel::MfcArchiveReader rr(rowsOnly);
    EXPECT_THROW(x.Serialize(rr), Zel::CArchiveException);
}

TEST(HeadModelFootprint, HeadingNinetyAndCentre)
{
    CDredgeHeadModel m;
    m.SetGrid(1.0, 2.0, 3, 3);
    m.matrix.At(1, 1).z = -3;
    CModelCalcResult result;
    // At heading 90 forward is +x and starboard is -y. Row 0 is one cell of 2.0 forward, giving x
    // = 102, and column 2 is one cell of 1.0 to starboard, giving y = 199. The middle cell lies at
    // 10 - 3 = 7.
    EXPECT_EQ(m.CalcFootprint(100, 200, 10, 0, 0, 90, 0, 1.0, 1, result), 1);
    ASSERT_EQ(result.footprints.size(), 9u);
    EXPECT_EQ(result.centreIndex, 4);
    double x, y, z;
    result.GetFootPrint(1, x, y, z);  // row 0, column 1: one cell forward
    EXPECT_NEAR(x, 102, 1e-9);
    EXPECT_NEAR(y, 200, 1e-9);
    result.GetFootPrint(5, x, y, z);  // row 1, column 2: one cell to starboard
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 199, 1e-9);
    result.GetFootPrint(4, x, y, z);
    EXPECT_NEAR(z, 7, 1e-9);
    // Index 9 is one past the end and yields zeros instead of failing.
    result.GetFootPrint(9, x, y, z);
    EXPECT_EQ(x, 0);

    CModelCalcResult::sFootPrint lo, hi;
    ASSERT_TRUE(result.GetLowestAndHighest(lo, hi));
    EXPECT_NEAR(lo.z, 7, 1e-9);
    EXPECT_NEAR(hi.z, 10, 1e-9);

    // Heights scaled instead of rotated.
    m.CalcFootprint(0, 0, 10, 0, 0, 0, 0, 2.0, 0, result);
    result.GetFootPrint(4, x, y, z);
    EXPECT_EQ(z, -6);

    // An excluded centre cell: a fresh result keeps centre index -1.
    m.matrix.At(1, 1).status = 1;
    CModelCalcResult fresh;
    m.CalcFootprint(0, 0, 0, 0, 0, 0, 0, 1.0, 1, fresh);
    EXPECT_EQ(fresh.footprints.size(), 8u);
    EXPECT_EQ(fresh.centreIndex, -1);
    EXPECT_FALSE(fresh.GetLowestAndHighest(lo, hi));
    fresh.Clear();
    EXPECT_TRUE(fresh.footprints.empty());
}

TEST(HeadModelFootprint, VolumeFootprintLeavesTheModelAlone)
{
    CDredgeHeadModel m;
    m.SetGrid(0.5, 0.5, 3, 3);
    m.matrix.At(0, 0).status = 1;
    const CDredgeHeadModel before = m;
    CModelCalcResult result;
    // In a volume footprint z carries the cell's share of the volume, not a height: 8.0 over 8
    // included cells is 1.0 each, although a cell's area is 0.25. The model is flat at 0 and so
    // offers no depths to weight by, and the split is even.
    m.CalcVolumeFootprint(8.0, 0, 0, 0, 0, 0, 0, 0, result);
    EXPECT_TRUE(m.IsEqual(before));
    EXPECT_EQ(result.volumeFlag, 1);
    ASSERT_EQ(result.footprints.size(), 8u);
    for (const auto& f : result.footprints)
        EXPECT_NEAR(f.z, 1.0, 1e-12);

    CDredgeHeadModel v = Flat5x5();
    v.CalcVolumeFootprint(10.0, 0, 0, 0, 0, 0, 0, 0, result);
    double sum = 0;
    for (const auto& f : result.footprints)
        sum += f.z;
    // The result object is reused. Had the 8 earlier entries stayed, the sum would be 18.
    EXPECT_NEAR(sum, 10.0, 1e-9);
}

TEST(CutterModel, ProfileAndSampling)
{
    CCutterModel cutter;
    // A line needs two numeric fields to count. Further fields are ignored, as is the rest of the
    // text, and the points are sorted by radius, so 0.5 comes first.
    cutter.LoadText("1.0,-0.2\n\n0.5,-1.0,extra\njunk\n7\n");
    ASSERT_EQ(cutter.profile.size(), 2u);
    EXPECT_EQ(cutter.profile[0].first, 0.5);
    EXPECT_TRUE(cutter.IsValid());
    EXPECT_EQ(cutter.GetWidth(), 2.0);
    EXPECT_EQ(cutter.GetLength(), 2.0);
    double z = 1;
    EXPECT_TRUE(cutter.GetHeightAt(0.5, 0, z));
    EXPECT_EQ(z, -1.0);
    // Radius 0.75 is halfway between 0.5 and 1.0, so the height is halfway between -1.0 and -0.2.
    EXPECT_TRUE(cutter.GetHeightAt(0, 0.75, z));
    EXPECT_NEAR(z, -0.6, 1e-12);
    // The profile is not extended past its ends: 0.3 is below the smallest radius, and (1.0, 0.1)
    // has radius 1.005, above the largest. On a miss the height is set to 0.
    EXPECT_FALSE(cutter.GetHeightAt(0.3, 0, z));
    EXPECT_FALSE(cutter.GetHeightAt(1.0, 0.1, z));
    EXPECT_EQ(z, 0);

    CDredgeHeadModel m;
    // A width of 2.0 holds 26 whole steps of 0.075, so 27 columns with the middle at 13. The
    // grid's corner has radius 0.975 * sqrt(2), about 1.38, outside the cutter.
    ASSERT_TRUE(m.FillFromImportSource(cutter, 0.075, 0.075));
    EXPECT_EQ(m.matrix.GetColumnCount(), 27);
    EXPECT_EQ(m.matrix.GetRowCount(), 27);
    EXPECT_EQ(m.matrix.At(0, 0).status, 1);
    EXPECT_EQ(m.matrix.At(13, 13).status, 1);  // inside the smallest radius
    EXPECT_EQ(m.matrix.At(13, 0).status, 0);   // radius 0.975
    EXPECT_LT(m.matrix.At(13, 0).z, 0);
    EXPECT_FALSE(m.FillFromImportSource(cutter, 0, 0.075));

    CCutterModel one;
    // A single point spans no range of radii. The import is refused and the model must stay
    // exactly as it was.
    one.LoadText("0.5,-1\n");
    EXPECT_FALSE(one.IsValid());
    CDredgeHeadModel untouched = m;
    EXPECT_FALSE(m.FillFromImportSource(one, 0.075, 0.075));
    EXPECT_TRUE(m.IsEqual(untouched));

    CCutterModel down, up;
    down.LoadText("1.0,-0.2\n0.75,-0.5\n0.5,-1.0\n");
    up.LoadText("0.5,-1.0\n0.75,-0.5\n1.0,-0.2\n");
    EXPECT_EQ(down.profile, up.profile);

    CCutterModel odd;
    // Text that parses to no finite number, or overflows, must not reach the profile as such,
    // since it would upset sorting and interpolation. The lines still count, so four lines give
    // four points, with radius 4 sorted last.
    odd.LoadText("nan,1\ninf,2\n1e999,3\n,4,5\n");
    for (const auto& p : odd.profile)
        EXPECT_TRUE(std::isfinite(p.first) && std::isfinite(p.second));
    ASSERT_EQ(odd.profile.size(), 4u);
    EXPECT_EQ(odd.profile.back().second, 5);  // ",4,5": the empty field does not count

    CCutterModel missing;
    // The return value does not reveal that the file is absent; the empty profile does.
    EXPECT_TRUE(missing.Load("/nonexistent/cutter.txt"));
    EXPECT_TRUE(missing.profile.empty());
}

TEST(CutterModel, GridBeyondTheLimitIsRefused)
{
    CCutterModel wide;
    wide.LoadText("0,-1\n600,-1\n");  // 1200 m across: 4801 x 4801 cells of 0.25 m
    CDredgeHeadModel m;
    m.SetGrid(1, 1, 3, 3);
    // About 23 million cells are refused before the model is resized, so its 9 cells remain. The
    // same cutter at 2.0 needs 601 * 601, about 361,000, and is accepted.
    EXPECT_FALSE(m.FillFromImportSource(wide, 0.25, 0.25));
    EXPECT_EQ(m.matrix.GetCellCount(), 9);
    EXPECT_TRUE(m.FillFromImportSource(wide, 2.0, 2.0));
    EXPECT_EQ(m.matrix.GetColumnCount(), 601);
}
