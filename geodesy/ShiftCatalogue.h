#pragma once
// The datum-shift catalogue: one entry per shift id with its method, the two
// spheroids it joins, its file and its name.
//
// "DATUMSHIFTS.DAT" is a text file, one shift a line, fields separated by ",":
//   "#..." lines may stand before the header; the header "V1" (version 1) follows;
//   after it "#..." and empty lines are skipped
//   id, kind, method, first spheroid, second spheroid, file, name, value
//       [, EPSG code, convention, tX, tY, tZ, rX, rY, rZ, scale]
// kind "A" (parameters) or "F" (file); spheroid ids are those of SPHEROID.DAT
// (0: none); for method 15 (correction grid) the fifth field is the projection
// type that the grid corrects. value: the accuracy in metres; for the prime
// meridians 8901 to 8920 the longitude written as DDD.MMSSssss. Version 0
// files have no method field. The optional tail gives the published
// parameters of the EPSG transformation of that code: convention "PV"
// (position vector) or "CF" (coordinate frame), translations in metres,
// rotations in arc-seconds, scale difference in parts per million.
// A line whose fields are not as above is left out and named, with its file
// and line, in Errors().
//
// Ids that the file does not list are answered from the built-in shifts
// (`MakeBuiltInShiftInfo`) and the EPSG prime meridians 8901 to 8920.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Zel::geo2 {
class grid_model_parameters;
class datum_ellipsoid;
}  // namespace Zel::geo2

struct CShiftInfo {
    std::int32_t id = -1;
    std::int32_t method = -1;
    std::int32_t kind = -1;  // 1 parameters ("A"), 2 file ("F"), 0 other
    std::int32_t parameterCount = 0;
    std::int32_t firstSpheroidId = -1;
    std::int32_t secondSpheroidId = -1;
    std::int32_t projectionType = -1;  // correction grids only, else 0
    std::string file;
    std::string name;
    double value = 0.0;  // accuracy in metres; a prime meridian's longitude in degrees

    // The published parameters (shipped catalogue only).
    bool hasParameters = false;
    std::int32_t epsgCode = 0;
    bool coordinateFrame = false;
    // tX, tY, tZ (m), rX, rY, rZ (arc-seconds), scale (ppm).
    std::array<double, 7> parameters{};

    // The entry of a shift model of the geodesy library's shift model list
    // (its model code, method, spheroids, located file, name and accuracy).
    void AssignFromModel(const Zel::geo2::grid_model_parameters& model, const std::string& areaName);

    // One of a, b is the first spheroid, one of them the second, and the id is `shiftId`.
    bool Matches(std::int32_t a, std::int32_t b, std::int32_t shiftId) const;
};

// The datums a published transformation joins, from its EPSG name "A to B (n)";
// false for an entry without published parameters or of another name.
bool PublishedShiftDatums(const CShiftInfo& entry, std::string& from, std::string& to);
// The name a list shows: a published transformation's with its EPSG code
// ("DHDN to WGS 84 (2) (EPSG:1777)"), else the catalogue name.
std::string ShiftDisplayName(const CShiftInfo& entry);
// Datum names compared without letter case and blanks ("WGS 84" is "WGS84").
bool SameDatumName(const std::string& a, const std::string& b);

// The built-in entry of a shift id (defaults for ids that are not built in).
CShiftInfo MakeBuiltInShiftInfo(std::int32_t shiftId);
// The prime-meridian entry of an EPSG prime meridian code 8901 to 8920.
CShiftInfo MakeMeridianShiftInfo(std::int32_t code);

// Where catalogues are filled from: 1 (at start) the geodesy library's shift
// model list with the built-in shifts, 0 the catalogue file, else nothing.
int GetShiftCatalogueSource();

class CShiftList {
public:
    static std::string DefaultPath();
    // Empties the list and reads `path`; false when the file is missing or cannot be read.
    // One that is there but cannot be read is named with the cause in Errors().
    bool Load(const std::string& path = DefaultPath());
    // The entry of the id: from the file, else built in (kept in the list); null when unknown.
    const CShiftInfo* FindShiftInfo(std::int32_t shiftId);
    // Id and method of an entry; -1 and -1 and false when unknown.
    bool GetShiftIdAndMethod(std::int32_t shiftId, std::int32_t& id, std::int32_t& method);
    bool GetShiftCodes(std::int32_t shiftId, std::int16_t& id, std::int16_t& method);
    // Source 0: Load; source 1: true when the library's shift model list has
    // entries (entries are added as they are asked for); else false.
    bool Initialize();
    // A built-in shift, else the library's shift model of that id, appended;
    // null when neither knows it.
    const CShiftInfo* AddFromLibrary(std::int32_t shiftId);

    const std::deque<CShiftInfo>& Entries() const { return m_entries; }
    const std::vector<std::string>& Errors() const { return m_errors; }
    void RemoveAll()
    {
        m_entries.clear();
        m_errors.clear();
    }

private:
    std::deque<CShiftInfo> m_entries;
    std::vector<std::string> m_errors;
};

// The catalogue's name of a shift when the method is a meridian or `nameWanted`
// is set, else the method's short name.
std::string GetShiftText(CShiftList& shifts, std::int32_t shiftId, std::int32_t method, bool nameWanted);

// The spheroid of the shipped catalogue with the ellipsoid's code, else with
// its axes; -1 when none.
std::int32_t GetSpheroidIdForEllipsoid(const Zel::geo2::datum_ellipsoid& ellipsoid);
