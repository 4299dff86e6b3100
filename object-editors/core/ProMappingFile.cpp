/*
 * Reads a terrain-model project and answers the mapping-file questions from it: layers,
 * four-section survey lines, their sections and terrain heights. Open hands out an object only
 * when the project has opened with status 0, and the other methods then use m_project without a
 * null test. The project's status is shared between calls: Sections lists nothing while it is
 * nonzero, so Sections and ElevationAt clear it after their lookups. OpenMappingFile chooses
 * between this reader and ZgfMappingFile by extension.
 */
#include "object-editors/core/ProMappingFile.h"

#include <filesystem>

#include <boost/algorithm/string/predicate.hpp>

#include "object-editors/core/ZgfMappingFile.h"

namespace Zel::ObjectEditors {

bool ProMappingFile::IsProFile(const std::string& path)
{
    return boost::algorithm::iequals(std::filesystem::path(path).extension().string(), ".pro");
}

std::unique_ptr<IMappingFile> ProMappingFile::Open(const std::string& path, std::string* why)
{
    // With the error_code overload a path that cannot be examined counts as no such file instead
    // of throwing.
    std::error_code ec;
    // The project class creates a project that does not exist; only existing ones are read.
    if (!IsProFile(path) || !std::filesystem::is_regular_file(path, ec)) {
        if (why)
            *why = "\"" + path + "\": " + (IsProFile(path) ? "no such file" : "not a terrain project (.pro)");
        return nullptr;
    }
    auto file = std::make_unique<ProMappingFile>();
    // No messages of its own and no survey-line layer added: the dialog reports a project
    // it cannot read, and lists only the layers the project has.
    file->m_project = std::make_unique<Zel::terrain::CTMProjectFile>(path.c_str(), true, false, false);
    if (file->m_project->status != 0) {
        // The engine's last file error is preferred; the lock status text stands in when that is
        // empty, so the caller still gets the path and a cause.
        if (why) {
            *why = file->m_project->GetEngine().LastFileError();
            if (why->empty())
                *why = "\"" + path + "\": " + file->m_project->GetLockStatusText();
        }
        return nullptr;
    }
    return file;
}

std::vector<std::pair<std::string, int>> ProMappingFile::Layers() const
{
    std::vector<std::pair<std::string, int>> layers;
    // Starts at 1 because layer 0 is not offered as a surface.
    for (int i = 1; i < m_project->GetNumLayers(); ++i)
        layers.emplace_back(m_project->GetLayerName(i), i);
    return layers;
}

std::vector<std::pair<std::string, int>> ProMappingFile::Boxes(int layerId) const
{
    std::vector<std::string> names;
    std::vector<std::int32_t> records;
    m_project->ListRecords(names, records, 2, true);  // survey lines of two sections or more
    std::vector<std::pair<std::string, int>> boxes;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // names and records run in parallel. The layer is compared before Sections is called, so
        // segments are fetched only for records on the wanted layer.
        Zel::terrain::TMRecordInfo info;
        if (m_project->GetRecordInfo(records[i], info) && info.layer == layerId && Sections(records[i]).size() == 4)
            boxes.emplace_back(names[i], records[i]);
    }
    return boxes;
}

std::vector<LineSection> ProMappingFile::Sections(int polylineId) const
{
    std::vector<LineSection> sections;
    if (polylineId < 0 || m_project->status != 0)
        return sections;
    std::vector<Zel::terrain::TMSegment> segments;
    m_project->GetSetPoints(polylineId, segments);
    // Without this reset one unsuitable record would make the test at the top turn away each later
    // call.
    m_project->status = 0;  // a record that is no survey line lists nothing and harms nothing
    for (const Zel::terrain::TMSegment& s : segments)
        sections.push_back({polylineId, {s.x1, s.y1, s.z1}, {s.x2, s.y2, s.z2}});
    return sections;
}

// The first question about a layer finds or links its terrain model and stores the start point in
// m_models; later ones reuse it. A start of 0 is stored too, so a layer whose model could not be
// linked is not tried again for each point.
std::optional<double> ProMappingFile::ElevationAt(int layerId, double e, double n) const
{
    auto found = m_models.find(layerId);
    if (found == m_models.end()) {
        std::int32_t start = 0;
        if (!m_project->IsDtmLinked(layerId, &start) && !m_project->LinkDtm(layerId, start))
            start = 0;
        m_project->status = 0;
        found = m_models.emplace(layerId, start).first;
    }
    double height = 0;
    if (found->second == 0 || !m_project->GetDtmElevation(found->second, e, n, height))
        return std::nullopt;
    return height;
}

std::unique_ptr<IMappingFile> OpenMappingFile(const std::string& path, std::string* why)
{
    if (ProMappingFile::IsProFile(path))
        return ProMappingFile::Open(path, why);
    return ZgfMappingFile::Open(path, why);
}

}  // namespace Zel::ObjectEditors
