/*
 * Picks a shift class from a numeric method code, attaches its grids and then runs one set-up
 * sequence on whatever class was chosen: ellipsoids, apply mode, variant, parameters, rotation
 * centre, resources and last Prepare. The ellipsoids are handed on as bare addresses, so the
 * caller keeps them alive as long as the shift is in use. The second overload loads both
 * catalogues itself and forwards to the first.
 */
#include "geodesy/DatumShiftFactory.h"

#include <string>

#include "database/codecs/GeodeticRecords.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/Ellipsoid.h"
#include "geodesy/PolynomialShifts.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftFiles.h"
#include "geodesy/ShiftGrids.h"
#include "geodesy/ShiftMethods.h"

namespace {

using Zel::geo2::codecs::DatumRecord;

double DatumAxisMetres(std::span<const std::uint8_t> datum)
{
    if (datum.size() < DatumRecord::kSize)
        return 0.0;
    const DatumRecord d = DatumRecord::Read(datum);
    double factor = d.metresPerUnit;
    // Written as a negation so that NaN also ends up as 1; `factor <= 0.0` would let it through.
    // An axis of 6378137 with factor 0 stays 6378137.
    if (!(factor > 0.0))
        factor = 1.0;
    return d.semiMajorAxis * factor;
}

double DatumInverseFlattening(std::span<const std::uint8_t> datum)
{
    return datum.size() < DatumRecord::kSize ? 0.0 : DatumRecord::Read(datum).inverseFlattening;
}

std::int32_t DatumShiftMethod(std::span<const std::uint8_t> datum)
{
    return datum.size() < DatumRecord::kSize ? -1 : DatumRecord::Read(datum).shiftMethod;
}

// The file check speaks first because it can name what is absent; the grid's own error is used
// when the files are there or the check gave no text.
std::string MissingText(CShiftList& shifts, std::int32_t shiftId, const std::string& gridError)
{
    std::string message;
    if (CheckShiftFiles(shifts, shiftId, 2, &message) != 0 && !message.empty())
        return message;
    return gridError;
}

}  // namespace

std::unique_ptr<CDatumShift>
CreateDatumShift(std::int32_t shiftId, std::int32_t method, std::span<const std::uint8_t> shiftRecord,
                 std::span<const std::uint8_t> rotationPoint, std::span<const std::uint8_t> datum1,
                 std::span<const std::uint8_t> datum2, CEllipsoid* source, CEllipsoid* target,
                 const ProjectionParameters* definition, const DatumShiftCatalogues& catalogues)
{
    std::unique_ptr<CDatumShift> shift;
    switch (method) {
    case 0:
    case 20:
    case 10:
    case 30:
    case 8900:
    case 4:
    case 5:
    case 8: shift = std::make_unique<CDatumShift>(); break;
    case 1: shift = std::make_unique<CED50WGS84Sea>(); break;
    case 7: shift = std::make_unique<COSIOSNIShift>(); break;
    case 2:
    case 3: {
        auto nadcon = std::make_unique<CNadConShift>();
        if (catalogues.shifts && catalogues.spheroids) {
            // Method 2 offers both datums for the one grid held by the shift. Method 3 gives each
            // ellipsoid its own grid.
            if (method == 2) {
                AttachNadConGrid(*catalogues.shifts, *catalogues.spheroids, shiftId, DatumAxisMetres(datum1),
                                 DatumInverseFlattening(datum1), &nadcon->grid, nullptr);
                AttachNadConGrid(*catalogues.shifts, *catalogues.spheroids, shiftId, DatumAxisMetres(datum2),
                                 DatumInverseFlattening(datum2), &nadcon->grid, nullptr);
                // The grid stays attached even when its method is negative: HasGrid() then remains
                // true, so the shift does not turn into the seven-parameter one unnoticed.
                if (nadcon->grid && nadcon->grid->Method() < 0)
                    nadcon->SetMissingText(MissingText(*catalogues.shifts, shiftId, nadcon->grid->Error()));
            } else {
                std::shared_ptr<CNadConGrid> first, second;
                AttachNadConGrid(*catalogues.shifts, *catalogues.spheroids, shiftId, DatumAxisMetres(datum1),
                                 DatumInverseFlattening(datum1), nullptr, &first);
                AttachNadConGrid(*catalogues.shifts, *catalogues.spheroids, shiftId, DatumAxisMetres(datum2),
                                 DatumInverseFlattening(datum2), nullptr, &second);
                // When both grids failed, the text of the second replaces that of the first.
                for (auto* g : {&first, &second})
                    if (*g && (*g)->Method() < 0)
                        nadcon->SetMissingText(MissingText(*catalogues.shifts, shiftId, (*g)->Error()));
                // The shift's own `grid` stays null here, so it works as the seven-parameter shift
                // while the ellipsoids apply their grids.
                if (first && source)
                    source->AttachGrid(first);
                if (second && target)
                    target->AttachGrid(second);
            }
        }
        shift = std::move(nadcon);
        break;
    }
    case 6:
    case 16: shift = std::make_unique<COSTNShift>(); break;
    case 11: shift = std::make_unique<CMolodensky>(); break;
    case 12: {
        auto ntv2 = std::make_unique<CNTv2Shift>();
        if (catalogues.shifts) {
            AttachNTv2Grid(*catalogues.shifts, shiftId, &ntv2->grid);
            if (ntv2->grid && ntv2->grid->Method() < 0)
                ntv2->SetMissingText(MissingText(*catalogues.shifts, shiftId, ntv2->grid->Error()));
        }
        shift = std::move(ntv2);
        break;
    }
    default: return nullptr;
    }
    shift->SetEllipsoids(source, target);
    // A HARN method on either datum is enough. Mode 1 is also what the grid and Molodensky classes
    // start with.
    if (DatumShiftMethod(datum1) == ShiftMethod::kHarn || DatumShiftMethod(datum2) == ShiftMethod::kHarn)
        shift->SetApplyMode(1);
    shift->SetVariant(shiftId);
    shift->SetParameters(shiftRecord);
    // The rotation point is optional: a shorter or empty span leaves centre mode 0 at the origin.
    if (rotationPoint.size() >= Zel::geo2::codecs::RotationPointRecord::kSize) {
        const auto point = Zel::geo2::codecs::RotationPointRecord::Read(rotationPoint);
        shift->SetCentre(point.used, point.x, point.y, point.z);
    }
    shift->LoadResources(definition);
    shift->Prepare();
    return shift;
}

// Loads both catalogues anew on each call. To create several shifts, load them once and use the
// overload above, as CDatumTrafo::BuildShiftEngines does.
std::unique_ptr<CDatumShift> CreateDatumShift(std::int32_t shiftId, std::int32_t method,
                                              std::span<const std::uint8_t> shiftRecord,
                                              std::span<const std::uint8_t> rotationPoint,
                                              std::span<const std::uint8_t> datum1,
                                              std::span<const std::uint8_t> datum2, CEllipsoid* source,
                                              CEllipsoid* target, const ProjectionParameters* definition)
{
    CShiftList shifts;
    CSpheroidList spheroids;
    shifts.Load();
    spheroids.Load();
    return CreateDatumShift(shiftId, method, shiftRecord, rotationPoint, datum1, datum2, source, target, definition,
                            {&shifts, &spheroids});
}
