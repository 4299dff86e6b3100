#pragma once
// A zgf model file held in memory as a CAD tree: its layers (named groups under the root),
// summaries of its primitives for the import dialogs, heights on the triangle meshes of a
// layer, and the exchange of lines, areas and points with survey lines.
#include "cad/geometry/TriangleMesh.h"
#include "cad/geometry/model/Primitives.h"
#include "survey/lines/SurveyLine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ZgfPrimitiveInfo {
    std::int32_t id = 0;
    std::string name;
    Zel::color colour;
    bool visible = true;
    double attribute1 = 0;
    double attribute2 = 0;
    std::string description;
    std::string hyperlink;
    std::string icon_name;
    std::int32_t label_placement = -1;
    std::int32_t icon_placement = -1;
    // 0 point, 1 line of at most 2 vertices, 2 polyline, 3 triangle mesh, 4 layer (group),
    // 5 area, 6 point cloud; -1 none.
    std::int32_t kind = -1;
    std::int32_t count = 0;  // vertices, children, rings; 1 for points, meshes and clouds
    std::int32_t layer = 0;  // id of the root's child holding the primitive
    bool has_mesh = false;   // layers: a direct child is a triangle mesh
};

struct ZgfPointInfo : ZgfPrimitiveInfo {
    double x = 0, y = 0, z = 0;
    double radius1 = 0, radius2 = 0;
};

class CZgfFile {
public:
    enum Kind : std::int32_t {
        kPoint = 0,
        kLine = 1,
        kPolyline = 2,
        kMesh = 3,
        kLayer = 4,
        kArea = 5,
        kPointCloud = 6
    };
    // Reprojects a freshly read tree in place.
    using Reprojection = std::function<void(Zel::cad::group&)>;

    // An empty model with the layer "SURVEYLINES".
    CZgfFile();
    virtual ~CZgfFile() = default;

    // Destroys the content (the root's own properties stay) and forgets the file.
    void Clear();
    // Never throws: errors are written to `errors` (standard error by default) and give false.
    // A file whose status cannot be read gives an empty model and true.
    bool Load(const std::string& path, const Reprojection& reproject = {});
    void SetErrorStream(std::ostream& errors) { m_errors = &errors; }
    // Throw the writer's errors; an existing file stays as it was on failure.
    void Save();
    void SaveAs(const std::string& path);
    bool HasChangedOnDisk() const;

    bool IsLoaded() const { return m_loaded; }
    const std::string& Path() const { return m_path; }
    Zel::cad::group& Root() { return m_root; }
    const Zel::cad::group& Root() const { return m_root; }

    // Layers. GetLayer throws std::runtime_error "found cad primitive is not of the expected
    // type" when the name belongs to a primitive that is not a group.
    std::int32_t GetLayer(const std::string& name, const Zel::color& colour);
    Zel::cad::group* FindLayer(const std::string& name, bool exact);
    bool ClearLayer(std::int32_t id);
    bool ClearLayer(const std::string& name, bool exact);
    bool RemoveLayer(std::int32_t id);
    int CountLayers() const;
    void GetLayers(std::vector<Zel::cad::group*>& layers);

    // The last primitive visited with the id, or null.
    Zel::cad::primitive* FindById(std::int32_t id);
    const Zel::cad::primitive* FindById(std::int32_t id) const;
    std::string GetFileType() const;

    bool GetPrimitiveInfo(std::int32_t id, ZgfPrimitiveInfo& info) const;
    int CollectPrimitives(std::int32_t kind, std::vector<ZgfPrimitiveInfo>& infos) const;
    void GetMeshIds(std::int32_t layer, std::vector<std::int32_t>& ids) const;
    void GetPointCloudId(std::int32_t layer, std::int32_t& id) const;

    // Heights on the triangle meshes of a layer.
    bool BuildMesh(std::int32_t layer, Zel::cad::triangle_mesh& mesh, bool first_only) const;
    bool GetHeight(std::int32_t layer, double x, double y, double& height) const;

    // Survey lines.
    bool GetSurveyLine(std::int32_t id, CSurveyLine& line, ZgfPrimitiveInfo* info = nullptr) const;
    bool GetPointAsSurveyLine(std::int32_t id, CSurveyLine& line, ZgfPointInfo* info = nullptr) const;
    bool GetAreaAsSurveyLines(std::int32_t id, std::vector<CSurveyLine>& lines, ZgfPrimitiveInfo* info = nullptr) const;
    void AddSurveyLine(std::int32_t layer, const CSurveyLine& line);
    void AddSurveyLine(std::int32_t layer, const std::string& name, const Zel::color& colour, const double* x,
                       const double* y, const double* z, int n);

    // Points.
    void AddPoint(const std::string& name, std::int32_t layer, double x, double y, double z, const Zel::color& colour,
                  double radius1, double radius2, double attribute1, double attribute2, const std::string& info,
                  const std::string& hyperlink, const std::string& icon_name);
    void AddPoint(std::int32_t layer, const ZgfPointInfo& point);
    bool AddPoints(std::int32_t layer, const std::vector<ZgfPointInfo>& points);
    bool GetPoint(std::int32_t id, ZgfPointInfo& point) const;
    bool GetPointByName(std::int32_t layer, const std::string& name, bool exact, ZgfPointInfo& point) const;
    void SetPrimitiveInfo(const ZgfPrimitiveInfo& info);
    void SetPoint(const ZgfPointInfo& point);
    bool RemovePoint(std::int32_t layer, const std::string& name, bool exact);
    bool RemovePoint(std::int32_t layer, std::int32_t id);
    bool RemoveArea(std::int32_t layer, std::int32_t id);

private:
    struct FileStatus {
        std::filesystem::file_time_type modified{};
        std::uintmax_t size = 0;
    };
    static std::optional<FileStatus> ReadStatus(const std::string& path);
    // The summary of p, which lies under the root's child `layer` (0 for the root's own group).
    bool Summarise(const Zel::cad::primitive& p, std::int32_t layer, ZgfPrimitiveInfo& info) const;
    std::int32_t LayerOf(const Zel::cad::primitive& p) const;
    Zel::cad::group* LayerGroup(std::int32_t id);
    void RepairFileType();
    void FillIds();
    void AddPointTo(Zel::cad::group& layer, const std::string& name, double x, double y, double z,
                    const Zel::color& colour, double radius1, double radius2, double attribute1, double attribute2,
                    const std::string& info, const std::string& hyperlink, const std::string& icon_name);

    bool m_loaded = false;
    Zel::cad::group m_root;
    std::string m_path;
    FileStatus m_status;
    std::string m_spare;
    std::ostream* m_errors;
};
