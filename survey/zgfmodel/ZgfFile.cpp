/*
 * Keeps a ZGF drawing in memory as a tree of primitives under m_root and offers its layers,
 * points, lines, areas and meshes by numeric id. Load replaces the tree and Save writes it back,
 * while m_path and m_status remember the file so that a later change on disk can be noticed.
 * Lookups go through FindById, and the reading methods copy what they find into info structures or
 * survey lines. The adding methods append to a layer and then call FillIds, because a new
 * primitive can be addressed by id only after that.
 */
#include "survey/zgfmodel/ZgfFile.h"

#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Palette.h"
#include "cad/geometry/model/Visitors.h"
#include "cad/geometry/zgf/ZgfErrors.h"
#include "cad/geometry/zgf/ZgfFileType.h"
#include "cad/geometry/zgf/ZgfReader.h"
#include "cad/geometry/zgf/ZgfWriter.h"
#include "foundation/text/FileOpenError.h"
#include "survey/annotations/Annotations.h"
#include "survey/lines/CadSurveyLines.h"

#include <cmath>
#include <iostream>
#include <locale>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;
using namespace Zel;
using namespace Zel::cad;

namespace {

// Property keys. Reading and writing must agree on both the key and the typed table it lives in:
// kHide is in ints, kZga1 in doubles, kLcol in colours and kName in strings.
constexpr std::uint32_t kName = four_cc("name");
constexpr std::uint32_t kText = four_cc("text");
constexpr std::uint32_t kLcol = four_cc("lcol");
constexpr std::uint32_t kHide = four_cc("hide");
constexpr std::uint32_t kZga1 = four_cc("zga1");
constexpr std::uint32_t kZga2 = four_cc("zga2");
constexpr std::uint32_t kInfo = four_cc("info");
constexpr std::uint32_t kHlnk = four_cc("hlnk");
constexpr std::uint32_t kIcnn = four_cc("icnn");
constexpr std::uint32_t kLbpl = four_cc("lbpl");
constexpr std::uint32_t kIcpl = four_cc("icpl");
constexpr std::uint32_t kIcid = four_cc("icid");
constexpr std::uint32_t kRad1 = four_cc("rad1");
constexpr std::uint32_t kRad2 = four_cc("rad2");
const std::string kFileTypeKey = "FileType";

// A missing name and an empty one look the same here, and the layer methods treat both as unnamed.
std::string name_of(const primitive& p) { return p.get_string_property(kName, ""); }

// An inexact match ignores case, comparing character by character under the global locale, so
// "Quay" matches "QUAY". Different lengths are turned down first, which also keeps the index valid
// for both strings.
bool same_name(const std::string& a, const std::string& b, bool exact)
{
    if (exact)
        return a == b;
    if (a.size() != b.size())
        return false;
    const std::locale locale;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(a[i], locale) != std::toupper(b[i], locale))
            return false;
    return true;
}

// Vertices of a line: those of its polylines, one per arc.
class vertex_counter : public geom::visitor {
public:
    using geom::visitor::visit;
    // Adds up over successive accept calls, so one counter serves the parts of a single line;
    // start a new one for the next line.
    std::size_t count = 0;
    void visit(const geom::line& l) override { count += l.vertices.size(); }
    void visit(const geom::line_3d& l) override { count += l.vertices.size(); }
    void visit(const geom::arc&) override { ++count; }
    void visit(const geom::arc_3d&) override { ++count; }
};

// Puts an ampersand before each quote and ampersand, so a path shown between quotes stays
// unambiguous: a&b becomes a&&b.
std::string escaped(const std::string& path)
{
    std::string out;
    for (const char c : path) {
        if (c == '"' || c == '&')
            out += '&';
        out += c;
    }
    return out;
}

// Calls `on` for every primitive in pre-order with the id of the root's child holding it
// (a direct child of the root is its own layer; the root gets 0).
class layer_walker : public visitor {
public:
    // Must be set before the walk starts, since calling an empty std::function throws.
    std::function<void(const primitive&, std::int32_t)> on;

