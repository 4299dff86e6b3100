/*
 * Turns a template's geodetic records into a configured coordinate_manager and writes such a
 * manager back into records. init runs the parse steps in a fixed order: units and datums must be
 * in place before height models are added, and the vertical datum before the local grid, whose
 * heights depend on it. format_setup runs the matching writers, gathers their messages and
 * combines their ok flags. The manager is the state these steps share, while the user factor and
 * the datum numbering are passed from one writer to the next. Height blocks can also be applied or
 * compared on their own.
 */
#include "geodesy-lib/db/SetupRecords.h"

#include "geodesy-lib/definitions/CoordinateKinds.h"
#include "geodesy-lib/definitions/CoordinateManager.h"
#include "geodesy-lib/definitions/wkt/GeoidModelCatalogue.h"
#include "geodesy-lib/definitions/wkt/SharedResources.h"
#include "geodesy-lib/definitions/wkt/ShiftModelCatalogue.h"
#include "geodesy-lib/operations/EngineeringGrid.h"
#include "geodesy-lib/operations/grids/GeoidModels.h"
#include "geodesy-lib/projections/MapProjection.h"
#include "platform/Error.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <exception>
#include <memory>

namespace Zel::geo2::db {

namespace {

// Local grid heights are kept only when the survey datum has no vertical datum.
bool local_grid_heights(coordinate_manager& manager)
{
    // The reader and the writer of the local grid both ask this, so a height dropped on one side
    // is not expected on the other.
    return manager.find_vertical_datum_by_key(manager.lookup_survey_datum_index()) == nullptr;
}

std::string without_trailing_space(std::string text)
{
    // Text made up of nothing but these characters ends up empty.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

std::shared_ptr<wkt::geoid_model_info> catalogue_model(std::int32_t code, const std::string& file_name)
{
    // A local model (900, 1900) is described from the file through the EPSG dataset; a set-up
    // whose dataset cannot be opened just gets no model.
    try {
        return wkt::default_geoid_model_list().find_or_make(
            static_cast<wkt::model_id>(code), file_name,
            []() -> epsg_dataset_reader& { return default_epsg_dataset(); });
    } catch (const std::exception& e) {
        // The exception stops here: it is logged, and the null result lets the caller decide
        // whether a missing model ends its work.
        Zel::LogHandledError(Zel::LogLevel::warning,
                             "The geoid model " + std::to_string(code) + " (" + file_name + ") is left out", e);
        return nullptr;
    }
}

}  // namespace

namespace {

// Which of its three possible contributions a height block really makes; with none set there is no
// vertical datum to build or extend.
struct height_block_asks {
    bool geoid = false, level = false, offset = false;
    bool any() const { return geoid || level || offset; }
};

// The code ranges leave out marker values such as 0, 1, 1000 and -1, so a geoid code of 1 as set
// by format_vertical_datum asks for no model here. An offset must exceed the double epsilon in
// size, so rounding noise around zero does not count.
height_block_asks asks_of(const height_block& block)
{
    height_block_asks out;
    out.geoid = block.geoid_code >= 2 && block.geoid_code <= 998;
    out.level = block.level_code >= 1001 && block.level_code <= 1998;
    out.offset = std::fabs(block.offset) > 2.220446049250313e-16;
    return out;
}

// Adds the block's geoid model, level model and offset to `v`, the vertical datum over
// `datum_name`. With `stop_at_failure` the first model that cannot be added ends the walk
// (false); otherwise it is left out.
bool add_block_models(const height_block& block, vertical_datum& v, const std::string& datum_name,
                      coordinate_manager& manager, const geoid_model_lookup& lookup, bool stop_at_failure)
{
    // Models go in as geoid, level, then offset. There is no rollback: when the walk stops at a
    // failure, what was added to `v` before it stays there.
    const height_block_asks asks = asks_of(block);
    // The selector may name a built-in datum the manager does not hold yet, so that datum is
    // created first; resolve_datum_index below then has something to find.
    const auto add_model = [&](std::int32_t selector, std::int32_t code, const std::string& file, int kind) {
        if (selector == builtin_wgs84_index)
            manager.find_or_create_wgs84_datum(false);
        else if (selector == builtin_grs80_index && !manager.has_grs80_datum(false))
            manager.create_grs80_datum();
        // A caller's look-up replaces the catalogue entirely: when it answers null, the catalogue
        // is not asked as a second source.
        const std::shared_ptr<wkt::geoid_model_info> entry = lookup ? lookup(code, file) : catalogue_model(code, file);
        if (!entry)
            return false;
        const int model_datum = manager.resolve_datum_index(selector);
        if (model_datum < 0)
            return false;
        vertical_model* added = v.add_geoid_model(entry->to_grid_model_parameters(),
                                                  manager.builtin_datum_name(model_datum), model_datum, kind);
        if (added == nullptr)
            return false;
        // format_vertical_datum recovers the selector of a grid model from its ellipsoid, so the
        // two built-in datums leave their exact ellipsoid on the model.
        if (selector == builtin_wgs84_index)
            added->ellipsoid = datum_ellipsoid::wgs_84();
        else if (selector == builtin_grs80_index)
            added->ellipsoid = datum_ellipsoid::grs_1980();
        return true;
    };
    if (asks.geoid && !add_model(block.geoid_datum, block.geoid_code, block.geoid_file, height_model_geoid_grid) &&
        stop_at_failure)
        return false;
    if (asks.level && !add_model(block.level_datum, block.level_code, block.level_file, height_model_geoid_grid_2) &&
        stop_at_failure)
        return false;
    // The block's offset is in the manager's linear unit, so that unit is passed along with the
    // number. This step cannot make the walk fail.
    if (asks.offset)
        v.add_fixed_offset(block.offset, unit_of_measure::user_defined(manager.linear_unit(), unit_kind_length),
                           datum_name, manager.resolve_datum_index(block.datum));
    return true;
}

bool ends_with_no_case(const std::string& text, const std::string& suffix)
{
    // Without this test the index below would wrap around for a text shorter than the suffix.
    if (text.size() < suffix.size())
        return false;
    // Only the text is lowered, so callers must pass the suffix in lower case.
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

bool equal_no_case(const std::string& a, const std::string& b)
{
    // The sizes are compared first because this form of std::equal reads `b` over the full length
    // of `a`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A file name without its folder (either separator) and extension.
std::string file_stem(const std::string& path)
{
    // Only the last extension goes: "models\Area.v2.zgfvom" gives "Area.v2". A name without a dot
    // is kept whole.
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Local models (".zgfvom", ".pro") are told apart by their files.
bool same_local_model_file(const std::string& a, const std::string& b)
{
    // For other files the name does not matter, because the caller has already found the model
    // codes equal; local models can share a code and still be different files.
    if (!ends_with_no_case(a, ".zgfvom") && !ends_with_no_case(a, ".pro"))
        return true;
    return equal_no_case(file_stem(a), file_stem(b));
}

}  // namespace

geodetic_datum* height_block_datum(const height_block& block, coordinate_manager& manager)
{
    // The selector is first turned into a datum name and the datum is then found by that name, so
    // the result is null when the set-up has no datum so called.
    return manager.find_datum(manager.builtin_datum_name(block.datum));
}

bool add_height_block_models(const height_block& block, coordinate_manager& manager, const geoid_model_lookup& lookup)
{
    if (!asks_of(block).any())
        return false;
    const geodetic_datum* datum = height_block_datum(block, manager);
    if (datum == nullptr)
        return false;
    const std::string datum_name = datum->name();
    vertical_datum* v = manager.find_vertical_datum(datum_name);
    if (v == nullptr)
        return false;
    // Unlike parse_vertical_datum, this extends a vertical datum that exists already and reports
    // the first model that cannot be added.
    return add_block_models(block, *v, datum_name, manager, lookup, true);
}

bool same_height_reference(const height_block& a, const height_block& b, coordinate_manager* manager)
{
    // Equal written images settle the question at once; only blocks that differ somewhere go
    // through the looser tests below.
    if (a.write() == b.write())
        return true;
    if (a.geoid_code != b.geoid_code || a.level_code != b.level_code)
        return false;
    // The factor turns the offset difference into metres. With feet (0.3048), offsets 1.0000 and
    // 1.0003 differ by about 0.00009 m and match, while 1.0000 and 1.0004 differ by about 0.00012
    // m and do not. Without a manager the difference is taken as it stands.
    const double factor = manager != nullptr ? manager->linear_unit().factor : 1.0;
    // Written as a negated "<=" so that an offset that is not a number counts as different.
    if (!(std::fabs(a.offset - b.offset) * factor <= 0.0001))
        return false;
    // All three selectors are compared, even those of a model the blocks do not ask for. Comparing
    // names lets different indexes match when they lead to the same datum name.
    const std::array<std::int32_t, 3> da{a.datum, a.geoid_datum, a.level_datum};
    const std::array<std::int32_t, 3> db{b.datum, b.geoid_datum, b.level_datum};
    for (std::size_t i = 0; i < da.size(); ++i) {
        if (manager != nullptr ? !equal_no_case(manager->builtin_datum_name(da[i]), manager->builtin_datum_name(db[i]))
                               : da[i] != db[i])
            return false;
    }
    return same_local_model_file(a.geoid_file, b.geoid_file) && same_local_model_file(a.level_file, b.level_file);
}

bool same_height_reference(record_view a, record_view b, coordinate_manager* manager)
{
    // Only the first height_block_size bytes are compared, so trailing bytes play no part. Shorter
    // views skip this shortcut and are judged by their parsed fields.
    if (a.size() >= height_block_size && b.size() >= height_block_size &&
        std::equal(a.begin(), a.begin() + height_block_size, b.begin()))
        return true;
    return same_height_reference(height_block::read(a), height_block::read(b), manager);
}

vertical_datum* parse_vertical_datum(const height_block& block, coordinate_manager& manager,
                                     const geoid_model_lookup& lookup)
{
    if (!asks_of(block).any())
        return nullptr;
    const geodetic_datum* datum = height_block_datum(block, manager);
    if (datum == nullptr)
        return nullptr;
    const std::string datum_name = datum->name();
    // The datum is added without a name; compose_names gives it one further down.
    vertical_datum* v = manager.add_vertical_datum(std::string(), datum_name);
    if (v == nullptr)
        return nullptr;
    // Failures are tolerated here, so the vertical datum is returned even if none of its models
    // could be added.
    add_block_models(block, *v, datum_name, manager, lookup, false);
    // This has to follow the models and come before the return, since init reads the name straight
    // afterwards.
    v->compose_names();
    return v;
}

height_record format_vertical_datum(coordinate_manager& manager, double user_factor, std::vector<std::string>& messages)
{
    // Without a vertical datum this default record is the whole answer; otherwise its block is
    // filled in place, and fields no model sets keep their defaults.
    height_record out = height_record::without_vertical_datum(manager.lookup_survey_datum_index());
    const vertical_datum* v = manager.survey_vertical_datum();
    if (v == nullptr)
        return out;
    // The factor is a divisor below, so zero, negative and not-a-number values fall back to 1.
    if (!(user_factor > 0.0))
        user_factor = 1.0;
    height_block& b = out.block;
    b.datum = v->get_reference_key();
    double accuracy = 0.0;
    // Accuracies add up as the root of the sum of squares: 0.03 and 0.04 give 0.05. Zero means
    // that nothing has been collected yet.
    const auto combine = [&accuracy](double a) {
        accuracy = accuracy == 0.0 ? a : std::sqrt(accuracy * accuracy + a * a);
    };
    // The models are looked up by the reference key first; the survey datum's own list is the
    // fallback, and if that is null too the loop does not run.
    const std::vector<std::unique_ptr<vertical_model>>* models = manager.vertical_models_for(b.datum);
    if (models == nullptr)
        models = manager.survey_vertical_models();
    for (std::size_t i = 0; models != nullptr && i < models->size(); ++i) {
        const vertical_model* m = (*models)[i].get();
        if (m == nullptr)
            continue;
        switch (m->variant) {
        case height_model_geoid:
            messages.push_back(": vertical_model.variant() returned deprecated value: gvid_geoid_model");
            break;
        case 3:
            messages.push_back(": vertical_model.variant() returned unsupported value: gvid_grid_shift_model");
            break;
        case height_model_fixed_offset:
            // The offset is divided by the factor to reach the user unit, so 0.3048 m becomes 1.0
            // in feet. Its accuracy counts only while no other has been collected, which makes the
            // order of the models matter.
            if (const auto* f = dynamic_cast<const fixed_vertical_offset*>(m); f != nullptr && f->is_valid()) {
                b.offset = f->offset / user_factor;
                if (accuracy == 0.0)
                    accuracy = m->accuracy();
            }
            break;
        case height_model_geoid_grid:
        case height_model_geoid_grid_2: {
            const bool level = m->variant == height_model_geoid_grid_2;
            const int code = m->get_model_code();
            const std::string file = m->get_geoid_model_file();
            // The block has one slot for the geoid and one for the level model, so a later model
            // of the same kind overwrites the earlier one. A model without a positive code is
            // written as -1.
            std::int32_t& selector = level ? b.level_datum : b.geoid_datum;
            (level ? b.level_code : b.geoid_code) = code > 0 ? code : -1;
            (level ? b.level_file : b.geoid_file) = file;
            // Local model files keep their stored reference key. For other files both ellipsoids
            // are tried with 3 before either is tried with 2, so a match in the first round wins;
            // if nothing matches, the selector keeps its default.
            if (ends_with_no_case(file, ".zgfvom") || ends_with_no_case(file, ".pro"))
                selector = m->reference_key;
            else if (m->ellipsoid.is_wgs84(3, 0.0001))
                selector = builtin_wgs84_index;
            else if (m->ellipsoid.is_grs80(3, 0.0001))
                selector = builtin_grs80_index;
            else if (m->ellipsoid.is_wgs84(2, 0.0001))
                selector = builtin_wgs84_index;
            else if (m->ellipsoid.is_grs80(2, 0.0001))
                selector = builtin_grs80_index;
            // A positive parameter 26 takes precedence over the model's general accuracy.
            combine(m->get_parameter26_value() > 0.0 ? m->get_parameter26_value() : m->accuracy());
            break;
        }
        default:
            messages.push_back(": vertical_model.variant() returned unknown value: " + std::to_string(m->variant));
            break;
        }
    }
    // A level model or an offset without a geoid model is marked with geoid code 1. The added 0.01
    // is 0.1 squared, so an accuracy of 0 becomes 0.1 before the division by the user factor.
    if (b.geoid_code == 0 && ((b.level_code != 1000 && b.level_code != 0) || b.offset != 0.0)) {
        b.geoid_code = 1;
        accuracy = std::sqrt(accuracy * accuracy + 0.01);
    }
    b.accuracy = accuracy / user_factor;
    return out;
}

void parse_engineering_grid(const geodetic_records& records, coordinate_manager& manager)
{
    if (!records.local_grid)
        return;
    const local_grid_record& r = *records.local_grid;
    // Variant 1001 holds the local point in 0 to 2, its rotation in degrees in 3 and scales in 4
    // and 5, then the same for the global side from 6 on. Variant 1002 holds four points of three
    // values: local from and to, then global from and to.
    const std::array<double, 12>& v = r.values;
    const bool heights = local_grid_heights(manager);
    const auto point = [&](std::size_t i) { return point3d{v[i], v[i + 1], heights ? v[i + 2] : 0.0}; };
    const auto scales = [&](std::size_t i) {
        // A zero scale means "not given": x falls back to 1 and y to x. So (0, 0) gives (1, 1),
        // and (0.9996, 0) gives (0.9996, 0.9996).
        const double x = v[i] == 0.0 ? 1.0 : v[i];
        return point3d{x, v[i + 1] == 0.0 ? x : v[i + 1], 1.0};
    };
    std::unique_ptr<engineering_grid> grid;
    if (r.variant == 1001)
        grid = std::make_unique<engineering_grid>(point(0), point(6), scales(4), scales(10), v[3] / degrees_per_radian,
                                                  v[9] / degrees_per_radian);
    else if (r.variant == 1002)
        grid = std::make_unique<engineering_grid>(point(0), point(3), point(6), point(9));
    else
        return;
    grid->set_method_authority(authority("EPSG", grid->method_code()));
    const std::string name = without_trailing_space(r.name);
    manager.set_engineering_datum(engineering_datum(name, grid.get()));
    manager.set_item_name(setup_item_engineering_datum, name);
}

formatted_local_grid format_engineering_grid(coordinate_manager& manager)
{
    formatted_local_grid out;
    const engineering_grid* grid = manager.engineering_grid_object();
    // Having no grid is a normal outcome: ok stays true and the record stays empty.
    if (grid == nullptr)
        return out;
    // The record stores the unit factor of its coordinates, which comes from the projection, so a
    // grid cannot be written without one.
    const map_projection* projection = manager.get_map_projection();
    if (projection == nullptr) {
        out.ok = false;
        out.messages.push_back(": coordinate_manager::get_map_projection() failed to return a valid projection.");
        return out;
    }
    local_grid_record r;
    r.name = manager.get_item_name(setup_item_engineering_datum, false);
    r.unit_factor = projection->get_linear_unit().factor;
    const bool heights = local_grid_heights(manager);
    const auto put = [&](std::size_t i, const point3d& p) {
        r.values[i] = p.x;
        r.values[i + 1] = p.y;
        r.values[i + 2] = heights ? p.z : 0.0;
    };
    const int variant = grid->get_parameter_49();
    if (variant == local_grid_one_point) {
        r.variant = 1001;
        put(0, grid->get_local_point());
        // The grid keeps rotations in radians and the record in degrees; parse_engineering_grid
        // divides by the same constant.
        r.values[3] = grid->get_local_rotation() * degrees_per_radian;
        r.values[4] = grid->get_local_scales().x;
        r.values[5] = grid->get_local_scales().y;
        put(6, grid->get_global_point());
        r.values[9] = grid->get_global_rotation() * degrees_per_radian;
        r.values[10] = grid->get_global_scales().x;
        r.values[11] = grid->get_global_scales().y;
    } else if (variant == local_grid_two_points) {
        r.variant = 1002;
        put(0, grid->get_local_point());
        put(3, grid->get_local_point_to());
        put(6, grid->get_global_point());
        put(9, grid->get_global_point_to());
    } else {
        out.ok = false;
        out.messages.push_back(": Unsupported engineering grid variant encountered: " + std::to_string(variant));
        return out;
    }
    out.record = r;
    return out;
}

namespace {

// Warnings (the set-up goes on) when the shared catalogues hold nothing.
void report_empty_catalogues(std::vector<std::string>& messages)
{
    if (wkt::default_shift_model_list().empty())
        messages.push_back(": Encountered empty shift_model_list object.");
    if (wkt::default_geoid_model_list().empty())
        messages.push_back(": Encountered empty geoid_model_list object.");
}

}  // namespace

void init(const geodetic_records& records, coordinate_manager& manager, bool build_graph,
          const shift_model_lookup& lookup, const geoid_model_lookup& geoid_lookup, std::vector<std::string>* messages)
{
    // The manager is left untouched in this case, and no message is given.
    if (records.datums.empty())
        return;
    // The shared catalogues are checked even when the caller brings look-ups of its own.
    if (messages != nullptr)
        report_empty_catalogues(*messages);
    parse_units(records, manager);
    parse_geodetic_datums(records, manager, lookup);
    // The result is not used: a set-up without a usable projection still gets the steps that
    // follow.
    parse_map_projection(records, manager, lookup);
    parse_harn_datums(records, manager, lookup);
    parse_transformations(records, manager, lookup);
    if (records.height)
        if (const vertical_datum* v = parse_vertical_datum(records.height->block, manager, geoid_lookup))
            manager.set_item_name(setup_item_vertical_datum, without_trailing_space(v->name()));
    // Must come after the vertical datum, whose presence decides whether the grid's heights are
    // kept or set to zero.
    parse_engineering_grid(records, manager);
    // Comes last so that the graph is built from the finished set-up.
    if (build_graph)
        manager.build_operation_graph();
}

namespace {

// The record must hold a value; there is no check for an empty one.
height_block& height_of(std::optional<height_record>& r) { return r->block; }

// The height record selects datums by the manager's index; the written records number the
// datums they keep from 1 (library-added ones left out, dropped ones gone), and a reader's
// manager indexes them by number - 1. The selectors follow; one that names a dropped datum is
// reported and left as it was.
void follow_written_datums(height_block& b, const std::map<int, std::int32_t>& numbers,
                           const std::map<std::int32_t, std::int32_t>& renumbered, std::vector<std::string>& messages)
{
    for (std::int32_t* selector : {&b.datum, &b.geoid_datum, &b.level_datum}) {
        if (*selector < 0)
            continue;  // none, or a built-in datum
        // A selector without a written number is left as it is, without a message.
        const auto number = numbers.find(*selector);
        if (number == numbers.end())
            continue;
        // Renumbering applies on top of the first numbering. Selector 2 with number 3, renumbered
        // to 2, is stored as 1; a renumbered value of 0 or less marks a dropped datum.
        const auto now = renumbered.find(number->second);
        const std::int32_t written = now == renumbered.end() ? number->second : now->second;
        if (written <= 0) {
            messages.push_back(": height record refers to a dropped geodetic_datum: " + std::to_string(*selector));
            continue;
        }
        *selector = written - 1;
    }
}

}  // namespace

formatted_setup format_setup(coordinate_manager& manager)
{
    formatted_setup out;
    report_empty_catalogues(out.messages);
    out.records.user_unit = format_user_unit(manager);
    // The datums, transformations and height record all use this one factor, so their lengths
    // agree with the unit record written beside them.
    const double user_factor = out.records.user_unit->factor;
    formatted_datums datums = format_geodetic_datums(manager, user_factor);
    out.records.datums = datums.records;
    out.messages.insert(out.messages.end(), datums.messages.begin(), datums.messages.end());
    formatted_projection projection = format_map_projection(manager);
    out.records.projection = projection.header;
    out.records.transverse_mercator = projection.transverse_mercator;
    out.records.conic = projection.conic;
    out.records.origin = projection.origin;
    out.records.azimuthal = projection.azimuthal;
    out.records.oblique_mercator = projection.oblique_mercator;
    out.records.tangent_plane = projection.tangent_plane;
    out.records.equidistant = projection.equidistant;
    out.messages.insert(out.messages.end(), projection.messages.begin(), projection.messages.end());
    formatted_transformations transformations;
    // Transformations refer to datums by their written numbers, so they are skipped when the
    // datums failed; the later steps still run and add their messages.
    if (datums.ok)
        transformations = format_transformations(manager, out.records.datums, datums.numbers, user_factor);
    out.records.transformations = transformations.transformations;
    out.records.rotation_points = transformations.rotation_points;
    out.records.epochs = transformations.epochs;
    out.records.rates = transformations.rates;
    out.messages.insert(out.messages.end(), transformations.messages.begin(), transformations.messages.end());
    formatted_local_grid local_grid = format_engineering_grid(manager);
    out.records.local_grid = local_grid.record;
    out.messages.insert(out.messages.end(), local_grid.messages.begin(), local_grid.messages.end());
    out.records.height = format_vertical_datum(manager, user_factor, out.messages);
    // Needs the numbering from both the datum and the transformation step, so it can only run
    // after them.
    if (datums.ok)
        follow_written_datums(height_of(out.records.height), datums.numbers, transformations.renumbered, out.messages);
    // The height record has no flag of its own; its problems show up in the messages alone.
    out.ok = datums.ok && projection.ok && transformations.ok && local_grid.ok;
    return out;
}

}  // namespace Zel::geo2::db
