/*
 * Checks the sound velocity profile and its analyzer against small hand-made casts, from the
 * stored bytes through interpolation and statistics to cast splitting, filtering and resampling.
 * Sample makes one item, Profile strings items together from a list of depths, and Depths reduces
 * a result to the column that many assertions compare. The tests build their own profiles and
 * share no state, so they can run in any order.
 */
#include "soundvelocity/VelocityProfile.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/archive/Archive.h"

namespace {

using namespace Zel::Svp;

// Both validity flags are set whatever numbers come in, so a flag found missing later was cleared
// by the code under test.
CVelocityProfileItem Sample(double depth, double velocity = 1500.0, double pressure = 0.0)
{
    CVelocityProfileItem item;
    item.depth = depth;
    item.velocity = velocity;
    item.pressure = pressure;
    item.flags = kSvpDepthValid | kSvpVelocityValid;
    return item;
}

// The velocity grows by 1 before it is used: depths {1, 2, 3} get 1481, 1482 and 1483. Distinct
// velocities let a comparison notice samples that changed places.
CVelocityProfile Profile(std::initializer_list<double> depths)
{
    CVelocityProfile profile;
    double v = 1480.0;
    for (double d : depths)
        profile.Items().push_back(Sample(d, v += 1.0));
    return profile;
}

std::vector<double> Depths(const CVelocityProfile& profile)
{
    std::vector<double> out;
    for (const auto& item : profile.Items())
        out.push_back(item.depth);
    return out;
}

TEST(VelocityProfile, StoredFormRoundTripsAndOlderVersionsGetDefaults)
{
    CVelocityProfile profile = Profile({1, 2, 3});
    profile.profileId = 7;
    profile.SetTime(1.6e9);
    profile.latitude = 52.5;
    profile.longitude = 4.25;
    profile.sdDepth = 0.1;
    profile.sdVelocity = 0.2;
    profile.depthUnit = 1;
    profile.velocityUnit = 2;
    profile.name = "cast.svp";
    profile.source = "/data/cast.svp";
    profile.reserved1 = 3.5;
    profile.period2 = 100.0;
    profile.Items()[1].temperature = 12.5;
    std::vector<uint8_t> bytes;
    Zel::ByteVectorArchive out(bytes);
    profile.serialize_to(out);
    // The sum is 287. Three items of 58 bytes make 174, and the 1 + 8 and 1 + 14 match the lengths
    // of "cast.svp" and "/data/cast.svp", so changing either text changes the expected size.
    EXPECT_EQ(bytes.size(), 1u + 4 + 5 * 8 + 8 + 1 + 8 + 4 * 8 + 4 + 3 * 58 + 1 + 14);

    CVelocityProfile read;
    Zel::ByteVectorArchive in(bytes);
    read.serialize_from(in);
    EXPECT_EQ(read, profile);

    // Version 1: id, time, position and items only.
    std::vector<uint8_t> v1;
    Zel::ByteVectorArchive w(v1);
    // The closing 1 is the item count and has to match the single item appended by the next
    // statement.
    w.write_uint8(1).write_int32(3).write_double(5.0).write_double(1.0).write_double(2.0).write_int32(1);
    Sample(4.0).serialize_to(w);
    // Reading starts from a copy of the filled profile, not an empty one, so the checks below
    // prove that fields absent from version 1 are reset instead of keeping values such as 0.1 or
    // "cast.svp".
    CVelocityProfile old = profile;
    Zel::ByteVectorArchive r(v1);
    old.serialize_from(r);
    EXPECT_EQ(old.profileId, 3);
    EXPECT_EQ(old.sdDepth, 0.0);
    EXPECT_EQ(old.depthUnit, -1);
    EXPECT_EQ(old.velocityUnit, -1);
    EXPECT_TRUE(old.name.empty());
    EXPECT_TRUE(old.source.empty());
    EXPECT_EQ(old.period1, 43200.0);
    EXPECT_EQ(old.period2, 43200.0);
    EXPECT_EQ(old.reserved1, 0.0);
    ASSERT_EQ(old.Items().size(), 1u);
    EXPECT_EQ(old.Items()[0].depth, 4.0);
}

TEST(VelocityProfile, DamagedStoredFormsFailWithCode7)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> badVersion{6};
    std::vector<uint8_t> hugeCount;
    {
        Zel::ByteVectorArchive w(hugeCount);
        // The header announces 67108863 items and then ends. At 58 bytes an item that would be
        // about 3.9 GB, yet the read must fail with the archive's own exception; a failed
        // allocation would not be taken by the catch below.
        w.write_uint8(1).write_int32(1).write_double(0).write_double(0).write_double(0).write_int32(67108863);
    }
    std::vector<uint8_t> negativeCount;
    {
        Zel::ByteVectorArchive w(negativeCount);
        w.write_uint8(1).write_int32(1).write_double(0).write_double(0).write_double(0).write_int32(-1);
    }
    std::vector<uint8_t> badItem;
    {
        Zel::ByteVectorArchive w(badItem);
        w.write_uint8(1).write_int32(1).write_double(0).write_double(0).write_double(0).write_int32(1);
        // The count of 1 is acceptable here, so the refusal has to come from the item, whose first
        // byte is 2.
        w.write_uint8(2);
    }
    for (auto& c : std::vector<Case>{{"version", badVersion},
                                     {"count beyond the data", hugeCount},
                                     {"negative count", negativeCount},
                                     {"item version", badItem}}) {
        CVelocityProfile profile = Profile({1});
        Zel::ByteVectorArchive in(c.bytes);
        try {
            profile.serialize_from(in);
            // Reached when the read returns normally. An exception of another type leaves the
            // loop, fails the test and skips the remaining cases.
            ADD_FAILURE() << c.what;
        } catch (const Zel::IArchiveException& e) {
            EXPECT_EQ(e.code(), 7) << c.what;
        }
    }
}

