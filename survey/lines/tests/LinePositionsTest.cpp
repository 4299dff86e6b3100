/*
 * Checks how positions and chainage convert into each other, first on one section and then on
 * whole lines. The section tests build a record, wrap it in a CSection and compare projections
 * with values worked out by hand. The line tests let SetSections derive the KPs, then query by
 * position, which also selects the current section that later calls may refer to. Tracks,
 * resampling and chords are checked through the sections they leave in the result line.
 * Coordinates are east then north, bearings are in degrees clockwise from north, and offsets are
 * positive to the right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "survey/lines/SurveyLine.h"

namespace {

// Takes the KPs before the radius, unlike the member order of SectionRecord. Heights and
// attributes stay 0, and without a radius the section is straight.
SectionRecord Section(double x1, double y1, double x2, double y2, double kp1, double kp2, double radius = 0)
{
    SectionRecord r;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.kp1 = kp1;
    r.kp2 = kp2;
    r.radius = radius;
    return r;
}

// With both flags set the section is a complete line, so KPs continue past either end instead of
// stopping there.
CSection Lone(const SectionRecord& r)
{
    CSection s(r);
    s.SetFlags(CSection::kFirst | CSection::kLast);
    return s;
}

}  // namespace

TEST(SectionPositionsTest, ProjectionOfAStraightSection)
{
    const CSection s = Lone(Section(0, 0, 0, 100, 0, 100));
    // The section caches its projection and hands it out by reference, so p is read before the
    // next query on s.
    const auto& p = s.Project(10, 50);
    EXPECT_NEAR(p.along, 50, 1e-9);
    EXPECT_NEAR(p.offset, 10, 1e-9);
    EXPECT_NEAR(p.kp, 50, 1e-9);
    EXPECT_NEAR(s.Offset(-10, 50), -10, 1e-9);
    EXPECT_NEAR(s.Remaining(-10, 50), 50, 1e-9);
    EXPECT_NEAR(s.DistanceToEnd(-10, 50), std::hypot(10, 50), 1e-9);
    // Within the span the target is P2, beyond it P1.
    EXPECT_NEAR(s.BearingToTarget(0, 50), 0, 1e-9);
    // At 50 m past P2 the target switches to P1, which lies due south.
    EXPECT_NEAR(s.BearingToTarget(0, 150), 180, 1e-9);
    // Height difference against the interpolated line height.
    SectionRecord sloped = Section(0, 0, 0, 100, 0, 100);
    // Halfway along, the line is at height 5, so a position at height 7 is 2 above it.
    sloped.z2 = 10;
    EXPECT_NEAR(Lone(sloped).HeightDifference(3, 50, 7), 2, 1e-9);
}

TEST(SectionPositionsTest, DecreasingKpsWalkFromTheEnd)
{
    const CSection s = Lone(Section(0, 0, 0, 100, 100, 0));
    // The KPs fall by 100 over 100 m from P1 to P2, hence -1 per metre.
    EXPECT_DOUBLE_EQ(s.KpPerMetre(), -1);
    double e = 0, n = 0;
    // KP 25 lies 75 m from P1. Growing KPs run south here, so 10 m to the right is west, at e =
    // -10. KpOffset flips the sign back to 10, where Offset would give -10.
    s.PositionAt(25, 10, e, n);
    EXPECT_NEAR(e, -10, 1e-9);
    EXPECT_NEAR(n, 75, 1e-9);
    EXPECT_NEAR(s.KpAt(e, n), 25, 1e-9);
    EXPECT_NEAR(s.KpOffset(e, n), 10, 1e-9);
}

TEST(SectionPositionsTest, PositionAtAndProjectAreInverse)
{
    // A 100 m chord on a radius of 100 m spans 60 degrees, so the arc is 100 * pi / 3, about
    // 104.72 m. The arc cases use it as their KP difference to keep one KP per metre, while the
    // decreasing straight case has 100 KP on 92.195 m and so tests another scale.
    const double arcLength = 100 * M_PI / 3;
    struct Case {
        const char* name;
        SectionRecord record;
    } cases[] = {
        {"straight", Section(10, 20, 80, -40, 1000, 1092.195)},
        {"straight, decreasing", Section(10, 20, 80, -40, 500, 400)},
        {"clockwise arc", Section(0, 0, 100, 0, 0, arcLength, 100)},
        {"anticlockwise arc", Section(0, 0, 100, 0, 0, arcLength, -100)},
        {"arc, decreasing", Section(0, 0, 100, 0, 2 * arcLength, arcLength, 100)},
    };
    for (const auto& c : cases) {
        const CSection s = Lone(c.record);
        for (double f : {0.1, 0.5, 0.9})
            for (double offset : {-7.0, 0.0, 4.0}) {
                // Interpolating from kp1 works for falling KPs too, and the fractions keep the
                // point inside the span.
                const double kp = c.record.kp1 + f * (c.record.kp2 - c.record.kp1);
                double e = 0, n = 0;
                s.PositionAt(kp, offset, e, n);
                EXPECT_NEAR(s.KpAt(e, n), kp, 1e-6) << c.name << " " << f << " " << offset;
                EXPECT_NEAR(s.KpOffset(e, n), offset, 1e-6) << c.name << " " << f << " " << offset;
            }
    }
}

TEST(SectionPositionsTest, PointsOnAnArcAndBeyondIt)
{
    const double length = 100 * M_PI / 3;
    const CSection s = Lone(Section(0, 0, 100, 0, 0, length, 100));
    double e = 0, n = 0, h = 0, direction = 0;
    // The centre lies right of the eastward chord, at (50, -86.6), so the arc's middle is 100 m
    // north of it at n = 13.4. The direction comes back in radians.
    s.PointAtKp(length / 2, e, n, &h, direction);
    EXPECT_NEAR(e, 50, 1e-9);
    EXPECT_NEAR(n, 100 - std::sqrt(7500.0), 1e-9);
    EXPECT_NEAR(direction, M_PI / 2, 1e-9);
    // Beyond the end: straight on along the end tangent (120 degrees).
    s.PointAtKp(length + 10, e, n, &h, direction);
    EXPECT_NEAR(e, 100 + 10 * std::sin(120 * M_PI / 180), 1e-9);
    EXPECT_NEAR(n, 10 * std::cos(120 * M_PI / 180), 1e-9);
    // Projection there: along beyond the length, on the tangent line.
    EXPECT_NEAR(s.Along(e, n), length + 10, 1e-9);
    EXPECT_NEAR(s.Offset(e, n), 0, 1e-9);
    // The centre side of a clockwise arc is its right.
    EXPECT_NEAR(s.Offset(50, 100 - std::sqrt(7500.0) - 10), 10, 1e-9);
}

TEST(SectionPositionsTest, InteriorSectionsLimitTheirKps)
{
    CSection interior(Section(0, 0, 0, 100, 0, 100));
    // Without flags the KP stops at the section's ends: 50 m past P2 still gives 100. The last
    // flag frees only the P2 end, so 150 passes through while -20 still gives 0.
    EXPECT_NEAR(interior.KpAt(0, 150), 100, 1e-9);
    EXPECT_NEAR(interior.KpAt(0, -20), 0, 1e-9);
    CSection last = interior;
    last.SetFlags(CSection::kLast);
    EXPECT_NEAR(last.KpAt(0, 150), 150, 1e-9);
    EXPECT_NEAR(last.KpAt(0, -20), 0, 1e-9);
}

TEST(SectionPositionsTest, QuadrantsAroundSectionsAndPoints)
{
    // A section of length 0 stands for a point, and its quadrant follows from the direction of the
    // position alone. On the diagonal (10, 10) north wins over east, and 0.001 m away still counts
    // as on it.
    const CSection point(Section(0, 0, 0, 0, 0, 1));
    const CSection north(Section(0, 0, 0, 100, 0, 100));
    const CSection east(Section(0, 0, 100, 0, 0, 100));
    struct Case {
        const CSection* section;
        double e, n;
        int quadrant;
    } cases[] = {
        {&point, 0, 10, 3},  {&point, 10, 10, 3},   {&point, 10, 0, 1},     {&point, 0, -10, 4},
        {&point, -10, 0, 2}, {&point, 0.001, 0, 0}, {&north, 5, 50, 1},     {&north, -5, 50, 2},
        {&east, 50, -5, 4},  {&east, 50, 5, 3},     {&north, 0.001, 50, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.section->Quadrant(c.e, c.n), c.quadrant) << c.e << " " << c.n;
}

TEST(SectionPositionsTest, SplittingOffsetsAndDistances)
{
    const CSection s(Section(0, 0, 0, 100, 0, 100));
    std::vector<CSection> pieces;
    // 100 / 30 is 3.33, rounded up to 4 equal pieces of 25 m. A successful call replaces the
    // contents of the vector, and the pieces do not carry the section's KPs.
    ASSERT_TRUE(s.Split(30, pieces));
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_NEAR(pieces[1].GetRecord().y1, 25, 1e-9);
    EXPECT_DOUBLE_EQ(pieces[3].GetRecord().y2, 100);
    EXPECT_EQ(pieces[2].GetRecord().kp1, 0);
    ASSERT_TRUE(s.Split(90, pieces));
    EXPECT_EQ(pieces.size(), 1u);
    ASSERT_TRUE(s.Split(0.05, pieces));
    EXPECT_EQ(pieces.size(), 1u);
    EXPECT_FALSE(CSection(Section(1, 1, 1, 1, 0, 1)).Split(1, pieces));
    EXPECT_EQ(pieces.size(), 1u);  // untouched

    CSection copy;
    // Right of a northward section is east, so cross 10 moves x to 10, and along 5 shifts both
    // ends north. With otherSide the cross offset changes sign and x becomes -10.
    copy.Offset(s, 10, 5, false);
    EXPECT_NEAR(copy.GetRecord().x1, 10, 1e-9);
    EXPECT_NEAR(copy.GetRecord().y1, 5, 1e-9);
    EXPECT_NEAR(copy.GetRecord().y2, 105, 1e-9);
    copy.Offset(s, 10, 0, true);
    EXPECT_NEAR(copy.GetRecord().x2, -10, 1e-9);

    const CSection arc(Section(0, 0, 100, 0, 0, 0, 100));
    // Moving a clockwise arc to the right brings it closer to its centre, so the radius shrinks
    // from 100 to 90 about the same centre.
    copy.Offset(arc, 10, 0, false);
    EXPECT_NEAR(copy.GetRecord().radius, 90, 1e-9);
    EXPECT_NEAR(copy.CentreEasting(), arc.CentreEasting(), 1e-9);
    EXPECT_NEAR(copy.CentreNorthing(), arc.CentreNorthing(), 1e-9);

    // The position lies past P2, so the distance is taken to that end, (0, 100), not to the
    // extended line.
    EXPECT_NEAR(s.DistanceTo(3, 150, 0), std::hypot(3, 50), 1e-9);
    double p[3];
    s.ClosestPoint(3, 40, 0, p);
    EXPECT_NEAR(p[1], 40, 1e-9);
    EXPECT_NEAR(p[0], 0, 1e-9);

    // A turn from north to east: the boundary runs north-east / south-west.
    const CSection next(Section(0, 100, 100, 100, 100, 200));
    const double bisector = s.BisectorBearing(next);
    // The sine is 0 for 135 and for 315, so either direction of the boundary passes. 135 halves
    // the corner between the leg back south (180) and the leg on east (90).
    EXPECT_NEAR(std::fabs(std::sin((bisector - 135.0) * M_PI / 180.0)), 0.0, 1e-9);
}

TEST(LinePositionsTest, FindSectionAndLineQueries)
{
    CSurveyLine line;
    // KPs of 0 at both ends are replaced by a running chainage: 0 to 100 on the first section and
    // 100 to 200 on the second.
    line.SetSections({Section(0, 0, 0, 100, 0, 0), Section(0, 100, 100, 100, 0, 0)});
    EXPECT_EQ(line.FindSection(5, 50), 0);
    EXPECT_EQ(line.FindSection(50, 95), 1);
    EXPECT_EQ(line.FindSection(150, 100), 1);  // beyond the end of the last section
    EXPECT_EQ(line.FindSection(-5, -50), 0);
    // The foot point is 50 m into the second section: 100 + 50 = 150, which leaves 50 of the 200 m
    // to go. South of an eastward section is its right, so the offset is +10.
    EXPECT_NEAR(line.Kp(50, 90), 150, 1e-9);
    EXPECT_NEAR(line.Offset(50, 90), 10, 1e-9);
    EXPECT_NEAR(line.DistanceFromStart(50, 90), 150, 1e-9);
    EXPECT_NEAR(line.DistanceToGo(50, 90), 50, 1e-9);
    EXPECT_NEAR(line.SectionBearing(50, 90), 90, 1e-9);
    EXPECT_NEAR(line.Length(3), 200, 1e-9);
    // Selector 1 means the current section, which the queries above have set to the second one.
    EXPECT_NEAR(line.Length(1), 100, 1e-9);

    // Windowed search: sections longer than the window leave it empty, and
    // the nearer end of the line decides while the position stays ahead of
    // the first or behind the last section.
    line.SetFlags(line.Flags() & ~CSurveyLine::kSearchAll);
    EXPECT_EQ(line.FindSection(5, 60), 0);
    EXPECT_EQ(line.FindSection(60, 95), 1);
    EXPECT_EQ(line.FindSection(5, 10), 0);

    CSurveyLine empty;
    EXPECT_EQ(empty.FindSection(1, 1), -1);
    double e = 0, n = 0;
    EXPECT_FALSE(empty.PositionAtKp(1, 0, e, n));
}

TEST(LinePositionsTest, LineCoordinatesRoundTrip)
{
    CSurveyLine chain;
    chain.SetSections({Section(0, 0, 0, 100, 0, 0), Section(0, 100, 100, 100, 0, 0)});
    auto c = chain.GetLineCoordinates(60, 110);
    EXPECT_EQ(c.firstLabel, "KP");
    EXPECT_EQ(c.secondLabel, "DX");
    // A chain reports its KP in kilometres, so 160 m reads 0.16, while the offset stays in metres.
    // North of the eastward section is its left, hence -10.
    EXPECT_NEAR(c.first, 0.16, 1e-12);
    EXPECT_NEAR(c.second, -10, 1e-9);
    double e = 0, n = 0;
    ASSERT_TRUE(chain.FromLineCoordinates(c.first, c.second, e, n));
    EXPECT_NEAR(e, 60, 1e-9);
    EXPECT_NEAR(n, 110, 1e-9);
    // After reversing, the coordinates themselves may differ; what must hold is that they lead
    // back to the same position.
    chain.Reverse(false);
    c = chain.GetLineCoordinates(60, 110);
    ASSERT_TRUE(chain.FromLineCoordinates(c.first, c.second, e, n));
    EXPECT_NEAR(e, 60, 1e-9);
    EXPECT_NEAR(n, 110, 1e-9);

    CSurveyLine single;
    single.SetSections({Section(0, 0, 0, 100, 0, 100)});
    c = single.GetLineCoordinates(-5, 30);
    EXPECT_EQ(c.firstLabel, "MP");
    // A single section reports metres, not kilometres.
    EXPECT_NEAR(c.first, 30, 1e-9);

    CSurveyLine point;
    point.SetPoint(10, 10, 0, 0, 0);
    c = point.GetLineCoordinates(10, 0);
    EXPECT_EQ(c.firstLabel, "DtP");
    EXPECT_EQ(c.secondLabel, "BtP (°)");
    // For a point the pair is the distance and the bearing from the position to it: (10, 10) is 10
    // m due north of (10, 0). The way back therefore starts at the point and goes against the
    // bearing.
    EXPECT_NEAR(c.first, 10, 1e-9);
    EXPECT_NEAR(c.second, 0, 1e-9);
    ASSERT_TRUE(point.FromLineCoordinates(c.first, c.second, e, n));
    EXPECT_NEAR(e, 10, 1e-9);
    EXPECT_NEAR(n, 0, 1e-9);
}

TEST(LinePositionsTest, MotionAlongTheLine)
{
    CSurveyLine line;
    line.SetSections({Section(0, 0, 100, 0, 0, 0), Section(100, 0, 200, 0, 0, 0)});
    auto m = line.GetMotionAlongLine(50, 0, 2, 90, 0);
    EXPECT_NEAR(m.along, 2, 1e-9);
    EXPECT_NEAR(m.across, 0, 1e-9);
    // 150 m remain to the line's end at 2 m/s, giving 75 s. Mode 1 counts only the 50 m left in
    // the first section, and course 270 the 50 m back to the start.
    EXPECT_NEAR(m.timeToGo, 75, 1e-9);
    EXPECT_NEAR(line.GetMotionAlongLine(50, 0, 2, 90, 1).timeToGo, 25, 1e-9);
    EXPECT_NEAR(line.GetMotionAlongLine(50, 0, 2, 270, 0).timeToGo, 25, 1e-9);
    m = line.GetMotionAlongLine(50, 0, 2, 0, 0);
    EXPECT_NEAR(m.across, -2, 1e-9);
    // A course square to the line makes no progress along it, and the time is then reported as 0.
    EXPECT_EQ(m.timeToGo, 0);
}

TEST(LinePositionsTest, BargeTrackResampleAndChords)
{
    CSurveyLine source;
    source.SetSections({Section(0, 0, 0, 100, 0, 0), Section(0, 100, 100, 100, 0, 0)});
    CSurveyLine barge;
    barge.MakeBargeTrack(source, 10, 5, 0, 50, 0);
    // The name lists the along offset first, although the call takes cross first.
    EXPECT_EQ(barge.Name(), "Bargetrack (5, 10)");
    EXPECT_EQ(barge.FirstCode(), 11);
    ASSERT_EQ(barge.Sections().size(), 2u);
    // Joined where the offset legs meet.
    EXPECT_NEAR(barge.Sections()[0].GetRecord().x2, 10, 1e-9);
    EXPECT_NEAR(barge.Sections()[0].GetRecord().y2, 90, 1e-9);
    EXPECT_NEAR(barge.Sections()[1].GetRecord().x1, 10, 1e-9);
    // Unchanged inputs keep the track; a heading against the line flips the side.
    barge.SetSections({Section(0, 0, 1, 1, 0, 0)});
    // The single dummy section shows whether a rebuild took place: it survives a cross offset that
    // differs by only 0.001.
    barge.MakeBargeTrack(source, 10.001, 5, 0, 50, 0);
    EXPECT_EQ(barge.Sections().size(), 1u);
    barge.MakeBargeTrack(source, 10, 5, 0, 50, 180);
    ASSERT_EQ(barge.Sections().size(), 2u);
    EXPECT_NEAR(barge.Sections()[0].GetRecord().x1, -10, 1e-9);

    CSurveyLine resampled;
    source.Resample(resampled, 25);
    // Each 100 m section gives four pieces of 25 m, and the corner stays in place, so the total
    // length is unchanged.
    EXPECT_EQ(resampled.Sections().size(), 8u);
    EXPECT_NEAR(resampled.GetTotalLength(), 200, 1e-9);

    CSurveyLine arc;
    arc.SetSections({Section(0, 0, 100, 0, 0, 0, 100)});
    CSurveyLine chords;
    arc.ArcsToChords(chords, 10);
    // The arc of 104.72 m needs 11 pieces to stay within 10 m each.
    EXPECT_EQ(chords.Sections().size(), 11u);
    for (const CSection& s : chords.Sections())
        EXPECT_EQ(s.GetRecord().radius, 0);
    EXPECT_NEAR(chords.Sections().back().GetRecord().x2, 100, 1e-9);
}

// Lines read from files may be of any length: splitting never counts past what a line holds.
TEST(LinePositionsTest, SectionsNeedingTooManyPiecesAreRefused)
{
    std::vector<CSection> pieces;
    // With a step of 1 both lengths exceed the limit of 1048576 pieces: 1e300 is also far beyond
    // any integer type, and 1.5 times the limit is 1572864.
    for (const double length : {1e300, 1.5 * kMaxSectionPieces}) {
        EXPECT_FALSE(CSection(Section(0, 0, 0, length, 0, length)).Split(1, pieces)) << length;
        EXPECT_TRUE(pieces.empty());
    }
    CSurveyLine huge;
    huge.SetSections({Section(0, 0, 0, 1e300, 0, 1e300)});
    CSurveyLine resampled;
    // A section that cannot be split contributes nothing, so the result has no sections.
    huge.Resample(resampled, 1);
    EXPECT_TRUE(resampled.Sections().empty());
}
