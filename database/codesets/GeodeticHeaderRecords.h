#pragma once
// The header records that hold a template's geodetic configuration, in the
// order in which they are replaced. Record 228 (the height levels) is
// merged rather than replaced.
#include <array>
#include <cstdint>

#include "database/codesets/HeaderRecordSizes.h"

inline constexpr std::array<HeaderRecordId, 16> kGeodeticHeaderRecordIds{
    recSurveyUnit,      recDatum,        recDatumShift,    recDatumShiftParameters, recDatumEpoch, recDatumEpochPair,
    recProjection,      recHeightLevel,  recLocalGrid,     recTransverseMercator,   recMercator,   recLambert,
    recObliqueMercator, recTangentPlane, recStereographic, recRectangular};
