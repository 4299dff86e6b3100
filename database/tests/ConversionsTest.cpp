/*
 * Tests the functions that translate model codes, datums and old record layouts, on byte images
 * made in the tests. Datum builds a datum record by hand, Get and Put reach single fields at fixed
 * offsets, and HeightSettings reads and writes a height level record as a whole. Several
 * classifiers answer in grades, with 2 as the fullest match, so the tests fix each grade by an
 * example. The converters are checked by the places their bytes move to and, for the 512-byte
 * layout, by going there and back.
 */
#include "database/codesets/Conversions.h"

#include <gtest/gtest.h>

#include "database/codecs/GeodeticRecords.h"
#include "database/tests/RawFields.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace conversions_test {

namespace {

using rawfields::Get;
using rawfields::Put;
using Zel::geo2::codecs::HeightSettings;

// Needs a zero byte behind the text, or the read would run on into the next fields.
std::string Text(const std::uint8_t* r, std::size_t o) { return reinterpret_cast<const char*>(r + o); }

// Gives a datum record of 72 bytes with the names at 4 and 23 and three doubles at 48, 56 and 64.
// The copies stop after 18 and 24 characters, so bytes 22 and 47 stay 0 and end the names.
std::array<std::uint8_t, 72> Datum(const char* name, const char* ellipsoid, double axis, double factor, double invf)
{
    std::array<std::uint8_t, 72> d{};
    Put<std::int32_t>(d.data(), 0, 1);
    std::strncpy(reinterpret_cast<char*>(d.data() + 4), name, 18);
    std::strncpy(reinterpret_cast<char*>(d.data() + 23), ellipsoid, 24);
    Put(d.data(), 48, axis);
    Put(d.data(), 56, factor);
    Put(d.data(), 64, invf);
    return d;
}

}  // namespace

TEST(Conversions, ModelCodes)
{
    // The level code goes into the high word and the geoid code into the low one. A level code of
    // 0 is stored as 1000, which NormalizeModelCode also gives for 999.
    const std::int32_t packed = PackModelCodes(5, 0);
    EXPECT_EQ(packed, 1000 * 65536 + 5);
    EXPECT_EQ(PositiveLowWord(packed), 5);
    EXPECT_EQ(NormalizeModelCode(packed), 1000);
    EXPECT_EQ(PackModelCodes(5, 1200), 1200 * 65536 + 5);
    // A negative first code is kept alone and the level code is dropped, so no word may be taken
    // out of it afterwards.
    EXPECT_EQ(PackModelCodes(-3, 1200), -3);
    EXPECT_EQ(PositiveLowWord(-3), -3);
    EXPECT_EQ(NormalizeModelCode(1500), 1500);
    EXPECT_EQ(NormalizeModelCode(999), 1000);
    EXPECT_EQ(NormalizeModelCode(1999), 1999);
    EXPECT_TRUE(IsGeoidModelId(2));
    // The ends of the ranges count as no model: 999 for the geoid, 1000 for the level.
    EXPECT_FALSE(IsGeoidModelId(999));
    EXPECT_TRUE(IsLevelModelId(1998));
    EXPECT_FALSE(IsLevelModelId(1000));
    EXPECT_TRUE(IsFileGeoidModelKind(900));
    EXPECT_TRUE(IsFileLevelModelKind(1900));
}

