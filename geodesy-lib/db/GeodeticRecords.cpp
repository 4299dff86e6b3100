#include "geodesy-lib/db/GeodeticRecords.h"

#include "geodesy-lib/db/CheckedReading.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace Zel::geo2::db {

namespace {

const std::map<std::int32_t, std::size_t>& size_table()
{
    static const std::map<std::int32_t, std::size_t> sizes = {
        {11, 84},   {12, 64},   {13, 72},   {15, 84},   {16, 80},   {17, 64},  {18, 56},  {19, 88},
        {20, 104},  {21, 72},   {22, 72},   {23, 80},   {139, 4},   {153, 48}, {188, 40}, {206, 88},
        {228, 1192}, {236, 176}, {237, 104}, {246, 88}, {247, 40}, {272, 4},
    };
    return sizes;
}

// Reads fields at fixed offsets of one record; the size is checked once.
class field_reader {
public:
    field_reader(record_view data, std::int32_t id) : field_reader(data, geodetic_record_size(id)) {}
    field_reader(record_view data, std::size_t size) : m_data(data)
    {
        if (data.size() < size)
            throw end_of_buffer_read_error();
    }
    template <typename T>
    T get(std::size_t at) const
    {
        T value;
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, m_data.data() + at, sizeof(T));
        // little-endian image to host order
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(bytes, bytes + sizeof(T));
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    std::int32_t i32(std::size_t at) const { return get<std::int32_t>(at); }
    std::int16_t i16(std::size_t at) const { return get<std::int16_t>(at); }
    double f64(std::size_t at) const { return get<double>(at); }
    std::string text(std::size_t at, std::size_t width) const { return field_text(m_data.subspan(at, width)); }
    double dms(std::size_t at) const
    {
        dms_angle angle;
        angle.degrees = i32(at);
        angle.minutes = i32(at + 4);
        angle.seconds = get<float>(at + 8);
        angle.hemisphere = static_cast<char>(m_data[at + 12]);
        return dms_to_degrees(angle);
    }
    record_view bytes(std::size_t at, std::size_t width) const { return m_data.subspan(at, width); }

private:
    record_view m_data;
};

class field_writer {
public:
    explicit field_writer(std::int32_t id) : m_bytes(geodetic_record_size(id), 0) {}
    explicit field_writer(std::size_t size) : m_bytes(size, 0) {}
    template <typename T>
    void put(std::size_t at, T value)
    {
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        if constexpr (std::endian::native == std::endian::big)
            std::reverse(bytes, bytes + sizeof(T));
        std::memcpy(m_bytes.data() + at, bytes, sizeof(T));
    }
    void i32(std::size_t at, std::int32_t v) { put(at, v); }
    void i16(std::size_t at, std::int16_t v) { put(at, v); }
    void f64(std::size_t at, double v) { put(at, v); }
    // At most width - 1 bytes, never ending inside a UTF-8 sequence, trailing
    // white space dropped so that the text reads back as written.
    void text(std::size_t at, std::size_t width, const std::string& value)
    {
        std::size_t n = std::min(value.size(), width - 1);
        n = std::min(n, value.find('\0'));
        while (n > 0 && n < value.size() && (static_cast<unsigned char>(value[n]) & 0xC0) == 0x80)
            --n;
        while (n > 0 && std::isspace(static_cast<unsigned char>(value[n - 1])))
            --n;
        std::memcpy(m_bytes.data() + at, value.data(), n);
    }
    void dms(std::size_t at, double degrees, bool latitude)
    {
        const dms_angle angle = dms_from_degrees(degrees, latitude);
        i32(at, angle.degrees);
        i32(at + 4, angle.minutes);
        put(at + 8, angle.seconds);
        m_bytes[at + 12] = static_cast<std::uint8_t>(angle.hemisphere);
    }
    void bytes(std::size_t at, record_view from) { std::copy(from.begin(), from.end(), m_bytes.begin() + at); }
    record_bytes take() { return std::move(m_bytes); }

private:
    record_bytes m_bytes;
};

}  // namespace

