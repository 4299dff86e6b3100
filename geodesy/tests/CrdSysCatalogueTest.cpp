/*
 * Loads catalogues of coordinate systems and State Plane zones from small text files written into
 * a temporary folder, and checks what is read, rejected and found again. The line builder puts
 * fields at fixed columns, because position and total length decide what the loaders read. The
 * datum, spheroid and shift catalogues are named first through UseCatalogues(), and LoadFromFile()
 * then resolves references against them. Further tests turn a system into binary set-up records
 * and search the catalogue with those records. The tests on the generated catalogues are compiled
 * when TAMSORA_CRS_CATALOGUES is defined.
 */
#include "tamsora/TestPaths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "geodesy/CatalogueText.h"
#include "geodesy/CrdSysCatalogue.h"
#include "database/records/SurveyUnitRecord.h"
#include "geodesy/ClassicRecords.h"
#include "platform/units/SurveyUnits.h"
#include "CatalogueTestSupport.h"
#include "RecordTestSupport.h"
#include <cmath>

using namespace classictest;
using Zel::geo2::codecs::DatumShiftRecord;

namespace {

// A line of blanks with texts placed at their columns.
struct Line {
    std::string text;
    // Columns count from 0. The line grows with blanks up to the end of the new text and the text
    // then overwrites what stood there, so a later call can replace a field, as the test lines
    // below do. Returning the line itself allows chained calls.
    Line& At(std::size_t col, const std::string& s)
    {
        // The line is resized just when it is too short; an unconditional resize would cut off
        // fields further right when an earlier column is rewritten.
        if (text.size() < col + s.size())
            text.resize(col + s.size(), ' ');
        text.replace(col, s.size(), s);
        return *this;
    }
    // Sets the exact length by padding or by cutting. The loaders treat lines one character apart
    // differently, so the tests call this last, after the fields are placed.
    Line& Length(std::size_t n)
    {
        text.resize(n, ' ');
        return *this;
    }
};

// The smallest set of references the test lines need. The last number of a datum line is its
// spheroid, so ED50 leads to International 1924 and NAD27 to Clarke 1866. The files live in the
// folder member, so the object has to stay alive while catalogues are loaded.
struct Catalogues {
    TempFolder folder;
    std::string datums, spheroids, shifts;
    Catalogues()
    {
        datums = folder.Write("DATUM.DAT", "V1\n1*WGS 84*1\n7*ED50*2\n20*NAD27*3\n");
        spheroids =
            folder.Write("SPHEROID.DAT", "V1\n1*WGS 84*6378137.0*298.257223563\n2*International 1924*6378388.0*297.0\n"
                                         "3*Clarke 1866*6378206.4*294.9786982139\n");
        shifts = folder.Write("DATUMSHIFTS.DAT", "V1\n900,F,12,2,1,grid,Grid,1\n");
    }
};

// Builds an ED50 / UTM 31N line with an id and a second datum of choice. The text ends at column
// 308, short of the 340 that a line needs, so callers still have to set the length.
Line Predefined(const std::string& id, const std::string& datum2)
{
    Line l;
    l.At(0, id).At(4, "ED50 / UTM 31N").At(47, "  1").At(51, "  7").At(55, "  2").At(59, datum2).At(63, "  1");
    // 900 is the entry of DATUMSHIFTS.DAT written above. The line itself holds no method number;
    // the 12 that the first test expects comes from that entry.
    l.At(67, "  5").At(71, "900").At(75, "1").At(77, "0");
    l.At(79, "      -87.00").At(92, "      -98.00").At(105, "     -121.00").At(118, "        0.50");
    // The column 209 holds the projection type and the fields after it the longitude of origin in
    // parts: 3 degrees, 0 minutes, 0.0000 seconds, E.
    l.At(196, "        1.25").At(209, "  1").At(213, "  3").At(217, " 0").At(220, "0.0000").At(226, "E");
    l.At(242, "    500000.0").At(296, "      0.9996");
    return l;
}

}  // namespace

