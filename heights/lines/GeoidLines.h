#pragma once
// Line models of geoid heights: the corridor of up to three survey lines ("Left / Right",
// "Center Line ", "Right / Left") with their sections, the cross lines of geoid points an
// import makes, the line file formats (30 text points, 33 "geoid" files, 34 SZ records),
// the ordering of loaded lines and the centre line built between two.
//
// The cross lines go to a terrain-model project through GeoidLineProject; the project and
// its DTM belong to the terrain-model engine.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// 30 "txt"/"dat", 31 "pro", 32 "zel", 33 "geoid", 34 "sz", 35 "csv"; -1 otherwise.
int LineFormatFromExtension(const std::string& name);

struct GeoidLineSection {
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    double radius = 0;
    double kp1 = 0, kp2 = 0;
    double value1 = 0, value2 = 0;
};

class GeoidSurveyLine {
public:
    void Reset();
    // Appends a point: the first one starts the line, every further one ends a section.
    void AddPoint(double x, double y, double z, double kp, double value1, double value2);
    void RemoveSections(std::size_t index, std::size_t count);
    // The average of a section's start and end.
    std::array<double, 2> SectionMidpoint(std::size_t index) const;
    bool HasSections() const { return !sections.empty(); }

    std::string sourceName;
    std::string name;
    int kind = 2;
    int handle = -1;
    int colour = 0;
    std::vector<GeoidLineSection> sections;

private:
    bool m_started = false;
    GeoidLineSection m_pending;
};

// One end of a parsed point record: x, y, z, KP and a fifth value.
struct GeoidLinePoint {
    double x = 0, y = 0, z = 0, kp = 0, value = 0;
};

// Object kinds of a line model: 0 left, 1 centre, 2 right line (layer "SURVEYLINES"),
// 4 geoid point (cross line) and 5 geoid-point outline (layer "GEOIDPOINTS").
int LineKindColour(int kind);
// True for the kinds on the lines layer, false for those on the geoid-point layer.
bool IsSurveyLineKind(int kind);

// Where the line model's SETs go (a terrain-model project).
class GeoidLineProject {
public:
    virtual ~GeoidLineProject() = default;
    // A two-point SET of the kind (its layer and colour follow from the kind); its handle, or
    // -1 when none was made. Cross lines carry the comment and value of their records.
    virtual int NewSet(const std::string& name, int kind, const GeoidLinePoint& start, const GeoidLinePoint& end,
                       const std::string& comment, std::int32_t value) = 0;
    virtual bool AppendPoint(int set, const GeoidLinePoint& point) = 0;
    virtual bool CloseSet(int set) = 0;
};

// Counts of an import for its summary.
struct GeoidLineCounts {
    int points = 0;
    int sets = 0;
    int lines = 0;
};

class GeoidLineSet {
public:
    // Three lines; with n = 1 only line 0, the centre line, is set up.
    bool AllocateDefaultLines(int n);
    bool SwapLines(std::size_t i, std::size_t j);
    bool HasLines() const;
    bool OrderLines();
    void BuildCenterLine();

    // Parses the text lines of a line file of format 30, 33 or 34 into the survey lines and
    // the cross lines of `project`. False for other formats.
    bool Import(int format, const std::function<bool(std::string&)>& nextLine, GeoidLineProject& project,
                GeoidLineCounts& counts);

    // Each survey line as a SET named "<file> - <line>" on the lines layer.
    void StoreLinesInProject(GeoidLineProject& project, const std::string& fileName) const;
    // The closed outline SET round the corridor (at least three lines), `distance` outside the
    // outer lines and `extension` beyond their ends; its handle, or -1.
    int BuildLineOutline(GeoidLineProject& project, const std::string& fileName, double distance,
                         double extension) const;

    int lineCount = 0;
    std::vector<GeoidSurveyLine> lines;
};

// The name "KP %.3lf" of a cross line, cut to 80 characters.
std::string CrossLineName(double kp);
