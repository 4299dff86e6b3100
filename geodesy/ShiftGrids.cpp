/*
 * Loads NADCON/HARN and NTv2 shift grids into memory and applies them to latitude and longitude in
 * radians. Loading checks the file's header against its size before any node is stored, and the
 * method number is set last, so a method of -1 marks a grid that is not usable and makes each
 * shift fail. Forward interpolates the shift at the point through ShiftAt; Reverse iterates on the
 * same function until the forward shift lands on the given point. Both formats count longitude
 * shifts positive west, so signs are turned where shifts are applied. The Attach functions at the
 * end create grids from catalogue entries and put them into the caller's slots.
 */
#include "geodesy/ShiftGrids.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <span>

#include "foundation/bytes/LittleEndian.h"
#include "foundation/text/FileOpenError.h"
#include "foundation/text/WholeFile.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftDataFiles.h"
#include "geodesy/ShiftMethods.h"
#include "geodesy-lib/operations/grids/GridFileHeaders.h"

namespace {

constexpr double kShiftDegree = kClassicPi / 180.0;
using NadConHeader = Zel::geo2::nadcon_header;
// The grid description, from the counts to the end of the header, which the two files share.
constexpr std::size_t kNadConGridAt = 64;
// Larger grids are refused (4 bytes a node, two files).
constexpr std::int64_t kMaxGridNodes = std::int64_t(1) << 28;

}  // namespace

// ---------------------------------------------------------------- NADCON

std::string NadConFileName(const std::string& name, const char* extension)
{
    std::string file = FileNameOfPath(name, true);
    if (!ContainsNoCase(file, extension))
        file += extension;
    return file;
}

// Both names are resolved before anything is read. If either is not found, the method keeps its
// initial -1 and the error names the missing file, the .las first when both are absent.
CNadConGrid::CNadConGrid(const std::string& name, std::int32_t method)
{
    const std::string las = NadConFileName(name, ".las"), los = NadConFileName(name, ".los");
    std::string lasPath = ResolveDataFile(las, "NadCon"), losPath = ResolveDataFile(los, "NadCon");
    if (lasPath.empty() || losPath.empty()) {
        m_error = "NADCON grid: cannot open " + (lasPath.empty() ? las : los);
        return;
    }
    Load(lasPath, losPath, method);
}

CNadConGrid::CNadConGrid(const std::string& lasPath, const std::string& losPath, std::int32_t method)
{
    Load(lasPath, losPath, method);
}

// Returns the object to the unloaded state. The error text is kept, so it still tells why an
// earlier load failed.
void CNadConGrid::Release()
{
    m_method = -1;
    m_ncols = m_nrows = 0;
    m_shifts.resize_grid(0, 0);
    m_shifts.shrink_to_fit();
}

