// The model writers (own binary grid, Surfer grid of a plug-in, grid text export) and the
// grid imports of CGeoidModel.
#include "heights/geoid/GeoidModel.h"

#include "foundation/geometry/NumericFunctions.h"
#include "heights/geoid/GeoidFiles.h"
#include "heights/geoid/GeoidImport.h"
#include "heights/geoid/GeoidVocabulary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

namespace {

// Fills the places of a reordered grid that receive no value from the source.
constexpr double kFileMissing = -999.0;

std::string Formatted(const char* format, double value)
{
    // Text beyond 95 characters is cut off. The format must hold exactly one floating-point field,
    // as the label tables in ReadGrid do.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

template <typename T>
void PutLittle(std::vector<std::uint8_t>& out, T value)
{
    // The type of the argument decides how many bytes are written, 2 for an int16_t and 8 for a
    // double, so callers must pass the exact type. The bytes go out as they lie in memory.
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.insert(out.end(), raw, raw + sizeof(T));
}

// The values of a grid in storage order 0 (rows from the maximum of the row axis down).
std::vector<float> InOrderZero(const CGeoidGrid& g)
{
    if (g.storageOrder == 0)
        return g.values;
    // Serves only to work out target positions: it gets the axis flag and the order, and the node
    // counts are passed with each call.
    CGeoidData target;
    target.axisFlag = g.axisFlag;
    target.storageOrder = 0;
    std::vector<float> out(g.values.size(), static_cast<float>(kFileMissing));
    for (std::int64_t i = 0; i < g.nodes1; ++i)
        for (std::int64_t j = 0; j < g.nodes2; ++j) {
            const std::int64_t from = g.NodeIndex(i, j, g.nodes1, g.nodes2);
            const std::int64_t to = target.NodeIndex(i, j, g.nodes1, g.nodes2);
            // Both positions are checked against the arrays, so a grid with fewer values than
            // nodes leaves gaps at -999 rather than reading past the end.
            if (from >= 0 && to >= 0 && from < static_cast<std::int64_t>(g.values.size()) &&
                to < static_cast<std::int64_t>(out.size()))
                out[static_cast<std::size_t>(to)] = g.values[static_cast<std::size_t>(from)];
        }
    return out;
}

}  // namespace

// --- writers ----------------------------------------------------------------------------

namespace {

// The cause in brackets after a message, when there is one.
std::string WithCause(std::string message, const std::string& cause)
{
    return cause.empty() ? message : message + " (" + cause + ")";
}

}  // namespace

bool CGeoidModel::OpenWriteTarget(CGeoidGrid& out, bool text) const
{
    // Reports the failure itself, so the writers just return 0.
    if (out.OpenTarget(text))
        return true;
    ReportError(WithCause("Unable to open file: " + AbbreviatePath(out.name), out.WriteError()));
    return false;
}

int CGeoidModel::FinishWrite(CGeoidGrid& out, bool ok, std::int64_t bytes) const
{
    // A write that failed at the end (flush, rename) keeps the old file just as one that
    // failed on the way.
    if (ok)
        out.Close();
    // The error is asked for after Close, because closing can itself fail; a write that went well
    // until then still ends here.
    if (!ok || !out.WriteError().empty()) {
        out.Abort();
        ReportError(WithCause("Unable to write to file: " + AbbreviatePath(out.name), out.WriteError()));
        return 0;
    }
    // The size is capped for the int result: 600 million floats, 2.4 billion bytes, are returned
    // as 2147483647. A result of 0 stands for failure.
    return static_cast<int>(std::min<std::int64_t>(bytes, std::numeric_limits<int>::max()));
}

int CGeoidModel::ExportGridText(const GeoidProgress& progress)
{
    if (modelFile.empty() || !grid)
        return 0;
    // The ending is added, not exchanged: "model.bin" gives "model.bin.txt", so the model file
    // itself is not overwritten.
    const std::string target = modelFile + ".txt";
    CGeoidGrid out(target);
    if (!OpenWriteTarget(out, true))
        return 0;
    const CGeoidGrid& g = *grid;
    bool ok = true;
    char line[96];
    // Six numbered lines with the limits come first: minimum, maximum and step of the first axis,
    // then of the second. The node lines after them start again at 1.
    for (int i = 0; i < 6 && ok; ++i) {
        std::snprintf(line, sizeof line, "%012d %18.12lf\r\n", i + 1, g.limits[static_cast<std::size_t>(i)]);
        ok = out.WriteText(line);
    }
    // A progress step of at least one node, so that small grids do not divide by zero.
    const std::int64_t step = std::max<std::int64_t>(1, g.nodeCount / 100);
    ShowProgress(progress, 0, 100, -10);
    for (std::int64_t k = 0; k < g.nodeCount && ok; ++k) {
        std::snprintf(line, sizeof line, "%012lld %12.6lf\r\n", static_cast<long long>(k + 1), g.GetNodeValue(k));
        ok = out.WriteText(line);
        // The cap is needed because the step is rounded down: 250 nodes give a step of 2, and node
        // 248 would report 124.
        if (k % step == 0)
            ShowProgress(progress, static_cast<int>(std::min<std::int64_t>(100, k / step)), -1, 0);
    }
    if (ok)
        ShowProgress(progress, 100, -1, 0);
    // Passes the number of nodes, so this is what a successful export returns.
    return FinishWrite(out, ok, g.nodeCount);
}

int CGeoidModel::WriteDll(const double*, int format, const GeoidProgress& progress)
{
    if (modelFile.empty() || !plugin || !plugin->IsOpen())
        return 0;
    const CGeoidDLL& p = *plugin;
    // Surfer grids count their lines in 16 bits: larger plug-in grids are refused.
    if (p.nodes1 < 1 || p.nodes2 < 1 || p.nodes1 > 32767 || p.nodes2 > 32767) {
        ReportError("Unable to write to file: " + AbbreviatePath(modelFile));
        return 0;
    }
    CGeoidGrid out(modelFile);
    if (!OpenWriteTarget(out, false))
        return 0;
    if (format >= 0)
        out.format = format;
    // The check above makes these casts lossless. Columns run along the second axis, the
    // longitude, and rows along the first, the latitude.
    const auto nx = static_cast<std::int16_t>(p.nodes2), ny = static_cast<std::int16_t>(p.nodes1);
    std::vector<std::uint8_t> bytes;
    // A Surfer binary header of 56 bytes: 4 for the mark, 2 for each count and 8 for each of six
    // doubles. Surfer wants x before y, so the longitude limits go before the latitude limits.
    bytes.insert(bytes.end(), {'D', 'S', 'B', 'B'});
    PutLittle(bytes, nx);
    PutLittle(bytes, ny);
    for (double v : {p.limits[3], p.limits[4], p.limits[0], p.limits[1], 0.0, 0.0})
        PutLittle(bytes, v);
    bool ok = out.Write(bytes.data(), bytes.size());
    ShowProgress(progress, 0, 100, 0);
    std::vector<float> row(static_cast<std::size_t>(nx));
    for (int r = 0; r < ny && ok; ++r) {
        // Rows go from the minimum latitude upwards. Each coordinate is computed from its index
        // instead of by repeated adding, so rounding errors do not build up along the grid.
        const double latitude = RoundToResolution(p.limits[0] + r * p.limits[2], 3600000.0);
        for (int c = 0; c < nx; ++c) {
            const double longitude = RoundToResolution(p.limits[3] + c * p.limits[5], 3600000.0);
            row[static_cast<std::size_t>(c)] = static_cast<float>(p.DllValue(latitude, longitude, 0.0));
        }
        // Written row by row, so memory holds one row at a time and a failed write ends the loop
        // after that row.
        ok = out.Write(row.data(), row.size() * sizeof(float));
        ShowProgress(progress, static_cast<int>(100LL * (r + 1) / ny), -1, 0);
    }
    if (ok)
        ShowProgress(progress, 100, -1, 0);
    return FinishWrite(out, ok, 56 + 4 * nx * ny);
}

int CGeoidModel::WriteGridValues(const std::string& file, const float* values)
{
    if (file.empty() || !grid || !values)
        return 0;
    CGeoidGrid out(file);
    if (!OpenWriteTarget(out, false))
        return 0;
    // Header and node count come from the loaded grid, so `values` must hold at least nodeCount
    // floats in the order the file is to have.
    const CGeoidGrid& g = *grid;
    bool ok = !g.hasHeader || out.Write(g.header.data(), 24);
    if (ok && g.nodeCount > 0)
        ok = out.Write(values, static_cast<std::size_t>(g.nodeCount) * sizeof(float));
    return FinishWrite(out, ok, 4 * g.nodeCount);
}

int CGeoidModel::WriteGrid(const double* limits, int format, const GeoidProgress& progress)
{
    if (modelFile.empty() || !grid)
        return 0;
    const CGeoidGrid& g = *grid;
    // Only describes the target for now. The file is opened further down, once the values are
    // ready, so that a refusal before then leaves the existing file alone.
    CGeoidGrid out(modelFile);
    out.format = g.format;
    out.axisFlag = g.axisFlag;
    if (format >= 0)
        out.format = format;
    std::vector<float> values;
    std::int64_t count = 0;
    bool hasHeader = false;
    std::array<float, 6> header{};
    // Without limits the grid goes out whole, with its own header and with its values brought into
    // storage order 0.
    if (!limits) {
        hasHeader = g.hasHeader;
        header = g.header;
        if (g.HasValues()) {
            values = InOrderZero(g);
            count = g.nodeCount;
        }
    } else {
        // Starts from the model's limits, which are also passed to SetLimits as the reference for
        // the requested ones.
        out.limits = g.limits;
        out.SetLimits(limits, &g.limits);
        // Limits beyond the model grid: nothing is written (the file is left as it was).
        if (!out.ClampLimits(g.limits)) {
            ReportError("Unable to write to file: " + AbbreviatePath(modelFile));
            return 0;
        }
        out.AllocateValues(true, 0.0, 0.0);
        // The new grid must have its limits and its memory before this call. The source is passed
        // in order 0, along with its own limits and node counts, since it may be stored in another
        // order.
        if (g.HasValues())
            out.ResampleFrom(g.limits, InOrderZero(g), g.nodes1, g.nodes2);
        out.BuildHeader(nullptr);
        hasHeader = out.hasHeader;
        header = out.header;
        values = out.values;
        count = out.nodeCount;
    }
    if (!OpenWriteTarget(out, false))
        return 0;
    bool ok = !hasHeader || out.Write(header.data(), 24);
    ShowProgress(progress, 0, 100, 0);
    // A grid without values in memory gives a file with at most a header.
    if (ok && count > 0 && !values.empty())
        ok = out.Write(values.data(), static_cast<std::size_t>(count) * sizeof(float));
    if (ok)
        ShowProgress(progress, 100, -1, 0);
    return FinishWrite(out, ok, 4 * count + 24);
}

// --- imports ----------------------------------------------------------------------------

bool CGeoidModel::ReadGrid(const GeoidProgress& progress)
{
    if (modelFile.empty())
        return false;
    // An import starts with a new object each time, whereas LoadGrid reuses one that belongs to
    // the same file.
    grid = std::make_unique<CGeoidGrid>(modelFile);
    CGeoidGrid& g = *grid;
    const bool text = info.DataType == GeoidCodes::kTypeText;
    if (!g.OpenSource(text)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " \nType %d (text %d binary %d)\n", info.DataType, 16384, 32768);
        ReportError("Unable to open file: " + AbbreviatePath(modelFile) + buffer);
        grid.reset();
        return false;
    }
    if (factor != 0.0)
        g.scale = factor;
    g.offset = offset;
    if (info.DataOption >= 0)
        g.format = info.DataOption;
    const std::string shortName = AbbreviatePath(modelFile);
    // Closes the source but keeps the grid object, unlike the failure path of LoadGrid. An empty
    // message means there is nothing more to report, for instance after a cancelled summary.
    auto fail = [&](const std::string& message) {
        if (!message.empty())
            ReportError(message);
        g.Close();
        return false;
    };

