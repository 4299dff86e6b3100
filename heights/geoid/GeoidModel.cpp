/*
 * Turns a position into a geoid or level height by a method number: 0 works from the offset alone,
 * 1 asks a plug-in, 10 and 11 a grid, 30 and 31 lines, 32 a TIN. LoadModel opens the working file
 * for queries, ReadModel takes in a source file; both go through BeginModelCall, which fills
 * arguments left at -1 or 0 from the present state and fetches the catalogue entry again.
 * GetHeight then passes the query to the data object of the current method. That object has to be
 * open: the plug-in, grid and TIN queries answer -999 otherwise. CloseModel closes the object and,
 * on request, wipes the state.
 */
#include "heights/geoid/GeoidModel.h"

#include "database/codesets/Conversions.h"
#include "foundation/geometry/NumericFunctions.h"
#include "foundation/text/Log.h"
#include "heights/geoid/GeoidFiles.h"
#include "heights/geoid/GeoidImport.h"
#include "heights/geoid/GeoidTin.h"
#include "heights/geoid/GeoidVocabulary.h"
#include "heights/lines/GeoidLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// What a query returns when it has no height to give. GetTinHeight compares with it exactly, so a
// nearby value would pass as a real height.
constexpr double kModelMissing = -999.0;

}  // namespace

// --- construction and state ---------------------------------------------------------------

CGeoidModel::CGeoidModel(int id, int modelKind, int modelMethod, const std::string& file, double newFactor,
                         double newOffset, bool load)
{
    // Both early returns below leave this state, with id and method at -1: IsValid is then false
    // and GetHeight gives -999.
    ResetModel();
    lineBufferSize = 1024;
    if (id < 0)
        return;
    // Up to 1998 the id alone decides the kind, whatever the caller passed: 998 gives kind 0,
    // while 999 and 1998 give kind 1. Above that the caller's kind stands and picks the conversion
    // of the id, whose result is tested for -1 afterwards.
    if (id <= 998)
        modelKind = 0;
    else if (id <= 1998)
        modelKind = 1;
    else if (modelKind == 0)
        id = PositiveLowWord(id);
    else if (modelKind == 1)
        id = NormalizeModelCode(id);
    if (id == -1 || modelKind == -1)
        return;
    kind = modelKind;
    modelId = id;
    info = CGeoidInfo(id);
    method = modelMethod == -1 ? info.CalcOption : modelMethod;
    // Has to follow the two lines above, because SetModelFile reads both the method and the
    // catalogue entry.
    SetModelFile(0, file);
    // Factor and offset come as a pair from one source. A factor of 0 means the catalogue pair, so
    // with factor 0 and offset 5 the 5 is ignored.
    factor = newFactor != 0.0 ? newFactor : info.Factor;
    offset = newFactor != 0.0 ? newOffset : info.Offset;
    // These arguments mean "keep what was just set". The result is dropped, so a caller learns of
    // a failed load from IsValid. Being called from the constructor, this runs the LoadModel of
    // this class, not an override.
    if (load)
        LoadModel(-1, -1, {}, 0.0, 0.0, -1);
}

CGeoidModel::~CGeoidModel() { FreeModelData(); }

void CGeoidModel::ResetModel()
{
    // Error reporting goes off as well and must be switched on again after a reset. The data
    // objects, the confirm callback and the work folder are not touched here, which is why
    // CloseModel frees the data first.
    reportErrors = false;
    kind = modelId = method = -1;
    modelFile.clear();
    factor = 1.0;
    offset = 0.0;
    lastResult = 0.0;
    info = CGeoidInfo();
}

void CGeoidModel::FreeModelData()
{
    // The casts to the common base give the list one element type. Open objects are closed before
    // they are destroyed below.
    for (CGeoidData* data : {static_cast<CGeoidData*>(plugin.get()), static_cast<CGeoidData*>(grid.get()),
                             static_cast<CGeoidData*>(line.get()), static_cast<CGeoidData*>(tin.get())})
        if (data && data->IsOpen())
            data->Close();
    plugin.reset();
    grid.reset();
    line.reset();
    tin.reset();
}

bool CGeoidModel::SetModelFile(int mode, const std::string& name)
{
    // For project methods the name given wins; an empty one clears the file in mode 0 and keeps it
    // in other modes.
    if (IsProjectModelMethod(method)) {
        if (!name.empty())
            modelFile = name;
        else if (mode == 0)
            modelFile.clear();
    } else {
        // For other methods a name counts only when mode is not 0. If no file is set after that,
        // the catalogue supplies one: its data file in mode 2, its model file in the other modes.
        if (!name.empty() && mode != 0)
            modelFile = name;
        if (modelFile.empty())
            modelFile = mode == 2 ? info.GeoidData : info.GeoidFile;
    }
    return !modelFile.empty();
}