    void visit(const triangle_mesh& p) override { handle(p); }
    void visit(const text_label& p) override { handle(p); }
    void visit(const area& p) override { handle(p); }
    void visit(const line& p) override { handle(p); }
    void visit(const point_3d& p) override { handle(p); }
    void visit(const point_cloud& p) override { handle(p); }
    bool descend(const group& g) override
    {
        // The group is reported before the depth rises, so it counts at its own level: the root at
        // 0, its direct children at 1. Swapping the two lines would shift the layer of the groups.
        handle(g);
        ++m_depth;
        return true;
    }
    void leave(const group&) override { --m_depth; }

private:
    // At depth 1 the primitive is itself a child of the root, so its id becomes the current layer
    // and holds for what lies deeper until the next child comes. With root > group 5 > group 8 >
    // point 9, the point is reported with layer 5.
    void handle(const primitive& p)
    {
        if (m_depth == 1)
            m_layer = static_cast<std::int32_t>(p.id);
        on(p, m_depth == 0 ? 0 : m_layer);
    }
    int m_depth = 0;
    std::int32_t m_layer = 0;
};

// Removes the first direct child that is a T and satisfies the predicate; deeper levels are not
// searched. It returns straight after the erase because the iterator is no longer valid then.
template <typename T>
bool remove_child(group& layer, const std::function<bool(const T&)>& matches)
{
    for (auto it = layer.children.begin(); it != layer.children.end(); ++it) {
        const auto* p = dynamic_cast<const T*>(it->get());
        if (p && matches(*p)) {
            layer.children.erase(it);
            return true;
        }
    }
    return false;
}

// Overwrites each of these properties, also with empty strings and zeros, so info must be filled
// completely. The name goes into both the name and the label text, and visible is stored inverted,
// as 1 for hidden.
void set_common(primitive& p, const ZgfPrimitiveInfo& info)
{
    p.strings.get_or_insert(kName) = info.name;
    p.strings.get_or_insert(kText) = info.name;
    p.colours.get_or_insert(kLcol) = info.colour;
    p.ints.get_or_insert(kHide) = info.visible ? 0 : 1;
    p.doubles.get_or_insert(kZga1) = info.attribute1;
    p.doubles.get_or_insert(kZga2) = info.attribute2;
    p.strings.get_or_insert(kInfo) = info.description;
    p.strings.get_or_insert(kHlnk) = info.hyperlink;
    p.strings.get_or_insert(kIcnn) = info.icon_name;
}

std::int32_t ega_value(const color& c) { return static_cast<std::int32_t>(nearest_ega_index(c)); }

}  // namespace

// A new object starts with one layer. Clear and Load do not add it again, so after a Load it
// exists only if the file brings it.
CZgfFile::CZgfFile() : m_errors(&std::cerr)
{
    Clear();
    GetLayer("SURVEYLINES", {1, 1, 0, 1});
}

// Drops the children and what is remembered about the file; the root keeps its own properties.
// Group pointers handed out by FindLayer or GetLayers are invalid afterwards.
void CZgfFile::Clear()
{
    m_root.children.clear();
    m_path.clear();
    m_spare.clear();
    m_status = {};
    m_loaded = false;
}

// Uses the overloads with an error code, so a missing or unreadable path gives nullopt instead of
// an exception. The size is asked for regular files only, as it has no portable meaning for a
// directory.
std::optional<CZgfFile::FileStatus> CZgfFile::ReadStatus(const std::string& path)
{
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        return std::nullopt;
    FileStatus result;
    result.modified = fs::last_write_time(path, ec);
    if (ec)
        return std::nullopt;
    if (fs::is_regular_file(status))
        result.size = fs::file_size(path, ec);
    return result;
}

void CZgfFile::RepairFileType() { zgf::set_file_type(m_root, zgf::detect_file_type(m_root)); }

// Needed after each insertion, because the rest of the class finds primitives by id.
void CZgfFile::FillIds() { assign_missing_ids(m_root); }

// Reports failure by returning false with a message on m_errors. By then the old tree is gone,
// m_path already names the new file, m_loaded is false and the tree may be partly filled.
bool CZgfFile::Load(const std::string& path, const Reprojection& reproject)
{
    try {
        Clear();
        m_path = path;
        // A path that does not exist is no error: the tree stays empty, Load returns true, and a
        // later Save writes to that path.
        if (const auto status = ReadStatus(path)) {
            m_status = *status;
            zgf::read_file(path, m_root);
        }
        if (reproject)
            reproject(m_root);
        if (!zgf::is_file_kind_consistent(path))
            RepairFileType();
        m_loaded = true;
        return true;
    } catch (const file_open_error&) {
        *m_errors << "Cannot open \"" << escaped(path) << "\"" << std::endl;
    } catch (const zgf::read_error& e) {
        *m_errors << "There's something fishy with your ZGF: " << e.what() << std::endl;
    } catch (const std::exception& e) {
        *m_errors << "Something went wrong: " << e.what() << std::endl;
    }
    return false;
}

