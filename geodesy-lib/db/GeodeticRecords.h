#pragma once
// The geodetic records of a template database as the set-up sees them: ids,
// fixed sizes, decimal-degree angles, names without trailing blanks, and the
// code tables that give the records' codes their meaning. The bytes are those
// of the records' one codec (database/codecs/GeodeticRecords.h).
//
// Every `read` takes the data bytes of one entry and throws
// end_of_buffer_read_error when they are fewer than the record's size; every
// `write` gives the whole zero-filled byte image of the record's size.
#include "database/codecs/GeodeticRecords.h"
#include "database/codesets/HeaderRecordIds.h"
#include "geodesy-lib/db/RecordViews.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Zel::geo2::db {

// The geodetic record ids by the set-up's names, as the one enum of record ids
// (database/codesets/HeaderRecordIds.h) gives them; the datum is recDatum.
enum geodetic_record_id : std::int32_t {
    rec_classic_11 = recMagneticVariation,
    rec_classic_12 = recMagneticVariationRates,
    rec_classic_15 = recDatumShiftH0130,
    rec_projection = recProjection,
    rec_transverse_mercator = recTransverseMercator,
    rec_origin = recMercator,
    rec_conic = recLambert,
    rec_oblique_mercator = recObliqueMercator,
    rec_tangent_plane = recTangentPlane,
    rec_azimuthal = recStereographic,
    rec_classic_23 = recProjectionH0199,
    rec_classic_139 = recUtcToGps,
    rec_user_unit = recSurveyUnit,
    rec_rotation_point = recDatumShiftParameters,
    rec_transformation = recDatumShift,
    rec_height = recHeightLevel,
    rec_local_grid = recLocalGrid,
    rec_equidistant = recRectangular,
    rec_rates = recDatumEpoch,
    rec_epochs = recDatumEpochPair,
    rec_classic_272 = recWkt,
};

// The geodetic record ids in ascending order.
const std::vector<std::int32_t>& geodetic_record_ids();
// The fixed data size of a geodetic record id; 0 for any other id.
std::size_t geodetic_record_size(std::int32_t id);

// DMS angle block (16 bytes). Angles of the typed records are decimal degrees.
inline constexpr std::size_t dms_size = codecs::kDmsSize;
using dms_angle = DmsRecord;
// The block the writer makes of `degrees` (the sign bit picks 'S'/'W'). A value
// that is not finite or not below max_dms_degrees in size is written as 0 with its
// sign (no angle of a set-up comes near it).
inline constexpr double max_dms_degrees = 1.0e6;
dms_angle dms_from_degrees(double degrees, bool latitude);
double dms_to_degrees(const dms_angle& angle);
double dms_to_radians(const dms_angle& angle);

struct user_unit_record {  // 153
    std::string name;
    double factor = 0.0;  // metres per unit; 0 = no unit
    static user_unit_record read(record_view data);
    record_bytes write() const;
};

struct datum_record {         // 13
    std::int32_t number = 0;  // 1-based
    std::string name;
    std::string ellipsoid;
    std::int16_t code = 0;
    std::int16_t marker = 0;
    double semi_major = 0.0;   // in the unit below
    double unit_factor = 1.0;  // metres per unit of the semi-major axis
    double inverse_flattening = 0.0;
    static datum_record read(record_view data);
    record_bytes write() const;
};

// Inverse flattening written for a sphere.
inline constexpr double sphere_inverse_flattening = 99999999999999.0;

struct projection_record {  // 16
    std::int32_t type = 0;
    double unit_factor = 0.0;  // 0 = the user unit
    std::string name;
    std::int16_t shift_model = 0;
    std::int16_t shift_method = 0;
    static projection_record read(record_view data);
    record_bytes write() const;
};

struct transverse_mercator_record {  // 17
    std::int32_t zone = 0;
    double latitude = 0.0, longitude = 0.0;
    double false_northing = 0.0, false_easting = 0.0, scale = 1.0;
    static transverse_mercator_record read(record_view data);
    record_bytes write() const;
};

struct origin_record {  // 18
    double latitude = 0.0, longitude = 0.0;
    double false_northing = 0.0, false_easting = 0.0, scale = 1.0;
    static origin_record read(record_view data);
    record_bytes write() const;
};

struct conic_record {  // 19
    double parallel_1 = 0.0, parallel_2 = 0.0, latitude = 0.0, longitude = 0.0;
    double false_northing = 0.0, false_easting = 0.0, scale = 1.0;
    static conic_record read(record_view data);
    record_bytes write() const;
};

struct oblique_mercator_record {  // 20
    double latitude = 0.0, longitude = 0.0;
    double rectified_angle = 0.0, azimuth = 0.0;  // degrees
    double false_northing = 0.0, false_easting = 0.0, scale = 1.0;
    static oblique_mercator_record read(record_view data);
    record_bytes write() const;
};

struct tangent_plane_record {  // 21
    double latitude = 0.0, longitude = 0.0;
    double height = 0.0, azimuth = 0.0;
    double false_northing = 0.0, false_easting = 0.0, scale = 1.0;
    static tangent_plane_record read(record_view data);
    record_bytes write() const;
};