void CNadConGrid::Load(const std::string& lasPath, const std::string& losPath, std::int32_t method)
{
    // Releasing first means that each early return below leaves an empty grid with method -1 and
    // not a mix of old and new data.
    Release();
    std::vector<std::uint8_t> las, los;
    try {
        Zel::ReadWholeFile(lasPath, las);
        Zel::ReadWholeFile(losPath, los);
    } catch (const Zel::file_open_error& e) {
        m_error = std::string("NADCON grid: ") + e.what();
        return;
    }
    if (las.size() < NadConHeader::size || los.size() < NadConHeader::size) {
        m_error = "NADCON grid " + lasPath + ": the header is incomplete";
        return;
    }
    // Only the bytes from offset 64 on are compared, so the two files may differ in what precedes
    // the grid description. Past this check the .las header speaks for both files.
    if (std::memcmp(las.data() + kNadConGridAt, los.data() + kNadConGridAt, NadConHeader::size - kNadConGridAt) != 0) {
        m_error = "NADCON grid " + lasPath + ": the headers of the .las and .los files differ";
        return;
    }
    const NadConHeader h = NadConHeader::read(las);
    const std::int32_t ncols = h.columns, nrows = h.rows;
    const float xmin = h.x_first, dx = h.x_step, ymin = h.y_first, dy = h.y_step;
    // The header fills the first record.
    if (ncols < 23 || nrows < 2 || std::int64_t(ncols) * nrows > kMaxGridNodes || !std::isfinite(xmin) ||
        !std::isfinite(ymin) || !std::isfinite(dx) || !std::isfinite(dy) || dx == 0.0f || dy == 0.0f) {
        m_error = "NADCON grid " + lasPath + ": the header is not valid";
        return;
    }
    // Each record holds one extra 4-byte word before its values, and the header takes a whole
    // record, hence the + 1 here and in the row count. 23 columns give 4 x 24 = 96 bytes a record,
    // and 10 rows then need 96 x 11 = 1056 bytes. The 64-bit type keeps the products from
    // overflowing.
    const std::uint64_t record = 4 * (std::uint64_t(ncols) + 1);
    const std::uint64_t needed = record * (std::uint64_t(nrows) + 1);
    if (las.size() < needed || los.size() < needed) {
        m_error =
            "NADCON grid " + (las.size() < needed ? lasPath : losPath) + ": the file is shorter than its header says";
        return;
    }
    m_ncols = ncols;
    m_nrows = nrows;
    // The far edges are worked out in single precision, the precision of the header values, and
    // widened afterwards.
    m_xmax = static_cast<double>(xmin + static_cast<float>(ncols - 1) * dx);
    m_ymax = static_cast<double>(ymin + static_cast<float>(nrows - 1) * dy);
    m_xmin = xmin;
    m_ymin = ymin;
    m_dx = std::fabs(dx);
    m_dy = std::fabs(dy);
    // Longitudes at or beyond these limits lie a full turn from the opposite edge of the grid;
    // Wrap uses them to bring a point to the grid's own numbering.
    m_wrapLow = m_xmax - 360.0;
    m_wrapHigh = m_xmin + 360.0;
    // One hundredth of a cell: with a spacing of 0.25 degrees, points up to 0.0025 degrees outside
    // the edge are still accepted.
    m_marginX = 0.01 * m_dx;
    m_marginY = 0.01 * m_dy;
    m_shifts.resize_grid(static_cast<unsigned>(ncols), static_cast<unsigned>(nrows));
    m_shifts.set_origin(m_xmin, m_ymin);
    m_shifts.set_spacing(m_dx, m_dy);
    for (std::int32_t r = 0; r < nrows; ++r)
        for (std::int32_t c = 0; c < ncols; ++c) {
            // Skips the header record, the rows before this one and the leading word of the row.
            // With 23 columns, row 1 and column 2 lie at 96 x 2 + 4 + 8 = 204.
            const std::size_t at = record * (r + 1) + 4 + 4 * std::size_t(c);
            m_shifts.at(static_cast<unsigned>(c), static_cast<unsigned>(r)) = {Zel::le::F32(las, at),
                                                                               Zel::le::F32(los, at)};
        }
    // Set only after all nodes are in place, because ShiftAt takes a method of 0 or more as the
    // sign of a loaded grid.
    m_method = method;
    m_error.clear();
}

// Interpolates at a point that may be nudged into the grid, but adds the shift to the point as
// given. Fails for an unloaded grid, a non-finite coordinate, a point beyond the margin or a node
// area the interpolation finds undefined.
bool CNadConGrid::ShiftAt(double x, double y, double& sx, double& sy) const
{
    if (m_method < 0 || !std::isfinite(x) || !std::isfinite(y))
        return false;
    double lx = x, ly = y;
    // A point on the edge or within the margin outside it is moved 1e-6 degrees inside. Without
    // this, a point exactly on the upper edge would give column index m_ncols - 1, which has no
    // cell to its east.
    if (x >= m_xmax) {
        if (!(x < m_xmax + m_marginX))
            return false;
        lx = m_xmax - 1e-6;
    } else if (x <= m_xmin) {
        if (!(x > m_xmin - m_marginX))
            return false;
        lx = m_xmin + 1e-6;
    }
    if (y >= m_ymax) {
        if (!(y < m_ymax + m_marginY))
            return false;
        ly = m_ymax - 1e-6;
    } else if (y <= m_ymin) {
        if (!(y > m_ymin - m_marginY))
            return false;
        ly = m_ymin + 1e-6;
    }
    const double u = (lx - m_xmin) / m_dx, v = (ly - m_ymin) / m_dy;
    const double fi = std::floor(u), fj = std::floor(v);
    // A cell needs a node on its far side too, so the last valid index is two below the node
    // count: 23 columns have cells 0 to 21.
    if (fj < 0 || fj > m_nrows - 2 || fi < 0 || fi > m_ncols - 2)
        return false;
    Zel::geo2::shift_pair shift;
    if (!m_shifts.interpolate_if_defined(lx, ly, shift))
        return false;
    sy = y + shift.x / 3600.0;
    // The longitude shift is subtracted because the file counts it positive west while x is
    // positive east; a value of 3.6 seconds moves x by -0.001 degrees. The latitude shift is
    // added.
    sx = x - shift.y / 3600.0;
    return true;
}