// The file type is settled before writing so that it goes into the file. The status is read again
// afterwards, otherwise HasChangedOnDisk would report our own write. Unlike Load, this catches
// nothing, so a write error reaches the caller.
void CZgfFile::Save()
{
    if (!zgf::is_file_kind_consistent(m_path))
        RepairFileType();
    zgf::write_file(m_path, m_root);
    if (const auto status = ReadStatus(m_path))
        m_status = *status;
}

// The new path stays in force: later calls of Save and HasChangedOnDisk refer to it. It is set
// before the write, so it remains even if the write throws.
void CZgfFile::SaveAs(const std::string& path)
{
    if (path != m_path)
        m_path = path;
    Save();
}

// Any different time counts, an older one too, and the size is not compared. A file that has
// disappeared gives false. If there was no file at Load, one that turns up later normally counts
// as changed.
bool CZgfFile::HasChangedOnDisk() const
{
    const auto status = ReadStatus(m_path);
    return status && status->modified != m_status.modified;
}

// Finds the layer by name or creates it, and returns its id. The colour is a default for a layer
// that has none; an existing colour is kept. Throws if the name belongs to something other than a
// group.
std::int32_t CZgfFile::GetLayer(const std::string& name, const color& colour)
{
    group* layer = nullptr;
    const auto it = m_root.find_by_name(name);
    if (it == m_root.children.end()) {
        layer = &m_root.add_group();
        layer->strings.get_or_insert(kName) = name;
    } else {
        layer = dynamic_cast<group*>(it->get());
        if (!layer)
            throw std::runtime_error("found cad primitive is not of the expected type");
    }
    if (!layer->has_colour(kLcol))
        layer->colours.get_or_insert(kLcol) = colour;
    FillIds();
    return static_cast<std::int32_t>(layer->id);
}

// Looks at the direct children of the root. The first one with a matching name decides: if it is
// not a group the result is null, even if a group of that name follows.
group* CZgfFile::FindLayer(const std::string& name, bool exact)
{
    for (auto& child : m_root.children) {
        const auto it = child->strings.find(kName);
        if (it != child->strings.end() && same_name(it->second, name, exact))
            return dynamic_cast<group*>(child.get());
    }
    return nullptr;
}

// Empties the group but leaves it in place with its id. By id this reaches nested groups as well,
// whereas the overload by name sees only children of the root.
bool CZgfFile::ClearLayer(std::int32_t id)
{
    group* layer = LayerGroup(id);
    if (!layer)
        return false;
    layer->children.clear();
    return true;
}

bool CZgfFile::ClearLayer(const std::string& name, bool exact)
{
    group* layer = FindLayer(name, exact);
    if (!layer)
        return false;
    layer->children.clear();
    return true;
}

// Works on named groups directly below the root; a nested or unnamed group gives false and stays.
bool CZgfFile::RemoveLayer(std::int32_t id)
{
    return remove_child<group>(
        m_root, [id](const group& g) { return g.id == static_cast<std::uint32_t>(id) && !name_of(g).empty(); });
}

// Walks the tree rather than the root's children, so named groups nested in other groups count
// too. GetLayers selects by the same test.
int CZgfFile::CountLayers() const
{
    int count = 0;
    function_call_visitor counter([&count](const primitive& p) {
        if (p.kind() == kind_group && !name_of(p).empty())
            ++count;
    });
    m_root.accept(counter);
    return count;
}

// The pointers refer into the tree and are not owned by the caller; removing a layer or loading a
// file makes them invalid.
void CZgfFile::GetLayers(std::vector<group*>& layers)
{
    layers.clear();
    modifying_function_call_visitor collect([&layers](primitive& p) {
        if (p.kind() == kind_group && !name_of(p).empty())
            layers.push_back(static_cast<group*>(&p));
    });
    m_root.accept(collect);
}

// Walks the tree without stopping at a hit, so the cost grows with the whole drawing and, should
// an id occur twice, the last match wins. Keep that in mind before calling it in a loop.
primitive* CZgfFile::FindById(std::int32_t id)
{
    primitive* found = nullptr;
    modifying_function_call_visitor finder([&](primitive& p) {
        if (p.id == static_cast<std::uint32_t>(id))
            found = &p;
    });
    m_root.accept(finder);
    return found;
}

// The walk merely records a pointer and modifies nothing, so casting away const for the shared
// search changes no data.
const primitive* CZgfFile::FindById(std::int32_t id) const { return const_cast<CZgfFile*>(this)->FindById(id); }

// Null both for an unknown id and for a primitive that is not a group, so callers need a single
// check.
group* CZgfFile::LayerGroup(std::int32_t id) { return dynamic_cast<group*>(FindById(id)); }

