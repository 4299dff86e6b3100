/*
 * Checks CSection geometry and the CSurveyLine operations that build, edit, reverse and store a
 * chain of sections. A section holds two end points, their KPs and a signed radius, while the line
 * keeps flags for KP direction and scale that edits must keep in step. Tests start from Straight
 * or FourSections, apply an operation and compare coordinates, KPs and flags. The storage test
 * alters single bytes of a stored line, so its offsets follow the exact layout.
 */
#include "survey/lines/SurveyLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using ::testing::HasSubstr;

namespace {

// The radius and the other fields not set here keep the record's defaults. With both KPs left at
// 0, SetSections works out the chainage from the section lengths.
SectionRecord Straight(double x1, double y1, double x2, double y2, double kp1 = 0, double kp2 = 0)
{
    SectionRecord r;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.kp1 = kp1;
    r.kp2 = kp2;
    return r;
}

// Four sections of lengths 10, 20, 30, 40 running east, KPs 0 to 100.
CSurveyLine FourSections()
{
    CSurveyLine line;
    line.SetSections({Straight(0, 0, 10, 0, 0, 10), Straight(10, 0, 30, 0, 10, 30), Straight(30, 0, 60, 0, 30, 60),
                      Straight(60, 0, 100, 0, 60, 100)});
    return line;
}

std::vector<std::uint8_t> Store(const CSurveyLine& line)
{
    std::vector<std::uint8_t> bytes;
    Zel::ByteVectorArchive archive(bytes);
    line.serialize_to(archive);
    return bytes;
}

}  // namespace

TEST(SurveyLineTest, SectionGeometryOfStraightAndCurvedSections)
{
    CSection straight(Straight(0, 0, 0, 100, 100, 0));
    EXPECT_DOUBLE_EQ(straight.Length(), 100.0);
    EXPECT_DOUBLE_EQ(straight.ChordBearing(), 0.0);
    // The KP falls from 100 to 0 over 100 m, so the ratio is signed and comes out as -1.
    EXPECT_DOUBLE_EQ(straight.KpPerMetre(), -1.0);

    SectionRecord arc = Straight(0, 0, 100, 0);
    arc.radius = 100;
    CSection curved(arc);
    EXPECT_NEAR(curved.ChordBearing(), 90.0, 1e-12);
    // With a chord and a radius of 100, the centre lies sqrt(100² - 50²) = 86.60 from the chord,
    // leaving a sagitta of 13.40. The arc spans 60 degrees, so the bearing runs from 90 - 30 to 90
    // + 30, and the length is 104.72.
    EXPECT_NEAR(curved.Sagitta(), 100 - std::sqrt(7500.0), 1e-9);
    EXPECT_NEAR(curved.StartBearing(), 60.0, 1e-9);
    EXPECT_NEAR(curved.EndBearing(), 120.0, 1e-9);
    EXPECT_NEAR(curved.Length(), 100 * M_PI / 3, 1e-9);
    EXPECT_NEAR(curved.CentreEasting(), 50.0, 1e-9);
    EXPECT_NEAR(curved.CentreNorthing(), -std::sqrt(7500.0), 1e-9);
    EXPECT_NEAR(curved.LengthToChord(), M_PI / 3, 1e-9);

    // A negative radius bends the other way: the centre moves north of the chord and the bearings
    // swap, but the length stays positive.
    arc.radius = -100;
    CSection mirrored(arc);
    EXPECT_NEAR(mirrored.StartBearing(), 120.0, 1e-9);
    EXPECT_NEAR(mirrored.Length(), 100 * M_PI / 3, 1e-9);
    EXPECT_NEAR(mirrored.CentreNorthing(), std::sqrt(7500.0), 1e-9);

    arc.radius = 40;  // smaller than half the chord
    CSection tooTight(arc);
    // No circle of radius 40 passes through ends 100 apart, so the section is measured as a
    // straight one.
    EXPECT_EQ(tooTight.Sagitta(), 0.0);
    EXPECT_DOUBLE_EQ(tooTight.Length(), 100.0);

    // Bearings are kept in 0 to 360, so due west is 270 and not -90.
    CSection west(Straight(0, 0, -1, 0));
    EXPECT_DOUBLE_EQ(west.ChordBearing(), 270.0);
    // A section of no length would divide by zero; both ratios fall back to 1.
    CSection point;
    EXPECT_EQ(point.KpPerMetre(), 1.0);
    EXPECT_EQ(point.LengthToChord(), 1.0);
}