TEST(CrdSysCatalogue, PredefinedLinesByVersionLengthAndReferences)
{
    Catalogues cat;
    Line full = Predefined("  1", "  1");
    full.Length(340);
    Line heights = Predefined("  2", "  0");
    // The optional heights are two pairs of code and value. The second value starts at column 362
    // and is 12 wide, so 374 is the shortest line that holds both.
    heights.At(341, "  5").At(345, "       1.500").At(358, "  6").At(362, "      -2.250").Length(374);
    Line noHeights = Predefined("  3", "  0");
    // One character short of 374, so the heights are ignored as a whole and the codes stay -1,
    // although the system itself is loaded.
    noHeights.Length(373);
    Line unknownDatum = Predefined("  4", " 99");
    unknownDatum.Length(340);
    Line tooShort = Predefined("  5", "  1");
    tooShort.Length(339);
    Line oblique = Predefined("  6", "  0");
    // The minus sign covers the minutes too: -3;30 is -(3 + 30 / 60) = -3.5 and not -2.5. The
    // second At() replaces the projection type 1 of the common line with 9.
    oblique.At(209, "  9").At(309, "  -3;30 0.0").Length(340);
    const std::string file = cat.folder.Write("PREDEFINED.DAT", "V1\n# systems\n\n" + full.text + "\n" + heights.text +
                                                                    "\n" + noHeights.text + "\n" + unknownDatum.text +
                                                                    "\n" + tooShort.text + "\n" + oblique.text + "\n");
    CPreDefined predefined;
    // The catalogues have to be named before loading, because an unknown datum already removes a
    // line while the file is read.
    predefined.UseCatalogues(cat.datums, cat.spheroids, cat.shifts);
    ASSERT_TRUE(predefined.LoadFromFile(file));
    ASSERT_EQ(predefined.Systems().Entries().size(), 4u);
    const CCrdSysInfo* s = predefined.FindCrdSys(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, 2);
    EXPECT_EQ(s->datum1, 7);
    EXPECT_EQ(s->datum2Slot, 2);
    EXPECT_EQ(s->shiftMethod, 12);
    // -1 stands for no height value; 0 could not be told from a code.
    EXPECT_EQ(s->valueCodeA, -1);
    EXPECT_EQ(s->GetSpheroidId(2), 1);
    EXPECT_EQ(s->GetSlotOfSpheroid(2), 1);
    EXPECT_EQ(s->GetSlotOfSpheroid(0), -1);
    const CDatumShiftInfo* shift = predefined.FindDatumShift(5);
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(shift->rotationConvention, 1);
    EXPECT_DOUBLE_EQ(shift->dY.value, -98.0);
    EXPECT_DOUBLE_EQ(shift->Rx.value, 0.5);
    EXPECT_DOUBLE_EQ(shift->scale.value, 1.25);
    EXPECT_EQ(shift->hasRotationPoint, 0);
    const CProjectionInfo* p = predefined.FindProjection(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, "Universal Transverse Mercator (North Hemisphere)");
    EXPECT_DOUBLE_EQ(p->longitudeOfOrigin, 3.0);
    EXPECT_DOUBLE_EQ(p->scaleFactor, 0.9996);
    EXPECT_EQ(predefined.FindCrdSys(2)->valueCodeA, 6);
    EXPECT_DOUBLE_EQ(predefined.FindCrdSys(2)->valueA, -2.25);
    EXPECT_EQ(predefined.FindCrdSys(3)->valueCodeB, -1);
    EXPECT_DOUBLE_EQ(predefined.FindProjection(6)->parameter1, -3.5);
    // The search ignores case and the blanks around the name. Four systems carry this name here,
    // so the check asks for a hit and not for a particular one.
    EXPECT_NE(predefined.Systems().FindByName("  ed50 / utm 31n "), nullptr);
    // A nonzero argument adds the unit name in brackets, while 0 gives the bare name. The second
    // member points at the catalogue's own entry, so it equals the result of FindCrdSys.
    const auto entries = predefined.ComboEntries(3);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].first, "ED50 / UTM 31N [" + Zel::SurveyUnits().GetUnitName(1) + "]");
    EXPECT_EQ(entries[0].second, s);
    EXPECT_EQ(predefined.ComboEntries(0)[0].first, s->name);

    // Version 0 reads nothing.
    CPreDefined old;
    old.UseCatalogues(cat.datums, cat.spheroids, cat.shifts);
    // The first line has no version mark. Loading still succeeds, with no systems, unlike the
    // absent file below, which makes it return false.
    ASSERT_TRUE(old.LoadFromFile(cat.folder.Write("OLD.DAT", "Header\n" + full.text + "\n")));
    EXPECT_TRUE(old.Systems().Entries().empty());
    EXPECT_FALSE(old.LoadFromFile(cat.folder.path.string() + "/missing.DAT"));
}