std::string CZgfFile::GetFileType() const
{
    const auto it = m_root.customs.find(kFileTypeKey);
    return it == m_root.customs.end() ? "Background" : it->second;
}

// The cursor holds child indices from the root down to p, and the first one selects the layer: a
// path of 2, 0 gives the id of the root's third child. The root itself has an empty path and
// yields 0. at() throws std::out_of_range for a stale index, which the callers catch.
std::int32_t CZgfFile::LayerOf(const primitive& p) const
{
    const cursor path(m_root, p);
    if (path.empty())
        return 0;
    return static_cast<std::int32_t>(m_root.children.at(path.front())->id);
}

// Turns a primitive into its info. The caller supplies the layer because the walker in
// CollectPrimitives already knows it, which saves a LayerOf search per primitive. The common
// fields are filled even when the result is false.
bool CZgfFile::Summarise(const primitive& p, std::int32_t layer, ZgfPrimitiveInfo& info) const
{
    info.id = static_cast<std::int32_t>(p.id);
    info.name = name_of(p);
    info.colour = p.get_colour_property(kLcol, {});
    info.visible = p.ints.get(kHide, 0) == 0;
    info.attribute1 = p.doubles.get(kZga1, 0.0);
    info.attribute2 = p.doubles.get(kZga2, 0.0);
    const std::string text = p.get_string_property(kInfo, "");
    if (GetFileType() == "Annotation") {
        const auto records = Annotations::ParseAnnotations(text);
        info.description.clear();
        // A single record shows its bare description. Several are joined with their names, as in
        // "a: first | b: second", and none gives an empty description.
        if (records.size() == 1) {
            info.description = records.front().description;
        } else {
            for (std::size_t i = 0; i < records.size(); ++i)
                info.description += (i ? " | " : "") + records[i].name + ": " + records[i].description;
        }
    } else {
        info.description = text;
    }
    info.hyperlink = p.get_string_property(kHlnk, "");
    info.icon_name = p.get_string_property(kIcnn, "");
    // -1 stands for not stored; SetPrimitiveInfo leaves the property alone when it sees that
    // value.
    info.label_placement = p.ints.get(kLbpl, -1);
    info.icon_placement = p.ints.get(kIcpl, -1);

    const auto fail = [&info] {
        info.kind = -1;
        info.count = 0;
        info.layer = 0;
        return false;
    };
    if (const auto* g = dynamic_cast<const group*>(&p)) {
        info.kind = kLayer;
        info.count = static_cast<std::int32_t>(g->children.size());
        // A group reports itself as its layer, whatever the caller passed in. has_mesh looks at
        // direct children only, not at meshes in nested groups.
        info.layer = info.id;
        info.has_mesh = false;
        for (const auto& child : g->children)
            info.has_mesh = info.has_mesh || dynamic_cast<const triangle_mesh*>(child.get());
        return true;
    }
    info.layer = layer;
    if (dynamic_cast<const point_3d*>(&p)) {
        info.kind = kPoint;
        info.count = 1;
    } else if (const auto* l = dynamic_cast<const line*>(&p)) {
        vertex_counter counter;
        for (const auto& part : l->geometry)
            part->accept(counter);
        info.count = static_cast<std::int32_t>(counter.count);
        // Two vertices make a line, three or more a polyline. Fewer than two are refused just
        // below, which resets the kind to -1.
        info.kind = counter.count <= 2 ? kLine : kPolyline;
        if (counter.count < 2)
            return fail();
    } else if (const auto* a = dynamic_cast<const area*>(&p)) {
        info.kind = kArea;
        info.count = static_cast<std::int32_t>(a->edges.size());
    } else if (dynamic_cast<const triangle_mesh*>(&p)) {
        info.kind = kMesh;
        info.count = 1;
        if (info.name.empty())
            info.name = "triangle mesh";
    } else if (dynamic_cast<const point_cloud*>(&p)) {
        info.kind = kPointCloud;
        info.count = 1;
        if (info.name.empty())
            info.name = "point cloud";
    } else {
        return fail();
    }
    return true;
}

bool CZgfFile::GetPrimitiveInfo(std::int32_t id, ZgfPrimitiveInfo& info) const
{
    const primitive* p = FindById(id);
    if (!p)
        return false;
    try {
        // Summarise replaces the layer of a group with its own id, so the search can be skipped
        // for groups.
        const std::int32_t layer = p->kind() == kind_group ? 0 : LayerOf(*p);
        return Summarise(*p, layer, info);
    } catch (const std::out_of_range&) {  // the primitive's layer is gone from the root
        info.kind = -1;
        info.count = 0;
        info.layer = 0;
        return false;
    }
}

