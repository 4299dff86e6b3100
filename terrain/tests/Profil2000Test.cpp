/*
 * Feeds semicolon-separated river survey lines to CProfil2000 and checks the points, profiles,
 * routes and terrain link it leaves in the project. A header line has to come first, because data
 * lines are checked against its fields. The last field steers the import: 1 makes a single point,
 * while 2 starts a line, 3 continues it and 4 ends it. Where finished lines are checked, the
 * importer's block ends first, so its destruction is already behind when the project is read.
 */
#include "TerrainTestSupport.h"

#include "terrain/Profil2000.h"

#include <cmath>

using namespace Zel::terrain;

namespace {

const char* kHeader = "Datum;Name;StromKm;Rechtsw;Hochw;Tiefe;Abschnitt;Hoehe;RNW;Station;Ufer;Code;Typ";

// Walks the record numbers from 1 to the object count and skips numbers for which the engine has
// no record. The returned pointers come from the engine, so the project must outlive them.
std::vector<const Record*> OnLayer(CTMProjectFile& p, const std::string& layer, int type)
{
    std::vector<const Record*> out;
    const int index = p.FindLayer(layer);
    for (int r = 1; r <= p.GetObjectCount(); ++r)
        if (const Record* rec = p.GetEngine().Find(r); rec && rec->layer == index && rec->type == type)
            out.push_back(rec);
    return out;
}

}  // namespace

TEST_F(TerrainTest, RiverDataLinesAreParsedAndChecked)
{
    CTMProjectFile p(File("river.pro").c_str(), true, false, true);
    CProfil2000 importer(&p, false);
    importer.sourceFile = File("river.csv");
    EXPECT_FALSE(importer.ProcessLine("01.01.2020;P;1;2;3;4;5;6;7;8;Links;3;1"));  // before any header: no type
    EXPECT_TRUE(importer.ProcessLine(std::string("  ") + kHeader));
    EXPECT_EQ(importer.counters[0], 1);
    EXPECT_FALSE(importer.ProcessLine("a;b;c;d"));
    // The comma is the decimal sign in this data, as in 12,5, so it cannot separate fields as
    // well.
    EXPECT_FALSE(importer.ProcessLine("01.01.2020,P,1,2,3,4,5,6,7,8,Links,3,1"));  // commas do not separate
    EXPECT_FALSE(importer.ProcessLine("01.01.2020;P;1;2;3;4;5;6;7;8;Links;3;9"));  // type 9
    EXPECT_TRUE(importer.ProcessLine("01.01.2020;P;1;2;3;4;5;6;7;8;Links;3;0"));   // type 0: ignored
    // A single point at easting 0 is accepted as a line but makes no point, so the counter stays
    // at 0.
    EXPECT_TRUE(importer.ProcessLine("01.01.2020;Single;1,5;0;5000;0;S;12,5;0;7;Rechts;3;1"));  // easting 0
    EXPECT_EQ(importer.counters[1], 0);
    // The header gives the columns their meaning: Hoehe 12,5 becomes z 12.5, Code 3 becomes attr1
    // and Station 7 becomes attr2.
    EXPECT_TRUE(importer.ProcessLine("01.01.2020;Single;1,5;4000;5000;0;S;12,5;0;7;Rechts;3;1"));
    EXPECT_EQ(importer.counters[1], 1);
    EXPECT_FALSE(importer.ProcessLine("01.01.2020;Short;1;2;3"));  // fewer fields than the header: no type
    const auto points = OnLayer(p, "EINZELPUNKTE", kPoint);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->z, 12.5);
    EXPECT_EQ(points[0]->colour, 2);
    const auto& tml = points[0]->attributes.at("PointTML");
    EXPECT_EQ(tml.at("attr1").number, 3);
    EXPECT_EQ(tml.at("attr2").number, 7);
}

