// The reference-epoch and rotation-angle calculators, the resolutions, the
// leap-second rows and the model file list.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "foundation/geometry/AttMat3D.h"
#include "foundation/text/Utc2GpsTable.h"
#include "geodetic-editors/tools-core/SmallTools.h"

using namespace Zel::GeodeticTools;
namespace fs = std::filesystem;

// Each date stands for its noon, so the year fraction is the day of the year less one half,
// divided by the length of that year. 31 December 2024 is day 366 of a leap year, which gives
// 365.5 / 366.
TEST(ReferenceEpoch, DecimalYearAtNoonAndBack)
{
    struct Case {
        CalendarDate date;
        double year;
    };
    const Case cases[] = {
        {{2023, 1, 1}, 2023 + 0.5 / 365},
        {{2024, 1, 1}, 2024 + 0.5 / 366},
        {{2024, 12, 31}, 2024 + 365.5 / 366},
        {{1900, 3, 1}, 1900 + 59.5 / 365},  // 1900 is no leap year
    };
    // Noon lies half a day from either midnight, so the tiny rounding error of a decimal year
    // cannot tip the way back into a neighbouring date.
    for (const Case& c : cases) {
        EXPECT_NEAR(DecimalYearAtNoon(c.date), c.year, 1e-12) << c.date.year;
        EXPECT_EQ(DateOfDecimalYear(c.year), c.date) << c.date.year;
    }

    ReferenceEpochModel model;
    model.Load(0.0);  // none stored
    EXPECT_EQ(model.Year(), 2000.0);
    EXPECT_EQ(model.Date(), (CalendarDate{2000, 1, 1}));
    // Half of 365 days is 182.5; the first half of 2019 has 181 days, so the moment falls at noon
    // on 2 July.
    model.Load(2019.5);
    EXPECT_EQ(model.Save(), 2019.5);
    EXPECT_EQ(model.Date(), (CalendarDate{2019, 7, 2}));
    // A refused year returns false and leaves the model as it was, hence the 2019.5 still there
    // two lines on.
    EXPECT_FALSE(model.SetYear(1899.99));
    EXPECT_FALSE(model.SetYear(10000.0));
    EXPECT_EQ(model.Year(), 2019.5);
    model.Today({2026, 12, 17});
    EXPECT_NEAR(model.Year(), 2026 + 350.5 / 365, 1e-12);
    // 350.5 / 365 is 0.96027397..., which rounded to six decimals would end in 274. The prefix
    // with 273 thus holds only if the text goes on past the sixth decimal or is cut there.
    EXPECT_EQ(model.YearText(3).rfind("2026.960273", 0), 0u) << model.YearText(3);
    ASSERT_TRUE(model.SetYear(2000.0));
    EXPECT_EQ(model.YearText(3), "2000.0000") << "never fewer than 4 decimals";
    EXPECT_EQ(model.YearText(6), "2000.000000");
}

// The two sides never contradict each other: the date shown and the year it gives back agree in
// both directions, from the dialog's first pair (1 January 2000, 2000.0) on.
TEST(ReferenceEpoch, DateAndYearAgreeBothWays)
{
    ReferenceEpochModel model;
    model.Load(0.0);
    ASSERT_EQ(model.Date(), (CalendarDate{2000, 1, 1}));
    // 2000.0 already falls on the date shown, so it is kept and not moved to that day's noon.
    // Further down, the year has meanwhile gone to 2 January, and setting 1 January again does
    // give the noon value, 2000 + 0.5 / 366.
    model.DateToYear();
    EXPECT_EQ(model.Year(), 2000.0);
    model.SetDate({2000, 1, 2});
    model.DateToYear();
    EXPECT_NEAR(model.Year(), 2000 + 1.5 / 366, 1e-12);
    model.SetDate({2000, 1, 1});
    model.DateToYear();
    EXPECT_NEAR(model.Year(), 2000 + 0.5 / 366, 1e-12);
    // The comparison is exact: going to the date and back must not replace a typed year by the
    // noon of its day, even for a value such as 2010.0 that is no noon.
    for (const double year : {2000.0, 2010.0, 2019.5, 2024.99}) {
        ASSERT_TRUE(model.SetYear(year));
        model.YearToDate();
        model.DateToYear();
        EXPECT_EQ(model.Year(), year);
    }
}

