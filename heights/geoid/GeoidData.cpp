/*
 * Computes geoid heights from plug-ins or regular grids and reads and writes the files behind
 * them. For a grid, a position becomes fractional node coordinates, NodeIndex turns whole nodes
 * into storage indices, and GetNodeValue fetches each node from memory or from the open file
 * before the interpolation combines them. The base class's limits, format, axisFlag and
 * storageOrder steer all of this, so they must be set first. ComputeNodeCounts has to run after
 * the limits change, because ReadSample rejects indices at or above nodeCount. Missing heights
 * travel as -999 and are tested before scaling.
 */
#include "heights/geoid/GeoidData.h"

#include "foundation/geometry/NumericFunctions.h"
#include "foundation/misc/CheckedCast.h"
#include "heights/geoid/GeoidVocabulary.h"
#include "heights/geoid/GridKernels.h"
#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// Compared with == throughout. That works because -999 is exact in both float and double, so it
// survives being stored in a float array.
constexpr double kMissing = -999.0;

// The tolerance is a thousandth of a grid step: 5.0004 counts as node 5, 5.002 does not. NaN gives
// false.
bool NearWhole(double x) { return std::abs(x - std::round(x)) < 0.001; }

}  // namespace

// --- CGeoidData -------------------------------------------------------------------------

bool CGeoidData::IsGeographic() const { return IsGeographicGridFormat(format); }
bool CGeoidData::IsProjected() const { return IsProjectedGridFormat(format); }

void CGeoidData::ComputeNodeCounts()
{
    auto count = [](double lo, double hi, double step) -> std::int64_t {
        // Written as a negation so that a NaN step is refused along with zero and negative ones.
        if (!(step > 0.0))
            return 0;
        const double n = (hi - lo) / step;
        // The cap also protects the product below: two counts of about 2e9 multiply to about 4e18,
        // which still fits in 64 bits.
        if (!std::isfinite(n) || n < 0.0 || n > 2e9)
            return 0;
        return RoundToInt(n) + std::int64_t(1);
    };
    nodes1 = count(limits[0], limits[1], limits[2]);
    nodes2 = count(limits[3], limits[4], limits[5]);
    nodeCount = (limits[2] > 0.0 && limits[5] > 0.0) ? nodes1 * nodes2 : 0;
}

// Geographic limits are in degrees, so 3600000 parts per degree means thousandths of an arc
// second. Projected limits are kept to thousandths of their unit. Formats that are neither stay
// unrounded.
void CGeoidData::RoundLimits()
{
    const double resolution = IsGeographic() ? 3600000.0 : IsProjected() ? 1000.0 : 0.0;
    if (resolution == 0.0)
        return;
    for (double& x : limits)
        x = RoundToResolution(x, resolution);
}

int CGeoidData::HeaderSlot(int i) const
{
    if (i < 0 || i > 5 || format < 10 || format > 28)
        return -1;
    // Indexed by the position in the header, giving the limit slot. Here the header runs min1,
    // max1, min2, max2, step1, step2, so its fifth value (i = 4) lands in slot 2.
    static constexpr int kSwapped[6] = {0, 1, 3, 4, 2, 5};
    // Here axis 2 comes first: min2, max2, min1, max1, step2, step1.
    static constexpr int kIgn[6] = {3, 4, 0, 1, 5, 2};
    if (format == 11 || format == 12 || format == 21 || format == 26)
        return kSwapped[i];
    if (format == 18)
        return kIgn[i];
    return i;
}

void CGeoidData::SetHeaderValue(int i, double value, int unit)
{
    const int slot = format == 10 ? i : HeaderSlot(i);
    // Also covers format 10, whose index is taken directly and has not passed the range check in
    // HeaderSlot.
    if (slot < 0 || slot > 5)
        return;
    // Limits are held in degrees: 169200 seconds become 47.
    limits[static_cast<std::size_t>(slot)] = unit == GeoidCodes::kUnitSeconds ? value / 3600.0 : value;
}

