#include "heights/geoid/GeoidInfo.h"

#include "database/codesets/Conversions.h"
#include "foundation/geometry/NumericFunctions.h"
#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy/GeoTransform.h"
#include "heights/geoid/GeoidPlugins.h"
#include "heights/geoid/GeoidVocabulary.h"
#include "heights/geoid/GridFileHeaders.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

using Zel::Heights::GtxHeader;
using Zel::Heights::IfeHeader;
using Zel::Heights::LimitsHeader;
using Zel::Heights::NgaHeader;
using Zel::Heights::NgsHeader;
using Zel::Heights::NrcanHeader;
using Zel::Heights::SurferHeader;

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Only full paths count: a bare name is a file that was not found in the data folders.
bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && path[0] == '/' && std::filesystem::is_regular_file(path, ec);
}

int UnitCodeOf(const Zel::geo2::unit_of_measure& u)
{
    constexpr double kDegree = 0.017453292519943295;
    if (u.kind == Zel::geo2::unit_kind_angle) {
        if (std::abs(u.factor - kDegree / 3600.0) < 1e-15)
            return 2;
        return 1;
    }
    if (u.kind == Zel::geo2::unit_kind_length)
        return std::abs(u.factor - 1.0) < 1e-12 ? 3 : 4;
    return -1;
}

std::vector<GeoidModelParameters> LibraryEntries(bool reread)
{
    if (reread)
        RestartOrStartGeodesyLibrary();
    else
        EnsureGeodesyLibraryStarted();
    std::vector<GeoidModelParameters> out;
    for (const auto& entry : Zel::geo2::wkt::default_geoid_model_list().get_all())
        if (entry)
            out.push_back(GeoidModelParametersOf(*entry));
    return out;
}

struct SourceHolder {
    std::mutex lock;
    GeoidModelSource source;
};

SourceHolder& Source()
{
    static SourceHolder holder;
    return holder;
}

}  // namespace

int LibraryGeoidFormatCode(const std::string& name)
{
    static const char* const kNames[] = {"lldlld", "lllldd", "ife",     "ngs",    "nga",    "nrcan",   "ntv2",
                                         "dsbb",   "nadcon", "gtx",     "eednnd", "eenndd", "llhdata", "ausgeoid",
                                         "lldign", "dsaa",   "enhdata", "ostn02", "osgm02", "pro",     "zgf"};
    const std::string key = Lower(name);
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (key == kNames[i])
            return i;
    if (key == "zgfvom")
        return 20;
    return -1;
}

GeoidModelParameters GeoidModelParametersOf(const Zel::geo2::wkt::geoid_model_info& info)
{
    GeoidModelParameters p;
    p.code = Zel::geo2::id_to_code(info.zel_id);
    const std::string method = Lower(info.interpolation_method);
    p.interpolationCode = method == "bilinear" ? 0 : method == "spline" ? 1 : method == "tin" ? 2 : -1;
    p.formatCode = LibraryGeoidFormatCode(info.file_format);
    p.unitCode = UnitCodeOf(info.file_unit);
    p.name = info.name;
    p.areaName = info.area_name;
    p.modelFile = info.geoid_model_file;
    p.entryFile = info.source_file;
    p.hasMask = info.has_data_mask;
    p.mask = info.data_mask;
    p.hasStDev = info.has_transformation_accuracy;
    p.stDev = info.transformation_accuracy;
    if (const auto* spheroid = info.wkt.find("SPHEROID"); spheroid && spheroid->values.size() >= 3) {
        const Zel::geo2::datum_ellipsoid e(spheroid->values[0].text,
                                           std::strtod(spheroid->values[1].text.c_str(), nullptr),
                                           std::strtod(spheroid->values[2].text.c_str(), nullptr));
        p.wgs84Ellipsoid = e.is_wgs84(3, 0.0001);
        p.grs80Ellipsoid = !p.wgs84Ellipsoid && e.is_grs80(3, 0.0001);
    }
    return p;
}

