/*
 * Holds up to three survey lines and a terrain-model project, and answers heights from the terrain
 * model linked to the project's geoid-point layer. A project comes either from ReadLineProject,
 * which opens an existing file, or from CreateConversionProject, which makes an empty one in a
 * temporary folder that this object owns. Sets are then added through NewSet, AppendPoint and
 * CloseSet, and LinkLineDtm must succeed before LineHeight can return a height. The layer indices
 * and the DTM slot belong to the current project, with -1 for none; ResetLineProject clears them
 * together with the project and its folder.
 */
#include "heights/lines/GeoidLine.h"

#include "foundation/text/Log.h"
#include "heights/geoid/GeoidFiles.h"
#include "terrain/TMProjectFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <strings.h>
#include <system_error>
#include <vector>

using Zel::terrain::CTMProjectFile;
using Zel::terrain::TMLayerInfo;
using Zel::terrain::TMLineSummary;
using Zel::terrain::TMRecordInfo;
using Zel::terrain::TMSegment;
using Zel::terrain::TMSetPoint;

namespace {

constexpr double kNoHeight = -999.0;
constexpr std::int32_t kSetType = 5;
constexpr std::int32_t kSetKind = 3;  // the SETs in the project's object kinds

void LogError(bool report, const std::string& text)
{
    if (report)
        ZLog::WriteMessage(0, ZLog::Error, text);
}

TMSegment SegmentOf(const GeoidLinePoint& start, const GeoidLinePoint& end)
{
    // Both ends are filled from the points, but the index is not set here.
    TMSegment s;
    s.x1 = start.x, s.y1 = start.y, s.z1 = start.z, s.kp1 = start.kp, s.attr1 = start.value;
    s.x2 = end.x, s.y2 = end.y, s.z2 = end.z, s.kp2 = end.kp, s.attr2 = end.value;
    return s;
}

// The set-point record of a segment end: position, KP, the line, the end's attribute and KP.
TMSetPoint SetPointOf(const TMSegment& s, int end, std::int32_t line)
{
    TMSetPoint p;
    // Any end other than 1 means the second end.
    const bool first = end == 1;
    p.x = first ? s.x1 : s.x2;
    p.y = first ? s.y1 : s.y2;
    p.z = first ? s.z1 : s.z2;
    p.attributes.kp = first ? s.kp1 : s.kp2;
    p.attributes.setrec = line;
    p.attributes.attr1 = first ? s.attr1 : s.attr2;
    // The KP is stored twice, in its own field and as the second attribute.
    p.attributes.attr2 = p.attributes.kp;
    return p;
}

}  // namespace

CGeoidLine::CGeoidLine(std::string fileName) : CGeoidFile(std::move(fileName))
{
    // Reads the inherited name, because fileName has been moved from.
    format = LineFormatFromExtension(name);
}

CGeoidLine::~CGeoidLine()
{
    FreeLines();
    ResetLineProject();
}

// Calls the base version by name: the override in this class would read the file as a project
// instead of opening it as text.
bool CGeoidLine::OpenSource(bool) { return CGeoidFile::OpenModel(); }

// An open project is kept, so sets added by an import are still there when the model is written.
bool CGeoidLine::OpenTarget(bool) { return project != nullptr || CreateConversionProject(); }

bool CGeoidLine::OpenModel()
{
    const bool ok = ReadLineProject(name, false);
    // Runs after a failed read too; the result is that of the read alone.
    OrderLines();
    return ok;
}

void CGeoidLine::FreeLines()
{
    lineSet.lines.clear();
    lineSet.lineCount = 0;
}

void CGeoidLine::Abort()
{
    CGeoidFile::Abort();
    FreeLines();
    ResetLineProject();
}

void CGeoidLine::Close()
{
    CGeoidFile::Close();
    FreeLines();
    ResetLineProject();
}

