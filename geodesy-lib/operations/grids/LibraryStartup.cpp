/*
 * Starts and stops the geodesy library for the process and loads TIN models from zgf drawings and
 * terrain projects. Start-up runs in one direction: folders are discovered, turned into path
 * macros and data paths, and then the model lists are loaded from those paths. One process-wide
 * initializer, reached through global_initializer(), holds the started state. The cause of the
 * last folder failure is kept apart behind a mutex. Both TIN loaders take their layer names from
 * the current grid settings and end in the same mesh and area types.
 */
#include "geodesy-lib/operations/grids/LibraryStartup.h"

#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/CurveFlattening.h"
#include "cad/geometry/zgf/ZgfReader.h"
#include "geodesy-lib/operations/Transform.h"
#include "geodesy-lib/operations/pro/ProReader.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/SharedResources.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <memory>
#include <optional>
#include <system_error>

namespace Zel::geo2 {

namespace {

// Longest settings value taken as a path (the platform's path limit).
constexpr std::size_t kMaxPathValue = 4096;

std::string forward_slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// An empty path stays empty and does not become "/", so callers can still test for a folder that
// is not known. "C:\Jobs" becomes "C:/Jobs/", and "C:/Jobs/" is left as it is.
std::string with_slashes(std::string path)
{
    path = forward_slashes(std::move(path));
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// A string value of the user's "Software\ZEL" key, up to its first NUL; nothing when absent,
// not a string or too long.
std::optional<std::string> project_value(const std::string& name)
{
    const auto value = SettingsStoreFor(SettingsRoot::CurrentUser).GetValue("Software\\ZEL", name);
    if (!value || value->type != SettingsType::String || value->data.size() > kMaxPathValue)
        return std::nullopt;
    std::string text(value->data.begin(), value->data.end());
    // find gives npos when the data holds no NUL, and min then keeps the full size. With "abc\0"
    // the size is 4 and the NUL is at 3, so "abc" remains.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

// An empty root gives an empty result; joined anyway, it would yield a path relative to the
// working directory. "/usr" with "share/ZEL" gives "/usr/share/ZEL/".
std::string folder_below(const std::string& root, const char* below)
{
    if (root.empty())
        return {};
    return with_slashes((std::filesystem::path(root) / below).string());
}

// The pointer is null until initialize_library(program_data_folder) fills it and again after
// shutdown_library, so callers test it first.
std::unique_ptr<geo2_init>& global_initializer()
{
    static std::unique_ptr<geo2_init> initializer;
    return initializer;
}

void set_shift_catalogue_loader()
{
    wkt::default_shift_model_list().set_loader([] {
        // The folders are asked for inside the loader, so each run uses the data paths set at that
        // time and not those at registration. Shift folders come first, NADCON folders after them.
        std::vector<std::string> folders = get_data_folders(directory_shift);
        const std::vector<std::string> nadcon = get_data_folders(directory_nadcon);
        folders.insert(folders.end(), nadcon.begin(), nadcon.end());
        return wkt::read_shift_model_folders(folders);
    });
}

}  // namespace

project_folders read_project_folders()
{
    project_folders out;
    // A project settings file given to the process stands for the one the settings name.
    std::optional<std::string> file = ProjectSettingsFileOverride();
    if (file->empty())
        file = project_value("ProjectSettingsFile 9");
    // Slashes are turned before parent_path, which does not split at a backslash on every
    // platform. "C:\Jobs\a.xml" becomes "C:/Jobs/a.xml", and its folder is stored as "C:/Jobs/".
    if (file && !file->empty())
        out.project_folder = with_slashes(std::filesystem::path(forward_slashes(*file)).parent_path().string());
    if (const auto folder = project_value("ProjectSupportFolder 9"); folder && !folder->empty())
        out.support_folder = with_slashes(*folder);
    return out;
}

namespace {

// Guards g_folder_error. It is taken only inside set_folder_error and last_folder_error, never
// while folders are being read.
std::mutex g_folder_error_mutex;
std::string g_folder_error;

void set_folder_error(std::string text)
{
    const std::lock_guard lock(g_folder_error_mutex);
    g_folder_error = std::move(text);
}

}  // namespace

// Returns a copy made under the lock, so a later failure on another thread cannot change the text
// the caller holds.
std::string last_folder_error()
{
    const std::lock_guard lock(g_folder_error_mutex);
    return g_folder_error;
}

project_folders try_read_project_folders()
{
    try {
        project_folders folders = read_project_folders();
        // Cleared only after the read has succeeded, so an old cause does not outlive a good read.
        set_folder_error({});
        return folders;
    } catch (const std::exception& e) {
        set_folder_error(std::string("project folders not read: ") + e.what());
        return {};
    }
}

library_folders discover_library_folders()
{
    library_folders f;
    try {
        const std::string prefix = InstallPrefix();
        f.public_folder = folder_below(prefix, "share/ZEL/Shared/Geo");
        f.settings_folder = folder_below(prefix, "share/ZEL");
        f.app_data_folder = folder_below(DataHome(), "ZEL");
        std::error_code ec;
        // The error_code form does not throw for a missing working directory. The program folder
        // then stays empty, no cause is recorded, and the project folders are still read.
        const std::filesystem::path cwd = std::filesystem::current_path(ec);
        if (!ec)
            f.program_folder = with_slashes(cwd.string());
        // Read last, through the throwing variant: if it fails, the install, user data and program
        // folders above are already stored in f and are returned.
        const project_folders project = read_project_folders();
        f.project_folder = project.project_folder;
        f.support_folder = project.support_folder;
        set_folder_error({});
    } catch (const std::exception& e) {
        // The folders found so far stay.
        set_folder_error(std::string("library folders not all found: ") + e.what());
    }
    return f;
}

bool define_path_macros(const library_folders& f)
{
    try {
        // Comes before the macros because init resets the loaded settings and paths. When it
        // throws, none of the six macros below is set by this call.
        settings::init(f.settings_folder, "settings.xml");
        set_path_macro("$PUBLIC_PATH$", f.public_folder);
        set_path_macro("$SETTINGS_PATH$", f.settings_folder);
        set_path_macro("$PROGRAM_PATH$", f.program_folder);
        set_path_macro("$SUPPORT_PATH$", f.support_folder);
        set_path_macro("$PROJECT_PATH$", f.project_folder);
        set_path_macro("$APPDATA_PATH$", f.app_data_folder);
        return true;
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::error, "The library's path macros are not all defined", e);
        return false;
    }
}

bool initialize_library(const library_folders& f)
{
    // The macros must be defined before init_data_paths loads the settings file, so that paths
    // written with them can be expanded.
    const bool settings_ok = define_path_macros(f);
    init_data_paths();
    read_grid_settings();
    if (settings_ok) {
        // With the settings file in place, only the user data folder and the program's own data
        // are set here. Without it, the branch below sets every location and the four sub-folders
        // from the discovered defaults.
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
    // Set after either branch, so it applies whether or not the settings file was found. An empty
    // folder leaves the stored path untouched.
    if (!f.program_data_folder.empty())
        set_data_path(path_program_data, f.program_data_folder);
    zgf::zgf_loader().register_prototype();
    pro::pro_loader().register_prototype();
    return settings_ok;
}

void geo2_init::reload_settings()
{
    init_data_paths();
    read_grid_settings();
}

void geo2_init::shutdown()
{
    // The file images are shared only while a reader holds them: nothing is cached beyond that.
}

// The order matters: data paths and the shift loader must be in place before the lists load. The
// flag is set last, so when a load throws, the next call repeats the whole start-up.
void geo2_initializer::initialize(const library_folders& folders)
{
    if (initialized)
        return;
    initialize_library(folders);
    set_shift_catalogue_loader();
    // A list read before (by code running while the library was stopped) is read again
    // from the folders just set, the program's own data among them.
    default_predefined_info_list().clear();
    wkt::default_geoid_model_list().clear();
    wkt::default_shift_model_list().clear();
    wkt::default_geoid_model_list().load();
    wkt::default_shift_model_list().load();
    default_predefined_info_list().load();
    initialized = true;
}

void geo2_initializer::shutdown()
{
    if (!initialized)
        return;
    // Named with its class to run the base step; a plain shutdown() would call this override
    // again.
    geo2_init::shutdown();
    default_predefined_info_list().clear();
    wkt::default_geoid_model_list().clear();
    wkt::default_shift_model_list().clear();
    initialized = false;
}

void initialize_library(const std::string& program_data_folder)
{
    library_folders folders = discover_library_folders();
    folders.program_data_folder = program_data_folder;
    auto& global = global_initializer();
    // Stored before it runs. If initialize throws, the object stays in place with its flag unset,
    // and library_initialized() reports false.
    global = std::make_unique<geo2_initializer>();
    static_cast<geo2_initializer&>(*global).initialize(folders);
}

void shutdown_library()
{
    auto& global = global_initializer();
    if (global) {
        // The virtual call reaches geo2_initializer::shutdown, which clears the lists. It must
        // come before reset, since destroying the object does not do so.
        global->shutdown();
        global.reset();
    } else {
        geo2_init().shutdown();
    }
}

bool library_initialized()
{
    // dynamic_cast of a null pointer gives null, so this is also false before the first start and
    // after shutdown.
    const auto* initializer = dynamic_cast<const geo2_initializer*>(global_initializer().get());
    return initializer && initializer->is_initialized();
}

// Both lists are emptied before either is loaded. The predefined info list is not touched.
void reset_model_lists()
{
    wkt::default_shift_model_list().clear();
    wkt::default_geoid_model_list().clear();
    wkt::default_geoid_model_list().load();
    wkt::default_shift_model_list().load();
}

// A failed read gives two empty strings, and these replace the stored locations; the old project's
// folders are not kept. The model lists are not read again here, which is what reset_model_lists
// does.
void refresh_project_paths()
{
    const project_folders project = try_read_project_folders();
    set_data_path(path_support, project.support_folder);
    set_data_path(path_project, project.project_folder);
}

namespace zgf {

namespace {

// Appends to the mesh and walks sub-groups in drawing order. Groups nested more than 64 levels
// below the starting one are skipped without an error, which bounds the recursion.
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
            // Taken before the insert, because triangle indices count from the child's own first
            // vertex. With 10 vertices already in the mesh, triangle (0, 1, 2) is stored as (10,
            // 11, 12).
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

// Each edge becomes one ring that keeps its inner flag. Curves are flattened first, so the parts
// can be read as lines and their vertices joined in order. 3D lines lose their z, other kinds of
// part add nothing, and an edge without vertices gives no ring.
cg::area to_tin_area(const cad::area& source)
{
    cg::area a;
    for (const cad::area_edge& edge : source.edges) {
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
    return a;
}

void collect_areas(const cad::group& g, tin_areas& areas, int depth)
{
    if (depth > 64)
        return;
    for (const auto& child : g.children) {
        if (child->kind() == cad::kind_group)
            collect_areas(static_cast<const cad::group&>(*child), areas, depth + 1);
        else if (child->kind() == cad::kind_area)
            areas.push_back(to_tin_area(static_cast<const cad::area&>(*child)));
    }
}

}  // namespace

void zgf_loader::register_prototype() const { register_tin_format("zgf", zgf_loader()); }

bool zgf_loader::read(cg::mesh3d& mesh, tin_areas& areas)
{
    loaded = false;
    try {
        const cad::group root = cad::read_group(path);
        const grid_settings& g = current_grid_settings();
        // Both layers are looked up by name, and a match that is not a group is passed over. The
        // kind must be checked before the static_cast, which does not check it.
        const auto points = root.find_by_name(g.geoid_layer_name);
        if (points != root.children.end() && (*points)->kind() == cad::kind_group)
            collect_points(static_cast<const cad::group&>(**points), mesh, 0);
        const auto boundary = root.find_by_name(g.area_layer_name);
        if (boundary != root.children.end() && (*boundary)->kind() == cad::kind_group)
            collect_areas(static_cast<const cad::group&>(**boundary), areas, 0);
        // A drawing without points in the geoid layer returns false without a damage report, even
        // when it has areas.
        loaded = !mesh.vertices.empty();
    } catch (const grid_file_error&) {
        throw;
    } catch (const std::exception& e) {
        loaded = false;
        report_damaged(e.what());
    }
    return loaded;
}

}  // namespace zgf

namespace pro {

namespace {

// The last group (depth first, pre-order) whose name is `name`.
const cad::group* last_named_group(const cad::group& g, const std::string& name, int depth)
{
    if (depth > 64)
        return nullptr;
    const cad::group* found = nullptr;
    for (const auto& child : g.children) {
        if (child->kind() != cad::kind_group)
            continue;
        const auto& sub = static_cast<const cad::group&>(*child);
        // The group is noted before its children are searched, so a match inside it replaces it,
        // and a later sibling replaces both. If A and its child B both carry the name, B is
        // returned; with a matching D after A, D is.
        if (sub.get_string_property(four_cc("name"), "") == name)
            found = &sub;
        if (const cad::group* deeper = last_named_group(sub, name, depth + 1))
            found = deeper;
    }
    return found;
}

// The last primitive of `kind` met depth first under `g`.
const cad::primitive* last_of_kind(const cad::group& g, int kind, int depth)
{
    if (depth > 64)
        return nullptr;
    const cad::primitive* found = nullptr;
    for (const auto& child : g.children) {
        if (child->kind() == kind)
            found = child.get();
        else if (child->kind() == cad::kind_group)
            if (const cad::primitive* deeper = last_of_kind(static_cast<const cad::group&>(*child), kind, depth + 1))
                found = deeper;
    }
    return found;
}

}  // namespace

void pro_loader::register_prototype() const { register_tin_format("pro", pro_loader()); }

bool pro_loader::read(cg::mesh3d& mesh, tin_areas& areas)
{
    // The project class would start a new, empty project in place of a missing file.
    std::error_code ec;
    // The error_code form returns false for a path that cannot be examined, so that case is also
    // reported as not found.
    if (!std::filesystem::is_regular_file(path, ec)) {
        loaded = false;
        file_found = false;
        damage = "terrain project '" + path + "' not found";
        report_file_not_found(path);
        return false;
    }
    try {
        const grid_settings& g = current_grid_settings();
        cad::group root;
        cad::pro::reader reader;
        // The link settings must be set before convert, which uses them to triangulate layers that
        // have no terrain model.
        reader.link_distance = g.tin_link_distance_m;
        reader.link_angle = g.tin_link_angle_deg;
        // convert, not read: an unreadable project is an error with its cause, not an empty mesh.
        reader.convert(path, root, identity());

        const cad::group* layer = last_named_group(root, g.geoid_layer_name, 0);
        const cad::primitive* found = layer ? last_of_kind(*layer, cad::kind_triangle_mesh, 0) : nullptr;
        // Copies the mesh, because found points into root, which ends with this block. It replaces
        // what the caller passed in, whereas areas are appended.
        mesh = found ? static_cast<const cg::mesh3d&>(static_cast<const cad::triangle_mesh&>(*found)) : cg::mesh3d();
        // Set even when no mesh was found: a readable project counts as loaded with an empty mesh,
        // unlike in zgf_loader. The handlers below must therefore reset the flag if the area step
        // throws.
        loaded = true;

        const cad::group* boundary = last_named_group(root, g.area_layer_name, 0);
        if (const cad::primitive* a = boundary ? last_of_kind(*boundary, cad::kind_area, 0) : nullptr)
            areas.push_back(zgf::to_tin_area(static_cast<const cad::area&>(*a)));
    } catch (const grid_file_error&) {
        loaded = false;
        throw;
    } catch (const std::exception& e) {
        loaded = false;
        report_damaged(e.what());
    }
    return loaded;
}

}  // namespace pro

}  // namespace Zel::geo2
