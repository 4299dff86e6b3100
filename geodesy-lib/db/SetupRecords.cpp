#include "geodesy-lib/db/SetupRecords.h"

#include "geodesy-lib/definitions/CoordinateManager.h"

namespace Zel::geo2::db {

void init(const geodetic_records& records, coordinate_manager& manager, bool build_graph,
          const shift_model_lookup& lookup)
{
    if (records.datums.empty())
        return;
    parse_units(records, manager);
    parse_geodetic_datums(records, manager, lookup);
    parse_map_projection(records, manager, lookup);
    parse_transformations(records, manager, lookup);
    if (build_graph)
        manager.build_operation_graph();
}

formatted_setup format_setup(coordinate_manager& manager)
{
    formatted_setup out;
    out.records.user_unit = format_user_unit(manager);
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
    formatted_transformations transformations = format_transformations(manager, datums.numbers, user_factor);
    out.records.transformations = transformations.transformations;
    out.records.rotation_points = transformations.rotation_points;
    out.records.epochs = transformations.epochs;
    out.records.rates = transformations.rates;
    out.messages.insert(out.messages.end(), transformations.messages.begin(), transformations.messages.end());
    out.records.height = height_record::without_vertical_datum(manager.lookup_survey_datum_index());
    out.ok = datums.ok && projection.ok && transformations.ok;
    return out;
}

}  // namespace Zel::geo2::db
