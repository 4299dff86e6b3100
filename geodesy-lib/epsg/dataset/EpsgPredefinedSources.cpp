/*
 * Answers catalogue requests for WKT texts, codes and units by passing them to an EPSG dataset
 * reader. Calls on the reader are made with a mutex held, while shift and geoid model texts come
 * from look-up functions given at construction and take no lock.
 */
#include "geodesy-lib/epsg/dataset/EpsgPredefinedSources.h"

namespace Zel::geo2 {

// Only a reference to the reader is kept, so the reader must outlive this object.
epsg_predefined_sources::epsg_predefined_sources(epsg_dataset_reader& reader, model_lookup shift_models,
                                                 model_lookup geoid_models)
    : reader(reader), shift_models(std::move(shift_models)), geoid_models(std::move(geoid_models))
{
}

std::string epsg_predefined_sources::crs_wkt(int epsg_code)
{
    // The reader is not safe for concurrent use; the catalogue may be read from several threads.
    std::lock_guard guard(lock);
    // The message buffer is a shared member, so it is cleared under the lock and holds the
    // messages of one request only.
    messages.clear();
    return reader.crs_to_wkt(epsg_code, true, 0, messages);
}

std::string epsg_predefined_sources::transformation_wkt(int epsg_code)
{
    std::lock_guard guard(lock);
    messages.clear();
    return reader.transformation_to_wkt(epsg_code, 0, messages);
}

std::string epsg_predefined_sources::shift_model_wkt(int code)
{
    // Calling an empty std::function would throw, hence the test.
    return shift_models ? shift_models(code) : std::string();
}

std::string epsg_predefined_sources::geoid_model_wkt(int code)
{
    return geoid_models ? geoid_models(code) : std::string();
}

// Returns the earlier mode so a caller can restore it; one lock covers both reading and setting.
int epsg_predefined_sources::set_mode(int mode)
{
    std::lock_guard guard(lock);
    const int earlier = reader.naming_style();
    reader.set_naming_style(mode);
    return earlier;
}

epsg_vertical_datum_dataset::epsg_vertical_datum_dataset(epsg_dataset_reader& reader) : reader(reader) {}

// Gives 0 when the reader has no connection.
int epsg_vertical_datum_dataset::find_vertical_crs(int datum_code, int unit_code, bool height_up) const
{
    std::lock_guard guard(lock);
    return static_cast<int>(reader.vertical_crs_for_datum(datum_code, unit_code, height_up));
}

std::string epsg_vertical_datum_dataset::crs_wkt_by_code(int code) const
{
    std::lock_guard guard(lock);
    // The error text is local and dropped; callers see only the returned WKT.
    std::string errors;
    return reader.crs_to_wkt(code, false, 0, errors);
}

std::string epsg_vertical_datum_dataset::vertical_datum_wkt(int datum_code) const
{
    std::lock_guard guard(lock);
    std::string errors;
    return reader.vertical_datum_to_wkt(datum_code, errors);
}

std::string epsg_vertical_datum_dataset::unit_wkt(int unit_code) const
{
    std::lock_guard guard(lock);
    std::string errors;
    return reader.unit_to_wkt(unit_code, errors);
}

bool epsg_vertical_datum_dataset::find_unit(int unit_code, unit_of_measure& out) const
{
    std::lock_guard guard(lock);
    return reader.find_unit(unit_code, out);
}

}  // namespace Zel::geo2