void CGeoidModel::ReportError(const std::string& text) const
{
    // Off until SetReportErrors is called, so a load made by the constructor fails without a log
    // entry.
    if (reportErrors)
        ZLog::WriteMessage(0, ZLog::Error, text);
}

bool CGeoidModel::Confirm(const std::string& text) const { return !m_confirm || m_confirm(text); }

void CGeoidModel::ShowProgress(const GeoidProgress& progress, int position, int maximum, int minimum)
{
    if (!progress)
        return;
    // Range and position go out as separate calls, each with -1 for the other value: position 0
    // with maximum 100 gives (-1, 100, minimum), then (0, -1, minimum). A maximum of 0 or 1 is
    // sent as 1, so the range is never empty when the minimum is 0.
    if (maximum >= 0)
        progress(-1, maximum < 2 ? 1 : maximum, minimum);
    if (position >= 0)
        progress(position, -1, minimum);
}

bool CGeoidModel::IsValid() const
{
    if (modelId < 0 || method < 0)
        return false;
    // Tests that the data object exists, not that it is open: after CloseModel(false) the answer
    // can still be true. Method 0 needs no object.
    switch (method) {
    case 0: return true;
    case 1: return plugin != nullptr;
    case 10:
    case 11: return grid != nullptr;
    case 30:
    case 31: return line != nullptr;
    case 32: return tin != nullptr;
    default: return false;
    }
}

bool CGeoidModel::UsesGridCoordinates() const
{
    // The geographic test has the last word: a format that also matches one of the other groups
    // still counts as geographic.
    const int f = info.FileOption;
    return !IsGeographicGridFormat(f) && (IsProjectedGridFormat(f) || IsLineFormat(f) || IsTinFormat(f));
}

// -3 satisfies this test and the continental one below, so a caller that tells them apart has to
// ask for the continental case first.
bool CGeoidModel::IsWgs84DatumModel() const { return modelId >= 0 && (info.FileDatum == -2 || info.FileDatum == -3); }
bool CGeoidModel::IsContinentalDatumModel() const { return modelId >= 0 && info.FileDatum == -3; }

// --- load, read, write, close -------------------------------------------------------------

bool CGeoidModel::BeginModelCall(int& newId, int& newMethod, const std::string& file, double newFactor,
                                 double newOffset, bool load)
{
    if (newId == -1)
        newId = modelId;
    if (newMethod == -1)
        newMethod = method;
    if (newFactor == 0.0)
        newFactor = factor;
    if (newOffset == 0.0 || newFactor == 0.0)
        newOffset = offset;
    // From here on the object changes, even if the call fails later: the new catalogue entry
    // stays, and so does a file name that was passed in.
    info = CGeoidInfo(newId);
    if (IsProjectModelMethod(method)) {
        if (!file.empty())
            modelFile = file;
    } else {
        if (!file.empty())
            modelFile = file;
        // Loading uses the finished model file, reading the source data it is made from. A name
        // already set is kept, so the catalogue is asked only when there is none.
        if (modelFile.empty())
            modelFile = load ? info.GeoidFile : info.GeoidData;
    }
    if (modelFile.empty())
        return false;
    factor = newFactor;
    offset = newOffset;
    return true;
}

bool CGeoidModel::LoadModel(int newId, int newMethod, const std::string& file, double newFactor, double newOffset,
                            int format)
{
    // Method 0 works without a file, so a missing file name does not stop it.
    if (!BeginModelCall(newId, newMethod, file, newFactor, newOffset, true) && newMethod != 0)
        return false;
    bool ok = false;
    switch (newMethod) {
    case 0: ok = true; break;
    case 1: ok = LoadDll(format); break;
    case 10:
    case 11: ok = LoadGrid(format); break;
    case 30:
    case 31: ok = LoadLines(format); break;
    case 32: ok = LoadTin(format); break;
    default: ok = false; break;
    }
    // Id and method are taken over only on success, so after a failed load they still name the
    // model set before.
    if (ok) {
        modelId = newId;
        method = newMethod;
    }
    return ok;
}

