#include <gtest/gtest.h>

#include "geodesy/Presets.h"

TEST(Presets, ReadsNamedPresetsInOrder)
{
    std::vector<NamedStringPairList> presets(1);
    ReadPresets(presets,
                "<?xml version=\"1.0\"?><Presets><Preset Name=\"Fast\"><ID Name=\"Rate\" Value=\"10\"/>"
                "<ID Value=\"orphan\"/><Other Name=\"x\" Value=\"y\"/><ID Name=\"Mode\" Value=\"2\"/></Preset>"
                "<Preset Name=\"\"><ID Name=\"a\" Value=\"b\"/></Preset><Skip/><Preset Name=\"Fast\"/></Presets>");
    ASSERT_EQ(presets.size(), 3u);  // appended after the existing entry
    EXPECT_EQ(presets[1].name, "Fast");
    ASSERT_EQ(presets[1].pairs.size(), 2u);
    EXPECT_EQ(presets[1].pairs[0], std::make_pair(std::string("Rate"), std::string("10")));
    EXPECT_EQ(presets[1].pairs[1].first, "Mode");
    EXPECT_EQ(presets[2].name, "Fast");
    EXPECT_TRUE(presets[2].pairs.empty());

    std::vector<NamedStringPairList> none;
    ReadPresets(none, "<Presets><Preset Name=\"A\">");
    ReadPresets(none, "<Other><Preset Name=\"A\"/></Other>");
    EXPECT_TRUE(none.empty());
}
