/*
 * Checks the layout of template records, current and old, and how some of their readers and
 * conversions behave. Most tests give Check a list of rows with label, offset and member. The old
 * projection angles sit in nested structs, so their rows are assembled by hand from a comparison
 * and a change function. The remaining tests call the readers directly, with images cut to an
 * exact length or with one record written over another.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/LegacyRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/PpsRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/tests/CodecCases.h"

namespace template_codecs_test {

namespace {

using namespace codec_cases;
using namespace Zel::Codecs;

TEST(TemplateCodecs, SmallHeaderRecordFields)
{
    using H = RecordHead;
    // The records in this test are small and independent of each other. Their ids do not share one
    // place: GnssHeightRecord, for example, has the object id at 4 and the system id at 12.
    Check<H>({Number("first", 0, &H::first), Number("second", 4, &H::second)});
    using U = UtcToGpsRecord;
    Check<U>({Number("gpsMinusUtc", 0, &U::gpsMinusUtc)});
    using W = SettingsTextRecord;
    Check<W>({Number("blobObjectId", 0, &W::blobObjectId)});
    using S = SummaryRecord;
    Check<S>({Number("objectCount", 0, &S::objectCount), Number("relayCount", 4, &S::relayCount),
              Number("networkNodeCount", 8, &S::networkNodeCount), Number("datumCount", 12, &S::datumCount),
              Number("offsetConvention", 16, &S::offsetConvention), Number("angleUnit", 24, &S::angleUnit)});
    using IC = IdCountersRecord;
    Check<IC>({Number("objects", 0, &IC::objects), Number("nodes", 4, &IC::nodes),
               Number("observations", 8, &IC::observations), Number("systems", 12, &IC::systems),
               Number("stations", 16, &IC::stations)});
    using NC = NumberCountersRecord;
    Check<NC>({Number("streamers", 0, &NC::streamers), Number("gunArrays", 4, &NC::gunArrays),
               Number("towedBuoys", 8, &NC::towedBuoys)});
    using SR = SatelliteRecord;
    Check<SR>({Number("constellation", 0, &SR::constellation), Number("number", 4, &SR::number)});
    using G = GnssHeightRecord;
    // The node name has 82 - 24 = 58 bytes before the source text begins.
    Check<G>({Number("objectId", 4, &G::objectId), Number("nodeId", 8, &G::nodeId),
              Number("systemId", 12, &G::systemId), Number("antennaHeight", 16, &G::antennaHeight),
              Text("nodeName", 24, G::kNodeNameCapacity, &G::nodeName),
              Text("source", 82, G::kSourceCapacity, &G::source)});
    using M = MagneticVariationRecord;
    // An angle has 16 bytes here, as latitude at 8, longitude at 24 and easting at 40 show.
    Check<M>({Number("point", 0, &M::point), AngleField("latitude", 8, &M::latitude),
              AngleField("longitude", 24, &M::longitude), Number("easting", 40, &M::easting),
              Number("northing", 48, &M::northing), Number("variation", 56, &M::variation),
              Number("secularChange", 60, &M::secularChange)});
    using MG = MagneticVariationGrid;
    // The first scalar row is at 12 because the date, appended below, lies in front of it from
    // offset 0.
    std::vector<Field<MG>> grid{Number("pointCount", 12, &MG::pointCount),
                                Number("coordinateKind", 16, &MG::coordinateKind),
                                Text("source", 20, MG::kSourceCapacity, &MG::source)};
    Append(grid, Elements("date", 0, &MG::date));
    Check<MG>(grid);
    using I = InstrumentCorrectionRecord;
    Check<I>({Number("node", 4, &I::node), Number("systemId", 8, &I::systemId),
              Number("correction", 16, &I::correction),
              Text("description", 24, I::kDescriptionCapacity, &I::description)});
    using L = ObservationLinksRecord;
    // The links are a system id followed by an array from 4 on, so the rows need a vector that
    // Append can extend.
    std::vector<Field<L>> links{Number("systemId", 0, &L::systemId)};
    Append(links, Elements("observations", 4, &L::observations));
    Check<L>(links);
}

TEST(TemplateCodecs, SystemAndPpsRecordFields)
{
    using R = RawDataRecord;
    Check<R>({Number("created", 0, &R::created), Number("systemId", 4, &R::systemId)});
    using E = PpsEventRecord;
    Check<E>({Number("word0", 0, &E::word0), Number("timeKind", 4, &E::timeKind)});
}

TEST(TemplateCodecs, LegacyRecordFields)
{
    using D = DatumShiftOldRecord;
    // The old record keeps its flags in one field at 68. The split form starts at the same offset
    // but spreads them over three fields, at 68, 72 and 76.
    Check<D>({Number("flags", 68, &D::flags)});
    using F = DatumShiftSplitFlags;
    Check<F>({Number("flag", 68, &F::flag), Number("low", 72, &F::low), Number("high", 76, &F::high)});
    using C = ConvertedProjectionAngles;
    // The converted angles are eight bytes apart, against 16 in the old record, where an angle is
    // stored in four parts.
    Check<C>({Number("first", 0, &C::first), Number("second", 8, &C::second)});
    using S = SystemRecord512;
    // The rows go by offset, not by order in the list: marker at 412 lies between the arrays text
    // and values, and filterSource at 432 behind values. That leaves values 16 bytes, from 416 to
    // 432.
    std::vector<Field<S>> rows{Number("marker", 412, &S::marker), Number("filterSource", 432, &S::filterSource)};
    // The text is checked through Elements like the other arrays, so its row needs no capacity. It
    // starts at 148, which also limits body to 148 bytes.
    Append(rows, Elements("body", 0, &S::body));
    Append(rows, Elements("text", 148, &S::text));
    Append(rows, Elements("values", 416, &S::values));
    Check<S>(rows);
}

// The two angles of the old record 19 lie at 0 and 16, each as degrees, minutes,
// whole seconds and the hemisphere letter.
TEST(TemplateCodecs, OldProjectionAngles)
{
    using P = ProjectionAnglesOldRecord;
    // The rows are written out because a pointer to member of the record cannot reach a field
    // inside its nested angle. A row consists of a label, the offset, the width in bytes, a
    // comparison of the member with the image, and a function that changes the member.
    std::vector<Field<P>> rows;
    for (std::size_t at : {0u, 16u}) {
        const std::string name = at == 0 ? "first." : "second.";
        // Picks the angle for the change functions. It needs a record that is not const, so the
        // comparisons make the same choice themselves. The lambdas capture by value because the
        // rows outlive this pass of the loop.
        auto get = [at](P& p) -> WholeSecondsAngle& { return at == 0 ? p.first : p.second; };
        // Inverting all bits gives a different value whatever was there before, for example 0
        // becomes -1 and 52 becomes -53.
        rows.push_back({name + "degrees", at, 4,
                        [at](const P& p, Zel::le::ConstBytes b) {
                            return (at == 0 ? p.first : p.second).degrees == Zel::le::I32(b, at);
                        },
                        [get](P& p) { get(p).degrees = ~get(p).degrees; }});
        rows.push_back({name + "minutes", at + 4, 4,
                        [at](const P& p, Zel::le::ConstBytes b) {
                            return (at == 0 ? p.first : p.second).minutes == Zel::le::I32(b, at + 4);
                        },
                        [get](P& p) { get(p).minutes = ~get(p).minutes; }});
        rows.push_back({name + "seconds", at + 8, 4,
                        [at](const P& p, Zel::le::ConstBytes b) {
                            return (at == 0 ? p.first : p.second).seconds == Zel::le::I32(b, at + 8);
                        },
                        [get](P& p) { get(p).seconds = ~get(p).seconds; }});
        // The letter is a single byte, at 12 for the first angle and 28 for the second. The
        // operator ~ widens it to int, hence the cast back: N, 0x4E, becomes 0xB1.
        rows.push_back({name + "hemisphere", at + 12, 1,
                        [at](const P& p, Zel::le::ConstBytes b) {
                            return (at == 0 ? p.first : p.second).hemisphere == Zel::le::U8(b, at + 12);
                        },
                        [get](P& p) { get(p).hemisphere = static_cast<std::uint8_t>(~get(p).hemisphere); }});
    }
    Check<P>(rows);

    // The expected values follow from degrees + minutes / 60 + seconds / 3600, so 4, 15, 36 gives
    // 4 + 0.25 + 0.01 = 4.26. The lower-case s checks that the letter's case does not matter for
    // south.
    struct Case {
        WholeSecondsAngle angle;
        double degrees;
    } const cases[] = {
        {{52, 30, 0, 'N'}, 52.5}, {{52, 30, 0, 'S'}, -52.5}, {{52, 30, 0, 's'}, -52.5},
        {{4, 15, 36, 'E'}, 4.26}, {{4, 15, 36, 'W'}, 4.26},  // only a southern letter turns the sign
    };
    // The tolerance is needed because a value such as 4.26 has no exact binary form.
    for (const Case& c : cases)
        EXPECT_NEAR(c.angle.Degrees(), c.degrees, 1e-12) << c.angle.hemisphere;
    // The last field ends with byte 28, yet 31 bytes are refused, so the reader asks for more than
    // the bytes its fields occupy.
    EXPECT_THROW(P::Read(std::vector<std::uint8_t>(31)), std::out_of_range);
}

// The readers of one field take it from a record cut short behind the field.
TEST(TemplateCodecs, SingleFieldReadersNeedOnlyTheirField)
{
    // The two words hold different numbers, so a reader that took the wrong one would return 5
    // instead of 17 or the reverse.
    std::vector<std::uint8_t> b(8, 0);
    Zel::le::SetI32(b, 0, 5);
    Zel::le::SetI32(b, 4, 17);
    // Four bytes are enough for the first word. The three readers after it take the second word,
    // at 4, and get exactly the eight bytes they need.
    EXPECT_EQ(RecordHead::ReadFirst(std::span(b).first(4)), 5);
    EXPECT_EQ(ObservationDefinitionRecord::ReadId(b), 17);
    EXPECT_EQ(PpsOptionsRecord::ReadSystemId(b), 17);
    EXPECT_EQ(PpsAdapterLinkRecord::ReadAdapterId(b), 17);
    // The word at 4 needs bytes 4 to 7. With seven bytes the last is absent, and the reader throws
    // instead of returning a partial number.
    EXPECT_THROW(ObservationDefinitionRecord::ReadId(std::span(b).first(7)), std::out_of_range);
}

// The flag split of the old record 14 is stored where the converter has always
// put it, from byte 68 of the new record 206. The current record 206 holds its
// second and third rotation there, so a converted record reads those rotations
// from the split flags.
TEST(TemplateCodecs, SplitDatumShiftFlagsLieOverTheCurrentRotations)
{
    using Zel::geo2::codecs::DatumShiftRecord;
    DatumShiftRecord shift;
    // Three different values make it possible to tell which rotation was overwritten.
    shift.rotation = {1.0, 2.0, 3.0};
    auto image = shift.ToImage();
    // The flags are written into the finished image of the shift, so they replace what ToImage put
    // at 68 and beyond. In 0x0305 the lowest bit is 1, the low byte 5 without that bit gives 2,
    // and the byte above is 3, which are the values expected below.
    DatumShiftSplitFlags::Split(0x0305u).WriteTo(image);
    const DatumShiftSplitFlags split = DatumShiftSplitFlags::Read(image);
    EXPECT_EQ(split.flag, 1);
    EXPECT_EQ(split.low, 2);
    EXPECT_EQ(split.high, 3);
    const DatumShiftRecord read = DatumShiftRecord::Read(image);
    // The first rotation lies in front of byte 68 and has to survive unchanged.
    EXPECT_EQ(read.rotation[0], 1.0);
    // The comparisons are exact on purpose, as a small integer written over part of a
    // floating-point number may alter its value only slightly.
    EXPECT_NE(read.rotation[1], 2.0);
    EXPECT_NE(read.rotation[2], 3.0);
}

}  // namespace

}  // namespace template_codecs_test
