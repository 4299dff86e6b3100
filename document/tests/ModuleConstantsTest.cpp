/*
 * Pins the values of constants that other modules define: keywords, WKT templates, writer tokens,
 * geodetic parameter sets, code lists, and file and format names. Most checks compare a constant
 * with its literal text or number. Others compare constants with one another, so that a composed
 * keyword, a sibling template or a list of sets cannot drift away from the parts it repeats. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cad/CadDataNames.h"
#include "database/codesets/GeodeticHeaderRecords.h"
#include "database/lists/FixDefSection.h"
#include "geodesy-lib/definitions/BuiltInGeodeticConstants.h"
#include "geodesy-lib/definitions/GeodeticKeywords.h"
#include "geodesy/ClassicCatalogueFiles.h"
#include "heights/HeightModelNames.h"

namespace {

namespace kw = Zel::geo2::keywords;
namespace bi = Zel::geo2::builtin;

// These are exact comparisons, so letter case and blanks count: the suffix " (HARN)" starts with a
// blank, and the country name is in lower case.
TEST(GeodeticKeywords, ExactTexts)
{
    EXPECT_EQ(kw::kVertCs, "VERT_CS");
    EXPECT_EQ(kw::kWordNewZealand, "new zealand");
    EXPECT_EQ(kw::kWord1sp, "1sp");
    EXPECT_EQ(kw::kWord2sp, "2sp");
    EXPECT_EQ(kw::kQuote, "\"");
    EXPECT_EQ(kw::kCrsGeographic2D, "geographic 2D");
    EXPECT_EQ(kw::kSuffixHarn, " (HARN)");
    EXPECT_EQ(kw::kNamePrefixes[4], "KD_");
}

TEST(GeodeticKeywords, JoinedKeywordsEqualTheirParts)
{
    // Puts an underscore before every part except the first, which is recognised by the result
    // still being empty. A part may itself be a joined keyword, as kMolodenskyBadekas is below, so
    // renaming one base word affects several of these checks.
    auto join = [](std::initializer_list<std::string_view> parts) {
        std::string s;
        for (std::string_view p : parts)
            s += (s.empty() ? "" : "_") + std::string(p);
        return s;
    };
    EXPECT_EQ(kw::kMolodenskyBadekas, join({kw::kMolodensky, kw::kBadekas}));
    EXPECT_EQ(kw::kAbridgedMolodensky, join({kw::kAbridged, kw::kMolodensky}));
    EXPECT_EQ(kw::kIterativeMolodensky, join({kw::kIterative, kw::kMolodensky}));
    EXPECT_EQ(kw::kStandardMolodensky, join({kw::kPartStandard, kw::kMolodensky}));
    EXPECT_EQ(kw::kMolodenskyBadekasPositionVector, join({kw::kMolodenskyBadekas, kw::kPositionVector}));
    EXPECT_EQ(kw::kMolodenskyBadekasCoordinateFrame, join({kw::kMolodenskyBadekas, kw::kCoordinateFrame}));
    EXPECT_EQ(kw::kParamLatitudeDifferenceFile, join({kw::kPartLatitude, kw::kParamDifferenceFile}));
    EXPECT_EQ(kw::kParamNorthingDifferenceFile, join({kw::kPartNorthing, kw::kParamDifferenceFile}));
    EXPECT_EQ(kw::kParamLatitudeAndLongitudeDifferenceFile,
              join({kw::kPartLatitude, kw::kPartAnd, kw::kParamLongitudeDifferenceFile}));
    EXPECT_EQ(kw::kParamEastingAndNorthingDifferenceFile,
              join({kw::kPartEasting, kw::kPartAnd, kw::kParamNorthingDifferenceFile}));
    EXPECT_EQ(kw::kParamTransformationAccuracy, join({kw::kPartTransformation, kw::kParamAccuracy}));
}

TEST(GeodeticKeywords, LocalModelTemplates)
{
    // The sizes catch a stray or lost character. They agree with the edits below:
    // "Height_Correction_Model" is five characters longer than "Geoid_Height_Model" and "1900" one
    // longer than "900", so 425 becomes 431, while the quoted names have equal length.
    EXPECT_EQ(kw::kLocalGeoidModelWkt.size(), 425u);
    EXPECT_EQ(kw::kLocalHeightLevelModelWkt.size(), 431u);
    EXPECT_EQ(kw::kLocalHeightLevelVerticalWkt.size(), 132u);

    // The second differs from the first only in kind, name and identifier.
    std::string second(kw::kLocalGeoidModelWkt);
    // Changes the first match only. If the text is absent, find returns npos and
    // std::string::replace throws, so a changed template fails here instead of passing unnoticed.
    auto replace = [&](const std::string& from, const std::string& to) {
        second.replace(second.find(from), from.size(), to);
    };
    replace("Geoid_Height_Model", "Height_Correction_Model");
    replace("\"Geoid Height\"", "\"Height Level\"");
    // The quotes belong to the search text, so the "9001" at the end of the template cannot match.
    replace("\"900\"", "\"1900\"");
    EXPECT_EQ(second, kw::kLocalHeightLevelModelWkt);

    std::size_t parameters = 0;
    // Each search starts one character after the last hit; starting at the hit itself would find
    // it again and never end.
    for (std::size_t at = kw::kLocalGeoidModelWkt.find("PARAMETER["); at != std::string_view::npos;
         at = kw::kLocalGeoidModelWkt.find("PARAMETER[", at + 1))
        ++parameters;
    EXPECT_EQ(parameters, 8u);
    EXPECT_TRUE(kw::kLocalGeoidModelWkt.ends_with("],UNIT[\"meter\",1,AUTHORITY[\"EPSG\",\"9001\"]]]"));
}

TEST(GeodeticKeywords, WriterTokensByStyle)
{
    EXPECT_EQ(kw::kOpenBracketToken.Text(), "[");
    EXPECT_EQ(kw::kCloseParenthesisToken.Text(), ")");
    EXPECT_EQ(kw::kSeparatorToken.Text(), ",");
    EXPECT_EQ(kw::kOpenQuoteToken.Text(), "\"");
    EXPECT_EQ(kw::kCloseQuoteToken.kind, kw::wktCloseQuote);

    // Style 1 turns a parenthesis into a bracket and style 2 does the reverse. The separator is no
    // bracket and comes back unchanged.
    EXPECT_EQ(kw::WktTokenForStyle(kw::kOpenParenthesisToken, 1).Text(), "[");
    EXPECT_EQ(kw::WktTokenForStyle(kw::kCloseBracketToken, 2).Text(), ")");
    EXPECT_EQ(kw::WktTokenForStyle(kw::kOpenBracketToken, 0).Text(), "[");
    EXPECT_EQ(kw::WktTokenForStyle(kw::kSeparatorToken, 2).Text(), ",");
}

TEST(BuiltInGeodeticConstants, NorwayOffshoreSetsAndMethodSets)
{
    EXPECT_DOUBLE_EQ(bi::kNorwayOffshoreSet1.tx, -82.981);
    EXPECT_DOUBLE_EQ(bi::kNorwayOffshoreSet3.rz, -4.4457e-06);
    // Set 4's rotations are 0.333, 0.077 and 0.894 arc-seconds.
    constexpr double kArcSecond = 4.84813681109536e-06;
    // Rotations are stored in radians, so dividing by one arc-second in radians gives back the
    // published-size figure. The tolerance is half a unit in its third decimal.
    EXPECT_NEAR(bi::kNorwayOffshoreSet4.rx / kArcSecond, 0.333, 5e-4);
    EXPECT_NEAR(bi::kNorwayOffshoreSet4.rz / kArcSecond, 0.894, 5e-4);
    // Addresses are compared, not values, so the list must point to the shared set itself; an
    // equal copy would fail.
    EXPECT_EQ(bi::kNorwayOffshore1991[0], &bi::kNorwayOffshoreSet2);
    EXPECT_EQ(bi::kNorwayOffshore2001[2], &bi::kNorwayOffshoreSet4);

    // A new method code has to go in at its sorted place, not at the end. Equal neighbours would
    // still pass, as std::is_sorted accepts them.
    for (const auto* set : {&bi::kGeographicDomainMethodCodes, &bi::kGeocentricDomainMethodCodes})
        EXPECT_TRUE(std::is_sorted(set->begin(), set->end()));
    EXPECT_TRUE(std::is_sorted(bi::kHelmertMethodCodes.begin(), bi::kHelmertMethodCodes.end()));
    EXPECT_EQ(bi::kGridShiftMethodCodes.front(), 9613);

    // First, eighth and last entry are fixed, so inserting or moving a record id near the front
    // breaks the check at index 7.
    EXPECT_EQ(kGeodeticHeaderRecordIds.front(), 153);
    EXPECT_EQ(kGeodeticHeaderRecordIds[7], recHeightLevel);
    EXPECT_EQ(kGeodeticHeaderRecordIds.back(), 237);
}

TEST(FileAndFormatNames, ExactTextsOfOtherSubsystems)
{
    EXPECT_EQ(ClassicCatalogueFiles::kDatumShifts, "DATUMSHIFTS.DAT");
    EXPECT_EQ(kFixDefSection, "FixDef");
    // The blank at the end is part of the text.
    EXPECT_EQ(HeightModelNames::kCenterLine, "Center Line ");
    EXPECT_EQ(HeightModelNames::kLockStates.back(), "Locked for Read");
    EXPECT_EQ(CadDataNames::KindName(0), "Unknown");
    EXPECT_EQ(CadDataNames::KindName(0x2), "Background");
    // 0x82 has bits 7 and 1 set, and bit 1 alone gave "Background" above. Adding bit 0 in the next
    // line changes the answer again, so bit 0 goes before both.
    EXPECT_EQ(CadDataNames::KindName(0x82), "Bathymetry");  // bit 7 is tested before bit 1
    EXPECT_EQ(CadDataNames::KindName(0x83), "Lineplanning");
}

} // namespace