// Moves a longitude into the convention of the given range. With a range of 300 to 360, -10
// becomes 350; with -20 to 20, 350 becomes -10. The closing fmod keeps the sign, so -370 becomes
// -10 and not 350.
double CGeoidData::NormalizeLongitude(double x, const std::array<double, 6>& range) const
{
    if (!IsGeographic())
        return x;
    if (x < 0.0 && x < range[3] && range[4] >= 180.0)
        return x + 360.0;
    if (x >= 180.0 && x > range[4] && range[3] < 0.0)
        return x - 360.0;
    return std::fmod(x, 360.0);
}

// Axis 1 is compared directly, while longitudes must first be brought into the source's
// convention, or -10 and 350 would look like different places. That shift alone does not count as
// narrowing. Ranges without overlap end with the minimum above the maximum, which
// ComputeNodeCounts turns into 0 nodes. The steps and node counts are left alone, so the counts
// must be recomputed afterwards.
bool CGeoidData::ClampLimits(const std::array<double, 6>& source)
{
    bool unchanged = true;
    auto narrow = [&unchanged](double& lo, double& hi, double slo, double shi) {
        if (lo < slo) {
            lo = slo;
            unchanged = false;
        }
        if (hi > shi) {
            hi = shi;
            unchanged = false;
        }
    };
    narrow(limits[0], limits[1], source[0], source[1]);
    limits[3] = NormalizeLongitude(limits[3], source);
    limits[4] = NormalizeLongitude(limits[4], source);
    narrow(limits[3], limits[4], source[3], source[4]);
    return unchanged;
}

// Both i and j count upwards from the minimum limits. For n1 = 3, n2 = 4 and node (0, 1), order 0
// gives 2 * 4 + 1 = 9, order 1 gives 1, order 2 gives 1 * 3 + 2 = 5 and order 3 gives 3.
std::int64_t CGeoidData::NodeIndex(std::int64_t i, std::int64_t j, std::int64_t n1, std::int64_t n2) const
{
    // The counts must be exchanged together with the indices, otherwise the row length used below
    // would belong to the wrong axis.
    if (axisFlag == 1) {
        std::swap(i, j);
        std::swap(n1, n2);
    }
    switch (storageOrder) {
    // Row 0 is the one at the maximum limit. An i above n1 - 1 is held at that row and a j above
    // n2 - 1 at the last column.
    case 0: return std::max<std::int64_t>(0, n1 - 1 - i) * n2 + std::min(j, n2 - 1);
    case 1: return std::max<std::int64_t>(0, i) * n2 + std::min(j, n2 - 1);
    case 2: return std::min(j, n2 - 1) * n1 + std::max<std::int64_t>(0, n1 - 1 - i);
    case 3: return std::min(j, n2 - 1) * n1 + std::max<std::int64_t>(0, i);
    default: return 0;
    }
}

// The cases must stay in step with those in NodeIndex. An unknown order gives an empty text, not a
// null pointer.
const char* StorageOrderText(int order)
{
    switch (order) {
    case 0: return "[north-west to south-east]";
    case 1: return "[south-west to north-east]";
    case 2: return "[north-west to south to east]";
    case 3: return "[south-west to north to east]";
    default: return "";
    }
}

// --- CGeoidDLL --------------------------------------------------------------------------

bool CGeoidDLL::Load()
{
    // Dropped first, so a failed reload leaves no plug-in at all instead of the previous one.
    plugin.reset();
    if (name.empty() || function.empty())
        return false;
    plugin = GeoidPlugin::Open(name, function, &lastError);
    return plugin != nullptr;
}

double CGeoidDLL::DllValue(double x, double y, double h) const
{
    const double value = plugin ? plugin->Height(x, y) : kMissing;
    // Tested before scaling, since a scale of 2 would turn -999 into -1998 and make it pass for a
    // height.
    if (value == kMissing)
        return kMissing;
    return Scaled(value) - h;
}

// Without a loaded plug-in this returns false and leaves the values untouched.
bool CGeoidDLL::CallLimits(const std::string& limitsFunction, std::array<double, 6>& values) const
{
    return plugin && plugin->Limits(limitsFunction, values);
}

// --- CGeoidFile -------------------------------------------------------------------------

CGeoidFile::~CGeoidFile() { Abort(); }

bool CGeoidFile::OpenSource(bool text)
{
    (void)text;  // lines are split on LF and a trailing CR is dropped, whatever the type
    return OpenModel();
}

