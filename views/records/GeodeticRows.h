#pragma once
// The rows of the geodetic records (database/codecs/GeodeticRecords.h) that
// the properties pane and the report share.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/text/LatLonFormat.h"
#include "views/records/RecordRows.h"
#include "views/records/RecordSources.h"
#include "views/records/ShiftCatalogue.h"

#include "database/codecs/GeodeticRecords.h"

struct TemplateModel;
class UnitContext;
struct sP2Block;
class CItemDataArray;

namespace Zel::Views {

// The datum record (13) from its spheroid on: spheroid, prime meridian (by the
// shift catalogue's entry `shift` when the datum has one), axes and
// eccentricities. The report leaves out the flattening, the eccentricities
// without square and Greenwich's longitude.
RecordTable DatumTable(const UnitContext& unitContext, const Zel::geo2::codecs::DatumRecord& datum,
                       const ShiftEntry* shift);

// The grid origin of a projection's parameter record (17 to 22, 237): its
// latitude and longitude, and its false easting and northing in `unit`
// (`reportUnit` in the report).
template <typename Params>
RecordTable OriginTable(const Params& p, const std::string& unit, const std::string& reportUnit)
{
    RecordTable t;
    t.Dms("Latitude of grid origin", p.latitude);
    t.Dms("Longitude of grid origin", p.longitude);
    t.Number("Grid Easting at grid origin", p.falseEasting, RowForm::Coordinate, unit);
    t.ReportUnit(reportUnit);
    t.Number("Grid Northing at grid origin", p.falseNorthing, RowForm::Coordinate, unit);
    t.ReportUnit(reportUnit);
    return t;
}

// The parameter records of projection type `type`, lengths in the template's
// unit `unit`: transverse Mercator (17; the UTM zone for types 1 and 2),
// conic (19), stereographic (22), equirectangular (237) and tangent plane (21).
RecordTable TransverseMercatorTable(const Zel::geo2::codecs::TransverseMercatorParams& p, std::int32_t type,
                                    const std::string& unit);
RecordTable ConicTable(const Zel::geo2::codecs::ConicParams& p, std::int32_t type, const std::string& unit);
RecordTable StereographicTable(const Zel::geo2::codecs::StereographicParams& p, const std::string& unit);
RecordTable EquirectangularTable(const Zel::geo2::codecs::EquirectangularParams& p, const std::string& unit);
// The tangent plane's offsets are stored in the projection's unit (`metresPerUnit`).
RecordTable TangentPlaneTable(const UnitContext& unitContext, const Zel::geo2::codecs::TangentPlaneParams& p,
                              std::int32_t type, double metresPerUnit, const std::string& unit);

// The projection's header (record 16): its type, name, grid option (a
// correction grid's, by the shift catalogue) and conversion factor; without a
// header the pane names the type "Undefined".
RecordTable ProjectionHeaderTable(const Zel::geo2::codecs::ProjectionHeader* header, const IShiftCatalogue* shifts);

// The Mercator's parameters (record 18) of projection type `type`: the origin,
// for type 7 the latitude where it is true to scale, and the scale factor at
// the latitude of origin, which the pane writes last and the report first.
RecordTable MercatorTable(const TemplateModel& model, const Zel::geo2::codecs::MercatorParams& p, std::int32_t type,
                          const std::string& unit);

// The oblique Mercator's parameters (record 20): the origin, its scale factor
// (fifteen decimals in the pane, twelve in the report), and each angle with the
// same angle the other way round ("a / b" in the pane, a pair in the report).
RecordTable ObliqueMercatorTable(const Zel::geo2::codecs::ObliqueMercatorParams& p, const std::string& unit);

// The local construction grid's header (record 236): its type, conversion
// factor and name; the pane names a missing grid "Undefined" and a grid of type
// 0 "Not Applicable" and stops there, and (`summary`) sets the type apart.
RecordTable LocalGridTable(const UnitContext& unitContext, const Zel::geo2::codecs::LocalGridHeader* grid,
                           bool summary);

// The seven parameters of a datum shift, or of its rates (ShiftValues), with
// their units: translations, rotations, scale; the report writes each translation
// beside its rotation.
RecordTable ShiftParameterTable(const std::array<double, 7>& values, const std::string& lengthUnit,
                                const std::string& rotationUnit, const std::string& scaleUnit);

// The catalogue option a datum shift (record 206) holds, as both views name it: the entry's
// name; "Own values, not those of <name>" for a published entry whose parameters the record
// does not hold (either way round, in its unit and convention); empty without an option.
std::string DatumShiftOption(const TemplateModel& model, const Zel::geo2::codecs::DatumShiftRecord& shift,
                             const IShiftCatalogue* shifts);

// The records of one datum shift: its parameters and, where it has them, its rotation point,
// its rates and its epochs.
struct DatumShiftRecords {
    Zel::geo2::codecs::DatumShiftRecord shift;
    std::optional<Zel::geo2::codecs::RotationPointRecord> point;
    std::optional<Zel::geo2::codecs::DatumShiftRecord> rates;
    std::optional<Zel::geo2::codecs::ShiftEpochRecord> epochs;
};

// A datum shift's rows after its datums and its option (`option`, as DatumShiftOption names
// it): rotation convention, matrix and units, the parameters, the rotation point, the rates
// of a time-dependent method, the epochs and (the pane) the parameters at the epoch.
RecordTable DatumShiftTable(const UnitContext& unitContext, const DatumShiftRecords& records,
                            const std::string& option);

// The seven parameters of a datum shift (or of its rates) in shown order:
// translations, rotations, scale.
std::array<double, 7> ShiftValues(const Zel::geo2::codecs::DatumShiftRecord& shift);

// The latitude in degrees at which a Mercator of scale factor k0 is true to
// scale on the template's survey datum; on a sphere when the template has no
// survey datum, so never the ninetieth parallel.
double MercatorTrueScaleLatitude(const CItemDataArray& items, double k0);

// An angle of a record as shown: 'N' for a hemisphere letter it lacks.
DmsRecord ShownDms(DmsRecord angle);

// A fixed node (record 204) in earth-centred coordinates on the computation
// datum, by the document's datum transformation; zeros when it cannot convert.
struct EcefPoint {
    std::int32_t datum = 0;
    double x = 0.0, y = 0.0, z = 0.0;
};
EcefPoint FixedNodeEcef(const RecordSources& sources, const sP2Block* node);

// The DTM mode of the geodetic settings record, one mapping for the pane and
// the report: 0 absolute, 1 relative, 2 absolute with each beam separately.
enum class DtmMode { Absolute, Relative, AbsoluteEachBeam, Other };
DtmMode DtmModeOf(std::int32_t stored);

// How many standard-parallel latitudes sub-block 19 of a projection type
// carries, for the pane and the report alike: two for types 6, 19, 21, 22,
// one for types 5 and 20, none otherwise.
int StandardParallelCount(std::int32_t projectionType);

}  // namespace Zel::Views
