#pragma once
// CGeoidLine: the data of a line model of geoid heights. A corridor of up to three survey
// lines and the geoid points between them, kept in a terrain-model project: the points of the
// layer "GEOIDPOINTS" are triangulated into a terrain model on which heights are interpolated.
// Imports build their project as "CONVERT.PRO" in a private work folder of the object (never
// the current folder); the folder goes with the project.
#include <memory>
#include <string>

#include "heights/geoid/GeoidData.h"
#include "heights/lines/GeoidLines.h"

namespace Zel::terrain {
class CTMProjectFile;
struct TMRecordInfo;
struct TMSegment;
}  // namespace Zel::terrain

inline constexpr const char* kConversionProjectName = "CONVERT.PRO";

class CGeoidLine : public CGeoidFile, public GeoidLineProject {
public:
    explicit CGeoidLine(std::string fileName);
    ~CGeoidLine() override;

    // The model file as a text source (imports).
    bool OpenSource(bool text) override;
    // Closes the text source; the project stays.
    void CloseSource() { CGeoidFile::Abort(); }
    // True when a project is open; otherwise the conversion project is created.
    bool OpenTarget(bool text) override;
    // Reads the model file as a line project and orders its lines.
    bool OpenModel() override;
    void Abort() override;
    void Close() override;
    // A project with a geoid-point layer.
    bool IsOpen() const override { return project != nullptr && geoidLayer > 0; }

    bool ResetLineProject();
    bool CreateConversionProject();
    bool ReadLineProject(const std::string& file, bool report);
    bool AllocateDefaultLines(int n) { return lineSet.AllocateDefaultLines(n); }
    bool SwapLines(std::size_t i, std::size_t j) { return lineSet.SwapLines(i, j); }
    bool HasLines() const { return lineSet.HasLines(); }
    bool OrderLines() { return lineSet.OrderLines(); }
    std::int32_t CountLineObjects(std::int32_t layer);
    bool SaveLineProject(const std::string& file, bool report);
    bool LinkLineDtm(int dtmLayerFlag, double maxAngleDegrees, double maxDistance, bool force);
    // The terrain model's height at (x, y); -999 when there is none.
    double LineHeight(double x, double y);

    bool NewLineFromSegment(Zel::terrain::TMRecordInfo& info, const Zel::terrain::TMSegment& s);
    bool AppendSegmentPoint(Zel::terrain::TMRecordInfo& info, Zel::terrain::TMSegment& s, int end);
    std::int32_t KindLayer(int kind) const;
    static std::int32_t KindColour(int kind) { return LineKindColour(kind); }

    // Each survey line as a SET on the lines layer.
    void StoreLinesInProject();
    // The closed outline round the corridor on the geoid-point layer; the DTM slot receives
    // its first point number.
    void BuildLineOutline(int distance, int extension);

    // GeoidLineProject: the SETs of imports and of the line model.
    int NewSet(const std::string& name, int kind, const GeoidLinePoint& start, const GeoidLinePoint& end,
               const std::string& comment, std::int32_t value) override;
    bool AppendPoint(int set, const GeoidLinePoint& point) override;
    bool CloseSet(int set) override;

    Zel::terrain::CTMProjectFile* Project() { return project.get(); }
    const std::string& WorkFolder() const { return m_workFolder; }

    std::int32_t dtmSlot = -1;
    std::int32_t linesLayer = -1;
    std::int32_t geoidLayer = -1;
    std::unique_ptr<Zel::terrain::CTMProjectFile> project;
    GeoidLineSet lineSet;

private:
    void FreeLines();
    void RemoveWorkFolder();
    std::string m_workFolder;
};
