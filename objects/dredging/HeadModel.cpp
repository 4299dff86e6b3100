/*
 * Builds the cell grid of a dredge head from a default shape, an import source, database records
 * or an archive, and derives volumes and footprints from it. Outside the archive path, grids are
 * sized through SetGrid, which makes both counts odd so that a middle cell exists for offsets to
 * be measured from. Filling cells from a shape, a source or records ends with UpdateCentreCell,
 * because the centre depends on which cells are included. With records, FromHeaderRecord has to
 * come before SetCellsFromRecords, since it sizes the grid the cells go into. Archive reading
 * instead takes the sizes and the centre as stored.
 */
#include "objects/dredging/HeadModel.h"

#include "objects/dredging/Footprint.h"

#include "foundation/archive/MfcArchive.h"
#include "foundation/charset/Charset.h"
#include "foundation/geometry/AttMat3D.h"
#include "foundation/text/Log.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Zel::Dredging {

namespace {

// With an odd count n, n / 2 is the exact middle index: 4 becomes 5 with middle 2, and 0 becomes 1
// with middle 0.
int MakeOdd(int n) { return n % 2 == 0 ? n + 1 : n; }

void CheckVersion(MfcArchiveReader& a, const char* className)
{
    // Consumes the version number, so it has to be the first read of each object.
    if (a.ReadI32() != 1)
        throw HeadModelSchemaError(a.FileName(), className);
}

}  // namespace

// The text is composed here and kept as a member because what() hands out a pointer into it.
HeadModelSchemaError::HeadModelSchemaError(const std::string& fileName, const char* className)
    : CArchiveException(badSchema, fileName), m_text("File " + fileName + ": (" + className + " class)")
{
}

// ---- Cell and matrix -----------------------------------------------------------

void CHeadModelCell::Serialize(MfcArchiveWriter& a) const
{
    // Version, height and status take 4 + 8 + 4 = 16 bytes, the cell size the matrix reader relies
    // on for its size check. Changing the layout means changing that constant as well.
    a.WriteI32(1);
    a.WriteDouble(z);
    a.WriteI32(status);
}

void CHeadModelCell::Serialize(MfcArchiveReader& a)
{
    CheckVersion(a, "CHeadModelCell");
    // Both values are read before either is stored, so a read that throws leaves the cell as it
    // was.
    const double zz = a.ReadDouble();
    const std::int32_t s = a.ReadI32();
    z = zz;
    status = s;
}

void CHeadModelMatrix::SetSize(int rows, int columns)
{
    // The old cells go before the check, so a negative size throws and leaves an empty matrix.
    RemoveAll();
    if (rows < 0 || columns < 0)
        throw std::invalid_argument("Negative head model size");
    m_rows.assign(static_cast<std::size_t>(rows), std::vector<CHeadModelCell>(static_cast<std::size_t>(columns)));
}

int CHeadModelMatrix::GetIncludedCellCount() const
{
    int n = 0;
    for (const auto& row : m_rows)
        for (const CHeadModelCell& c : row)
            n += c.IsIncluded() ? 1 : 0;
    return n;
}

CHeadModelCell& CHeadModelMatrix::At(int row, int column)
{
    // Indexes are checked as signed numbers, before the casts would turn a negative one into a
    // huge offset.
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        throw std::out_of_range("Head model cell (" + std::to_string(row) + ", " + std::to_string(column) +
                                ") outside the grid");
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

const CHeadModelCell& CHeadModelMatrix::At(int row, int column) const
{
    // Shares the checked lookup of the other overload, which changes nothing itself; the result is
    // const again on return.
    return const_cast<CHeadModelMatrix*>(this)->At(row, column);
}

void CHeadModelMatrix::Serialize(MfcArchiveWriter& a) const
{
    a.WriteI32(1);
    a.WriteI32(GetRowCount());
    a.WriteI32(GetColumnCount());
    for (const auto& row : m_rows)
        for (const CHeadModelCell& c : row)
            c.Serialize(a);
}

void CHeadModelMatrix::Serialize(MfcArchiveReader& a)
{
    CheckVersion(a, "CHeadModelMatrix");
    const std::int32_t rows = a.ReadI32();
    const std::int32_t columns = a.ReadI32();
    // Each cell takes 16 bytes: a size the data cannot hold is refused before allocating.
    constexpr std::size_t kCellBytes = 16;
    // Rows without columns (or columns without rows) are no grid.
    if (rows < 0 || columns < 0 || (rows == 0) != (columns == 0) ||
        static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns) > a.Remaining() / kCellBytes)
        throw CArchiveException(CArchiveException::endOfFile, a.FileName());
    // Here the counts are both zero or both positive, and the cells fit the remaining bytes: with
    // 160 bytes left, 2 x 5 passes and 3 x 4 is refused. The cells follow row by row, as the
    // writer put them.
    SetSize(rows, columns);
    for (auto& row : m_rows)
        for (CHeadModelCell& c : row)
            c.Serialize(a);
}

