/*
 * Checks when a height model is refused for want of its datum. A stub catalogue gives each model a
 * datum code, and one document is asked before and after datums are added: without any, 5, 7 and
 * 1005 give a message while 0, 3 and 1000 pass; with WGS 84 and ETRS89 present, 5 and 7 pass too.
 */
#include <gtest/gtest.h>

#include "document/GeodeticCatalogueTexts.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "system-editors/HeightModelChecks.h"

using namespace Zel::SystemEditors;

namespace {

// Model 5 is defined on a continental datum, model 7 and level model 1005 on WGS84.
class Catalogue : public MinimalGeodeticCatalogueTexts {
public:
    // Code 1 asks for the continental datum, 2 for WGS84 and 0 for none, so 1000 passes where 1005
    // is refused.
    int GeoidModelFileDatum(std::int32_t id) const override { return id == 5 ? 1 : id == 7 || id == 1005 ? 2 : 0; }
};

TEST(HeightModelChecks, ModelsAskForTheirDatum)
{
    Catalogue catalogue;
    CTamsoraDoc doc;
    doc.SetGeodeticCatalogueTexts(&catalogue);
    EXPECT_EQ(HeightModelDatumRefusal(doc, 0), "");
    EXPECT_EQ(HeightModelDatumRefusal(doc, 3), "");
    EXPECT_EQ(HeightModelDatumRefusal(doc, 5), kContinentalModelMessage);
    EXPECT_EQ(HeightModelDatumRefusal(doc, 7), kWgs84ModelMessage);
    EXPECT_EQ(HeightModelDatumRefusal(doc, 1005), kWgs84ModelMessage);
    EXPECT_EQ(HeightModelDatumRefusal(doc, 1000), "");

    doc.items.push_back(svc::Item(typeDatum, {svc::Datum(1, "WGS 84", "WGS 84", 6378137.0, 298.257223563)}));
    doc.items.push_back(svc::Item(typeDatum, {svc::Datum(2, "ETRS89", "GRS 1980", 6378137.0, 298.257222101)}));
    EXPECT_EQ(HeightModelDatumRefusal(doc, 7), "");
    EXPECT_EQ(HeightModelDatumRefusal(doc, 5), "");
    doc.SetGeodeticCatalogueTexts(nullptr);
}

}  // namespace
