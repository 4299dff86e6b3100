#pragma once
// The head model import's mapping file over a zgf model file: surfaces are the layers
// holding a triangle mesh, boxes the named polylines of five points on a layer, and heights
// come from the layer's meshes (design files only).
#include <memory>
#include <string>

#include "object-editors/core/HeadModelImport.h"
#include "survey/zgfmodel/ZgfFile.h"

namespace Zel::ObjectEditors {

class ZgfMappingFile : public IMappingFile {
public:
    // Null unless the extension begins with ".zgf" and the file loads with a primitive.
    // Null when the file cannot be read; `why`, when given, then names the file and the cause.
    static std::unique_ptr<IMappingFile> Open(const std::string& path, std::string* why = nullptr);

    std::vector<std::pair<std::string, int>> Layers() const override;
    std::vector<std::pair<std::string, int>> Boxes(int layerId) const override;
    std::vector<LineSection> Sections(int polylineId) const override;
    // None for a file that is not a design file (".zgfdes", letter case ignored).
    std::optional<double> ElevationAt(int layerId, double e, double n) const override;

private:
    CZgfFile m_file;
    bool m_heights = false;
};

}  // namespace Zel::ObjectEditors
