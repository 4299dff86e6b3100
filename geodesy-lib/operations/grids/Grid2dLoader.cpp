// The front through which a position shift reads two-component grids: one loader delivering
// both components, or one loader per component.

#include "geodesy-lib/operations/grids/Grid2dLoader.h"
#include "geodesy-lib/operations/grids/GridLoaderRegistry.h"

#include <cmath>
#include <limits>

namespace Zel::geo2 {

// Loaders are cloned, not shared, so loading or resetting through one front leaves the other as it
// is. A missing loader stays missing.
grid_2d_loader::grid_2d_loader(const grid_2d_loader& other)
    : first(other.first ? other.first->clone() : nullptr), second(other.second ? other.second->clone() : nullptr)
{
}

grid_2d_loader& grid_2d_loader::operator=(const grid_2d_loader& other)
{
    if (this != &other) {
        first = other.first ? other.first->clone() : nullptr;
        second = other.second ? other.second->clone() : nullptr;
    }
    return *this;
}

// The old loaders go first, so an empty first file, or an unknown format, leaves the front without
// a loader. Both files are read in the same format, by two clones of one registered prototype.
void grid_2d_loader::create(const std::string& format_key, const std::string& first_file,
                            const std::string& second_file)
{
    release();
    if (first_file.empty())
        return;
    // The cast gives null both for a key without a loader and for an object of another type, so
    // one test covers the two cases.
    const auto* prototype = dynamic_cast<const grid_loader*>(find_grid_loader(format_key));
    if (!prototype)
        throw geo_error("grid_2d_loader::create - Could not create loader for format: '" + format_key + "'");
    first = prototype->clone();
    first->set_file(first_file);
    if (!second_file.empty()) {
        second = prototype->clone();
        second->set_file(second_file);
    }
}

bool grid_2d_loader::initialize(int kind, const std::array<double, 3>& scales, double no_data)
{
    if (!first)
        throw geo_error("grid_2d_loader::initialize - No loader exists for grid file!");
    // With two files each loader delivers a single component and gets its own scale, scales[0] or
    // scales[1]. A lone loader gets all three. Configuring precedes prepare in both cases.
    if (second) {
        first->configure_single(kind, scales[0], no_data);
        first->prepare();
        second->configure_single(kind, scales[1], no_data);
        return second->prepare();
    }
    first->configure(kind, scales, no_data);
    return first->prepare();
}

namespace {

// The comparison is exact, without tolerance: steps of 0.5 and 0.5000001 count as different grids.
bool same_axis(const grid_axis& a, const grid_axis& b)
{
    return a.start == b.start && a.end == b.end && a.step == b.step;
}

}  // namespace

// Values of the two files are paired by position, which makes sense only on identical axes. The
// comparison waits until both headers were read, since otherwise there are no axes to compare.
void grid_2d_loader::read_headers()
{
    if (!first)
        return;
    first->prepare();
    if (!second)
        return;
    second->prepare();
    // One component a file: both files must hold the same grid.
    if (first->header_read && second->header_read &&
        (!same_axis(first->x_axis, second->x_axis) || !same_axis(first->y_axis, second->y_axis))) {
        // A mismatch is recorded on the first loader, whose header then counts as unread; the
        // second keeps its state.
        first->header_read = false;
        first->report_damaged("its grid differs from the one of '" + second->file_name() + "'");
    }
}

// Destroys the loaders, after which header queries throw until create is called again. reset, in
// contrast, keeps the loaders and resets their state.
void grid_2d_loader::release()
{
    first.reset();
    second.reset();
}

void grid_2d_loader::reset()
{
    if (first)
        first->reset();
    if (second)
        second->reset();
}

// Both loaders get the same index, so the two components keep coming from the same subgrid.
void grid_2d_loader::select_subgrid(int index)
{
    if (first)
        first->select_subgrid(index);
    if (second)
        second->select_subgrid(index);
}

// Passed to both loaders so that their windows are cut with the same edge; values read around a
// cell are paired by position.
void grid_2d_loader::set_dynamic_cell_edge(unsigned cells)
{
    if (first)
        first->set_dynamic_cell_edge(cells);
    if (second)
        second->set_dynamic_cell_edge(cells);
}

// Changes the arguments in place, using the first loader's window for both components. Without a
// loader they stay as they were.
void grid_2d_loader::to_window_indices(int& column, int& row) const
{
    if (first)
        first->to_window_indices(column, row);
}

bool grid_2d_loader::is_cell_loaded(int column, int row) const { return first && first->is_cell_loaded(column, row); }

// With two files, both must be loaded; one component alone is not enough.
bool grid_2d_loader::is_loaded() const { return first && first->loaded && (!second || second->loaded); }

// A marker of zero, within machine epsilon, means that the grid has none. A marker of -9999
// counts, 0.0 does not.
bool grid_2d_loader::has_no_data_value() const
{
    return first && std::abs(first->no_data_value) > std::numeric_limits<double>::epsilon();
}

namespace {

[[noreturn]] void no_loader(const char* operation)
{
    throw geo_error(std::string("grid_2d_loader::") + operation + " - No loader exists for grid file!");
}

// The first loader, which every header query needs.
const grid_loader& first_loader_of(const std::unique_ptr<grid_loader>& first, const char* operation)
{
    // The operation name goes into the error text, so the message tells which query was made
    // before create.
    if (!first)
        no_loader(operation);
    return *first;
}

}  // namespace

// The limits of the whole grid; the "_loaded" variants give those of the window in memory. They
// are returned by value, so a later load does not change them.
grid_axis grid_2d_loader::x_limits() const { return first_loader_of(first, "x_limits").x_axis; }

grid_axis grid_2d_loader::y_limits() const { return first_loader_of(first, "y_limits").y_axis; }

grid_axis grid_2d_loader::x_limits_loaded() const { return first_loader_of(first, "x_limits_loaded").window_x; }

grid_axis grid_2d_loader::y_limits_loaded() const { return first_loader_of(first, "y_limits_loaded").window_y; }

bool grid_2d_loader::read_data_around(double x, double y, std::vector<double>& first_values,
                                      std::vector<double>& second_values)
{
    if (!first)
        no_loader("read_data_around");
    // One loader splits its two components into the two vectors. With two loaders the second is
    // read only if the first succeeded, so after false neither vector should be used.
    if (!second)
        return first->load_around_point_split(x, y, first_values, second_values);
    return first->load_around_point_single(x, y, first_values) && second->load_around_point_single(x, y, second_values);
}

// Does the same as read_data_around, but for a cell given by column and row instead of a position.
bool grid_2d_loader::read_data(int column, int row, std::vector<double>& first_values,
                               std::vector<double>& second_values)
{
    if (!first)
        no_loader("read_data");
    if (!second)
        return first->load_around_cell_split(column, row, first_values, second_values);
    return first->load_around_cell_single(column, row, first_values) &&
           second->load_around_cell_single(column, row, second_values);
}

bool grid_2d_loader::read_data(std::vector<std::pair<double, double>>& pairs)
{
    pairs.clear();
    if (!first)
        no_loader("read_data");
    if (!second)
        return first->load_all_pairs(pairs);
    std::vector<double> a, b;
    // The size test keeps the loop below from reading past the end of b. Since pairs is resized
    // only afterwards, a failure with two files leaves it empty.
    if (!first->load_all_single(a) || !second->load_all_single(b) || a.size() != b.size())
        return false;
    pairs.resize(a.size());
    // Values are joined by position: {1, 2} and {3, 4} become (1, 3) and (2, 4).
    for (std::size_t i = 0; i < a.size(); ++i)
        pairs[i] = {a[i], b[i]};
    return true;
}

// Unlike the pair form, this does not compare the two lengths; a caller that walks both vectors
// with one index has to do so.
bool grid_2d_loader::read_data(std::vector<double>& first_values, std::vector<double>& second_values)
{
    if (!first)
        no_loader("read_data");
    if (!second)
        return first->load_all_split(first_values, second_values);
    return first->load_all_single(first_values) && second->load_all_single(second_values);
}

std::pair<double, double> grid_2d_loader::value_factors() const
{
    // Factors of 1 leave values unchanged, so this query, unlike those for limits and ellipsoids,
    // can be made without a loader.
    if (!first)
        return {1.0, 1.0};
    // Two loaders deliver one component each, as their first.
    return {first->x_value_factor, second ? second->x_value_factor : first->y_value_factor};
}

// The first loader's header speaks for both files. This query throws without a loader, whereas
// matches_source_ellipsoid simply answers false.
header_ellipsoid grid_2d_loader::source_ellipsoid() const
{
    return first_loader_of(first, "source_ellipsoid").source_ellipsoid;
}

header_ellipsoid grid_2d_loader::target_ellipsoid() const
{
    return first_loader_of(first, "target_ellipsoid").target_ellipsoid;
}

bool grid_2d_loader::matches_source_ellipsoid(double a, double b, double tolerance) const
{
    return first && first->source_ellipsoid.matches(a, b, tolerance);
}

bool grid_2d_loader::matches_target_ellipsoid(double a, double b, double tolerance) const
{
    return first && first->target_ellipsoid.matches(a, b, tolerance);
}

}  // namespace Zel::geo2
