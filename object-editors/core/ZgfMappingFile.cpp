/*
 * Answers the mapping-file questions from a zgf design file. Open loads the file and returns an
 * object only when it holds something; the other methods then query m_file by layer or polyline
 * id. Whether heights are available is settled once, in Open, from the extension.
 */
#include "object-editors/core/ZgfMappingFile.h"

#include <filesystem>
#include <sstream>

#include <boost/algorithm/string/predicate.hpp>

#include "foundation/text/ZgfFileExtension.h"
#include "survey/lines/SurveyLine.h"

namespace Zel::ObjectEditors {

std::unique_ptr<IMappingFile> ZgfMappingFile::Open(const std::string& path, std::string* why)
{
    const std::string extension = std::filesystem::path(path).extension().string();
    // A prefix test: the extension must begin with ".zgf" in lower case, and anything may follow.
    if (extension.rfind(".zgf", 0) != 0) {
        if (why)
            *why = "\"" + path + "\": not a design file (.zgf...)";
        return nullptr;
    }
    auto file = std::make_unique<ZgfMappingFile>();
    std::ostringstream errors;  // the dialog reports a file it cannot read
    file->m_file.SetErrorStream(errors);
    const bool loaded = file->m_file.Load(path);
    // A file that loads but has no content is refused as well, with its own text, because the
    // collected error text belongs to a failed load.
    if (!loaded || file->m_file.Root().children.empty()) {
        if (why) {
            std::string text = errors.str();
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            *why = "\"" + path + "\": " + (loaded ? std::string("holds no layers or objects") : text);
        }
        return nullptr;
    }
    // Only the extension numbered 4 turns heights on; for the others ElevationAt gives no value
    // without asking the file.
    file->m_heights = boost::algorithm::iequals(extension, "." + Zel::zgf::file_extension(4));
    return file;
}

std::vector<std::pair<std::string, int>> ZgfMappingFile::Layers() const
{
    std::vector<ZgfPrimitiveInfo> infos;
    m_file.CollectPrimitives(CZgfFile::kLayer, infos);
    std::vector<std::pair<std::string, int>> layers;
    // Layers without a mesh are left out of the surfaces offered.
    for (const ZgfPrimitiveInfo& info : infos)
        if (info.has_mesh)
            layers.emplace_back(info.name, info.id);
    return layers;
}

std::vector<std::pair<std::string, int>> ZgfMappingFile::Boxes(int layerId) const
{
    std::vector<ZgfPrimitiveInfo> infos;
    m_file.CollectPrimitives(CZgfFile::kPolyline, infos);
    std::vector<std::pair<std::string, int>> boxes;
    // Unnamed polylines are skipped, since the name is what the list shows.
    for (const ZgfPrimitiveInfo& info : infos)
        if (info.layer == layerId && !info.name.empty() && info.count == 5)
            boxes.emplace_back(info.name, info.id);
    return boxes;
}

std::vector<LineSection> ZgfMappingFile::Sections(int polylineId) const
{
    std::vector<LineSection> sections;
    CSurveyLine line;
    // An id that yields no survey line gives an empty list, not an error.
    if (!m_file.GetSurveyLine(polylineId, line))
        return sections;
    for (const CSection& section : line.Sections()) {
        const SectionRecord& r = section.GetRecord();
        sections.push_back({polylineId, {r.x1, r.y1, r.z1}, {r.x2, r.y2, r.z2}});
    }
    return sections;
}

std::optional<double> ZgfMappingFile::ElevationAt(int layerId, double e, double n) const
{
    double height = 0;
    if (m_heights && m_file.GetHeight(layerId, e, n, height))
        return height;
    return std::nullopt;
}

}  // namespace Zel::ObjectEditors