TEST(SurveyLineTest, AppendingPointsReplacesTheFirstPoint)
{
    CSurveyLine line;
    // A lone point is stored as one section whose KPs span 1, here 0 to 1, so the section count
    // alone does not tell a point from a segment.
    line.AppendPoint(0, 0, 0, 0, 1, 2);
    EXPECT_EQ(line.GetKind(), CSurveyLine::kPoint);
    ASSERT_EQ(line.Sections().size(), 1u);
    EXPECT_EQ(line.Sections()[0].GetRecord().kp2, 1.0);
    // The second point completes the placeholder section and adds none. From (0, 0) to (30, 40) is
    // 50 m, which becomes the end KP.
    line.AppendPoint(30, 40, 0, 0, 1, 2);
    ASSERT_EQ(line.Sections().size(), 1u);
    EXPECT_EQ(line.GetKind(), CSurveyLine::kSingle);
    EXPECT_DOUBLE_EQ(line.Sections()[0].GetRecord().kp1, 0.0);
    EXPECT_DOUBLE_EQ(line.Sections()[0].GetRecord().kp2, 50.0);
    line.AppendPoint(30, 50, 0, 0, 1, 2);
    ASSERT_EQ(line.Sections().size(), 2u);
    EXPECT_EQ(line.GetKind(), CSurveyLine::kChain);
    EXPECT_DOUBLE_EQ(line.Sections()[1].GetRecord().kp2, 60.0);
    // The flags are compared whole: once a chain forms, the first section is no longer marked as
    // last.
    EXPECT_EQ(line.Sections()[0].Flags(), CSection::kFirst);
    EXPECT_EQ(line.Sections()[1].Flags(), CSection::kLast);
    EXPECT_TRUE(line.Flags() & CSurveyLine::kUnitScale);

    CSurveyLine raised;
    // The fourth argument is the KP of the first point, so the placeholder spans 100 to 101.
    raised.AppendPoint(5, 5, 0, 100, 0, 0);
    EXPECT_EQ(raised.Sections()[0].GetRecord().kp1, 100.0);
    EXPECT_EQ(raised.Sections()[0].GetRecord().kp2, 101.0);
}

TEST(SurveyLineTest, SetSectionsKindsAndEmptyRecords)
{
    CSurveyLine line;
    // The first record has no length and is dropped before the kind is decided, which leaves a
    // single section.
    line.SetSections({Straight(0, 0, 0, 0), Straight(0, 0, 5, 0, 0, 5)});
    ASSERT_EQ(line.Sections().size(), 1u);
    EXPECT_EQ(line.GetKind(), CSurveyLine::kSingle);
    // An empty list leaves the line as it was, whereas SetSegment below clears the line when its
    // record is empty.
    line.SetSections({});
    EXPECT_EQ(line.Sections().size(), 1u);
    line.SetPoint(1, 2, 3, 0, 0);
    EXPECT_EQ(line.GetKind(), CSurveyLine::kPoint);
    line.SetSegment(Straight(0, 0, 0, 0));
    EXPECT_TRUE(line.Sections().empty());
    EXPECT_EQ(FourSections().GetKind(), CSurveyLine::kChain);
    EXPECT_DOUBLE_EQ(FourSections().GetTotalLength(), 100.0);
}