void SetGeoidModelSource(GeoidModelSource source)
{
    std::lock_guard<std::mutex> guard(Source().lock);
    Source().source = std::move(source);
}

std::vector<GeoidModelParameters> GeoidModelSourceEntries(bool reread)
{
    GeoidModelSource source;
    {
        std::lock_guard<std::mutex> guard(Source().lock);
        source = Source().source;
    }
    return source ? source(reread) : LibraryEntries(reread);
}

bool IsBuiltInGeoidModelId(int id) { return id == 0 || id == 1 || id == 900 || id == 1000 || id == 1900; }

CGeoidInfo BuiltInGeoidInfo(int id)
{
    CGeoidInfo e;
    if (!IsBuiltInGeoidModelId(id))
        return e;
    e.id = id;
    switch (id) {
    case 0: break;
    case 1:
        e.DatumName = "Manual Height Offset";
        e.ShortName = "Manual Offset";
        e.StDev = 0.1;
        break;
    case 1000:
        e.GeoidName = "Vertical Datum";
        e.DatumName = "No Height Level Correction Applied";
        e.ShortName = "No Level Correction";
        break;
    case 900:
    case 1900:
        e.GeoidName = id == 900 ? "Local Geoid Height Model - ZGF Vertical Offset Model"
                                : "Local Height Level Model - ZGF Vertical Offset Model";
        e.DatumName =
            id == 900 ? "Geoid Height - ZGF Vertical Offset Model" : "Height Level - ZGF Vertical Offset Model";
        e.ShortName = "ZGF Vertical Offset Model";
        e.CalcOption = GeoidCodes::kMethodTin;
        e.FileOption = GeoidCodes::kFormatZgf;
        e.FileUnit = GeoidCodes::kUnitMeters;
        e.FileType = GeoidCodes::kTypeBinary;
        e.FileDatum = 0;
        e.StDev = 0.05;
        break;
    }
    return e;
}

void CGeoidInfo::Reset() { *this = CGeoidInfo(CGeoidInfo::Defaults{}); }

CGeoidInfo::CGeoidInfo(Defaults)
{
    GeoidName = "Datum Ellipsoid";
    DatumName = "Undefined or Horizontal Datum";
    ShortName = "Horizontal Datum";
    UpdateGridSize();
}

void CGeoidInfo::Load(int modelId)
{
    Reset();
    if (modelId < 0)
        return;
    id = modelId;
    if (IsBuiltInGeoidModelId(modelId)) {
        *this = BuiltInGeoidInfo(modelId);
        return;
    }
    for (const GeoidModelParameters& p : GeoidModelSourceEntries(false)) {
        if (p.code != modelId)
            continue;
        AssignGridModelParameters(p);
        ReadGridHeader();
        UpdateGridSize();
        return;
    }
    Reset();
}

bool CGeoidInfo::IsModelFileUsable()
{
    if (id < 0 || id == 999 || id > 1998)
        return false;
    const bool plugin = CalcOption == GeoidCodes::kMethodDll || (FileOption >= 1 && FileOption <= 3);
    if (!GeoidFile.empty() && (plugin ? GeoidPluginPath(GeoidFile).empty() : !FileExists(GeoidFile))) {
        status = GeoidCodes::kInvalid;
        return false;
    }
    return IsUsableStatus(status);
}

bool CGeoidInfo::ResolveModelFile(std::string& file, const GeoidModelFolders* folders) const
{
    if (file.empty())
        return false;
    if (!IsProjectModelMethod(CalcOption)) {
        file = LocateGeoidModelFileInDataFolders(GeoidFile, {});
        if (file.empty()) {
            file = GeoidFile;
            return false;
        }
        return true;
    }
    const std::string located = LocateGeoidModelFile(file, folders);
    if (located.empty())
        return false;
    file = located;
    return true;
}

