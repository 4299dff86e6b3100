/*
 * Names and authorities of the set-up's items are read and written through one item kind number,
 * which a switch maps to the object that holds them. On request, getters fall back from an item
 * without a value of its own to related objects, such as from the projection slot to the map
 * projection inside it. Grid and geoid file names are collected into the shared used_files list
 * under kinds 1 to 3. The UTM builder replaces the projection in setup_projection and so changes
 * what the projection getters return afterwards.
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

// --- used files ----------------------------------------------------------------------------------

namespace {

// The files that are set, as kinds 1, 2 and 3.
void record_three_files(used_file_list& list, const std::string& first, const std::string& second,
                        const std::string& third)
{
    // The kind comes from the position, not from a running count, so an empty name leaves a gap:
    // with just first and third set, kinds 1 and 3 are recorded and 2 is skipped.
    const std::string* files[3] = {&first, &second, &third};
    for (int i = 0; i < 3; ++i)
        if (!files[i]->empty())
            record_used_file(list, *files[i], i + 1);
}

}  // namespace

void coordinate_manager::record_grid_files(const grid_object* grid)
{
    if (grid)
        record_three_files(used_files, grid->first, grid->second, grid->third);
}

void coordinate_manager::record_grid_files(const shift_grid* grid)
{
    if (grid)
        record_three_files(used_files, grid->first_file, grid->second_file, grid->height_file);
}

void coordinate_manager::record_model_files()
{
    // For a model that is not a geoid_model the cast yields null, and the && keeps g from being
    // dereferenced. A geoid model with an empty file name is passed over too.
    for (const vertical_datum& v : vertical_datums)
        for (const auto& m : v.models())
            if (const auto* g = dynamic_cast<const geoid_model*>(m.get()); g && !g->model_file().empty())
                record_used_file(used_files, g->model_file(), 3);
}

// --- item names and authorities ------------------------------------------------------------------

void coordinate_manager::set_item_name(unsigned short kind, const std::string& name)
{
    switch (kind) {
    case setup_item_manager: set_name(name); break;
    case setup_item_survey_datum: rename_survey_datum(name); break;
    case setup_item_coordinate_system: coordinate_system.set_name(name); break;
    case setup_item_projection: setup_projection.set_name(name); break;
    case setup_item_engineering_datum: setup_engineering_datum.set_name(name); break;
    case setup_item_vertical_datum:
        if (vertical_datum* v = survey_vertical_datum())
            v->set_name(name);
        break;
    default: break;
    }
}

// With fallback false the result is what was set on the item itself, and an empty string means
// that it has no name. The manager and survey datum cases take no notice of the flag.
std::string coordinate_manager::get_item_name(unsigned short kind, bool fallback)
{
    const map_projection* map = setup_projection.get_map_projection();
    const engineering_grid* grid = setup_engineering_datum.get_grid();
    switch (kind) {
    case setup_item_survey_datum: return survey_datum.name();
    case setup_item_manager: return name();
    case setup_item_projection:
        if (!setup_projection.name().empty())
            return setup_projection.name();
        return fallback && map ? map->name() : std::string();
    case setup_item_engineering_datum:
        if (!setup_engineering_datum.name().empty())
            return setup_engineering_datum.name();
        return fallback && grid ? grid->name() : std::string();
    case setup_item_coordinate_system:
        if (!coordinate_system.name().empty())
            return coordinate_system.name();
        if (fallback) {
            // The order decides the result: engineering datum, its grid, projection, its map
            // projection. With no name or grid on the engineering datum and a projection slot
            // named "A", the answer is "A" even if the map projection has a name too. Absent
            // objects enter the list as null and are skipped.
            for (const std::string* n : {&setup_engineering_datum.name(), grid ? &grid->name() : nullptr,
                                         &setup_projection.name(), map ? &map->name() : nullptr})
                if (n && !n->empty())
                    return *n;
        }
        return std::string();
    case setup_item_vertical_datum: {
        const vertical_datum* v = survey_vertical_datum();
        if (v && !v->name().empty())
            return v->name();
        return fallback ? survey_datum.name() : std::string();
    }
    default: return std::string();
    }
}

void coordinate_manager::set_item_authority(unsigned short kind, const authority& a)
{
    set_item_authority(kind, a.name(), a.code());
}

void coordinate_manager::set_item_authority(unsigned short kind, const std::string& name, int code)
{
    switch (kind) {
    case setup_item_manager: set_authority(name, code); break;
    case setup_item_survey_datum:
        // The authority is written both to the entry in datums and to survey_datum, so that the
        // two agree afterwards. The test for >= 0 must come before the cast, since -1 would turn
        // into a huge unsigned number. Without a valid index just survey_datum is changed.
        if (survey_datum_index >= 0 && static_cast<std::size_t>(survey_datum_index) < datums.size())
            datums[static_cast<std::size_t>(survey_datum_index)].authorized_item::set_authority(name, code);
        survey_datum.set_authority(name, code);
        break;
    case setup_item_coordinate_system: coordinate_system.set_authority(name, code); break;
    case setup_item_projection: setup_projection.set_authority(name, code); break;
    // The qualified call selects the authorized_item version itself, past an override or a member
    // of the same name in the derived class.
    case setup_item_engineering_datum: setup_engineering_datum.authorized_item::set_authority(name, code); break;
    case setup_item_vertical_datum:
        if (vertical_datum* v = survey_vertical_datum())
            v->authorized_item::set_authority(name, code);
        break;
    default: break;
    }
}

void coordinate_manager::set_item_authority(unsigned short kind, const std::string& name, const std::string& code)
{
    set_item_authority(kind, name, text::to_int(code, 0));
}

authority coordinate_manager::get_item_authority(unsigned short kind, bool fallback)
{
    const map_projection* map = setup_projection.get_map_projection();
    const engineering_grid* grid = setup_engineering_datum.get_grid();
    switch (kind) {
    case setup_item_manager: return get_authority();
    case setup_item_survey_datum: return survey_datum.get_authority();
    case setup_item_projection:
        if (setup_projection.has_usable_authority())
            return setup_projection.get_authority();
        if (fallback && map && map->has_usable_authority())
            return map->get_authority();
        return authority();
    case setup_item_engineering_datum:
        if (setup_engineering_datum.has_usable_authority())
            return setup_engineering_datum.get_authority();
        if (fallback && grid && grid->has_usable_authority())
            return grid->get_authority();
        return authority();
    case setup_item_coordinate_system:
        if (coordinate_system.has_usable_authority())
            return coordinate_system.get_authority();
        if (fallback) {
            // The casts give the braces a single element type, without which no initializer list
            // can be formed. A null grid or map stays null through the cast and is skipped. The
            // order is the one get_item_name uses.
            for (const authorized_item* i :
                 {static_cast<const authorized_item*>(&setup_engineering_datum),
                  static_cast<const authorized_item*>(grid), static_cast<const authorized_item*>(&setup_projection),
                  static_cast<const authorized_item*>(map)})
                if (i && i->has_usable_authority())
                    return i->get_authority();
        }
        return authority();
    case setup_item_vertical_datum: {
        const vertical_datum* v = survey_vertical_datum();
        if (v && v->has_usable_authority())
            return v->get_authority();
        return fallback ? survey_datum.get_authority() : authority();
    }
    default: return authority();
    }
}

// Both outputs are written even when the result is false, so callers must test it before using
// them. Code 0 passes as usable, provided the name is not empty.
bool coordinate_manager::get_item_authority_code(unsigned short kind, std::string& name, int& code, bool fallback)
{
    const authority a = get_item_authority(kind, fallback);
    name = a.name();
    code = a.code();
    return code >= 0 && !name.empty();
}

bool coordinate_manager::get_item_authority_code(unsigned short kind, std::string& name, std::string& code,
                                                 bool fallback)
{
    int n = -1;
    const bool usable = get_item_authority_code(kind, name, n, fallback);
    code = text::integer(n);
    return usable;
}

// A zone out of range gives null, but without a survey datum the projection already in place is
// returned, so a non-null result alone does not show that the requested zone was set.
map_projection* coordinate_manager::set_utm_projection(int zone, bool north)
{
    // Zone 0 or beyond 60 would name a projection that does not exist ("UTM zone 0N", 16000).
    if (zone < 1 || zone > 60)
        return nullptr;
    has_survey_datum();
    geodetic_datum* d = get_survey_datum();
    if (!d)
        return setup_projection.get_map_projection();
    reset_projection();
    const double central = central_meridian_of_zone(zone);
    // The central meridian is in degrees and is divided into radians. In the south a false
    // northing of 10,000,000 keeps northings below the equator positive.
    auto tm = std::make_unique<transverse_mercator>(d->ellipsoid, coordinate_pair{central / degrees_per_radian, 0.0},
                                                    coordinate_pair{500000.0, north ? 0.0 : 1e7}, 0.9996);
    tm->set_linear_unit(unit_of_measure::meter());
    tm->set_angle_unit(unit_of_measure::degree());
    unit_of_measure ppm(1e-06, unit_kind_scale);
    ppm.set_name("part per million");
    ppm.set_alias("ppm");
    ppm.set_authority("EPSG", 9202);
    tm->set_scale_unit(ppm);
    char text[32];
    std::snprintf(text, sizeof text, "UTM zone %d%s", zone, north ? "N" : "S");
    tm->set_name(text);
    // Zone 32 north gives code 16032 and the name "UTM zone 32N"; zone 33 south gives 16133 and
    // "UTM zone 33S".
    tm->set_authority("EPSG", (north ? 16000 : 16100) + zone);
    // After release tm is null, so the result has to be fetched back from setup_projection.
    setup_projection.set_map_projection(tm.release(), false);
    return setup_projection.get_map_projection();
}

}  // namespace Zel::geo2
