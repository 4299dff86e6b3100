/*
 * Checks the geodetic code tables, the reversal of datum shifts, height model entries and a time
 * window test. The first shift tests build 88-byte records by offset and compare single fields
 * after reversal; the last two go through the record codec and compare transformed points. Point
 * checks apply the original shift or use a known shifted point, then apply the reversed record
 * forward, so a reversal is judged by where points end up and not only by signs. Expected numbers
 * come from PROJ, from a closed formula or from literals.
 */
#include "database/codesets/GeodeticCodes.h"

#include <gtest/gtest.h>

#include "database/tests/RawFields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HelmertParameters.h"
#include "tamsora/HelmertApply.h"
#include "database/codesets/Conversions.h"

namespace {

using rawfields::Get;
using rawfields::Put;

// The datum shift record (88 bytes) and the accumulator (40 bytes) as stored.
namespace DatumShiftRecord {
constexpr std::size_t kSize = 88;
// Translation and rotation are three doubles each, so they run from 32 to 56 and from 56 to 80,
// and the scale fills the last eight of the 88 bytes.
constexpr std::size_t OffFromId = 0, OffToId = 4, OffConvention = 8, OffRotationUnit = 12, OffMethod = 24,
                      OffTranslation = 32, OffRotation = 56, OffScale = 80;
}  // namespace DatumShiftRecord
namespace ShiftAccumulatorRecord {
constexpr std::size_t kSize = 40;
// Three doubles from offset 16 end exactly at 40, the size of the accumulator.
constexpr std::size_t OffFromId = 0, OffMode = 8, OffValues = 16;
}  // namespace ShiftAccumulatorRecord

using ShiftRecord = std::array<std::uint8_t, DatumShiftRecord::kSize>;

// Builds a shift from datum 1 to datum 2. Fields not set here are zero, which makes comparisons of
// whole records meaningful.
ShiftRecord Shift(std::int32_t method, std::array<double, 3> t, std::array<double, 3> r, double scale,
                  std::int32_t convention = 0, std::int32_t unit = 0)
{
    using namespace DatumShiftRecord;
    ShiftRecord s{};
    Put<std::int32_t>(s.data(), OffFromId, 1);
    Put<std::int32_t>(s.data(), OffToId, 2);
    Put(s.data(), OffConvention, convention);
    Put(s.data(), OffRotationUnit, unit);
    // A marker in a field that reversal has no business with; a test below checks that it
    // survives.
    Put<std::int32_t>(s.data(), 16, 0x11223344);
    Put(s.data(), OffMethod, method);
    for (std::size_t i = 0; i < 3; ++i) {
        Put(s.data(), OffTranslation + 8 * i, t[i]);
        Put(s.data(), OffRotation + 8 * i, r[i]);
    }
    Put(s.data(), OffScale, scale);
    return s;
}

double T(const ShiftRecord& s, int i) { return Get<double>(s.data(), DatumShiftRecord::OffTranslation + 8 * i); }
double R(const ShiftRecord& s, int i) { return Get<double>(s.data(), DatumShiftRecord::OffRotation + 8 * i); }
double S(const ShiftRecord& s) { return Get<double>(s.data(), DatumShiftRecord::OffScale); }

// Small-angle Helmert transform, position-vector rotations in arc seconds, scale in ppm.
std::array<double, 3> Helmert(const ShiftRecord& s, const std::array<double, 3>& p)
{
    // One arc second is about 4.848e-6 radians, and the rotations must be in radians before they
    // can serve as matrix elements.
    const double k = 3.14159265358979323846 / 180.0 / 3600.0;
    const double rx = R(s, 0) * k, ry = R(s, 1) * k, rz = R(s, 2) * k;
    const double m = 1.0 + S(s) * 1e-6;
    // The scale multiplies the rotated point but not the translation. With 3.2 ppm, m is
    // 1.0000032. Changing the signs of the rotation terms would turn this into the
    // coordinate-frame convention.
    return {T(s, 0) + m * (p[0] - rz * p[1] + ry * p[2]), T(s, 1) + m * (rz * p[0] + p[1] - rx * p[2]),
            T(s, 2) + m * (-ry * p[0] + rx * p[1] + p[2])};
}

}  // namespace