// Moves a longitude by one turn at most. For a grid from -131 to -63 the limits are -423 and 229,
// so 230 becomes -130 and falls inside. The result is true in each case; whether the point is
// covered is left to ShiftAt.
bool CNadConGrid::Wrap(double& x) const
{
    if (x >= m_wrapHigh)
        x -= 360.0;
    else if (x <= m_wrapLow)
        x += 360.0;
    return true;
}

namespace {
void IntoRange(double& x)
{
    if (x >= 180.0)
        x -= 360.0;
    else if (x <= -180.0)
        x += 360.0;
}
}  // namespace

bool CNadConGrid::Forward(double& latitude, double& longitude) const
{
    double x = longitude / kShiftDegree, y = latitude / kShiftDegree;
    Wrap(x);
    double sx, sy;
    if (!ShiftAt(x, y, sx, sy))
        return false;
    // Wrap may have left the longitude in the grid's numbering, so it is brought back towards the
    // usual half-turn range before conversion to radians.
    IntoRange(sx);
    latitude = sy * kShiftDegree;
    longitude = sx * kShiftDegree;
    return true;
}

// Starts from the given point and corrects the guess by the amount its forward shift misses the
// target. The arguments are written only on success; leaving the grid on the way, or not settling
// within ten passes, returns false.
bool CNadConGrid::Reverse(double& latitude, double& longitude) const
{
    double x0 = longitude / kShiftDegree, y0 = latitude / kShiftDegree;
    Wrap(x0);
    double x = x0, y = y0;
    for (int n = 0; n < 10; ++n) {
        double sx, sy;
        if (!ShiftAt(x, y, sx, sy))
            return false;
        // The guess is tested before it is corrected, so the point returned is one whose forward
        // shift was checked. 1e-10 degrees is about a hundredth of a millimetre on the ground.
        if (std::fabs(sx - x0) < 1e-10 && std::fabs(sy - y0) < 1e-10) {
            IntoRange(x);
            latitude = y * kShiftDegree;
            longitude = x * kShiftDegree;
            return true;
        }
        x -= sx - x0;
        y -= sy - y0;
    }
    return false;
}

// ---------------------------------------------------------------- NTv2

std::string NTv2FileName(const std::string& name)
{
    // The extension is kept here and compared without case, so "X.GSB" does not turn into
    // "X.GSB.gsb".
    std::string file = FileNameOfPath(name);
    if (!ContainsNoCase(file, ".gsb"))
        file += ".gsb";
    return file;
}

CNTv2Grid::CNTv2Grid(const std::string& name, std::int32_t method)
{
    const std::string file = NTv2FileName(name);
    const std::string path = ResolveDataFile(file, "Shift");
    if (path.empty()) {
        m_error = "NTv2 grid: cannot open " + file;
        return;
    }
    std::vector<std::uint8_t> bytes;
    try {
        Zel::ReadWholeFile(path, bytes);
    } catch (const Zel::file_open_error& e) {
        m_error = std::string("NTv2 grid: ") + e.what();
        return;
    }
    // The method must be set after Parse, which resets it to -1 at its start.
    if (Parse(bytes, path))
        m_method = method;
}

// Hands back an object even when parsing fails; the caller tells by Method() being -1 and reads
// the reason from Error().
std::unique_ptr<CNTv2Grid> CNTv2Grid::FromBytes(const std::vector<std::uint8_t>& bytes, const std::string& label)
{
    std::unique_ptr<CNTv2Grid> grid(new CNTv2Grid());
    if (grid->Parse(bytes, label))
        grid->m_method = 12;
    return grid;
}

