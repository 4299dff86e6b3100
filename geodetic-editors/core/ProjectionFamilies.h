#pragma once
// The projection page's seven parameter rows and the exchange of each
// projection family's parameter record with them: load (creating the record
// with the family's defaults when missing), validation and store. Failed
// checks show a warning through the prompt and name the row to focus.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "database/items/ItemData.h"
#include "foundation/text/LatLonFormat.h"

class CShiftList;
class CSpheroidList;

namespace Zel::GeodeticEditors {

enum class ProjectionFamily {
    None,
    Utm,
    TransverseMercator,
    Mercator,
    Conic,
    ObliqueMercator,
    Stereographic,
    TangentPlane,
    SphericalCylinder
};
ProjectionFamily FamilyOfType(std::int32_t type);

// The page's fields.
struct ProjectionRows {
    // The rows by what they hold: rows 0 to 4 the same in every family (the
    // tangent plane's eastings and northings are its offsets), rows 5 and 6 by family.
    static constexpr std::size_t kOriginLatitude = 0;
    static constexpr std::size_t kOriginLongitude = 1;
    static constexpr std::size_t kFalseEasting = 2;
    static constexpr std::size_t kFalseNorthing = 3;
    static constexpr std::size_t kScale = 4;
    static constexpr std::size_t kStandardParallel = 6;  // Mercator, stereographic
    static constexpr std::size_t kFirstParallel = 5;     // conic
    static constexpr std::size_t kSecondParallel = 6;
    static constexpr std::size_t kAzimuth = 5;  // oblique Mercator
    static constexpr std::size_t kSkewAngle = 6;
    static constexpr std::size_t kHeightMsl = 5;  // tangent plane
    static constexpr std::size_t kOrientation = 6;
    static constexpr std::size_t kSphereParallel = 5;  // equirectangular
    static constexpr std::size_t kRadius = 6;

    std::array<double, 7> numbers{};    // a row's number field
    std::array<DmsRecord, 7> angles{};  // a row's angle field
    bool polar = false;
    bool standardParallel = false;
    std::int32_t type = 0;
    std::int32_t zone = 0;       // selected in the zone lists; 0 none
    double metresPerUnit = 1.0;  // f
    // The row a failed check names (-1 none), and whether it is the angle field.
    int failedRow = -1;
};

// The exchange of the family of rows.type (UTM and transverse Mercator share
// one). `surveyInverseFlattening` gives the Mercator's eccentricity (0: none,
// e² = 1). `conversion` is the Mercator's conversion mode. False after a
// failed check; a type without a family is false as well.
bool ExchangeParameters(CItemData& projectionItem, ProjectionRows& rows, bool load, bool validate,
                        double surveyInverseFlattening = 0.0, bool conversion = false);

// The zones 1 to 60: central-meridian texts and "   %2d   (%d %c)" texts.
struct UtmZoneEntry {
    std::int32_t zone;
    std::string meridianText;
    std::string zoneText;
};
std::vector<UtmZoneEntry> UtmZoneEntries();

// The projection types in the order of the type list.
const std::vector<std::int32_t>& ProjectionTypeOrder();

// One row of the page's layout.
struct ProjectionRowLayout {
    std::string label;  // with ":" appended; empty when hidden
    bool labelShown = false;
    enum class Field { None, Angle, Number, MeridianList, ZoneList } field = Field::None;
    bool enabled = true;
    bool latitude = true;  // of an angle field: N/S (else E/W)
    int format = 0;        // angle format (0, 11 for bearings)
    int numberMask = 1;    // 1 lengths, 2 orientation, 3 scales
};
struct ProjectionLayout {
    std::array<ProjectionRowLayout, 7> rows;
    bool polarCheckShown = false;
    bool standardParallelCheckShown = false;
};
// The masks of the number fields from the "Resolution Geo" decimals d (at most 6):
// mask m (1 lengths, 2 the orientation, 3 scale factors) has d·m decimals and
// min(maxUnitResolution + 3, 20) − d·m integer places (at least 1).
struct NumberMask {
    int integerPlaces = 0;
    int decimals = 0;
    bool operator==(const NumberMask&) const = default;
};
NumberMask ProjectionNumberMask(int resolutionGeo, int maxUnitResolution, int mask);
// The construction grid page's rows take the same masks: for the point and
// azimuth (and no grid) eastings, northings and heights mask 1, the azimuth
// mask 2, the scales mask 3; with two common points every row mask 1. 0: the
// row keeps the mask it has (the seismic bin grid).
int LocalGridRowMask(std::int32_t gridType, int row);

// The masks of the transformation pages, from p = max("Resolution Geo", 4):
// the epoch 4 integer places and p decimals, translations and the rotation
// point 8 and p + 2, rotations 6 and p + 4, the scale 4 and p + 6.
struct ShiftMasks {
    NumberMask epoch, translations, rotations, scale;
};
ShiftMasks ShiftNumberMasks(int resolutionGeo);
// The mask of value i (dX dY dZ Rx Ry Rz scale Xp Yp Zp).
const NumberMask& ShiftValueMask(const ShiftMasks& masks, std::size_t i);
// Angles are shown in the long form when the "Resolution Geo" decimals exceed 3.
inline bool LongAngles(int resolutionGeo) { return resolutionGeo > 3; }

// The layout of the rows for the page's type and flags.
ProjectionLayout LayoutOf(const ProjectionRows& rows);

// The correction-grid options of the projection page: (caption, shift id),
// "Not Applicable" / "Not Defined" / "Not Available" at the top with 0. For
// type 14 only the current option. `surveyDatum` is the survey datum's
// record (empty when none).
std::vector<std::pair<std::string, std::int32_t>> ProjectionOptions(std::int32_t type, std::int32_t option,
                                                                    std::span<const std::uint8_t> surveyDatum,
                                                                    CShiftList& shifts, const CSpheroidList& spheroids);

// The polar check set: origin and standard parallel moved to the pole.
void ApplyPolarVersion(ProjectionRows& rows);

}  // namespace Zel::GeodeticEditors
