#pragma once
// The rows of the geodetic records (database/codecs/GeodeticRecords.h) that
// the properties pane and the report share.
#include <array>
#include <string>

#include "views/records/RecordRows.h"
#include "views/records/ShiftCatalogue.h"

class CTamsoraDoc;
class CItemDataArray;
namespace Zel::geo2::codecs {
struct DatumRecord;
struct DatumShiftRecord;
}  // namespace Zel::geo2::codecs

namespace Zel::Views {

// The datum record (13) from its spheroid on: spheroid, prime meridian (by the
// shift catalogue's entry `shift` when the datum has one), axes and
// eccentricities. The report leaves out the flattening, the eccentricities
// without square and Greenwich's longitude.
RecordTable DatumTable(const CTamsoraDoc& doc, const Zel::geo2::codecs::DatumRecord& datum, const ShiftEntry* shift);

// The seven parameters of a datum shift, or of its rates (ShiftValues), with
// their units: translations, rotations, scale.
RecordTable ShiftParameterTable(const std::array<double, 7>& values, const std::string& lengthUnit,
                                const std::string& rotationUnit, const std::string& scaleUnit);

// The seven parameters of a datum shift (or of its rates) in shown order:
// translations, rotations, scale.
std::array<double, 7> ShiftValues(const Zel::geo2::codecs::DatumShiftRecord& shift);

// The latitude in degrees at which a Mercator of scale factor k0 is true to
// scale on the template's survey datum; on a sphere when the template has no
// survey datum, so never the ninetieth parallel.
double MercatorTrueScaleLatitude(const CItemDataArray& items, double k0);

}  // namespace Zel::Views
