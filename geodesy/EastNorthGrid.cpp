/*
 * Shifts projected coordinates by corrections interpolated from a pair of node files, one for
 * eastings and one for northings. Opening checks both headers and sizes before it stores the
 * method number; until then that number is negative, which Forward, Reverse and ReadNode take as
 * "not loaded". Forward turns a point into cell units and fetches the nodes around it through
 * Index and Read; Reverse repeats Forward until it lands on the given point. Stream positions and
 * the scratch cell are shared state, so calls on one grid must not overlap; the wrapper class near
 * the end holds a mutex for that.
 */
#include "geodesy/EastNorthGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "geodesy/ProjectionCorrectionGrid.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftDataFiles.h"

namespace {
// Upper bound on columns times rows, which keeps both counts within int and the byte offsets well
// within 64 bits.
constexpr std::int64_t kMaxNodes = std::int64_t(1) << 30;

double RoundHalfAway(double v) { return std::round(v); }
}  // namespace

// The letter goes before the extension: "shift" with "E" gives "shiftE.bin".
std::string EastNorthFileName(const std::string& name, const char* letter)
{
    std::string file = FileNameOfPath(name) + letter;
    if (!ContainsNoCase(file, ".bin"))
        file += ".bin";
    return file;
}

bool EastNorthFilesExist(const std::string& baseName)
{
    return !ResolveDataFile(EastNorthFileName(baseName, "E"), "Shift").empty() &&
           !ResolveDataFile(EastNorthFileName(baseName, "N"), "Shift").empty();
}

CEastNorthGrid::CEastNorthGrid(const std::string& baseName, double noData, std::int32_t method) : m_noData(noData)
{
    Open(EastNorthFileName(baseName, "E"), EastNorthFileName(baseName, "N"), method);
}

// Unlike the base-name constructor, this keeps the names as given, path included; the test for an
// extension looks at the file name part alone.
CEastNorthGrid::CEastNorthGrid(const std::string& eastName, const std::string& northName, double noData,
                               std::int32_t method)
    : m_noData(noData)
{
    auto withBin = [](const std::string& n) { return ContainsNoCase(FileNameOfPath(n), ".bin") ? n : n + ".bin"; };
    Open(withBin(eastName), withBin(northName), method);
}

// Every early return leaves m_method at -1 and a text in m_error, so a caller must look at
// Method() after construction; nothing is thrown here for a bad file.
void CEastNorthGrid::Open(const std::string& eastName, const std::string& northName, std::int32_t method)
{
    // Forward fills this 2 by 2 cell for each interpolated point, so it is sized once here.
    m_cell.resize_grid(2, 2);
    const std::string east = ResolveDataFile(eastName, "Shift"), north = ResolveDataFile(northName, "Shift");
    if (east.empty() || north.empty()) {
        m_error = "correction grid: cannot open " + FileNameOfPath(east.empty() ? eastName : northName);
        return;
    }
    m_east.open(east, std::ios::binary);
    if (m_east)
        m_north.open(north, std::ios::binary);
    if (!m_east || !m_north) {
        m_error = "correction grid: cannot open " + (m_east ? north : east);
        m_east.close();
        m_north.close();
        return;
    }
    // Six float32 values in the machine's own byte order: xmin, xmax, dx, ymin, ymax, dy.
    float header[6];
    m_east.read(reinterpret_cast<char*>(header), sizeof header);
    float northHeader[6];
    m_north.read(reinterpret_cast<char*>(northHeader), sizeof northHeader);
    const bool complete = m_east.gcount() == sizeof header && m_north.gcount() == sizeof northHeader;
    // Positive spacings are required because they are divisors below and in Forward. The
    // comparisons are false for NaN, so a NaN spacing is rejected too.
    const bool valid = complete && header[2] > 0.0f && header[5] > 0.0f && std::isfinite(header[0]) &&
                       std::isfinite(header[1]) && std::isfinite(header[3]) && std::isfinite(header[4]) &&
                       header[1] >= header[0] && header[4] >= header[3];
    // Both halves must describe the same grid.
    if (!valid || std::memcmp(header, northHeader, sizeof header) != 0) {
        m_error =
            "correction grid " + east + (valid ? ": the headers of the two files differ" : ": the header is not valid");
        m_east.close();
        m_north.close();
        return;
    }
    m_xmin = header[0];
    m_xmax = header[1];
    m_dx = header[2];
    m_ymin = header[3];
    m_ymax = header[4];
    m_dy = header[5];
    // Extent over spacing counts intervals, and nodes are one more: 0 to 1000 by 100 gives 11
    // columns. The counts stay double until the size check has passed, since a huge extent with a
    // tiny spacing would not fit an int.
    const double cols = RoundHalfAway((m_xmax - m_xmin) / m_dx) + 1;
    const double rows = RoundHalfAway((m_ymax - m_ymin) / m_dy) + 1;
    std::error_code ec;
    const auto eastSize = std::filesystem::file_size(east, ec);
    const auto northSize = std::filesystem::file_size(north, ec);
    // The smaller file must hold the header and every node: 11 columns by 6 rows need 24 + 4 * 66
    // = 288 bytes. Longer files are accepted.
    if (cols * rows > double(kMaxNodes) || ec || double(std::min(eastSize, northSize)) < 24.0 + 4.0 * cols * rows) {
        m_error = "correction grid " + east + ": the files are shorter than their header says";
        m_east.close();
        m_north.close();
        return;
    }
    m_ncols = static_cast<int>(cols);
    m_nrows = static_cast<int>(rows);
    m_dataOffset = 24;
    // From here the grid counts as loaded. A negative method passed by the caller would make it
    // look unloaded.
    m_method = method;
    // These methods have nodes stored row by row from the north; with the others they run column
    // by column from the east.
    if (method == 6 || method == 15 || method == 16) {
        m_rowMajor = 1;
        m_layout = 0;
    }
}