int CZgfFile::CollectPrimitives(std::int32_t kind, std::vector<ZgfPrimitiveInfo>& infos) const
{
    infos.clear();
    // This range check relies on kPoint being the lowest and kPointCloud the highest kind value.
    if (kind < kPoint || kind > kPointCloud)
        return 0;
    layer_walker walker;
    walker.on = [&](const primitive& p, std::int32_t layer) {
        // Points, lines and layers need a name to be listed; meshes, areas and point clouds are
        // listed without one too.
        const bool named = !name_of(p).empty();
        bool wanted = false;
        switch (kind) {
        case kPoint: wanted = named && p.kind() == kind_point_3d; break;
        case kLine:
        case kPolyline: wanted = named && p.kind() == kind_line; break;
        case kMesh: wanted = p.kind() == kind_triangle_mesh; break;
        case kLayer: wanted = named && p.kind() == kind_group; break;
        case kArea: wanted = p.kind() == kind_area; break;
        case kPointCloud: wanted = p.kind() == kind_point_cloud; break;
        }
        if (!wanted)
            return;
        ZgfPrimitiveInfo info;
        // Lines and polylines share one primitive kind, so only the summary can separate them.
        // Asking for kLine passes a three-vertex line through the switch but drops it here.
        if (Summarise(p, layer, info) && info.kind == kind)
            infos.push_back(std::move(info));
    };
    m_root.accept(walker);
    return static_cast<int>(infos.size());
}

// The layer must hold a mesh as a direct child, otherwise the list stays empty. Once that is met,
// meshes in its subgroups are included, since CollectPrimitives gives them the id of the root's
// child. A nested group therefore finds nothing under its own id.
void CZgfFile::GetMeshIds(std::int32_t layer, std::vector<std::int32_t>& ids) const
{
    ids.clear();
    ZgfPrimitiveInfo info;
    if (!GetPrimitiveInfo(layer, info) || info.kind != kLayer || !info.has_mesh)
        return;
    std::vector<ZgfPrimitiveInfo> meshes;
    CollectPrimitives(kMesh, meshes);
    for (const auto& m : meshes)
        if (m.layer == layer)
            ids.push_back(m.id);
}

// Takes the first cloud of the layer. If there is none, id is left untouched, so the caller should
// preset it to a value it can recognise.
void CZgfFile::GetPointCloudId(std::int32_t layer, std::int32_t& id) const
{
    ZgfPrimitiveInfo info;
    if (!GetPrimitiveInfo(layer, info) || info.kind != kLayer)
        return;
    std::vector<ZgfPrimitiveInfo> clouds;
    CollectPrimitives(kPointCloud, clouds);
    for (const auto& c : clouds) {
        if (c.layer == layer) {
            id = c.id;
            return;
        }
    }
}

// With first_only the mesh is copied as a whole, properties included; otherwise just vertices and
// triangles are merged into a new one. On false the output is not changed.
bool CZgfFile::BuildMesh(std::int32_t layer, triangle_mesh& mesh, bool first_only) const
{
    std::vector<std::int32_t> ids;
    GetMeshIds(layer, ids);
    if (ids.empty())
        return false;
    if (first_only) {
        const auto* found = dynamic_cast<const triangle_mesh*>(FindById(ids.front()));
        if (!found)
            return false;
        mesh = *found;
        return true;
    }
    triangle_mesh merged;
    for (const std::int32_t id : ids) {
        const auto* part = dynamic_cast<const triangle_mesh*>(FindById(id));
        if (!part)
            continue;
        // Triangle indices count from the start of their own mesh, so they must be shifted by the
        // vertices already merged. After a first part of 4 vertices, triangle 0, 1, 2 of the
        // second becomes 4, 5, 6. The offset has to be taken before the insert.
        const auto offset = static_cast<std::uint32_t>(merged.vertices.size());
        merged.vertices.insert(merged.vertices.end(), part->vertices.begin(), part->vertices.end());
        for (const auto& t : part->triangles)
            merged.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
    }
    mesh = std::move(merged);
    return true;
}