// ---- Model ---------------------------------------------------------------------------

void CDredgeHeadModel::Reset()
{
    // A reset model has one included cell of height 0 rather than no cells, so the centre (0, 0)
    // names a cell that exists.
    matrix.SetSize(1, 1);
    cellLengthForward = 0;
    cellLengthStarboard = 0;
    heightOffset = 0;
    centreRow = 0;
    centreColumn = 0;
    description.clear();
}

void CDredgeHeadModel::SetGrid(double starboard, double forward, int columns, int rows)
{
    columns = MakeOdd(std::max(columns, 0));
    rows = MakeOdd(std::max(rows, 0));
    // Reset clears the height offset, so it is carried across. The description is not, and callers
    // that want one must set it after this call.
    const double offset = heightOffset;
    Reset();
    heightOffset = offset;
    matrix.SetSize(rows, columns);
    cellLengthStarboard = starboard;
    cellLengthForward = forward;
    centreRow = rows / 2;
    centreColumn = columns / 2;
}

void CDredgeHeadModel::SetDimensions(double width, double length, int columns, int rows)
{
    // The counts are made odd here already, because the cell length depends on the final number:
    // width 10 with 4 columns becomes 5 columns, 10 / 4 = 2.5 apart. The outermost cell centres
    // thus lie on the edges of the width. A single column takes the whole width, which also avoids
    // dividing by zero.
    columns = MakeOdd(std::max(columns, 0));
    rows = MakeOdd(std::max(rows, 0));
    const double starboard = columns < 2 ? width : width / (columns - 1);
    const double forward = rows < 2 ? length : length / (rows - 1);
    SetGrid(starboard, forward, columns, rows);
}

double CDredgeHeadModel::CellX(int column) const
{
    // With 5 columns of 2.5, column 0 lies at -5 and column 4 at +5.
    return (column - matrix.GetColumnCount() / 2) * cellLengthStarboard;
}

// The subtraction is the other way round from CellX because row 0 is forward: with 5 rows of 2,
// row 0 lies at +4 and row 4 at -4.
double CDredgeHeadModel::CellY(int row) const { return (matrix.GetRowCount() / 2 - row) * cellLengthForward; }

void CDredgeHeadModel::FillDefaultShape(int shape, double width, double length, double c, int columns, int rows,
                                        int alongRows)
{
    SetDimensions(width, length, columns, rows);
    const int R = matrix.GetRowCount();
    const int K = matrix.GetColumnCount();
    for (int r = 0; r < R; ++r)
        for (int k = 0; k < K; ++k) {
            CHeadModelCell& cell = matrix.At(r, k);
            switch (shape) {
            case ShapeWedge: {
                // Steps from the middle line, counted along the rows or the columns. The height is
                // c on that line and rises by |c| towards both edges: c = -1 over 5 steps gives 0,
                // -0.5, -1, -0.5, 0. With one row or column h is 0, and the division is skipped.
                const int kk = alongRows == 1 ? r - R / 2 : k - K / 2;
                const int h = alongRows == 1 ? R / 2 : K / 2;
                cell.status = 0;
                cell.z = h == 0 ? c : c + std::fabs(c * kk / h);
                break;
            }
            case ShapeFlat:
                cell.z = c;
                cell.status = 0;
                break;
            case ShapeHalfEllipsoid: {
                // The half axes reach half a cell past the outermost cell centres, so that the
                // edge cells on the axes keep some height. Width 4 with 5 columns gives cells of 1
                // and A = 2.5; at x = 2 on the axis the height is c * sqrt(1 - 0.64) = 0.6c.
                const double A = (width + cellLengthStarboard) / 2.0;
                const double B = (length + cellLengthForward) / 2.0;
                const double x = (k - K / 2) * cellLengthStarboard;
                const double y = (r - R / 2) * cellLengthForward;
                // A zero axis would divide by zero below, and a zero height has no shape; both
                // give included cells at height 0.
                if (A == 0 || B == 0 || c == 0) {
                    cell.z = 0;
                    cell.status = 0;
                    break;
                }
                const double q = c * c * (1.0 - x * x / (A * A) - y * y / (B * B));
                // On or beyond the rim there is no surface, so the cell is excluded. This is what
                // leaves the corners of the grid out.
                if (q <= 0) {
                    cell.z = 0;
                    cell.status = 1;
                } else {
                    // The root loses the sign of c, which is put back so that a negative c gives a
                    // shape below zero.
                    cell.z = std::copysign(std::sqrt(q), c);
                    cell.status = 0;
                }
                break;
            }
            // An unknown shape leaves the cells as SetDimensions made them: included, at height 0.
            default: break;
            }
        }
    UpdateCentreCell();
}