// Calling this again while the file is open for reading succeeds and keeps the read position; an
// object open as a target gets false.
bool CGeoidFile::OpenModel()
{
    // Only full paths: a bare name would be looked up in the process's current folder.
    if (name.empty() || name[0] != '/' || IsOpen())
        return !name.empty() && m_fd >= 0;
    m_fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    struct stat st {};
    // open() also succeeds on a directory, hence the test for a regular file. Asking the
    // descriptor instead of the path ensures that the file tested is the one that is read.
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_textPosition = 0;
    return true;
}

bool CGeoidFile::OpenTarget(bool)
{
    // One object is either reader or writer at a time, so it must be closed or aborted before it
    // can become a target.
    if (name.empty() || name[0] != '/' || IsOpen())
        return false;
    m_writeError.clear();
    m_pending.clear();
    // The exceptions of the replacement end in this class: callers see false and find the cause in
    // WriteError.
    try {
        m_replacement = std::make_unique<Zel::FileReplacement>(name, 0644);
    } catch (const Zel::FileException& e) {
        m_writeError = e.what();
        return false;
    }
    return true;
}

// Drops whatever is open together with the buffered output, and may be called repeatedly. The
// destructor comes through here too, so a target that was not closed is discarded.
void CGeoidFile::Abort()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // An uncommitted replacement removes its temporary file.
    m_replacement.reset();
    m_pending.clear();
}

// Writes the rest of the buffer and then commits. It returns nothing, so a caller learns of a
// failure only from WriteError. After a failed Write the replacement is already gone, so nothing
// is committed and the earlier error text remains.
void CGeoidFile::Close()
{
    if (m_replacement) {
        try {
            m_replacement->Write(m_pending);
            m_replacement->Commit();
        } catch (const Zel::FileException& e) {
            m_writeError = e.what();
        }
    }
    // Runs after success and failure alike, so the object is closed in both cases.
    Abort();
}

// Repeats pread because one call may deliver fewer bytes than asked for. At the end of the file
// the count is simply smaller, so callers compare it with the size they wanted. pread leaves the
// descriptor's own offset alone, and m_textPosition is not touched either.
std::int64_t CGeoidFile::ReadAt(std::int64_t position, void* buffer, std::size_t size) const
{
    if (m_fd < 0 || position < 0)
        return -1;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(m_fd, static_cast<char*>(buffer) + done, size - done, static_cast<off_t>(position + done));
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

// Works only for a file open for reading; a target gives -1.
std::int64_t CGeoidFile::FileSize() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return st.st_size;
}