// The middle rotation of an order (pitch in HPR and RPH, roll in HRP and PRH) lies within
// +-90 degrees: beyond, the attitude is the one of other angles within it (91 is 89 with the
// two others turned by 180), so a middle angle of 91 is refused as a typing error.
TEST(RotationAngles, TheMiddleAngleOfAnOrderStaysWithinNinetyDegrees)
{
    // Indexed by the order number; 1 means that pitch is the middle angle, 0 that roll is.
    const int middle[] = {1, 0, 1, 0};
    for (std::int32_t order = 0; order < 4; ++order) {
        SCOPED_TRACE(kRotationOrderNames[static_cast<std::size_t>(order)]);
        EXPECT_EQ(RotationAnglesModel::MiddleAngle(order), middle[order]);
        // The outer angles differ by 180 and the middle one is mirrored about 90, since 91 = 180 -
        // 89. The middle values given here are placeholders, overwritten in the next two lines.
        RotationAngles beyond{5.0, 7.0, 10.0}, within{185.0, 187.0, 190.0};
        (middle[order] == 1 ? beyond.pitch : beyond.roll) = 91.0;
        (middle[order] == 1 ? within.pitch : within.roll) = 89.0;
        // One attitude: every vector turns alike.
        for (int axis = 0; axis < 3; ++axis) {
            // RotateVector works in place, so each set of angles needs its own copy of the unit
            // vector. A rotation is linear, so agreement on the three axes means agreement on
            // every vector.
            double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
            a[axis] = b[axis] = 1.0;
            CAttMat3D m;
            m.RotateVector(a, beyond.roll, beyond.pitch, beyond.heading, order);
            m.RotateVector(b, within.roll, within.pitch, within.heading, order);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(a[k], b[k], 1e-12) << "axis " << axis;
        }
    }
    EXPECT_TRUE(RotationAnglesModel::MiddleInRange(90.0));
    EXPECT_FALSE(RotationAnglesModel::MiddleInRange(91.0));
    EXPECT_FALSE(RotationAnglesModel::MiddleInRange(-90.5));
}

TEST(RotationAngles, EveryPairOfOrdersRoundTrips)
{
    // The fixed seed gives the same angles on each run with the same library, so a failure can be
    // repeated. Tilts stop at 60 degrees because near a middle angle of 90 the outer two rotations
    // share an axis and their angles are no longer unique.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> tilt(-60.0, 60.0), heading(0.0, 360.0);
    // Angles are compared modulo a full turn: 359.999999999 and 0 differ by only 1e-9 here and
    // count as equal.
    const auto sameAngle = [](double a, double b) {
        const double d = std::remainder(a - b, 360.0);
        return std::abs(d) < 1e-8;
    };
    for (int from = 0; from < 4; ++from)
        for (int to = 0; to < 4; ++to)
            for (int i = 0; i < 50; ++i) {
                RotationAnglesModel model;
                model.inputOrder = from;
                model.outputOrder = to;
                model.input = {tilt(random), tilt(random), heading(random)};
                const RotationAngles start = model.input;
                model.Convert();
                model.Swap();  // output becomes input, converted back
                EXPECT_EQ(model.inputOrder, to);
                EXPECT_TRUE(sameAngle(model.output.roll, start.roll)) << from << to << " " << model.output.roll;
                EXPECT_TRUE(sameAngle(model.output.pitch, start.pitch)) << from << to;
                EXPECT_TRUE(sameAngle(model.output.heading, start.heading)) << from << to;
                model.Swap();
                EXPECT_EQ(model.inputOrder, from);
            }
    EXPECT_TRUE(RotationAnglesModel::RollInRange(-180.0));
    EXPECT_FALSE(RotationAnglesModel::RollInRange(180.5));
    EXPECT_TRUE(RotationAnglesModel::HeadingInRange(360.0));
    EXPECT_FALSE(RotationAnglesModel::HeadingInRange(-181.0));
}

TEST(Resolution, ListCellsStoreTheirItemData)
{
    // Row 0 is the heading, so rows 1 to 4 hold elements 0 to 3. The edit of row 4 turns the 7
    // into 1, and the edit of row 1 turns the first 3 into 5.
    ResolutionModel model({3, 3, 2, 7});
    EXPECT_EQ(model.CellText(4), "7") << "a hand-edited value is shown as its number";
    model.EndEdit(1, 1, "5");
    model.EndEdit(4, 1, "1");
    model.EndEdit(0, 1, "2");  // heading row
    model.EndEdit(-1, 1, "2");
    model.EndEdit(2, -1, "2");
    model.EndEdit(3, 1, "9");  // not a choice
    EXPECT_EQ(model.Values(), (std::array<std::int32_t, 4>{5, 3, 2, 1}));
    ASSERT_EQ(ResolutionModel::Choices().size(), 6u);
    EXPECT_EQ(ResolutionModel::Choices().back(), (std::pair<std::string, std::int32_t>{"6", 6}));
}