double CDredgeHeadModel::GetVolume(double percentage) const
{
    double sum = 0;
    for (int r = 0; r < matrix.GetRowCount(); ++r)
        for (int k = 0; k < matrix.GetColumnCount(); ++k) {
            const CHeadModelCell& c = matrix.At(r, k);
            // Absolute heights keep cells above and below zero from cancelling out. Cells of 2 by
            // 3 with heights -1 and 2 give 6 * 3 = 18, or 9 at 50 percent.
            if (c.IsIncluded())
                sum += cellLengthStarboard * cellLengthForward * std::fabs(c.z);
        }
    return percentage / 100.0 * sum;
}

// Picks the included cell nearest to the mean position of all included cells, since the mean
// itself may fall on an excluded one.
void CDredgeHeadModel::UpdateCentreCell()
{
    const int R = matrix.GetRowCount();
    const int K = matrix.GetColumnCount();
    centreRow = R / 2;
    centreColumn = K / 2;
    long long rowSum = 0, columnSum = 0, count = 0;
    for (int r = 0; r < R; ++r)
        for (int k = 0; k < K; ++k)
            if (matrix.At(r, k).IsIncluded()) {
                rowSum += r;
                columnSum += k;
                ++count;
            }
    // Without included cells the middle of the grid, set above, stays the centre.
    if (count == 0)
        return;
    // Whole-number division cuts the mean down: columns 0 and 3 in one row give 1, and column 0 is
    // then nearer than column 3.
    const long long meanRow = rowSum / count;
    const long long meanColumn = columnSum / count;
    double best = std::numeric_limits<double>::max();
    for (int r = 0; r < R; ++r)
        for (int k = 0; k < K; ++k) {
            if (!matrix.At(r, k).IsIncluded())
                continue;
            const double dr = static_cast<double>(meanRow - r);
            const double dk = static_cast<double>(meanColumn - k);
            const double d = std::sqrt(dr * dr + dk * dk);
            // Strictly less, so the first cell in row order wins a tie: with columns 0 and 4
            // included the mean is 2 and column 0 is taken.
            if (d < best) {
                best = d;
                centreRow = r;
                centreColumn = k;
            }
        }
}

bool CDredgeHeadModel::IsEqual(const CDredgeHeadModel& o) const
{
    // Numbers are compared exactly. The records hold floats, so a model saved to them and loaded
    // again can differ from its source: 0.1 does not survive the narrowing.
    return matrix == o.matrix && cellLengthForward == o.cellLengthForward &&
           cellLengthStarboard == o.cellLengthStarboard && heightOffset == o.heightOffset &&
           description == o.description && centreRow == o.centreRow && centreColumn == o.centreColumn;
}

void CDredgeHeadModel::ToHeaderRecord(std::span<std::uint8_t> record, std::int32_t objectId) const
{
    sHeadModelHeader h;
    h.objectId = objectId;
    h.rows = matrix.GetRowCount();
    h.columns = matrix.GetColumnCount();
    // Lengths and offset narrow to float here. The centre cell is not put in the header;
    // SetCellsFromRecords works it out again.
    h.cellLengthForward = static_cast<float>(cellLengthForward);
    h.cellLengthStarboard = static_cast<float>(cellLengthStarboard);
    h.heightOffset = static_cast<float>(heightOffset);
    h.description = ToLegacyField(description, sHeadModelHeader::kDescriptionCapacity - 1);
    h.WriteTo(record);
}