// A folder, or a file past the size of any catalogue (sparse, never read), loads no system and
// is named with its cause in Error(); a missing file is no error, and a later good file clears it.
TEST(CrdSysCatalogue, FoldersAndOversizedFilesAreNamedWithTheirCause)
{
    Catalogues cat;
    const std::string folder = (cat.folder.path / "PREDEFINED.DAT").string();
    std::filesystem::create_directory(folder);
    const std::string huge = cat.folder.Write("STATEPLANE.DAT", "V1\n");
    // One byte over the limit: 16 * 1024 * 1024 + 1 = 16777217, the number expected in the
    // message. The file grows without its content being written.
    std::filesystem::resize_file(huge, ClassicCatalogue::kMaxFileBytes + 1);
    const std::string good = cat.folder.Write("GOOD.DAT", "V1\n");
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {folder, folder + " is a folder"},
        {huge, huge + " holds 16777217 bytes, more than the 16 MiB of a geodesy catalogue"},
        {(cat.folder.path / "none.DAT").string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CPreDefined predefined;
        predefined.UseCatalogues(cat.datums, cat.spheroids, cat.shifts);
        // The same object is loaded twice. The failed call must leave no systems, and the good
        // file after it has to clear the message, or an old error would be shown for a catalogue
        // that loaded.
        EXPECT_FALSE(predefined.LoadFromFile(c.path));
        EXPECT_EQ(predefined.Error(), c.error);
        EXPECT_TRUE(predefined.Systems().Entries().empty());
        EXPECT_TRUE(predefined.LoadFromFile(good));
        EXPECT_EQ(predefined.Error(), "");
        CStatePlane zones;
        zones.UseCatalogues(cat.datums, cat.spheroids, cat.shifts);
        EXPECT_FALSE(zones.LoadFromFile(c.path));
        EXPECT_EQ(zones.Error(), c.error);
    }
}