// Merges the layer's meshes and builds a search grid anew on each call, so many heights on one
// layer repeat that work. height is written only when a triangle is found.
bool CZgfFile::GetHeight(std::int32_t layer, double x, double y, double& height) const
{
    triangle_mesh mesh;
    if (!BuildMesh(layer, mesh, false) || mesh.vertices.empty())
        return false;
    spatial_grid::box box{mesh.vertices.front().x, mesh.vertices.front().y, mesh.vertices.front().x,
                          mesh.vertices.front().y};
    for (const auto& v : mesh.vertices) {
        box.min_x = std::min(box.min_x, v.x);
        box.min_y = std::min(box.min_y, v.y);
        box.max_x = std::max(box.max_x, v.x);
        box.max_y = std::max(box.max_y, v.y);
    }
    // The margin gives even a mesh of one point or a straight row a box with a width and height of
    // 2, so the grid has an extent to divide.
    box.min_x -= 1;
    box.min_y -= 1;
    box.max_x += 1;
    box.max_y += 1;
    // A vertex at infinity, an extent beyond the range of double, or one the margin cannot widen
    // (coordinates so large that adding 1 changes nothing) gives no grid.
    const double box_width = box.max_x - box.min_x, box_height = box.max_y - box.min_y;
    if (!(std::isfinite(box_width) && std::isfinite(box_height) && box_width > 0 && box_height > 0))
        return false;
    // Written as a negated condition so that a NaN coordinate, for which the comparisons are
    // false, is turned away too.
    if (!(x >= box.min_x && x <= box.max_x && y >= box.min_y && y <= box.max_y))
        return false;
    // Aims at about one cell per 16 triangles: 1600 triangles give sqrt(100) = 10, so n is 11 and
    // the grid has 121 cells. The added 1 keeps n at 1 or more for a mesh without triangles.
    const float cells = std::sqrt(static_cast<float>(mesh.triangles.size()) * 0.0625f);
    const int n = static_cast<int>(cells) + 1;
    const spatial_grid grid(mesh, box, n, n);
    const vertex<double> p{x, y};
    for (const std::uint32_t t : grid.candidates(p)) {
        // The grid narrows the search by cell, so each candidate still needs the exact test. Where
        // triangles overlap, the first that passes supplies the height.
        const triangle_points c = triangle_corners(mesh, t);
        if (!point_in_triangle(p, c, 0.05))
            continue;
        const double ux = c[1].x - c[0].x, uy = c[1].y - c[0].y, uz = c[1].z - c[0].z;
        const double vx = c[2].x - c[0].x, vy = c[2].y - c[0].y, vz = c[2].z - c[0].z;
        // The cross product of two edges is the normal of the triangle's plane.
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (length == 0.0 || nz == 0.0)
            continue;  // a vertical or degenerate triangle has no height here
        nx /= length;
        ny /= length;
        nz /= length;
        // Solves the plane equation for z. With corners (0,0,0), (1,0,1), (0,1,0) the normal
        // points along (-1,0,1), so at x = 0.25, y = 0.25 the height is 0 - (-0.25) / 1 = 0.25.
        height = c[0].z - (nx * (x - c[0].x) + ny * (y - c[0].y)) / nz;
        return true;
    }
    return false;
}

// Fails for an id that is no line and also for a line of fewer than two vertices, since the
// summary refuses it. Neither output is touched in that case.
bool CZgfFile::GetSurveyLine(std::int32_t id, CSurveyLine& survey_line, ZgfPrimitiveInfo* info) const
{
    const auto* l = dynamic_cast<const line*>(FindById(id));
    ZgfPrimitiveInfo summary;
    if (!l || !GetPrimitiveInfo(id, summary))
        return false;
    survey_line = survey_line_from_cad_line(*l);
    survey_line.SetAttributes(m_path, summary.name, summary.id, ega_value(summary.colour));
    if (info)
        *info = summary;
    return true;
}

bool CZgfFile::GetPointAsSurveyLine(std::int32_t id, CSurveyLine& survey_line, ZgfPointInfo* info) const
{
    ZgfPointInfo point;
    if (!GetPoint(id, point))
        return false;
    // Starting from an empty survey line drops whatever the caller's object held before.
    survey_line = CSurveyLine();
    survey_line.SetPoint(point.x, point.y, point.z, 0.0, 0.0);
    survey_line.SetAttributes(m_path, point.name, point.id, ega_value(point.colour));
    if (info)
        *info = point;
    return true;
}

bool CZgfFile::GetAreaAsSurveyLines(std::int32_t id, std::vector<CSurveyLine>& lines, ZgfPrimitiveInfo* info) const
{
    const auto* a = dynamic_cast<const area*>(FindById(id));
    if (!a)
        return false;
    // Success depends only on the id being an area. Unlike the line and point versions, no
    // attributes are set here.
    lines = survey_lines_from_cad_area(*a);
    if (info)
        GetPrimitiveInfo(id, *info);
    return true;
}