bool CDredgeHeadModel::FromHeaderRecord(std::span<const std::uint8_t> record)
{
    // Resetting first is what leaves a reset model when the sizes are refused.
    Reset();
    const sHeadModelHeader h = sHeadModelHeader::Read(record);
    const std::int32_t rows = h.rows;
    const std::int32_t columns = h.columns;
    // One is added to each count for the rise to odd in SetGrid, in 64 bits so that large counts
    // cannot overflow: 1000 by 1000 gives 1001 * 1001, which just meets the limit.
    const long long cells = (static_cast<long long>(rows) + 1) * (static_cast<long long>(columns) + 1);
    if (rows < 0 || columns < 0 || cells > kMaxHeadModelCells) {
        ZLog::LogMessage(ZLog::Warning, "Head model header with %d rows and %d columns refused", rows, columns);
        return false;
    }
    SetGrid(h.cellLengthStarboard, h.cellLengthForward, columns, rows);
    // Set after SetGrid, which keeps the offset from before the call and clears the description.
    heightOffset = h.heightOffset;
    description = AnsiToUtf8(h.description);
    return true;
}

int CDredgeHeadModel::ToCellRecords(std::vector<sH951n>& records, std::int32_t objectId) const
{
    records.clear();
    records.reserve(static_cast<std::size_t>(matrix.GetCellCount()));
    for (int r = 0; r < matrix.GetRowCount(); ++r)
        for (int k = 0; k < matrix.GetColumnCount(); ++k) {
            // Excluded cells get a record too; their status carries the exclusion back when the
            // records are loaded.
            sH951n rec;
            rec.objectId = objectId;
            rec.row = r;
            rec.column = k;
            rec.z = static_cast<float>(matrix.At(r, k).z);
            rec.status = matrix.At(r, k).status;
            records.push_back(rec);
        }
    return static_cast<int>(records.size());
}

int CDredgeHeadModel::SetCellsFromRecords(const std::vector<sH951n>& records, int* skipped)
{
    // Looks at no more records than the grid has cells, and a skipped record uses up one of these
    // places. Each record names its own cell, so their order matters just for duplicates, where
    // the later one wins and both are counted as set. A cell without a record keeps its values.
    const std::size_t n = std::min(static_cast<std::size_t>(matrix.GetCellCount()), records.size());
    int set = 0, bad = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const sH951n& rec = records[i];
        if (rec.row < 0 || rec.row >= matrix.GetRowCount() || rec.column < 0 || rec.column >= matrix.GetColumnCount()) {
            ZLog::LogMessage(ZLog::Warning, "Head model cell record (%d, %d) outside the %d x %d grid skipped", rec.row,
                             rec.column, matrix.GetRowCount(), matrix.GetColumnCount());
            ++bad;
            continue;
        }
        CHeadModelCell& cell = matrix.At(rec.row, rec.column);
        cell.z = rec.z;
        cell.status = rec.status;
        ++set;
    }
    // The records may have changed which cells are included, and so the centre.
    UpdateCentreCell();
    if (skipped)
        *skipped = bad;
    return set;
}

int CDredgeHeadModel::CalcFootprint(double x, double y, double z, double pitch, double roll, double heading, int order,
                                    double heightScale, int useCellHeights, CModelCalcResult& result) const
{
    result.volumeFlag = 0;
    result.footprints.clear();
    result.footprints.reserve(static_cast<std::size_t>(matrix.GetIncludedCellCount()));
    CAttMat3D att;
    // The angles go in with roll first, unlike this method's own parameters, which start with
    // pitch.
    att.SetAngles(roll, pitch, heading, order);
    for (int r = 0; r < matrix.GetRowCount(); ++r)
        for (int k = 0; k < matrix.GetColumnCount(); ++k) {
            const CHeadModelCell& cell = matrix.At(r, k);
            if (!cell.IsIncluded())
                continue;
            // With cell heights in use, the height turns with the head and z is added to it.
            // Otherwise a flat grid is turned, and f.z carries the scaled cell height without z: a
            // height of -2 at scale 0.5 gives -1.
            double v[3] = {CellX(k), CellY(r), useCellHeights ? cell.z : 0.0};
            att.Transform(v);
            CModelCalcResult::sFootPrint f;
            f.x = v[0] + x;
            f.y = v[1] + y;
            f.z = useCellHeights ? v[2] + z : cell.z * heightScale;
            // The index is taken before the push and counts included cells alone, so it differs
            // from the grid position: in a 3 x 3 grid without its four corners the middle cell has
            // index 2, not 4.
            if (r == centreRow && k == centreColumn)
                result.centreIndex = static_cast<std::int32_t>(result.footprints.size());
            result.footprints.push_back(f);
        }
    return 1;
}