bool CGeoidModel::ReadModel(int newId, int newMethod, const std::string& file, double newFactor, double newOffset,
                            const GeoidProgress& progress)
{
    // Follows the same steps as LoadModel, but with the source data file as the fallback name.
    if (!BeginModelCall(newId, newMethod, file, newFactor, newOffset, false) && newMethod != 0)
        return false;
    bool ok = false;
    switch (newMethod) {
    case 0: ok = true; break;
    case 1: ok = ReadDll(progress); break;
    case 10:
    case 11: ok = ReadGrid(progress); break;
    case 30:
    case 31: ok = ReadLines(progress); break;
    case 32: ok = ReadTin(progress); break;
    default: ok = false; break;
    }
    if (ok) {
        modelId = newId;
        method = newMethod;
    }
    return ok;
}

int CGeoidModel::WriteModel(const std::string& file, const double* limits, int format, const GeoidProgress& progress)
{
    if (modelId < 0 || method < 0)
        return 0;
    // The name stays as the model file for later calls. Without any name the catalogue's model
    // file is the target.
    if (!file.empty())
        modelFile = file;
    if (modelFile.empty())
        modelFile = info.GeoidFile;
    if (modelFile.empty())
        return 0;
    switch (method) {
    case 1: return WriteDll(limits, format, progress);
    case 10:
    case 11: return WriteGrid(limits, format, progress);
    case 30:
    case 31: return WriteLines(limits, format, progress);
    case 32: return WriteTin(limits, format, progress);
    default: return 0;
    }
}

int CGeoidModel::ExportModelText(const GeoidProgress& progress)
{
    if (modelId < 0 || method < 0)
        return 0;
    if (modelFile.empty())
        modelFile = info.GeoidFile;
    if (modelFile.empty())
        return 0;
    return method == 10 || method == 11 ? ExportGridText(progress) : 0;
}

void CGeoidModel::CloseModel(bool reset)
{
    switch (method) {
    case 1: CloseDll(); break;
    case 10:
    case 11: CloseGrid(); break;
    case 30:
    case 31: CloseLines(); break;
    case 32: CloseTin(); break;
    default: break;
    }
    // Without reset the object stays in memory, closed, together with id, method and file name.
    // With it the data goes first, then the state.
    if (reset) {
        FreeModelData();
        ResetModel();
    }
}

void CGeoidModel::CloseDll()
{
    if (plugin && plugin->IsOpen())
        plugin->Close();
}

void CGeoidModel::CloseGrid()
{
    if (grid && grid->IsOpen())
        grid->Close();
}

void CGeoidModel::CloseTin()
{
    if (tin && tin->IsOpen())
        tin->Close();
}

bool CGeoidModel::LoadDll(int format)
{
    if (modelFile.empty() || info.CalcFunction.empty())
        return false;
    // An object that belongs to another file is dropped; one for the same file is used again and
    // only gets its scale, offset and format renewed.
    if (plugin && plugin->name != modelFile)
        plugin.reset();
    if (!plugin) {
        plugin = std::make_unique<CGeoidDLL>(modelFile, info.CalcFunction);
        if (!plugin->OpenModel()) {
            ReportError("Unable to open DLL: " + AbbreviatePath(modelFile) +
                        (plugin->lastError.empty() ? std::string() : " (" + plugin->lastError + ")"));
            plugin.reset();
            return false;
        }
    }
    if (factor != 0.0)
        plugin->scale = factor;
    plugin->offset = offset;
    // -1 asks for the catalogue's format. If that is negative too, the object keeps the format it
    // has.
    const int f = format == -1 ? info.FileOption : format;
    if (f >= 0)
        plugin->format = f;
    return true;
}

bool CGeoidModel::ReadDll(const GeoidProgress& progress)
{
    if (modelFile.empty() || info.CalcFunction.empty() || info.MinMaxFunction.empty())
        return false;
    if (plugin && plugin->name != modelFile)
        plugin.reset();
    if (!plugin) {
        plugin = std::make_unique<CGeoidDLL>(modelFile, info.CalcFunction);
        if (!plugin->OpenSource(false)) {
            ReportError("Unable to open DLL: " + AbbreviatePath(modelFile));
            plugin.reset();
            return false;
        }
    }
    if (factor != 0.0)
        plugin->scale = factor;
    plugin->offset = offset;
    if (info.DataOption >= 0)
        plugin->format = info.DataOption;
    // Starts from the present limits and stores the result only when the plug-in's limits call
    // succeeds. Rounding comes before the node counts, which WriteDll later uses together with the
    // limits.
    std::array<double, 6> values = plugin->limits;
    if (plugin->CallLimits(info.MinMaxFunction, values)) {
        plugin->limits = values;
        plugin->RoundLimits();
        plugin->ComputeNodeCounts();
    }
    ShowProgress(progress, 100, 100, 0);
    return true;
}

