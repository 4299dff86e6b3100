#pragma once
// The header records that hold a template's geodetic configuration, in the
// order in which they are replaced. Record 228 (the height levels) is
// merged rather than replaced.
#include <array>
#include <cstdint>

#include "database/records/HeaderRecordSizes.h"

inline constexpr std::array<HeaderRecordId, 16> kGeodeticHeaderRecordIds{
    recSurveyUnit, 13, 206, 188, 246, 247, 16, recHeightLevel, 236, 17, 18, 19, 20, 21, 22, 237};
