/*
 * Checks how a document decides whether its datums count as WGS 84 or GRS 80. Level 1 goes by the
 * ellipsoid's figures, while level 2 also looks at the datum's name or at how many datum records
 * there are. The tests fill the document with datum items and compare both levels with the datum
 * number that the search returns.
 */
#include <gtest/gtest.h>

#include "document/tests/ServicesFixture.h"

using namespace svc;

namespace {

constexpr double kA = 6378137.0;
constexpr double kWgs84InvF = 298.257223563;
constexpr double kGrs80InvF = 298.257222101;

class DatumClassification : public DocFixture {
protected:
    void AddDatum(std::int32_t n, const std::string& name, const std::string& ellipsoid, double a, double invf)
    {
        Add(Item(typeDatum, {Datum(n, name, ellipsoid, a, invf)}));
    }
};

TEST_F(DatumClassification, EmptyTemplate)
{
    EXPECT_EQ(doc.FindWgs84DatumId(), -1);
    // Level 0 asks for nothing, so it holds even without a datum.
    EXPECT_TRUE(doc.HasWgs84Datum(0));
    EXPECT_FALSE(doc.HasWgs84Datum(1));
    EXPECT_FALSE(doc.HasGrs80Datum(2));
}

TEST_F(DatumClassification, LevelsOfOneDatum)
{
    // The two inverse flattenings differ by only about 5e-9 of their value, so level 1 accepts
    // either ellipsoid for both questions and the name decides level 2. An axis 8 m longer is off
    // by 1.3e-6 and fails.
    const struct {
        const char* datum;
        const char* ellipsoid;
        double a;
        double invf;
        bool wgs1, wgs2, grs1, grs2;
    } cases[] = {
        {"WGS 84", "WGS 1984", kA, kWgs84InvF, true, true, true, false},
        {"World", "WGS 1984", kA, kWgs84InvF, true, false, true, false},
        {"WGS 84", "WGS 1984", kA + 0.01, kWgs84InvF, true, true, true, false},  // 1.6e-9 still agrees
        {"WGS 84", "WGS 1984", kA + 8.0, kWgs84InvF, false, false, false, false},
        {"ITRF2014", "GRS 1980", kA, kGrs80InvF, true, true, true, false},
        {"ETRS89", "GRS 1980", kA, kGrs80InvF, true, false, true, true},
        {"ED50", "International 1924", 6378388.0, 297.0, false, false, false, false},
    };
    for (const auto& c : cases) {
        // Each case needs a document with one datum, because a second one would change the level 2
        // rule.
        doc.items.clear();
        AddDatum(4, c.datum, c.ellipsoid, c.a, c.invf);
        EXPECT_EQ(doc.HasWgs84Datum(1), c.wgs1) << c.datum << " " << c.a;
        EXPECT_EQ(doc.HasWgs84Datum(2), c.wgs2) << c.datum << " " << c.a;
        EXPECT_EQ(doc.HasGrs80Datum(1), c.grs1) << c.datum << " " << c.a;
        EXPECT_EQ(doc.HasGrs80Datum(2), c.grs2) << c.datum << " " << c.a;
        EXPECT_EQ(doc.FindWgs84DatumId(), c.wgs1 ? 4 : -1) << c.datum;
    }
}

TEST_F(DatumClassification, TwoDatumsNeedOnlyLevelOne)
{
    AddDatum(1, "ED50", "International 1924", 6378388.0, 297.0);
    AddDatum(2, "World", "WGS 1984", kA, kWgs84InvF);
    // "World" alone fails level 2, but passes as one of exactly two datums. The third datum ends
    // that, while level 1 still holds.
    EXPECT_TRUE(doc.HasWgs84Datum(2));
    EXPECT_EQ(doc.FindWgs84DatumId(), 2);
    AddDatum(3, "ED50 copy", "International 1924", 6378388.0, 297.0);
    EXPECT_FALSE(doc.HasWgs84Datum(2));
    EXPECT_TRUE(doc.HasWgs84Datum(1));
}

TEST_F(DatumClassification, ItemsWithoutDatumRecordAreSkipped)
{
    Add(Item(typeDatum));
    AddDatum(2, "World", "WGS 1984", kA, kWgs84InvF);
    EXPECT_FALSE(doc.HasWgs84Datum(2));  // one rated record, not two
    EXPECT_EQ(doc.FindWgs84DatumId(), 2);
}

}  // namespace