    // Header, by format.
    GeoidImportLayout layout;
    std::string error;
    GeoidImportContext headerContext;
    // A question answered with Cancel is logged as an error, since it ends the import.
    // ReadGeoidImportValues gets the same callback further down.
    headerContext.confirm = [this](const std::string& message) {
        if (Confirm(message))
            return true;
        ReportError(message);
        return false;
    };
    // When no error text comes back, nothing is added here, so a question already logged by the
    // callback does not appear twice.
    if (!ReadGeoidImportHeader(g, info, layout, error, &headerContext))
        return fail(error.empty() ? std::string() : error + " " + shortName);

    // Rounding comes first so that the header is built from the rounded limits. Memory is
    // allocated last, and a grid of 0 nodes ends the import.
    g.RoundLimits();
    g.BuildHeader(nullptr);
    if (g.AllocateValues(true, 0.0, 0.0) == 0)
        return fail("Unable to read from file: " + shortName);

    // The summary is shown only with error reporting on; otherwise the import goes on without
    // asking.
    if (reportErrors) {
        static const char* const kGeographic[6] = {"Minimum latitude  : %12.6f \n", "Maximum latitude  : %12.6f \n",
                                                   "Spacing latitude  : %12.6f \n", "Minimum longitude : %12.6f \n",
                                                   "Maximum longitude : %12.6f \n", "Spacing longitude : %12.6f \n"};
        static const char* const kProjected[6] = {"Minimum easting   : %12.3f \n", "Maximum easting   : %12.3f \n",
                                                  "Spacing easting   : %12.3f \n", "Minimum northing  : %12.3f \n",
                                                  "Maximum northing  : %12.3f \n", "Spacing northing  : %12.3f \n"};
        static const char* const kLocal[6] = {"Minimum local x   : %12.3f \n", "Maximum local x   : %12.3f \n",
                                              "Spacing local x   : %12.3f \n", "Minimum local y   : %12.3f \n",
                                              "Maximum local y   : %12.3f \n", "Spacing local y   : %12.3f \n"};
        // Formats 20 to 24 get easting and northing labels, 25 and 26 local x and y, the rest
        // latitude and longitude. Each table follows the order of the limits array, because label
        // i is printed with limit i.
        const char* const* labels = (g.format >= 20 && g.format <= 24)   ? kProjected
                                    : (g.format == 25 || g.format == 26) ? kLocal
                                                                         : kGeographic;
        std::string summary;
        for (std::size_t i = 0; i < 6; ++i)
            summary += Formatted(labels[i], g.limits[i]);
        summary += "\n" + FormattedCount("Number of values  : %12lld   \n", static_cast<long long>(g.nodeCount)) +
                   "\n" + StorageOrderText(layout.storageOrder) + "  \n";
        // Asks directly, not through the callback above, so that a cancelled summary is not logged
        // as an error.
        if (!Confirm(summary))
            return fail({});
    }

