/*
 * Holds the list of datum shifts and answers questions about a shift id. Load turns each line of
 * the catalogue file into an entry through ParseShift, which hands the optional published
 * parameters to ParseTail; a line with a problem goes to the error list instead. FindShiftInfo
 * looks through the entries first and, on a miss, may let AddFromLibrary append one made from the
 * built-in table, the prime meridians or the library's shift models. GetShiftIdAndMethod,
 * GetShiftCodes and GetShiftText all go through FindShiftInfo, so even a query for a text can make
 * the list grow.
 */
#include "geodesy/ShiftCatalogue.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "geodesy-lib/db/GeodeticRecords.h"
#include "geodesy-lib/definitions/Ellipsoid.h"
#include "geodesy-lib/definitions/PrimeMeridian.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/operations/grids/GridModelItem.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/FileLocation.h"
#include "geodesy/ShiftDataFiles.h"
#include "geodesy/CatalogueFolder.h"
#include "geodesy/CatalogueText.h"
#include "geodesy/ClassicCatalogueFiles.h"
#include "geodesy/ClassicFormulas.h"
#include "geodesy/ShiftMethods.h"

using namespace ClassicCatalogue;

// The order of a and b does not matter: an entry joining 7 and 23 accepts (7, 23) and (23, 7). It
// refuses (7, 7), because neither value is then the second spheroid. For an entry with 0 as a
// spheroid id, one of the arguments must be 0 too.
bool CShiftInfo::Matches(std::int32_t a, std::int32_t b, std::int32_t shiftId) const
{
    return (a == firstSpheroidId || b == firstSpheroidId) && (a == secondSpheroidId || b == secondSpheroidId) &&
           id == shiftId;
}