void CGeoidInfo::AssignGridModelParameters(const GeoidModelParameters& p)
{
    if (IsBuiltInGeoidModelId(p.code)) {
        *this = BuiltInGeoidInfo(p.code);
        return;
    }
    status = GeoidCodes::kEnabled;
    id = p.code;
    CalcOption = p.interpolationCode == 1 ? 11 : p.interpolationCode == 2 ? 32 : 10;
    switch (p.formatCode) {
    case 0: FileOption = 10; break;
    case 1: FileOption = 11; break;
    case 2: FileOption = 12; break;
    case 3: FileOption = 13; break;
    case 4: FileOption = 16; break;
    case 5: FileOption = 17; break;
    case 7: FileOption = 19; break;
    case 9: FileOption = 28; break;
    case 10: FileOption = 20; break;
    case 11: FileOption = 21; break;
    case 20: FileOption = 42; break;
    default: FileOption = 10; break;
    }
    switch (p.unitCode) {
    case 2: FileUnit = 1; break;
    case 3: FileUnit = 2; break;
    case 4: FileUnit = 3; break;
    default: FileUnit = 0; break;
    }
    FileType = GeoidCodes::kTypeBinary;
    FileDatum = p.wgs84Ellipsoid ? GeoidCodes::kDatumWgs84 : p.grs80Ellipsoid ? GeoidCodes::kDatumGrs80 : 0;
    if (!p.name.empty()) {
        GeoidName = p.name;
        DatumName = p.name;
    }
    if (!p.modelFile.empty()) {
        ShortName = GeoidFileNameOfPath(p.modelFile, true);
        if (!p.areaName.empty())
            ShortName += " (" + p.areaName + ")";
        GeoidFile = LocateGeoidModelFileInDataFolders(p.modelFile, {});
    } else if (!p.name.empty()) {
        ShortName = p.name;
    }
    if (p.hasMask)
        Mask = p.mask;
    if (p.hasStDev)
        StDev = p.stDev;
    if (p.calcOption >= 0)
        CalcOption = p.calcOption;
    if (p.fileOption >= 0)
        FileOption = p.fileOption;
    if (p.dataOption >= 0)
        DataOption = p.dataOption;
    if (p.dataType >= 0)
        DataType = p.dataType;
    if (p.dataUnit >= 0)
        DataUnit = p.dataUnit;
    if (p.dataField >= 0)
        DataField = p.dataField;
    if (!p.dataFile.empty())
        GeoidData = p.dataFile;
    if (!p.calcFunction.empty())
        CalcFunction = p.calcFunction;
    if (!p.minMaxFunction.empty())
        MinMaxFunction = p.minMaxFunction;
}

bool CGeoidInfo::ReadGridHeader(std::string* error)
{
    if (error)
        error->clear();
    const int f = FileOption;
    if (f == 0)
        return true;
    if (GeoidFile.empty())
        return false;
    if (f >= 1 && f <= 3)
        return ReadPluginLimits(error);
    static constexpr int kKnown[] = {10, 11, 12, 13, 16, 17, 19, 20, 21, 25, 26, 28};
    if (std::find(std::begin(kKnown), std::end(kKnown), f) == std::end(kKnown))
        return false;

    std::ifstream in;
    if (GeoidFile[0] == '/')
        in.open(GeoidFile, std::ios::binary);
    if (!in.is_open()) {
        if (error)
            *error = "Unable to open file: " + AbbreviatePath(GeoidFile);
        return false;
    }
    std::vector<std::uint8_t> b(80);
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    b.resize(static_cast<std::size_t>(in.gcount()));
    return ReadBinaryHeader(f, b);
}