TEST(Conversions, HeightLevelRecords)
{
    std::vector<std::uint8_t> rec(HeightSettings::kSize, 0xCC);
    InitHeightLevelRecord(rec, 3);
    EXPECT_EQ(Get<std::int32_t>(rec.data(), 8), -999);
    EXPECT_EQ(Get<std::int32_t>(rec.data(), 0), 0);
    // Ids at 0, 4 and 276 of each part, the level model at 280.
    for (std::size_t part : {std::size_t{16}, std::size_t{592}}) {
        EXPECT_EQ(Get<std::int32_t>(rec.data(), part), 3);
        EXPECT_EQ(Get<std::int32_t>(rec.data(), part + 4), 3);
        EXPECT_EQ(Get<std::int32_t>(rec.data(), part + 276), 3);
        EXPECT_EQ(Get<std::int32_t>(rec.data(), part + 280), 1000);
    }
    // The last byte no longer holds the 0xCC filling.
    EXPECT_EQ(rec[1191], 0);
    InitHeightLevelRecord(rec, -4);
    // A negative id is kept as the datum, but the geoid file's datum becomes 0.
    EXPECT_EQ(HeightSettings::Read(rec).output.geoidFileDatum, 0);
    EXPECT_EQ(HeightSettings::Read(rec).output.datum, -4);

    // Repair: ".PRO" geoid file renamed, old level kind 900 becomes 1900, unused names cleared.
    HeightSettings settings = HeightSettings::Read(rec);
    settings.output.geoidModel = 900;
    settings.output.geoidFile = "C:\\Geoid\\EGM.PRO";
    settings.output.levelModel = 900;
    settings.output.levelFile = "level.pro";
    settings.input.geoidFile = "stale.pro";
    settings.input.levelModel = 0;
    settings.input.levelFile = "stale";
    settings.WriteTo(rec);
    std::vector<std::uint8_t> copy(HeightSettings::kSize);
    // The copy has to be made before rec is repaired in place, or it would only show that a
    // repaired record stays as it is.
    CopyRepairedHeightLevelRecord(copy, rec);
    RepairHeightLevelRecord(rec);
    EXPECT_EQ(copy, rec);
    settings = HeightSettings::Read(rec);
    EXPECT_EQ(settings.output.geoidFile, "C:\\Geoid\\EGM.zgfvom");
    EXPECT_EQ(settings.output.levelModel, 1900);
    EXPECT_EQ(settings.output.levelFile, "level.zgfvom");
    EXPECT_EQ(settings.input.geoidFile, "");
    // A level model of 0 becomes 1000, the value InitHeightLevelRecord writes.
    EXPECT_EQ(settings.input.levelModel, 1000);
    EXPECT_EQ(settings.input.levelFile, "");
    // A cleared name leaves no bytes of the old one behind.
    EXPECT_EQ(Get<std::uint32_t>(rec.data(), 592 + 12 + 4), 0u);

    // A long name is cut to its field after the longer ending.
    std::uint8_t* part = rec.data() + HeightSettings::kOutputAt;
    std::string longName(258, 'g');
    longName += ".pro";
    // The name has 262 characters and the field 261 bytes, so 260 are copied and the zero set here
    // stays behind them. The repair must keep both the length and that zero.
    std::memset(part + 12, 0, 261);
    std::memcpy(part + 12, longName.data(), 260);
    RepairModelPart(std::span(part, Zel::geo2::codecs::HeightReferenceRecord::kSize));
    EXPECT_EQ(Text(part, 12).size(), 260u);
    EXPECT_EQ(part[12 + 260], 0);
}

TEST(Conversions, SameModelParts)
{
    std::vector<std::uint8_t> a(HeightSettings::kSize), b(HeightSettings::kSize);
    InitHeightLevelRecord(a, 1);
    InitHeightLevelRecord(b, 1);
    EXPECT_TRUE(SameHeightLevelRecord(a, b));
    const auto edit = [](std::vector<std::uint8_t>& image, auto change) {
        HeightSettings s = HeightSettings::Read(image);
        change(s);
        s.WriteTo(image);
    };
    // A difference of 0.0009 still counts as equal and 0.002 does not, so the tolerance lies
    // between them.
    edit(b, [](HeightSettings& s) { s.output.offset = 0.0009; });
    EXPECT_TRUE(SameModelPart(HeightSettings::OutputOf(a), HeightSettings::OutputOf(b)));
    edit(b, [](HeightSettings& s) { s.output.offset = 0.002; });
    EXPECT_FALSE(SameHeightLevelRecord(a, b));
    edit(b, [](HeightSettings& s) { s.output.offset = 0.0; });
    // File names count only for the file kinds.
    edit(b, [](HeightSettings& s) { s.input.geoidFile = "x.zgfvom"; });
    EXPECT_TRUE(SameHeightLevelRecord(a, b));
    // 900 is a file kind, so the file names, which already differed, now count.
    edit(a, [](HeightSettings& s) { s.input.geoidModel = 900; });
    edit(b, [](HeightSettings& s) { s.input.geoidModel = 900; });
    EXPECT_FALSE(SameHeightLevelRecord(a, b));
    // The names agree again here, so the differing word0 alone makes the records unequal.
    edit(a, [](HeightSettings& s) {
        s.word0 = 7;
        s.input.geoidFile = "x.zgfvom";
    });
    EXPECT_FALSE(SameHeightLevelRecord(a, b));
}

