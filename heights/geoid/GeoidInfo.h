#pragma once
// CGeoidInfo: one entry of the geoid and height-level model catalogue, built for a
// model id from the built-in entries or the geodesy library's geoid model list, with
// the extents and layout of its model grid as far as the file header tells them.
//
// Ids: 0 no geoid, 1 manual offset, 2..998 library geoid models, 900 local geoid model,
// 1000 no level correction, 1001..1998 library level models, 1900 local level model.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "heights/geoid/GeoidFiles.h"

namespace Zel::geo2::wkt {
class geoid_model_info;
}

// What the catalogue reads of a library model (its grid-model parameters).
struct GeoidModelParameters {
    int code = 0;
    int interpolationCode = -1;  // 0 bilinear, 1 spline, 2 tin
    int formatCode = -1;         // the library's format numbers (0 lldlld .. 20 zgf)
    int unitCode = -1;           // 1 degrees, 2 seconds, 3 metres, 4 units
    std::string name;
    std::string areaName;
    std::string modelFile;
    std::string entryFile;  // the catalogue entry's own file; empty for the dataset's entries
    bool hasMask = false;
    double mask = 0.0;
    bool hasStDev = false;
    double stDev = 0.0;
    bool wgs84Ellipsoid = false;
    bool grs80Ellipsoid = false;
    // What the library's list does not carry: given (>= 0 or not empty) by a source that
    // knows them, they replace the catalogue's own codes (plug-ins and import sources).
    int calcOption = -1;
    int fileOption = -1;
    int dataOption = -1;
    int dataType = -1;
    int dataUnit = -1;
    int dataField = -1;
    std::string dataFile;
    std::string calcFunction;
    std::string minMaxFunction;
};

// The library's format number of a format name (any case); -1 when unknown.
int LibraryGeoidFormatCode(const std::string& name);
GeoidModelParameters GeoidModelParametersOf(const Zel::geo2::wkt::geoid_model_info& info);

// Where catalogue entries come from. The default source starts the geodesy library and
// lists its geoid models; `reread` makes the library read its model lists again.
using GeoidModelSource = std::function<std::vector<GeoidModelParameters>(bool reread)>;
void SetGeoidModelSource(GeoidModelSource source);  // an empty source restores the default
std::vector<GeoidModelParameters> GeoidModelSourceEntries(bool reread);

class CGeoidInfo {
public:
    CGeoidInfo() : CGeoidInfo(Defaults{}) {}
    explicit CGeoidInfo(int id) { Load(id); }
    explicit CGeoidInfo(const GeoidModelParameters& parameters)
    {
        Reset();
        AssignGridModelParameters(parameters);
    }
    CGeoidInfo(const CGeoidInfo& other) = default;
    CGeoidInfo& operator=(const CGeoidInfo& other) = default;

    void Reset();
    void Load(int id);
    bool IsId(int id) const { return this->id == id; }
    // False for ids below 0, 999 and above 1998; a named model file that does not exist
    // makes the entry invalid (status 3); otherwise whether the status is usable.
    bool IsModelFileUsable();
    // Locates `file` (see Interfaces of the catalogue); false leaves the unresolved name.
    bool ResolveModelFile(std::string& file, const GeoidModelFolders* folders) const;
    void AssignGridModelParameters(const GeoidModelParameters& p);
    // Reads the extents and layout codes from the model file's header. Errors are
    // returned as text in `error` (empty when none).
    bool ReadGridHeader(std::string* error = nullptr);
    void UpdateGridSize();

    std::int32_t status = 0;
    std::int32_t id = 0;
    std::int32_t CalcOption = 0;
    std::int32_t DataOption = 0;
    std::int32_t DataField = -1;
    std::int32_t DataUnit = -1;
    std::int32_t DataType = -1;
    std::int32_t DataDatum = 0;
    std::int32_t FileOption = 0;
    std::int32_t FileUnit = -1;
    std::int32_t FileType = -1;
    std::int32_t FileDatum = 0;
    std::string GeoidName;
    std::string DatumName;
    std::string ShortName;
    std::string GeoidData;
    std::string GeoidFile;
    std::string CalcFunction;
    std::string MinMaxFunction;
    std::string Download;
    std::string Property;
    std::string Reference;
    double Mask = -999.0;
    double Factor = 1.0;
    double Offset = 0.0;
    double StDev = 0.0;
    double GridMin1 = -90.0;
    double GridMax1 = 90.0;
    double GridStep1 = 0.0;
    double GridMin2 = -180.0;
    double GridMax2 = 180.0;
    double GridStep2 = 0.0;
    std::int32_t GridRows = -999;
    std::int32_t GridCols = -999;
    std::int32_t GridCount = -999;
    std::int32_t AxisFlag = 0;
    std::int32_t StorageOrder = 0;
    std::int32_t SampleType = 0;
    std::int32_t ByteOrderFlag = 0;

private:
    bool ReadPluginLimits(std::string* error);
    bool ReadBinaryHeader(int format, const std::vector<std::uint8_t>& head);
    struct Defaults {};
    explicit CGeoidInfo(Defaults);
};

bool IsBuiltInGeoidModelId(int id);
CGeoidInfo BuiltInGeoidInfo(int id);
// The StDev of the entry of an id, and the root of the sum of squares of a geoid and a level model.
double GetGeoidModelStDev(int id);
double GetCombinedGeoidModelStDev(int geoidId, int levelId);
std::string GetGeoidModelDatumName(int id);
std::string GetGeoidModelShortName(int id);
// The name of a model a template refers to that the catalogue does not hold (its entry
// missing or damaged); empty when the model is built in or held.
std::string UnheldGeoidModelName(int id);