TEST(GeodeticCodes, Names)
{
    EXPECT_EQ(GetCoordinateTypeName(3), "Undefined");
    EXPECT_EQ(GetCoordinateTypeShortName(3), "???");
    EXPECT_EQ(GetCoordinateTypeShortName(3, true), "???");
    EXPECT_EQ(GetCoordinateTypeName(2, true), "ECEF X,Y,Z");
    EXPECT_EQ(GetCoordinateTypeShortName(9, true), "PROJ");
    EXPECT_EQ(GetDatumRefName(0), "Survey");
    EXPECT_EQ(GetDatumRefName(0, true), "SURVEY");
    EXPECT_EQ(GetDatumRefName(-2, true), "WGS84");
    // Datum numbers are shown counting from one, so 5 gives Datum6, while heights below show the
    // number unchanged.
    EXPECT_EQ(GetDatumRefName(5), "Datum6");
    EXPECT_EQ(GetDatumRefName(5, true), "DATUM6");
    EXPECT_EQ(GetHeightRefName(4), "Height4");
    EXPECT_EQ(GetHeightRefName(9, true), "SETUP");
    EXPECT_EQ(GetFilterTypeName(2), "Gate Filter");
    EXPECT_EQ(GetFilterTypeName(3), "Undefined");
    for (std::int32_t id : {0, 1, 2, -1, -2, -3, -9, 7})
        EXPECT_FALSE(GetTideStrategyName(id).empty()) << id;
    EXPECT_EQ(GetTideStrategyName(1), "Tide Gauge");
    // An unlisted strategy gets the same name for either sign, whereas 1 and -1 are separate
    // entries.
    EXPECT_EQ(GetTideStrategyName(5), GetTideStrategyName(-5));
    // The range includes negative codes, since a name is expected for each of them and not an
    // empty text.
    for (std::int32_t code = -2; code <= 13; ++code)
        EXPECT_FALSE(GetResourceCodeName(code).empty()) << code;
    EXPECT_EQ(GetResourceCodeName(1), GetTideStrategyName(-1));
}

TEST(GeodeticCodes, ReverseTranslationOnlyShiftTwiceRestores)
{
    const ShiftRecord original = Shift(1, {1, 2, 3}, {0, 0, 0}, 0);
    ShiftRecord s = original;
    std::int32_t ids[2] = {0, 0};
    // Reversal also exchanges the two datum ids in the record and hands the new pair back through
    // ids.
    ReverseDatumShift(s, ids);
    EXPECT_EQ(T(s, 0), -1.0);
    EXPECT_EQ(T(s, 1), -2.0);
    EXPECT_EQ(T(s, 2), -3.0);
    EXPECT_EQ(S(s), 0.0);
    EXPECT_FALSE(std::signbit(S(s)) && S(s) != 0.0);
    EXPECT_EQ(Get<std::int32_t>(s.data(), 0), 2);
    EXPECT_EQ(Get<std::int32_t>(s.data(), 4), 1);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(Get<std::int32_t>(s.data(), 16), 0x11223344);  // untouched
    ReverseDatumShift(s, ids);
    // This compares all 88 bytes, so ids, marker and zeros must return bit for bit. A zero left as
    // -0.0 would fail here although it is numerically equal.
    EXPECT_EQ(s, original);
}