// Formats 1 to 3: the limits as the model's plug-in gives them.
bool CGeoidInfo::ReadPluginLimits(std::string* error)
{
    if (MinMaxFunction.empty())
        return false;
    std::array<double, 6> limits{GridMin1, GridMax1, GridStep1, GridMin2, GridMax2, GridStep2};
    std::string message;
    auto plugin = GeoidPlugin::Open(GeoidFile, {}, &message);
    if (!plugin) {
        if (error)
            *error = message;
        return false;
    }
    if (plugin->Limits(MinMaxFunction, limits)) {
        GridMin1 = limits[0], GridMax1 = limits[1], GridStep1 = limits[2];
        GridMin2 = limits[3], GridMax2 = limits[4], GridStep2 = limits[5];
    }
    AxisFlag = 0, StorageOrder = -1, SampleType = -1;
    return true;
}

// The binary formats: axes, storage, sample type and extent from the file's first bytes `b`
// (as many as it has, up to 80).
bool CGeoidInfo::ReadBinaryHeader(int f, const std::vector<std::uint8_t>& b)
{
    const Zel::Heights::HeaderBytes s(b);
    auto has = [&](std::size_t n) { return b.size() >= n; };

    switch (f) {
    case 10:
    case 11:
    case 20:
    case 21:
    case 25:
    case 26: {
        AxisFlag = (f == 10 || f == 11) ? 0 : 1, StorageOrder = 0, SampleType = 0;
        if (!has(LimitsHeader::kSize))
            return true;
        const bool natural = (f == 10 || f == 20 || f == 25);
        const double k = (f == 10 || f == 11) ? 1.0 / 3600.0 : 1.0;
        const LimitsHeader h = LimitsHeader::Read(s);
        double v[6];
        for (std::size_t i = 0; i < 6; ++i)
            v[i] = static_cast<double>(h.limits[i]) * k;
        GridMin1 = v[0], GridMax1 = v[1];
        if (natural)
            GridStep1 = v[2], GridMin2 = v[3], GridMax2 = v[4];
        else
            GridMin2 = v[2], GridMax2 = v[3], GridStep1 = v[4];
        GridStep2 = v[5];
        return true;
    }
    case 12:
        AxisFlag = 0, StorageOrder = 0, SampleType = 2;
        {
            if (!has(IfeHeader::kSize))
                return true;
            const IfeHeader h = IfeHeader::Read(s);
            GridMin1 = h.angles[0].Degrees(), GridMax1 = h.angles[1].Degrees(), GridMin2 = h.angles[2].Degrees();
            GridMax2 = h.angles[3].Degrees(), GridStep1 = h.angles[4].Degrees(), GridStep2 = h.angles[5].Degrees();
            return true;
        }
    case 13: {
        AxisFlag = 0, StorageOrder = 1, SampleType = 0;
        if (!has(NgsHeader::kSize))
            return false;
        const NgsHeader h = NgsHeader::Read(s);
        GridMin1 = h.south, GridMin2 = h.west;
        GridStep1 = h.latitudeStep, GridStep2 = h.longitudeStep;
        GridMax1 = GridMin1 + static_cast<double>(h.rows - 1LL) * GridStep1;
        GridMax2 = GridMin2 + static_cast<double>(h.columns - 1LL) * GridStep2;
        if (h.byteOrder != 1) {
            ByteOrderFlag = -1;
            return false;
        }
        return true;
    }
    case 16: {
        AxisFlag = 0, StorageOrder = 0, SampleType = 0;
        if (!has(NgaHeader::kSize))
            return false;
        const std::int32_t c = NgaHeader::Read(s).recordLength / 4;
        GridMin1 = -90.0, GridMax1 = 90.0, GridMin2 = 0.0, GridMax2 = 360.0;
        if (c != 8640 && c != 21600) {
            ByteOrderFlag = -1;
            return false;
        }
        GridStep1 = GridStep2 = 360.0 / c;
        return true;
    }
    case 17: {
        AxisFlag = 0, StorageOrder = 0, SampleType = 2;
        if (!has(NrcanHeader::kSize))
            return false;
        const NrcanHeader h = NrcanHeader::Read(s);
        GridMin1 = h.south / 3600.0, GridMax1 = h.north / 3600.0;
        GridMin2 = h.west / 3600.0, GridMax2 = h.east / 3600.0;
        GridStep1 = h.latitudeStep / 3600.0, GridStep2 = h.longitudeStep / 3600.0;
        const double factor = h.valuesPerMetre;
        if (h.valueBytes != 4)
            return false;
        Factor = factor == 0.0 ? 1.0 : 1.0 / factor;
        Mask = 9999.0 * Factor;
        return true;
    }
    case 19: {
        AxisFlag = 0, StorageOrder = 1, SampleType = 0;
        if (!has(SurferHeader::kSize))
            return false;
        const SurferHeader h = SurferHeader::Read(s);
        const std::int16_t nx = h.columns, ny = h.rows;
        GridMin2 = h.xMin, GridMax2 = h.xMax;
        if (nx >= 2)
            GridStep2 = (GridMax2 - GridMin2) / (nx - 1);
        GridMin1 = h.yMin, GridMax1 = h.yMax;
        if (ny >= 2)
            GridStep1 = (GridMax1 - GridMin1) / (ny - 1);
        return nx >= 2 && ny >= 2;
    }
    case 28: {
        AxisFlag = 0, StorageOrder = 1, SampleType = 0;
        if (!has(GtxHeader::kSize))
            return false;
        bool bigEndian = false;
        const GtxHeader h = GtxHeader::Read(s, bigEndian);
        if (bigEndian)
            ByteOrderFlag = -1;
        GridMin1 = h.south, GridMin2 = h.west;
        GridStep1 = h.latitudeStep, GridStep2 = h.longitudeStep;
        GridMax1 = GridMin1 + static_cast<double>(static_cast<std::uint32_t>(h.rows - 1U)) * GridStep1;
        GridMax2 = GridMin2 + static_cast<double>(static_cast<std::uint32_t>(h.columns - 1U)) * GridStep2;
        const std::string lower = Lower(GeoidFile);
        if ((lower.find("vertcon") != std::string::npos || lower.find("vcn") != std::string::npos) && Factor != -0.001)
            Factor *= -0.001;
        Mask = -88.8888;
        return true;
    }
    default: return false;
    }
}