struct azimuthal_record {  // 22
    double latitude = 0.0, longitude = 0.0;
    double false_northing = 0.0, false_easting = 0.0, scale = 1.0;
    double true_scale_latitude = 0.0;
    static azimuthal_record read(record_view data);
    record_bytes write() const;
};

struct equidistant_record {  // 237
    double latitude = 0.0, longitude = 0.0;
    double false_northing = 0.0, false_easting = 0.0, scale = 1.0;
    double parallel_1 = 0.0;
    double radius = 0.0;
    static equidistant_record read(record_view data);
    record_bytes write() const;
};

struct transformation_record {            // 206
    std::int32_t source = 0, target = 0;  // datum numbers, 1-based
    std::int32_t flags = 0;               // bit 0: coordinate frame rotation
    std::int32_t rotation_unit = 0;       // 0 arc-second, 1 microradian, else radian
    std::int32_t shift_model = 0;
    std::int32_t shift_method = 0;
    std::int32_t variant = 0;
    std::array<double, 3> translation{};
    std::array<double, 3> rotation{};
    double scale_ppm = 0.0;
    bool coordinate_frame() const { return (flags & 1) != 0; }
    static transformation_record read(record_view data);
    record_bytes write() const;
    codecs::DatumShiftRecord to_codec() const;
};

struct rotation_point_record {  // 188
    std::int32_t source = 0, target = 0;
    std::int32_t present = 1;
    double x = 0.0, y = 0.0, z = 0.0;
    static rotation_point_record read(record_view data);
    record_bytes write() const;
};

struct epochs_record {  // 247
    std::int32_t source = 0, target = 0;
    std::int32_t kind = 0;  // 1, 2 or 3
    double epoch_1 = 0.0, epoch_2 = 0.0, epoch_3 = 0.0;
    // An epoch counts when it is above 1900.
    static bool counts(double epoch) { return epoch > 1900.0; }
    static epochs_record read(record_view data);
    record_bytes write() const;
};

struct rates_record {  // 246
    std::int32_t source = 0, target = 0;
    codecs::DatumShiftRecord settings;  // convention to variant of the matching record 206
    std::array<double, 7> rates{};      // translations, rotations, scale
    void copy_from(const transformation_record& transformation);
    static rates_record read(record_view data);
    record_bytes write() const;
};

// One height block of record 228 (576 bytes).
inline constexpr std::size_t height_block_size = codecs::HeightReferenceRecord::kSize;
struct height_block {
    std::int32_t datum = 0;        // 0-based datum index, -2 WGS 84, -3 GRS 1980
    std::int32_t geoid_datum = 0;  // as above
    std::int32_t geoid_code = 0;   // 2..998 catalogue model; 0/-1 none; 1 none but level/offset
    std::string geoid_file;
    std::int32_t level_datum = 0;
    std::int32_t level_code = 1000;  // 1001..1998 catalogue model; 1000 none
    std::string level_file;
    double offset = 0.0;    // user unit
    double accuracy = 0.0;  // user unit
    static height_block read(record_view data);
    record_bytes write() const;
    static height_block from_codec(const codecs::HeightReferenceRecord& reference);
    codecs::HeightReferenceRecord to_codec() const;
};

struct height_record {  // 228
    std::array<std::int32_t, 4> head{0, 0, -999, 0};
    height_block block;
    // The record the writer makes when there is no vertical datum.
    static height_record without_vertical_datum(std::int32_t survey_datum_index);
    static height_record read(record_view data);
    record_bytes write() const;
};

struct local_grid_record {     // 236
    std::int32_t variant = 0;  // 1001 point and azimuth, 1002 two common points
    double unit_factor = 0.0;  // 0 = the user unit
    std::string name;
    std::array<double, 12> values{};
    static local_grid_record read(record_view data);
    record_bytes write() const;
};

// Whether `text` holds `what`, compared without case (ASCII).
bool contains_no_case(const std::string& text, const std::string& what);

// Code tables.
struct projection_type_info {
    std::int32_t code;
    std::int32_t parameter_record;  // 0: none
    const char* library_class;
};
// The row of a projection type code; null for a code that stands for no projection.
const projection_type_info* find_projection_type(std::int32_t code);

// The name of a datum-shift method code ("UNSUPPORTED" for an unknown code).
std::string datum_shift_method_name(std::int32_t code);

// The template's shift-model code and datum-shift method code of a shift-model
// catalogue entry, from the entry's method code and file name; -1 for none.
struct template_shift_codes {
    std::int32_t shift_model = -1;
    std::int32_t shift_method = -1;
};
template_shift_codes shift_codes_of_method(std::int32_t method_code, const std::string& file_name);
// The datum-shift method code alone.
std::int32_t to_datum_shift_method(std::int32_t method_code, const std::string& file_name);

// The codes the writer stores for a library operation, by class name and variant;
// -1 where the combination has no code.
template_shift_codes shift_codes_of_operation(const std::string& operation_class, std::int32_t variant);

}  // namespace Zel::geo2::db