bool CGeoidModel::ReadCoefficients(const GeoidProgress& progress)
{
    ShowProgress(progress, 0, 100, 0);
    return false;
}

bool CGeoidModel::ReadTin(const GeoidProgress& progress)
{
    ShowProgress(progress, 0, 100, 0);
    return false;
}

int CGeoidModel::WriteCoefficients(const double*, int, const GeoidProgress& progress)
{
    ShowProgress(progress, 0, 100, 0);
    return 0;
}

int CGeoidModel::WriteTin(const double*, int, const GeoidProgress& progress)
{
    ShowProgress(progress, 0, 100, 0);
    return 0;
}

bool CGeoidModel::LoadCoefficients(int) { return false; }

bool CGeoidModel::LoadTin(int format) { return OpenDataObject(tin, format); }

bool CGeoidModel::LoadGrid(int format)
{
    if (modelFile.empty())
        return false;
    if (grid && grid->name != modelFile)
        grid.reset();
    if (!grid) {
        grid = std::make_unique<CGeoidGrid>(modelFile);
        if (!grid->OpenModel()) {
            ReportError("Unable to open file: " + AbbreviatePath(modelFile));
            grid.reset();
            return false;
        }
    }
    CGeoidGrid& g = *grid;
    // Set on each load, because the object may be reused and an earlier load may have left another
    // value here.
    g.noValue = -999.0;
    if (factor != 0.0)
        g.scale = factor;
    g.offset = offset;
    const int f = format == -1 ? info.FileOption : format;
    if (f >= 0)
        g.format = f;

    // Dropping the grid makes IsValid false for the grid methods and lets the next load start with
    // a new object.
    auto fail = [this](const std::string& text) {
        ReportError(text);
        grid.reset();
        return false;
    };
    const std::string shortName = AbbreviatePath(modelFile);
    // These formats start with six floats, 24 bytes, and the values follow directly, hence the
    // data offset of 24. Format 10 has axis flag 0, the other two have 1.
    switch (g.format) {
    case 10:
    case 20:
    case 25: {
        float header[6];
        if (g.ReadAt(0, header, sizeof header) != static_cast<std::int64_t>(sizeof header))
            return fail("Unable to read from file: " + shortName);
        g.axisFlag = g.format == 10 ? 0 : 1;
        g.ApplyHeader(true, header);
        g.dataOffset = 24, g.storageOrder = 0, g.sampleType = 0;
        break;
    }
    case 13:
    case 17:
    case 19:
    case 28: {
        GeoidImportLayout layout;
        std::string error;
        // The header reader of the imports also serves here, so that these files can be queried
        // where they are, with their own offset, order, sample type and byte order.
        if (!ReadGeoidImportHeader(g, info, layout, error))
            return fail(error + " " + shortName);
        g.dataOffset = layout.dataOffset, g.axisFlag = 0, g.storageOrder = layout.storageOrder;
        g.sampleType = layout.sampleType, g.byteOrder = layout.byteOrder;
        if (layout.hasNoValue)
            g.noValue = layout.noValue;
        if (g.format == 28) {
            std::string lower = modelFile;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The whole path is searched, folder names included. A scale of 1 becomes -0.001; a
            // scale that is already -0.001 is left alone, so the conversion is not applied twice.
            if ((lower.find("vertcon") != std::string::npos || lower.find("vcn") != std::string::npos) &&
                g.scale != -0.001)
                g.scale *= -0.001;
            // Replaces the value taken from the layout above, so this line has to stay after it.
            g.noValue = -88.8888;
        }
        break;
    }
    default: break;
    }
    g.AllocateValues(false, 0.0, 0.0);
    // A header that promises more samples than the file holds is refused.
    static constexpr int kSizes[4] = {4, 8, 4, 2};
    // Bytes per sample by sample type, 4 for an unknown type. A million nodes of 4 bytes after a
    // 24-byte header need a file of 4000024 bytes. The node limit of 2^40 is tested first, which
    // keeps the product within 64 bits.
    const std::int64_t sample = g.sampleType >= 0 && g.sampleType <= 3 ? kSizes[g.sampleType] : 4;
    if (g.nodeCount > 0 &&
        (g.nodeCount > (std::int64_t(1) << 40) || g.dataOffset + g.nodeCount * sample > g.FileSize()))
        return fail("Unable to read from file: " + shortName);
    return true;
}

// --- height queries --------------------------------------------------------------------