TEST(SurveyLineTest, RemovingSections)
{
    CSurveyLine line = FourSections();
    // Removing inner sections does not leave a gap: one new section joins (10, 0) to (60, 0), so
    // three remain. Without the KP shift it keeps the outer KPs 10 and 60.
    EXPECT_TRUE(line.RemoveSections(1, 2, false));
    ASSERT_EQ(line.Sections().size(), 3u);
    const SectionRecord& joined = line.Sections()[1].GetRecord();
    EXPECT_EQ(joined.x1, 10.0);
    EXPECT_EQ(joined.x2, 60.0);
    EXPECT_EQ(joined.kp1, 10.0);
    EXPECT_EQ(joined.kp2, 60.0);

    CSurveyLine same = FourSections();
    // Replacing one straight inner section by the join of its own ends gives the same section
    // back.
    EXPECT_TRUE(same.RemoveSections(1, 1, true));
    EXPECT_TRUE(same == FourSections());

    CSurveyLine cut = FourSections();
    // A count past the end is cut to the sections there are. Nothing follows the gap, so no join
    // is made and section 1 becomes the last.
    EXPECT_TRUE(cut.RemoveSections(2, 5, false));
    EXPECT_EQ(cut.Sections().size(), 2u);
    EXPECT_EQ(cut.Sections()[1].Flags() & CSection::kLast, CSection::kLast);

    CSurveyLine front = FourSections();
    EXPECT_TRUE(front.RemoveSections(0, 2, true));
    ASSERT_EQ(front.Sections().size(), 3u);
    EXPECT_EQ(front.Sections()[0].GetRecord().x1, 10.0);  // section 1 unchanged, now first
    EXPECT_EQ(front.Sections()[0].GetRecord().kp1, 0.0);  // KPs shifted back to 0
    EXPECT_EQ(front.Sections()[2].GetRecord().kp2, 90.0);

    // Shifting KPs of a joined inner section moves the later ones by the same amount.
    CSurveyLine scaled;
    scaled.SetSections({Straight(0, 0, 10, 0, 0, 10), Straight(10, 0, 20, 10, 10, 20), Straight(20, 10, 30, 10, 20, 30),
                        Straight(30, 10, 40, 10, 30, 40)});
    ASSERT_TRUE(scaled.RemoveSections(1, 2, true));
    // The join runs from (10, 0) to (30, 10), about 22.36 m. It ends at KP 32.36 instead of 30,
    // and the next section must start there.
    const double newLength = std::hypot(20.0, 10.0);
    EXPECT_NEAR(scaled.Sections()[1].GetRecord().kp2, 10.0 + newLength, 1e-9);
    EXPECT_NEAR(scaled.Sections()[2].GetRecord().kp1, 10.0 + newLength, 1e-9);

    CSurveyLine untouched = FourSections();
    // A negative index, an index past the last section and a count of zero are refused before
    // anything changes.
    EXPECT_FALSE(untouched.RemoveSections(-1, 1, false));
    EXPECT_FALSE(untouched.RemoveSections(4, 1, false));
    EXPECT_FALSE(untouched.RemoveSections(0, 0, false));
    EXPECT_TRUE(untouched == FourSections());
}

TEST(SurveyLineTest, ChainageUpdateAndKpScale)
{
    CSurveyLine line;
    line.SetSections({Straight(0, 0, 10, 0), Straight(10, 0, 30, 0)});
    EXPECT_EQ(line.Sections()[1].GetRecord().kp1, 10.0);
    EXPECT_EQ(line.Sections()[1].GetRecord().kp2, 30.0);
    EXPECT_TRUE(line.Flags() & CSurveyLine::kUnitScale);

    CSurveyLine down;
    // The flag must be cleared before SetSections, because the chainage is worked out there and
    // takes its direction from it.
    down.SetFlags(down.Flags() & ~CSurveyLine::kKpIncreasing);
    down.SetSections({Straight(0, 0, 10, 0), Straight(10, 0, 30, 0)});
    EXPECT_EQ(down.Sections()[0].GetRecord().kp2, -10.0);
    EXPECT_EQ(down.Sections()[1].GetRecord().kp2, -30.0);
    EXPECT_FALSE(down.Flags() & CSurveyLine::kKpIncreasing);

    CSurveyLine scale;
    scale.SetSections({Straight(0, 0, 1000, 0, 0, 1000.004)});
    // The true ratio is 1.000004; a difference this small is reported as exactly 1.
    EXPECT_EQ(scale.GetKpScale(), 1.0);
    scale.SetKpRange(0, 2000);
    EXPECT_DOUBLE_EQ(scale.GetKpScale(), 2.0);
    EXPECT_TRUE(scale.Flags() & CSurveyLine::kOtherScale);
    EXPECT_FALSE(scale.Flags() & CSurveyLine::kUnitScale);
    scale.SetKpRange(500, 0);
    EXPECT_DOUBLE_EQ(scale.GetKpScale(), -0.5);
    // Setting the start KP drops the scale of -0.5 and counts real metres again: 7 + 1000 = 1007.
    scale.SetStartKp(7);
    EXPECT_EQ(scale.Sections()[0].GetRecord().kp2, 1007.0);
    EXPECT_TRUE(scale.Flags() & CSurveyLine::kUnitScale);
    EXPECT_EQ(CSurveyLine().GetKpScale(), 0.0);

    // The hold flag keeps the scale flags through an update with another scale.
    CSurveyLine held = FourSections();
    held.SetFlags(held.Flags() | CSurveyLine::kHoldScale);
    // The new scale is 300 / 100 = 3, which would replace the unit flag if the hold flag were not
    // set.
    held.SetKpRange(0, 300);
    EXPECT_TRUE(held.Flags() & CSurveyLine::kUnitScale);
    EXPECT_TRUE(held.Flags() & CSurveyLine::kHoldScale);
}

