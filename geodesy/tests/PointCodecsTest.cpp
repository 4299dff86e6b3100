// The point, control point, polar observation and position records against
// fixture bytes: each field from its own bytes, written back byte for byte.
#include <gtest/gtest.h>

#include "database/tests/CodecCases.h"
#include "geodesy/PointCodecs.h"

using namespace codec_cases;

TEST(PointCodecs, PointRecordFields)
{
    using R = ClassicCodecs::PointRecord;
    EXPECT_EQ(R::kSize, 128u);
    Check<R>({
        Number("firstWord", 0, &R::firstWord),
        Number("id", 4, &R::id),
        Text("name", 12, 61, &R::name),
        Number("marker", 73, &R::marker),
        Number("origin", 74, &R::origin),
        Number("kind", 75, &R::kind),
        Number("class", 76, &R::cls),
        Number("reference", 80, &R::reference),
        Number("datum", 84, &R::datum),
        Number("first", 88, &R::first),
        Number("second", 96, &R::second),
        Number("third", 104, &R::third),
        Number("firstSd", 112, &R::firstSd),
        Number("secondSd", 116, &R::secondSd),
        Number("observationWord", 120, &R::observationWord),
    });
}

TEST(PointCodecs, ControlPointFields)
{
    using R = ClassicCodecs::ControlPointRecord;
    EXPECT_EQ(R::kSize, 60u);
    Check<R>({
        Number("id", 4, &R::id),
        Text("name", 8, 12, &R::name),
        Number("datumNumber", 20, &R::datumNumber),
        AngleField("latitude", 24, &R::latitude),
        AngleField("longitude", 40, &R::longitude),
        Number("height", 56, &R::height),
    });
}

TEST(PointCodecs, PolarObservationFields)
{
    using R = ClassicCodecs::PolarObservationRecord;
    EXPECT_EQ(R::kSize, 56u);
    Check<R>({
        Number("id", 4, &R::id),
        Text("name", 8, 20, &R::name),
        Number("reference", 28, &R::reference),
        Number("range", 32, &R::range),
        Number("bearing", 36, &R::bearing),
        Number("height", 40, &R::height),
        Number("rangeSd", 44, &R::rangeSd),
        Number("bearingSd", 48, &R::bearingSd),
        Number("word", 52, &R::word),
    });
}

TEST(PointCodecs, PositionRecordFields)
{
    using R = ClassicCodecs::PositionRecord;
    EXPECT_EQ(R::kSize, 496u);
    std::vector<Field<R>> rows{
        Number("recordSize", 0, &R::recordSize),
        Number("tag", 4, &R::tag),
        Number("id", 8, &R::id),
        Number("convergence", 24, &R::convergence),
        Number("flag", 32, &R::flag),
        Number("latitudeCopy", 48, &R::latitudeCopy),
        Number("longitudeCopy", 56, &R::longitudeCopy),
        Number("eastingCopy", 64, &R::eastingCopy),
        Number("northingCopy", 72, &R::northingCopy),
        Number("latitude", 160, &R::latitude),
        Number("longitude", 168, &R::longitude),
        Number("easting", 176, &R::easting),
        Number("northing", 184, &R::northing),
        Number("reducedHeight", 264, &R::reducedHeight),
        Number("wgs84Latitude", 272, &R::wgs84Latitude),
        Number("wgs84Longitude", 280, &R::wgs84Longitude),
        Number("wgs84Height", 288, &R::wgs84Height),
        Number("chartHeight", 296, &R::chartHeight),
        Number("ellipsoidalHeight", 304, &R::ellipsoidalHeight),
        Number("gridHeight", 312, &R::gridHeight),
        Number("scaleEast", 344, &R::scaleEast),
        Number("scaleNorth", 352, &R::scaleNorth),
        Number("offsetDistance", 364, &R::offsetDistance),
        Number("offsetBearing", 368, &R::offsetBearing),
    };
    Append(rows, Elements("sourceWords", 12, &R::sourceWords));
    Append(rows, Elements("localLevel", 80, &R::localLevel));
    Append(rows, Elements("orientation", 192, &R::orientation));
    Check<R>(rows);
}

TEST(PointCodecs, ShortRecordsAreRefused)
{
    const std::vector<std::uint8_t> shortRecord(55);
    EXPECT_THROW(ClassicCodecs::PolarObservationRecord::Read(shortRecord), std::out_of_range);
    EXPECT_THROW(ClassicCodecs::PositionRecord::Read(std::vector<std::uint8_t>(495)), std::out_of_range);
}
