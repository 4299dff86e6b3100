#include "heights/geoid/GeoidVocabulary.h"

#include <algorithm>
#include <cctype>
#include <span>

namespace {

struct Entry {
    int code;
    std::string_view keyword;
    std::string_view text;
};

constexpr Entry kStatus[] = {
    {0, "fixed", "Fixed"}, {1, "enabled", "Enabled"}, {2, "disabled", "Disabled"}, {3, "invalid", "Invalid"}};

constexpr Entry kMethods[] = {
    {0, "manual", "manual geoid height value"},       {1, "dll", "(internal or external) DLL"},
    {10, "bilinear", "linear interpolation in grid"}, {11, "spline", "spline interpolation in grid"},
    {12, "potent", "potential coefficient model"},    {13, "clenqt", "potential coefficient function"},
    {30, "line", "linear interpolation lines"},       {31, "pro", "VuvuvEzuza project support"},
    {32, "tin", "triangulated irregular network"},
};

constexpr std::string_view kManualText = "manual geoid height value";

constexpr Entry kFormats[] = {
    {0, "manual", kManualText},
    {1, "geodll", "(internal or external) DLL based on geographicals"},
    {2, "griddll", "(internal or external) DLL based on grid coordinates"},
    {3, "linedll", "(internal or external) DLL based on grid coordinates"},
    {10, "lldlld", "min lat, max lat, del lat, min lon, max lon, del lon"},
    {11, "lllldd", "min lat, max lat, min lon, max lon, del lat, del lon"},
    {12, "ife", "binary (Institut fuer Erdmessung, Hannover, Germany)"},
    {13, "ngs", "binary (National Geodetic Survey, Silver Spring, MD, USA)"},
    {14, "llh", "ASCII lat lon height per line without min max information"},
    {15, "ausgeoid", "ASCII height lat lon (AUSGeoid format, Geoscience Australia)"},
    {16, "nga", "binary (National Geospatial-Intelligence Agency (GEOINT), USA)"},
    {17, "nrcan", "binary (Natural Resources Canada, Ottawa, Ontario, Canada)"},
    {18, "ign", "ASCII height precision with min max information (IGN, France)"},
    {19, "dsbb", "binary Surfer grid file (Golden Software, Golden, CO, USA)"},
    {20, "eednnd", "min east, max east, del east, min north, max north, del north"},
    {21, "eenndd", "min east, max east, min north, max north, del east, del north"},
    {22, "enh", "ASCII east north height per line without min max information"},
    {23, "OSTN02", "ASCII east north height (OSTNO2 format, Ordnance Survey UK)"},
    {24, "OSGM02", "ASCII east north height (OSGMO2 format, Ordnance Survey UK)"},
    {25, "xxdyyd", "min x, max x, del x, min y, max y, del y (local grid)"},
    {26, "xxyydd", "min x, max x, min y, max y, del x, del y (local grid)"},
    {27, "nvt2", "binary (Natural Resources Canada, Ottawa, Ontario, Canada)"},
    {28, "gtx", "binary GTX grid (NOAA vertical datum transformation)"},
    {30, "line", "survey line coordinates from ASCII east north height"},
    {31, "pro", "survey line coordinates from VuvuvEzuza project file"},
    {32, "zel", "survey line coordinates from serialized archive file"},
    {33, "simrad", "survey line coordinates (Kongsberg Simrad, Germany)"},
    {34, "sz", "survey line coordinates (SZ Dateien, Germany)"},
    {35, "csv", "survey line coordinates (BMVIT, Austria, Profil2000)"},
    {40, "tin", "TIN triangle mesh from ASCII east north height"},
    {41, "pro", "TIN triangle mesh from VuvuvEzuza project file"},
    {42, "zgfvom", "TIN triangle mesh from ZEL Velmo graphics file"},
};

constexpr Entry kUnits[] = {{0, "degrees", "latitude longitude in degrees"},
                            {1, "seconds", "latitude longitude in seconds"},
                            {2, "meters", "eastings northings in meters"},
                            {3, "units", "eastings northings in units"}};

constexpr Entry kFileTypes[] = {{0x8000, "binary", "Binary Data"}, {0x4000, "text", "ASCII Text"}};

constexpr Entry kDatums[] = {{0, "", "Survey Datum"}, {-2, "WGS84", "WGS84 Datum"}, {-3, "GRS80", "GRS80 Datum"}};

GeoidCodeText Find(std::span<const Entry> table, int code)
{
    for (const Entry& e : table)
        if (e.code == code)
            return {e.keyword, e.text};
    return {};
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int Parse(std::span<const Entry> table, const std::string& keyword)
{
    for (const Entry& e : table)
        if (EqualNoCase(e.keyword, keyword))
            return e.code;
    return -1;
}

}  // namespace

GeoidCodeText GeoidMethodText(int code) { return Find(kMethods, code); }
GeoidCodeText GeoidFormatText(int code) { return Find(kFormats, code); }
GeoidCodeText GeoidDatumText(int code) { return Find(kDatums, code); }

int ParseGeoidStatus(std::string keyword) { return Parse(kStatus, keyword); }
int ParseGeoidMethod(std::string keyword) { return Parse(kMethods, keyword); }
int ParseGeoidFormat(std::string keyword) { return Parse(kFormats, keyword); }
int ParseGeoidUnit(std::string keyword) { return Parse(kUnits, keyword); }
int ParseGeoidFileType(std::string keyword) { return Parse(kFileTypes, keyword); }
int ParseGeoidDatum(std::string keyword) { return Parse(kDatums, keyword); }

bool IsFixedStatus(int status) { return status == 0; }
bool IsUsableStatus(int status) { return status == 0 || status == 1; }
bool IsGeographicGridFormat(int f) { return f == 0 || f == 1 || (f >= 10 && f <= 19) || f == 27 || f == 28; }
bool IsProjectedGridFormat(int f) { return f == 2 || (f >= 20 && f <= 26); }
bool IsLineFormat(int f) { return f == 3 || (f >= 30 && f <= 35); }
bool IsTinFormat(int f) { return f >= 40 && f <= 42; }
bool IsProjectModelMethod(int m) { return m == 31 || m == 32; }

std::string GeoidFileExtension(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    std::string ext(name.substr(dot + 1));
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool IsProjectFileName(std::string_view fileName) { return !fileName.empty() && GeoidFileExtension(fileName) == "pro"; }

bool IsWgs84FileDatum(int datum, bool strict) { return datum == -2 || (!strict && datum == -3); }
bool IsContinentalFileDatum(int datum, bool strict) { return datum == -3 || (!strict && datum == -2); }