void CNTv2Grid::Reset()
{
    m_method = -1;
    m_grids.clear();
    m_roots.clear();
}

namespace {

using Ntv2Overview = Zel::geo2::ntv2_overview_header;
using Ntv2SubGridHeader = Zel::geo2::ntv2_subgrid_header;
using Ntv2Record = Zel::geo2::ntv2_shift_record;

// A key or text value of an NTv2 record without its trailing blanks and zeros.
std::string Ntv2Text(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

}  // namespace

// Reads the overview header, then each sub-grid header with its nodes, and links children to
// parents once all are read. Any failure records the reason and drops the sub-grids read so far,
// so a partly read file is never used.
bool CNTv2Grid::Parse(const std::vector<std::uint8_t>& bytes, const std::string& label)
{
    Reset();
    auto fail = [&](const std::string& why) {
        m_error = "NTv2 grid " + label + ": " + why;
        Reset();
        return false;
    };
    if (bytes.size() < Ntv2Overview::size)
        return fail("the header is incomplete");
    // Subtracts instead of adding, so that a huge length cannot wrap around and pass the test.
    const auto has = [&](std::size_t at, std::size_t n) { return at <= bytes.size() && bytes.size() - at >= n; };
    const auto image = std::span<const std::uint8_t>(bytes);
    // NUM_OREC's value (11) in the file's byte order tells the order.
    const bool swap = Ntv2Overview::read(image).overview_records != 11;
    const Ntv2Overview overview = Ntv2Overview::read(image, swap);
    // The count is tested again after the swapped read: a file that gives 11 in neither byte order
    // is refused here.
    if (Ntv2Text(overview.first_key) != "NUM_OREC" || overview.overview_records != 11)
        return fail("not an NTv2 file");
    const std::int32_t files = overview.subgrid_count;
    const std::string type = Ntv2Text(overview.shift_unit);
    double unit = 1.0;  // to arc-seconds
    if (type == "MINUTES")
        unit = 60.0;
    else if (type == "DEGREES")
        unit = 3600.0;
    else if (type != "SECONDS")
        return fail("unknown unit \"" + type + "\"");
    m_sourceA = overview.source_major_axis;
    m_sourceB = overview.source_minor_axis;
    m_targetA = overview.target_major_axis;
    m_targetB = overview.target_minor_axis;
    if (files < 1 || files > 100000)
        return fail("the number of sub-grids is not valid");
    std::size_t at = Ntv2Overview::size;
    // Room for every sub-grid whose header fits: the list never moves its grids.
    m_grids.reserve(std::min<std::size_t>(std::size_t(files), (bytes.size() - at) / Ntv2SubGridHeader::size));
    for (std::int32_t f = 0; f < files; ++f) {
        if (!has(at, Ntv2SubGridHeader::size))
            return fail("sub-grid " + std::to_string(f + 1) + " is missing or damaged");
        const Ntv2SubGridHeader header = Ntv2SubGridHeader::read(image.subspan(at, Ntv2SubGridHeader::size), swap);
        if (Ntv2Text(header.first_key) != "SUB_NAME")
            return fail("sub-grid " + std::to_string(f + 1) + " is missing or damaged");
        Ntv2SubGrid& g = m_grids.emplace_back();
        g.name = Ntv2Text(header.name);
        g.parent = Ntv2Text(header.parent);
        g.south = header.south * unit;
        g.north = header.north * unit;
        g.east = header.east * unit;
        g.west = header.west * unit;
        g.latInc = header.latitude_step * unit;
        g.lonInc = header.longitude_step * unit;
        const std::int32_t nodes = header.record_count;
        // Written as negated comparisons so that NaN limits or steps fail as well.
        if (!(g.latInc > 0) || !(g.lonInc > 0) || !(g.north > g.south) || !(g.west > g.east) ||
            !std::isfinite(g.north) || !std::isfinite(g.west))
            return fail("sub-grid " + g.name + " has invalid limits");
        // Both end rows count, hence the + 1, and rounding absorbs the error of the division:
        // limits 3600 seconds apart with a step of 300 give 13 rows. The counts stay in double
        // until checked, so absurd limits cannot overflow an integer.
        const double rows = std::round((g.north - g.south) / g.latInc) + 1;
        const double cols = std::round((g.west - g.east) / g.lonInc) + 1;
        if (rows < 2 || cols < 2 || rows * cols > double(kMaxGridNodes) || rows * cols != double(nodes))
            return fail("sub-grid " + g.name + ": the node count does not match its limits");
        g.rows = static_cast<int>(rows);
        g.columns = static_cast<int>(cols);
        at += Ntv2SubGridHeader::size;
        // Checked before the grid is sized, so a false node count cannot demand memory the file
        // has no data for.
        if (!has(at, std::size_t(nodes) * Ntv2Record::size))
            return fail("sub-grid " + g.name + ": the file is shorter than its header says");
        g.shifts.resize_grid(static_cast<unsigned>(g.columns), static_cast<unsigned>(g.rows));
        g.shifts.set_origin(g.east, g.south);
        g.shifts.set_spacing(g.lonInc, g.latInc);
        // The file order is the storage order, so the running index needs no conversion. The
        // offset advances with it and ends at the next sub-grid's header.
        for (std::int32_t n = 0; n < nodes; ++n, at += Ntv2Record::size) {
            const Ntv2Record r = Ntv2Record::read(image.subspan(at, Ntv2Record::size), swap);
            // Kept as the file's single precision in arc-seconds.
            g.shifts[std::size_t(n)] = {static_cast<float>(r.latitude_shift * unit),
                                        static_cast<float>(r.longitude_shift * unit)};
        }
    }
    // A separate pass, since a child may come before its parent in the file. A sub-grid whose
    // parent is "NONE", unknown or itself becomes a root; if several share the parent's name, the
    // first takes the child.
    for (std::size_t i = 0; i < m_grids.size(); ++i) {
        const std::string& parent = m_grids[i].parent;
        bool linked = false;
        if (parent != "NONE")
            for (std::size_t p = 0; p < m_grids.size() && !linked; ++p)
                if (p != i && m_grids[p].name == parent) {
                    m_grids[p].children.push_back(static_cast<int>(i));
                    linked = true;
                }
        if (!linked)
            m_roots.push_back(static_cast<int>(i));
    }
    m_error.clear();
    return true;
}

bool CNTv2Grid::ShiftAt(double latitude, double longitude, double& dLat, double& dLon) const
{
    if (m_method < 0 || !std::isfinite(latitude) || !std::isfinite(longitude))
        return false;
    const double y = latitude / kShiftDegree * 3600.0;
    const double x = -longitude / kShiftDegree * 3600.0;  // positive west
    // Limits are inclusive, so a point on a shared border belongs to both neighbours and the first
    // in list order wins.
    auto contains = [&](const Ntv2SubGrid& g) { return y >= g.south && y <= g.north && x >= g.east && x <= g.west; };
    const Ntv2SubGrid* found = nullptr;
    for (int r : m_roots)
        if (contains(m_grids[r])) {
            found = &m_grids[r];
            break;
        }
    if (!found)
        return false;
    // The finest sub-grid that covers the point.
    for (int depth = 0; depth < 64; ++depth) {
        const Ntv2SubGrid* child = nullptr;
        for (int c : found->children)
            if (contains(m_grids[c])) {
                child = &m_grids[c];
                break;
            }
        if (!child)
            break;
        found = child;
    }
    Zel::geo2::shift_pair shift;
    if (!found->shifts.interpolate_if_defined(x, y, shift))
        return false;
    dLat = shift.x / 3600.0 * kShiftDegree;
    // Negated to return from the file's positive west to positive east; both results are in
    // radians.
    dLon = -shift.y / 3600.0 * kShiftDegree;
    return true;
}

bool CNTv2Grid::Forward(double& latitude, double& longitude) const
{
    double dLat, dLon;
    if (!ShiftAt(latitude, longitude, dLat, dLon))
        return false;
    latitude += dLat;
    longitude += dLon;
    return true;
}

bool CNTv2Grid::Reverse(double& latitude, double& longitude) const
{
    // The point whose forward shift lands on the given one (fixed-point iteration).
    double dLat, dLon;
    if (!ShiftAt(latitude, longitude, dLat, dLon))
        return false;
    // The shift at the given point itself serves as the first estimate, which is close because
    // shifts vary slowly across a grid.
    double lat = latitude - dLat, lon = longitude - dLon;
    for (int n = 0; n < 10; ++n) {
        if (!ShiftAt(lat, lon, dLat, dLon))
            return false;
        const double nextLat = latitude - dLat, nextLon = longitude - dLon;
        // Compares two successive estimates in radians; 1e-14 is well below a micrometre on the
        // ground. If ten passes do not reach it, the last estimate is kept and the result is still
        // true.
        const bool settled = std::fabs(nextLat - lat) < 1e-14 && std::fabs(nextLon - lon) < 1e-14;
        lat = nextLat;
        lon = nextLon;
        if (settled)
            break;
    }
    latitude = lat;
    longitude = lon;
    return true;
}

bool CNTv2Grid::MatchesSourceEllipsoid(double a, double b) const
{
    // The method test matters because a parse that fails late leaves the axes it had read.
    return m_method >= 0 && std::fabs(a - m_sourceA) <= 0.001 && std::fabs(b - m_sourceB) <= 0.001;
}

bool CNTv2Grid::MatchesTargetEllipsoid(double a, double b) const
{
    return m_method >= 0 && std::fabs(a - m_targetA) <= 0.001 && std::fabs(b - m_targetB) <= 0.001;
}

// ---------------------------------------------------------------- meridian

// ---------------------------------------------------------------- factories

bool AttachNadConGrid(CShiftList& shifts, const CSpheroidList& spheroids, std::int32_t shiftId, double axisMetres,
                      double inverseFlattening, std::shared_ptr<CNadConGrid>* nadconSlot,
                      std::shared_ptr<CNadConGrid>* harnSlot)
{
    const CShiftInfo* info = shifts.FindShiftInfo(shiftId);
    if (!info)
        return false;
    std::shared_ptr<CNadConGrid>* slot = nullptr;
    if (info->method == 2)
        slot = nadconSlot;
    else if (info->method == ShiftMethod::kHarn)
        slot = harnSlot;
    if (!slot)
        return false;
    const CSpheroidInfo* spheroid = spheroids.FindByAxes(axisMetres, inverseFlattening);
    if (!spheroid)
        return false;
    // On a different spheroid the slot keeps what it held, yet the result is still true. A grid
    // that failed to load is stored too, so the caller has to look at its Method().
    if (spheroid->id == info->firstSpheroidId)
        *slot = std::make_shared<CNadConGrid>(info->file, info->method);
    return true;
}

// True means that the entry is an NTv2 one and the slot was filled, not that the file could be
// read.
bool AttachNTv2Grid(CShiftList& shifts, std::int32_t shiftId, std::shared_ptr<CNTv2Grid>* slot)
{
    const CShiftInfo* info = shifts.FindShiftInfo(shiftId);
    if (!info || info->method != 12 || !slot)
        return false;
    *slot = std::make_shared<CNTv2Grid>(info->file, 12);
    return true;
}

int AttachMeridianOffset(CShiftList& shifts, std::int32_t shiftId, std::shared_ptr<CMeridianOffset>* slot)
{
    const CShiftInfo* info = shifts.FindShiftInfo(shiftId);
    if (!info || info->method != ShiftMethod::kMeridian || !slot)
        return 0;
    *slot = std::make_shared<CMeridianOffset>(info->name, info->value);
    return 1;
}

bool NadConFilesExist(const std::string& name)
{
    // Builds names and searches the same subfolder as the CNadConGrid constructor, so both agree
    // on which files count; both files must be found.
    return !ResolveDataFile(NadConFileName(name, ".las"), "NadCon").empty() &&
           !ResolveDataFile(NadConFileName(name, ".los"), "NadCon").empty();
}

bool NTv2FileExists(const std::string& name) { return !ResolveDataFile(NTv2FileName(name), "Shift").empty(); }

bool ShiftGridFound(std::int32_t method, const std::string& file)
{
    if (method == 2)
        return NadConFilesExist(file);
    if (method == 12)
        return NTv2FileExists(file);
    return true;
}