    // A no-data value from the file's header goes before the one in the catalogue.
    g.noValue = layout.hasNoValue ? layout.noValue : info.Mask;
    // A negative flag means the layout leaves it open; then a projected grid gets 1 and others get
    // 0. These fields have to be set before the values are read.
    g.axisFlag = layout.axisFlag >= 0 ? layout.axisFlag : g.IsProjected() ? 1 : 0;
    g.storageOrder = layout.storageOrder;
    g.sampleType = layout.sampleType;
    g.byteOrder = layout.byteOrder;
    g.dataOffset = layout.dataOffset;

    GeoidImportContext context;
    context.confirm = headerContext.confirm;
    // Sends positions only; the range of 100 is announced once, just before reading. The lambda
    // holds a reference to the parameter, so the context must not outlive this call.
    context.progress = [&progress](int percent) { ShowProgress(progress, percent, -1, 0); };
    context.workFolder = m_workFolder.empty() ? std::filesystem::path(modelFile).parent_path().string() : m_workFolder;
    ShowProgress(progress, 0, 100, 0);
    std::vector<float> eastShift, northShift;
    if (!ReadGeoidImportValues(g, info, layout, context, eastShift, northShift))
        return fail({});
    // This format also delivers two shift tables, which are stored beside each other in the work
    // folder. WriteGridValues takes header and node count from the grid just read, so this has to
    // come after the values.
    if (g.format == GeoidCodes::kFormatOstn02) {
        const std::filesystem::path folder(context.workFolder);
        WriteGridValues((folder / "OSTN02E.BIN").string(), eastShift.data());
        WriteGridValues((folder / "OSTN02N.BIN").string(), northShift.data());
    }
    ShowProgress(progress, 100, -1, 0);
    // Releases the source file; the grid object remains, so that WriteModel can then write the
    // imported values.
    g.Close();
    return true;
}