TEST(CrdSysCatalogue, StatePlaneZonesOfEachVersion)
{
    Catalogues cat;
    // The scale is stored as the denominator of the reduction: 2500 at column 104 means 1 - 1 /
    // 2500 = 0.9996. The datum is given by name here, and its number and spheroid are looked up in
    // the catalogues.
    Line v1;
    v1.At(0, "101").At(4, "New York East").At(47, " 74").At(51, "20").At(53, "W").At(55, "38").At(58, "50").At(60, "N");
    v1.At(62, "    152400.3").At(88, "f").At(104, "  2500").At(111, " 3").At(114, "B").At(116, "NAD27").Length(124);
    const std::string v1Text = "V1\n" + v1.text + "\n";
    CStatePlane zones;
    zones.UseCatalogues(cat.datums, cat.spheroids, cat.shifts);
    ASSERT_TRUE(zones.LoadFromFile(cat.folder.Write("SP1.DAT", v1Text)));
    ASSERT_EQ(zones.Systems().Entries().size(), 1u);
    // z refers to the entry inside zones, and the search further down is checked against its
    // address, so zones must not be loaded again in between.
    const CCrdSysInfo& z = zones.Systems().Entries().front();
    EXPECT_EQ(z.kind, 1);
    EXPECT_EQ(z.datum1, 20);
    EXPECT_EQ(z.unit, 3);  // "f" of versions 1 and 2: US survey feet
    EXPECT_EQ(z.unitName, "US Survey Feet");
    const CProjectionInfo* p = zones.FindProjection(101);
    EXPECT_EQ(p->type, 11);
    EXPECT_DOUBLE_EQ(p->scaleFactor, 0.9996);
    // The west longitude becomes negative as a whole: 74 degrees 20 minutes W is -74.3333.
    EXPECT_NEAR(p->longitudeOfOrigin, -(74 + 20 / 60.0), 1e-12);
    EXPECT_EQ(p->spheroidName, "Clarke 1866");

    // Version 3 puts a zone code at column 4, which moves the name to column 9. The field at
    // column 128 is left blank, and a blank reduction gives a scale factor of 1.
    Line v3;
    v3.At(0, "102").At(4, "3101").At(9, "New York Long Island").At(104, "f").At(128, "      ").At(135, " 3");
    v3.At(138, " 5").At(141, "NAD27").Length(149);
    CStatePlane third;
    third.UseCatalogues(cat.datums, cat.spheroids, cat.shifts);
    ASSERT_TRUE(third.LoadFromFile(cat.folder.Write("SP3.DAT", "V3\n" + v3.text + "\n")));
    ASSERT_EQ(third.Systems().Entries().size(), 1u);
    EXPECT_EQ(third.Systems().Entries().front().unit, 2);  // "f" of version 3: international feet
    EXPECT_EQ(third.Systems().Entries().front().unitFactor, 0.3048);
    EXPECT_EQ(third.Systems().Entries().front().code, 3101);
    EXPECT_DOUBLE_EQ(third.FindProjection(102)->scaleFactor, 1.0);
    CStatePlane second;
    second.UseCatalogues(cat.datums, cat.spheroids, cat.shifts);
    // The line is the same as for version 3; just the header differs. That shows that the version
    // in the first line decides whether "f" means survey or international feet.
    ASSERT_TRUE(second.LoadFromFile(cat.folder.Write("SP2.DAT", "V2\n" + v3.text + "\n")));
    EXPECT_EQ(second.Systems().Entries().front().unit, 3);

    // The zone is found from a set-up's records: Clarke 1866 datum, TM parameters.
    const Bytes datum = DatumRecord(1, "NAD27", "Clarke 1866", 6378206.4, 294.9786982139);
    const Bytes header = ProjectionRecord(3);
    Bytes tm(64, 0);
    // An angle takes 16 bytes: degrees at 0, minutes at 4 and the hemisphere letter at 12. The
    // bytes from 8 to 11 keep the zeros of the new record. Latitude of origin starts at 4 and
    // longitude at 20.
    auto angle = [&](std::size_t at, int d, int m, char h) {
        le::SetI32(tm, at, d);
        le::SetI32(tm, at + 4, m);
        le::SetU8(tm, at + 12, static_cast<std::uint8_t>(h));
    };
    angle(4, 38, 50, 'N');
    angle(20, 74, 20, 'W');
    le::SetF64(tm, 48, 152400.3);
    le::SetF64(tm, 56, 0.9996);
    const double foot = z.unitFactor;
    EXPECT_EQ(zones.FindMatchingStatePlane(foot, datum, header, tm), &z);
    // The unit factor has to be equal to the last bit, so the next larger double already finds no
    // zone. The two kinds of foot differ by about 2e-6 of their length, and a loose comparison
    // could take one for the other.
    EXPECT_EQ(zones.FindMatchingStatePlane(std::nextafter(foot, 1.0), datum, header, tm), nullptr);
    // The scale factor has a tolerance below 2e-14, so the zone that matched a moment ago is no
    // longer found.
    le::SetF64(tm, 56, 0.9996 + 2e-14);
    EXPECT_EQ(zones.FindMatchingStatePlane(foot, datum, header, tm), nullptr);

    // The zone part of the name is dropped and the state remains, even when the state has two
    // words. A name without a zone part gives an empty text.
    EXPECT_EQ(GetStatePlaneStateName("New York East"), "New York");
    EXPECT_EQ(GetStatePlaneStateName("Texas North"), "Texas");
    EXPECT_EQ(GetStatePlaneStateName("Alaska"), "");
    EXPECT_EQ(GetProjectionTypeString(8), "Cassini-Soldner");
    EXPECT_EQ(GetProjectionTypeString(28), "Undefined");
}