double CGeoidModel::GetHeightOf(const double* c, int count)
{
    // Coordinates that were not given count as 0, and with a count of 0 the array is not read.
    return GetHeight(count > 0 ? c[0] : 0.0, count > 1 ? c[1] : 0.0, count > 2 ? c[2] : 0.0);
}

double CGeoidModel::GetHeight(double x, double y, double h)
{
    if (modelId < 0 || method < 0)
        return kModelMissing;
    switch (method) {
    // The offset serves as the fixed height: 47.5 with h = 0 gives 47.5, with h = 100 it gives
    // -52.5.
    case 0: lastResult = offset - h; break;
    case 1: lastResult = GetDllHeight(x, y, h); break;
    case 10:
    case 11: lastResult = GetGridHeight(x, y, h); break;
    case 30:
    case 31: lastResult = GetLineHeight(x, y, h); break;
    case 32: lastResult = GetTinHeight(x, y, h); break;
    default: break;
    }
    return lastResult;
}

bool CGeoidModel::ApplyLimits(double& x, double lo, double hi, double d) const
{
    // A point outside by less than a tenth of a step, or inside by less than a hundredth, moves
    // onto the edge. With lo = 50 and d = 0.1, 49.995 and 50.0005 both become 50, while 49.98 is
    // refused. A step of 0 moves nothing. The caller's coordinate itself is changed.
    if (x < lo) {
        if (lo - x < 0.1 * d)
            x = lo;
    } else if (x - lo < 0.01 * d) {
        x = lo;
    }
    if (x > hi) {
        if (x - hi < 0.1 * d)
            x = hi;
    } else if (hi - x < 0.01 * d) {
        x = hi;
    }
    if (x < lo || x > hi) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "Coordinate %lf out of limits [%lf, %lf]", x, lo, hi);
        ReportError(buffer);
        return false;
    }
    return true;
}

double CGeoidModel::GetDllHeight(double x, double y, double h)
{
    if (!plugin || !plugin->IsOpen()) {
        ReportError("Unable to calculate geoid height (DLL)");
        return kModelMissing;
    }
    // The limits are those of the catalogue entry, not those held by the plug-in object.
    if (!ApplyLimits(x, info.GridMin1, info.GridMax1, info.GridStep1) ||
        !ApplyLimits(y, info.GridMin2, info.GridMax2, info.GridStep2))
        return kModelMissing;
    return plugin->DllValue(x, y, h);
}

double CGeoidModel::GetGridHeight(double x, double y, double h)
{
    if (!grid || !grid->IsOpen()) {
        ReportError("Unable to interpolate geoid height");
        return kModelMissing;
    }
    const CGeoidGrid& g = *grid;
    if (!ApplyLimits(x, g.limits[0], g.limits[1], g.limits[2]))
        return kModelMissing;
    double hi2 = g.limits[4];
    bool wraps = false;
    if (g.IsGeographic()) {
        // Brings the longitude into the range of the grid first, since the seam test and the
        // limits below compare plain numbers.
        y = g.NormalizeLongitude(y, g.limits);
        // A global grid without its closing column: the column after the last is the first.
        if (g.limits[5] > 0.0 && std::abs(g.limits[4] + g.limits[5] - g.limits[3] - 360.0) < 0.5 * g.limits[5]) {
            if (y < g.limits[3])
                y += 360.0;
            // Matters for a longitude left exactly at the seam. On a grid from 0 to 359.75 with
            // step 0.25, 360 does not count as wrapping, but passes the limits because the upper
            // one is now 360.
            if (y > g.limits[4])
                hi2 = g.limits[4] + g.limits[5];
            // Every longitude lies inside such a grid: its seam is no edge to move a point onto.
            wraps = y >= g.limits[3] && y < g.limits[3] + 360.0;
        }
    }
    if (!wraps && !ApplyLimits(y, g.limits[3], hi2, g.limits[5]))
        return kModelMissing;
    // Method 11 interpolates over 4 by 4 nodes, method 10 bilinearly.
    return method == 11 ? g.InterpolateGrid4x4(x, y, h) : g.InterpolateGridBilinear(x, y, h);
}

double CGeoidModel::GetTinHeight(double x, double y, double h)
{
    if (!tin || !tin->IsOpen()) {
        ReportError("Unable to interpolate geoid height");
        return kModelMissing;
    }
    const double value = tin->InterpolateTin(x, y, h);
    if (value == kModelMissing) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "Position (%lf,%lf) not on DTM", x, y);
        ReportError(buffer);
    }
    return value;
}