namespace {

struct BuiltIn {
    std::int32_t id, method, kind, count, first, second, projection;
    const char* file;
    const char* name;
    double value;
};

// Rows are looked up by id, not by method: 1, 101 and 201 all use method 1 and differ in name or
// value. The method 15 rows carry a projection type and a second spheroid of 0, the same split
// that ParseShift makes for lines of the file.
constexpr BuiltIn kBuiltIns[] = {
    {0, 0, 1, 7, 0, 0, 0, "", "Helmert 7-Parameter Transformation", 0.0},
    {1, 1, 1, 7, 7, 23, 0, "", "WGS84 to ED50 via ED87 (Interpolation)", 1.28},
    {51, 4, 1, 10, 2, 24, 0, "", "ETRS89 to RD (RDNAPTRANS 2000)", 0.01},
    {52, 5, 1, 10, 2, 24, 0, "", "ETRS89 to RD (RDNAPTRANS 2004)", 0.01},
    {53, 6, 1, 7, 1, 24, 0, "", "ETRS89 to OSGB36 Grid (OSTN02)", 0.1},
    {54, 7, 1, 7, 30, 24, 0, "", "ETRS89 to Irish Grid (OSi/OSNI)", 0.4},
    {55, 16, 1, 7, 1, 24, 0, "", "ETRS89 to OSGB36 Grid (OSTN15)", 0.1},
    {58, 8, 1, 10, 2, 24, 0, "", "ETRS89 to RD (RDNAPTRANS 2008)", 0.01},
    {59, 9, 1, 7, 2, 24, 0, "", "ETRS89 to RD (RDNAPTRANS 2018)", 0.01},
    {60, 20, 1, 7, 0, 0, 0, "", "Time-dependent Helmert Transformation", 0.0},
    {61, 11, 1, 3, 0, 0, 0, "", "Abridged Molodensky Transformation", 0.0},
    {100, 10, 1, 10, 0, 0, 0, "", "Molodensky 10-Parameter Transformation", 0.0},
    {101, 1, 1, 7, 7, 23, 0, "", "WGS84 to ED50 via ED87 (South of 62N)", 1.28},
    {157, 15, 2, 0, 7, 0, 6, "BD72LB72", "BD72/LB72 correctiegrid (Belgium)", 0.01},
    {158, 15, 2, 0, 2, 0, 14, "RDNAPTRANS", "RDNAPTRANS correctiegrid", 0.01},
    {159, 19, 1, 7, 2, 24, 0, "", "ETRS89 to Pseudo-RD (2018)", 0.01},
    {201, 1, 1, 7, 7, 23, 0, "", "WGS84 to ED50 via ED87 (OGP S&P 10)", 4.6},
};

constexpr double kDegreesPerRadian = 57.29577951308232;

std::string ShiftFileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Letter case counts here, and an unknown letter is no error: "a" gives kind 0 and the line is
// still accepted.
std::int32_t KindOf(const std::string& field)
{
    if (field == "A")
        return 1;
    if (field == "F")
        return 2;
    return 0;
}

// Returns the problem as text, empty on success; i is the index of the first optional field. On a
// failure some parameters may already be written, but hasParameters is still false and Load drops
// the entry.
std::string ParseTail(const Record& r, std::size_t i, CShiftInfo& s)
{
    // A missing tail and a blank first tail field both mean "no published parameters", which is a
    // success; fields behind that blank are not looked at.
    if (i >= r.fields.size() || Trim(r.fields[i]).empty())
        return {};
    // The tail is complete or wrong: code, convention and seven numbers make nine fields. In a
    // version 1 line i is 8 here, so exactly 17 fields are required.
    if (r.fields.size() != i + 9)
        return "the published parameters need an EPSG code, a convention and seven numbers";
    const auto code = ParseInt(r.fields[i]);
    if (!code || *code <= 0)
        return "the EPSG code is not a positive whole number";
    const std::string convention = Trim(r.fields[i + 1]);
    if (convention != "PV" && convention != "CF")
        return "the convention is neither PV nor CF";
    for (std::size_t k = 0; k < 7; ++k) {
        const auto v = ParseReal(r.fields[i + 2 + k]);
        if (!v || !std::isfinite(*v))
            return "parameter " + std::to_string(k + 1) + " is not a number";
        s.parameters[k] = *v;
    }
    s.epsgCode = *code;
    s.coordinateFrame = convention == "CF";
    // Set last, after every check has passed, since other code takes this flag as proof that the
    // code, the convention and all seven numbers are filled.
    s.hasParameters = true;
    return {};
}

// Reads the fields strictly from left to right, with i moving past each one, so the optional
// method field of newer versions shifts the later fields without separate index tables. Returns
// the problem text, or an empty string when s is complete.
std::string ParseShift(const Record& r, int version, CShiftInfo& s)
{
    if (version < 0)
        return "the file version is negative";
    // Version 0 lines lack the method field and so need one field less. This check also covers
    // every r.fields[i++] below, which has no bounds test of its own.
    const std::size_t mandatory = version > 0 ? 8 : 7;
    if (r.fields.size() < mandatory)
        return "a shift needs " + std::to_string(mandatory) + " fields";
    std::size_t i = 0;
    const auto id = ParseInt(r.fields[i++]);
    if (!id)
        return "the shift id is not a whole number";
    s.id = *id;
    s.kind = KindOf(Trim(r.fields[i++]));
    // In a version 0 file the method keeps its default of -1.
    if (version > 0) {
        const auto method = ParseInt(r.fields[i++]);
        if (!method)
            return "the method code is not a whole number";
        s.method = *method;
    }
    const auto first = ParseInt(r.fields[i++]);
    const auto second = ParseInt(r.fields[i++]);
    if (!first || !second)
        return "the spheroid ids are not whole numbers";
    s.firstSpheroidId = *first;
    // The field has two meanings, so the method must be known before it is stored. With method 15,
    // a 14 here becomes projection type 14 and the second spheroid is 0; with other methods it is
    // the spheroid id and the projection type is 0.
    if (IsCorrectionGridShiftMethod(s.method)) {
        s.projectionType = *second;
        s.secondSpheroidId = 0;
    } else {
        s.secondSpheroidId = *second;
        s.projectionType = 0;
    }
    s.file = Trim(r.fields[i++]);
    s.name = r.fields[i++];
    const auto value = ParseReal(r.fields[i++]);
    if (!value || !std::isfinite(*value))
        return "the value is not a number";
    s.value = *value;
    // Meridians reuse the value field for a longitude in packed form: 2.2014025 stands for 2
    // degrees 20 minutes 14.025 seconds, about 2.337229 degrees. Converting here keeps file
    // entries in the same unit as those of MakeMeridianShiftInfo.
    if (IsMeridianShiftId(s.id)) {
        s.value = PackedDmsToDegrees(s.value);
        s.parameterCount = 1;
    } else {
        s.parameterCount = GetShiftMethodParameterCount(s.method);
    }
    return ParseTail(r, i, s);
}

}  // namespace

