/*
 * Ties the members of line data, waypoint and velocity profile records to their byte offsets by
 * passing lists of rows to Check, one list for a record type.
 */
#include <gtest/gtest.h>

#include "database/codecs/SurveyDataRecords.h"
#include "database/tests/CodecCases.h"

namespace {

using namespace codec_cases;
using namespace Zel::Codecs;

TEST(SurveyDataCodecs, LineDataAndWaypointFields)
{
    using L = LineDataRecord;
    // Easting and northing lie at 40 and 48 in both records of this test. The kind of coordinate
    // and the length unit have rows only for the line data.
    Check<L>({Number("coordinateKind", 4, &L::coordinateKind), Number("easting", 40, &L::easting),
              Number("northing", 48, &L::northing), Number("lengthUnit", 68, &L::lengthUnit)});
    using W = WaypointRecord;
    Check<W>({Number("easting", 40, &W::easting), Number("northing", 48, &W::northing)});
}

TEST(SurveyDataCodecs, VelocityProfileFields)
{
    using H = VelocityProfileHeader;
    // An angle has 16 bytes to itself: latitude at 32, longitude at 48, then depthUnit at 64. The
    // deviations start at 92, not directly behind velocityUnit at 68.
    std::vector<Field<H>> header{Number("profileId", 0, &H::profileId),    Number("hour", 16, &H::hour),
                                 Number("minute", 20, &H::minute),         Number("seconds", 24, &H::seconds),
                                 AngleField("latitude", 32, &H::latitude), AngleField("longitude", 48, &H::longitude),
                                 Number("depthUnit", 64, &H::depthUnit),   Number("velocityUnit", 68, &H::velocityUnit),
                                 Number("sdDepth", 92, &H::sdDepth),       Number("sdVelocity", 96, &H::sdVelocity)};
    // The date has the 12 bytes between profileId and hour, from 4 to 16.
    Append(header, Elements("date", 4, &H::date));
    Check<H>(header);
    using P = VelocityProfilePoint;
    Check<P>(
        {Number("profileId", 0, &P::profileId), Number("depth", 4, &P::depth), Number("velocity", 8, &P::velocity)});
}

}  // namespace