TEST(LeapSeconds, RowTexts)
{
    const fs::path folder = fs::temp_directory_path() / "tamsora-leap-rows";
    fs::create_directories(folder);
    const fs::path file = folder / "utc2gps.xml";
    // The stream is a temporary, destroyed at the end of this statement; that flushes and closes
    // the file before the table reads it.
    std::ofstream(file) << "<UTC2GPSTable><UTC2GPS><ValidFrom>2017-01-01</ValidFrom><Seconds>18</Seconds></UTC2GPS>"
                           "<UTC2GPS><ValidFrom>2015-07-01</ValidFrom><Seconds>17</Seconds></UTC2GPS></UTC2GPSTable>";
    const CUTC2GPSTable table(file.string());
    const std::vector<LeapSecondRow> rows = LeapSecondRows(table);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].seconds, "18 sec");
    EXPECT_EQ(rows[0].validFrom, "2017-Jan-01 00:00:00 UTC");
    EXPECT_EQ(rows[1].seconds, "17 sec");
    EXPECT_TRUE(LeapSecondRows(CUTC2GPSTable((folder / "missing.xml").string())).empty());
    fs::remove_all(folder);
}

TEST(LineDatabase, ListingAndPreselection)
{
    const fs::path folder = fs::temp_directory_path() / "tamsora-line-database";
    fs::remove_all(folder);
    // A directory whose name carries the extension must not be listed. Creating it also creates
    // the parent folder that the files below need.
    fs::create_directories(folder / "sub.zgfvom");
    for (const char* name : {"south.zgfvom", "north.ZGFVOM", "north.old", "readme.txt"})
        std::ofstream(folder / name) << "x";
    const fs::path before = fs::current_path();
    const std::vector<ModelFileEntry> entries = ListModelFiles(folder, "zgfvom");
    EXPECT_EQ(fs::current_path(), before);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "north.ZGFVOM");
    EXPECT_EQ(entries[0].data, 1);
    EXPECT_EQ(entries[1].name, "south.zgfvom");

    // Both separators are understood, and the extension may come with or without its dot. It
    // replaces the old one, while an empty extension leaves the name alone.
    EXPECT_EQ(PreselectName("C:\\data\\geoid\\north.old", "zgfvom"), "north.zgfvom");
    EXPECT_EQ(PreselectName("/data/north.old", ".zgfvom"), "north.zgfvom");
    EXPECT_EQ(PreselectName("/data/north.old", ""), "north.old");
    EXPECT_EQ(PreselectIndex(entries, PreselectName("/elsewhere/north.old", "zgfvom")), 0);
    EXPECT_EQ(PreselectIndex(entries, "south.zgfvom"), 1);
    // An unknown name falls back to the first entry, so index 0 alone does not tell a match from a
    // miss.
    EXPECT_EQ(PreselectIndex(entries, "west.zgfvom"), 0);

    fs::remove_all(folder);
    fs::create_directories(folder);
    // An empty folder still yields one row, the placeholder text, and its data of -1 sets it apart
    // from a real file.
    const std::vector<ModelFileEntry> none = ListModelFiles(folder, "zgfvom");
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].name, kNoFilesFound);
    EXPECT_EQ(none[0].data, -1);
    fs::remove_all(folder);
}

TEST(LineDatabase, TheDialogNamesItsFolderAndHowToAddAModel)
{
    const fs::path folder = fs::temp_directory_path() / "tamsora-geoid-folder";
    // Leftovers of an earlier run must go first, or the text for a folder that does not exist
    // would not be reached.
    fs::remove_all(folder);
    const std::string missing = GeoidFolderText(folder.string(), "zgfvom");
    EXPECT_NE(missing.find(folder.string() + ", which does not exist yet"), std::string::npos) << missing;
    fs::create_directories(folder);
    const std::string there = GeoidFolderText(folder.string(), ".zgfvom");
    EXPECT_NE(there.find("Looked in the project's Geoid folder " + folder.string() + "."), std::string::npos) << there;
    EXPECT_NE(there.find("copy its line database (*.zgfvom"), std::string::npos) << there;
    const std::string none = GeoidFolderText("", "zgfvom");
    EXPECT_NE(none.find("No project is open"), std::string::npos) << none;
    EXPECT_NE(none.find("--project"), std::string::npos) << none;
    for (const std::string& text : {missing, there, none})
        EXPECT_NE(text.find("EGM96"), std::string::npos) << text;
    fs::remove_all(folder);
}
