/*
 * Keeps the datums of one geodetic set-up with the transformations between them, its single
 * projection and its engineering datum, and keeps names, indices and graph in step when any of
 * them change. Datums live in a vector and are addressed by position; a name map gives exact
 * look-ups, while linear searches ignore case. One datum is the survey datum, which owns the
 * projection and the engineering datum and is the fallback for names the map does not hold. Datums
 * and definitions are added first; prepare() then settles the survey datum, resolves the
 * definitions to datum indices and adopts missing units. Operations are owned by the items, so the
 * graph is dropped before items go and rebuilt after a rename or replacement if one existed.
 */
#include "geodesy-lib/definitions/CoordinateManager.h"

#include "geodesy-lib/definitions/TextHelpers.h"
#include "geodesy-lib/operations/GeodeticHelpers.h"
#include "geodesy-lib/operations/GridTransformation.h"
#include "geodesy-lib/operations/grids/GridModelItem.h"
#include "geodesy-lib/operations/grids/GridNames.h"
#include "geodesy-lib/projections/TransverseMercator.h"

#include <cmath>
#include <cstdio>

namespace Zel::geo2 {

namespace {

// Rejects -1, the usual mark for "none", as well as positions past the end; with an empty
// collection no index passes.
bool valid(int i, std::size_t n) { return i >= 0 && static_cast<std::size_t>(i) < n; }

// A unit is taken over only from a unit with a usable authority, and only into an unset one.
bool unit_unset(const unit_of_measure& u) { return !u.has_usable_authority() && u.name().empty() && u.factor == 1.0; }

}  // namespace

// --- life cycle ----------------------------------------------------------------------------------

coordinate_manager::coordinate_manager() = default;

// The operation graph is not copied, because its pointers lead to operations owned by the items of
// `other`. operation_owner therefore starts fresh, and copy_contents() builds what this object
// needs from its own items.
coordinate_manager::coordinate_manager(const coordinate_manager& other)
    : authorized_alias_item(other), operation_owner()
{
    units.linear_unit = other.units.linear_unit;
    units.angular_unit = other.units.angular_unit;
    survey_datum = other.survey_datum;
    coordinate_system = other.coordinate_system;
    wgs84_link = other.wgs84_link;
    input_error_policy = other.input_error_policy;
    area_error_policy = other.area_error_policy;
    // Has to come after survey_datum is set: the preparation inside looks up the survey datum by
    // that name, as survey_datum_index still stands at -1 in a new object.
    copy_contents(other);
}

coordinate_manager& coordinate_manager::operator=(const coordinate_manager& other)
{
    // Without this check clear() would empty the very object that is about to be read.
    if (this == &other)
        return *this;
    clear();
    authorized_alias_item::operator=(other);
    units.linear_unit = other.units.linear_unit;
    units.angular_unit = other.units.angular_unit;
    survey_datum = other.survey_datum;
    coordinate_system = other.coordinate_system;
    wgs84_link = other.wgs84_link;
    input_error_policy.set_mode(other.input_error_policy.mode());
    input_error_policy.set_message(other.input_error_policy.message());
    area_error_policy.set_mode(other.area_error_policy.mode());
    area_error_policy.set_message(other.area_error_policy.message());
    copy_contents(other);
    return *this;
}

coordinate_manager::~coordinate_manager()
{
    // The operations belong to the items; the sequences only point at them.
    clear_paths();
    clear_conversions();
}

// Shared by the copy constructor and the assignment. It expects an empty datum collection and the
// survey datum name already in place.
void coordinate_manager::copy_contents(const coordinate_manager& source)
{
    datums.reserve(source.datums.size());
    // Adding the datums one by one in source order also fills datum_index_by_name, which a plain
    // vector copy would leave empty.
    for (const geodetic_datum& d : source.datums)
        add_geodetic_datum(d);
    if (&source != this) {
        transformations = source.transformations;
        vertical_datums = source.vertical_datums;
    }
    setup_projection = source.setup_projection;
    setup_engineering_datum = source.setup_engineering_datum;
    if (&source != this)
        used_files = source.used_files;
    // The copy reaches the same stage as the source: a source without a graph is only prepared,
    // one with a graph gets a graph of its own built over the copied items.
    if (source.datum_operations.empty() && source.transformation_operations.empty())
        prepare();
    else
        build_operation_graph();
}

// Returns the set-up to an empty state. The manager's own name and authority are not reset here;
// the assignment overwrites them right after this call.
void coordinate_manager::clear()
{
    units.linear_unit = unit_of_measure(1.0, 0);
    units.linear_unit.kind = 0;
    units.angular_unit = unit_of_measure(1.0, 0);
    units.angular_unit.kind = 0;
    cached_convergence = nan;
    cached_scale_factors = {nan, nan};
    input_error_policy.set_mode(0);
    area_error_policy.set_mode(0);
    used_files.clear();
    // Runs before the vertical datums and the projection are emptied, since it also drops the
    // graph that points at operations owned by such items.
    clear_datums();
    vertical_datums.clear();
    reset_projection();
    reset_engineering_datum();
    clear_operation_vectors();
    clear_paths();
    clear_conversions();
    warnings.clear();
    skipped.clear();
    prepared = false;
}

// Transformations go together with the datums because they refer to them by name and index.
// Vertical datums, projection and engineering datum stay; clear() removes those itself.
void coordinate_manager::clear_datums()
{
    // All stored datum positions return to -1, since any old value would point into a vector that
    // is empty a few lines further on.
    wgs84_link = -1;
    wgs84_link_index = -1;
    wgs84_datum_index = -1;
    survey_datum = authorized_alias_item();
    survey_datum_index = -1;
    // The graph points at the operations of the items about to go.
    clear_operation_vectors();
    clear_paths();
    clear_conversions();
    datums.clear();
    datum_index_by_name.clear();
    transformations.clear();
    prepared = false;
}

// --- datum collection ----------------------------------------------------------------------------

int coordinate_manager::add_geodetic_datum(const geodetic_datum& d)
{
    // Names are unique without regard to case: with "Bessel" stored, adding "BESSEL" returns -1
    // and changes nothing.
    if (find_datum(d.name()))
        return -1;
    // Growing the vector can move the datums, so pointers obtained earlier from get_datum() or the
    // find methods must not be used after an addition. Indices stay valid.
    datums.push_back(d);
    const int index = static_cast<int>(datums.size()) - 1;
    datum_index_by_name[d.name()] = index;
    return index;
}

void coordinate_manager::add_survey_datum(const geodetic_datum& d)
{
    // The result is ignored on purpose of the next step: if a datum of the same name is already
    // stored, that one becomes the survey datum and `d` is not taken over.
    add_geodetic_datum(d);
    set_survey_datum_name(d.name());
}

geodetic_datum* coordinate_manager::get_datum(int i)
{
    // Indices below -1 stand for the built-in datums and are found through their names, so the
    // result is null while no such datum is stored. -1 itself also gives null here, unlike in
    // resolve_datum_index().
    if (i < -1)
        return find_datum(builtin_datum_name(i));
    return valid(i, datums.size()) ? &datums[static_cast<std::size_t>(i)] : nullptr;
}

// Turns an index from a caller into a position in `datums`. -1 and positions past the end mean the
// survey datum: with three datums and survey index 1, both -1 and 7 give 1. The result is -1 if a
// built-in datum is not stored or no survey datum is known.
int coordinate_manager::resolve_datum_index(int i)
{
    if (i < -1)
        return find_datum_index(builtin_datum_name(i));
    return valid(i, datums.size()) ? i : survey_datum_index;
}

int coordinate_manager::find_datum_index(const std::string& name) const { return find_other_datum_index(name, -1); }

// Returns the first match in storage order, ignoring case. An `exclude` of -1 skips nothing, since
// no position equals it.
int coordinate_manager::find_other_datum_index(const std::string& name, int exclude) const
{
    for (std::size_t i = 0; i < datums.size(); ++i)
        if (static_cast<int>(i) != exclude && text::equals_no_case(datums[i].name(), name))
            return static_cast<int>(i);
    return -1;
}

geodetic_datum* coordinate_manager::find_datum(const std::string& name)
{
    // The survey datum is tested first, so it wins over an earlier datum whose name matches too.
    if (valid(survey_datum_index, datums.size()) &&
        text::equals_no_case(datums[static_cast<std::size_t>(survey_datum_index)].name(), name))
        return &datums[static_cast<std::size_t>(survey_datum_index)];
    const int i = find_datum_index(name);
    return i >= 0 ? &datums[static_cast<std::size_t>(i)] : nullptr;
}

geodetic_datum* coordinate_manager::find_datum_by_name(const std::string& name, int exclude)
{
    if (valid(survey_datum_index, datums.size()) && survey_datum_index != exclude &&
        text::equals_no_case(datums[static_cast<std::size_t>(survey_datum_index)].name(), name))
        return &datums[static_cast<std::size_t>(survey_datum_index)];
    // With a negative `exclude` only the survey datum can match; the remaining datums are searched
    // only when a real position is excluded.
    if (exclude < 0)
        return nullptr;
    const int i = find_other_datum_index(name, exclude);
    return i >= 0 ? &datums[static_cast<std::size_t>(i)] : nullptr;
}

geodetic_datum* coordinate_manager::find_equal_datum(const geodetic_datum& d)
{
    if (valid(survey_datum_index, datums.size()) && datums[static_cast<std::size_t>(survey_datum_index)].equals(d))
        return &datums[static_cast<std::size_t>(survey_datum_index)];
    for (geodetic_datum& candidate : datums)
        if (candidate.equals(d))
            return &candidate;
    return nullptr;
}

int coordinate_manager::find_datum_index_by_tokens(const std::vector<std::string>& tokens) const
{
    return find_other_datum_index_by_tokens(tokens, -1);
}

// Matches on the datum name or on the ellipsoid name. The token searches that return pointers, and
// count_datums_with_tokens(), look at the datum name alone, so a count of 0 does not rule out a
// hit here.
int coordinate_manager::find_other_datum_index_by_tokens(const std::vector<std::string>& tokens, int exclude) const
{
    for (std::size_t i = 0; i < datums.size(); ++i) {
        if (static_cast<int>(i) == exclude)
            continue;
        if (text::contains_all_no_case(datums[i].name(), tokens) ||
            text::contains_all_no_case(datums[i].ellipsoid.name(), tokens))
            return static_cast<int>(i);
    }
    return -1;
}

int coordinate_manager::count_datums_with_tokens(const std::vector<std::string>& tokens) const
{
    int n = 0;
    for (const geodetic_datum& d : datums)
        if (text::contains_all_no_case(d.name(), tokens))
            ++n;
    return n;
}

geodetic_datum* coordinate_manager::find_datum_by_tokens(const std::vector<std::string>& tokens)
{
    if (valid(survey_datum_index, datums.size()) &&
        text::contains_all_no_case(datums[static_cast<std::size_t>(survey_datum_index)].name(), tokens))
        return &datums[static_cast<std::size_t>(survey_datum_index)];
    for (geodetic_datum& d : datums)
        if (text::contains_all_no_case(d.name(), tokens))
            return &d;
    return nullptr;
}

geodetic_datum* coordinate_manager::find_other_datum_by_tokens(const std::vector<std::string>& tokens, int exclude)
{
    if (valid(survey_datum_index, datums.size()) && survey_datum_index != exclude &&
        text::contains_all_no_case(datums[static_cast<std::size_t>(survey_datum_index)].name(), tokens))
        return &datums[static_cast<std::size_t>(survey_datum_index)];
    // As in find_datum_by_name(), a negative `exclude` limits the search to the survey datum.
    if (exclude < 0)
        return nullptr;
    for (std::size_t i = 0; i < datums.size(); ++i)
        if (static_cast<int>(i) != exclude && text::contains_all_no_case(datums[i].name(), tokens))
            return &datums[i];
    return nullptr;
}

geodetic_datum* coordinate_manager::find_matching_datum(const std::vector<std::string>& tokens,
                                                        const geodetic_datum& reference)
{
    // Mode 3 is tried on all datums before mode 2 gets a turn.
    return find_matching_datum(tokens, reference, {3, 2});
}

geodetic_datum* coordinate_manager::find_matching_datum(const std::vector<std::string>& tokens,
                                                        const geodetic_datum& reference, const std::vector<int>& modes)
{
    // The order of `modes` ranks above the order of the datums. With modes 3 and 2, a datum at
    // position 5 that matches in mode 3 is returned before one at position 0 that matches only in
    // mode 2. Within a mode the survey datum goes first. An empty list gives null.
    for (int mode : modes) {
        if (valid(survey_datum_index, datums.size()) &&
            datums[static_cast<std::size_t>(survey_datum_index)].matches(tokens, reference, mode, 0.001))
            return &datums[static_cast<std::size_t>(survey_datum_index)];
        for (geodetic_datum& d : datums)
            if (d.matches(tokens, reference, mode, 0.001))
                return &d;
    }
    return nullptr;
}

// Case matters here, unlike in find_datum_index(). The fallback may itself be -1 while no survey
// datum is known, so callers still test the sign.
int coordinate_manager::datum_index_of(const std::string& name) const
{
    const auto it = datum_index_by_name.find(name);
    return it != datum_index_by_name.end() ? it->second : survey_datum_index;
}

// Carries a new name through everything that refers to the datum by name: the map, vertical
// datums, transformation definitions and the survey datum. `d` must point into `datums`, because
// its index is computed from its address.
int coordinate_manager::rename_datum(geodetic_datum* d, const std::string& new_name)
{
    if (!d || new_name.empty())
        return -1;
    // A copy is needed, since the old name is used for the look-ups below after the datum has
    // already taken the new one.
    const std::string old_name = d->name();
    d->set_name(new_name);
    d->datum.set_name(new_name);
    const auto it = datum_index_by_name.find(old_name);
    if (it == datum_index_by_name.end())
        return -1;
    datum_index_by_name.erase(it);
    const int index = static_cast<int>(d - datums.data());
    datum_index_by_name[new_name] = index;
    for (vertical_datum& v : vertical_datums)
        v.rename_references(old_name, new_name);
    for (transformation_definition& t : transformations) {
        if (t.source_item.name() == old_name)
            t.set_item_names(new_name, t.target_item.name());
        else if (t.target_item.name() == old_name)
            t.set_item_names(t.source_item.name(), new_name);
    }
    if (index == survey_datum_index || survey_datum.name() == old_name)
        survey_datum.set_name(new_name);
    // An existing graph was built with the old name, so it is built again; without one there is
    // nothing to refresh.
    if (has_operation_graph())
        build_operation_graph();
    return index;
}

int coordinate_manager::rename_datum(const std::string& old_name, const std::string& new_name)
{
    return rename_datum(find_datum(old_name), new_name);
}

// Overwrites a stored datum in place, so its index and those of the other datums stay the same,
// and moves references from the old name to the new one. -1 replaces the survey datum, as
// resolve_datum_index() defines it.
void coordinate_manager::replace_datum(int index, const geodetic_datum& d)
{
    index = resolve_datum_index(index);
    if (index < 0)
        return;
    geodetic_datum& stored = datums[static_cast<std::size_t>(index)];
    // Copied before the assignment below overwrites the name; `new_name` can be a reference
    // because it is read from the stored datum afterwards.
    const std::string old_name = stored.name();
    stored = d;
    const std::string& new_name = stored.name();
    if (const auto it = datum_index_by_name.find(old_name); it != datum_index_by_name.end()) {
        datum_index_by_name.erase(it);
        datum_index_by_name[new_name] = index;
    }
    for (vertical_datum& v : vertical_datums)
        v.rename_references(old_name, new_name);
    for (transformation_definition& t : transformations) {
        if (t.source_item.name() == old_name)
            t.set_item_names(new_name, t.target_item.name());
        else if (t.target_item.name() == old_name)
            t.set_item_names(t.source_item.name(), new_name);
    }
    // The survey datum also owns the projection, which must compute on the new ellipsoid. This
    // step follows the map update, because set_survey_datum_name() finds the index through the
    // map.
    if (index == survey_datum_index) {
        set_survey_datum_name(new_name);
        if (map_projection* p = setup_projection.get_map_projection()) {
            // The change is made on a clone, which then replaces the current projection; release()
            // with copy false hands its ownership to setup_projection.
            std::unique_ptr<map_projection> copy = p->clone_projection();
            copy->set_ellipsoid(stored.ellipsoid, true);
            setup_projection.set_map_projection(copy.release(), false);
        }
    }
    if (has_operation_graph())
        build_operation_graph();
}

void coordinate_manager::replace_datum(const std::string& name, const geodetic_datum& d)
{
    const int i = find_datum_index(name);
    // The test keeps an unknown name from reaching the index overload, where -1 would replace the
    // survey datum.
    if (i >= 0)
        replace_datum(i, d);
}

// --- survey datum --------------------------------------------------------------------------------

int coordinate_manager::set_survey_datum_name(const std::string& name)
{
    survey_datum.set_name(name);
    // A name that is not mapped leaves the index as it was, because datum_index_of() falls back to
    // it: with survey index 1, an unknown name gives 1 again, while survey_datum carries the new
    // name.
    survey_datum_index = datum_index_of(name);
    if (valid(survey_datum_index, datums.size())) {
        const geodetic_datum& d = datums[static_cast<std::size_t>(survey_datum_index)];
        survey_datum.set_authority(d.authority_name(), d.authority_code());
    }
    return survey_datum_index;
}

// Renames the datum itself with all references to it. If no survey datum is stored yet, only the
// name is noted, for a later look-up to find.
void coordinate_manager::rename_survey_datum(const std::string& name)
{
    geodetic_datum* d = valid(survey_datum_index, datums.size()) ? &datums[static_cast<std::size_t>(survey_datum_index)]
                                                                 : find_datum(survey_datum.name());
    if (!d) {
        set_survey_datum_name(name);
        return;
    }
    if (name != survey_datum.name())
        rename_datum(d, name);
}

// Falls back to a search by name while the index is not yet known, so it also works before
// prepare(). That search ignores case and does not store the index.
geodetic_datum* coordinate_manager::get_survey_datum()
{
    if (survey_datum_index >= 0)
        return get_datum(survey_datum_index);
    return find_datum(survey_datum.name());
}

int coordinate_manager::lookup_survey_datum_index() const
{
    const auto it = datum_index_by_name.find(survey_datum.name());
    return it != datum_index_by_name.end() ? it->second : -1;
}

int coordinate_manager::get_survey_datum_index()
{
    // -1 means not found so far, so the look-up is repeated on each call until a datum with the
    // survey name has been added.
    if (survey_datum_index == -1)
        survey_datum_index = lookup_survey_datum_index();
    return survey_datum_index;
}

// Not a pure query: it may settle the index and even choose a survey datum.
bool coordinate_manager::has_survey_datum()
{
    if (survey_datum_index != -1)
        return survey_datum_index >= 0;
    survey_datum_index = lookup_survey_datum_index();
    // If the survey name matches no stored datum, the first one takes the role. With datums A and
    // B and the survey name C, the look-up gives -1, then the name becomes A and the index 0.
    if (survey_datum_index == -1 && !datums.empty())
        set_survey_datum_name(datums.front().name());
    return valid(survey_datum_index, datums.size());
}

std::string coordinate_manager::survey_ellipsoid_name()
{
    geodetic_datum* d = get_survey_datum();
    // Without a stored survey datum the survey datum's name stands in for the ellipsoid name.
    return d ? d->ellipsoid.name() : survey_datum.name();
}

void coordinate_manager::set_survey_datum_authority(const authority& a)
{
    // The authority is held twice, in the stored datum and in survey_datum, and both are set so
    // that they agree.
    if (valid(survey_datum_index, datums.size()))
        datums[static_cast<std::size_t>(survey_datum_index)].authorized_item::set_authority(a);
    survey_datum.set_authority(a);
}

// --- projection and engineering datum ------------------------------------------------------------

projection* coordinate_manager::projection_for(int i)
{
    // The set-up has a single projection, so any datum but the survey datum gets null. The sign
    // test keeps -1 from matching a survey index that is still -1.
    return i >= 0 && i == survey_datum_index ? &setup_projection : nullptr;
}
// An unmapped name counts as the survey datum, so it gives the set-up's projection and not null.
// The other look-ups by name in this group behave the same way.
projection* coordinate_manager::projection_for(const std::string& n) { return projection_for(datum_index_of(n)); }
map_projection* coordinate_manager::map_projection_for(int i)
{
    projection* p = projection_for(i);
    return p ? p->get_map_projection() : nullptr;
}
map_projection* coordinate_manager::map_projection_for(const std::string& n)
{
    return map_projection_for(datum_index_of(n));
}
grid_object* coordinate_manager::projection_grid_for(int i)
{
    projection* p = projection_for(i);
    return p ? dynamic_cast<grid_object*>(p->get_grid()) : nullptr;
}
grid_object* coordinate_manager::projection_grid_for(const std::string& n)
{
    return projection_grid_for(datum_index_of(n));
}
engineering_datum* coordinate_manager::engineering_datum_for(int i)
{
    return i >= 0 && i == survey_datum_index ? &setup_engineering_datum : nullptr;
}
engineering_datum* coordinate_manager::engineering_datum_for(const std::string& n)
{
    return engineering_datum_for(datum_index_of(n));
}
engineering_grid* coordinate_manager::engineering_grid_for(int i)
{
    engineering_datum* e = engineering_datum_for(i);
    return e ? e->get_grid() : nullptr;
}
engineering_grid* coordinate_manager::engineering_grid_for(const std::string& n)
{
    return engineering_grid_for(datum_index_of(n));
}

void coordinate_manager::set_map_projection(map_projection* p, bool copy)
{
    setup_projection.set_map_projection(p, copy);
}

void coordinate_manager::set_projection_grid(grid_object* g, bool copy)
{
    // Passing the grid already in use must do nothing: with `copy` false the code below would
    // delete it while setup_projection still holds it.
    if (g && g == projection_grid())
        return;
    if (!g) {
        setup_projection.set_grid(nullptr, false);
        return;
    }
    // A grid that carries its shift settings (format, coordinate kind) keeps them and its type.
    if (auto* shift = dynamic_cast<projected_grid_shift*>(g)) {
        setup_projection.set_grid(shift, copy);
        return;
    }
    // With `copy` false this method owns `g`. Its settings are read into a new
    // projection_grid_file and the original is deleted on leaving, also if the construction
    // throws. With `copy` true `g` stays with the caller.
    std::unique_ptr<grid_object> owned(copy ? nullptr : g);
    setup_projection.set_grid(new projection_grid_file(*g), false);
}

void coordinate_manager::set_projection_grid(const shift_grid& settings)
{
    setup_projection.set_grid(new projection_grid_file(settings), false);
}

void coordinate_manager::set_engineering_grid(engineering_grid* g, bool copy)
{
    setup_engineering_datum.set_grid(g, copy);
}

void coordinate_manager::set_engineering_datum(const class engineering_datum& e)
{
    // This also clears coordinate_system, so a name or authority for it has to be set after this
    // call.
    reset_engineering_datum();
    setup_engineering_datum = e;
}

void coordinate_manager::reset_projection()
{
    // The coordinate system describes the projection and the engineering datum together, so
    // resetting either one clears it.
    coordinate_system = authorized_alias_item();
    setup_projection = projection();
}

void coordinate_manager::reset_engineering_datum()
{
    coordinate_system = authorized_alias_item();
    setup_engineering_datum.reset();
}

// --- preparation ---------------------------------------------------------------------------------

void coordinate_manager::prepare()
{
    // Does nothing once it has succeeded, and waits while there are no datums.
    if (prepared || datums.empty())
        return;
    // Set first and withdrawn by either check below. A failure does not stop the remaining steps;
    // it leaves the flag false, so that the next call tries again.
    prepared = true;
    if (!has_survey_datum())
        prepared = false;
    if (!resolve_transformation_datums())
        prepared = false;
    for (vertical_datum& v : vertical_datums)
        bind_vertical_datum(v);
    // Units come last because the angular one is read from the survey datum, which
    // has_survey_datum() may only just have chosen.
    adopt_projection_linear_unit();
    adopt_datum_angular_unit();
}

void coordinate_manager::adopt_projection_linear_unit()
{
    const map_projection* p = setup_projection.get_map_projection();
    // A unit that was set explicitly is kept; the projection's unit only fills a gap.
    if (!p || !unit_unset(units.linear_unit))
        return;
    const unit_of_measure u = p->get_linear_unit();
    // A unit without a usable authority is not adopted, and the set-up unit stays unset.
    if (u.has_usable_authority())
        units.linear_unit = unit_of_measure::find_builtin(u, unit_kind_length);
}

void coordinate_manager::adopt_datum_angular_unit()
{
    geodetic_datum* d = get_survey_datum();
    if (!d || !unit_unset(units.angular_unit))
        return;
    const unit_of_measure u = d->angular_unit();
    if (u.has_usable_authority())
        units.angular_unit = unit_of_measure::find_builtin(u, unit_kind_angle);
}

// --- transformation definitions ------------------------------------------------------------------

int coordinate_manager::add_grid_transformation(const std::string& source, const std::string& target, transformation* t,
                                                bool copy)
{
    // With `copy` false the method owns `t` from the start, so each refusal deletes it before
    // returning -1. The caller must not touch it afterwards, whatever the result.
    if (!t || source == target) {
        if (t && !copy)
            delete t;
        return -1;
    }
    const int s = datum_index_of(source);
    const int d = datum_index_of(target);
    // Since unmapped names count as the survey datum, this refusal happens only when a name is
    // unmapped and no survey datum index is known.
    if (s < 0 || d < 0) {
        if (!copy)
            delete t;
        return -1;
    }
    transformation_definition def;
    def.set_item_names(source, target);
    def.set_transformation(t, copy);
    def.set_item_indices(s, d);
    return add_transformation_definition(def);
}

// Keeps one definition for each ordered pair of names. Adding A to B again replaces the
// transformation inside the stored definition, which keeps its position; B to A is a separate
// definition.
int coordinate_manager::add_transformation_definition(const transformation_definition& d)
{
    transformation_definition* stored = find_transformation_definition(d.source_item.name(), d.target_item.name());
    if (stored) {
        // A copy is taken because `d` remains with the caller along with its transformation.
        stored->set_transformation(d.get_transformation(), true);
    } else {
        // This may move the stored definitions, so pointers returned earlier by the find and get
        // methods must be fetched again.
        transformations.push_back(d);
        stored = &transformations.back();
    }
    const int s = datum_index_of(stored->source_item.name());
    const int t = datum_index_of(stored->target_item.name());
    stored->set_item_indices(s, t);
    return find_transformation_index(s, t);
}

// Direction and case both count: a definition from A to B is not found when asking for B to A,
// unlike in find_transformation_index().
transformation_definition* coordinate_manager::find_transformation_definition(const std::string& source,
                                                                              const std::string& target)
{
    for (transformation_definition& t : transformations)
        if (t.source_item.name() == source && t.target_item.name() == target)
            return &t;
    return nullptr;
}

transformation* coordinate_manager::find_transformation(const std::string& source, const std::string& target)
{
    transformation_definition* d = find_transformation_definition(source, target);
    return d ? d->get_transformation() : nullptr;
}

transformation_definition* coordinate_manager::get_transformation_definition(unsigned index)
{
    return index < transformations.size() ? &transformations[index] : nullptr;
}

// Direction does not count: a definition between datums 0 and 1 is found for (0, 1) and for (1,
// 0), and the first in storage order wins. Negative indices are refused at once, so unresolved
// datums match nothing.
int coordinate_manager::find_transformation_index(int a, int b) const
{
    if (a < 0 || b < 0)
        return -1;
    for (std::size_t i = 0; i < transformations.size(); ++i) {
        const int s = transformations[i].source_item.index();
        const int t = transformations[i].target_item.index();
        if ((s == a && t == b) || (s == b && t == a))
            return static_cast<int>(i);
    }
    return -1;
}

// Binds each definition to datum positions by name and records the grid and model files in use.
// One unresolved definition makes the result false, yet the others are still bound.
bool coordinate_manager::resolve_transformation_datums()
{
    bool result = true;
    for (transformation_definition& t : transformations) {
        // Uses find_datum_index() and not datum_index_of(), whose fallback would silently turn an
        // unknown name into the survey datum. Here it yields -1 and a warning.
        const int s = find_datum_index(t.source_item.name());
        const int d = find_datum_index(t.target_item.name());
        if (s < 0 || d < 0) {
            result = false;
            warnings.push_back("Transformation " + t.source_item.name() + " to " + t.target_item.name() +
                               " names an unknown datum");
        } else {
            t.set_item_indices(s, d);
        }
        // The cast gives null for other kinds of transformation and for a definition without one,
        // so only grid transformations record files, whether or not their datums were found.
        if (const auto* g = dynamic_cast<const transformation_grid*>(t.get_transformation()))
            record_grid_files(g->get_shift());
    }
    record_grid_files(projection_grid());
    record_model_files();
    return result;
}

}  // namespace Zel::geo2