// Traced for "DHDN to WGS 84 (2)": the closing bracket lets the text from the last " (" be cut,
// then the first " to " splits the rest into "DHDN" and "WGS 84". When the result is false, from
// and to are left as they were.
bool PublishedShiftDatums(const CShiftInfo& e, std::string& from, std::string& to)
{
    if (!e.hasParameters)
        return false;
    std::string name = Trim(e.name);
    if (!name.empty() && name.back() == ')')
        if (const auto open = name.rfind(" ("); open != std::string::npos)
            name = Trim(name.substr(0, open));
    const auto sep = name.find(" to ");
    // Both sides must hold text, so a name that starts with " to " or ends right after it is
    // refused.
    if (sep == std::string::npos || sep == 0 || sep + 4 >= name.size())
        return false;
    from = Trim(name.substr(0, sep));
    to = Trim(name.substr(sep + 4));
    return true;
}

std::string ShiftDisplayName(const CShiftInfo& e)
{
    if (!e.hasParameters || e.epsgCode <= 0)
        return e.name;
    return e.name + " (EPSG:" + std::to_string(e.epsgCode) + ")";
}

bool SameDatumName(const std::string& a, const std::string& b)
{
    // Letter by letter, blanks skipped and case aside; a name of blanks alone matches none.
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    std::size_t i = 0, j = 0;
    bool letters = false;
    for (;;) {
        // Blanks are skipped before the end test below, so trailing blanks cannot make two names
        // differ.
        while (i < a.size() && a[i] == ' ')
            ++i;
        while (j < b.size() && b[j] == ' ')
            ++j;
        // Once one name is used up, the other must be too, or "WGS 84" would equal "WGS 84
        // (G730)". The letters flag keeps two empty names from counting as the same datum.
        if (i == a.size() || j == b.size())
            return letters && i == a.size() && j == b.size();
        if (lower(a[i]) != lower(b[j]))
            return false;
        letters = true;
        ++i;
        ++j;
    }
}

// A code outside the meridian range gives a default entry, whose id is -1; callers can tell it by
// that.
CShiftInfo MakeMeridianShiftInfo(std::int32_t code)
{
    CShiftInfo s;
    if (!IsMeridianShiftId(code))
        return s;
    const Zel::geo2::datum_meridian meridian = Zel::geo2::datum_meridian::from_epsg_code(code);
    s.id = code;
    s.method = ShiftMethod::kMeridian;
    s.kind = 1;
    s.parameterCount = 1;
    s.firstSpheroidId = 0;
    s.secondSpheroidId = 0;
    s.projectionType = 0;
    s.name = meridian.name();
    // The library's longitude is in radians, while entries hold degrees.
    s.value = meridian.longitude * kDegreesPerRadian;
    return s;
}

// Meridian codes are not in the table and are answered first. An id found in neither place gives a
// default entry with id -1.
CShiftInfo MakeBuiltInShiftInfo(std::int32_t shiftId)
{
    if (IsMeridianShiftId(shiftId))
        return MakeMeridianShiftInfo(shiftId);
    CShiftInfo s;
    for (const BuiltIn& b : kBuiltIns) {
        if (b.id != shiftId)
            continue;
        s.id = b.id;
        s.method = b.method;
        s.kind = b.kind;
        s.parameterCount = b.count;
        s.firstSpheroidId = b.first;
        s.secondSpheroidId = b.second;
        s.projectionType = b.projection;
        s.file = b.file;
        s.name = b.name;
        s.value = b.value;
        break;
    }
    return s;
}

