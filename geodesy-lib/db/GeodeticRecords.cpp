/*
 * Turns the stored bytes of the geodetic header records into typed records and back, and maps
 * projection and datum-shift codes to records, names and code pairs. Every read goes through one
 * size check, then the codec's record, whose fields are copied to the typed one with trailing
 * white space cut from texts; write takes the same path backwards. Angles are plain degrees in the
 * typed records and degree, minute, second and hemisphere blocks in the bytes, so the conversion
 * between the two decides whether a record survives a read and write cycle. A read and its write
 * name each field pair separately and must be changed together. The code tables at the end hold no
 * state and can be called in any order.
 */
#include "geodesy-lib/db/GeodeticRecords.h"
#include "foundation/text/LatLonFormat.h"

#include "geodesy-lib/db/CheckedReading.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

namespace Zel::geo2::db {

// The geodetic codec names its record ids below the one enum of record ids; they are the same.
constexpr std::pair<codecs::BlockId, HeaderRecordId> kCodecIds[] = {
    {codecs::blockProjectionHeader, recProjection},
    {codecs::blockTransverseMercator, recTransverseMercator},
    {codecs::blockMercator, recMercator},
    {codecs::blockConic, recLambert},
    {codecs::blockObliqueMercator, recObliqueMercator},
    {codecs::blockTangentPlane, recTangentPlane},
    {codecs::blockStereographic, recStereographic},
    {codecs::blockDatumKey, recDatumKey},
    {codecs::blockPositioningOldest, recPositioningOldest},
    {codecs::blockUnitConvention, recSurveyUnit},
    {codecs::blockRotationPoint, recDatumShiftParameters},
    {codecs::blockReferenceStation, recReferenceStation},
    {codecs::blockFixedNode, recFixedNode},
    {codecs::blockPositioningOld, recPositioningOld},
    {codecs::blockDatumShift, recDatumShift},
    {codecs::blockHeightSettings, recHeightLevel},
    {codecs::blockLocalGrid, recLocalGrid},
    {codecs::blockEquirectangular, recRectangular},
    {codecs::blockShiftRates, recDatumEpoch},
    {codecs::blockShiftEpoch, recDatumEpochPair},
    {codecs::blockPositioning, recPositioning},
};
// Checked at compile time: if an id changes on one side only, the build stops instead of records
// being filed under the wrong id.
static_assert(std::ranges::all_of(kCodecIds, [](const auto& ids) { return HeaderRecordId{ids.first} == ids.second; }));

namespace {

// The one source for both the list of geodetic ids and their fixed sizes. The map is a local
// static built on the first call, so it is ready even when static initialisers elsewhere ask for
// it, and its key order makes the id list ascending.
const std::map<std::int32_t, std::size_t>& size_table()
{
    // Records 206 and 246 share the size of DatumShiftRecord because the rates are stored in the
    // layout of the transformation they belong to.
    static const std::map<std::int32_t, std::size_t> sizes = {
        {rec_classic_11, 84},
        {rec_classic_12, 64},
        {recDatum, codecs::DatumRecord::kSize},
        {rec_classic_15, 84},
        {rec_projection, codecs::ProjectionHeader::kSize},
        {rec_transverse_mercator, codecs::TransverseMercatorParams::kSize},
        {rec_origin, codecs::MercatorParams::kSize},
        {rec_conic, codecs::ConicParams::kSize},
        {rec_oblique_mercator, codecs::ObliqueMercatorParams::kSize},
        {rec_tangent_plane, codecs::TangentPlaneParams::kSize},
        {rec_azimuthal, codecs::StereographicParams::kSize},
        {rec_classic_23, 80},
        {rec_classic_139, 4},
        {rec_user_unit, codecs::UnitConventionRecord::kSize},
        {rec_rotation_point, codecs::RotationPointRecord::kSize},
        {rec_transformation, codecs::DatumShiftRecord::kSize},
        {rec_height, codecs::HeightSettings::kSize},
        {rec_local_grid, codecs::LocalGridHeader::kSize},
        {rec_equidistant, codecs::EquirectangularParams::kSize},
        {rec_rates, codecs::DatumShiftRecord::kSize},
        {rec_epochs, codecs::ShiftEpochRecord::kSize},
        {rec_classic_272, 4},
    };
    return sizes;
}

// The codec's record of `data`, refused as the parser refuses a short entry.
template <typename Record>
Record read_checked(record_view data)
{
    // The check comes before Read so that the codec is not handed less than a whole record. Only
    // shorter data is refused; data longer than kSize goes on to Read.
    if (data.size() < Record::kSize)
        throw end_of_buffer_read_error();
    return Record::Read(data);
}

// Drops white space at the end only; leading blanks stay, and a text of nothing but blanks becomes
// empty. The cast to unsigned char is needed because isspace is undefined for negative char
// values, which bytes above 127 can be.
std::string trimmed_text(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// A text as a field of `capacity` bytes keeps it, trailing white space dropped
// so that it reads back as written.
std::string fitted(const std::string& text, std::size_t capacity)
{
    return trimmed_text(codecs::FittedText(text, capacity));
}

double degrees_of(const dms_angle& angle) { return dms_to_degrees(angle); }

}  // namespace

const std::vector<std::int32_t>& geodetic_record_ids()
{
    // Built once from the size table, so an id added there appears here without a second edit.
    static const std::vector<std::int32_t> ids = [] {
        std::vector<std::int32_t> out;
        for (const auto& [id, size] : size_table())
            out.push_back(id);
        return out;
    }();
    return ids;
}

// Zero marks an id that is not in the table; it does not mean a record without data.
std::size_t geodetic_record_size(std::int32_t id)
{
    const auto it = size_table().find(id);
    return it == size_table().end() ? 0 : it->second;
}

namespace {

// The block nearest to `degrees`.
dms_angle nearest_dms(double degrees, bool latitude)
{
    dms_angle angle;
    // signbit also sees the sign of -0.0, which a comparison with zero would miss. A stored angle
    // of 0 degrees S or W reads as -0.0, so this keeps its hemisphere when it is written again.
    const bool negative = std::signbit(degrees);
    angle.hemisphere = latitude ? (negative ? 'S' : 'N') : (negative ? 'W' : 'E');
    double value = std::fabs(degrees);
    // NaN, infinities and values at or above the limit return a block with only the hemisphere set
    // and the other fields at their defaults. Leaving here also keeps such values away from the
    // integer casts below, which are undefined for a double outside the range of int32.
    if (!std::isfinite(value) || value >= max_dms_degrees)
        return angle;
    // For 12.5625 the whole part is 12, the rest 0.5625 * 60 = 33.75 gives 33 minutes, and 0.75 *
    // 60 gives 45 seconds.
    double whole = std::floor(value);
    double minutes = std::floor((value - whole) * 60.0);
    double exact_seconds = ((value - whole) * 60.0 - minutes) * 60.0;
    // Below 1e-7" the seconds are rounding noise of the sum read back (a carried
    // minute would otherwise come back with 2e-11").
    if (exact_seconds < 1e-7)
        exact_seconds = 0.0;
    float seconds = static_cast<float>(exact_seconds);
    // The test is made on the float, after narrowing, because the narrowing itself can round up to
    // 60. An angle of 10 degrees 59' 59.9999999" has seconds below 60 as a double but exactly 60
    // as a float; the carry passes through the minutes and gives 11 degrees 0' 0".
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

}  // namespace

dms_angle dms_from_degrees(double degrees, bool latitude)
{
    // The nearest block need not come back as itself once read as degrees (the double cannot
    // hold every float second of a large angle, or of a tiny one beside whole minutes); each
    // step moves it by a float step or so, and the first block that does is written, so that
    // read and write cycles leave a record unchanged.
    dms_angle angle = nearest_dms(degrees, latitude);
    // The search stops at the first block that reads back as itself, compared exactly on purpose,
    // since a difference of one float step would change the stored bytes. The hemisphere needs no
    // comparison because the sign, even of zero, survives the conversion. The limit of 64 steps
    // makes the loop end if no such block turns up; the last one tried is then returned.
    for (int step = 0; step < 64; ++step) {
        const dms_angle again = nearest_dms(dms_to_degrees(angle), latitude);
        if (again.degrees == angle.degrees && again.minutes == angle.minutes && again.seconds == angle.seconds)
            break;
        angle = again;
    }
    return angle;
}

// The fields count as magnitudes and the hemisphere alone gives the sign: S and W, in either case,
// are negative, and any other character is positive. 12 degrees 33' 45" W becomes -(12 + 33/60 +
// 45/3600) = -12.5625.
double dms_to_degrees(const dms_angle& angle)
{
    const double value = static_cast<double>(angle.degrees) + static_cast<double>(angle.minutes) / 60.0 +
                         StoredSeconds(angle.seconds) / 3600.0;
    const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(angle.hemisphere)));
    return (h == 'S' || h == 'W') ? -value : value;
}

// The divisor is the number of degrees in a radian, 180 / pi.
double dms_to_radians(const dms_angle& angle) { return dms_to_degrees(angle) / 57.29577951308232; }

// 153
user_unit_record user_unit_record::read(record_view data)
{
    const auto r = read_checked<codecs::UnitConventionRecord>(data);
    return {trimmed_text(r.name), r.metresPerUnit};
}
record_bytes user_unit_record::write() const
{
    // The text field is one byte longer than the longest name, hence kMaxName + 1 as the capacity,
    // here and in the other records with texts. A name that is too long is fitted to the field and
    // not refused.
    return codecs::UnitConventionRecord{fitted(name, codecs::UnitConventionRecord::kMaxName + 1), factor}.ToImage();
}

// 13
datum_record datum_record::read(record_view data)
{
    const auto r = read_checked<codecs::DatumRecord>(data);
    datum_record d;
    d.number = r.id;
    d.name = trimmed_text(r.name);
    d.ellipsoid = trimmed_text(r.ellipsoidName);
    // The member names differ from the codec's: code carries shiftId and marker carries
    // shiftMethod. write must put them back into the same pair.
    d.code = r.shiftId;
    d.marker = r.shiftMethod;
    d.semi_major = r.semiMajorAxis;
    d.unit_factor = r.metresPerUnit;
    d.inverse_flattening = r.inverseFlattening;
    return d;
}
record_bytes datum_record::write() const
{
    codecs::DatumRecord r;
    r.id = number;
    r.name = fitted(name, codecs::DatumRecord::kMaxName + 1);
    r.ellipsoidName = fitted(ellipsoid, codecs::DatumRecord::kMaxEllipsoidName + 1);
    r.shiftId = code;
    r.shiftMethod = marker;
    r.semiMajorAxis = semi_major;
    r.metresPerUnit = unit_factor;
    r.inverseFlattening = inverse_flattening;
    return r.ToImage();
}

// 16
projection_record projection_record::read(record_view data)
{
    const auto r = read_checked<codecs::ProjectionHeader>(data);
    // shift_model and shift_method are the codec's gridOption and gridMethod here, while in record
    // 206 the same two member names stand for option and method.
    return {r.type, r.metresPerUnit, trimmed_text(r.name), r.gridOption, r.gridMethod};
}
record_bytes projection_record::write() const
{
    codecs::ProjectionHeader r;
    r.type = type;
    r.metresPerUnit = unit_factor;
    r.name = fitted(name, codecs::ProjectionHeader::kMaxName + 1);
    r.gridOption = shift_model;
    r.gridMethod = shift_method;
    return r.ToImage();
}

// 17
transverse_mercator_record transverse_mercator_record::read(record_view data)
{
    const auto r = read_checked<codecs::TransverseMercatorParams>(data);
    // The braces fill the members in the order of their declaration, northing before easting. The
    // compiler does not notice two swapped members of the same type, so reordering the struct
    // means changing this list too; the other reads that return a braced list depend on the order
    // in the same way.
    return {r.zone, degrees_of(r.latitude), degrees_of(r.longitude), r.falseNorthing, r.falseEasting, r.scale};
}
record_bytes transverse_mercator_record::write() const
{
    codecs::TransverseMercatorParams r;
    r.zone = zone;
    // The second argument only chooses the hemisphere letters: true gives N or S, false gives E or
    // W. A longitude of -3.5 is written as 3 degrees 30' 0" W.
    r.latitude = dms_from_degrees(latitude, true);
    r.longitude = dms_from_degrees(longitude, false);
    r.falseNorthing = false_northing;
    r.falseEasting = false_easting;
    r.scale = scale;
    return r.ToImage();
}

// 18
origin_record origin_record::read(record_view data)
{
    // This record serves more than the Mercator projection its codec is named after:
    // find_projection_type also sends the New Zealand map grid (11) and the American polyconic
    // (17) to record 18.
    const auto r = read_checked<codecs::MercatorParams>(data);
    return {degrees_of(r.latitude), degrees_of(r.longitude), r.falseNorthing, r.falseEasting, r.scale};
}
record_bytes origin_record::write() const
{
    codecs::MercatorParams r;
    r.latitude = dms_from_degrees(latitude, true);
    r.longitude = dms_from_degrees(longitude, false);
    r.falseNorthing = false_northing;
    r.falseEasting = false_easting;
    r.scale = scale;
    return r.ToImage();
}

// 19
conic_record conic_record::read(record_view data)
{
    // Shared by all projection types with record 19, which include Cassini-Soldner and Albers
    // besides the Lambert conics.
    const auto r = read_checked<codecs::ConicParams>(data);
    return {degrees_of(r.parallel1),
            degrees_of(r.parallel2),
            degrees_of(r.latitude),
            degrees_of(r.longitude),
            r.falseNorthing,
            r.falseEasting,
            r.scale};
}
record_bytes conic_record::write() const
{
    codecs::ConicParams r;
    r.parallel1 = dms_from_degrees(parallel_1, true);
    r.parallel2 = dms_from_degrees(parallel_2, true);
    r.latitude = dms_from_degrees(latitude, true);
    r.longitude = dms_from_degrees(longitude, false);
    r.falseNorthing = false_northing;
    r.falseEasting = false_easting;
    r.scale = scale;
    return r.ToImage();
}

// 20
oblique_mercator_record oblique_mercator_record::read(record_view data)
{
    const auto r = read_checked<codecs::ObliqueMercatorParams>(data);
    return {degrees_of(r.latitude), degrees_of(r.longitude), r.skewAngle, r.azimuth,
            r.falseNorthing,        r.falseEasting,          r.scale};
}
record_bytes oblique_mercator_record::write() const
{
    codecs::ObliqueMercatorParams r;
    r.latitude = dms_from_degrees(latitude, true);
    r.longitude = dms_from_degrees(longitude, false);
    // read does not keep the two spare angles, so they are written as 0 degrees N and 0 degrees E
    // whatever the record held before.
    r.spareLatitude = dms_from_degrees(0.0, true);
    r.spareLongitude = dms_from_degrees(0.0, false);
    r.skewAngle = rectified_angle;
    r.azimuth = azimuth;
    r.falseNorthing = false_northing;
    r.falseEasting = false_easting;
    r.scale = scale;
    return r.ToImage();
}

// 21
tangent_plane_record tangent_plane_record::read(record_view data)
{
    const auto r = read_checked<codecs::TangentPlaneParams>(data);
    return {degrees_of(r.latitude), degrees_of(r.longitude), r.heightMsl, r.orientation,
            r.deltaNorthing,        r.deltaEasting,          r.scale};
}
record_bytes tangent_plane_record::write() const
{
    codecs::TangentPlaneParams r;
    r.latitude = dms_from_degrees(latitude, true);
    r.longitude = dms_from_degrees(longitude, false);
    r.heightMsl = height;
    r.orientation = azimuth;
    r.deltaNorthing = false_northing;
    r.deltaEasting = false_easting;
    r.scale = scale;
    return r.ToImage();
}

// 22
azimuthal_record azimuthal_record::read(record_view data)
{
    const auto r = read_checked<codecs::StereographicParams>(data);
    return {degrees_of(r.latitude),        degrees_of(r.longitude), r.falseNorthing, r.falseEasting, r.scale,
            degrees_of(r.standardParallel)};
}
record_bytes azimuthal_record::write() const
{
    codecs::StereographicParams r;
    r.latitude = dms_from_degrees(latitude, true);
    r.longitude = dms_from_degrees(longitude, false);
    r.falseNorthing = false_northing;
    r.falseEasting = false_easting;
    r.scale = scale;
    // The standard parallel is a latitude and therefore takes the N or S letters, although it is
    // stored apart from the origin.
    r.standardParallel = dms_from_degrees(true_scale_latitude, true);
    return r.ToImage();
}

// 237
equidistant_record equidistant_record::read(record_view data)
{
    const auto r = read_checked<codecs::EquirectangularParams>(data);
    return {degrees_of(r.latitude),
            degrees_of(r.longitude),
            r.falseNorthing,
            r.falseEasting,
            r.scale,
            degrees_of(r.standardParallel),
            r.radius};
}
record_bytes equidistant_record::write() const
{
    codecs::EquirectangularParams r;
    r.latitude = dms_from_degrees(latitude, true);
    r.longitude = dms_from_degrees(longitude, false);
    r.falseNorthing = false_northing;
    r.falseEasting = false_easting;
    r.scale = scale;
    r.standardParallel = dms_from_degrees(parallel_1, true);
    r.radius = radius;
    return r.ToImage();
}

// 206
transformation_record transformation_record::read(record_view data)
{
    const auto r = read_checked<codecs::DatumShiftRecord>(data);
    transformation_record t;
    t.source = r.source;
    t.target = r.target;
    t.flags = r.convention;
    t.rotation_unit = r.rotationUnit;
    t.shift_model = r.option;
    t.shift_method = r.method;
    t.variant = r.inversion;
    t.translation = r.translation;
    t.rotation = r.rotation;
    t.scale_ppm = r.scalePpm;
    return t;
}
// Shared by write and by rates_record::copy_from, so that a transformation and its rates are given
// the same settings.
codecs::DatumShiftRecord transformation_record::to_codec() const
{
    codecs::DatumShiftRecord r;
    r.source = source;
    r.target = target;
    // Only the lowest bit of flags reaches the record: 3 is written as 1 and 2 as 0. read takes
    // the whole field, so the higher bits can be present in memory but are not written.
    r.convention = flags & 1;
    r.rotationUnit = rotation_unit;
    r.option = shift_model;
    r.method = shift_method;
    r.inversion = variant;
    r.translation = translation;
    r.rotation = rotation;
    r.scalePpm = scale_ppm;
    return r;
}
record_bytes transformation_record::write() const { return to_codec().ToImage(); }

// 188
rotation_point_record rotation_point_record::read(record_view data)
{
    const auto r = read_checked<codecs::RotationPointRecord>(data);
    return {r.source, r.target, r.used, r.x, r.y, r.z};
}
record_bytes rotation_point_record::write() const
{
    return codecs::RotationPointRecord{source, target, present, x, y, z}.ToImage();
}

// 247
epochs_record epochs_record::read(record_view data)
{
    const auto r = read_checked<codecs::ShiftEpochRecord>(data);
    return {r.source, r.target, r.kind, r.referenceEpoch, r.transformationEpoch, r.shownEpoch};
}
record_bytes epochs_record::write() const
{
    return codecs::ShiftEpochRecord{source, target, kind, epoch_1, epoch_2, epoch_3}.ToImage();
}

// 246: the settings of the matching 206, then the seven rates.
void rates_record::copy_from(const transformation_record& transformation)
{
    // Only settings is filled. source, target and rates of this record stay as they are, and write
    // takes the two ids from the members and not from settings, so the caller sets them
    // separately.
    const codecs::DatumShiftRecord t = transformation.to_codec();
    settings = t;
    // The seven values of the transformation are cleared so that settings does not carry shifts
    // that could be taken for rates.
    settings.translation = {};
    settings.rotation = {};
    settings.scalePpm = 0.0;
}
rates_record rates_record::read(record_view data)
{
    const auto r = read_checked<codecs::DatumShiftRecord>(data);
    rates_record out;
    out.source = r.source;
    out.target = r.target;
    // The whole codec record is kept so that fields without a member of their own, such as the
    // rotation unit and the method, return unchanged in write.
    out.settings = r;
    // Order of the rates: 0 to 2 translation, 3 to 5 rotation, 6 scale in ppm. write unpacks them
    // by the same indices.
    for (int i = 0; i < 3; ++i) {
        out.rates[i] = r.translation[i];
        out.rates[3 + i] = r.rotation[i];
    }
    out.rates[6] = r.scalePpm;
    return out;
}
record_bytes rates_record::write() const
{
    // Starts from the kept settings and then overwrites the ids and all seven values; the
    // assignments must follow the copy or the old values would win.
    codecs::DatumShiftRecord r = settings;
    r.source = source;
    r.target = target;
    for (int i = 0; i < 3; ++i) {
        r.translation[i] = rates[i];
        r.rotation[i] = rates[3 + i];
    }
    r.scalePpm = rates[6];
    return r.ToImage();
}

// 228
height_record height_record::without_vertical_datum(std::int32_t survey_datum_index)
{
    height_record out;
    out.block.datum = survey_datum_index;
    // A negative index stays as it is in datum but becomes 0 for the geoid and level datums: -1
    // gives -1, 0, 0, whereas 5 gives 5, 5, 5.
    out.block.geoid_datum = std::max(survey_datum_index, 0);
    out.block.level_datum = out.block.geoid_datum;
    out.block.level_code = 1000;
    return out;
}
// Used for a height block on its own and for the one inside record 228, so both read the fields
// alike. to_codec is its inverse and has to cover the same nine fields.
height_block height_block::from_codec(const codecs::HeightReferenceRecord& r)
{
    height_block out;
    out.datum = r.datum;
    out.geoid_datum = r.geoidFileDatum;
    out.geoid_code = r.geoidModel;
    out.geoid_file = trimmed_text(r.geoidFile);
    out.level_datum = r.levelFileDatum;
    out.level_code = r.levelModel;
    out.level_file = trimmed_text(r.levelFile);
    out.offset = r.offset;
    out.accuracy = r.accuracy;
    return out;
}
codecs::HeightReferenceRecord height_block::to_codec() const
{
    codecs::HeightReferenceRecord r;
    r.datum = datum;
    r.geoidFileDatum = geoid_datum;
    r.geoidModel = geoid_code;
    r.geoidFile = fitted(geoid_file, codecs::HeightReferenceRecord::kMaxFile + 1);
    r.levelFileDatum = level_datum;
    r.levelModel = level_code;
    r.levelFile = fitted(level_file, codecs::HeightReferenceRecord::kMaxFile + 1);
    r.offset = offset;
    r.accuracy = accuracy;
    return r;
}
height_block height_block::read(record_view data)
{
    return from_codec(read_checked<codecs::HeightReferenceRecord>(data));
}
record_bytes height_block::write() const
{
    // The buffer gets its full size and zeros before WriteTo fills it, so a byte that WriteTo does
    // not set is 0.
    record_bytes out(height_block_size, 0);
    to_codec().WriteTo(out);
    return out;
}
height_record height_record::read(record_view data)
{
    const auto r = read_checked<codecs::HeightSettings>(data);
    height_record out;
    // The four leading words are kept by position; write restores them by index, so their order
    // here is part of the format.
    out.head = {r.word0, r.predefinedKind, r.predefinedId, r.predefinedCode};
    // Only the output reference is taken from the record. An input reference that differs from it
    // is not kept, and write replaces it with a copy of the output.
    out.block = height_block::from_codec(r.output);
    return out;
}
record_bytes height_record::write() const
{
    // The one height reference serves as output and as input.
    codecs::HeightSettings r;
    r.word0 = head[0];
    r.predefinedKind = head[1];
    r.predefinedId = head[2];
    r.predefinedCode = head[3];
    r.output = block.to_codec();
    r.input = r.output;
    return r.ToImage();
}

// 236
local_grid_record local_grid_record::read(record_view data)
{
    const auto r = read_checked<codecs::LocalGridHeader>(data);
    local_grid_record out;
    out.variant = r.kind;
    out.unit_factor = r.metresPerUnit;
    out.name = trimmed_text(r.name);
    out.values = r.Values();
    return out;
}
record_bytes local_grid_record::write() const
{
    codecs::LocalGridHeader r;
    r.kind = variant;
    r.metresPerUnit = unit_factor;
    r.name = fitted(name, codecs::LocalGridHeader::kMaxName + 1);
    r.SetValues(values);
    return r.ToImage();
}

// Code tables.
const projection_type_info* find_projection_type(std::int32_t code)
{
    // Each row holds the projection code, the id of the record with its parameters and the method
    // name. Codes are unique but names are not, so a name does not lead back to one code:
    // transverse_mercator stands for 1 to 4. Code 1000 has record 0, which is not an id of the
    // size table.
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
    // The pointer returned refers to a static row and stays valid for the life of the program. An
    // unknown code gives nullptr, which callers have to test for.
    for (const projection_type_info& row : rows) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

// Names the shift_method half of a template_shift_codes pair. Codes without a case, such as 17 and
// 18, give "UNSUPPORTED" and not an empty text.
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

// Lowers both texts byte by byte and then searches, so letters encoded in several bytes are not
// folded. An empty search text is found in any text.
bool contains_no_case(const std::string& text, const std::string& what)
{
    auto lower = [](std::string value) {
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return value;
    };
    return lower(text).find(lower(what)) != std::string::npos;
}

// Maps a method code to the template's pair of shift codes; the second number is the one
// datum_shift_method_name knows, so 1034 gives 10, the 10-parameter transformation. Code 9615 is
// the EPSG method code for NTv2 grids and gives 12. file_name matters only for 9613 and 9633, and
// an unlisted code returns a default pair.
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
    // Both NADCON variants share this code, so the file name decides: one containing "hpgn" in any
    // case gives 3, the HARN shift, and every other name, even an empty one, gives 2.
    case 9613: return {-1, contains_no_case(file_name, "hpgn") ? 3 : 2};
    case 9615: return {-1, 12};
    case 9633: {
        // The two OSTN grids are told apart by file name only. Any name without "ostn02", an empty
        // one included, counts as OSTN15. The pairs equal those of codes 7952 and 7953.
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

// Reaches the same kind of pair from an operation class and its variant. The class name must match
// exactly, including case. A known class with an unlisted variant does not return in its branch
// but falls through to the default pair at the end, as an unknown class does.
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
        // The time-dependent 10-parameter case can be reached only by this route;
        // shift_codes_of_method has no code that yields method 30.
        if (variant == 3)
            return {160, 30};
    } else if (operation_class == "transformation_geographic") {
        if (variant == 2 || variant == 3)
            return {61, 11};
    } else if (operation_class == "transformation_grid") {
        switch (variant) {
        // The grid variants 1 to 3 have -1 as their first number, as codes 9613 and 9615 do;
        // variants 11 to 13 name one particular grid model and have a fixed number.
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
