#include "geodesy-lib/operations/grids/LibraryStartup.h"

#include "cad/geometry/model/CurveFlattening.h"
#include "cad/geometry/zgf/ZgfReader.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

namespace Zel::geo2 {

bool initialize_library(const library_folders& f)
{
    bool settings_ok = true;
    try {
        settings::init(f.settings_folder, "settings.xml");
        set_path_macro("$PUBLIC_PATH$", f.public_folder);
        set_path_macro("$SETTINGS_PATH$", f.settings_folder);
        set_path_macro("$PROGRAM_PATH$", f.program_folder);
        set_path_macro("$SUPPORT_PATH$", f.support_folder);
        set_path_macro("$PROJECT_PATH$", f.project_folder);
        set_path_macro("$APPDATA_PATH$", f.app_data_folder);
    } catch (const std::exception&) {
        settings_ok = false;
    }
    init_data_paths();
    read_grid_settings();
    if (settings_ok) {
        set_data_path(path_app_data, f.app_data_folder);
    } else {
        set_data_path(path_public, f.public_folder);
        set_data_path(path_settings, f.settings_folder);
        set_data_path(path_program, f.program_folder);
        set_data_path(path_app_data, f.app_data_folder);
        set_data_path(path_support, f.support_folder);
        set_data_path(path_project, f.project_folder);
        set_data_directory(directory_setup, "Setup");
        set_data_directory(directory_geoid, "Geoid");
        set_data_directory(directory_shift, "Shift");
        set_data_directory(directory_nadcon, "NadCon");
    }
    zgf::zgf_loader().register_prototype();
    return settings_ok;
}

namespace zgf {

namespace {

void collect_points(const cad::group& g, cg::mesh3d& mesh, int depth)
{
    if (depth > 64)
        return;
    for (const auto& child : g.children) {
        switch (child->kind()) {
        case cad::kind_point_3d: {
            const auto& p = static_cast<const cad::point_3d&>(*child).position;
            mesh.vertices.push_back({p.x, p.y, p.z});
            break;
        }
        case cad::kind_point_cloud:
            for (const auto& p : static_cast<const cad::point_cloud&>(*child).points)
                mesh.vertices.push_back({p.x, p.y, p.z});
            break;
        case cad::kind_triangle_mesh: {
            const auto& t = static_cast<const cad::triangle_mesh&>(*child);
            const auto offset = static_cast<std::uint32_t>(mesh.vertices.size());
            mesh.vertices.insert(mesh.vertices.end(), t.vertices.begin(), t.vertices.end());
            for (const auto& tri : t.triangles)
                mesh.triangles.push_back({tri[0] + offset, tri[1] + offset, tri[2] + offset});
            break;
        }
        case cad::kind_group: collect_points(static_cast<const cad::group&>(*child), mesh, depth + 1); break;
        default: break;
        }
    }
}

void collect_areas(const cad::group& g, tin_areas& areas, int depth)
{
    if (depth > 64)
        return;
    for (const auto& child : g.children) {
        if (child->kind() == cad::kind_group) {
            collect_areas(static_cast<const cad::group&>(*child), areas, depth + 1);
            continue;
        }
        if (child->kind() != cad::kind_area)
            continue;
        cg::area a;
        for (const cad::area_edge& edge : static_cast<const cad::area&>(*child).edges) {
            cad::geom::primitive_vector parts(edge.geometry);
            cad::curves_to_polylines(parts, 0.001);
            cg::area_ring ring;
            ring.inner = edge.inner;
            for (const auto& part : parts) {
                if (const auto* l = dynamic_cast<const cad::geom::line*>(part.get()))
                    for (const auto& v : l->vertices)
                        ring.push_back(v);
                else if (const auto* l3 = dynamic_cast<const cad::geom::line_3d*>(part.get()))
                    for (const auto& v : l3->vertices)
                        ring.push_back({v.x, v.y});
            }
            if (!ring.empty())
                a.push_back(std::move(ring));
        }
        areas.push_back(std::move(a));
    }
}

}  // namespace

void zgf_loader::register_prototype() const
{
    register_tin_format("zgf", zgf_loader());
}

bool zgf_loader::read(cg::mesh3d& mesh, tin_areas& areas)
{
    loaded = false;
    try {
        const cad::group root = cad::read_group(path);
        const grid_settings& g = current_grid_settings();
        const auto points = root.find_by_name(g.geoid_layer_name);
        if (points != root.children.end() && (*points)->kind() == cad::kind_group)
            collect_points(static_cast<const cad::group&>(**points), mesh, 0);
        const auto boundary = root.find_by_name(g.area_layer_name);
        if (boundary != root.children.end() && (*boundary)->kind() == cad::kind_group)
            collect_areas(static_cast<const cad::group&>(**boundary), areas, 0);
        loaded = !mesh.vertices.empty();
    } catch (const std::exception&) {
        loaded = false;
    }
    return loaded;
}

}  // namespace zgf

}  // namespace Zel::geo2
