#pragma once
// The head model import's mapping file over a terrain-model project (".pro"): surfaces are
// the project's layers (layer 0 left out), boxes the survey lines of four sections on a
// layer, and heights come from the layer's terrain model, linked on first use.
#include <map>
#include <memory>
#include <string>

#include "object-editors/core/HeadModelImport.h"
#include "terrain/TMProjectFile.h"

namespace Zel::ObjectEditors {

class ProMappingFile : public IMappingFile {
public:
    // Null unless the extension is ".pro" (letter case ignored), the file exists and the
    // project opens.
    // Null when the project cannot be read; `why`, when given, then names the file, the part and the cause.
    static std::unique_ptr<IMappingFile> Open(const std::string& path, std::string* why = nullptr);
    static bool IsProFile(const std::string& path);

    std::vector<std::pair<std::string, int>> Layers() const override;
    std::vector<std::pair<std::string, int>> Boxes(int layerId) const override;
    std::vector<LineSection> Sections(int polylineId) const override;
    // None off the layer's terrain model, or when the layer has no terrain model.
    std::optional<double> ElevationAt(int layerId, double e, double n) const override;

private:
    std::unique_ptr<Zel::terrain::CTMProjectFile> m_project;
    // Layer -> the start point of its terrain model (0: the layer has none).
    mutable std::map<int, std::int32_t> m_models;
};

// The reader for the path's extension: a terrain-model project or a zgf model file.
std::unique_ptr<IMappingFile> OpenMappingFile(const std::string& path, std::string* why = nullptr);

}  // namespace Zel::ObjectEditors