TEST(GeodeticCodes, AccumulatorModes)
{
    using namespace ShiftAccumulatorRecord;
    ShiftRecord first = Shift(2, {10, 20, 30}, {1, 0, 0}, 2);
    ShiftRecord second = Shift(2, {1, 1, 1}, {0, 0, 0}, 0);
    std::array<std::uint8_t, kSize> acc{};
    Put<std::int32_t>(acc.data(), OffMode, 1);
    Put(acc.data(), OffValues, 0.5);
    ReverseDatumShiftPair(first, acc, second, nullptr);
    // The forward translation is added before the first record is reversed: 0.5 + 10 = 10.5.
    // Adding it afterwards would give -9.5.
    EXPECT_EQ(Get<double>(acc.data(), OffValues), 10.5);
    EXPECT_EQ(Get<double>(acc.data(), OffValues + 16), 30.0);
    EXPECT_EQ(T(first, 0), -10.0);
    EXPECT_EQ(S(first), -2.0);
    EXPECT_EQ(R(first, 0), -1.0);
    EXPECT_EQ(T(second, 2), -1.0);
    // The first shift ran from 1 to 2 and now runs from 2 to 1, and its new source id appears in
    // the accumulator and in the second record.
    EXPECT_EQ(Get<std::int32_t>(acc.data(), OffFromId), 2);
    EXPECT_EQ(Get<std::int32_t>(second.data(), 0), 2);

    // Mode 0 clears the accumulator; an unknown mode leaves the parameters alone.
    Put<std::int32_t>(acc.data(), OffMode, 0);
    // The second record is reversed even without a first one, so its translation goes from -1 back
    // to 1.
    ReverseDatumShiftPair({}, acc, second, nullptr);
    EXPECT_EQ(Get<double>(acc.data(), OffValues), 0.0);
    EXPECT_EQ(Get<std::int32_t>(second.data(), 0), 0);  // no first record: ids 0 and 0
    EXPECT_EQ(T(second, 2), 1.0);
    Put<std::int32_t>(acc.data(), OffMode, 5);
    ReverseDatumShiftPair({}, acc, second, nullptr);
    // Another reversal would have made this -1; the mode 5 prevents it.
    EXPECT_EQ(T(second, 2), 1.0);
}

TEST(GeodeticCodes, SmallValuesSnapToZero)
{
    // A translation of 5e-7 and a rotation and scale of 1e-10 count as noise. They come back as
    // zero, not as tiny negated values.
    ShiftRecord s = Shift(1, {0.0000005, 2, 3}, {1e-10, 0, 0}, 1e-10);
    ReverseDatumShift(s, nullptr);
    EXPECT_EQ(T(s, 0), 0.0);
    EXPECT_EQ(R(s, 0), 0.0);
    EXPECT_EQ(S(s), 0.0);
}