void CGeoidLine::RemoveWorkFolder()
{
    // The name is set only from a folder made by mkdtemp, so a project opened from the user's own
    // file leaves nothing to delete here. Clearing it afterwards makes a second call harmless.
    if (m_workFolder.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_workFolder, ec);
    m_workFolder.clear();
}

bool CGeoidLine::ResetLineProject()
{
    // The project is released before the folder that may hold its file is deleted.
    project.reset();
    RemoveWorkFolder();
    dtmSlot = linesLayer = geoidLayer = -1;
    // The format falls back to the one for an empty extension, so a caller that still needs the
    // format must not come through here.
    format = LineFormatFromExtension({});
    return true;
}

bool CGeoidLine::CreateConversionProject()
{
    // The conversion project lives in a folder of its own, so no file of the user's is replaced.
    project.reset();
    // Only the project and folder are dropped, not the format: ReadLines has already chosen it and
    // passes it to Import afterwards.
    RemoveWorkFolder();
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tamsora-lines-XXXXXX").string();
    if (ec)
        return false;
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer with a closing
    // zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        return false;
    m_workFolder = buffer.data();
    const std::string file = m_workFolder + "/" + kConversionProjectName;
    project = std::make_unique<CTMProjectFile>(file.c_str(), true, false, true);
    if (project->status != 0) {
        ResetLineProject();
        return false;
    }
    linesLayer = project->FindOrCreateLayer(Zel::terrain::kSurveyLinesLayer);
    TMLayerInfo info;
    info.index = linesLayer;
    // The record is read, changed and written back, so the layer's other settings survive.
    if (project->GetLayerInfo(info)) {
        info.colour1 = 11, info.colour2 = 3, info.on = true;
        project->SetLayerInfo(info);
    }
    geoidLayer = project->FindOrCreateLayer(Zel::terrain::kGeoidPointsLayer);
    // Clears what was read for the lines layer before the structure is used again.
    info = {};
    info.index = geoidLayer;
    if (project->GetLayerInfo(info)) {
        info.colour1 = 9, info.colour2 = 1, info.on = true;
        project->SetLayerInfo(info);
    }
    return true;
}

bool CGeoidLine::ReadLineProject(const std::string& file, bool report)
{
    // Lines from an earlier read go together with their project, since their handles are record
    // numbers in it.
    if (!lineSet.lines.empty()) {
        FreeLines();
        ResetLineProject();
    }
    if (file.empty())
        return false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        LogError(report, "Could not find or open project file " + file + "\n");
        return false;
    }
    project.reset();
    RemoveWorkFolder();
    project = std::make_unique<CTMProjectFile>(file.c_str(), true, false, true);
    if (project->status != 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%d", project->status);
        LogError(report, "Could not open project file " + file + "\n\nLock Status: " + project->GetLockStatusText() +
                             "\n\n(Check also maximum objects setting, if status (" + buffer + ") is not zero)");
        return false;
    }
    std::int32_t linesCount = 0, geoidCount = 0;
    // Layer 0 is not searched, which fits the tests for geoidLayer > 0 elsewhere. Names match in
    // any letter case, and of two matching layers the later one is kept.
    for (std::int32_t i = 1; i < project->GetNumLayers(); ++i) {
        TMLayerInfo info;
        info.index = i;
        if (!project->GetLayerInfo(info))
            continue;
        if (::strcasecmp(info.name.c_str(), Zel::terrain::kSurveyLinesLayer) == 0) {
            linesLayer = i;
            linesCount = info.objectCount;
        } else if (::strcasecmp(info.name.c_str(), Zel::terrain::kGeoidPointsLayer) == 0) {
            geoidLayer = i;
            geoidCount = info.objectCount;
        }
    }
    // One of the two layers is enough to go on, and below one object on either of them.
    if (linesLayer < 0 && geoidLayer < 0) {
        LogError(report, std::string("Could not find layer ") + Zel::terrain::kGeoidPointsLayer +
                             "\nPlease check or select another project file");
        return false;
    }
    if (linesCount < 1 && geoidCount < 1) {
        LogError(report, std::string("Could not find (enough) objects on layer ") + Zel::terrain::kGeoidPointsLayer +
                             "\nPlease check or select another project file");
        return false;
    }
    if (linesLayer >= 0) {
        // Three slots exist from here on even if fewer lines are found; lineCount tells how many
        // are filled.
        lineSet.lines.assign(3, GeoidSurveyLine());
        lineSet.lineCount = 0;
        for (std::int32_t r = 1; r <= project->GetObjectCount() && lineSet.lineCount < 3; ++r) {
            TMRecordInfo info;
            TMLineSummary summary;
            std::vector<TMSegment> segments;
            // The order of the tests matters: type and layer are valid only once GetRecordInfo has
            // succeeded. A record that fails any test is skipped without using up a slot.
            if (!project->GetRecordInfo(r, info) || info.type != kSetType || info.layer != linesLayer ||
                !project->GetLineSummary(r, summary) || project->GetSetPoints(r, segments) < 1)
                continue;
            GeoidSurveyLine& line = lineSet.lines[static_cast<std::size_t>(lineSet.lineCount)];
            line.Reset();
            line.sourceName = summary.projectPath;
            line.name = summary.name;
            line.kind = summary.kind;
            line.handle = r;
            line.colour = summary.colour;
            // Kilometre points stay in kilometres, as imports hold them and as StoreLinesInProject
            // writes them back: a project read and written keeps its KPs.
            for (const TMSegment& s : segments)
                line.sections.push_back({s.x1, s.y1, s.z1, s.x2, s.y2, s.z2, s.radius, s.kp1, s.kp2, 0, 0});
            ++lineSet.lineCount;
        }
    }
    // A project with geoid points but no survey lines counts as read.
    return lineSet.lineCount > 0 || geoidLayer >= 0;
}

