#include "geodesy-lib/definitions/wkt/PredefinedSystems.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Zel::geo2::wkt;

namespace {

const char* ed50 = R"(GEOGCS["ED50",DATUM["European_Datum_1950",SPHEROID["International 1924",6378388,297]],)"
                   R"(PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433],AUTHORITY["EPSG","4230"]])";
const char* wgs84 = R"(GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],)"
                    R"(PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433],AUTHORITY["EPSG","4326"]])";

// A dataset of two systems and one transformation written source, method, target.
class fake_sources : public predefined_sources {
public:
    std::string crs_wkt(int code) override { return code == 4230 ? ed50 : (code == 4326 ? wgs84 : ""); }
    std::string transformation_wkt(int code) override
    {
        return code == 1133 ? std::string(R"x(COORDINATE_OPERATION["ED50 to WGS 84 (1)",)x") + ed50 +
                                  R"(,METHOD["Geocentric_translations"],)" + wgs84 + "]"
                            : "";
    }
    std::string shift_model_wkt(int) override { return ""; }
    std::string geoid_model_wkt(int code) override { return code == 7 ? R"(VERT_CS["Geoid_seven"])" : ""; }
    int set_mode(int m) override
    {
        const int old = mode;
        mode = m;
        modes_seen += std::to_string(m);
        return old;
    }
    std::string metadata_wkt(const std::string& name) override { return "METADATA[\"" + name + "\"]"; }
    int mode = 5;
    std::string modes_seen;
};

}  // namespace

TEST(PredefinedSystems, LinesSplitIntoRecords)
{
    predefined_info r;
    ASSERT_TRUE(r.parse_line("4326|4326|0|0|  WGS 84  ||0|0"));
    EXPECT_EQ(r.code, 4326);
    EXPECT_EQ(r.name, "WGS 84");
    EXPECT_EQ(r.transformation_code, 0);
    EXPECT_TRUE(r.wkt.empty());

    predefined_info seven;
    seven.code = 3;
    EXPECT_FALSE(seven.parse_line("1|2|3|4|five|six|7"));
    EXPECT_EQ(seven.code, 3);
    ASSERT_TRUE(seven.parse_line("1\t2\tabc\t4\tfive\tsix\t7\t8"));
    EXPECT_EQ(seven.second_code, 0);
    EXPECT_EQ(seven.geoid_model_code, 8);
}

TEST(PredefinedSystems, CatalogueComposesTheWkt)
{
    fake_sources sources;
    int loads = 0;
    predefined_catalogue catalogue(sources, [&loads] {
        ++loads;
        predefined_list list;
        for (const char* line :
             {"100|4230|0|1133|ED50 with shift||0|7", "200|4326|0|0|WGS 84||0|0", "201|4326|0|0|WGS 84||0|0"}) {
            auto r = std::make_shared<predefined_info>();
            r->parse_line(line);
            list.push_back(r);
        }
        return list;
    });
    catalogue.build_index();
    catalogue.build_index();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(catalogue.size(), 3u);
    EXPECT_EQ(catalogue.find_by_name("WGS 84")->code, 201);  // the later record wins
    EXPECT_EQ(catalogue.find_by_code(999), nullptr);
    EXPECT_EQ(catalogue.wkt_by_code(999), "");
    EXPECT_THROW(catalogue.at(3), std::out_of_range);

    const std::string text = catalogue.wkt_by_code(100);
    // The horizontal system, the other end (WGS 84), the operation rebuilt with both systems
    // first, the geoid model with spaces for underscores, then the metadata.
    const std::size_t h = text.find("GEOGCS[\"ED50\"");
    const std::size_t other = text.find("GEOGCS[\"WGS 84\"", h + 1);
    const std::size_t op = text.find("COORDINATE_OPERATION[\"ED50 to WGS 84 (1)\",GEOGCS[\"ED50\"");
    const std::size_t geoid = text.find("VERT_CS[\"Geoid seven\"]");
    const std::size_t meta = text.find(",METADATA[\"ED50 with shift\"]");
    EXPECT_EQ(h, 0u) << text;
    EXPECT_NE(other, std::string::npos) << text;
    EXPECT_LT(other, op) << text;
    EXPECT_LT(op, geoid) << text;
    EXPECT_LT(geoid, meta) << text;
    EXPECT_NE(text.find("European Datum 1950"), std::string::npos) << text;
    EXPECT_EQ(sources.mode, 5);  // restored after composing

    catalogue.clear();
    EXPECT_TRUE(catalogue.empty());
    EXPECT_EQ(catalogue.find_by_code(100), nullptr);
}