// Forward values from PROJ:
//   echo "3900000 300000 5000000 0" | cct -d 6 +proj=helmert +x=100 +y=-50 +z=25
//        +rx=1.5 +ry=-2 +rz=0.8 +s=3.2 +convention=position_vector
//   -> 3900062.834920 299929.725093 5000080.997257
// The reversed small-angle parameters must bring the point back.
TEST(GeodeticCodes, ReversedSevenParametersUndoTheShift)
{
    const std::array<double, 3> p0 = {3900000.0, 300000.0, 5000000.0};
    const std::array<double, 3> p1 = {3900062.834920, 299929.725093, 5000080.997257};
    ShiftRecord s = Shift(-1, {100, -50, 25}, {1.5, -2, 0.8}, 3.2);
    // Comparing the local transform with PROJ first means that a later mismatch points to the
    // reversal and not to the test's own formula.
    const auto forward = Helmert(s, p0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(forward[i], p1[i], 1e-5) << i;

    ReverseDatumShift(s, nullptr);
    // This method simply negates the angles. That is not an exact inverse of a rotation, which is
    // why the way back is allowed 2e-3 while the forward check uses 1e-5.
    EXPECT_EQ(R(s, 0), -1.5);
    const auto back = Helmert(s, p1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], p0[i], 2e-3) << i;

    // Microradians with the opposite sign convention reverse to the same translations.
    const double k = 1e6 * 3.14159265358979323846 / 180.0 / 3600.0;
    // This is the same physical shift as the plain record: k is about 4.848 microradians per arc
    // second, and the opposite convention flips the angles. Only translations and scale are
    // compared, because the two records express their rotations differently.
    ShiftRecord micro = Shift(-1, {100, -50, 25}, {-1.5 * k, 2 * k, -0.8 * k}, 3.2, 1, 1);
    ReverseDatumShift(micro, nullptr);
    ShiftRecord plain = Shift(-1, {100, -50, 25}, {1.5, -2, 0.8}, 3.2);
    ReverseDatumShift(plain, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(T(micro, i), T(plain, i), 1e-9) << i;
    EXPECT_NEAR(S(micro), S(plain), 1e-12);
}

// The full rotation-matrix method gives the exact inverse translation -m R t
// and scale (1 / (1 + s) - 1) in ppm.
TEST(GeodeticCodes, FullMatrixMethod)
{
    ShiftRecord s = Shift(3, {100, -50, 25}, {0, 0, 0}, 3.2);
    ReverseDatumShift(s, nullptr);
    // Without rotation the matrix is the identity, leaving only the scale to invert. The result is
    // about -3.19998976 ppm, and the tolerance of 1e-9 is tight enough to tell it from a plain
    // -3.2.
    const double m = 1.0 / (1.0 + 3.2e-6);
    EXPECT_NEAR(T(s, 0), -m * 100.0, 1e-9);
    EXPECT_NEAR(T(s, 1), m * 50.0, 1e-9);
    EXPECT_NEAR(S(s), (m - 1.0) * 1e6, 1e-9);
    // Translations alone then undo: p = (p1 - t) / (1 + s) = m p1 + t'.
    const std::array<double, 3> p1 = {3900100.0, 299950.0, 5000025.0};
    EXPECT_NEAR(p1[0] * (1.0 + S(s) * 1e-6) + T(s, 0), (p1[0] - 100.0) * m, 1e-6);
}

TEST(GeodeticCodes, HeightModelEntries)
{
    std::array<std::uint8_t, 576> r{};
    // Filling the record with 0x77 first exposes bytes that initialisation does not write; the
    // last byte, 575, must become zero too.
    r.fill(0x77);
    InitHeightModelEntry(r, 3, PackModelCodes(0, 0), 1.5, 2.5);
    // A packed code of zero is replaced by 1000. The 1.5 passed in is not kept in this case, as
    // the field at 552 is 0, while the 2.5 is stored at 560.
    EXPECT_EQ(Get<std::int32_t>(r.data(), 280), 1000);
    EXPECT_EQ(Get<double>(r.data(), 552), 0.0);
    EXPECT_EQ(Get<double>(r.data(), 560), 2.5);
    EXPECT_EQ(Get<std::int32_t>(r.data(), 4), 3);
    EXPECT_EQ(r[575], 0);
    // The kind depends on the id asked about as well as on the entry: the same record gives 4 for
    // 204 and 0 for 13.
    EXPECT_EQ(GetHeightModelKind(r, 204), 4);
    EXPECT_EQ(GetHeightModelKind(r, 13), 0);

    InitHeightModelEntry(r, 3, -5, 0.0, 0.0);
    EXPECT_EQ(Get<std::int32_t>(r.data(), 276), 2);  // |3 + -5|

    InitHeightModelEntry(r, 3, PackModelCodes(5, 1200), 0.0, 0.0);
    EXPECT_EQ(Get<std::int32_t>(r.data(), 8), 5);
    EXPECT_EQ(Get<std::int32_t>(r.data(), 280), 1200);
    // With the codes 5 and 1200 the -2 replaces the 3 at offset 4. With 1 and 1200 further down,
    // the 3 stays there and the -2 goes to offset 276.
    EXPECT_EQ(Get<std::int32_t>(r.data(), 4), -2);
    EXPECT_EQ(GetHeightModelKind(r, 204), 5);
    EXPECT_EQ(GetHeightModelKind(r, 1), 2);

    InitHeightModelEntry(r, 3, PackModelCodes(1, 1200), 0.0, 0.0);
    EXPECT_EQ(Get<std::int32_t>(r.data(), 4), 3);
    EXPECT_EQ(Get<std::int32_t>(r.data(), 276), -2);

    // Dropping the second code changes the answers: 204 falls from kind 5 to 0.
    InitHeightModelEntry(r, 3, PackModelCodes(5, 0), 0.0, 0.0);
    EXPECT_EQ(GetHeightModelKind(r, 204), 0);
    EXPECT_EQ(GetHeightModelKind(r, 2), 1);
}

TEST(GeodeticCodes, ValueOrZeroAndTimeWindow)
{
    const std::int32_t none = -1, five = 5;
    // A stored -1 means no value and reads as 0, just like a null pointer.
    EXPECT_EQ(ValueOrZero(&none), 0);
    EXPECT_EQ(ValueOrZero(&five), 5);
    EXPECT_EQ(ValueOrZero(nullptr), 0);

    std::array<std::uint8_t, 72> w{};
    // Each time is a day number with the seconds eight bytes after it. The window starts at offset
    // 16 and ends at 32, and the time under test is at 56.
    auto set = [&](std::size_t o, std::int32_t day, double s) {
        Put(w.data(), o, day);
        Put(w.data(), o + 8, s);
    };
    set(16, 60000, 100.0);
    set(32, 60001, 0.0);
    set(56, 60000, 100.0);
    EXPECT_FALSE(IsTimeWithinWindow(w));  // equal to the first
    set(56, 60000, 100.5);
    EXPECT_TRUE(IsTimeWithinWindow(w));
    set(56, 60001, 0.0);
    // Both ends are excluded: 100.0 equals the start and 60001 with 0 seconds equals the end,
    // while 100.5 lies between them.
    EXPECT_FALSE(IsTimeWithinWindow(w));
    set(32, 0, 0.0);
    set(56, 60000, 200.0);
    // An end with day 0 does not mean an open window; nothing after the start is accepted.
    EXPECT_FALSE(IsTimeWithinWindow(w));
}

// The exact rotation matrix reversed: the reversed record, applied forward, brings every point
// back, for rotations from 1" to 30" in either convention and unit (the negated angles miss by
// 0.24 mm at 1", 6.1 mm at 5" and 220 mm at 30" on all three axes). A shift whose negated angles
// are within 0.1 mm of the exact ones keeps them, as EPSG:1314 reversed (0.036 mm).
TEST(GeodeticCodes, TheExactMatrixReversesExactly)
{
    namespace codecs = Zel::geo2::codecs;
    using codecs::kRotationArcSeconds, codecs::kRotationMicroradians, codecs::HelmertParameters;
    const double microradians = 1e6 * 3.14159265358979323846 / 648000.0;  // per arc-second
    const struct {
        const char* label;
        std::array<double, 3> rotation;  // arc-seconds, position vector
        std::int32_t convention, unit;
        // Tells whether the reversal is expected to keep the plainly negated angles. It also
        // selects the tolerance below.
        bool negated;
    } rows[] = {
        {"1 second", {1, 1, 1}, 0, kRotationArcSeconds, false},
        {"5 seconds, coordinate frame", {5, -5, 5}, 1, kRotationArcSeconds, false},
        {"30 seconds in microradians", {30, 30, -30}, 0, kRotationMicroradians, false},
        {"EPSG:1809", {-10.364, -20.78, 26.452}, 0, kRotationArcSeconds, false},
        {"EPSG:1314", {0.15, 0.247, 0.842}, 0, kRotationArcSeconds, true},
    };
    // One point on each axis brings out errors in single matrix columns, and the fourth mixes all
    // three coordinates at about the earth's radius.
    const std::array<std::array<double, 3>, 4> points = {
        {{6378137.0, 0, 0}, {0, 6378137.0, 0}, {0, 0, 6356752.3}, {3682000.0, 3682000.0, 3671000.0}}};
    for (const auto& r : rows) {
        codecs::DatumShiftRecord record;
        record.source = 1;
        record.target = 2;
        record.convention = r.convention;
        record.rotationUnit = r.unit;
        record.inversion = codecs::kMatrixExact;
        record.translation = {598.1, 73.7, 418.2};
        record.scalePpm = 6.7;
        // The table gives position-vector arc seconds, so each angle is converted to the form its
        // row stores. 5, -5, 5 in convention 1 becomes -5, 5, -5, and 30 arc seconds become about
        // 145.44 microradians.
        for (std::size_t i = 0; i < 3; ++i)
            record.rotation[i] = r.rotation[i] * (r.convention == 1 ? -1.0 : 1.0) *
                                 (r.unit == kRotationMicroradians ? microradians : 1.0);
        auto image = record.ToImage();
        ReverseDatumShift(image, nullptr);
        const auto reversed = codecs::DatumShiftRecord::Read(image);
        EXPECT_EQ(reversed.source, 2) << r.label;
        double worst = 0.0;
        for (const auto& p : points) {
            const auto there = TamsoraTest::HelmertShifted(HelmertParameters::From(record), p);
            // The reversed record is applied forward like any other shift, so its translation,
            // rotation and scale must be right together for the point to return.
            const auto back = TamsoraTest::HelmertShifted(HelmertParameters::From(reversed), there);
            worst = std::max(worst, std::hypot(back[0] - p[0], back[1] - p[1], back[2] - p[2]));
        }
        EXPECT_LT(worst, r.negated ? 1e-4 : 1e-8) << r.label;
        // Each angle is compared exactly. In the rows not marked as negated, all three must differ
        // from the plain negation, which proves that the exact angles were really stored.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(reversed.rotation[i] == -record.rotation[i], r.negated) << r.label << " rotation " << i;
    }
}

// The small-angle matrix reversed as PROJ reverses it (`cct -I +proj=helmert ...`: the transpose,
// 1/s): the reversed record, applied forward, is that inverse to 1e-9 m, and misses the exact
// inverse by no more than |w|²·|X| (negating all seven parameters misses by millimetres here).
TEST(GeodeticCodes, TheSmallAngleMatrixReversesAsProjDoes)
{
    namespace codecs = Zel::geo2::codecs;
    codecs::DatumShiftRecord record;
    record.source = 1;
    record.target = 2;
    record.inversion = codecs::kMatrixSmallAngle;
    record.translation = {598.1, 73.7, 418.2};
    record.rotation = {0.202, 0.045, -2.455};  // EPSG:1777
    record.scalePpm = 6.7;
    auto image = record.ToImage();
    ReverseDatumShift(image, nullptr);
    const auto forward = codecs::HelmertParameters::From(record);
    const auto reversed = codecs::HelmertParameters::From(codecs::DatumShiftRecord::Read(image));
    const auto& w = forward.rotation;
    // The squared rotation angle bounds what the small-angle matrix neglects. Here the angle is
    // about 2.46 arc seconds or 1.19e-5 radians, so at 6378137 m the bound is roughly 0.9 mm.
    const double w2 = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
    for (const std::array<double, 3> p :
         {std::array<double, 3>{4051552.9, 618595.7, 4870757.5}, {6378137.0, 0, 0}, {0, 0, 6356752.3}}) {
        // PROJ's way back: (I − W)·(X − T)/s.
        const std::array<double, 3> d = {p[0] - forward.translation[0], p[1] - forward.translation[1],
                                         p[2] - forward.translation[2]};
        // The rotation terms carry the opposite signs to the forward matrix, which is its
        // transpose. The translation is removed first and the scale divided out last.
        const std::array<double, 3> proj = {(d[0] + w[2] * d[1] - w[1] * d[2]) / forward.scale,
                                            (-w[2] * d[0] + d[1] + w[0] * d[2]) / forward.scale,
                                            (w[1] * d[0] - w[0] * d[1] + d[2]) / forward.scale};
        const auto mine = TamsoraTest::HelmertShifted(reversed, p);
        EXPECT_LT(std::hypot(mine[0] - proj[0], mine[1] - proj[1], mine[2] - proj[2]), 1e-9);
        const auto exact = TamsoraTest::HelmertShifted(forward, p, true);
        // The added 1e-9 leaves room for rounding on top of the geometric bound.
        EXPECT_LT(std::hypot(mine[0] - exact[0], mine[1] - exact[1], mine[2] - exact[2]),
                  w2 * std::hypot(p[0], p[1], p[2]) + 1e-9);
    }
}