int CDredgeHeadModel::CalcVolumeFootprint(double volume, double x, double y, double z, double pitch, double roll,
                                          double heading, int order, CModelCalcResult& result) const
{
    // Computed on a copy: a model without volume gets a small height in every
    // included cell, so that the volume spreads evenly, without changing this model.
    const CDredgeHeadModel* model = this;
    CDredgeHeadModel flat;
    double v = GetVolume(100);
    if (v == 0) {
        flat = *this;
        for (int r = 0; r < flat.matrix.GetRowCount(); ++r)
            for (int k = 0; k < flat.matrix.GetColumnCount(); ++k)
                if (flat.matrix.At(r, k).IsIncluded())
                    flat.matrix.At(r, k).z = 0.0001;
        v = flat.GetVolume(100);
        model = &flat;
    }
    // The scale makes the cells add up to the wanted volume. Cells of area 2 with heights 1 and 3
    // hold 8; for a volume of 16 the scale is 2 and the heights become 2 and 6. If v is still 0,
    // as with no included cells, a scale of 0 avoids the division.
    model->CalcFootprint(x, y, z, pitch, roll, heading, order, v != 0 ? volume / v : 0.0, 0, result);
    result.volumeFlag = 1;
    for (auto& f : result.footprints)
        f.z = std::fabs(cellLengthStarboard * cellLengthForward * f.z);
    return 1;
}

bool CDredgeHeadModel::FillFromImportSource(const IDredgeHeadModelImport& source, double starboard, double forward)
{
    // The checks all come before SetGrid, so that a refusal leaves the model untouched.
    if (!source.IsValid() || starboard == 0 || forward == 0)
        return false;
    const double w = source.GetWidth();
    const double l = source.GetLength();
    // The smallest odd count above trunc(extent / cell length), kept within a
    // grid the program can hold.
    auto count = [](double extent, double cell) {
        const double t = std::trunc(std::fabs(extent / cell));
        // Written as a negation so that NaN is refused along with large values, before the cast to
        // int. An extent of 3 with cells of 0.5 gives t = 6 and a count of 7; 2.5 gives t = 5,
        // then 6, raised to 7.
        if (!(t < 20000))
            return -1;
        const int n = static_cast<int>(t) + 1;
        return n % 2 == 0 ? n + 1 : n;
    };
    const int columns = count(w, starboard);
    const int rows = count(l, forward);
    if (columns < 0 || rows < 0 || static_cast<long long>(columns) * rows > kMaxHeadModelCells)
        return false;
    SetGrid(starboard, forward, columns, rows);
    const int R = matrix.GetRowCount();
    const int K = matrix.GetColumnCount();
    for (int r = 0; r < R; ++r)
        for (int k = 0; k < K; ++k) {
            double h = 0;
            const bool inside = source.GetHeightAt((k - K / 2) * starboard, (r - R / 2) * forward, h);
            CHeadModelCell& cell = matrix.At(r, k);
            // Heights are stored downwards whatever sign the source uses: 1.5 and -1.5 both become
            // -1.5. Cells outside the source stay in the grid but are excluded.
            cell.z = -std::fabs(h);
            cell.status = inside ? 0 : 1;
        }
    UpdateCentreCell();
    return true;
}

void CDredgeHeadModel::Serialize(MfcArchiveWriter& a) const
{
    // The reader takes the fields in this same order. The matrix comes last and brings a version
    // number of its own.
    a.WriteI32(1);
    a.WriteDouble(cellLengthForward);
    a.WriteDouble(cellLengthStarboard);
    a.WriteDouble(heightOffset);
    a.WriteString(description);
    a.WriteI32(centreRow);
    a.WriteI32(centreColumn);
    matrix.Serialize(a);
}

void CDredgeHeadModel::Serialize(MfcArchiveReader& a)
{
    Reset();
    CheckVersion(a, "CDredgeHeadModel");
    cellLengthForward = a.ReadDouble();
    cellLengthStarboard = a.ReadDouble();
    heightOffset = a.ReadDouble();
    description = a.ReadString();
    // The centre is kept as the archive gives it, without UpdateCentreCell, and the matrix keeps
    // its stored counts, which are not made odd here.
    centreRow = a.ReadI32();
    centreColumn = a.ReadI32();
    matrix.Serialize(a);
}

}  // namespace Zel::Dredging