// Does nothing, without notice, when the layer id is unknown or the survey line has no sections.
// The new primitive's id is not returned.
void CZgfFile::AddSurveyLine(std::int32_t layer_id, const CSurveyLine& survey_line)
{
    group* layer = LayerGroup(layer_id);
    if (!layer || survey_line.Sections().empty())
        return;
    std::unique_ptr<line> l = cad_line_from_survey_line(survey_line);
    l->strings.get_or_insert(kName) = survey_line.Name();
    l->strings.get_or_insert(kText) = survey_line.Name();
    const auto value = static_cast<std::uint32_t>(survey_line.SecondCode());
    const std::string extension = fs::path(survey_line.Source()).extension().string();
    // The source of the survey line decides how its colour value is read: a packed colour if the
    // extension starts with ".zgf", an EGA index otherwise. In the packed case 0 means no colour
    // was given, so an existing colour stays and black is the fallback.
    if (extension.rfind(".zgf", 0) == 0) {
        if (value != 0)
            l->colours.get_or_insert(kLcol) = RgbaFromPackedColor(value);
        else if (!l->has_colour(kLcol))
            l->colours.get_or_insert(kLcol) = {0, 0, 0, 1};
    } else {
        const color current = l->get_colour_property(kLcol, {});
        l->colours.get_or_insert(kLcol) = ega_color(value, current);
    }
    layer->children.push_back(std::move(l));
    FillIds();
}

void CZgfFile::AddSurveyLine(std::int32_t layer, const std::string& name, const color& colour, const double* x,
                             const double* y, const double* z, int n)
{
    // Fewer than two points would not make a line that Summarise accepts. The three arrays must
    // hold at least n values each.
    if (n < 2)
        return;
    CSurveyLine survey_line;
    for (int i = 0; i < n; ++i)
        survey_line.AppendPoint(x[i], y[i], z[i], 0.0, 0.0, 0.0);
    survey_line.SetAttributes("", name, 0, ega_value(colour));
    AddSurveyLine(layer, survey_line);
}

// Leaves the new point without an id. The caller must run FillIds afterwards, which lets AddPoints
// do it once for the whole batch.
void CZgfFile::AddPointTo(group& layer, const std::string& name, double x, double y, double z, const color& colour,
                          double radius1, double radius2, double attribute1, double attribute2, const std::string& info,
                          const std::string& hyperlink, const std::string& icon_name)
{
    auto p = std::make_unique<point_3d>();
    p->position = {x, y, z};
    p->strings.get_or_insert(kName) = name;
    p->strings.get_or_insert(kText) = name;
    p->colours.get_or_insert(kLcol) = colour;
    p->doubles.get_or_insert(kRad1) = radius1;
    p->doubles.get_or_insert(kRad2) = radius2;
    p->doubles.get_or_insert(kZga1) = attribute1;
    p->doubles.get_or_insert(kZga2) = attribute2;
    p->strings.get_or_insert(kInfo) = info;
    p->strings.get_or_insert(kHlnk) = hyperlink;
    p->strings.get_or_insert(kIcnn) = icon_name;
    p->ints.get_or_insert(kIcid) = 5;
    layer.children.push_back(std::move(p));
}

// An unknown layer is ignored here without notice, whereas AddPoints reports it with false.
void CZgfFile::AddPoint(const std::string& name, std::int32_t layer_id, double x, double y, double z,
                        const color& colour, double radius1, double radius2, double attribute1, double attribute2,
                        const std::string& info, const std::string& hyperlink, const std::string& icon_name)
{
    group* layer = LayerGroup(layer_id);
    if (!layer)
        return;
    AddPointTo(*layer, name, x, y, z, colour, radius1, radius2, attribute1, attribute2, info, hyperlink, icon_name);
    FillIds();
}

// The id, the visibility and the placements in p are not passed on; the point gets an id of its
// own.
void CZgfFile::AddPoint(std::int32_t layer, const ZgfPointInfo& p)
{
    AddPoint(p.name, layer, p.x, p.y, p.z, p.colour, p.radius1, p.radius2, p.attribute1, p.attribute2, p.description,
             p.hyperlink, p.icon_name);
}

// Looks up the layer and fills the ids once for the batch, while repeated AddPoint calls would
// search the tree for each point.
bool CZgfFile::AddPoints(std::int32_t layer_id, const std::vector<ZgfPointInfo>& points)
{
    group* layer = LayerGroup(layer_id);
    if (!layer)
        return false;
    for (const ZgfPointInfo& p : points)
        AddPointTo(*layer, p.name, p.x, p.y, p.z, p.colour, p.radius1, p.radius2, p.attribute1, p.attribute2,
                   p.description, p.hyperlink, p.icon_name);
    FillIds();
    return true;
}