TEST_F(TerrainTest, ProfilesAndRoutesAreNamedCommentedAndGivenRiverKp)
{
    CTMProjectFile p(File("routes.pro").c_str(), true, false, true);
    {
        CProfil2000 importer(&p, false);
        importer.sourceFile = "/data/elbe.csv";
        importer.ProcessLine(kHeader);
        // Both ends of Q1 go into the profile's comment: the RNW values 100 and 100,5 become a
        // range, and so do the codes 3 and 4. Depth and station appear once, as 2.50 and 12.00,
        // where the first line has 0.
        importer.ProcessLine("d;Q1;10,0;1000;2000;0;Abs;1;100;0;;3;2");
        importer.ProcessLine("d;Q1;10,0;1100;2000;2,5;Abs;2;100,5;12;;4;4");
        // The route starts at easting 0, which is kept here, unlike for a single point: three
        // points are found below.
        importer.ProcessLine("d;R;10,0;0;0;0;A;0;0;0;;0;2");
        importer.ProcessLine("d;R;10,2;30;0;0;A;0;0;0;;0;3");
        importer.ProcessLine("d;R;10,5;31;0;0;A;0;0;0;;0;4");
        EXPECT_EQ(importer.counters[3], 1);
        EXPECT_EQ(importer.counters[5], 1);
        EXPECT_EQ(importer.counters[2], 3);
    }
    const auto profiles = OnLayer(p, "PROFILLINIEN", kSet);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0]->name, "Q1");
    EXPECT_EQ(profiles[0]->colour, 14);
    const auto& comment = profiles[0]->attributes.at("Comments").at("comment1").text;
    EXPECT_EQ(
        comment,
        "Name:      Q1\r\nAbschnitt: Abs\r\nRWN: 100.000 - 100.500\r\nTiefe:  2.50\r\nStation: 12.00\r\nCode: 3 - 4");
    EXPECT_EQ(profiles[0]->attributes.at("HyperLink").at("hyperlink").text, "/data/elbe.csv");

    const auto routes = OnLayer(p, "FAHRRINNEN", kSet);
    ASSERT_EQ(routes.size(), 1u);
    std::vector<double> kp;
    for (const int e : routes[0]->entries) {
        int rec = 0;
        // A set's entries are point numbers, not record numbers, so they are converted before the
        // record is looked up.
        p.GetEngine().PtNum2PtRec(e, rec);
        kp.push_back(p.GetEngine().Find(rec)->attributes.at("PointTML").at("kp").number);
    }
    ASSERT_EQ(kp.size(), 3u);
    // The kp values follow the StromKm column, not the distance along the line. The legs are 30
    // and 1 long, so spreading 10.0 to 10.5 by length would put the middle point near 10.48
    // instead of 10.2.
    EXPECT_NEAR(kp[0], 10.0, 1e-9);
    EXPECT_NEAR(kp[1], 10.2, 1e-9);
    EXPECT_NEAR(kp[2], 10.5, 1e-9);
}

TEST_F(TerrainTest, GeoidModeOutlinesTheSectionsAndLinksTheArea)
{
    CTMProjectFile p(File("geoid.pro").c_str(), true, false, true);
    {
        CProfil2000 importer(&p, true);
        importer.linkAlong = 0;
        // Sections are lengthened by this much at both ends: 500 to 700 becomes 490 to 710.
        importer.linkAcross = 10;
        importer.sourceFile = "/data/Section File.csv";
        importer.ProcessLine(kHeader);
        // Section k lies at y 1000 + 100k and rises from height k on the left to k + 1 on the
        // right, which gives k + 0.5 at mid-width.
        for (int k = 0; k < 3; ++k) {
            const std::string y = std::to_string(1000 + 100 * k);
            importer.ProcessLine("d;S;1;500;" + y + ";0;A;" + std::to_string(k) + ";0;0;;0;2");
            importer.ProcessLine("d;S;1;700;" + y + ";0;A;" + std::to_string(k + 1) + ";0;0;;0;4");
        }
        EXPECT_EQ(importer.counters[4], 3);
        ASSERT_EQ(importer.sections.size(), 3u);
        EXPECT_NEAR(importer.sections[0].startX, 490, 1e-9);
        EXPECT_NEAR(importer.sections[0].endX, 710, 1e-9);
        // Going back along the ends keeps the ring from crossing itself. Three starts, three ends
        // and the repeated first point make 7, and index 3 is the end of the last section.
        const auto outline = importer.AreaOutline();
        // starts forward, ends backward, the first start again
        ASSERT_EQ(outline.size(), 7u);
        EXPECT_NEAR(outline[0][1], 1000, 1e-9);
        EXPECT_NEAR(outline[2][1], 1200, 1e-9);
        EXPECT_NEAR(outline[3][0], 710, 1e-9);
        EXPECT_NEAR(outline[3][1], 1200, 1e-9);
        EXPECT_NEAR(outline[5][1], 1000, 1e-9);
        EXPECT_EQ(outline[6], outline[0]);
    }
    const int geoid = p.FindLayer("GEOIDPOINTS");
    ASSERT_GE(geoid, 0);
    EXPECT_TRUE(p.IsDtmLinked(geoid));
    const auto lines = OnLayer(p, "SURVEYLINES", kSet);
    std::vector<std::string> names;
    for (const Record* r : lines)
        names.push_back(r->name);
    // The line names use the source file's name without folder and extension, blanks included.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Section File - left", "Section File - center", "Section File - right"}));
    std::int32_t start = 0;
    p.IsDtmLinked(geoid, &start);
    double z = 0;
    ASSERT_TRUE(p.GetDtmElevation(start, 600, 1050, z));
    EXPECT_NEAR(z, 1.0, 1e-9);  // between heights 0.5 (y 1000) and 1.5 (y 1100) at mid-width
}