std::string CShiftList::DefaultPath() { return ClassicCatalogueFilePath(ClassicCatalogueFiles::kDatumShifts); }

// The old entries go first, even when the read then fails, so pointers from earlier lookups are
// invalid after this call. True means only that the file was read: lines may still have been left
// out, which Errors() shows.
bool CShiftList::Load(const std::string& path)
{
    RemoveAll();
    const Contents contents = ReadFile(path, ',', Header::FirstAfterComments);
    // A failure without an error text adds nothing to Errors(), so the return value has to be
    // checked as well.
    if (!contents.opened) {
        if (!contents.error.empty())
            m_errors.push_back(contents.error);
        return false;
    }
    for (const Record& r : contents.records) {
        CShiftInfo s;
        const std::string problem = ParseShift(r, contents.version, s);
        if (problem.empty())
            m_entries.push_back(std::move(s));
        else
            m_errors.push_back(LineError(ShiftFileNameOf(path), r.lineNumber, problem));
    }
    return true;
}

namespace {
std::atomic<int> g_source{1};
}  // namespace

int GetShiftCatalogueSource() { return g_source.load(); }

// With source 1 nothing is loaded or cleared here; the list fills up as FindShiftInfo is asked for
// ids.
bool CShiftList::Initialize()
{
    switch (GetShiftCatalogueSource()) {
    case 0: return Load();
    case 1: return !Zel::geo2::wkt::default_shift_model_list().empty();
    default: return false;
    }
}

// The first entry with the id wins, so a line of the file takes precedence over the built-in shift
// of the same id. Returned pointers stay valid while entries are appended, because a deque does
// not move its elements on push_back; a vector would break this. They end with RemoveAll or Load.
const CShiftInfo* CShiftList::FindShiftInfo(std::int32_t shiftId)
{
    for (const CShiftInfo& s : m_entries)
        if (s.id == shiftId)
            return &s;
    // Built-in shifts are known in every mode; the library's models in library mode.
    if (IsBuiltInShiftCode(shiftId) || IsMeridianShiftId(shiftId) || GetShiftCatalogueSource() == 1)
        return AddFromLibrary(shiftId);
    return nullptr;
}

// Appends without looking for an existing entry; FindShiftInfo does that search first, and a
// direct call for a listed id adds a second one.
const CShiftInfo* CShiftList::AddFromLibrary(std::int32_t shiftId)
{
    // Built-in shifts and meridians come before the library's models, so a model with the same
    // code cannot replace them.
    if (IsBuiltInShiftCode(shiftId) || IsMeridianShiftId(shiftId)) {
        m_entries.push_back(MakeBuiltInShiftInfo(shiftId));
        return &m_entries.back();
    }
    const Zel::geo2::wkt::model_id id = Zel::geo2::wkt::id_of_code(shiftId);
    const Zel::geo2::wkt::shift_model_entry model = Zel::geo2::wkt::default_shift_model_list().find(id);
    if (!model)
        return nullptr;
    CShiftInfo s;
    s.AssignFromModel(model->to_grid_model_parameters(), model->area_name);
    m_entries.push_back(std::move(s));
    return &m_entries.back();
}

// Id and method must fit in 16 bits; the -1 for an unknown shift survives the narrowing.
bool CShiftList::GetShiftCodes(std::int32_t shiftId, std::int16_t& id, std::int16_t& method)
{
    std::int32_t i = -1, m = -1;
    const bool found = GetShiftIdAndMethod(shiftId, i, m);
    id = static_cast<std::int16_t>(i);
    method = static_cast<std::int16_t>(m);
    return found;
}