TEST(Conversions, DatumClassifiers)
{
    const auto wgs = Datum("WGS 84", "WGS 1984", 6378137.0, 1.0, 298.257223563);
    // The same ellipsoid in kilometres with a factor of 1000: the axis counts only together with
    // its factor.
    const auto wgsKm = Datum("WGS 84", "WGS 1984", 6378.137, 1000.0, 298.257223563);
    const auto itrf = Datum("ITRF2014", "GRS 1980", 6378137.0, 1.0, 298.257222101);
    const auto etrs = Datum("ETRS89", "GRS 1980", 6378137.0, 1.0, 298.257222101);
    const auto bessel = Datum("RD", "Bessel 1841", 6377397.155, 1.0, 299.1528128);

    // 2 means that ellipsoid and name fit, 1 the ellipsoid alone, 0 another ellipsoid, and -1 a
    // record that is empty or too short.
    EXPECT_EQ(ClassifyWgs84Datum(wgs), 2);
    EXPECT_EQ(ClassifyWgs84Datum(wgsKm), 2);
    // GRS 80 lies within the relative tolerance of WGS 84.
    EXPECT_EQ(ClassifyWgs84Datum(itrf), 1);
    EXPECT_EQ(ClassifyWgs84Datum(bessel), 0);
    EXPECT_EQ(ClassifyWgs84Datum({}), -1);
    EXPECT_EQ(ClassifyWgs84Datum(std::span(wgs).first(wgs.size() - 1)), -1);  // cut short: none
    EXPECT_EQ(ClassifyGrs80Datum(itrf), 1);
    EXPECT_EQ(ClassifyItrfDatum(itrf), 2);
    EXPECT_EQ(ClassifyGrs80Datum(etrs), 2);
    EXPECT_EQ(ClassifyItrfDatum(etrs), 1);
    EXPECT_EQ(ClassifyGrs80Datum(bessel), 0);

    // The wanted text is looked for within the datum name, so "4" also fits ITRF2014. An ITRF
    // datum of another year gives 1, and an empty record gives 0 here, not -1.
    EXPECT_EQ(MatchItrfRealisation(itrf, "ITRF2014"), 2);
    EXPECT_EQ(MatchItrfRealisation(itrf, "ITRF2008"), 1);
    EXPECT_EQ(MatchItrfRealisation(itrf, "4"), 2);
    EXPECT_EQ(MatchItrfRealisation(etrs, "ITRF2014"), 0);
    EXPECT_EQ(MatchItrfRealisation({}, "ITRF2014"), 0);

    EXPECT_TRUE(SameEllipsoid(wgs, wgsKm));
    EXPECT_TRUE(SameDatum(wgs, wgsKm));
    // The two share an ellipsoid, as the next line shows, but not a name.
    EXPECT_FALSE(SameDatum(itrf, etrs));
    EXPECT_TRUE(SameEllipsoid(itrf, etrs));
    EXPECT_FALSE(SameEllipsoid(wgs, {}));
}

TEST(Conversions, DatumAxisRepair)
{
    auto metresWithFactor = Datum("X", "Y", 6378137.0, 1000.0, 298.0);
    // The size test looks at the stored axis without the factor: this one passes, and the axis in
    // kilometres below fails although its factor is right.
    EXPECT_TRUE(IsEarthSizedEllipsoid(metresWithFactor, true));
    EXPECT_TRUE(RepairDatumAxisFactor(metresWithFactor));
    // Metres times 1000 would be a thousand times too large, so the factor goes back to 1.
    EXPECT_EQ(Get<double>(metresWithFactor.data(), 56), 1.0);
    auto km = Datum("X", "Y", 6378.137, 1000.0, 298.0);
    EXPECT_FALSE(IsEarthSizedEllipsoid(km, false));
    EXPECT_TRUE(RepairDatumAxisFactor(km));
    EXPECT_EQ(Get<double>(km.data(), 56), 1000.0);
    auto mars = Datum("X", "Y", 6390000.0, 1.0, 298.0);
    EXPECT_TRUE(IsEarthSizedEllipsoid(mars, false));
    // 6390000 lies within the wide limits but outside the narrow ones that true selects.
    EXPECT_FALSE(IsEarthSizedEllipsoid(mars, true));
    EXPECT_FALSE(RepairDatumAxisFactor({}));
    EXPECT_FALSE(IsEarthSizedEllipsoid({}, false));
}

TEST(Conversions, MatchDatumDefinitions)
{
    DatumDefinitionValues a{6378137.0, 298.257223563, "WGS 84 (G1762)", "World Geodetic System"};
    // Both names are parts of the names in a, and that is enough for a full match.
    DatumDefinitionValues b{6378137.0, 298.257223563, "WGS 84", "Geodetic"};
    EXPECT_EQ(MatchDatumDefinitions(a, b), 2);
    b.secondName = "Other";
    EXPECT_EQ(MatchDatumDefinitions(a, b), 1);
    // 2e-6 of the axis is about 12.8 m, too much for the same ellipsoid.
    b.axis = 6378137.0 * (1 + 2e-6);
    EXPECT_EQ(MatchDatumDefinitions(a, b), 0);
    b.inverseFlattening = 0.0;
    // An inverse flattening of 0 makes the definition unusable, and this goes before the axis,
    // which also differs.
    EXPECT_EQ(MatchDatumDefinitions(a, b), -1);
}