std::int32_t CGeoidLine::CountLineObjects(std::int32_t layer)
{
    if (!project)
        return 0;
    // A negative layer counts both layers, an index of one of them counts that layer, and any
    // other index gives 0. Objects are counted by layer name, so the name is looked up first, and
    // a layer that was not found (-1) adds nothing.
    std::int32_t count = 0;
    auto countOn = [&](std::int32_t index) {
        TMLayerInfo info;
        info.index = index;
        if (index >= 0 && project->GetLayerInfo(info))
            count += project->CountObjectsOnLayer(info.name, kSetKind);
    };
    if (layer < 0 || layer == linesLayer)
        countOn(linesLayer);
    if (layer < 0 || layer == geoidLayer)
        countOn(geoidLayer);
    return count;
}

bool CGeoidLine::SaveLineProject(const std::string& file, bool report)
{
    if (file.empty())
        return false;
    // A project without objects is not saved, so an existing file of that name is left untouched.
    if (project && project->GetObjectCount() > 0)
        return project->SaveProject(file.c_str(), 1, report);
    LogError(report, "Unable to write to file: " + file);
    return false;
}

bool CGeoidLine::LinkLineDtm(int dtmLayerFlag, double maxAngleDegrees, double maxDistance, bool force)
{
    if (!project || geoidLayer <= 0)
        return false;
    std::int32_t linked = -1;
    // An existing link is reused unless force is set; the angle and distance given are then
    // ignored.
    if (!force && project->IsDtmLinked(geoidLayer, &linked)) {
        dtmSlot = linked;
    } else {
        // Settings come before LinkDtm, with the angle turned into radians (30 degrees become
        // about 0.5236). LinkDtm is handed dtmSlot as it stands, which after BuildLineOutline is
        // the number of the outline's first point.
        project->SetLinkSettings(maxAngleDegrees * 0.017453292519943295, maxDistance, true);
        project->SetLayerDtmLinking(geoidLayer, dtmLayerFlag != 0);
        if (!project->LinkDtm(geoidLayer, dtmSlot))
            dtmSlot = -1;
    }
    return dtmSlot >= 0;
}