#ifdef TAMSORA_CRS_CATALOGUES
// Follows a system through the whole round trip: its records are filled one by one and then handed
// to FindMatchingCrdSys, which has to lead back to the same entry. Changing one record at a time
// afterwards shows which values the search depends on.
TEST(CrdSysCatalogue, FilledRecordsOfASystemMatchItAgain)
{
    Catalogues cat;
    Line full = Predefined("  1", "  1");
    full.Length(340);
    Line plain = Predefined("  2", "  0");
    // The second system differs in name, type and shift, but has the same datum 1, origin, false
    // easting and scale as the first. That makes the search without a shift ambiguous on purpose.
    plain.At(4, "ED50 / TM 3").At(71, " -1").At(209, "  3").Length(340);
    CPreDefined predefined;
    predefined.UseCatalogues(cat.datums, cat.spheroids, cat.shifts);
    ASSERT_TRUE(
        predefined.LoadFromFile(cat.folder.Write("PREDEFINED.DAT", "V1\n" + full.text + "\n" + plain.text + "\n")));
    // A copy, so that the catalogue's entry stays as loaded when FillUnitRecord works on the
    // system and its unit factor.
    CCrdSysInfo system = *predefined.FindCrdSys(1);

    const Bytes unit = predefined.FillUnitRecord(system);
    EXPECT_DOUBLE_EQ(system.unitFactor, Zel::SurveyUnits().GetConvToMeters(1));
    const Bytes datum1 = predefined.FillDatumRecord(system, 1), datum2 = predefined.FillDatumRecord(system, 2);
    EXPECT_EQ(le::RawText(datum1, ClassicRecord::Datum::kName, ClassicRecord::Datum::kNameCapacity), "ED50");
    EXPECT_DOUBLE_EQ(le::F64(datum1, ClassicRecord::Datum::kAxis), 6378388.0);
    EXPECT_EQ(le::I32(datum2, ClassicRecord::Datum::kNumber), 2);
    EXPECT_EQ(le::I32(predefined.FillDatumRecord(system, 3), 0), 0) << "only datums 1 and 2";
    const Bytes shift = predefined.FillDatumShiftRecord(system);
    EXPECT_EQ(DatumShiftRecord::Read(shift).method, 12);
    EXPECT_EQ(DatumShiftRecord::Read(shift).option, 900);
    EXPECT_DOUBLE_EQ(DatumShiftRecord::Read(shift).translation[1], -98.0);
    const Bytes point = predefined.FillRotationPointRecord(system);
    const Bytes header = predefined.FillProjectionTypeRecord(system);
    EXPECT_EQ(le::I32(header, 0), 1);
    EXPECT_EQ(le::RawText(header, 16, 60), "Universal Transverse Mercator (North Hemisphere)");
    const Bytes parameters = predefined.FillProjectionParameterRecord(system);
    ASSERT_EQ(parameters.size(), 64u);
    // The UTM record holds the zone in its first field: the central meridian 3 E gives (3 + 183) /
    // 6 = 31.
    EXPECT_EQ(le::I32(parameters, 0), 31) << "UTM zone";

    EXPECT_EQ(predefined.FindMatchingCrdSys(unit, datum1, datum2, shift, point, header, parameters),
              predefined.FindCrdSys(1));
    // Another translation is another system; without the shift datum 1 and the
    // projection decide, and the first such system in list order is taken.
    Bytes moved = shift;
    auto movedShift = DatumShiftRecord::Read(moved);
    movedShift.translation[0] = -80.0;
    movedShift.WriteTo(moved);
    EXPECT_EQ(predefined.FindMatchingCrdSys(unit, datum1, datum2, moved, point, header, parameters), nullptr);
    Bytes tm = header;
    // The header now says type 3, which is the type of the second system. The first, of type 1, is
    // returned all the same, since the parameters agree and it comes earlier in the list.
    le::SetI32(tm, 0, 3);
    EXPECT_EQ(predefined.FindMatchingCrdSys(unit, datum1, {}, {}, {}, tm, parameters), predefined.FindCrdSys(1));
    // Another false easting, another unit or a missing record: none.
    Bytes shifted = parameters;
    le::SetF64(shifted, 48, 400000.0);
    EXPECT_EQ(predefined.FindMatchingCrdSys(unit, datum1, {}, {}, {}, tm, shifted), nullptr);
    EXPECT_EQ(predefined.FindMatchingCrdSys(SurveyUnitRecord::Make("ft", 0.3048), datum1, {}, {}, {}, tm, parameters),
              nullptr);
    // An empty unit record means no match; it is not read as a unit to be ignored, as the empty
    // shift records are.
    EXPECT_EQ(predefined.FindMatchingCrdSys({}, datum1, {}, {}, {}, tm, parameters), nullptr);

    // Height settings of a system with height values (line 2 of the first test's layout).
    CCrdSysInfo heights = system;
    heights.valueCodeA = 6;
    heights.valueA = -2.25;
    heights.valueCodeB = 5;
    heights.valueB = 1.5;
    const Bytes h = predefined.FillPredefinedRecord(heights);
    // The code and value of the two heights lie 576 bytes apart: codes at 24 and 600, values at
    // 568 and 1144. The A pair comes first in the record, although the B pair comes first in the
    // catalogue line.
    ASSERT_EQ(h.size(), 1192u);
    EXPECT_EQ(le::I32(h, 4), 2);
    EXPECT_EQ(le::I32(h, 8), 1);
    EXPECT_EQ(le::I32(h, 24), 6);
    EXPECT_DOUBLE_EQ(le::F64(h, 568), -2.25);
    EXPECT_EQ(le::I32(h, 600), 5);
    EXPECT_DOUBLE_EQ(le::F64(h, 1144), 1.5);

    // A system whose references are missing fills zero records.
    CCrdSysInfo unknown = system;
    unknown.datum1 = 99;
    unknown.projection = 99;
    unknown.datumShift = 99;
    // Datum, projection and shift 99 and spheroid -1 exist in no catalogue here, so each lookup
    // fails and its record has to be built without an entry.
    unknown.spheroid1 = unknown.spheroid2 = -1;
    EXPECT_EQ(le::I32(predefined.FillDatumRecord(unknown, 1), 0), 0);
    EXPECT_EQ(le::I32(predefined.FillProjectionTypeRecord(unknown), 0), 0);
    EXPECT_EQ(DatumShiftRecord::Read(predefined.FillDatumShiftRecord(unknown)).method, 0);
    // The parameter record comes back empty and not filled with zeros like the three above, so its
    // size has to be checked before a field is read.
    EXPECT_TRUE(predefined.FillProjectionParameterRecord(unknown).empty());
}