TEST(SurveyLineTest, ReverseTwiceRestoresTheLine)
{
    CSurveyLine line;
    line.SetSections({Straight(0, 0, 10, 0, 0, 10), Straight(10, 0, 30, 0, 10, 30), Straight(30, 0, 60, 0, 30, 60)});
    const CSurveyLine original = line;
    // Section order and end points are swapped and the KPs stay with their points, so the line now
    // starts at KP 60 and counts down.
    line.Reverse(false);
    EXPECT_TRUE(line.Flags() & CSurveyLine::kReversed);
    EXPECT_EQ(line.Sections()[0].GetRecord().x1, 60.0);
    EXPECT_EQ(line.Sections()[0].GetRecord().x2, 30.0);
    EXPECT_EQ(line.Sections()[0].GetRecord().kp1, 60.0);
    EXPECT_EQ(line.Sections()[2].GetRecord().x2, 0.0);
    EXPECT_FALSE(line.Flags() & CSurveyLine::kKpIncreasing);
    // First and last marks go by position after the reversal, not with the section that held them
    // before.
    EXPECT_EQ(line.Sections()[0].Flags(), CSection::kFirst);
    line.Reverse(false);
    EXPECT_TRUE(line == original);

    CSurveyLine point;
    point.SetPoint(1, 1, 0, 0, 0);
    const CSurveyLine beforePoint = point;
    point.Reverse(true);
    EXPECT_TRUE(point == beforePoint);

    SectionRecord arc = Straight(0, 0, 100, 0, 0, 104);
    arc.radius = 100;
    CSection s(arc);
    // The same curve driven backwards bends the other way, so the radius changes sign. The old end
    // bearing of 120 turned by 180 gives the new start bearing of 300.
    s.Reverse();
    EXPECT_EQ(s.GetRecord().radius, -100.0);
    EXPECT_NEAR(s.StartBearing(), 300.0, 1e-9);
}

TEST(SurveyLineTest, InfoMidpointsPolylineAndSingleSectionEdits)
{
    CSurveyLine line = FourSections();
    CSurveyLine::SectionInfo info;
    // A marker value, to show that a refused index leaves the output untouched.
    info.startKp = -7;
    EXPECT_FALSE(line.GetSectionInfo(4, info));
    EXPECT_EQ(info.startKp, -7);
    ASSERT_TRUE(line.GetSectionInfo(1, info));
    EXPECT_EQ(info.start[0], 10.0);
    EXPECT_EQ(info.endKp, 30.0);
    CSurveyLine::SectionMidpoint mid;
    ASSERT_TRUE(line.GetSectionMidpoint(2, mid));
    EXPECT_EQ(mid.point[0], 45.0);
    EXPECT_EQ(mid.kp, 45.0);
    EXPECT_FALSE(line.GetSectionMidpoint(-1, mid));

    CRealPolygon polygon;
    // Four sections have five points, and closing the polyline repeats the first as the sixth.
    line.ToPolyline(polygon, true);
    ASSERT_EQ(polygon.Size(), 6u);
    EXPECT_EQ(polygon.Points()[4].easting, 100.0);
    EXPECT_EQ(polygon.Points()[5].easting, 0.0);

    CSurveyLine single;
    single.SetSections({Straight(0, 0, 0, 10, 0, 10)});
    // The extension is a new section along the end direction, from (0, 10) to (0, 15), so the
    // single section becomes a chain.
    single.ExtendStraight(5);
    EXPECT_EQ(single.GetKind(), CSurveyLine::kChain);
    ASSERT_EQ(single.Sections().size(), 2u);
    EXPECT_NEAR(single.Sections()[1].GetRecord().y2, 15.0, 1e-12);
    EXPECT_NEAR(single.Sections()[1].GetRecord().x2, 0.0, 1e-12);

    CSurveyLine ns;
    ns.SetSections({Straight(5, 5, 20, 20, 3, 4)});
    // The new line is centred on the old start (5, 5), reaching 5 m to each side, and keeps the
    // start KP. A length of 0 leaves no section.
    ns.MakeNorthSouth(10);
    ASSERT_EQ(ns.Sections().size(), 1u);
    EXPECT_EQ(ns.Sections()[0].GetRecord().y1, 0.0);
    EXPECT_EQ(ns.Sections()[0].GetRecord().y2, 10.0);
    EXPECT_EQ(ns.Sections()[0].GetRecord().x2, 5.0);
    EXPECT_EQ(ns.Sections()[0].GetRecord().kp1, 3.0);
    ns.MakeNorthSouth(0);
    EXPECT_TRUE(ns.Sections().empty());

    // The extension is matched without regard to case and must end the path, so "plan.zgf.bak" is
    // no reference.
    CSurveyLine zgf("C:\\data\\Plan.ZGF", "n", 1, 0, 0);
    EXPECT_TRUE(zgf.IsZgfReference());
    EXPECT_FALSE(CSurveyLine("plan.zgf.bak", "n", 1, 0, 0).IsZgfReference());
    EXPECT_FALSE(CSurveyLine().IsZgfReference());
}

