/*
 * Vertical datums and their height models are created, found and changed here, addressed by the
 * datum they refer to. Datum names are turned into indices, and vertical_datums is searched by
 * index. Methods that add a model check the datum, and the value or source where there is one to
 * check, before vertical_datum_of creates a missing entry, so a refused call leaves the list as it
 * was. The find methods return null and create nothing. Fixed offsets are looked up in base units,
 * and overloads with a unit convert by its factor.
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

// --- vertical datums -----------------------------------------------------------------------------

vertical_datum* coordinate_manager::add_vertical_datum(const std::string& name, const std::string& datum_name)
{
    // A datum that already has a vertical datum gets no second one: the held entry is returned
    // under its own name, and the name passed in is ignored.
    if (vertical_datum* found = find_vertical_datum(datum_name))
        return found;
    const int index = datum_index_of(datum_name);
    // The projection belongs to the survey datum, so its linear unit is taken over just for the
    // vertical datum of that datum. For another one noted is null and the unit from construction
    // stays.
    const map_projection* noted = index == survey_datum_index ? setup_projection.get_map_projection() : nullptr;
    vertical_datum v(name);
    v.reference = index_item(datum_name, index);
    if (noted) {
        v.unit = noted->get_linear_unit();
        v.check_unit();
    }
    vertical_datums.push_back(std::move(v));
    // The pointer leads into vertical_datums and is good only while the container keeps the entry
    // in place, so it should not be held across later additions.
    return &vertical_datums.back();
}

vertical_datum* coordinate_manager::add_vertical_datum(const vertical_datum& given)
{
    vertical_datum* v = add_vertical_datum(given.name(), given.reference.name());
    v->reset();
    *v = given;
    // The indices are looked up again from the names, because those in given may stem from another
    // manager with a different datum order.
    bind_vertical_datum(*v);
    return v;
}

vertical_datum* coordinate_manager::find_vertical_datum(const std::string& datum_name)
{
    return find_vertical_datum_by_key(datum_index_of(datum_name));
}

vertical_datum* coordinate_manager::find_vertical_datum_by_key(int datum_index)
{
    for (vertical_datum& v : vertical_datums)
        if (v.reference.index() == datum_index)
            return &v;
    return nullptr;
}

vertical_datum* coordinate_manager::survey_vertical_datum() { return find_vertical_datum_by_key(survey_datum_index); }

const std::vector<std::unique_ptr<vertical_model>>* coordinate_manager::survey_vertical_models()
{
    return vertical_models_for(survey_datum_index);
}

const std::vector<std::unique_ptr<vertical_model>>* coordinate_manager::vertical_models_for(int datum_index)
{
    vertical_datum* v = find_vertical_datum_by_key(datum_index);
    // A missing vertical datum and one without models look the same to the caller: both give null,
    // so a single test is enough.
    return v && v->has_models() ? &v->models() : nullptr;
}

const std::vector<std::unique_ptr<vertical_model>>*
coordinate_manager::vertical_models_for(const std::string& datum_name)
{
    return vertical_models_for(datum_index_of(datum_name));
}

void coordinate_manager::bind_vertical_datum(vertical_datum& v)
{
    v.reference.set_index(datum_index_of(v.reference.name()));
    for (const auto& m : v.models()) {
        // An empty reference name stands for the survey datum. If there is none, the name stays
        // empty and is looked up as such. The work is done on a copy, so the model's own name is
        // not touched before set_model_reference gets name and index together.
        std::string name = m->reference_name;
        if (name.empty())
            if (geodetic_datum* s = get_survey_datum())
                name = s->name();
        v.set_model_reference(*m, name, datum_index_of(name));
    }
}

vertical_datum* coordinate_manager::vertical_datum_of(const std::string& datum_name)
{
    vertical_datum* v = find_vertical_datum(datum_name);
    // The result is never null, since a missing vertical datum is added without a name. Callers
    // rely on this and dereference it directly.
    return v ? v : add_vertical_datum(std::string(), datum_name);
}

vertical_model* coordinate_manager::add_geoid_model(const std::string& datum_name, const std::string& file_name,
                                                    int model_datum_index, const std::string& extra)
{
    const int i = resolve_datum_index(model_datum_index);
    if (i < 0)
        return nullptr;
    return vertical_datum_of(datum_name)->add_geoid_model(file_name, builtin_datum_name(i), i, extra);
}

vertical_model* coordinate_manager::add_geoid_model(const std::string& datum_name, const std::string& file_name,
                                                    const std::string& model_datum_name, const std::string& extra)
{
    const int i = find_datum_index(model_datum_name);
    if (i < 0)
        return nullptr;
    return vertical_datum_of(datum_name)->add_geoid_model(file_name, model_datum_name, i, extra);
}

// Fills a height model from a grid item. Mask and accuracy are copied if the source marks them as
// present, the code if it is positive; otherwise the model keeps what it had, so one that was
// filled before can retain earlier values.
void describe_geoid_model(height_model& model, const grid_model_item& source)
{
    height_model* m = &model;
    m->file_name = source.model_file;
    m->name = source.name();
    m->file_format = grid_file_format_name(source.file_format);
    m->interpolation = interpolation_name(source.interpolation);
    if (source.is_present(20))
        m->data_mask = source.data_mask;
    if (source.is_present(26))
        m->accuracy = source.accuracy;
    if (source.model_code > 0)
        m->code = source.model_code;
    m->file_unit = source.get_file_unit();
    m->model_unit = source.get_model_unit();
    m->method = source.method_authority();
    // Folder "grids" and file "a.bin" give "grids/a.bin". A folder that already ends in a slash or
    // backslash gets no second separator, and without a folder grid_path stays as it was.
    if (!source.model_folder.empty()) {
        std::string folder = source.model_folder;
        if (folder.back() != '/' && folder.back() != '\\')
            folder += '/';
        m->grid_path = folder + source.model_file;
    }
}

namespace {

// The held model equal to the candidate, else the candidate added.
vertical_model* add_or_find(vertical_datum& v, const vertical_model& candidate)
{
    if (vertical_model* held = v.find_model(candidate))
        return held;
    return v.add_candidate(candidate);
}

}  // namespace

vertical_model* coordinate_manager::add_geoid_model_from_grid(const std::string& datum_name,
                                                              const grid_model_item* source,
                                                              const std::string& model_datum_name, const std::string&)
{
    const int i = find_datum_index(model_datum_name);
    if (!source || i < 0)
        return nullptr;
    return add_or_find(*vertical_datum_of(datum_name),
                       geoid_model(*source, model_datum_name, i, height_model_geoid_grid));
}

vertical_model* coordinate_manager::add_geoid_model_from_grid(const std::string& datum_name,
                                                              const grid_model_item* source, int model_datum_index,
                                                              const std::string&)
{
    const int i = resolve_datum_index(model_datum_index);
    if (!source || i < 0)
        return nullptr;
    return add_or_find(*vertical_datum_of(datum_name),
                       geoid_model(*source, builtin_datum_name(i), i, height_model_geoid_grid));
}

vertical_model* coordinate_manager::add_fixed_offset(const std::string& datum_name, double value,
                                                     const unit_of_measure& unit)
{
    const int i = find_datum_index(datum_name);
    // The negated comparison refuses NaN along with values near zero, which a plain <= would let
    // through. The bound applies to the number as given, before the unit counts.
    if (!(std::fabs(value) > 2.220446049250313e-16) || i < 0)
        return nullptr;
    return vertical_datum_of(datum_name)->add_fixed_offset(value, unit, datum_name, i);
}

vertical_model* coordinate_manager::add_fixed_offset(const std::string& datum_name, double value)
{
    const int i = find_datum_index(datum_name);
    if (value == 0.0 || i < 0)
        return nullptr;
    return vertical_datum_of(datum_name)->add_fixed_offset(value, datum_name, i);
}

vertical_model* coordinate_manager::find_geoid_model(const std::string& datum_name, const std::string& file_name,
                                                     const std::string& model_datum_name)
{
    vertical_datum* v = find_vertical_datum(datum_name);
    return v ? v->find_geoid_model(file_name, model_datum_name, find_datum_index(model_datum_name)) : nullptr;
}

vertical_model* coordinate_manager::find_geoid_model(const std::string& datum_name, const std::string& file_name,
                                                     int model_datum_index)
{
    vertical_datum* v = find_vertical_datum(datum_name);
    const int i = resolve_datum_index(model_datum_index);
    return v ? v->find_geoid_model(file_name, builtin_datum_name(i), i) : nullptr;
}

vertical_model* coordinate_manager::find_fixed_offset(const std::string& datum_name, double value)
{
    vertical_datum* v = find_vertical_datum(datum_name);
    return v && value != 0.0 ? v->find_fixed_offset(value, datum_name, find_datum_index(datum_name)) : nullptr;
}

vertical_model* coordinate_manager::find_fixed_offset(const std::string& datum_name, double value,
                                                      const unit_of_measure& unit)
{
    vertical_datum* v = find_vertical_datum(datum_name);
    // The search runs in base units: 10 with a factor of 0.3048 looks for 3.048. The bound is
    // tested on the unconverted value, as in add_fixed_offset.
    return v && std::fabs(value) > 2.220446049250313e-16
               ? v->find_fixed_offset(value * unit.factor, datum_name, find_datum_index(datum_name))
               : nullptr;
}

bool coordinate_manager::has_vertical_model(const std::string& datum_name, int model_kind,
                                            const std::string& model_datum_name)
{
    vertical_datum* v = find_vertical_datum(datum_name);
    const int i = find_datum_index(model_datum_name);
    return v && i >= 0 && v->has_model_of_kind(model_kind, model_datum_name, i);
}

bool coordinate_manager::has_vertical_model(const std::string& datum_name, int model_kind, int model_datum_index)
{
    vertical_datum* v = find_vertical_datum(datum_name);
    const int i = resolve_datum_index(model_datum_index);
    return v && i >= 0 && v->has_model_of_kind(model_kind, builtin_datum_name(i), i);
}

bool coordinate_manager::replace_fixed_offset(const std::string& datum_name, double new_value, double old_value)
{
    const int i = find_datum_index(datum_name);
    vertical_datum* v = i >= 0 ? find_vertical_datum_by_key(i) : nullptr;
    if (!v)
        return false;
    if (new_value == 0.0)
        return true;
    // The old offset has to be held already; if it is not found, the result is false and nothing
    // has changed.
    if (!v->find_fixed_offset(old_value, datum_name, i))
        return false;
    return v->replace_fixed_offset(new_value, old_value, datum_name, i) != nullptr;
}

bool coordinate_manager::set_fixed_offset(const std::string& datum_name, double value)
{
    const int i = find_datum_index(datum_name);
    if (i < 0)
        return false;
    vertical_datum* v = find_vertical_datum_by_key(i);
    if (!v)
        v = add_vertical_datum(std::string(), datum_name);
    // The held fixed offsets go before the new one is added, so the value replaces them instead of
    // joining them, and 0.0 leaves none.
    v->remove_models_of_kind(height_model_fixed_offset);
    if (value != 0.0)
        v->add_fixed_offset(value, datum_name, i);
    return true;
}

bool coordinate_manager::set_fixed_offset(const std::string& datum_name, double value, const unit_of_measure& unit)
{
    // Values near zero and NaN are refused before anything is removed; to clear the offset, pass
    // 0.0 to the overload without a unit. A value of 10 with a factor of 0.3048 is handed on as
    // 3.048.
    if (!(std::fabs(value) > 2.220446049250313e-16))
        return false;
    return set_fixed_offset(datum_name, value * unit.factor);
}

double coordinate_manager::fixed_offset_value(int datum_index, int n)
{
    // An index of -1 stands for the survey datum. 0.0 is also the answer when there is no vertical
    // datum or it has no models, so it does not prove that an offset is held.
    vertical_datum* v = find_vertical_datum_by_key(datum_index == -1 ? survey_datum_index : datum_index);
    return v && v->has_models() ? v->fixed_offset(n) : 0.0;
}

double coordinate_manager::fixed_offset_value(int datum_index, int n, const unit_of_measure& unit)
{
    // The division reverses the conversion in set_fixed_offset: a held 3.048 comes back as 10 for
    // a factor of 0.3048. A factor of 0 is replaced by 1, which returns the base value instead of
    // dividing by zero.
    return fixed_offset_value(datum_index, n) / (unit.factor != 0.0 ? unit.factor : 1.0);
}

}  // namespace Zel::geo2