TEST(CrdSysCatalogue, GeneratedCataloguesLoadWithTheShippedDatums)
{
    const std::string folder = TAMSORA_CRS_CATALOGUES;
    CPreDefined predefined;
    predefined.UseCatalogues(ShippedFile("DATUM.DAT"), ShippedFile("SPHEROID.DAT"), ShippedFile("DATUMSHIFTS.DAT"));
    ASSERT_TRUE(predefined.LoadFromFile(folder + "/PREDEFINED.DAT"));
    // A lower bound and not the exact count, so adding systems to the generated catalogue does not
    // break the test.
    EXPECT_GT(predefined.Systems().Entries().size(), 500u);
    const CCrdSysInfo* utm = predefined.Systems().FindByName("WGS 84 / UTM zone 31N");
    ASSERT_NE(utm, nullptr);
    const CProjectionInfo* p = predefined.FindProjection(utm->projection);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, 1);
    EXPECT_DOUBLE_EQ(p->longitudeOfOrigin, 3.0);
    EXPECT_DOUBLE_EQ(p->scaleFactor, 0.9996);
    EXPECT_DOUBLE_EQ(p->falseEasting, 500000.0);
    EXPECT_LT(utm->datumShift, 0) << "WGS 84 needs no shift";

    // A datum with a Helmert transformation to WGS 84 gets WGS 84 as datum 2 and the way back
    // as its shift: WGS 84 to OSGB36 through the inverse of EPSG 1314, against
    // cct +proj=helmert (position vector, EPSG 1314) +inv.
    const CCrdSysInfo* bng = predefined.Systems().FindByName("OSGB36 / British National Grid");
    ASSERT_NE(bng, nullptr);
    EXPECT_EQ(bng->datum2, 1);
    const CProjectionInfo* tm = predefined.FindProjection(bng->projection);
    ASSERT_NE(tm, nullptr);
    EXPECT_DOUBLE_EQ(tm->scaleFactor, 0.9996012717) << "the scale of EPSG 27700, not the shift's";
    const CDatumShiftInfo* back = predefined.SystemDatumShift(*bng);
    ASSERT_NE(back, nullptr);
    // The stored shift runs from datum 2 to datum 1, so its source is the second spheroid and its
    // target the first. Reading it the other way round would apply the signs wrongly.
    EXPECT_EQ(back->sourceRef, bng->spheroid2);
    EXPECT_EQ(back->targetRef, bng->spheroid1);
    EXPECT_EQ(back->rotationConvention, 0);
    EXPECT_EQ(back->rotationUnit, 0);
    // One arc second in radians, pi / 648000. The rotations are stored in arc seconds and the
    // scale in parts per million, so a scale value of 1.25 would make k 1.00000125.
    const double arcsec = 4.84813681109536e-6;
    const double rx = back->Rx.value * arcsec, ry = back->Ry.value * arcsec, rz = back->Rz.value * arcsec;
    const double k = 1.0 + back->scale.value * 1e-6;
    const double x = 3980000.0, y = -10000.0, zc = 4970000.0;
    // The signs are those of the position vector convention, which is rotationConvention 0 checked
    // above. Seven parameters can express the inverse of such a transformation just to first
    // order, hence 2 mm of tolerance against PROJ's inverse.
    EXPECT_NEAR(back->dX.value + k * (x - rz * y + ry * zc), 3979629.099435, 2e-3);
    EXPECT_NEAR(back->dY.value + k * (rz * x + y - rx * zc), -9887.676757, 2e-3);
    EXPECT_NEAR(back->dZ.value + k * (-ry * x + rx * y + zc), 4969564.534064, 2e-3);

    CStatePlane zones;
    zones.UseCatalogues(ShippedFile("DATUM.DAT"), ShippedFile("SPHEROID.DAT"), ShippedFile("DATUMSHIFTS.DAT"));
    ASSERT_TRUE(zones.LoadFromFile(folder + "/STATEPLANE.DAT"));
    const CCrdSysInfo* ny = zones.Systems().FindByName("New York East");
    ASSERT_NE(ny, nullptr);
    const CProjectionInfo* z = zones.FindProjection(ny->projection);
    EXPECT_NEAR(z->longitudeOfOrigin, -74.5, 1e-12);
    EXPECT_NEAR(z->latitudeOfOrigin, 38.0 + 50.0 / 60.0, 1e-12);
    // The denominator for this zone is 10000, which gives 0.9999.
    EXPECT_DOUBLE_EQ(z->scaleFactor, 1.0 - 1.0 / 10000.0);
    EXPECT_EQ(ny->unit, 1);
    EXPECT_EQ(GetStatePlaneStateName(ny->name), "New York");
}