TEST(VelocityProfile, SetTimeKeepsOnlyTimesUpTo2037)
{
    CVelocityProfile profile;
    // 2145916800 seconds after the start of 1970 is 2038-01-01 00:00 UTC, the first time refused;
    // one second less is kept. Refused times become 0 and are not moved to the nearest limit.
    for (auto [in, stored] : std::vector<std::pair<double, double>>{
             {-5.0, 0.0}, {2145916800.0, 0.0}, {2145916799.0, 2145916799.0}, {1000.0, 1000.0}}) {
        profile.SetTime(in);
        EXPECT_EQ(profile.Time(), stored) << in;
    }
}

TEST(VelocityProfile, InterpolationAndBrackets)
{
    CVelocityProfile profile;
    profile.Items() = {Sample(0, 1500), Sample(10, 1510), Sample(20, 1490)};
    // -9 is no possible index, so the 0 expected next proves that the call wrote it.
    int index = -9;
    EXPECT_EQ(profile.InterpolateVelocity(-1, index), 1500);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(profile.InterpolateVelocity(25, index), 1490);
    EXPECT_EQ(index, 2);
    // Depth 5 is halfway from 0 to 10, giving 1500 + 0.5 * 10 = 1505. Depth 15 in the next check
    // gives 1510 - 0.5 * 20 = 1500.
    EXPECT_DOUBLE_EQ(profile.InterpolateVelocity(5, index), 1505);
    EXPECT_DOUBLE_EQ(profile.GetVelocityAtDepth(15), 1500);
    EXPECT_EQ(profile.GetVelocityAtDepth(10), 1510);

    int lo = 0;
    int hi = 0;
    // The result adds 1 for a lower sample and 2 for an upper one: 3 inside the profile, 2 before
    // the first sample, 1 past the last and 0 for an empty profile. An exact hit gives the same
    // index twice.
    EXPECT_EQ(profile.FindDepthBracket(10, lo, hi), 3);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 1);
    EXPECT_EQ(profile.FindDepthBracket(0, lo, hi), 3);
    EXPECT_EQ(lo, hi);
    EXPECT_EQ(profile.FindDepthBracket(12, lo, hi), 3);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 2);
    EXPECT_EQ(profile.FindDepthBracket(-1, lo, hi), 2);
    EXPECT_EQ(profile.FindDepthBracket(21, lo, hi), 1);
    EXPECT_EQ(lo, 2);
    CVelocityProfile empty;
    EXPECT_EQ(empty.FindDepthBracket(1, lo, hi), 0);
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(empty.GetVelocityAtDepth(1), 0.0);

    CVelocityProfileItem a = Sample(5, 1500);
    CVelocityProfileItem b = Sample(5, 1520);
    b.flags = kSvpDepthValid;
    // Both samples lie at depth 5, so a weight taken from the depth difference would divide by
    // zero; the mean of 1500 and 1520 is expected. The result keeps just the flags that both
    // samples have, and b lacks the velocity flag.
    CVelocityProfileItem mid(a, b, 5, true);
    EXPECT_EQ(mid.velocity, 1510);
    EXPECT_EQ(mid.flags, kSvpDepthValid);
}