// Turns a node, counted from the south-west corner, into its position in the file. With 3 columns
// and 4 rows, node (0, 0) is number (3 - 1 - 0) * 4 + 0 = 8 in case 0 and (4 - 1 - 0) * 3 + 0 = 9
// in case 1. An index past the last column or row is held at the last one, which Forward relies
// on: an extent of 10.4 spacings has 11 columns, yet a point at 10.4 asks for column 11.
std::int64_t CEastNorthGrid::Index(int i, int j) const
{
    const std::int64_t nc = m_ncols, nr = m_nrows;
    switch (m_layout * 2 + m_rowMajor) {
    case 0: return std::max<std::int64_t>(nc - 1 - i, 0) * nr + std::min<std::int64_t>(j, nr - 1);
    case 1: return std::max<std::int64_t>(nr - 1 - j, 0) * nc + std::min<std::int64_t>(i, nc - 1);
    case 2: return std::max<std::int64_t>(i, 0) * nr + std::min<std::int64_t>(j, nr - 1);
    case 3: return std::max<std::int64_t>(j, 0) * nc + std::min<std::int64_t>(i, nc - 1);
    case 4: return std::min<std::int64_t>(j, nr - 1) * nc + std::max<std::int64_t>(nc - 1 - i, 0);
    case 5: return std::min<std::int64_t>(i, nc - 1) * nr + std::max<std::int64_t>(nr - 1 - j, 0);
    case 6: return std::min<std::int64_t>(j, nr - 1) * nc + std::max<std::int64_t>(i, 0);
    case 7: return std::min<std::int64_t>(i, nc - 1) * nr + std::max<std::int64_t>(j, 0);
    default: return 0;
    }
}

bool CEastNorthGrid::Read(std::ifstream& file, int i, int j, float& value)
{
    // An earlier short read leaves the fail bit set, and seekg would then do nothing, so one bad
    // node would spoil all later reads.
    file.clear();
    file.seekg(m_dataOffset + 4 * Index(i, j));
    file.read(reinterpret_cast<char*>(&value), 4);
    return file.gcount() == 4;
}

float CEastNorthGrid::ReadNode(int which, int column, int row)
{
    float v = 0.0f;
    if (m_method < 0 || (which != 1 && which != 2))
        return 0.0f;
    return Read(which == 1 ? m_east : m_north, column, row, v) ? v : 0.0f;
}