// Templates store a system's id: every system has the id of the committed table by its
// EPSG code, and the ids shipped so far keep their systems.
TEST(CrdSysCatalogue, GeneratedSystemsKeepTheIdsOfTheirEpsgCodes)
{
    CPreDefined predefined;
    predefined.UseCatalogues(ShippedFile("DATUM.DAT"), ShippedFile("SPHEROID.DAT"), ShippedFile("DATUMSHIFTS.DAT"));
    ASSERT_TRUE(predefined.LoadFromFile(std::string(TAMSORA_CRS_CATALOGUES) + "/PREDEFINED.DAT"));
    std::map<std::int32_t, std::int32_t> table;  // EPSG code -> id
    std::ifstream ids(ShippedFile("PREDEFINED.IDS"));
    ASSERT_TRUE(ids.good());
    for (std::string line; std::getline(ids, line);) {
        std::istringstream fields(line);
        std::int32_t id = 0, code = 0;
        // Lines starting with # are passed over, as are lines that do not begin with two numbers;
        // text after the numbers is ignored. The file gives the id first, while the map is keyed
        // by the code.
        if (!line.starts_with("#") && fields >> id >> code)
            table[code] = id;
    }
    // With an empty catalogue the loop below would pass without checking a single id.
    ASSERT_FALSE(predefined.Systems().Entries().empty());
    for (const CCrdSysInfo& system : predefined.Systems().Entries()) {
        // The test for the key has to come first, because operator[] would insert a code it does
        // not know with id 0.
        ASSERT_TRUE(table.contains(system.epsgCode)) << system.name;
        EXPECT_EQ(system.id, table[system.epsgCode]) << system.name;
    }
    const struct {
        std::int32_t code, id;
    } shipped[] = {{2196, 1}, {25832, 526}, {32631, 909}, {27700, 645}, {32766, 999}};
    for (const auto& s : shipped) {
        // The loop above would still pass if table and catalogue were renumbered together. These
        // fixed pairs would not, and they are checked both ways: from code to id in the table, and
        // from id to code in the catalogue.
        ASSERT_TRUE(table.contains(s.code)) << s.code;
        EXPECT_EQ(table[s.code], s.id) << s.code;
        const CCrdSysInfo* system = predefined.FindCrdSys(s.id);
        ASSERT_NE(system, nullptr) << s.id;
        EXPECT_EQ(system->epsgCode, s.code);
    }
}
#endif