// Reads blocks from m_textPosition and collects a line across as many as it needs. An empty line
// within the file returns true with empty text, so the result and not the text tells the end. A
// read error ends the text in the same way as the end of the file.
bool CGeoidFile::ReadLine(std::string& line)
{
    line.clear();
    char buffer[4096];
    while (true) {
        const std::int64_t n = ReadAt(m_textPosition, buffer, sizeof buffer);
        if (n <= 0)
            break;
        const char* end = static_cast<const char*>(std::memchr(buffer, '\n', static_cast<std::size_t>(n)));
        if (end) {
            line.append(buffer, static_cast<std::size_t>(end - buffer));
            // Advances just past the LF, so the rest of the block is read again by the next call.
            // For "ab\r\ncd" the position moves by 4 and the line becomes "ab".
            m_textPosition += (end - buffer) + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        line.append(buffer, static_cast<std::size_t>(n));
        m_textPosition += n;
    }
    // Reached when the last line has no LF; its text is still delivered.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return !line.empty();
}

// True means only that the data was accepted. It may still sit in the buffer, and an error in
// writing it can then surface as late as Close.
bool CGeoidFile::Write(const void* data, std::size_t size)
{
    // Collected up to a buffer's worth: writers hand over a line or a row at a time.
    constexpr std::size_t kChunk = 256 * 1024;
    if (!m_replacement)
        return false;
    m_pending.append(static_cast<const char*>(data), size);
    if (m_pending.size() < kChunk)
        return true;
    try {
        m_replacement->Write(m_pending);
    } catch (const Zel::FileException& e) {
        m_writeError = e.what();
        // Without a replacement, further writes return false and Close cannot commit a truncated
        // file.
        m_replacement.reset();
        return false;
    }
    m_pending.clear();
    return true;
}

// --- CGeoidGrid -------------------------------------------------------------------------

namespace {
// The default of 2^25 nodes amounts to 128 MiB of floats. It is atomic because the limit is shared
// by all grids and may be read on one thread while another sets it.
std::atomic<std::int64_t> g_maximumImportNodes{std::int64_t(1) << 25};
}

std::int64_t CGeoidGrid::MaximumImportNodes() { return g_maximumImportNodes.load(); }
void CGeoidGrid::SetMaximumImportNodes(std::int64_t nodes)
{
    // Zero or a negative number restores the default.
    g_maximumImportNodes = nodes > 0 ? nodes : std::int64_t(1) << 25;
}

// Returns the stored number without applying scale, offset or noValue. An index outside the grid,
// a read error and a file that is too short all give -999.
double CGeoidGrid::ReadSample(std::int64_t index) const
{
    if (index < 0 || index >= nodeCount)
        return kMissing;
    // Byte sizes in the order of the switch below: float, double, 32-bit and 16-bit integer. Both
    // places must agree, and both treat an unknown type as a 4-byte float.
    static constexpr int kSizes[4] = {4, 8, 4, 2};
    const int size = sampleType >= 0 && sampleType <= 3 ? kSizes[sampleType] : 4;
    std::uint8_t raw[8];
    // With dataOffset 100 and 2-byte samples, node 10 is read at byte 120.
    if (ReadAt(dataOffset + index * size, raw, static_cast<std::size_t>(size)) != size)
        return kMissing;
    const bool swap = byteOrder == -1;
    switch (sampleType) {
    // Narrowed to float so that a sample from the file has the same precision as one held in
    // memory.
    case 1: return static_cast<float>(GeoidSample<double>(raw, swap));
    case 2: return static_cast<float>(GeoidSample<std::int32_t>(raw, swap));
    case 3: return static_cast<float>(GeoidSample<std::int16_t>(raw, swap));
    default: return GeoidSample<float>(raw, swap);
    }
}

double CGeoidGrid::GetNodeValue(std::int64_t index) const
{
    // Values in memory are returned as stored; the tests further down apply only to samples read
    // from the file.
    if (m_hasValues)
        return index >= 0 && index < static_cast<std::int64_t>(values.size()) ? values[static_cast<std::size_t>(index)]
                                                                              : 0.0;
    const double sample = ReadSample(index);
    if (sample == kMissing)
        return kMissing;
    // A noValue of 0 switches its test off, so 0 remains a valid height. The tolerance absorbs
    // float rounding: 999.99 is stored with an error of about 0.00003. NaN needs its own test
    // because it fails every comparison.
    if ((noValue != 0.0 && std::abs(sample - noValue) <= 1e-4) || std::abs(sample) >= 1e6 || std::isnan(sample))
        return kMissing;
    return sample;
}

// Takes the target as a parameter so that an array other than the grid's own can be filled by the
// same rules. Indices outside it are ignored, including the -1 from NodeIndexAt.
void CGeoidGrid::StoreValueInto(std::vector<float>& target, std::int64_t index, float raw, bool testNoValue) const
{
    if (index < 0 || index >= static_cast<std::int64_t>(target.size()))
        return;
    float& slot = target[static_cast<std::size_t>(index)];
    // Compares the raw value, since noValue is given in stored units and not in scaled ones.
    if (testNoValue && noValue != 0.0 && std::abs(raw - noValue) <= 1e-4) {
        slot = static_cast<float>(kMissing);
        return;
    }
    const double v = Scaled(raw);
    // The size limit applies after scaling here. NaN fails the comparison and so becomes -999 as
    // well.
    slot = std::abs(v) < 1e6 ? static_cast<float>(v) : static_cast<float>(kMissing);
}

void CGeoidGrid::StoreValue(std::int64_t index, float raw) { StoreValueInto(values, index, raw, true); }

// Picks the nearest node: with minimum 47 and step 0.25, 47.6 is 2.4 steps away and gives node 2.
// Gives -1 when a step is not positive.
std::int64_t CGeoidGrid::NodeIndexAt(double x, double y) const
{
    if (!(limits[2] > 0.0) || !(limits[5] > 0.0))
        return -1;
    return NodeIndex(RoundToInt((x - limits[0]) / limits[2]), RoundToInt((y - limits[3]) / limits[5]), nodes1, nodes2);
}

std::int64_t CGeoidGrid::AllocateValues(bool allocate, double newScale, double newOffset)
{
    // A new scale of 0 keeps both old values, so a new offset passed with it is ignored.
    if (newScale != 0.0) {
        scale = newScale;
        offset = newOffset;
    }
    ComputeNodeCounts();
    // The old array is given up before the new one is requested, so that both need not fit in
    // memory together.
    values.clear();
    values.shrink_to_fit();
    m_hasValues = false;
    if (allocate && nodeCount > 0) {
        // The refusal shows only in the return value; nodeCount keeps the full count.
        if (nodeCount > MaximumImportNodes())
            return 0;
        values.assign(static_cast<std::size_t>(nodeCount), static_cast<float>(kMissing));
        m_hasValues = true;
    }
    return nodeCount;
}

// Fills the header from the limits, in slot order and not in the order of a file header.
// Geographic values are converted to seconds, so 47 becomes 169200. Given new limits, it hands
// over to SetLimits, which calls back with null and so ends the recursion.
void CGeoidGrid::BuildHeader(const double* newLimits)
{
    if (newLimits) {
        SetLimits(newLimits, nullptr);
        return;
    }
    if (!hasHeader) {
        header.fill(0.0f);
        hasHeader = true;
    }
    if (IsGeographic())
        for (std::size_t i = 0; i < 6; ++i)
            header[i] = static_cast<float>(limits[i] * 3600.0);
    else if (IsProjected())
        for (std::size_t i = 0; i < 6; ++i)
            header[i] = static_cast<float>(limits[i]);
}

// The reverse of BuildHeader. Values passed in are first sorted into slots, and the second call
// then derives the limits whatever `derive` says.
void CGeoidGrid::ApplyHeader(bool derive, const float* headerValues)
{
    if (!hasHeader) {
        header.fill(0.0f);
        hasHeader = true;
    }
    if (headerValues) {
        for (int i = 0; i < 6; ++i) {
            const int slot = format == 10 ? i : HeaderSlot(i);
            if (slot >= 0)
                header[static_cast<std::size_t>(slot)] = headerValues[i];
        }
        ApplyHeader(true, nullptr);
        return;
    }
    // A step below 1 is taken as a sign that the header is in degrees, and all six entries are
    // then converted: a step of 0.025 becomes 90 seconds.
    if (IsGeographic() && (header[2] < 1.0f || header[5] < 1.0f))
        for (float& entry : header)
            entry = static_cast<float>(RoundToResolution(static_cast<double>(entry) * 3600.0, 1000.0));
    if (derive) {
        for (std::size_t i = 0; i < 6; ++i)
            limits[i] = IsGeographic() ? static_cast<double>(header[i]) / 3600.0 : static_cast<double>(header[i]);
        // Removes the noise that the float header brings into the limits.
        RoundLimits();
    }
}

// Expects v in the order of the file header. It updates limits and header but not the node counts,
// so ComputeNodeCounts or AllocateValues has to follow.
void CGeoidGrid::SetLimits(const double* v, const std::array<double, 6>* reference)
{
    for (int i = 0; i < 6; ++i) {
        const int slot = format == 10 ? i : HeaderSlot(i);
        if (slot >= 0)
            limits[static_cast<std::size_t>(slot)] = v[i];
    }
    // The reference is in slot order, and its steps replace those from v.
    if (reference) {
        const double resolution = IsGeographic() ? 3600000.0 : 1000.0;
        limits[2] = RoundToResolution((*reference)[2], resolution);
        limits[5] = RoundToResolution((*reference)[5], resolution);
    }
    RoundLimits();
    BuildHeader(nullptr);
}

// Copies the nearest source node to each target node without interpolating. The target is filled
// in rows from the maximum of axis 1 downwards, while storageOrder and axisFlag are applied to the
// source array. The own counts and values must be set up beforehand; a node that finds no source
// index keeps its value.
void CGeoidGrid::ResampleFrom(const std::array<double, 6>& source, const std::vector<float>& sourceValues,
                              std::int64_t n1, std::int64_t n2)
{
    if (nodes2 <= 0 || !(source[2] > 0.0) || !(source[5] > 0.0))
        return;
    for (std::int64_t k = 0; k < nodeCount && k < static_cast<std::int64_t>(values.size()); ++k) {
        // With 4 columns, k = 6 is row 1, column 2.
        const std::int64_t r = k / nodes2, c = k % nodes2;
        const double lat = limits[1] - static_cast<double>(r) * limits[2];
        double lon = limits[3] + static_cast<double>(c) * limits[5];
        // A hundredth of a step is allowed, so that rounding does not drop the border nodes.
        if (lat < limits[0] - 0.01 * limits[2] || lat > limits[1] + 0.01 * limits[2] ||
            lon < limits[3] - 0.01 * limits[5] || lon > limits[4] + 0.01 * limits[5])
            continue;
        if (IsGeographic())
            lon = NormalizeLongitude(lon, source);
        const std::int64_t index =
            NodeIndex(RoundToInt((lat - source[0]) / source[2]), RoundToInt((lon - source[3]) / source[5]), n1, n2);
        if (index >= 0 && index < static_cast<std::int64_t>(sourceValues.size()))
            values[static_cast<std::size_t>(k)] = sourceValues[static_cast<std::size_t>(index)];
    }
}

double CGeoidGrid::NodeAt(std::int64_t i, std::int64_t j) const
{
    // A grid from 0 to 359 with step 1 meets the test, so column 360 becomes column 0 and
    // longitude 359.5 lies between columns 359 and 0. A grid reaching 360 has its own closing
    // column and is not wrapped.
    if (j >= nodes2 && IsGeographic() && limits[5] > 0.0 &&
        std::abs(limits[4] + limits[5] - limits[3] - 360.0) < 0.5 * limits[5])
        j -= nodes2;
    return GetNodeValue(NodeIndex(i, j, nodes1, nodes2));
}

// Interpolates within one cell from whichever of its four corners have a value. Here u and v are
// the position in steps, x and y the same position in the units of the limits.
double CGeoidGrid::InterpolateCorners(double x, double y, double u, double v) const
{
    // A point whose node indices leave the int32 range lies outside every grid.
    const std::optional<std::int32_t> fu = Zel::CheckedFloor<std::int32_t>(u), fv = Zel::CheckedFloor<std::int32_t>(v);
    if (!fu || !fv)
        return kMissing;
    // On a grid line both indices are equal, so u = 9 on the last of 10 nodes does not ask for
    // node 10.
    const std::int64_t i0 = *fu, i1 = i0 + (u > static_cast<double>(i0) ? 1 : 0);
    const std::int64_t j0 = *fv, j1 = j0 + (v > static_cast<double>(j0) ? 1 : 0);
    const double z00 = NodeAt(i0, j0), z10 = NodeAt(i1, j0), z01 = NodeAt(i0, j1), z11 = NodeAt(i1, j1);
    const double s1 = limits[2], s2 = limits[5];
    // a and b are distances from the lower corner, a_ and b_ from the opposite sides, all in the
    // units of the limits and not as fractions.
    const double a = x - limits[0] - static_cast<double>(i0) * s1, b = y - limits[3] - static_cast<double>(j0) * s2;
    const double a_ = s1 - a, b_ = s2 - b;
    // One bit per present corner: z00 and z01 alone give 1 + 4 = 5.
    const int mask =
        (z00 != kMissing ? 1 : 0) | (z10 != kMissing ? 2 : 0) | (z01 != kMissing ? 4 : 0) | (z11 != kMissing ? 8 : 0);
    switch (mask) {
    case 1: return InterpolateNearest(z00, a, s1, b, s2);
    case 2: return InterpolateNearest(z10, b, s2, a_, s1);
    // The cases turn the cell so that one kernel serves each pattern of corners. Mask 10 (z10 and
    // z11) is this case turned by a quarter, which is why it passes b, s2, a_, s1. Corners and
    // distances must be changed together.
    case 3: return InterpolateOnEdge(z00, z10, a, s1, b, s2);
    case 4: return InterpolateNearest(z01, b_, s2, a, s1);
    case 5: return InterpolateOnEdge(z01, z00, b_, s2, a, s1);
    case 6: return InterpolateDiagonal(z10, z01, b, s2, a_, s1);
    case 7: return InterpolateTriangle(z00, z10, z01, a, s1, b, s2);
    case 8: return InterpolateNearest(z11, a_, s1, b_, s2);
    case 9: return InterpolateDiagonal(z00, z11, a, s1, b, s2);
    case 10: return InterpolateOnEdge(z10, z11, b, s2, a_, s1);
    case 11: return InterpolateTriangle(z10, z11, z00, b, s2, a_, s1);
    case 12: return InterpolateOnEdge(z11, z01, a_, s1, b_, s2);
    case 13: return InterpolateTriangle(z01, z00, z11, b_, s2, a, s1);
    case 14: return InterpolateTriangle(z11, z01, z10, a_, s1, b_, s2);
    case 15: return InterpolateBilinear(z00, z10, z01, z11, a, s1, b, s2);
    default: return kMissing;
    }
}

// Returns the scaled grid height less h, or -999 if there is none.
double CGeoidGrid::InterpolateGridBilinear(double x, double y, double h) const
{
    if (!(limits[2] > 0.0) || !(limits[5] > 0.0))
        return kMissing;
    const double u = (x - limits[0]) / limits[2], v = (y - limits[3]) / limits[5];
    double value;
    // Close to a node, its value is taken alone, so a missing neighbour cannot affect the result.
    if (NearWhole(u) && NearWhole(v))
        value = NodeAt(RoundToInt(u), RoundToInt(v));
    else
        value = InterpolateCorners(x, y, u, v);
    return value == kMissing ? kMissing : Scaled(value) - h;
}

// Uses the 16 nodes around the position, and falls back to the corners of the cell where that
// block is incomplete or reaches over the border.
double CGeoidGrid::InterpolateGrid4x4(double x, double y, double h) const
{
    if (axisFlag == 1 || nodes1 < 4 || nodes2 < 4)
        return InterpolateGridBilinear(x, y, h);
    if (!(limits[2] > 0.0) || !(limits[5] > 0.0))
        return kMissing;
    const double u = (x - limits[0]) / limits[2], v = (y - limits[3]) / limits[5];
    double value = kMissing;
    if (NearWhole(u) && NearWhole(v)) {
        value = NodeAt(RoundToInt(u), RoundToInt(v));
    } else {
        const std::optional<std::int32_t> fu = Zel::CheckedFloor<std::int32_t>(u),
                                          fv = Zel::CheckedFloor<std::int32_t>(v);
        // The block starts one node before the cell: u = 5.3 uses nodes 4 to 7. A coordinate
        // outside the 32-bit range becomes -1 and takes the corner path, which returns -999.
        const std::int64_t i0 = fu ? *fu - std::int64_t(1) : -1, j0 = fv ? *fv - std::int64_t(1) : -1;
        // With 10 nodes on an axis, the block fits for positions from 1 up to just below 8. It
        // does not wrap on a global grid; the cells at the seam go through the corners instead.
        if (i0 < 0 || i0 + 3 >= nodes1 || j0 < 0 || j0 + 3 >= nodes2) {
            value = InterpolateCorners(x, y, u, v);
        } else {
            double p[16];
            bool complete = true;
            for (int r = 0; r < 4 && complete; ++r)
                for (int c = 0; c < 4 && complete; ++c) {
                    p[4 * r + c] = NodeAt(i0 + r, j0 + c);
                    // The first missing node ends both loops. The rest of p is then unset, and it
                    // is not read in that case.
                    complete = p[4 * r + c] != kMissing;
                }
            // The axis 2 fraction comes first. The axis 1 fraction is counted from the upper node,
            // so u = 5.3 passes 0.7.
            value = complete ? InterpolateCubicConvolution(v - std::floor(v), 1.0 - (u - std::floor(u)), p)
                             : InterpolateCorners(x, y, u, v);
        }
    }
    return value == kMissing ? kMissing : Scaled(value) - h;
}
