// The geodesy library's fixed vocabulary and numbers against the code that meets the
// same names and numbers: the projection names, the geoid model catalogue, the WKT
// writer's tokens and the units of the Helmert parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/xml/GeoidModelTable.h"
#include "geodesy-lib/definitions/BuiltInGeodeticConstants.h"
#include "geodesy-lib/definitions/GeodeticKeywords.h"
#include "geodesy/ProjectionTypes.h"

namespace {

namespace kw = Zel::geo2::keywords;
namespace bi = Zel::geo2::builtin;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The quoted text that follows `before` in a WKT text; empty when there is none.
std::string QuotedAfter(std::string_view wkt, std::string_view before)
{
    const std::size_t at = wkt.find(before);
    if (at == std::string_view::npos)
        return {};
    const std::size_t start = at + before.size();
    const std::size_t end = wkt.find('"', start);
    return end == std::string_view::npos ? std::string() : std::string(wkt.substr(start, end - start));
}

// The model kind the geoid model catalogue gives to a model number.
std::string CatalogueKindOf(const std::string& number)
{
    std::istringstream in("<GEOIDMODELS><Model id=\"" + number + "\"/></GEOIDMODELS>");
    Zel::xml::reader reader(in);
    reader.find_element("GEOIDMODELS");
    GeoidModelRow row;
    return GeoidModelTable::ReadRow(reader, row) ? row.Get(GeoidModelTable::kModelKind) : std::string();
}

// The factory finds a projection by the words of its name, in any case.
TEST(GeodeticKeywords, ProjectionWordsFindTheProjectionNames)
{
    struct Case {
        int type;
        std::vector<std::string_view> words;
    } const cases[] = {
        {1, {kw::kWordTransverse, kw::kWordMercator, kw::kWordNorth}},
        {4, {kw::kWordTransverse, kw::kWordMercator, kw::kWordSouth}},
        {5, {kw::kWordLambert, kw::kWordConic, kw::kWordConformal}},
        {8, {kw::kWordCassini}},
        {9, {kw::kWordHotine, kw::kWordOblique, kw::kWordMercator, kw::kWordVariant}},
        {10, {kw::kWordStereographic}},
        {11, {kw::kWordNewZealand}},
        {12, {kw::kWordTangent}},
        {16, {kw::kWordSpherical}},
        {17, {kw::kWordPolyconic}},
        {18, {kw::kWordLambert, kw::kWordAzimuthal}},
        {19, {kw::kWordAlbers}},
        {20, {kw::kWordLambert, kw::kWord1sp, kw::kWordWest, kw::kWordOrientated}},
        {21, {kw::kWordLambert, kw::kWord2sp, kw::kWordBelgium}},
        {22, {kw::kWordLambert, kw::kWord2sp, kw::kWordMichigan}},
        {23, {kw::kWordTransverse, kw::kWordSouth, kw::kWordOrientated}},
    };
    for (const Case& c : cases) {
        const std::string name = Lower(GetProjectionTypeName(c.type));
        ASSERT_FALSE(name.empty()) << c.type;
        for (std::string_view word : c.words)
            EXPECT_NE(name.find(word), std::string::npos) << "\"" << word << "\" in \"" << name << "\"";
    }
    // One standard parallel is not two.
    EXPECT_EQ(Lower(GetProjectionTypeName(20)).find(kw::kWord2sp), std::string::npos);
    EXPECT_EQ(Lower(GetProjectionTypeName(21)).find(kw::kWord1sp), std::string::npos);
}

TEST(GeodeticKeywords, JoinedKeywordsEqualTheirParts)
{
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

// The local models are written with the library's own keywords, and their numbers give
// the kinds that the geoid model catalogue gives the same numbers.
TEST(GeodeticKeywords, LocalModelTemplatesAgreeWithTheKeywordsAndTheCatalogue)
{
    for (std::string_view wkt : {kw::kLocalGeoidModelWkt, kw::kLocalHeightLevelModelWkt}) {
        SCOPED_TRACE(std::string(wkt.substr(0, 40)));
        EXPECT_TRUE(
            wkt.starts_with(std::string(kw::kParamMt) + std::string(kw::kOpenBracket) + std::string(kw::kQuote)));
        const std::string kind = QuotedAfter(wkt, std::string(kw::kParamMt) + "[\"");
        const std::string number = QuotedAfter(wkt, "PARAMETER[\"" + std::string(kw::kMetaZelId) + "\",\"");
        ASSERT_FALSE(number.empty());
        EXPECT_EQ(CatalogueKindOf(number), kind) << "model " << number;
        for (std::string_view parameter :
             {kw::kParamGeoidModelName, kw::kParamGeoidModelFile, kw::kParamFileFormat, kw::kParamFileType,
              kw::kParamFileUnit, kw::kParamInterpolationMethod, kw::kParamTransformationAccuracy})
            EXPECT_NE(wkt.find("PARAMETER[\"" + std::string(parameter) + "\","), std::string_view::npos) << parameter;
        EXPECT_EQ(QuotedAfter(wkt, "PARAMETER[\"" + std::string(kw::kParamFileType) + "\",\""), kw::kValueBinary);
        EXPECT_EQ(std::count(wkt.begin(), wkt.end(), '['), std::count(wkt.begin(), wkt.end(), ']'));
    }
    EXPECT_EQ(QuotedAfter(kw::kLocalGeoidModelWkt, "PARAM_MT[\""), kw::kModelGeoidHeightModel);
    EXPECT_EQ(QuotedAfter(kw::kLocalHeightLevelModelWkt, "PARAM_MT[\""), kw::kModelHeightCorrectionModel);

    const std::string_view vertical = kw::kLocalHeightLevelVerticalWkt;
    EXPECT_TRUE(vertical.starts_with(std::string(kw::kVertCs) + "[\""));
    EXPECT_NE(vertical.find(std::string(kw::kVertDatum) + "[\""), std::string_view::npos);
    EXPECT_NE(vertical.find(std::string(kw::kAxis) + "[\"height\"," + std::string(kw::kAxisUp) + "]"),
              std::string_view::npos);
    EXPECT_EQ(std::count(vertical.begin(), vertical.end(), '['), std::count(vertical.begin(), vertical.end(), ']'));
}

TEST(GeodeticKeywords, WriterTokensByStyle)
{
    // The tokens are the delimiters the reader knows.
    EXPECT_EQ(kw::kOpenBracketToken.Text(), kw::kOpenBracket);
    EXPECT_EQ(kw::kCloseBracketToken.Text(), kw::kCloseBracket);
    EXPECT_EQ(kw::kSeparatorToken.Text(), kw::kComma);
    EXPECT_EQ(kw::kOpenQuoteToken.Text(), kw::kQuote);
    EXPECT_EQ(kw::kCloseQuoteToken.Text(), kw::kQuote);
    EXPECT_EQ(kw::kCloseParenthesisToken.Text(), ")");
    EXPECT_EQ(kw::kCloseQuoteToken.kind, kw::wktCloseQuote);

    EXPECT_EQ(kw::wkt_token_for_style(kw::kOpenParenthesisToken, 1).Text(), "[");
    EXPECT_EQ(kw::wkt_token_for_style(kw::kCloseBracketToken, 2).Text(), ")");
    EXPECT_EQ(kw::wkt_token_for_style(kw::kOpenBracketToken, 0).Text(), "[");
    EXPECT_EQ(kw::wkt_token_for_style(kw::kSeparatorToken, 2).Text(), ",");
}

// The prefixed naming mode tells the kinds of names apart by their prefix alone.
TEST(GeodeticKeywords, NamePrefixesAreDistinct)
{
    const std::set<std::string_view> prefixes(kw::kNamePrefixes.begin(), kw::kNamePrefixes.end());
    EXPECT_EQ(prefixes.size(), kw::kNamePrefixes.size());
    for (std::string_view prefix : kw::kNamePrefixes)
        EXPECT_TRUE(prefix.ends_with('_')) << prefix;
}

// The Helmert sets hold metres, radians and a pure scale difference, as the frame
// transformations take them: read as arc-seconds or parts per million they would be
// far outside what a datum shift is.
TEST(BuiltInGeodeticConstants, NorwayOffshoreSetsInTheUnitsOfTheTransformation)
{
    constexpr double kArcSecond = 4.84813681109536e-06;
    const bi::HelmertParameters* const sets[] = {&bi::kNorwayOffshoreSet1, &bi::kNorwayOffshoreSet2,
                                                 &bi::kNorwayOffshoreSet3, &bi::kNorwayOffshoreSet4};
    for (const bi::HelmertParameters* set : sets) {
        for (double t : {set->tx, set->ty, set->tz})
            EXPECT_LT(std::abs(t), 200.0);
        for (double r : {set->rx, set->ry, set->rz})
            EXPECT_LT(std::abs(r) / kArcSecond, 2.0);
        EXPECT_LT(std::abs(set->scale), 1e-5);
    }
    // Set 4's rotations are 0.333, 0.077 and 0.894 arc-seconds.
    EXPECT_NEAR(bi::kNorwayOffshoreSet4.rx / kArcSecond, 0.333, 5e-4);
    EXPECT_NEAR(bi::kNorwayOffshoreSet4.ry / kArcSecond, 0.077, 5e-4);
    EXPECT_NEAR(bi::kNorwayOffshoreSet4.rz / kArcSecond, 0.894, 5e-4);
    // The 1991 model applies set 2 first; the 2001 model sets 1, 3 and 4.
    EXPECT_EQ(bi::kNorwayOffshore1991[0], &bi::kNorwayOffshoreSet2);
    EXPECT_EQ(bi::kNorwayOffshore1991[1], &bi::kNorwayOffshoreSet1);
    EXPECT_EQ(bi::kNorwayOffshore2001[0], &bi::kNorwayOffshoreSet1);
    EXPECT_EQ(bi::kNorwayOffshore2001[2], &bi::kNorwayOffshoreSet4);
}

// The method code sets are ascending, and a method works in one domain only.
TEST(BuiltInGeodeticConstants, MethodCodeSetsAreSortedAndTheDomainsDisjoint)
{
    for (const auto* set : {&bi::kGeographicDomainMethodCodes, &bi::kGeocentricDomainMethodCodes})
        EXPECT_TRUE(std::is_sorted(set->begin(), set->end()));
    EXPECT_TRUE(std::is_sorted(bi::kHelmertMethodCodes.begin(), bi::kHelmertMethodCodes.end()));
    EXPECT_TRUE(std::is_sorted(bi::kGridShiftMethodCodes.begin(), bi::kGridShiftMethodCodes.end()));
    for (std::int32_t code : bi::kGeographicDomainMethodCodes)
        EXPECT_FALSE(
            std::binary_search(bi::kGeocentricDomainMethodCodes.begin(), bi::kGeocentricDomainMethodCodes.end(), code))
            << code;
    // Every Helmert method works in one of the two domains; no grid shift is a Helmert method.
    for (std::int32_t code : bi::kHelmertMethodCodes)
        EXPECT_TRUE(
            std::binary_search(bi::kGeographicDomainMethodCodes.begin(), bi::kGeographicDomainMethodCodes.end(),
                               code) ||
            std::binary_search(bi::kGeocentricDomainMethodCodes.begin(), bi::kGeocentricDomainMethodCodes.end(), code))
            << code;
    for (std::int32_t code : bi::kGridShiftMethodCodes)
        EXPECT_FALSE(std::binary_search(bi::kHelmertMethodCodes.begin(), bi::kHelmertMethodCodes.end(), code)) << code;
}

}  // namespace