void CShiftInfo::AssignFromModel(const Zel::geo2::grid_model_parameters& model, const std::string& areaName)
{
    const std::int32_t code = model.get_model_code();
    // For these codes the whole entry is replaced by the built-in one and nothing else is taken
    // from the model.
    if (IsMeridianShiftId(code) || IsBuiltInShiftCode(code)) {
        *this = MakeBuiltInShiftInfo(code);
        return;
    }
    const std::string file = model.get_geoid_model_file();
    id = code;
    method = Zel::geo2::db::to_datum_shift_method(model.method_authority().code(), file);
    kind = file.empty() ? 1 : 2;
    parameterCount = GetShiftMethodParameterCount(method);
    // Reads the method member, so method has to be set before the first call. An ellipsoid without
    // a positive axis or with a negative flattening counts as none and gives 0.
    const auto spheroidOf = [this](const Zel::geo2::datum_ellipsoid& e) -> std::int32_t {
        if (!(e.semi_major_axis > 0.0 && e.flattening >= 0.0))
            return 0;
        // GRS80 and WGS84 share their semi-major axis and differ very little in flattening, so
        // both are tested with tight tolerances before the general search. With the HARN method
        // the answer is 24 whatever the ellipsoid's size.
        if (method == ShiftMethod::kHarn || e.is_grs80(3, 0.0001))
            return 24;
        if (e.is_wgs84(3, 0.0001))
            return 23;
        return GetSpheroidIdForEllipsoid(e);
    };
    firstSpheroidId = spheroidOf(model.ellipsoid);
    secondSpheroidId = method == ShiftMethod::kHarn ? 0 : spheroidOf(model.second_ellipsoid);
    projectionType = 0;
    // The local file hides the member of that name, hence this->file. The name below is built from
    // the model's own file name, not from the located path.
    this->file = file.empty() ? std::string() : LocateShiftFileInDataFolders(file);
    name = model.name();
    // An unnamed model is called after its file: "grid.gsb" with the area "Texas" becomes "grid
    // (Texas)".
    if (name.empty() && !file.empty()) {
        name = FileNameOfPath(file, true);
        if (!areaName.empty())
            name += " (" + areaName + ")";
    }
    value = model.has_parameter(26) ? model.get_parameter26_value() : 0.0;
}

// The authority code is tried before the axes, as the more exact key. The spheroid list is loaded
// anew on each call, which matters when many models are converted.
std::int32_t GetSpheroidIdForEllipsoid(const Zel::geo2::datum_ellipsoid& ellipsoid)
{
    CSpheroidList spheroids;
    spheroids.Load();
    if (const CSpheroidInfo* s = spheroids.FindById(ellipsoid.get_authority().code()))
        return s->id;
    // The search by axes takes the inverse flattening, about 298.257 for a flattening of
    // 0.00335281. A sphere has flattening 0 and is passed as 0 to avoid the division.
    const double invf = ellipsoid.flattening != 0.0 ? 1.0 / ellipsoid.flattening : 0.0;
    if (const CSpheroidInfo* s = spheroids.FindByAxes(ellipsoid.semi_major_axis, invf))
        return s->id;
    return -1;
}

// Both outputs are written on every path, so callers need not set them beforehand.
bool CShiftList::GetShiftIdAndMethod(std::int32_t shiftId, std::int32_t& id, std::int32_t& method)
{
    const CShiftInfo* s = FindShiftInfo(shiftId);
    id = s ? s->id : -1;
    method = s ? s->method : -1;
    return s != nullptr;
}

std::string GetShiftText(CShiftList& shifts, std::int32_t shiftId, std::int32_t method, bool nameWanted)
{
    // A meridian is shown by its own name even when only the method was wanted. An unknown id
    // gives an empty text here, not the method's name.
    if (IsMeridianShiftMethod(method) || nameWanted) {
        const CShiftInfo* s = shifts.FindShiftInfo(shiftId);
        return s ? ShiftDisplayName(*s) : std::string();
    }
    // A published transformation goes by its own name and code, not by its method's.
    if (shiftId > 0 && IsCommonShiftMethod(method))
        if (const CShiftInfo* s = shifts.FindShiftInfo(shiftId); s && s->hasParameters)
            return ShiftDisplayName(*s);
    // Reached for ids of 0 or less, for methods that are not common ones and for entries without
    // published parameters.
    return GetShiftMethodShortName(method);
}