double CGeoidLine::LineHeight(double x, double y)
{
    double z = 0;
    // Without a linked model the project is not asked at all, and an elevation of -999 also counts
    // as no height.
    if (!project || dtmSlot == -1 || !project->GetDtmElevation(dtmSlot, x, y, z) || z == kNoHeight)
        return kNoHeight;
    return z;
}

std::int32_t CGeoidLine::KindLayer(int kind) const
{
    if (IsSurveyLineKind(kind))
        return linesLayer;
    if (kind == 4 || kind == 5)
        return geoidLayer;
    return -1;
}

bool CGeoidLine::NewLineFromSegment(TMRecordInfo& info, const TMSegment& s)
{
    if (!project)
        return false;
    // Cleared first, so that a record number left over from an earlier call cannot pass for
    // success.
    info.record = -1;
    if (project->NewSectionLine(info, s) < 0 || info.record < 0)
        return false;
    // The set points carry the number of their line, so they can be built only after the line
    // exists.
    TMSetPoint start = SetPointOf(s, 1, info.record), end = SetPointOf(s, 2, info.record);
    project->SetSetPointData(info.record, start, 1);
    project->SetSetPointData(info.record, end, 2);
    return true;
}

bool CGeoidLine::AppendSegmentPoint(TMRecordInfo& info, TMSegment& s, int end)
{
    if (!project || info.record <= 0)
        return false;
    if (project->AppendPointToSet(info.record, info, s) < 0)
        return false;
    // The point's attributes go in with a second call, addressed by s.index, which is read only
    // after the append.
    TMSetPoint p = SetPointOf(s, end, info.record);
    project->SetSetPointData(info.record, p, s.index);
    return true;
}

int CGeoidLine::NewSet(const std::string& setName, int kind, const GeoidLinePoint& start, const GeoidLinePoint& end,
                       const std::string& comment, std::int32_t value)
{
    TMRecordInfo info;
    // Longer names are cut to 80 characters, and comments below to 255.
    info.name = setName.substr(0, 80);
    info.type = kSetType;
    info.layer = KindLayer(kind);
    info.colour = KindColour(kind);
    if (!NewLineFromSegment(info, SegmentOf(start, end)))
        return -1;
    if (!comment.empty() || value != 0) {
        TMRecordInfo stored;
        // The stored record is fetched and changed rather than rebuilt, which keeps its other
        // fields. If that fails the set still exists, and its number is still returned for
        // AppendPoint and CloseSet.
        if (project->GetRecordInfo(info.record, stored)) {
            stored.comment = comment.substr(0, 255);
            project->ModifyRecord(info.record, stored);
        }
        // The record's first free value (the point mark, unused for lines).
        if (value != 0)
            project->GetEngine().SetRecordValue(info.record, 32, value);
    }
    return info.record;
}

bool CGeoidLine::AppendPoint(int set, const GeoidLinePoint& point)
{
    if (!project)
        return false;
    TMRecordInfo info;
    if (!project->GetRecordInfo(set, info))
        return false;
    // Both ends are the same point, so the end chosen below makes no difference.
    TMSegment s = SegmentOf(point, point);
    return AppendSegmentPoint(info, s, 2);
}

bool CGeoidLine::CloseSet(int set) { return project && project->CloseSet(set); }

void CGeoidLine::StoreLinesInProject()
{
    // The object passes itself on as the receiver of the sets.
    if (project && !lineSet.lines.empty())
        lineSet.StoreLinesInProject(*this, name);
}

void CGeoidLine::BuildLineOutline(int distance, int extension)
{
    if (!project)
        return;
    const int outline = lineSet.BuildLineOutline(*this, name, distance, extension);
    // Must run before LinkLineDtm, which uses this number. If no outline was made, the slot keeps
    // its value.
    if (outline > 0)
        dtmSlot = project->GetSetPointNumber(outline, 1);
}
