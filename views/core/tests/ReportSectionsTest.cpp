#include <gtest/gtest.h>

#include "views/core/TemplateReport.h"
#include "views/core/tests/ViewsFixture.h"

using namespace Zel::Views;

TEST(ReportSections, OffsetConventionAndGeneralSummaryFromTheConventionRecord)
{
    auto doc = viewstest::NewTemplate();
    const std::string text = ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000)));
    const auto convention = text.find("Offset Convention");
    const auto object = text.find("OBJECT");
    const auto summary = text.find("General Summary");
    const auto vessel = text.find("Vessel", summary);
    ASSERT_NE(convention, std::string::npos) << text;
    ASSERT_NE(summary, std::string::npos) << text;
    ASSERT_LT(convention, object);
    const std::string offsets = text.substr(convention, object - convention);
    EXPECT_NE(offsets.find("Offset mode : Rectangular"), std::string::npos) << offsets;
    EXPECT_NE(offsets.find("Offset distances units : " + doc->units.GetUnitName()), std::string::npos) << offsets;
    EXPECT_NE(offsets.find("Offset angles units : Degrees"), std::string::npos) << offsets;
    const std::string counts = text.substr(summary, vessel - summary);
    for (const char* label : {"Number of survey vessels or objects", "Number of relay vessels or buoys",
                              "Number of external network nodes", "Number of datums/ellipsoids defined"})
        EXPECT_NE(counts.find(label), std::string::npos) << label << "\n" << counts;
}