void CGeoidInfo::UpdateGridSize()
{
    const double rows = (GridMax1 - GridMin1) / GridStep1, cols = (GridMax2 - GridMin2) / GridStep2;
    // Extents that give no sensible node count (not finite, or beyond 32 bits) count as none.
    if (GridStep1 > 0.0 && GridStep2 > 0.0 && std::isfinite(rows) && std::isfinite(cols) && std::abs(rows) < 1e9 &&
        std::abs(cols) < 1e9) {
        GridRows = RoundToInt(rows) + 1;
        GridCols = RoundToInt(cols) + 1;
        GridCount = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(static_cast<std::int64_t>(GridRows) * GridCols, INT32_MIN, INT32_MAX));
    } else {
        GridRows = GridCols = GridCount = -999;
    }
}

double GetGeoidModelStDev(int id) { return CGeoidInfo(id).StDev; }

double GetCombinedGeoidModelStDev(int geoidId, int levelId)
{
    const double g = GetGeoidModelStDev(std::max(geoidId, 0));
    const double l = GetGeoidModelStDev(std::max(levelId, 1000));
    return std::sqrt(g * g + l * l);
}

std::string GetGeoidModelDatumName(int id) { return CGeoidInfo(id).DatumName; }
std::string GetGeoidModelShortName(int id) { return CGeoidInfo(id).ShortName; }

std::string UnheldGeoidModelName(int id)
{
    if (id < 0 || IsBuiltInGeoidModelId(id))
        return {};
    const std::vector<GeoidModelParameters> entries = GeoidModelSourceEntries(false);
    if (std::any_of(entries.begin(), entries.end(), [&](const GeoidModelParameters& p) { return p.code == id; }))
        return {};
    return "Model " + std::to_string(id) + " (not in the geoid model catalogue)";
}