const std::vector<std::int32_t>& geodetic_record_ids()
{
    static const std::vector<std::int32_t> ids = [] {
        std::vector<std::int32_t> out;
        for (const auto& [id, size] : size_table())
            out.push_back(id);
        return out;
    }();
    return ids;
}

std::size_t geodetic_record_size(std::int32_t id)
{
    const auto it = size_table().find(id);
    return it == size_table().end() ? 0 : it->second;
}

dms_angle dms_from_degrees(double degrees, bool latitude)
{
    dms_angle angle;
    const bool negative = std::signbit(degrees);
    angle.hemisphere = latitude ? (negative ? 'S' : 'N') : (negative ? 'W' : 'E');
    double value = std::fabs(degrees);
    if (!std::isfinite(value) || value >= max_dms_degrees)
        return angle;
    double whole = std::floor(value);
    double minutes = std::floor((value - whole) * 60.0);
    double exact_seconds = ((value - whole) * 60.0 - minutes) * 60.0;
    // Below 1e-7" the seconds are rounding noise of the sum read back (a carried
    // minute would otherwise come back with 2e-11").
    if (exact_seconds < 1e-7)
        exact_seconds = 0.0;
    float seconds = static_cast<float>(exact_seconds);
    if (seconds >= 60.0f) {
        seconds = 0.0f;
        minutes += 1.0;
    }
    if (minutes >= 60.0) {
        minutes = 0.0;
        whole += 1.0;
    }
    angle.degrees = static_cast<std::int32_t>(whole);
    angle.minutes = static_cast<std::int32_t>(minutes);
    angle.seconds = seconds;
    return angle;
}

double dms_to_degrees(const dms_angle& angle)
{
    const double value = static_cast<double>(angle.degrees) + static_cast<double>(angle.minutes) / 60.0 +
                         static_cast<double>(angle.seconds) / 3600.0;
    const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(angle.hemisphere)));
    return (h == 'S' || h == 'W') ? -value : value;
}

double dms_to_radians(const dms_angle& angle) { return dms_to_degrees(angle) / 57.29577951308232; }

