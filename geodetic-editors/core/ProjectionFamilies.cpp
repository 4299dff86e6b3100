/*
 * Moves the parameters of one map projection between the record stored in an item and seven
 * numbered rows that can be edited, and describes how those rows are to look. A type number
 * selects a family, and ExchangeParameters passes control to that family's function, which either
 * fills the rows or checks and stores them. ProjectionRows is the shared state: its type and
 * metresPerUnit have to be set before a call, and failedRow names a refused row afterwards. A load
 * should come before a store, because only the load adds a missing record. The remaining functions
 * supply zone entries, option lists and number masks without touching the item.
 */
#include "geodetic-editors/core/ProjectionFamilies.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geodesy/ClassicFormulas.h"
#include "geodesy/ClassicRecordFixes.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/EastNorthGrid.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftFiles.h"
#include "geodesy/ShiftMethods.h"
#include "database/codecs/GeodeticRecords.h"
#include "document/BlockRecords.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"
#include "platform/Prompt.h"

using namespace Zel::geo2::codecs;

namespace Zel::GeodeticEditors {

namespace {

using Row = ProjectionRows;
// Radians in one degree: multiply by it before sin or cos, divide by it after acos.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

DmsRecord Latitude(double degrees) { return DmsOf(degrees, true); }
DmsRecord Longitude(double degrees) { return DmsOf(degrees, false); }

// Always returns false, so a check can record the row, show the message and refuse in a single
// return statement.
bool Fail(ProjectionRows& rows, int row, const char* message)
{
    rows.failedRow = row;
    ShowMessage(message, "", MB_OK | MB_ICONWARNING);
    return false;
}

const char* kLatitudeMessage = "Latitude must be between 90 degrees North and 90 degrees South";
const char* kLongitudeMessage = "Longitude must be between 180 degrees East and 180 degrees West";
const char* kScaleMessage = "Scale factor must be greater than 0";
const char* kScaleLimitMessage = "Scale factor must be at most 2";

// Latitude (row 0), longitude (row 1) and scale (row 4), the checks every family starts with.
bool CheckOrigin(ProjectionRows& rows, bool withScale = true)
{
    // The checks stop at the first failure, so one message is shown at a time and failedRow
    // matches it.
    if (!IsValidLatitudeDms(rows.angles[Row::kOriginLatitude]))
        return Fail(rows, 0, kLatitudeMessage);
    if (!IsValidLongitudeDms(rows.angles[Row::kOriginLongitude]))
        return Fail(rows, 1, kLongitudeMessage);
    // Written as a negated comparison so that a NaN is refused too; `<= 0.0` would let it pass.
    if (withScale && !(rows.numbers[Row::kScale] > 0.0))
        return Fail(rows, 4, kScaleMessage);
    // No projection scales a grid by more than a factor 2 (typed 10 or 1e9 is a slip).
    if (withScale && !(rows.numbers[4] <= 2.0))
        return Fail(rows, 4, kScaleLimitMessage);
    return true;
}

bool CheckLatitude(ProjectionRows& rows, int row)
{
    // The row number is also the index into angles, so the two numberings have to stay in step.
    // Fail runs only when the angle is invalid, and its false becomes the result.
    return IsValidLatitudeDms(rows.angles[static_cast<std::size_t>(row)]) || Fail(rows, row, kLatitudeMessage);
}

// The family's record to load: present, or added zero-filled.
std::span<std::uint8_t> Record(CItemData& item, std::int32_t block, bool& added)
{
    // An empty span from BlockOf is taken as a missing block. Loading can therefore change the
    // item. The caller uses `added` to fill in defaults instead of showing the zeros of a new
    // record as if they were parameters.
    const std::size_t size = ParameterBlockSize(block);
    added = false;
    auto r = BlockOf(item, block, size);
    if (r.empty()) {
        r = AddZeroBlock(item, block, size);
        added = true;
    }
    return r;
}

// Lets `change` set the named fields of the family's record in the item, which the
// record's codec then stores; nothing is stored when the item holds no such record.
template <typename P, typename F>
void StoreRecord(CItemData& item, std::int32_t block, F&& change)
{
    // `change` receives decoded fields, not bytes, and the family functions also let it adjust
    // their rows, so that the rows and the record agree after a store.
    subblockfields::Edit<P>(GetItemRecordBlockEntry(item.Record(), block, 1), std::forward<F>(change));
}

// Serves each record type that has these five field names. A scale that is not positive becomes 1,
// so a zero-filled record gives a usable value; families that need the raw scale overwrite the row
// afterwards.
template <typename P>
void LoadOrigin(const P& p, ProjectionRows& rows)
{
    rows.angles[Row::kOriginLatitude] = p.latitude;
    rows.angles[Row::kOriginLongitude] = p.longitude;
    rows.numbers[Row::kFalseEasting] = p.falseEasting;
    rows.numbers[Row::kFalseNorthing] = p.falseNorthing;
    rows.numbers[Row::kScale] = p.scale > 0.0 ? p.scale : 1.0;
}

// Writes the scale exactly as the row holds it, without LoadOrigin's replacement by 1. A family
// that derives its own scale must set it after this call or it is overwritten.
template <typename P>
void StoreOrigin(P& p, const ProjectionRows& rows)
{
    p.latitude = rows.angles[Row::kOriginLatitude];
    p.longitude = rows.angles[Row::kOriginLongitude];
    p.falseEasting = rows.numbers[Row::kFalseEasting];
    p.falseNorthing = rows.numbers[Row::kFalseNorthing];
    p.scale = rows.numbers[Row::kScale];
}

void DefaultOrigin(ProjectionRows& rows)
{
    rows.angles[Row::kOriginLatitude] = Latitude(0.0);
    rows.angles[Row::kOriginLongitude] = Longitude(0.0);
    rows.numbers[Row::kFalseEasting] = rows.numbers[Row::kFalseNorthing] = 0.0;
    rows.numbers[Row::kScale] = 1.0;
}

bool TransverseMercator(CItemData& item, ProjectionRows& rows, bool load, bool validate)
{
    // Divides the metre constants below into the survey unit: with 0.3048 metres per unit, 500000
    // becomes about 1640419.95. A factor that is not positive counts as metres.
    const double f = rows.metresPerUnit > 0.0 ? rows.metresPerUnit : 1.0;
    const bool utm = rows.type == 1 || rows.type == 2;
    bool added = false;
    if (load) {
        auto r = Record(item, blockTransverseMercator, added);
        if (!added) {
            TransverseMercatorParams p = TransverseMercatorParams::Read(r);
            std::int32_t z = p.zone;
            // For the UTM types only the zone is taken from the record; the origin, offsets and
            // scale are the fixed UTM values, whatever is stored. A zone outside 1 to 60 is
            // replaced by the one around 3 degrees East, which is zone 31.
            if (utm) {
                double lambda = 3.0;
                if (z > 0 && z <= 60)
                    lambda = UtmZoneCentralMeridian(z);
                else
                    z = UtmZoneFromCentralMeridian(3.0);
                rows.angles[Row::kOriginLatitude] = Latitude(0.0);
                rows.angles[Row::kOriginLongitude] = Longitude(lambda);
                rows.numbers[Row::kFalseEasting] = 500000.0 / f;
                rows.numbers[Row::kFalseNorthing] = rows.type == 2 ? 10000000.0 / f : 0.0;
                rows.numbers[Row::kScale] = 0.9996;
            } else {
                LoadOrigin(p, rows);
                // Undoes LoadOrigin's replacement: a stored scale of 0 is shown as 0 and then
                // refused by CheckOrigin, instead of silently turning into 1.
                rows.numbers[Row::kScale] = p.scale;
            }
            rows.zone = z;
        } else {
            // The defaults of a new record: zone 31 and its matching meridian of 3 degrees East.
            // Type 23 starts from a plain zero origin with scale 1 instead, and types 2 and 4 get
            // the false northing of 10000000 metres.
            rows.zone = 31;
            if (rows.type == 23) {
                DefaultOrigin(rows);
            } else {
                rows.angles[Row::kOriginLatitude] = Latitude(0.0);
                rows.angles[Row::kOriginLongitude] = Longitude(3.0);
                rows.numbers[Row::kFalseEasting] = 500000.0 / f;
                rows.numbers[Row::kFalseNorthing] = (rows.type == 2 || rows.type == 4) ? 10000000.0 / f : 0.0;
                rows.numbers[Row::kScale] = 0.9996;
            }
        }
        return true;
    }
    // Checked before StoreRecord, so refused rows leave the record as it was.
    if (validate && !CheckOrigin(rows))
        return false;
    StoreRecord<TransverseMercatorParams>(item, blockTransverseMercator, [&](TransverseMercatorParams& p) {
        // The zone decides the meridian, not the longitude row: zone 33 sets 15 degrees East
        // whatever the row held. This has to precede StoreOrigin, which copies the row into the
        // record. Other types leave the record's zone untouched.
        if (utm && rows.zone >= 1 && rows.zone <= 60) {
            p.zone = rows.zone;
            rows.angles[Row::kOriginLongitude] = Longitude(UtmZoneCentralMeridian(rows.zone));
        }
        StoreOrigin(p, rows);
    });
    return true;
}

bool Mercator(CItemData& item, ProjectionRows& rows, bool load, bool validate, double invf, bool conversion)
{
    const double f = rows.metresPerUnit > 0.0 ? rows.metresPerUnit : 1.0;
    const double e2 = invf != 0.0 ? EccentricityFromInverseFlattening(invf, true) : 1.0;
    bool added = false;
    if (load) {
        auto r = Record(item, blockMercator, added);
        // Type 11 has fixed parameters, so the record's values are not read. The Record call above
        // is still needed, because it adds the block that a later store fills.
        if (rows.type == 11) {
            rows.angles[Row::kOriginLatitude] = Latitude(-41.0);
            rows.angles[Row::kOriginLongitude] = Longitude(173.0);
            rows.numbers[Row::kFalseEasting] = 2510000.0 / f;
            rows.numbers[Row::kFalseNorthing] = 6023150.0 / f;
            rows.numbers[Row::kScale] = 1.0;
            rows.standardParallel = false;
            return true;
        }
        if (added) {
            DefaultOrigin(rows);
            rows.angles[Row::kStandardParallel] = Latitude(0.0);
            return true;
        }
        const MercatorParams p = MercatorParams::Read(r);
        LoadOrigin(p, rows);
        // The raw scale is kept, because the parallel below is derived from the same stored value.
        rows.numbers[Row::kScale] = p.scale;
        const double k = p.scale;
        // The record holds no parallel, so it is recovered from the scale k. Solving k = cos(phi)
        // / sqrt(1 - e2 sin²(phi)) for the cosine gives cos²(phi) = (k² - k² e2) / (1 - k² e2).
        // With e2 near 0, a scale of 0.5 gives a cosine of 0.5 and thus 60 degrees. A scale above
        // 1 has no such parallel; capping k² at 1 turns it into the equator.
        const double b = std::min(k * k, 1.0);
        double phi = 0.0;
        const double denominator = 1.0 - b * e2;
        if (denominator > 0.0) {
            const double c = std::sqrt(std::max(0.0, (b - b * e2) / denominator));
            phi = std::acos(std::min(1.0, c)) / kDegree;
        }
        // acos yields no negative angle, so the parallel comes back as a northern latitude even if
        // a southern one was entered; both have the same scale.
        rows.angles[Row::kStandardParallel] = Latitude(phi);
        // By definition the scale is 1 on the standard parallel itself, so that is what the row
        // shows; the record keeps the scale at the equator.
        if (rows.standardParallel || conversion)
            rows.numbers[Row::kScale] = 1.0;
        return true;
    }
    if (validate) {
        if (!CheckOrigin(rows))
            return false;
        if (rows.standardParallel && !CheckLatitude(rows, 6))
            return false;
    }
    StoreRecord<MercatorParams>(item, blockMercator, [&](MercatorParams& p) {
        StoreOrigin(p, rows);
        // The reverse of the derivation in the load branch: near e2 = 0, a parallel of 60 degrees
        // gives a scale of 0.5. It is worked out even when the typed scale is to be kept.
        const double phi = std::fabs(DmsToDegrees(rows.angles[Row::kStandardParallel])) * kDegree;
        double kPhi = std::cos(phi) / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
        // A scale of zero or one that is not finite would make the record unusable, so the
        // parallel falls back to the equator, where the scale is 1.
        if (!(kPhi != 0.0) || !std::isfinite(kPhi)) {
            rows.angles[Row::kStandardParallel] = Latitude(0.0);
            kPhi = 1.0;
        }
        // Replaces the typed scale that StoreOrigin has just written, so it has to come after that
        // call. `conversion` forces this even when the standard parallel option is off.
        if (rows.standardParallel || conversion) {
            p.scale = kPhi;
            rows.numbers[Row::kScale] = kPhi;
        }
    });
    return true;
}

bool Conic(CItemData& item, ProjectionRows& rows, bool load, bool validate)
{
    bool added = false;
    if (load) {
        auto r = Record(item, blockConic, added);
        if (added) {
            DefaultOrigin(rows);
            rows.angles[Row::kFirstParallel] = rows.angles[Row::kSecondParallel] = Latitude(0.0);
        } else {
            const ConicParams p = ConicParams::Read(r);
            LoadOrigin(p, rows);
            rows.angles[Row::kFirstParallel] = p.parallel1;
            rows.angles[Row::kSecondParallel] = p.parallel2;
        }
        return true;
    }
    // The scale is tested last here, after both parallels, and without CheckOrigin's upper limit
    // of 2. Fail returns false, so `!Fail(...)` is true: it shows the message and makes the whole
    // condition refuse the rows.
    if (validate && (!CheckOrigin(rows, false) || !CheckLatitude(rows, 5) || !CheckLatitude(rows, 6) ||
                     (!(rows.numbers[Row::kScale] > 0.0) && !Fail(rows, 4, kScaleMessage))))
        return false;
    // LayoutOf gives these two types no row for a second parallel, so a value left over from
    // another type is cleared in the rows and in the record alike.
    if (rows.type == 5 || rows.type == 20)
        rows.angles[Row::kSecondParallel] = Latitude(0.0);
    StoreRecord<ConicParams>(item, blockConic, [&](ConicParams& p) {
        StoreOrigin(p, rows);
        p.parallel1 = rows.angles[Row::kFirstParallel];
        p.parallel2 = rows.angles[Row::kSecondParallel];
    });
    return true;
}

bool ObliqueMercator(CItemData& item, ProjectionRows& rows, bool load, bool validate)
{
    bool added = false;
    if (load) {
        auto r = Record(item, blockObliqueMercator, added);
        if (added) {
            DefaultOrigin(rows);
            rows.angles[Row::kAzimuth] = rows.angles[Row::kSkewAngle] = Latitude(0.0);
        } else {
            const ObliqueMercatorParams p = ObliqueMercatorParams::Read(r);
            LoadOrigin(p, rows);
            rows.angles[Row::kAzimuth] = Latitude(p.azimuth);
            rows.angles[Row::kSkewAngle] = Latitude(p.skewAngle);
        }
        return true;
    }
    // The record keeps both angles as decimal degrees while the rows hold degrees, minutes and
    // seconds, so they are converted once for the checks and the store.
    const double a = DmsToDegrees(rows.angles[Row::kAzimuth]);
    const double s = DmsToDegrees(rows.angles[Row::kSkewAngle]);
    if (validate) {
        if (!CheckOrigin(rows))
            return false;
        // Accepts signed and full-circle bearings: -90 and 270 are both valid and are stored as
        // entered, without being brought to one form.
        if (a < -180.0 || a > 360.0)
            return Fail(rows, 5, "Invalid azimuth");
        if (s < -180.0 || s > 360.0)
            return Fail(rows, 6, "Invalid angle from rectified to skew grid");
    }
    StoreRecord<ObliqueMercatorParams>(item, blockObliqueMercator, [&](ObliqueMercatorParams& p) {
        StoreOrigin(p, rows);
        p.azimuth = a;
        p.skewAngle = s;
    });
    return true;
}

bool Stereographic(CItemData& item, ProjectionRows& rows, bool load, bool validate)
{
    bool added = false;
    if (load) {
        auto r = Record(item, blockStereographic, added);
        if (added) {
            DefaultOrigin(rows);
            rows.angles[Row::kStandardParallel] = Latitude(0.0);
            rows.polar = false;
        } else {
            const StereographicParams p = StereographicParams::Read(r);
            LoadOrigin(p, rows);
            rows.angles[Row::kStandardParallel] = p.standardParallel;
            // The record has no flag for the polar version; a standard parallel other than 0
            // stands for it. That is why the store below writes 0 whenever the version is not
            // polar.
            rows.polar = DmsToDegrees(p.standardParallel) != 0.0;
        }
        return true;
    }
    // The standard parallel is a field of the polar version only: the latitude of origin is
    // checked by itself whatever the hidden row holds.
    if (validate && (!CheckOrigin(rows) || (rows.polar && !CheckLatitude(rows, 6))))
        return false;
    StoreRecord<StereographicParams>(item, blockStereographic, [&](StereographicParams& p) {
        StoreOrigin(p, rows);
        const double x = DmsToDegrees(rows.angles[Row::kStandardParallel]);
        // A zero parallel cannot mark a polar record, so the option is switched off in the rows as
        // well, to match what the next load will find.
        if (x == 0.0) {
            rows.polar = false;
            p.standardParallel = Latitude(0.0);
        } else if (rows.polar) {
            // Away from the pole the parallel alone fixes the scale, so the typed one is replaced
            // by 1: with 71 degrees a typed 0.994 is dropped, with 90 degrees it is kept. This
            // must follow StoreOrigin, which writes the typed value.
            if (std::fabs(x) != 90.0)
                p.scale = 1.0;
            p.standardParallel = rows.angles[Row::kStandardParallel];
        } else {
            p.standardParallel = Latitude(0.0);
        }
    });
    return true;
}

bool TangentPlane(CItemData& item, ProjectionRows& rows, bool load, bool validate)
{
    const double f = rows.metresPerUnit > 0.0 ? rows.metresPerUnit : 1.0;
    bool added = false;
    if (load) {
        auto r = Record(item, blockTangentPlane, added);
        if (added) {
            DefaultOrigin(rows);
            rows.numbers[Row::kHeightMsl] = rows.numbers[Row::kOrientation] = 0.0;
        } else {
            const TangentPlaneParams p = TangentPlaneParams::Read(r);
            rows.angles[Row::kOriginLatitude] = p.latitude;
            rows.angles[Row::kOriginLongitude] = p.longitude;
            // The rows of this family are in metres, as their labels say, and the record is in
            // survey units. At 0.3048 metres per unit a stored 1000 is shown as 304.8, and the
            // store divides it back to 1000.
            rows.numbers[Row::kFalseEasting] = p.deltaEasting * f;
            rows.numbers[Row::kFalseNorthing] = p.deltaNorthing * f;
            // LayoutOf disables the scale row for this family, so a bad stored scale could not be
            // corrected by hand; it is replaced by 1 here.
            rows.numbers[Row::kScale] = p.scale > 0.0 ? p.scale : 1.0;
            rows.numbers[Row::kHeightMsl] = p.heightMsl * f;
            rows.numbers[Row::kOrientation] = p.orientation;
        }
        return true;
    }
    if (validate) {
        if (!CheckOrigin(rows))
            return false;
        if (rows.numbers[Row::kOrientation] < 0.0 || rows.numbers[Row::kOrientation] > 360.0)
            return Fail(rows, 6, "Bearing must be between 0 degrees and 360 degrees");
    }
    StoreRecord<TangentPlaneParams>(item, blockTangentPlane, [&](TangentPlaneParams& p) {
        p.latitude = rows.angles[Row::kOriginLatitude];
        p.longitude = rows.angles[Row::kOriginLongitude];
        p.deltaEasting = rows.numbers[Row::kFalseEasting] / f;
        p.deltaNorthing = rows.numbers[Row::kFalseNorthing] / f;
        p.scale = rows.numbers[Row::kScale];
        p.heightMsl = rows.numbers[Row::kHeightMsl] / f;
        p.orientation = rows.numbers[Row::kOrientation];
    });
    return true;
}

bool Equirectangular(CItemData& item, ProjectionRows& rows, bool load, bool validate)
{
    bool added = false;
    if (load) {
        auto r = Record(item, blockEquirectangular, added);
        if (added) {
            DefaultOrigin(rows);
            rows.angles[Row::kSphereParallel] = Latitude(0.0);
            rows.numbers[Row::kRadius] = 6371000.0;
        } else {
            const EquirectangularParams p = EquirectangularParams::Read(r);
            LoadOrigin(p, rows);
            rows.angles[Row::kSphereParallel] = p.standardParallel;
            // A record without a positive radius gets the same default as a new one, so an
            // unedited load passes the radius check.
            rows.numbers[Row::kRadius] = p.radius > 0.0 ? p.radius : 6371000.0;
        }
        // Type 15 has its parallel fixed at the equator. It is forced here and again in the store,
        // and LayoutOf disables the row.
        if (rows.type == 15)
            rows.angles[Row::kSphereParallel] = Latitude(0.0);
        return true;
    }
    if (validate) {
        if (!CheckOrigin(rows) || !CheckLatitude(rows, 5))
            return false;
        if (!(rows.numbers[Row::kRadius] > 0.0))
            return Fail(rows, 6, "Radius must be greater than 0.");
    }
    StoreRecord<EquirectangularParams>(item, blockEquirectangular, [&](EquirectangularParams& p) {
        StoreOrigin(p, rows);
        p.standardParallel = rows.type == 15 ? Latitude(0.0) : rows.angles[Row::kSphereParallel];
        p.radius = rows.numbers[Row::kRadius];
    });
    return true;
}

}  // namespace

// Types 1 to 23 are each assigned to a family. A type that is not listed gives None, for which
// ExchangeParameters returns false and LayoutOf returns an unfilled layout.
ProjectionFamily FamilyOfType(std::int32_t type)
{
    switch (type) {
    case 1:
    case 2: return ProjectionFamily::Utm;
    case 3:
    case 4:
    case 23: return ProjectionFamily::TransverseMercator;
    case 7:
    case 11:
    case 17: return ProjectionFamily::Mercator;
    case 9:
    case 13: return ProjectionFamily::ObliqueMercator;
    case 10:
    case 14:
    case 18: return ProjectionFamily::Stereographic;
    case 12: return ProjectionFamily::TangentPlane;
    case 15:
    case 16: return ProjectionFamily::SphericalCylinder;
    case 5:
    case 6:
    case 8:
    case 19:
    case 20:
    case 21:
    case 22: return ProjectionFamily::Conic;
    default: return ProjectionFamily::None;
    }
}

// With `load` true the rows are filled and `validate` has no effect; otherwise they are checked on
// request and stored. A false result with failedRow still -1 means the type has no family;
// otherwise failedRow is the refused row. `invf` and `conversion` matter to the Mercator family
// only. A store may also correct rows, so they should be shown again afterwards.
bool ExchangeParameters(CItemData& item, ProjectionRows& rows, bool load, bool validate, double invf, bool conversion)
{
    rows.failedRow = -1;
    switch (FamilyOfType(rows.type)) {
    case ProjectionFamily::Utm:
    case ProjectionFamily::TransverseMercator: return TransverseMercator(item, rows, load, validate);
    case ProjectionFamily::Mercator: return Mercator(item, rows, load, validate, invf, conversion);
    case ProjectionFamily::Conic: return Conic(item, rows, load, validate);
    case ProjectionFamily::ObliqueMercator: return ObliqueMercator(item, rows, load, validate);
    case ProjectionFamily::Stereographic: return Stereographic(item, rows, load, validate);
    case ProjectionFamily::TangentPlane: return TangentPlane(item, rows, load, validate);
    case ProjectionFamily::SphericalCylinder: return Equirectangular(item, rows, load, validate);
    default: return false;
    }
}

std::vector<UtmZoneEntry> UtmZoneEntries()
{
    std::vector<UtmZoneEntry> entries;
    for (std::int32_t z = 1; z <= 60; ++z) {
        const DmsRecord d = Longitude(UtmZoneCentralMeridian(z));
        char text[32];
        // The central meridians lie 6 degrees apart on whole degrees, so printing the degrees
        // alone loses nothing. The width of 2 aligns zones 1 to 9 with the others.
        std::snprintf(text, sizeof text, "   %2d   (%d %c)", z, d.degrees, d.hemisphere);
        entries.push_back({z, FormatDmsRecord(d, 0, false), text});
    }
    return entries;
}

const std::vector<std::int32_t>& ProjectionTypeOrder()
{
    // The order for presentation, so a position in this list is not a type number. It holds each
    // type from 1 to 23 once; a new type needs an entry here as well as in FamilyOfType.
    static const std::vector<std::int32_t> kOrder{1,  2,  3,  4,  23, 7,  13, 9,  8,  5,  20, 6,
                                                  21, 22, 19, 17, 18, 10, 14, 11, 15, 16, 12};
    return kOrder;
}

ProjectionLayout LayoutOf(const ProjectionRows& rows)
{
    using Field = ProjectionRowLayout::Field;
    ProjectionLayout l;
    // Rows that are never set keep the defaults of ProjectionLayout. A colon is added only when
    // the label has none, and an empty label is marked as not shown.
    auto set = [&](int row, std::string label, Field field, bool enabled = true, bool latitude = true, int mask = 1,
                   int format = 0) {
        auto& r = l.rows[static_cast<std::size_t>(row)];
        if (!label.empty() && label.find(':') == std::string::npos)
            label += ":";
        r.label = label;
        r.labelShown = !label.empty();
        r.field = field;
        r.enabled = enabled;
        r.latitude = latitude;
        r.numberMask = mask;
        r.format = format;
    };
    const std::int32_t t = rows.type;
    const ProjectionFamily family = FamilyOfType(t);
    const bool utm = family == ProjectionFamily::Utm;
    if (family == ProjectionFamily::None)
        return l;
    if (family == ProjectionFamily::TangentPlane) {
        set(0, "Latitude of tangential point", Field::Angle);
        set(1, "Longitude of tangential point", Field::Angle, true, false);
        set(2, "Delta Easting of grid origin in Meters ", Field::Number);
        set(3, "Delta Northing of grid origin in Meters ", Field::Number);
        set(4, "Scale factor at tangential point", Field::Number, false, true, 3);
        set(5, "Height of MSL in Meters ", Field::Number);
        set(6, "Grid orientation angle", Field::Number, true, true, 2);
        return l;
    }
    set(0, "Latitude of grid origin", Field::Angle, !utm);
    // UTM offers lists instead of free entry here and for the zone, and its other rows are
    // disabled, because loading and storing derive the values from the type and zone.
    if (utm)
        set(1, "Longitude of grid origin", Field::MeridianList);
    else
        set(1, "Longitude of grid origin", Field::Angle, true, false);
    set(2, "Grid Easting at grid origin", Field::Number, !utm);
    set(3, "Grid Northing at grid origin", Field::Number, !utm);
    switch (family) {
    case ProjectionFamily::Utm:
    case ProjectionFamily::TransverseMercator:
        set(4, "Scale factor at longitude of origin", Field::Number, !utm, true, 3);
        if (utm)
            set(5, "UTM zone number", Field::ZoneList);
        break;
    case ProjectionFamily::Mercator:
        set(4, rows.standardParallel ? "Scale factor at standard parallel" : "Scale factor at latitude of origin",
            Field::Number, !rows.standardParallel, true, 3);
        // Row 6 appears only while the parallel determines the scale; the scale row is disabled at
        // the same time, since a store would overwrite what was typed there.
        if (rows.standardParallel)
            set(6, "Latitude of standard parallel", Field::Angle);
        l.standardParallelCheckShown = t == 7;
        break;
    case ProjectionFamily::ObliqueMercator:
        set(4, "Scale factor at grid origin", Field::Number, true, true, 3);
        set(5, "Bearing of initial line of projection", Field::Angle, true, false, 1, 11);
        set(6, "Angle from rectified to skew grid", Field::Angle, true, false, 1, 11);
        break;
    case ProjectionFamily::Stereographic:
        set(4, rows.polar ? "Scale factor at standard parallel" : "Scale factor at grid origin", Field::Number, true,
            true, 3);
        if (rows.polar)
            set(6, "Latitude of standard parallel", Field::Angle);
        l.polarCheckShown = t == 10;
        break;
    case ProjectionFamily::SphericalCylinder:
        set(4, "Scale factor at grid origin", Field::Number, true, true, 3);
        set(5, "Latitude of standard parallel", Field::Angle, t != 15);
        set(6, "Mean radius of the earth sphere", Field::Number);
        break;
    case ProjectionFamily::Conic:
        set(4, "Scale factor at standard parallel", Field::Number, true, true, 3);
        // Type 8 is left without any parallel row, and only the four types below get a second one.
        if (t != 8)
            set(5, "Latitude of (first) standard parallel", Field::Angle);
        if (t == 6 || t == 19 || t == 21 || t == 22)
            set(6, "Latitude of second standard parallel", Field::Angle);
        break;
    default: break;
    }
    return l;
}

std::vector<std::pair<std::string, std::int32_t>> ProjectionOptions(std::int32_t type, std::int32_t option,
                                                                    std::span<const std::uint8_t> surveyDatum,
                                                                    CShiftList& shifts, const CSpheroidList& spheroids)
{
    std::vector<std::pair<std::string, std::int32_t>> options{{"Not Applicable", 0}};
    // Type 14 offers no choice: the list has a single entry, the shift already in use, under its
    // own name.
    if (type == 14) {
        options[0] = {GetShiftName(shifts, option), option};
        return options;
    }
    // The length is tested before the bytes are used as a datum record. A short record, like a
    // datum whose spheroid lookup gives a negative id, leaves the single "Not Applicable" entry.
    if (surveyDatum.size() < DatumRecord::kSize)
        return options;
    const std::int32_t spheroid = FindDatumSpheroidId(spheroids, surveyDatum);
    if (spheroid < 0)
        return options;
    // An id of 0 in a catalogue entry matches everything: for a datum on spheroid 7, entries with
    // first spheroid 0 or 7 qualify and one with 5 does not; the projection type works likewise.
    // Entries whose files are absent are left out. A spheroid of 0 skips the search and ends as
    // "Not Available".
    if (spheroid > 0)
        for (const CShiftInfo& e : shifts.Entries())
            if (IsCorrectionGridShiftMethod(e.method) && (e.firstSpheroidId == 0 || e.firstSpheroidId == spheroid) &&
                (e.projectionType == 0 || e.projectionType == type) && EastNorthFilesExist(e.file))
                options.emplace_back(e.name, e.id);
    options[0].first = options.size() > 1 ? "Not Defined" : "Not Available";
    return options;
}

// Makes the rows fit the polar version: an origin of 52 degrees with a parallel of 71 degrees
// South moves to the South Pole. A zero parallel becomes a pole, because the store would otherwise
// switch the polar version off again.
void ApplyPolarVersion(ProjectionRows& rows)
{
    if (!rows.polar)
        return;
    const double a = DmsToDegrees(rows.angles[Row::kOriginLatitude]);
    const double b = DmsToDegrees(rows.angles[Row::kStandardParallel]);
    if (std::fabs(a) != 90.0)
        rows.angles[Row::kOriginLatitude] = Latitude(b >= 0.0 ? 90.0 : -90.0);
    if (b == 0.0)
        rows.angles[Row::kStandardParallel] = Latitude(a >= 0.0 ? 90.0 : -90.0);
}

NumberMask ProjectionNumberMask(int resolutionGeo, int maxUnitResolution, int mask)
{
    const int d = std::clamp(resolutionGeo, 0, 6);
    const int c = std::min(maxUnitResolution + 3, 20);
    // The mask number multiplies the decimals, and the integer places get what is left of the
    // total. With a resolution of 3 and a maximum of 9 the total is 12: mask 1 gives 9 and 3, mask
    // 3 gives 3 and 9. At least one integer place remains even if the decimals use up the total.
    const int decimals = d * std::clamp(mask, 1, 3);
    return {std::max(c - decimals, 1), decimals};
}

int LocalGridRowMask(std::int32_t gridType, int row)
{
    // 0 means that the row has no mask. Test for it before calling ProjectionNumberMask, which
    // would raise it to 1.
    if (row < 0 || row > 5)
        return 0;
    if (gridType == 0 || gridType == 1001)
        return row < 3 ? 1 : row == 3 ? 2 : 3;
    return gridType == 1002 ? 1 : 0;
}

ShiftMasks ShiftNumberMasks(int resolutionGeo)
{
    // Each mask is n "#" and a "0" before the point: n + 1 integer places.
    const int p = std::max(resolutionGeo, 4);
    // At least 4 decimals are kept: a resolution of 2 gives 4, 6, 8 and 10 decimals in member
    // order, a resolution of 6 gives 6, 8, 10 and 12.
    return {{4, p}, {8, p + 2}, {6, p + 4}, {4, p + 6}};
}

const NumberMask& ShiftValueMask(const ShiftMasks& masks, std::size_t i)
{
    // Values 0 to 2 are translations, 3 to 5 rotations and 6 the scale; an index of 7 or more also
    // gets the translation mask. The result refers into `masks`, which must outlive it.
    if (i >= 3 && i < 6)
        return masks.rotations;
    return i == 6 ? masks.scale : masks.translations;
}

}  // namespace Zel::GeodeticEditors