TEST(Conversions, OldSystemRecords)
{
    std::array<std::uint8_t, 148> old148{};
    for (std::size_t i = 0; i < old148.size(); ++i)
        old148[i] = static_cast<std::uint8_t>(i + 1);
    const sSysEntry a = ConvertSystemRecord148(old148);
    EXPECT_EQ(a.Size(), 776);
    EXPECT_EQ(a.Version(), 2);
    EXPECT_EQ(a.bytes[8], 1);
    // Old byte i goes to 8 + i, behind the new size and version. Byte 146 is the last one taken;
    // byte 147 is left out and its place is 0.
    EXPECT_EQ(a.bytes[154], 147);
    EXPECT_EQ(a.bytes[155], 0);
    EXPECT_EQ(a.bytes[156], 0);

    std::array<std::uint8_t, 512> old512{};
    for (std::size_t i = 0; i < old512.size(); ++i)
        old512[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const sSysEntry b = ConvertSystemRecord512(old512);
    // Old bytes 148 and 407 move eight places too. From 420 on the distance is 264: 420 goes to
    // 684 and 432 to 696.
    EXPECT_EQ(b.bytes[156], old512[148]);
    EXPECT_EQ(b.bytes[415], old512[407]);
    EXPECT_EQ(b.bytes[416], 0);
    EXPECT_EQ(b.bytes[417], 0);
    EXPECT_EQ(b.GetInt32(684), Get<std::int32_t>(old512.data(), 420));
    EXPECT_EQ(b.bytes[696], old512[432]);
    EXPECT_EQ(b.bytes[697], 0);

    // Back to 512 bytes and in again keeps every field both layouts share.
    std::array<std::uint8_t, 512> back{};
    // The filling shows that the places checked for 0 below are really written.
    back.fill(0xEE);
    ConvertSystemRecordTo512(b, back);
    EXPECT_EQ(Get<std::int32_t>(back.data(), 412), 1);
    EXPECT_EQ(back[147], 0);
    EXPECT_EQ(back[408], 0);
    EXPECT_EQ(back[409], 0);
    EXPECT_EQ(back[433], 0);
    const sSysEntry again = ConvertSystemRecord512(back);
    EXPECT_EQ(again, b);
}

TEST(Conversions, EchosounderToOldLayout)
{
    std::array<std::uint8_t, 768> rec{};
    for (std::size_t i = 8; i < 760; ++i)
        rec[i] = static_cast<std::uint8_t>(i % 251);
    // Version 2 first: the conversion must refuse it and leave the 0x5A filling alone.
    Put<std::int16_t>(rec.data(), 4, 2);
    std::array<std::uint8_t, 568> old{};
    old.fill(0x5A);
    ConvertEchosounderToOld(rec, old);
    EXPECT_EQ(old[0], 0x5A);  // not version 1: unchanged

    Put<std::int16_t>(rec.data(), 4, 1);
    const std::uint32_t flags = (1u << 0) | (1u << 1) | (1u << 3) | (1u << 12) | (1u << 17) | (1u << 18);
    Put(rec.data(), 760, flags);
    ConvertEchosounderToOld(rec, old);
    EXPECT_EQ(Get<std::int32_t>(old.data(), 0), 568);
    EXPECT_EQ(Get<std::int32_t>(old.data(), 4), Get<std::int32_t>(rec.data(), 8));
    EXPECT_EQ(Get<std::int32_t>(old.data(), 8), 1);
    // Bits 0, 1 and 17 appear in this word; the bits 3, 12 and 18, also set, do not.
    EXPECT_EQ(Get<std::int32_t>(old.data(), 12), 1 + 2 + 0x20000);
    EXPECT_EQ(Get<std::int32_t>(old.data(), 16), 0);
    EXPECT_EQ(Get<std::int32_t>(old.data(), 328), 1);
    EXPECT_EQ(old[332], 1);
    EXPECT_EQ(Get<double>(old.data(), 24), Get<double>(rec.data(), 424));
    EXPECT_EQ(std::memcmp(old.data() + 61, rec.data() + 20, 227), 0);
    EXPECT_EQ(std::memcmp(old.data() + 333, rec.data() + 465, 3), 0);
    EXPECT_EQ(old[427], rec[464]);
    EXPECT_EQ(Get<std::int32_t>(old.data(), 496), Get<std::int32_t>(rec.data(), 416));
    EXPECT_EQ(std::memcmp(old.data() + 512, rec.data() + 468, 20), 0);
    EXPECT_EQ(Get<std::int32_t>(old.data(), 564), Get<std::int32_t>(rec.data(), 460));
    EXPECT_EQ(Get<std::int32_t>(old.data(), 532), 0);
}

}  // namespace conversions_test
