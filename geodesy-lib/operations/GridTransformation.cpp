/*
 * Applies a grid-based datum shift to coordinates and builds the descriptors that create such an
 * operation. A builder fills a transformation_grid with a shift grid and, for projected grids, two
 * projections; its create_operation turns these into a transformation_grid_operation. That
 * operation runs pre forward, then the shift, then post backwards, and the inverse runs the same
 * chain from the other end. pre and post exist only as a pair. Results land in source_value or
 * target_value, and number_nodes must have assigned the node keys before the node-based calls can
 * tell where to start.
 */
#include "geodesy-lib/operations/GridTransformation.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/operations/ProjectionOperation.h"
#include "geodesy-lib/operations/grids/GridLoader.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/operations/grids/LibrarySettings.h"

namespace Zel::geo2 {

using text::contains_no_case;

namespace {

std::unique_ptr<operation> clone_of(const std::unique_ptr<operation>& op) { return op ? op->clone() : nullptr; }

}  // namespace

// --- transformation_grid_operation ---------------------------------------------------------------

transformation_grid_operation::transformation_grid_operation(std::unique_ptr<operation> shift)
    : transformation_operation(operation_transformation_grid, kind_geocentric, std::string(), std::string()),
      shift_step(std::move(shift))
{
}

transformation_grid_operation::transformation_grid_operation(std::unique_ptr<operation> pre_stage,
                                                             std::unique_ptr<operation> shift,
                                                             std::unique_ptr<operation> post_stage)
    : transformation_grid_operation(std::move(shift))
{
    set_stages(std::move(pre_stage), std::move(post_stage));
}

// Deep copy: the steps are cloned, so the two operations share none. A stage without its partner
// is dropped, which keeps the pair rule.
transformation_grid_operation::transformation_grid_operation(const transformation_grid_operation& other)
    : transformation_operation(other),
      pre(other.pre && other.post ? other.pre->clone() : nullptr),
      shift_step(clone_of(other.shift_step)),
      post(other.pre && other.post ? other.post->clone() : nullptr)
{
    // The clones must refer to this object's owner. Inside a constructor the call resolves to this
    // class's set_owner, the one that visits the steps.
    set_owner(owner());
}

void transformation_grid_operation::release_steps()
{
    shift_step.reset();
    pre.reset();
    post.reset();
}

std::unique_ptr<operation> transformation_grid_operation::clone() const
{
    return std::make_unique<transformation_grid_operation>(*this);
}

// Passes the owner down to the steps as well. It has to reach a step again whenever one is
// replaced, as set_shift and set_stages ensure, or the new step would be left without this owner.
void transformation_grid_operation::set_owner(operation_owner* new_owner)
{
    operation::set_owner(new_owner);
    for (operation* member : {pre.get(), shift_step.get(), post.get()})
        if (member)
            member->set_owner(new_owner);
}

void transformation_grid_operation::set_shift(std::unique_ptr<operation> shift)
{
    shift_step = std::move(shift);
    if (shift_step)
        shift_step->set_owner(owner());
}

void transformation_grid_operation::set_stages(std::unique_ptr<operation> pre_stage,
                                               std::unique_ptr<operation> post_stage)
{
    // Both old stages go first, so passing only one new stage leaves none, and the shift then
    // works directly between source and target.
    pre.reset();
    post.reset();
    if (pre_stage && post_stage) {
        pre = std::move(pre_stage);
        post = std::move(post_stage);
    }
    set_owner(owner());
}

// Names the operation and the shift, while the stages keep their names; those are set through
// set_source_name and set_target_name.
void transformation_grid_operation::set_names(const std::string& name)
{
    operation::set_names(name);
    if (shift_step)
        shift_step->set_names(name);
}

void transformation_grid_operation::set_indices(int index)
{
    operation::set_indices(index);
    if (shift_step)
        shift_step->set_indices(index);
}

// The source end belongs to pre when there is one. A projection changes the form of a coordinate
// but not its datum, so both ends of pre get the index and the shift keeps its own. Without stages
// the shift's source is the outer source.
void transformation_grid_operation::set_source_index(int index)
{
    operation::set_source_index(index);
    if (pre)
        pre->set_indices(index);
    if (shift_step && !pre)
        shift_step->set_source_index(index);
}

void transformation_grid_operation::set_source_name(const std::string& name)
{
    operation::set_source_name(name);
    if (pre)
        pre->set_names(name);
    if (shift_step && !pre)
        shift_step->set_source_name(name);
}

void transformation_grid_operation::set_target_index(int index)
{
    operation::set_target_index(index);
    if (post)
        post->set_indices(index);
    if (shift_step && !post)
        shift_step->set_target_index(index);
}

void transformation_grid_operation::set_target_name(const std::string& name)
{
    operation::set_target_name(name);
    if (post)
        post->set_names(name);
    if (shift_step && !post)
        shift_step->set_target_name(name);
}

// With stages the chain has one fixed direction, so the two datums are not looked at; a missing
// shift also counts as forward. Otherwise the shift decides.
bool transformation_grid_operation::is_forward_for(int source_datum, int target_datum) const
{
    if (pre && post)
        return true;
    return shift_step ? shift_step->is_forward_for(source_datum, target_datum) : true;
}

bool transformation_grid_operation::is_reverse_for(int source_datum, int target_datum) const
{
    if (pre && post)
        return false;
    return shift_step && shift_step->is_reverse_for(source_datum, target_datum);
}

bool transformation_grid_operation::ellipsoids_differ() const
{
    if (pre && post)
        return true;
    if (!shift_step)
        return true;
    return shift_step->source().index != shift_step->target().index ||
           shift_step->source().name != shift_step->target().name;
}

bool transformation_grid_operation::ellipsoids_match() const { return !ellipsoids_differ() && shift_step != nullptr; }

// The value is offered to the operation and to its members without stopping at the first that
// takes it. The answer is that of the last member present, and the operation's own only when there
// are no members.
bool transformation_grid_operation::set_value(const coordinate& value)
{
    bool answer = operation::set_value(value);
    for (operation* member : members())
        if (member)
            answer = member->set_value(value);
    return answer;
}

bool transformation_grid_operation::set_value(const point3d& p, int index, int kind)
{
    bool answer = operation::set_value(p, index, kind);
    for (operation* member : members())
        if (member)
            answer = member->set_value(p, index, kind);
    return answer;
}

bool transformation_grid_operation::set_value(const point3d& p, const std::string& name, int kind)
{
    bool answer = operation::set_value(p, name, kind);
    for (operation* member : members())
        if (member)
            answer = member->set_value(p, name, kind);
    return answer;
}

namespace {

// The first non-null answer of the operation itself and then of its members.
template <typename Members, typename Ask>
operation* first_answer(operation* self, const Members& members, Ask ask)
{
    if (operation* found = ask(self))
        return found;
    for (operation* member : members)
        if (member)
            if (operation* found = ask(member))
                return found;
    return nullptr;
}

}  // namespace

operation* transformation_grid_operation::find(int type, int kind, int index)
{
    return first_answer(this, members(), [&](operation* o) {
        // The qualified call is needed for the operation itself: a plain o->find would dispatch
        // back to this override and recurse without end.
        return o == this ? operation::find(type, kind, index) : o->find(type, kind, index);
    });
}

operation* transformation_grid_operation::find(int type, int kind, const std::string& name)
{
    return first_answer(this, members(), [&](operation* o) {
        return o == this ? operation::find(type, kind, name) : o->find(type, kind, name);
    });
}

operation* transformation_grid_operation::find(int kind, int index)
{
    return first_answer(this, members(),
                        [&](operation* o) { return o == this ? operation::find(kind, index) : o->find(kind, index); });
}

operation* transformation_grid_operation::find(int kind, const std::string& name)
{
    return first_answer(this, members(),
                        [&](operation* o) { return o == this ? operation::find(kind, name) : o->find(kind, name); });
}

operation* transformation_grid_operation::find_node(int node)
{
    return first_answer(this, members(),
                        [&](operation* o) { return o == this ? operation::find_node(node) : o->find_node(node); });
}

operation* transformation_grid_operation::find_by_index(int type, int index)
{
    return first_answer(this, members(), [&](operation* o) {
        return o == this ? operation::find_by_index(type, index) : o->find_by_index(type, index);
    });
}

// Numbers the source first, then the members in turn, then the target, and returns the next free
// key. With first = 5 and no members, the source gets 5, the target 6, and 7 is returned. advance
// and retreat compare keys, so they rely on the member keys lying between these two.
int transformation_grid_operation::number_nodes(int first)
{
    source_node_number = first;
    int next = first + 1;
    for (operation* member : members())
        if (member)
            next = member->number_nodes(next);
    target_node_number = next;
    return next + 1;
}

// Looks at the operation's own ends first and then into the steps, so a value held only between
// two steps is found as well.
bool transformation_grid_operation::has_value(int index, int kind) const
{
    if (operation::has_value(index, kind))
        return true;
    for (const operation* member : members())
        if (member && member->has_value(index, kind))
            return true;
    return false;
}

bool transformation_grid_operation::has_value(const std::string& name, int kind) const
{
    if (operation::has_value(name, kind))
        return true;
    for (const operation* member : members())
        if (member && member->has_value(name, kind))
            return true;
    return false;
}

bool transformation_grid_operation::touches(int index, int kind) const
{
    if (operation::touches(index, kind))
        return true;
    for (const operation* member : members())
        if (member && member->touches(index, kind))
            return true;
    return false;
}

bool transformation_grid_operation::touches(const std::string& name, int kind) const
{
    if (operation::touches(name, kind))
        return true;
    for (const operation* member : members())
        if (member && member->touches(name, kind))
            return true;
    return false;
}

void transformation_grid_operation::clear_values()
{
    operation::clear_values();
    // The shifts only add bits to this, so it has to be reset together with the values.
    unshifted = 0;
    for (operation* member : members())
        if (member)
            member->clear_values();
}

std::size_t transformation_grid_operation::collect_value_nodes(std::vector<int>& nodes) const
{
    std::size_t added = operation::collect_value_nodes(nodes);
    for (const operation* member : members())
        if (member)
            added += member->collect_value_nodes(nodes);
    return added;
}

// Unlike collect_value_nodes, this returns the length of the whole list, earlier entries included:
// 3 nodes on entry and 2 found give 5.
std::size_t transformation_grid_operation::collect_nodes(int index, int kind, std::vector<int>& nodes) const
{
    operation::collect_nodes(index, kind, nodes);
    for (const operation* member : members())
        if (member)
            member->collect_nodes(index, kind, nodes);
    return nodes.size();
}

std::size_t transformation_grid_operation::collect_nodes(const std::string& name, int kind,
                                                         std::vector<int>& nodes) const
{
    operation::collect_nodes(name, kind, nodes);
    for (const operation* member : members())
        if (member)
            member->collect_nodes(name, kind, nodes);
    return nodes.size();
}

const coordinate& transformation_grid_operation::get_coordinate(int index, int kind) const
{
    if (operation::has_value(index, kind))
        return operation::get_coordinate(index, kind);
    for (const operation* member : members())
        if (member && member->has_value(index, kind))
            return member->get_coordinate(index, kind);
    return operation::get_coordinate(index, kind);  // throws undefined_result
}

// Forward from key `node`: the members whose keys lie at or after it, stopping early once c is in
// the requested system; the rest ends on the target side.
template <typename Matches>
bool transformation_grid_operation::advance(coordinate& c, int node, Matches matches)
{
    // A node beyond the target end leaves nothing to run, and c stays unchanged.
    if (target_node_number < node)
        return false;
    // A step runs only when its entry key is not before node, so a start inside the chain skips
    // the steps already passed.
    if (pre && pre->source_node() >= node) {
        to_datum_form(c, pre->source());
        // The whole coordinate is copied, index, name and kind included, because matches tests
        // those and not the position.
        c = coordinate(pre->apply_forward(c));
        if (matches(c))
            return true;
    }
    if (shift_step && shift_step->source_node() >= node) {
        c = coordinate(shift_step->apply_forward(c));
        if (matches(c))
            return true;
    }
    // post runs backwards here, so it is entered at its target node.
    if (post && post->target_node() >= node)
        c = coordinate(post->apply_inverse(c));
    // The chain may end in geographic form while the target is geocentric, or the reverse; the
    // position has to be in the target's form before it is stored.
    if (c.kind != target_value.kind)
        to_datum_form(c, target_value);
    target_value.set_position(c.position);
    return matches(c);
}

// Mirror of advance from the target side: post forward, the shift inverse, pre inverse. Steps run
// when their entry key is not after node, and a full run stores its result in source_value.
template <typename Matches>
bool transformation_grid_operation::retreat(coordinate& c, int node, Matches matches)
{
    if (node < source_node_number)
        return false;
    if (post && node >= post->source_node()) {
        to_datum_form(c, post->source());
        c = coordinate(post->apply_forward(c));
        if (matches(c))
            return true;
    }
    if (shift_step && node >= shift_step->target_node()) {
        c = coordinate(shift_step->apply_inverse(c));
        if (matches(c))
            return true;
    }
    if (pre && node >= pre->target_node())
        c = coordinate(pre->apply_inverse(c));
    if (c.kind != source_value.kind)
        to_datum_form(c, source_value);
    source_value.set_position(c.position);
    return matches(c);
}

// value is the working coordinate and is overwritten step by step, so it can change even when the
// answer is false; keep a copy if the input is still needed.
bool transformation_grid_operation::apply_from_node(coordinate& value, int node, int index, int kind)
{
    return advance(value, node, [&](const coordinate& c) { return c.matches_kind(index, kind); });
}

bool transformation_grid_operation::apply_from_node(coordinate& value, int node, const std::string& name, int kind)
{
    return advance(value, node, [&](const coordinate& c) { return c.matches(name, kind); });
}

bool transformation_grid_operation::apply_to_node(coordinate& value, int node, int index, int kind)
{
    return retreat(value, node, [&](const coordinate& c) { return c.matches_kind(index, kind); });
}

bool transformation_grid_operation::apply_to_node(coordinate& value, int node, const std::string& name, int kind)
{
    return retreat(value, node, [&](const coordinate& c) { return c.matches(name, kind); });
}

// Switches c between geographic and geocentric form to suit the reference, leaving the datum
// alone. The value 2 in kind marks geographic and 1 geocentric: c of kind 1 with a reference of
// kind 2 goes through the datum's inverse. If the forms need no such switch, or no datum operation
// is found, c stays unchanged and no error is raised.
void transformation_grid_operation::to_datum_form(coordinate& c, const coordinate& reference)
{
    if (c.same_reference_and_kind(reference))
        return;
    const bool to_geographic = (reference.kind & 2) != 0 && (c.kind & 1) != 0;
    const bool to_geocentric = (reference.kind & 1) != 0 && (c.kind & 2) != 0;
    if (!to_geographic && !to_geocentric)
        return;
    operation* datum = find_owner_operation(operation_geodetic_datum, kind_geographic, reference.index);
    if (!datum)
        return;
    const coordinate& converted = to_geographic ? datum->apply_inverse(c) : datum->apply_forward(c);
    c.assign_values(converted);
}

// The second argument reports whether a shift exists, as shift_forward uses shift_step without a
// check of its own. The callback ignores the point it is given and works from source_value.
const coordinate& transformation_grid_operation::apply_forward(const coordinate& value)
{
    return apply_step(value, shift_step != nullptr, false, [this](const point3d&) { shift_forward(); });
}

const coordinate& transformation_grid_operation::apply_inverse(const coordinate& value)
{
    return apply_step(value, shift_step != nullptr, true, [this](const point3d&) { shift_inverse(); });
}

void transformation_grid_operation::shift_forward()
{
    scratch.assign_values(source_value);
    if (pre) {
        // The stage projects from its own source form, so a geocentric input has to become
        // geographic first.
        to_datum_form(scratch, pre->source());
        scratch.assign_values(pre->apply_forward(scratch));
    }
    // Adds the 0x300 bits of what assign_values returns to those already held, so the bits of one
    // point are not lost when the next is shifted.
    unshifted =
        static_cast<std::uint16_t>(unshifted | (scratch.assign_values(shift_step->apply_forward(scratch)) & 0x300));
    if (post)
        scratch.assign_values(post->apply_inverse(scratch));
    to_datum_form(scratch, target_value);
    target_value.set_position(scratch.position);
}

// The steps of shift_forward in opposite order and sense: post forward, shift inverse, pre
// inverse. The result goes to source_value.
void transformation_grid_operation::shift_inverse()
{
    scratch.assign_values(target_value);
    if (post) {
        to_datum_form(scratch, post->source());
        scratch.assign_values(post->apply_forward(scratch));
    }
    unshifted =
        static_cast<std::uint16_t>(unshifted | (scratch.assign_values(shift_step->apply_inverse(scratch)) & 0x300));
    if (pre)
        scratch.assign_values(pre->apply_inverse(scratch));
    to_datum_form(scratch, source_value);
    source_value.set_position(scratch.position);
}

// --- transformation_grid -------------------------------------------------------------------------

transformation_grid::transformation_grid(int variant_value)
    : transformation(transformation_method_grid, 0, 0.0, 0.0, 0.0, 1.0)
{
    variant = variant_value;
}

// Clones the projections and the grid, so the copy owns its own. The grid goes through set_shift,
// which also sets parameter 11 from it.
transformation_grid::transformation_grid(const transformation_grid& other) : transformation(other)
{
    if (other.source_projection)
        source_projection = other.source_projection->clone_projection();
    if (other.shift)
        set_shift(*other.shift);
    if (other.target_projection)
        target_projection = other.target_projection->clone_projection();
}

std::unique_ptr<transformation> transformation_grid::clone() const
{
    return std::make_unique<transformation_grid>(*this);
}

// Without a grid there is nothing to change, hence the identity. With a grid the answer is null,
// because the shift is offered only through create_operation; callers have to test for it.
std::unique_ptr<transform> transformation_grid::create_transform() const
{
    if (!shift)
        return std::make_unique<identity>();
    return nullptr;
}

void transformation_grid::set_shift(const shift_grid& grid)
{
    set_shift(std::unique_ptr<shift_grid>(static_cast<shift_grid*>(grid.clone().release())));
}

void transformation_grid::set_shift(std::unique_ptr<shift_grid> grid)
{
    shift = std::move(grid);
    // Keeps parameter 11 in step with the grid; a null grid clears the shift and leaves the
    // parameter as it was.
    if (shift)
        set_parameter_11(shift->coordinate_kind, true);
}

std::unique_ptr<operation> transformation_grid::create_operation()
{
    if (!shift)
        return nullptr;
    // A format without a loader leaves the operation without a shift: it refuses points.
    std::unique_ptr<operation> shift_operation;
    // The clause order matters: file_not_found and grid_file_error go on to the caller, while any
    // other geo_error is absorbed and leaves shift_operation empty.
    try {
        shift_operation = shift->create_operation();
    } catch (const file_not_found&) {
        throw;
    } catch (const grid_file_error&) {
        throw;
    } catch (const geo_error&) {
    }
    // Stages are made only for a projected grid with both projections. Otherwise the shift stands
    // alone and takes points in the grid's own coordinates.
    if (shift->is_projected() && source_projection && target_projection)
        return std::make_unique<transformation_grid_operation>(
            std::make_unique<projection_operation>(source_projection.get()), std::move(shift_operation),
            std::make_unique<projection_operation>(target_projection.get()));
    return std::make_unique<transformation_grid_operation>(std::move(shift_operation));
}

// Both variants of a family share one EPSG code, so the code alone does not tell them apart; an
// unlisted variant gives -1.
int transformation_grid::method_code() const
{
    switch (variant) {
    case grid_nadcon:
    case grid_nadcon_hpgn: return 9613;
    case grid_ntv2:
    case grid_ntv2_alternative: return 9615;
    case grid_ostn02:
    case grid_ostn15: return 9633;
    default: return -1;
    }
}

std::string transformation_grid::method_name() const
{
    switch (variant) {
    case grid_nadcon:
    case grid_nadcon_hpgn: return "NADCON";
    case grid_ntv2:
    case grid_ntv2_alternative: return "NTv2";
    case grid_ostn02:
    case grid_ostn15: return "OSTN";
    default: return "unknown transformation";
    }
}

// --- builders ------------------------------------------------------------------------------------

namespace {

std::unique_ptr<transformation_grid> make_ostn(const transform* t, int variant, const char* east, const char* north)
{
    // The cast gives null for a null pointer as well as for a transform that is not a map
    // projection.
    const auto* projection = dynamic_cast<const map_projection*>(t);
    if (!projection)
        return nullptr;
    auto result = std::make_unique<transformation_grid>(variant);
    // One working copy serves both sides and leaves the caller's projection untouched. It is
    // cloned once with GRS 1980 for the source and again with Airy 1830 for the target, so each
    // clone must follow its set_ellipsoid.
    std::unique_ptr<map_projection> work = projection->clone_projection();
    work->set_ellipsoid(datum_ellipsoid::grs_1980(), true);
    result->set_source_projection(work->clone_projection());
    work->set_ellipsoid(datum_ellipsoid::airy_1830(), true);
    result->set_target_projection(work->clone_projection());
    result->set_shift(projected_shift_grid(east, north));
    return result;
}

// Ignores case and looks anywhere in the name: "conus" becomes "conus.los", while "CONUS.LOS" is
// kept.
std::string with_extension(const std::string& name, const std::string& extension)
{
    return contains_no_case(name, extension) ? name : name + extension;
}

}  // namespace

shift_grid projected_shift_grid(const std::string& east_file, const std::string& north_file)
{
    shift_projected grid;
    grid.file_format = format_eednnd;
    grid.interpolation = 0;
    grid.scales = {-1.0, -1.0, -1.0};
    grid.no_data = -999.0;
    grid.first_file = east_file;
    grid.second_file = north_file;
    return grid;
}

std::unique_ptr<transformation_grid> make_ostn02_transformation(const transform* projection)
{
    return make_ostn(projection, grid_ostn02, "OSTN02E.BIN", "OSTN02N.BIN");
}

std::unique_ptr<transformation_grid> make_ostn15_transformation(const transform* projection)
{
    return make_ostn(projection, grid_ostn15, "OSTN15E.BIN", "OSTN15N.BIN");
}

// The name is the stem shared by the two files: "conus" gives conus.los and conus.las. An empty
// name gives null.
std::unique_ptr<transformation_grid> make_nadcon_transformation(const std::string& grid_name)
{
    if (grid_name.empty())
        return nullptr;
    auto result =
        std::make_unique<transformation_grid>(contains_no_case(grid_name, "hpgn") ? grid_nadcon_hpgn : grid_nadcon);
    shift_grid grid;
    grid.dimensions = shift_dimensions_position;
    grid.coordinate_kind = kind_geographic_degrees;
    grid.file_format = format_nadcon;
    grid.interpolation = 0;
    // 0.0002777777777777778 is 1/3600, which turns seconds of arc into degrees to suit
    // coordinate_kind: 0.36 seconds become 0.0001 degrees.
    grid.scales = {0.0002777777777777778, -0.0002777777777777778, 0.0002777777777777778};
    grid.first_file = with_extension(grid_name, ".los");
    grid.second_file = with_extension(grid_name, ".las");
    result->set_shift(grid);
    return result;
}

std::unique_ptr<transformation_grid> make_ntv2_transformation(const std::string& file_name)
{
    if (file_name.empty())
        return nullptr;
    auto result = std::make_unique<transformation_grid>(grid_ntv2);
    shift_ntv2 grid;
    // An NTv2 file holds the latitude and longitude shifts together, so only the first file name
    // is set.
    grid.first_file = with_extension(file_name, ".gsb");
    result->set_shift(grid);
    return result;
}

}  // namespace Zel::geo2
