/*
 * Checks that a fixed node's earth-centred coordinates appear as rows in the property pane and the
 * template report. A test geodesy service writes a known point, AddFixedNode appends a node
 * record, and the tests search the resulting text for the expected lines. The service must be on
 * the document's host before the pane or report is built.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "views/core/PropertySheet.h"
#include "views/core/TemplateReport.h"
#include "views/core/tests/ViewsFixture.h"

using namespace Zel::Views;

namespace {

// Geodesy that converts every node to fixed earth-centred coordinates on datum 1.
struct FixedEcefGeodesy : Zel::Doc::IGeodesyServices {
    // Mutable because the conversion is const yet must record the node name it was handed.
    mutable std::string lastName;
    int ConvertFixedNodeToWgs84(const std::uint8_t* node, std::size_t size, std::uint8_t* point,
                                std::size_t pointSize) const override
    {
        // Name bytes 4 to 23 need a 24-byte node. The datum at 84 and three doubles from 88 end at
        // byte 112. Shorter buffers return 0 before any access.
        if (size < 24 || pointSize < 112)
            return 0;
        lastName.assign(reinterpret_cast<const char*>(node + 4), strnlen(reinterpret_cast<const char*>(node + 4), 20));
        const std::int32_t datum = 1;
        const double xyz[] = {3924687.125, 301137.5, 5001910.25};
        std::memcpy(point + 84, &datum, 4);
        std::memcpy(point + 88, xyz, sizeof xyz);
        return 1;
    }
};

int AddFixedNode(CTamsoraDoc& doc, const char* name)
{
    // Zero filling also terminates the name, which is copied without its final null.
    std::vector<std::uint8_t> node(688, 0);
    const std::int32_t id = 61;
    std::memcpy(node.data(), &id, 4);
    std::memcpy(node.data() + 4, name, std::strlen(name));
    CItemData item(41);
    item.AddBlock(204, node.data(), static_cast<std::int32_t>(node.size()));
    sItemData record;
    item.DetachRecord(record);
    doc.items.push_back(std::move(record));
    return static_cast<int>(doc.items.size()) - 1;
}

}  // namespace

TEST(FixedNodeEcef, PaneAndReportShowTheConvertedNode)
{
    auto doc = viewstest::NewTemplate();
    auto geodesy = std::make_shared<FixedEcefGeodesy>();
    doc->Host().geodesy = geodesy;
    const int index = AddFixedNode(*doc, "Pier");
    const std::string datum = doc->GetDatumText(1, 204, 0);

    const std::string dump = BuildPropertySheet(*doc, index).Dump();
    EXPECT_EQ(geodesy->lastName, "Pier");
    const auto offset = dump.find("Height offset: ");
    const auto computation = dump.find("Computation datum: " + datum + "\n");
    ASSERT_NE(computation, std::string::npos) << dump;
    // Position npos is the largest value, so a pane without the height offset row fails here too.
    EXPECT_LT(offset, computation);
    for (const char* line : {"ECEF X: 3924687.125", "ECEF Y: 301137.500", "ECEF Z: 5001910.250"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;

    const std::string text = ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000)));
    EXPECT_NE(text.find("Computation datum : " + datum), std::string::npos) << text;
    EXPECT_NE(text.find("ECEF X : 3924687.125"), std::string::npos) << text;
}

// The conversion gives metres; a template in US survey feet shows them in feet, pane and report.
TEST(FixedNodeEcef, TheRowsAreInTheSurveyUnit)
{
    auto doc = viewstest::NewTemplate();
    viewstest::UseSurveyUnit(*doc, "US Survey Feet", 1200.0 / 3937.0);
    doc->Host().geodesy = std::make_shared<FixedEcefGeodesy>();
    const int index = AddFixedNode(*doc, "Pier");
    const std::string dump = BuildPropertySheet(*doc, index).Dump();
    // One metre is 3937/1200 feet, so X becomes 3924687.125 * 3937 / 1200 = 12876244.343.
    for (const char* line : {"ECEF X: 12876244.343", "ECEF Y: 987981.948", "ECEF Z: 16410433.879"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    const std::string text = ReportText(BuildTemplateReport(*doc, viewstest::MonoMetrics(3000)));
    EXPECT_NE(text.find("ECEF X : 12876244.343"), std::string::npos) << text;
}

// No geodesy is set here, and the rows must still be present.
TEST(FixedNodeEcef, WithoutAConversionTheRowsHoldZeros)
{
    auto doc = viewstest::NewTemplate();
    const int index = AddFixedNode(*doc, "Pier");
    const std::string dump = BuildPropertySheet(*doc, index).Dump();
    EXPECT_NE(dump.find("ECEF X: 0.000"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Computation datum: "), std::string::npos) << dump;
}
