#pragma once
// Conversion of DXF entities into the CAD model: lines and curves stay geometry, in the plan
// view of their placement (bulges, circles and arcs become circular arcs where the placement
// and drawing plane keep them circular, else elliptical arcs; ellipses elliptical arcs;
// splines keep their control points), hatches (with their islands) and other filled shapes
// become areas, texts and attribute values become points carrying the text, block
// references (multiple ones too), dimensions and tables are expanded in place, and faces,
// meshes and polyface and polygon-mesh polylines become triangle meshes.
#include "cad/dxf/Document.h"
#include "cad/dxf/GroupCodes.h"
#include "cad/geometry/Affine.h"
#include "cad/geometry/model/Primitives.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zel::cad::dxf {

// The caller's transform of every coordinate read.
using vertex_transform = std::function<point(const point&)>;

// The coordinate chain of the import: one affine map (the block placements, innermost first,
// then the drawing's base point and unit scale), then the caller's transform.
struct chain {
    affine_3d placement;
    const vertex_transform* caller = nullptr;

    point forward(const point& p) const;
};

using face = std::array<point, 4>;
using face_list = std::vector<face>;

// The conversion state of one read. The boundary objects of associative hatches, by the low
// 32 bits of their handles, are read on their own layers as any entity; their hatch's area
// takes their line colour.
class read_primitive {
public:
    explicit read_primitive(const document& doc) : m_doc(doc) {}

    using boundary_map = std::unordered_map<std::uint32_t, const entity*>;
    std::shared_ptr<const boundary_map> hatch_boundaries;
    // The entity types read as nothing, with their counts.
    std::map<std::string, std::size_t> skipped;
    // Checked every 256 entities converted (block contents included); null: none.
    detail::progress_monitor* progress = nullptr;

    // One block reference places at most this many entities, its nested references counted
    // with their copies.
    static constexpr std::size_t kMaxPlacedByReference = std::size_t{1} << 22;

    // Converts one entity into `layer_group`. Block references recurse; a block that refers
    // to itself, nesting deeper than 256 levels, or a reference placing more than
    // kMaxPlacedByReference entities throws dxf_error.
    void convert(const entity& e, group& layer_group, const chain& c, face_list& faces);

private:
    struct context;
    void conic(const entity& e, const context& x, entity_kind kind);
    void spline(const entity& e, const context& x);
    void dimension_line(const entity& e, const context& x);
    void subd_mesh(const entity& e, const context& x);
    void polyline_2d(const entity& e, const context& x);
    void polyline_3d(const entity& e, const context& x);
    void lw_polyline(const entity& e, const context& x);
    void polyface_mesh(const entity& e, const context& x);
    void polygon_mesh(const entity& e, const context& x);
    void leader(const entity& e, const context& x);
    void mpolygon(const entity& e, const context& x);
    void hatch(const entity& e, const context& x);
    void solid(const entity& e, const context& x);
    void text(const entity& e, const context& x);
    void mtext(const entity& e, const context& x);
    void block_reference(const entity& e, const context& x);
    // The block's entities under `placement` (after the chain's own).
    void insert_block(const block_definition& block, std::string_view name, const affine_3d& placement,
                      const context& x);

    const document& m_doc;
    std::vector<std::string_view> m_block_stack;
    // The entities a block places, its nested references expanded; saturates past the limit.
    std::size_t placed_by_block(std::string_view name, std::vector<std::string_view>& open);
    std::unordered_map<std::string_view, std::size_t> m_placed_by_block;
    unsigned m_ticks = 0;
};

// A mesh of the collected faces: three vertices and one triangle per face, or four vertices
// and the triangles (0, 1, 2) and (0, 2, 3) when the fourth corner differs from the third.
std::unique_ptr<triangle_mesh> make_face_mesh(const face_list& faces);

// The true colour of an entity (code 420), else its colour index through the drawing
// palette; by layer (256 or no colour) gives `layer_colour`, by block (0) black.
color entity_colour(const entity& e, const color& layer_colour);
// Whether the entity has a colour of its own: an index below 256 (by block included) or a
// true colour.
bool has_own_colour(const entity& e);
// Sets the primitive's line colour when the entity has a colour of its own.
void set_own_colour(const entity& e, const color& layer_colour, primitive& p);

// The arc of a bulge b != 0 from q1 to q2: it turns by 4 atan(b), counter-clockwise for b > 0.
geom::arc arc_from_bulge(const vertex<double>& q1, const vertex<double>& q2, double b);

// Appends new empty parts to a geometry vector and returns them.
geom::line& NewGeomLine(geom::primitive_vector& parts);
geom::line_3d& NewGeomLine3d(geom::primitive_vector& parts);
// A default arc: angles 0, radius 1, centre (0, 0), not reversed, end points (0, 1).
geom::arc& NewGeomArc(geom::primitive_vector& parts);
line& add_line(group& g);
point_3d& add_point(group& g);

}  // namespace Zel::cad::dxf