// The coordinates are written only after both corrections are known, so a false return leaves them
// as they were.
bool CEastNorthGrid::Forward(double& easting, double& northing)
{
    // Written as a negated range test so that a NaN coordinate is refused as well.
    if (m_method < 0 || !(easting >= m_xmin && easting <= m_xmax && northing >= m_ymin && northing <= m_ymax))
        return false;
    const double u = (easting - m_xmin) / m_dx, v = (northing - m_ymin) / m_dy;
    auto noData = [&](float value) { return std::fabs(value - m_noData) < 1e-4; };
    // Within 1e-4 of a cell of a node, that node alone decides, so a no-data neighbour does not
    // make the point fail.
    const double iu = std::round(u), iv = std::round(v);
    if (std::fabs(u - iu) < 1e-4 && std::fabs(v - iv) < 1e-4) {
        float e, n;
        if (!Read(m_east, int(iu), int(iv), e) || !Read(m_north, int(iu), int(iv), n) || noData(e) || noData(n))
            return false;
        easting += e;
        northing += n;
        return true;
    }
    // On a grid line the floor and ceiling coincide and the same column or row is read twice; its
    // fraction is then 0.
    const int i0 = int(std::floor(u)), i1 = int(std::ceil(u)), j0 = int(std::floor(v)), j1 = int(std::ceil(v));
    const double t = ((easting - m_xmin) - i0 * m_dx) / m_dx, s = ((northing - m_ymin) - j0 * m_dy) / m_dy;
    const int columns[2] = {i0, i1}, rows[2] = {j0, j1};
    // One missing or no-data node among the four refuses the point; no interpolation is tried from
    // the rest.
    for (unsigned c = 0; c < 2; ++c)
        for (unsigned r = 0; r < 2; ++r) {
            float e, n;
            if (!Read(m_east, columns[c], rows[r], e) || !Read(m_north, columns[c], rows[r], n) || noData(e) ||
                noData(n))
                return false;
            m_cell.at(c, r) = {e, n};
        }
    Zel::geo2::shift_pair correction;
    // The fractions can fall a rounding error outside 0 to 1, hence the clamp.
    if (!m_cell.interpolate_if_defined(std::clamp(t, 0.0, 1.0), std::clamp(s, 0.0, 1.0), correction))
        return false;
    easting += correction.x;
    northing += correction.y;
    return true;
}

// Fixed-point search that subtracts the miss from the guess. With a constant correction of +5, the
// first pass misses by 5 and moves the guess back by 5; the second pass hits and returns it. It
// works on copies, so failure leaves the input alone. It fails if any guess leaves the grid or
// meets a no-data node, or if 50 passes do not suffice.
bool CEastNorthGrid::Reverse(double& easting, double& northing)
{
    double e = easting, n = northing;
    for (int step = 0; step < 50; ++step) {
        double fe = e, fn = n;
        if (!Forward(fe, fn))
            return false;
        if (std::fabs(fe - easting) < 0.001 && std::fabs(fn - northing) < 0.001) {
            easting = e;
            northing = n;
            return true;
        }
        e -= fe - easting;
        n -= fn - northing;
    }
    return false;
}

namespace {

// A projection's correction by an easting/northing grid (node reads are serialised).
class EastNorthCorrection : public CProjectionCorrectionGrid {
public:
    explicit EastNorthCorrection(std::unique_ptr<CEastNorthGrid> grid) : m_grid(std::move(grid)) {}
    bool IsValid() const override { return m_grid->Method() >= 0; }
    bool ApplyForward(double& easting, double& northing) const override
    {
        std::lock_guard lock(m_mutex);
        return m_grid->Forward(easting, northing);
    }
    bool ApplyReverse(double& easting, double& northing) const override
    {
        // The lock spans the whole search. Reverse calls the grid's own Forward, not ApplyForward,
        // so this non-recursive mutex is not locked twice.
        std::lock_guard lock(m_mutex);
        return m_grid->Reverse(easting, northing);
    }

private:
    // Mutable because the const overrides have to lock it.
    mutable std::mutex m_mutex;
    std::unique_ptr<CEastNorthGrid> m_grid;
};

}  // namespace

// Null also covers a pair that exists but whose header or size was rejected; the grid's error text
// is dropped in that case. Nodes of -999 count as no data.
std::unique_ptr<CProjectionCorrectionGrid> OpenEastNorthCorrectionGrid(std::int32_t shiftId, std::int32_t method)
{
    CShiftList shifts;
    shifts.Load();
    const CShiftInfo* info = shifts.FindShiftInfo(shiftId);
    if (!info || info->file.empty() || !EastNorthFilesExist(info->file))
        return nullptr;
    auto grid = std::make_unique<CEastNorthGrid>(info->file, -999.0, method);
    if (grid->Method() < 0)
        return nullptr;
    return std::make_unique<EastNorthCorrection>(std::move(grid));
}
