#pragma once
// The projection of a template: type and correction grid from record 16,
// parameters p1..p7 from the parameter record of its type (17 to 22, 237),
// and the local grid from record 236.
#include "geodesy/ClassicProjection.h"
#include "geodesy/RecordIndex.h"

ProjectionParameters ReadProjectionParameters(const RecordIndex& header);
