#pragma once
// CProfil2000: imports river survey data (semicolon-separated text with German column
// names) into layers of an open project: single points, two-point cross-section profiles and
// routes, named and commented from the data, with KP values from the river km. In geoid-model
// mode it also collects the cross-sections, widened at both ends, and on destruction builds an
// outline around them, left, centre and right lines, and links the terrain model of the area.
#include "terrain/TMProjectFile.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class ISettingsProvider;

namespace Zel::terrain {

enum ProfileFieldCode : int {
    kFieldDate = 1,
    kFieldName = 2,
    kFieldRiverKm = 3,
    kFieldEasting = 4,
    kFieldNorthing = 5,
    kFieldDepth = 6,
    kFieldSection = 7,
    kFieldHeight = 8,
    kFieldLowWater = 9,
    kFieldStation = 10,
    kFieldBank = 11,
    kFieldCode = 12,
    kFieldType = 13,
};

struct ProfileRecord {
    std::string date;  // at most 10 characters
    std::string name;  // at most 80
    double riverKm = 0, easting = 0, northing = 0, depth = 0;
    std::string section;  // at most 80
    double height = 0, lowWater = 0, station = 0;
    std::int32_t bank = 0, code = 0, type = -1;
};

class CProfil2000 {
public:
    struct CSection {
        double startX = 0, startY = 0, startZ = 0;
        double endX = 0, endY = 0, endZ = 0;
        double dx = 0, dy = 0;
    };

    // Settings come from `settings` when given, else from the program's settings key
    // "<program>\Settings\Profil2000"; values missing there are written with their defaults.
    CProfil2000(CTMProjectFile* project, bool geoidModelMode, ISettingsProvider* settings = nullptr);
    virtual ~CProfil2000();
    CProfil2000(const CProfil2000&) = delete;
    CProfil2000& operator=(const CProfil2000&) = delete;

    bool ProcessLine(const std::string& line);
    void Reset();
    void CountRecord(int kind);

    std::map<std::int32_t, std::int32_t> columns;
    std::string sourceFile;
    std::array<std::int32_t, 6> counters{};
    CTMProjectFile* project = nullptr;
    std::int32_t pointsLayer = -1, linesLayer = -1, routesLayer = -1, geoidPointsLayer = -1, surveyLinesLayer = -1;
    std::string pointsLayerName = "EINZELPUNKTE", linesLayerName = "PROFILLINIEN", routesLayerName = "FAHRRINNEN";
    bool geoidModelMode = false;
    std::vector<CSection> sections;
    std::int32_t linkAcross = 10, linkAlong = 10, linkAngle = 160, linkDist = 1000;

    // The outline of the collected sections (for tests and the geoid-model lines).
    std::vector<std::array<double, 3>> AreaOutline() const;

private:
    void ProcessRecord(const ProfileRecord& r);
    void BuildGeoidModelLines();
    void ReadSettings(ISettingsProvider& settings);
    int NewLine(const std::vector<std::array<double, 3>>& points, const std::string& name, int layer, int colour,
                const std::string& comment);

    // The line being collected: per importer, begun by a type 2 record.
    std::vector<double> m_x, m_y, m_z, m_km;
    ProfileRecord m_first;
};

// Splits a prepared line at every semicolon, empty fields included.
std::vector<std::string> SplitProfileLine(const std::string& line);

}  // namespace Zel::terrain
