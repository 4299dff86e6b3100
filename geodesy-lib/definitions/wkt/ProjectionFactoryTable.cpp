// The projection table of the projection factory: one builder per projection kind. A projection
// class joins the factory with one function here and one line in the table.

#include "geodesy-lib/definitions/wkt/ProjectionFactory.h"

#include "geodesy-lib/projections/Mercator.h"
#include "geodesy-lib/projections/TransverseMercator.h"

namespace Zel::geo2::wkt {

namespace {

namespace k = projection_kinds;

std::unique_ptr<map_projection> build_transverse_mercator(const projection_request& r)
{
    return std::make_unique<transverse_mercator>(r.ellipsoid, r.origin(), r.false_origin(), r.scale());
}

std::unique_ptr<map_projection> build_transverse_mercator_south(const projection_request& r)
{
    return std::make_unique<transverse_mercator_south>(r.ellipsoid, r.origin(), r.false_origin(), r.scale(),
                                                       projection_orientation_south);
}

std::unique_ptr<map_projection> build_pseudo_mercator(const projection_request& r)
{
    return std::make_unique<pseudo_mercator>(r.ellipsoid, r.origin(), r.false_origin(), r.scale());
}

std::unique_ptr<map_projection> build_mercator_scale(const projection_request& r)
{
    return std::make_unique<mercator>(r.ellipsoid, r.origin(), r.false_origin(), r.scale());
}

std::unique_ptr<map_projection> build_mercator_standard_parallel(const projection_request& r)
{
    return std::make_unique<mercator>(r.ellipsoid, mercator::variant_b, r.angle("central_meridian"),
                                      r.angle("standard_parallel_1"), r.false_origin());
}

std::unique_ptr<map_projection> build_mercator_false_origin(const projection_request& r)
{
    const double latitude = r.has("latitude_of_false_origin") ? r.angle("latitude_of_false_origin")
                                                              : r.angle("latitude_of_origin");
    return std::make_unique<mercator>(r.ellipsoid, mercator::variant_c,
                                      coordinate_pair{r.angle("central_meridian"), latitude},
                                      r.angle("standard_parallel_1"), r.false_origin());
}

constexpr projection_table_entry table[] = {
    {k::transverse_mercator, &build_transverse_mercator},
    {k::transverse_mercator_south, &build_transverse_mercator_south},
    {k::pseudo_mercator, &build_pseudo_mercator},
    {k::mercator_scale, &build_mercator_scale},
    {k::mercator_standard_parallel, &build_mercator_standard_parallel},
    {k::mercator_false_origin, &build_mercator_false_origin},
};

}  // namespace

std::span<const projection_table_entry> projection_table()
{
    return table;
}

}  // namespace Zel::geo2::wkt
