/*
 * Converts points between datums by handing them to the selected manager of a list, along a stored
 * path of source and target references. The members path and reverse are kept as mirror images, so
 * inverse() is a copy with the two exchanged. When converting a point raises an exception,
 * failed() records a status and a text and gives a NaN point. A manager must be added and a path
 * set before forward() can convert, except on the identity path, which returns its input.
 * transform_between_indices and transform_between_names take their endpoints as arguments and
 * leave the path alone.
 */
#include "geodesy-lib/operations/CoordinateTransform.h"

#include <algorithm>
#include <limits>

namespace Zel::geo2 {

// --- transform_manager ---------------------------------------------------------------------------

coordinate_manager* transform_manager::get(int index)
{
    // The pointer leads into the container, whose elements may move when managers are added. That
    // is why the selection is held as an index and looked up again through selected().
    return index >= 0 && index < size() ? &managers[static_cast<std::size_t>(index)] : nullptr;
}

int transform_manager::add(const coordinate_manager& m)
{
    managers.push_back(m);
    return size() - 1;
}

void transform_manager::append_all(const transform_manager& other)
{
    // Inserting a container's own range into itself is undefined behaviour, so appending a list to
    // itself does nothing.
    if (&other == this)
        return;
    managers.insert(managers.end(), other.managers.begin(), other.managers.end());
}

void transform_manager::rebuild_graphs()
{
    for (coordinate_manager& m : managers)
        m.build_operation_graph();
}

void transform_manager::ensure_graphs()
{
    for (coordinate_manager& m : managers)
        m.ensure_operation_graph();
}

// --- coordinate_transform ------------------------------------------------------------------------

coordinate_transform::coordinate_transform(const coordinate_transform& other)
    : transform(other), managers(other.managers), path(other.path), reverse(other.reverse)
{
    managers.ensure_graphs();
    // The index is checked against the copied list and becomes -1 if it names no manager there.
    select_manager(other.selected_index);
}

coordinate_transform& coordinate_transform::operator=(const coordinate_transform& other)
{
    if (this == &other)
        return *this;
    // Copying comes first, so an exception while copying leaves this object unchanged. The
    // selected index is swapped together with the list it points into.
    coordinate_transform copy(other);
    std::swap(managers, copy.managers);
    std::swap(path, copy.path);
    std::swap(reverse, copy.reverse);
    std::swap(selected_index, copy.selected_index);
    status = transform_status::ok;
    return *this;
}

coordinate_manager* coordinate_transform::selected() const { return managers.get(selected_index); }

// An index outside the list becomes -1; selected() then gives null, and conversions that need a
// manager report no_manager.
void coordinate_transform::select_manager(int index) { selected_index = managers.get(index) ? index : -1; }

void coordinate_transform::select_first() { select_manager(managers.size() > 0 ? 0 : -1); }

// With an empty list this passes -1, which select_manager keeps as no selection.
void coordinate_transform::select_last() { select_manager(managers.size() - 1); }

int coordinate_transform::add_and_select(const coordinate_manager& m)
{
    const int index = managers.add(m);
    managers.ensure_graphs();
    select_manager(index);
    return index;
}

void coordinate_transform::set_manager(const coordinate_manager& m)
{
    // Managers already in the list stay there; the new one is appended and becomes the selected
    // one.
    clear_path();
    add_and_select(m);
}

void coordinate_transform::set_managers(const transform_manager& list)
{
    clear_path();
    managers.append_all(list);
    managers.ensure_graphs();
    select_last();
}

void coordinate_transform::duplicate_first()
{
    select_manager(0);
    if (selected_index < 0)
        return;
    // A separate copy is taken before add_and_select grows the list that holds the original. With
    // an empty list the method has already returned and nothing is added.
    const coordinate_manager copy = managers.managers.front();
    add_and_select(copy);
}

bool coordinate_transform::is_identity_path() const
{
    // The kinds are not compared: index 0 on both sides with both codes 0 is enough.
    return path.source.index == 0 && path.target.index == 0 && path.source_code == 0 && path.target_code == 0;
}

point3d coordinate_transform::failed(transform_status why, const std::exception* cause) const
{
    // Status, text and flags are replaced together so that none of them is left over from an
    // earlier call. Without a cause the text is empty and the status alone tells the reason.
    status = why;
    if (cause)
        error_text = cause->what();
    else
        error_text.clear();
    not_shifted = 0;
    constexpr double n = std::numeric_limits<double>::quiet_NaN();
    return point3d{n, n, n};
}

point3d coordinate_transform::forward(const point3d& in) const
{
    status = transform_status::ok;
    error_text.clear();
    not_shifted = 0;
    // Tested before the path and manager checks, so the identity path works even when no manager
    // is selected.
    if (is_identity_path())
        return in;
    if (path.source.index < 0 || path.target.index < 0)
        return failed(transform_status::no_path);
    coordinate_manager* m = selected();
    if (!m)
        return failed(transform_status::no_manager);
    try {
        point3d out;
        m->convert(out, in, path);
        not_shifted = m->not_shifted_flags();
        return out;
    } catch (const undefined_result& e) {
        // undefined_result is itself a std::exception, so its handler has to come first; otherwise
        // a missing route would be reported as failed instead of no_path.
        return failed(transform_status::no_path, &e);
    } catch (const std::exception& e) {
        return failed(transform_status::failed, &e);
    }
}

std::size_t coordinate_transform::forward_array(const point3d* in, point3d* out, std::size_t count) const
{
    // Points are offered to the manager in blocks, 600 of them as 256, 256 and 88, so a refusal
    // sends just that block through the point-by-point loop.
    constexpr std::size_t block = 256;
    coordinate_manager* m = selected();
    if (!m || is_identity_path() || path.source.index < 0 || path.target.index < 0)
        return transform::forward_array(in, out, count);
    for (std::size_t i = 0; i < count;) {
        const std::size_t n = std::min(block, count - i);
        bool done = false;
        try {
            done = m->convert_array(out + i, in + i, n, path);
        } catch (const std::exception&) {
            // The exception is not recorded here: the same points go through forward() next, which
            // sets the status for each of them.
            done = false;
        }
        if (done) {
            status = transform_status::ok;
            error_text.clear();
            not_shifted = m->not_shifted_flags();
            i += n;
            continue;
        }
        // One by one: the first point of a request walks the operations and compiles them for
        // the next blocks; a point the compiled conversion cannot take goes the walked way.
        for (std::size_t k = 0; k < n; ++k, ++i)
            out[i] = forward(in[i]);
    }
    // The status left behind is that of the last block or point. A point that failed earlier in
    // the array shows up by its NaN coordinates in out.
    return 0;
}

point3d coordinate_transform::forward_2d(const point3d& in) const
{
    // Height goes in as 0 and the resulting height is dropped. After a failure x and y are NaN
    // while z is still 0.
    const point3d out = forward(point3d{in.x, in.y, 0.0});
    return point3d{out.x, out.y, 0.0};
}

std::unique_ptr<transform> coordinate_transform::clone() const { return std::make_unique<coordinate_transform>(*this); }

std::unique_ptr<transform> coordinate_transform::inverse() const
{
    auto copy = std::make_unique<coordinate_transform>(*this);
    copy->swap_direction();
    return copy;
}

point3d coordinate_transform::convert_once(coordinate_manager& m, const point3d& in, int s, int source_kind, int t,
                                           int target_kind) const
{
    // A negative index means the datum was not found, so the manager is not asked at all.
    if (s < 0 || t < 0)
        return failed(transform_status::no_path);
    try {
        m.set_input(in, s, source_kind);
        point3d out;
        int kind = 0;
        m.get_output(out, t, target_kind, kind);
        // A call that returns normally is not enough: the result counts only if the manager's last
        // output belongs to the requested target index.
        if (m.get_last_output().index != t)
            return failed(transform_status::no_path);
        not_shifted = m.not_shifted_flags();
        return out;
    } catch (const undefined_result& e) {
        return failed(transform_status::no_path, &e);
    } catch (const std::exception& e) {
        return failed(transform_status::failed, &e);
    }
}

point3d coordinate_transform::transform_between_indices(const point3d& in, int source_index, int source_kind,
                                                        int target_index, int target_kind)
{
    status = transform_status::ok;
    error_text.clear();
    not_shifted = 0;
    coordinate_manager* m = selected();
    if (!m)
        return failed(transform_status::no_manager);
    const int s = m->resolve_datum_index(source_index);
    const int t = m->resolve_datum_index(target_index);
    // Compared after resolving, so two different indices that resolve to the same datum also
    // return the input unchanged when the kinds agree.
    if (s == t && source_kind == target_kind)
        return in;
    return convert_once(*m, in, s, source_kind, t, target_kind);
}

point3d coordinate_transform::transform_between_names(const point3d& in, const std::string& source_name,
                                                      int source_kind, const std::string& target_name, int target_kind)
{
    status = transform_status::ok;
    error_text.clear();
    not_shifted = 0;
    // Equal names and kinds return here without needing a manager, unlike
    // transform_between_indices, which needs one to resolve its indices first.
    if (source_name == target_name && source_kind == target_kind)
        return in;
    coordinate_manager* m = selected();
    if (!m)
        return failed(transform_status::no_manager);
    const int s = m->datum_index_of(source_name);
    const int t = m->datum_index_of(target_name);
    return convert_once(*m, in, s, source_kind, t, target_kind);
}

namespace {
// Both a WGS 84 datum (or an ITRF realisation) and a survey datum, rebuilding the graphs once.
bool ready(transform_manager& list, coordinate_manager*& m, int index)
{
    if (m->find_wgs84_datum_index(true) >= 0 && m->has_survey_datum())
        return true;
    // The caller must pass a non-null m. It is a reference to the caller's own pointer and is
    // fetched again after the rebuild, so the caller goes on with the current manager.
    list.rebuild_graphs();
    m = list.get(index);
    return m && m->find_wgs84_datum_index(true) >= 0 && m->has_survey_datum();
}
}  // namespace

bool coordinate_transform::set_path_by_name(const std::string& source_name, int source_kind,
                                            const std::string& target_name, int target_kind)
{
    coordinate_manager* m = selected();
    if (!m || !ready(managers, m, selected_index))
        return false;
    m->ensure_operation_graph();
    // An empty source name stands for the WGS 84 datum and an empty target name for the survey
    // datum; ready() has made sure that both exist.
    const std::string s = source_name.empty() ? m->builtin_datum_name(m->find_wgs84_datum_index(true)) : source_name;
    const std::string t = target_name.empty() ? m->survey_datum_name() : target_name;
    conversion_request r;
    m->make_conversion_by_name(s, source_kind, t, target_kind, r);
    // The path is replaced before its validity is known, so a false answer from here on leaves the
    // new path in place, whereas the early return above keeps the old one.
    set_path(r);
    return is_valid();
}

bool coordinate_transform::set_path_by_index(int source_index, int source_kind, int target_index, int target_kind)
{
    coordinate_manager* m = selected();
    if (!m || !ready(managers, m, selected_index))
        return false;
    m->ensure_operation_graph();
    const int count = static_cast<int>(m->datum_count());
    // An index at or past the end asks for the default datum: with 5 datums, a source of 5 becomes
    // the WGS 84 one and a target of 5 the survey one. Negative indices are passed on as they are.
    if (source_index >= count)
        source_index = m->find_wgs84_datum_index(true);
    if (target_index >= count)
        target_index = m->get_survey_datum_index();
    conversion_request r;
    m->make_conversion_by_index(source_index, source_kind, target_index, target_kind, r);
    set_path(r);
    return is_valid();
}

void coordinate_transform::set_path(const conversion_request& r)
{
    if (&r != &path)
        path = r;
    // Must follow a change to path, because inverse() and swap_direction() use reverse without
    // recomputing it.
    rebuild_reverse();
}

void coordinate_transform::rebuild_reverse()
{
    reverse.source = path.target;
    reverse.target = path.source;
    reverse.source_code = path.target_code;
    reverse.target_code = path.source_code;
}

void coordinate_transform::swap_direction() { std::swap(path, reverse); }

void coordinate_transform::clear_path()
{
    // Drops the given-position marks and the codes in both directions, but names, indices and
    // kinds stay. reset_path() is the one that replaces the whole request.
    for (coordinate* c : {&path.source, &path.target, &reverse.source, &reverse.target})
        c->clear_state();
    path.source_code = path.target_code = reverse.source_code = reverse.target_code = 0;
}

void coordinate_transform::reset_path()
{
    path = conversion_request();
    rebuild_reverse();
}

std::uint16_t coordinate_transform::angular_code() const
{
    if (path.source.index < 0 || path.target.index < 0)
        return 0;
    // The source wins over the target here. A side counts if its kind has bit 2 and its code is
    // not 0; if neither does, the answer is 0x100, and 0 is kept for a path with a negative index.
    if ((path.source.kind & 2) && path.source_code != 0)
        return path.source_code;
    if ((path.target.kind & 2) && path.target_code != 0)
        return path.target_code;
    return 0x100;
}

std::uint16_t coordinate_transform::linear_code() const
{
    if (path.source.index < 0 || path.target.index < 0)
        return 0;
    // The order is the reverse of angular_code(): the target is asked first, then the source. If
    // neither side has bit 4 or 8 in its kind and a non-zero code, the answer is 0x1000.
    if ((path.target.kind & 12) && path.target_code != 0)
        return path.target_code;
    if ((path.source.kind & 12) && path.source_code != 0)
        return path.source_code;
    return 0x1000;
}

void coordinate_transform::set_linear_code(std::uint16_t code)
{
    if (path.source.index < 0 || path.target.index < 0)
        return;
    // Replaces the top four bits and keeps the lower twelve: 0x0200 with code 0x2000 becomes
    // 0x2200. The default 0x1000 is stored as 0, so 0x2200 goes back to 0x0200. The code is added,
    // not masked, so it must have no bits below the top four.
    if (path.source.kind & 12)
        path.source_code = static_cast<std::uint16_t>((path.source_code & 0x0fff) + (code == 0x1000 ? 0 : code));
    if (path.target.kind & 12)
        path.target_code = static_cast<std::uint16_t>((path.target_code & 0x0fff) + (code == 0x1000 ? 0 : code));
    // The codes in reverse are copies, so they have to be refreshed for the opposite direction to
    // use the new unit.
    rebuild_reverse();
}

}  // namespace Zel::geo2