// Shows how far values may differ and still count as the same shift or projection. The entry runs
// from spheroid 12 to 7, and the same shift may also be given reversed, from 7 to 12.
TEST(CrdSysCatalogue, ShiftAndProjectionTolerances)
{
    CDatumShiftInfo e;
    e.sourceRef = 12;
    e.targetRef = 7;
    e.dX.value = 10;
    e.dY.value = -20;
    e.dZ.value = 30;
    e.Rx.value = 0.5;
    e.scale.value = 2.0;
    e.rotationConvention = 0;
    EXPECT_TRUE(e.MatchesSevenParameters(12, 7, 10.009, -20, 30, 0.5, 0, 0, 2.0, 0, 1.0, 1.0));
    // The translation is 11 mm off and fails, where 9 mm passed on the line before, so the limit
    // lies between the two.
    EXPECT_FALSE(e.MatchesSevenParameters(12, 7, 10.011, -20, 30, 0.5, 0, 0, 2.0, 0, 1.0, 1.0));
    // Reversed: translations, scale and rotations negated; rotations kept when the conventions differ.
    EXPECT_TRUE(e.MatchesSevenParameters(7, 12, -10, 20, -30, -0.5, 0, 0, -2.0, 0, 1.0, 1.0));
    // Two changes of sign cancel: reversing turns the rotation 0.5 into -0.5, and the other
    // convention turns it back into 0.5.
    EXPECT_TRUE(e.MatchesSevenParameters(7, 12, -10, 20, -30, 0.5, 0, 0, -2.0, 1, 1.0, 1.0));
    // A source equal to the target is accepted with the unreversed values, although the entry
    // names 12 and 7. A target of 5, which the entry does not name, is refused on the next line.
    EXPECT_TRUE(e.MatchesSevenParameters(12, 12, 10, -20, 30, 0.5, 0, 0, 2.0, 0, 1.0, 1.0));
    EXPECT_FALSE(e.MatchesSevenParameters(12, 5, 10, -20, 30, 0.5, 0, 0, 2.0, 0, 1.0, 1.0));
    e.hasRotationPoint = 1;
    e.Xp.value = 100;
    EXPECT_TRUE(e.MatchesTenParameters(12, 7, 10, -20, 30, 0.5, 0, 0, 2.0, 0, 1.0, 1.0, 100, 0, 0));
    // The rotation point moves with the translation when the shift is reversed: 100 + 10 = 110, 0
    // - 20 = -20 and 0 + 30 = 30. The unmoved point belongs to the forward direction above.
    EXPECT_TRUE(e.MatchesTenParameters(7, 12, -10, 20, -30, -0.5, 0, 0, -2.0, 0, 1.0, 1.0, 110, -20, 30));

    CProjectionInfo p;
    p.latitudeOfOrigin = 49;
    p.longitudeOfOrigin = -2;
    p.falseEasting = 400000;
    p.scaleFactor = 0.9996012717;
    p.parameter1 = 12.0;
    EXPECT_TRUE(p.Matches(49, -2, 400000.009, 0, 0.9996012717, 1.0));
    EXPECT_FALSE(p.Matches(49, -2, 400000, 0, 0.9996012717 + 2e-14, 1.0));
    // A length parameter given in feet.
    EXPECT_TRUE(p.MatchesWithScale(49, -2, 400000 / 0.3048, 0, 0.9996012717, 12.0 / 0.3048, 0, 1, 0.3048));
    // The argument before the unit factor tells whether parameter 1 is a length. With 1, the 39.37
    // feet become 12 m and match; with 0 the number is compared as it stands and 39.37 is not 12.
    // The false easting is converted in both cases.
    EXPECT_FALSE(p.MatchesWithScale(49, -2, 400000 / 0.3048, 0, 0.9996012717, 12.0 / 0.3048, 0, 0, 0.3048));
}