TEST(VelocityProfile, StatisticsAndUpcast)
{
    CVelocityProfile profile;
    profile.Items() = {Sample(0, 1500), Sample(10, 1510), Sample(5, 1490)};
    EXPECT_EQ(profile.GetStatistic(SvpVelocity, kSvpStatMin), 1490);
    EXPECT_EQ(profile.GetStatistic(SvpVelocity, kSvpStatMax), 1510);
    EXPECT_EQ(profile.GetStatistic(SvpVelocity, kSvpStatMean), 1500);
    // The depths average (0 + 10 + 5) / 3 = 5, which is also the answer for statistic code 9. The
    // unknown column 3 in the next check gives 0.
    EXPECT_EQ(profile.GetStatistic(SvpDepth, 9), 5);
    EXPECT_EQ(profile.GetStatistic(3, kSvpStatMean), 0);
    EXPECT_TRUE(profile.HasUpcast());
    EXPECT_EQ(profile.IndexOfMaxDepth(), 1);

    CVelocityProfile byPressure;
    // Pressures differ but the depths are all 0, so there is no deepest sample: the index is -1
    // and no upcast is reported.
    byPressure.Items() = {Sample(0, 1500, 1), Sample(0, 1500, 3)};
    EXPECT_EQ(byPressure.IndexOfMaxDepth(), -1);
    EXPECT_FALSE(byPressure.HasUpcast());
}

TEST(VelocityProfile, ProcessingOfACast)
{
    // The turning point at depth 10 belongs to both halves, which is why 10 ends the downcast and
    // starts the upcast.
    CVelocityProfile cast = Profile({0, 5, 10, 5, 0});
    CVelocityProfile down = cast;
    down.SplitCast(true);
    EXPECT_EQ(Depths(down), (std::vector<double>{0, 5, 10}));
    CVelocityProfile up = cast;
    up.SplitCast(false);
    EXPECT_EQ(Depths(up), (std::vector<double>{10, 5, 0}));

    // With neither depth nor pressure above 0 there is no turning point, and the split leaves no
    // items.
    CVelocityProfile zeros = Profile({0, 0});
    zeros.SplitCast(true);
    EXPECT_TRUE(zeros.Items().empty());

    CVelocityProfile pressures;
    // Without depths the split goes by pressure. The peak of 3 is at index 1, so down keeps 1 and
    // 3 while up keeps 3 and 2.
    pressures.Items() = {Sample(0, 1500, 1), Sample(0, 1500, 3), Sample(0, 1500, 2)};
    CVelocityProfile pd = pressures;
    pd.SplitCast(true);
    ASSERT_EQ(pd.Items().size(), 2u);
    EXPECT_EQ(pd.Items()[1].pressure, 3);
    pressures.SplitCast(false);
    ASSERT_EQ(pressures.Items().size(), 2u);
    EXPECT_EQ(pressures.Items()[0].pressure, 3);

    // The last 2 does not touch the other two, so comparing neighbours alone would leave {1, 2, 3,
    // 2}.
    CVelocityProfile dup = Profile({1, 2, 2, 3, 2});
    dup.RemoveDuplicates(SvpDepth);
    EXPECT_EQ(Depths(dup), (std::vector<double>{1, 2, 3}));

    CVelocityProfile filtered;
    // 1199 and the depth of -0.1 drop out, while 1200 and depth 0 stay, so both lower limits are
    // inclusive. The survivors come back in depth order.
    filtered.Items() = {Sample(5, 1199), Sample(-0.1, 1500), Sample(3, 1500), Sample(0, 1200)};
    EXPECT_EQ(filtered.FilterAndSortByDepth(1.0, true), 2);
    EXPECT_EQ(Depths(filtered), (std::vector<double>{0, 3}));

    // Feet: 1500 ft/s is implausible, 4921 ft/s (1500 m/s) is fine.
    CVelocityProfile feet;
    feet.Items() = {Sample(1, 1500), Sample(2, 4921)};
    // The factor turns the stored values into m/s: 1500 * 0.3048 is about 457, and 4921 * 0.3048
    // is about 1500.
    feet.MarkValidity(0.3048);
    EXPECT_EQ(feet.Items()[0].flags, kSvpDepthValid);
    EXPECT_EQ(feet.Items()[1].flags, kSvpDepthValid | kSvpVelocityValid);
}