bool CZgfFile::GetPoint(std::int32_t id, ZgfPointInfo& point) const
{
    const auto* p = dynamic_cast<const point_3d*>(FindById(id));
    if (!p)
        return false;
    point.id = static_cast<std::int32_t>(p->id);
    point.name = name_of(*p);
    point.colour = p->get_colour_property(kLcol, {});
    point.visible = p->ints.get(kHide, 0) == 0;
    point.kind = kPoint;
    point.count = 1;
    // A point whose layer cannot be resolved is still returned, with layer 0; GetPrimitiveInfo
    // returns false in the same situation.
    try {
        point.layer = LayerOf(*p);
    } catch (const std::out_of_range&) {  // the point's layer is gone from the root
        point.layer = 0;
    }
    point.x = p->position.x;
    point.y = p->position.y;
    point.z = p->position.z;
    point.radius1 = p->doubles.get(kRad1, 0.0);
    point.radius2 = p->doubles.get(kRad2, 0.0);
    point.attribute1 = p->doubles.get(kZga1, 0.0);
    point.attribute2 = p->doubles.get(kZga2, 0.0);
    // The stored text is passed on as it is, also in an annotation file, where Summarise would
    // give the parsed descriptions.
    point.description = p->get_string_property(kInfo, "");
    point.hyperlink = p->get_string_property(kHlnk, "");
    point.icon_name = p->get_string_property(kIcnn, "");
    return true;
}

bool CZgfFile::GetPointByName(std::int32_t layer_id, const std::string& name, bool exact, ZgfPointInfo& point) const
{
    const auto* layer = dynamic_cast<const group*>(FindById(layer_id));
    if (!layer)
        return false;
    for (const auto& child : layer->children) {
        const bool is_point = child->kind() == kind_point_3d;
        const auto it = child->strings.find(kName);
        const bool named = it != child->strings.end() && same_name(it->second, name, exact);
        // An exact search ends at the first child with that name, and gives false if it is not a
        // point. An inexact search skips such children and goes on to the next matching point.
        if (exact && named)
            return is_point && GetPoint(static_cast<std::int32_t>(child->id), point);
        if (!exact && named && is_point)
            return GetPoint(static_cast<std::int32_t>(child->id), point);
    }
    return false;
}

void CZgfFile::SetPrimitiveInfo(const ZgfPrimitiveInfo& info)
{
    primitive* p = FindById(info.id);
    if (!p)
        return;
    set_common(*p, info);
    // -1 means no placement was given and keeps what is stored. Otherwise the icon placement is
    // written together with the kIcid value 7.
    if (info.icon_placement != -1) {
        p->ints.get_or_insert(kIcid) = 7;
        p->ints.get_or_insert(kIcpl) = info.icon_placement;
    }
    if (info.label_placement != -1)
        p->ints.get_or_insert(kLbpl) = info.label_placement;
}

// Updates an existing point in place, keeping its id and layer. An unknown id or one that is not a
// point changes nothing, and the placements in the argument are not written.
void CZgfFile::SetPoint(const ZgfPointInfo& point)
{
    auto* p = dynamic_cast<point_3d*>(FindById(point.id));
    if (!p)
        return;
    set_common(*p, point);
    p->doubles.get_or_insert(kRad1) = point.radius1;
    p->doubles.get_or_insert(kRad2) = point.radius2;
    p->position = {point.x, point.y, point.z};
}

// Resolves the name to an id first, so one point goes per call even if several share the name.
bool CZgfFile::RemovePoint(std::int32_t layer_id, const std::string& name, bool exact)
{
    ZgfPointInfo point;
    if (!GetPointByName(layer_id, name, exact, point))
        return false;
    return RemovePoint(layer_id, point.id);
}

// The point must be a direct child of that group. A null layer ends the expression early and gives
// false.
bool CZgfFile::RemovePoint(std::int32_t layer_id, std::int32_t id)
{
    group* layer = LayerGroup(layer_id);
    return layer &&
           remove_child<point_3d>(*layer, [id](const point_3d& p) { return p.id == static_cast<std::uint32_t>(id); });
}

// The type is checked along with the id, so the id of a point or line gives false and removes
// nothing.
bool CZgfFile::RemoveArea(std::int32_t layer_id, std::int32_t id)
{
    group* layer = LayerGroup(layer_id);
    return layer && remove_child<area>(*layer, [id](const area& a) { return a.id == static_cast<std::uint32_t>(id); });
}
