// zgf model files as the height-model import reads them: the file loaded, its primitives
// summarised by kind, lines, points and areas taken as survey lines, heights asked on the
// triangle meshes of each layer.
#include "FuzzTarget.h"

#include "survey/zgfmodel/ZgfFile.h"

#include <algorithm>
#include <sstream>
#include <vector>

// Each primitive kind is driven through the calls that suit it, with results and failures ignored.
// A file that Load refuses ends the run at once, so the queries below run on a loaded model only.
TAMSORA_FUZZ_TARGET(zgf_model_file)
{
    const TamsoraFuzz::InputFile file(data, size, ".zgf");
    // Messages go into a string stream that is never read, which keeps them off the console.
    std::ostringstream errors;
    CZgfFile model;
    model.SetErrorStream(errors);
    if (!model.Load(file.Path()))
        return 0;
    (void)model.GetFileType();
    (void)model.CountLayers();
    // The kinds are walked as consecutive integers from kPoint to kPointCloud; those without a
    // case reach the default and are only collected.
    for (std::int32_t kind = CZgfFile::kPoint; kind <= CZgfFile::kPointCloud; ++kind) {
        std::vector<ZgfPrimitiveInfo> infos;
        model.CollectPrimitives(kind, infos);
        // The cap of 64 per kind bounds the work for inputs with very many primitives.
        if (infos.size() > 64)
            infos.resize(64);
        for (const ZgfPrimitiveInfo& info : infos) {
            CSurveyLine line;
            std::vector<CSurveyLine> lines;
            ZgfPointInfo point;
            switch (kind) {
            case CZgfFile::kPoint:
                (void)model.GetPoint(info.id, point);
                (void)model.GetPointAsSurveyLine(info.id, line);
                break;
            case CZgfFile::kLine:
            case CZgfFile::kPolyline: (void)model.GetSurveyLine(info.id, line); break;
            case CZgfFile::kArea: (void)model.GetAreaAsSurveyLines(info.id, lines); break;
            case CZgfFile::kLayer: {
                std::vector<std::int32_t> meshes;
                model.GetMeshIds(info.id, meshes);
                std::int32_t cloud = 0;
                model.GetPointCloudId(info.id, cloud);
                if (info.has_mesh) {
                    Zel::cad::triangle_mesh mesh;
                    // The test for an empty mesh must come before the indexing, since size() / 2
                    // would be 0 with no vertex there.
                    if (model.BuildMesh(info.id, mesh, false) && !mesh.vertices.empty()) {
                        double height = 0;
                        // The middle vertex is the probe: of 5 vertices it is index 2. The 0.25
                        // offset moves the question off the vertex itself.
                        const auto& v = mesh.vertices[mesh.vertices.size() / 2];
                        (void)model.GetHeight(info.id, v.x + 0.25, v.y + 0.25, height);
                    }
                }
                break;
            }
            default: break;
            }
        }
    }
    return 0;
}