TEST(VelocityProfile, ResampleRepeatsEndValuesOutsideTheProfile)
{
    CVelocityProfile profile;
    // The deeper sample comes first on purpose: resampling has to cope with unsorted items. At
    // depth 5 the result is 1500 + 20 * 3 / 6 = 1510.
    profile.Items() = {Sample(8, 1520), Sample(2, 1500)};
    profile.name = "x";
    CVelocityProfile out;
    profile.Resample(out, 0, 10, 2.5);
    EXPECT_EQ(out.name, "x");
    EXPECT_EQ(Depths(out), (std::vector<double>{0, 2.5, 5, 7.5, 10}));
    EXPECT_EQ(out.Items()[0].velocity, 1500);
    EXPECT_DOUBLE_EQ(out.Items()[2].velocity, 1510);
    EXPECT_EQ(out.Items()[4].velocity, 1520);
    // A step that does not divide the range never makes more than ceil + 1 samples.
    profile.Resample(out, 0, 1, 0.3);
    // 0, 0.3, 0.6 and 0.9 lie inside the range, and 1.2 is past its end.
    EXPECT_EQ(out.Items().size(), 4u);
    // A depth from a damaged file must not ask for billions of samples.
    profile.Resample(out, 0, 1e300, 1.0);
    // out still held four samples from the call before, so a refused request has to clear them,
    // while the name is copied all the same.
    EXPECT_TRUE(out.Items().empty());
    EXPECT_EQ(out.name, "x");
}

TEST(VelocityProfile, AnalyzerNeedsMoreThan80PercentInRange)
{
    CVelocityProfile profile;
    for (int i = 0; i < 10; ++i) {
        CVelocityProfileItem item = Sample(i + 1, 1500);
        // Exactly 8 of 10 values in range must fail and 9 of 10 must pass, which pins the limit as
        // strictly more than 80 %.
        item.salinity = i < 8 ? 35.0 : 400.0;  // 80 % inside
        item.density = i < 9 ? 1025.0 : 10.0;  // 90 % inside
        profile.Items().push_back(item);
    }
    const SvpAnalysisResult r = CVelocityProfileAnalyzer(&profile, 1.0).Analyze();
    EXPECT_TRUE(r.hasItems);
    EXPECT_TRUE(r.velocity);
    EXPECT_TRUE(r.depth);
    EXPECT_FALSE(r.temperature);  // all 0
    EXPECT_FALSE(r.salinity);
    EXPECT_TRUE(r.density);
    CVelocityProfile empty;
    EXPECT_FALSE(CVelocityProfileAnalyzer(&empty, 1.0).Analyze().hasItems);
}

}  // namespace