std::string field_text(record_view field)
{
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    std::string text(field.begin(), end);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// 153
user_unit_record user_unit_record::read(record_view data)
{
    field_reader r(data, rec_user_unit);
    return {r.text(0, 36), r.f64(40)};
}
record_bytes user_unit_record::write() const
{
    field_writer w(rec_user_unit);
    w.text(0, 36, name);
    w.f64(40, factor);
    return w.take();
}

// 13
datum_record datum_record::read(record_view data)
{
    field_reader r(data, rec_datum);
    datum_record d;
    d.number = r.i32(0);
    d.name = r.text(4, 19);
    d.ellipsoid = r.text(23, 20);
    d.code = r.i16(44);
    d.marker = r.i16(46);
    d.semi_major = r.f64(48);
    d.unit_factor = r.f64(56);
    d.inverse_flattening = r.f64(64);
    return d;
}
record_bytes datum_record::write() const
{
    field_writer w(rec_datum);
    w.i32(0, number);
    w.text(4, 19, name);
    w.text(23, 20, ellipsoid);
    w.i16(44, code);
    w.i16(46, marker);
    w.f64(48, semi_major);
    w.f64(56, unit_factor);
    w.f64(64, inverse_flattening);
    return w.take();
}

// 16
projection_record projection_record::read(record_view data)
{
    field_reader r(data, rec_projection);
    return {r.i32(0), r.f64(8), r.text(16, 60), r.i16(76), r.i16(78)};
}
record_bytes projection_record::write() const
{
    field_writer w(rec_projection);
    w.i32(0, type);
    w.f64(8, unit_factor);
    w.text(16, 60, name);
    w.i16(76, shift_model);
    w.i16(78, shift_method);
    return w.take();
}

// 17
transverse_mercator_record transverse_mercator_record::read(record_view data)
{
    field_reader r(data, rec_transverse_mercator);
    return {r.i32(0), r.dms(4), r.dms(20), r.f64(40), r.f64(48), r.f64(56)};
}
record_bytes transverse_mercator_record::write() const
{
    field_writer w(rec_transverse_mercator);
    w.i32(0, zone);
    w.dms(4, latitude, true);
    w.dms(20, longitude, false);
    w.f64(40, false_northing);
    w.f64(48, false_easting);
    w.f64(56, scale);
    return w.take();
}

// 18
origin_record origin_record::read(record_view data)
{
    field_reader r(data, rec_origin);
    return {r.dms(0), r.dms(16), r.f64(32), r.f64(40), r.f64(48)};
}
record_bytes origin_record::write() const
{
    field_writer w(rec_origin);
    w.dms(0, latitude, true);
    w.dms(16, longitude, false);
    w.f64(32, false_northing);
    w.f64(40, false_easting);
    w.f64(48, scale);
    return w.take();
}

// 19
conic_record conic_record::read(record_view data)
{
    field_reader r(data, rec_conic);
    return {r.dms(0), r.dms(16), r.dms(32), r.dms(48), r.f64(64), r.f64(72), r.f64(80)};
}
record_bytes conic_record::write() const
{
    field_writer w(rec_conic);
    w.dms(0, parallel_1, true);
    w.dms(16, parallel_2, true);
    w.dms(32, latitude, true);
    w.dms(48, longitude, false);
    w.f64(64, false_northing);
    w.f64(72, false_easting);
    w.f64(80, scale);
    return w.take();
}

// 20
oblique_mercator_record oblique_mercator_record::read(record_view data)
{
    field_reader r(data, rec_oblique_mercator);
    return {r.dms(0), r.dms(16), r.f64(64), r.f64(72), r.f64(80), r.f64(88), r.f64(96)};
}
record_bytes oblique_mercator_record::write() const
{
    field_writer w(rec_oblique_mercator);
    w.dms(0, latitude, true);
    w.dms(16, longitude, false);
    w.dms(32, 0.0, true);
    w.dms(48, 0.0, false);
    w.f64(64, rectified_angle);
    w.f64(72, azimuth);
    w.f64(80, false_northing);
    w.f64(88, false_easting);
    w.f64(96, scale);
    return w.take();
}

// 21
tangent_plane_record tangent_plane_record::read(record_view data)
{
    field_reader r(data, rec_tangent_plane);
    return {r.dms(0), r.dms(16), r.f64(32), r.f64(40), r.f64(48), r.f64(56), r.f64(64)};
}
record_bytes tangent_plane_record::write() const
{
    field_writer w(rec_tangent_plane);
    w.dms(0, latitude, true);
    w.dms(16, longitude, false);
    w.f64(32, height);
    w.f64(40, azimuth);
    w.f64(48, false_northing);
    w.f64(56, false_easting);
    w.f64(64, scale);
    return w.take();
}

// 22
azimuthal_record azimuthal_record::read(record_view data)
{
    field_reader r(data, rec_azimuthal);
    return {r.dms(0), r.dms(16), r.f64(32), r.f64(40), r.f64(48), r.dms(56)};
}
record_bytes azimuthal_record::write() const
{
    field_writer w(rec_azimuthal);
    w.dms(0, latitude, true);
    w.dms(16, longitude, false);
    w.f64(32, false_northing);
    w.f64(40, false_easting);
    w.f64(48, scale);
    w.dms(56, true_scale_latitude, true);
    return w.take();
}

// 237
equidistant_record equidistant_record::read(record_view data)
{
    field_reader r(data, rec_equidistant);
    return {r.dms(0), r.dms(16), r.f64(32), r.f64(40), r.f64(48), r.dms(56), r.f64(88)};
}
record_bytes equidistant_record::write() const
{
    field_writer w(rec_equidistant);
    w.dms(0, latitude, true);
    w.dms(16, longitude, false);
    w.f64(32, false_northing);
    w.f64(40, false_easting);
    w.f64(48, scale);
    w.dms(56, parallel_1, true);
    w.f64(88, radius);
    return w.take();
}

// 206
transformation_record transformation_record::read(record_view data)
{
    field_reader r(data, rec_transformation);
    transformation_record t;
    t.source = r.i32(0);
    t.target = r.i32(4);
    t.flags = r.i32(8);
    t.rotation_unit = r.i32(12);
    t.shift_model = r.i32(16);
    t.shift_method = r.i32(20);
    t.variant = r.i32(24);
    for (int i = 0; i < 3; ++i) {
        t.translation[i] = r.f64(32 + 8 * i);
        t.rotation[i] = r.f64(56 + 8 * i);
    }
    t.scale_ppm = r.f64(80);
    return t;
}
record_bytes transformation_record::write() const
{
    field_writer w(rec_transformation);
    w.i32(0, source);
    w.i32(4, target);
    w.i32(8, flags & 1);
    w.i32(12, rotation_unit);
    w.i32(16, shift_model);
    w.i32(20, shift_method);
    w.i32(24, variant);
    for (int i = 0; i < 3; ++i) {
        w.f64(32 + 8 * i, translation[i]);
        w.f64(56 + 8 * i, rotation[i]);
    }
    w.f64(80, scale_ppm);
    return w.take();
}

// 188
rotation_point_record rotation_point_record::read(record_view data)
{
    field_reader r(data, rec_rotation_point);
    return {r.i32(0), r.i32(4), r.i32(8), r.f64(16), r.f64(24), r.f64(32)};
}
record_bytes rotation_point_record::write() const
{
    field_writer w(rec_rotation_point);
    w.i32(0, source);
    w.i32(4, target);
    w.i32(8, present);
    w.f64(16, x);
    w.f64(24, y);
    w.f64(32, z);
    return w.take();
}

// 247
epochs_record epochs_record::read(record_view data)
{
    field_reader r(data, rec_epochs);
    return {r.i32(0), r.i32(4), r.i32(8), r.f64(16), r.f64(24), r.f64(32)};
}
record_bytes epochs_record::write() const
{
    field_writer w(rec_epochs);
    w.i32(0, source);
    w.i32(4, target);
    w.i32(8, kind);
    w.f64(16, epoch_1);
    w.f64(24, epoch_2);
    w.f64(32, epoch_3);
    return w.take();
}

// 246
void rates_record::copy_from(const transformation_record& transformation)
{
    const record_bytes image = transformation.write();
    std::copy(image.begin() + 8, image.begin() + 28, copied.begin());
}
rates_record rates_record::read(record_view data)
{
    field_reader r(data, rec_rates);
    rates_record out;
    out.source = r.i32(0);
    out.target = r.i32(4);
    const record_view from = r.bytes(8, 20);
    std::copy(from.begin(), from.end(), out.copied.begin());
    for (int i = 0; i < 7; ++i)
        out.rates[i] = r.f64(32 + 8 * i);
    return out;
}
record_bytes rates_record::write() const
{
    field_writer w(rec_rates);
    w.i32(0, source);
    w.i32(4, target);
    w.bytes(8, copied);
    for (int i = 0; i < 7; ++i)
        w.f64(32 + 8 * i, rates[i]);
    return w.take();
}

// 228
height_record height_record::without_vertical_datum(std::int32_t survey_datum_index)
{
    height_record out;
    out.block.datum = survey_datum_index;
    out.block.geoid_datum = std::max(survey_datum_index, 0);
    out.block.level_datum = out.block.geoid_datum;
    out.block.level_code = 1000;
    return out;
}
height_block height_block::read(record_view data)
{
    field_reader r(data, height_block_size);
    height_block out;
    out.datum = r.i32(0);
    out.geoid_datum = r.i32(4);
    out.geoid_code = r.i32(8);
    out.geoid_file = r.text(12, 261);
    out.level_datum = r.i32(276);
    out.level_code = r.i32(280);
    out.level_file = r.text(284, 261);
    out.offset = r.f64(552);
    out.accuracy = r.f64(560);
    return out;
}
record_bytes height_block::write() const
{
    field_writer w(height_block_size);
    w.i32(0, datum);
    w.i32(4, geoid_datum);
    w.i32(8, geoid_code);
    w.text(12, 261, geoid_file);
    w.i32(276, level_datum);
    w.i32(280, level_code);
    w.text(284, 261, level_file);
    w.f64(552, offset);
    w.f64(560, accuracy);
    return w.take();
}
height_record height_record::read(record_view data)
{
    field_reader r(data, rec_height);
    height_record out;
    for (int i = 0; i < 4; ++i)
        out.head[i] = r.i32(4 * i);
    out.block = height_block::read(data.subspan(16, height_block_size));
    return out;
}
record_bytes height_record::write() const
{
    field_writer w(rec_height);
    for (int i = 0; i < 4; ++i)
        w.i32(4 * i, head[i]);
    record_bytes out = w.take();
    const record_bytes b = block.write();
    std::copy(b.begin(), b.end(), out.begin() + 16);
    std::copy(b.begin(), b.end(), out.begin() + 16 + height_block_size);
    return out;
}

// 236
local_grid_record local_grid_record::read(record_view data)
{
    field_reader r(data, rec_local_grid);
    local_grid_record out;
    out.variant = r.i32(0);
    out.unit_factor = r.f64(8);
    out.name = r.text(16, 60);
    for (int i = 0; i < 12; ++i)
        out.values[i] = r.f64(80 + 8 * i);
    return out;
}
record_bytes local_grid_record::write() const
{
    field_writer w(rec_local_grid);
    w.i32(0, variant);
    w.f64(8, unit_factor);
    w.text(16, 60, name);
    for (int i = 0; i < 12; ++i)
        w.f64(80 + 8 * i, values[i]);
    return w.take();
}

// Code tables.
const projection_type_info* find_projection_type(std::int32_t code)
{
    static const projection_type_info rows[] = {
        {1, 17, "transverse_mercator"},
        {2, 17, "transverse_mercator"},
        {3, 17, "transverse_mercator"},
        {4, 17, "transverse_mercator"},
        {5, 19, "lambert_conic_conformal_1sp"},
        {6, 19, "lambert_conic_conformal_2sp"},
        {7, 18, "mercator"},
        {8, 19, "cassini_soldner"},
        {9, 20, "hotine_oblique_mercator"},
        {10, 22, "stereographic"},
        {11, 18, "new_zealand_map_grid"},
        {12, 21, "tangent_plane"},
        {13, 20, "hotine_oblique_mercator"},
        {14, 22, "stereographic"},
        {15, 237, "equidistant_cylindrical_spherical"},
        {16, 237, "equidistant_cylindrical_spherical"},
        {17, 18, "american_polyconic"},
        {18, 22, "lambert_azimuthal_equal_area"},
        {19, 19, "albers_equal_area"},
        {20, 19, "lambert_conic_conformal_1sp_west"},
        {21, 19, "lambert_conic_conformal_2sp_belgium"},
        {22, 19, "lambert_conic_conformal_2sp_michigan"},
        {23, 17, "transverse_mercator_south"},
        {1000, 0, "plate_carree"},
    };
    for (const projection_type_info& row : rows) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

std::string datum_shift_method_name(std::int32_t code)
{
    switch (code) {
    case 0: return "7-Parameter Transformation";
    case 1: return "WGS84 to ED50 via ED87";
    case 2: return "NAD27 to NAD83 using NADCON ";
    case 3: return "NAD83 HARN shift using NADCON";
    case 4: return "ETRS89 to RD (RDNAPTRANS 2000)";
    case 5: return "ETRS89 to RD (RDNAPTRANS 2004)";
    case 6: return "ETRS89 to OSGB36 Grid (OSTN02)";
    case 7: return "ETRS89 to Irish Grid (OSi/OSNI)";
    case 8: return "ETRS89 to RD (RDNAPTRANS 2008)";
    case 9: return "ETRS89 to RD (RDNAPTRANS 2018)";
    case 10: return "10-Parameter Transformation";
    case 11: return "Abridged Molodensky Transform";
    case 12: return "Interpolation in NTv2 Grid File";
    case 13: return "Interpolation in LLH Grid File";
    case 14: return "NTF to RGF93 using GR3D (IGN)";
    case 15: return "Interpolation in ENH Grid File";
    case 16: return "ETRS89 to OSGB36 Grid (OSTN15)";
    case 19: return "ETRS89 to Pseudo-RD (2018)";
    case 20: return "Time-Dependent 7-Parameter";
    case 30: return "Time-Dependent 10-Parameter";
    case 8900: return "Prime Meridian Longitude Offset";
    default: return "UNSUPPORTED";
    }
}

bool contains_no_case(const std::string& text, const std::string& what)
{
    auto lower = [](std::string value) {
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return value;
    };
    return lower(text).find(lower(what)) != std::string::npos;
}

template_shift_codes shift_codes_of_method(std::int32_t method_code, const std::string& file_name)
{
    switch (method_code) {
    case 0:
    case 1031:
    case 1032:
    case 1033: return {0, 0};
    case 1034:
    case 1061: return {100, 10};
    case 1041:
    case 9648: return {54, 7};
    case 1053:
    case 1056: return {60, 20};
    case 1450: return {1, 1};
    case 1612: return {201, 1};
    case 7952: return {53, 6};
    case 7953: return {55, 16};
    case 8653: return {101, 1};
    case 9281: return {159, 19};
    case 9282: return {59, 9};
    case 9605: return {61, 11};
    case 9613: return {-1, contains_no_case(file_name, "hpgn") ? 3 : 2};
    case 9615: return {-1, 12};
    case 9633: {
        const bool ostn02 = contains_no_case(file_name, "ostn02");
        return {ostn02 ? 53 : 55, ostn02 ? 6 : 16};
    }
    default: return {};
    }
}

std::int32_t to_datum_shift_method(std::int32_t method_code, const std::string& file_name)
{
    return shift_codes_of_method(method_code, file_name).shift_method;
}

template_shift_codes shift_codes_of_operation(const std::string& operation_class, std::int32_t variant)
{
    if (operation_class == "transformation_matrix") {
        if (variant >= 0 && variant <= 2)
            return {0, 0};
        if (variant == 3)
            return {100, 10};
        if (variant == 11)
            return {159, 19};
    } else if (operation_class == "transformation_matrix_epoch") {
        if (variant == 0)
            return {0, 0};
        if (variant == 1 || variant == 2)
            return {60, 20};
        if (variant == 3)
            return {160, 30};
    } else if (operation_class == "transformation_geographic") {
        if (variant == 2 || variant == 3)
            return {61, 11};
    } else if (operation_class == "transformation_grid") {
        switch (variant) {
        case 1: return {-1, 2};
        case 2: return {-1, 3};
        case 3: return {-1, 12};
        case 11: return {53, 6};
        case 12: return {55, 16};
        case 13: return {59, 9};
        default: break;
        }
    } else if (operation_class == "transformation_polynomial") {
        if (variant == 11)
            return {54, 7};
    } else if (operation_class == "norway_offshore_transformation") {
        if (variant >= 0 && variant <= 2)
            return {variant == 0 ? 1 : variant * 100 + 1, 1};
    }
    return {};
}

}  // namespace Zel::geo2::db