TEST(SurveyLineTest, StoredFormAndOlderVersions)
{
    CSurveyLine line = FourSections();
    line.SetAttributes("a.zgf", "Line 1", 7, 8);
    line.SetSearchWindow(25);
    const auto bytes = Store(line);
    // In order: version, the two strings at one byte more than their characters, four 4-byte
    // fields, the section count, 96 bytes per section and the 8-byte search window.
    EXPECT_EQ(bytes.size(), 4u + 6 + 7 + 4 * 4 + 4 + 4 * 96 + 8);
    CSurveyLine back;
    std::vector<std::uint8_t> copy = bytes;
    Zel::ByteVectorArchive in(copy);
    back.serialize_from(in);
    EXPECT_TRUE(back == line);
    EXPECT_EQ(Store(back), bytes);

    // Version 4 ends before the search window, so the last 8 bytes are cut off and the object's
    // own value of 3 must survive the read.
    auto v4 = bytes;
    v4[0] = 4;
    v4.resize(v4.size() - 8);
    CSurveyLine old;
    old.SetSearchWindow(3);
    Zel::ByteVectorArchive in4(v4);
    old.serialize_from(in4);
    EXPECT_EQ(old.SearchWindow(), 3.0);
    EXPECT_EQ(old.Sections().size(), 4u);

    auto v3 = bytes;
    v3[0] = 3;
    CSurveyLine refused = FourSections();
    Zel::ByteVectorArchive in3(v3);
    try {
        refused.serialize_from(in3);
        ADD_FAILURE();
    } catch (const Zel::IArchiveException& e) {
        EXPECT_EQ(e.code(), 7);
        EXPECT_THAT(e.what(), HasSubstr("Survey line"));
    }
    // The refused version number is kept in the object even though the sections are left alone.
    EXPECT_EQ(refused.Version(), 3);
    EXPECT_EQ(refused.Sections().size(), 4u);

    auto badSection = bytes;
    // This offset is the first byte after the section count, where the first section's own version
    // starts.
    badSection[4 + 6 + 7 + 16 + 4] = 2;
    CSurveyLine keep = FourSections();
    Zel::ByteVectorArchive inBad(badSection);
    try {
        keep.serialize_from(inBad);
        ADD_FAILURE();
    } catch (const Zel::IArchiveException& e) {
        EXPECT_THAT(e.what(), HasSubstr("Section"));
    }
    EXPECT_EQ(keep.Sections().size(), 4u);

    // A section count far beyond the bytes is refused before anything is allocated.
    auto lying = bytes;
    // At 96 bytes each this is about 103 GB. In 32-bit arithmetic the product would wrap to
    // exactly 0, so a size check has to multiply in 64 bits.
    const std::uint32_t huge = 0x40000000;
    std::memcpy(&lying[4 + 6 + 7 + 16], &huge, 4);
    Zel::ByteVectorArchive inLying(lying);
    EXPECT_THROW(back.serialize_from(inLying), Zel::IArchiveException);
}
