/*
 * Tests the XML catalogue in two layers: the reader with its packet, device and tool tables, and
 * Seabat7KDriverSettings, which combines them to decide what a device can be offered. Most
 * expectations rest on full.xml, where the order of entries matters because the lists are compared
 * element by element. Damaged input has to fail in the constructor, so that no half-read catalogue
 * comes into use.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "systems/drivers/Seabat7K.h"
#include "tamsora/TestPaths.h"

using namespace Zel::Drivers;

namespace {

// A file that cannot be opened yields an empty string, not an error.
std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(TamsoraTest::SourceDir()) + "/fuzz/corpus/seabat7k_settings/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The settings object owns the reader, but the stream ends here; nothing may be read from it
// later.
std::unique_ptr<Seabat7KDriverSettings> Load(const std::string& xml)
{
    std::istringstream input(xml);
    return std::make_unique<Seabat7KDriverSettings>(std::make_unique<Seabat7KXmlReader>(input));
}

using Strings = std::vector<std::string>;

TEST(Seabat7K, CatalogueLookups)
{
    std::istringstream input(Fixture("full.xml"));
    const Seabat7KXmlReader reader(input);
    const Seabat7KPackets& p = reader.Packets();
    EXPECT_EQ(p.GetAllPackets(), (Strings{"7027", "7006", "7028", "7018", "7008", " 7000"}));
    EXPECT_EQ(p.GetPacketType("7028"), kSnippet);
    EXPECT_EQ(p.GetPacketDisplayName("7018"), "Beamformed");
    EXPECT_EQ(p.GetPacketId("Snippets"), "7028");
    EXPECT_EQ(p.GetPacketType(" 7000"), kOther);  // the leading space stays
    EXPECT_THROW(p.GetPacketType("7000"), std::runtime_error);
    // EXPECT_THROW cannot compare the message, so the exception is caught by hand. FAIL() covers
    // the case that nothing is thrown.
    try {
        p.GetPacketDisplayName("9");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "GetPacketDisplayName, could not find packetId \"9\"");
    }
    EXPECT_EQ(reader.Devices().GetDeviceNames(), (Strings{"T50", "7125", "Odd"}));  // the comment is skipped
    try {
        reader.Tools().GetRequiredPackets("Processor", "Missing");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot find required packets for processing tool Processor option Missing");
    }
    EXPECT_EQ(Seabat7KCategoryText(kWaterColumn), "water column");
    EXPECT_EQ(Seabat7KCategoryText(7), "unknown");
}

TEST(Seabat7K, OfferedToolsOptionsAndPackets)
{
    auto s = Load(Fixture("full.xml"));
    // T50 has every packet of "Everything", which is preferred to "Detections and snippets".
    EXPECT_EQ(s->GetToolOptions("T50", "Processor"), (Strings{"Detections", "Everything"}));
    EXPECT_EQ(s->GetProcessingTools("T50"), (Strings{"Processor", "Viewer", "None"}));
    // The 7125 lacks every packet of the processor.
    EXPECT_EQ(s->GetProcessingTools("7125"), (Strings{"Viewer", "None"}));
    // For the tool "None" the device name does not matter; even an unknown one gives no exception.
    EXPECT_EQ(s->GetToolOptions("nowhere", "None"), (Strings{"None"}));
    EXPECT_EQ(s->GetPacketsOfCategory(kBathy, "T50"), (Strings{"7027", "None"}));
    EXPECT_EQ(s->GetToolPacketOfCategory(kSnippet, "Processor", "Everything"), std::optional<std::string>("7028"));
    // No value means that the option uses no packet of this category.
    EXPECT_EQ(s->GetToolPacketOfCategory(kSnippet, "Processor", "Detections"), std::nullopt);
    EXPECT_EQ(s->GetToolPacketOfCategory(kSnippet, "None", "None"), std::nullopt);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The match is exact in all three categories. "Everything" also has 7027 and 7028, but adds a
    // water column packet and is therefore not found.
    EXPECT_EQ(s->FindCombinations("7027", "7028", "None"), (Pairs{{"Processor", "Detections and snippets"}}));
    EXPECT_EQ(s->FindCombinations("None", "None", "None"), (Pairs{{"Viewer", "Nothing"}}));
    EXPECT_EQ(s->GetPacketDisplayNames({"7027", "None"}), (Strings{"Raw detection", "None"}));
    EXPECT_EQ(s->GetPacketId("None"), "None");

    // The custom device goes to the end of the list and has all packets of the catalogue: 7006
    // appears for it below, though not for T50. Other unknown names still throw.
    s->SetCustomDevice("UNKNOWN");
    EXPECT_EQ(s->GetDevices(), (Strings{"T50", "7125", "Odd", "UNKNOWN"}));
    EXPECT_EQ(s->GetPacketsOfCategory(kBathy, "UNKNOWN"), (Strings{"7027", "7006", "None"}));
    EXPECT_THROW(s->GetPacketsOfCategory(kBathy, "7111"), std::runtime_error);
    // "7000" is not " 7000": the device's packet is unknown.
    EXPECT_THROW(s->GetPacketsOfCategory(kOther, "Odd"), std::runtime_error);
}

TEST(Seabat7K, DamagedFilesFailToLoad)
{
    for (const char* name : {"comment-in-bathy.xml", "truncated.xml", "wrong-root.xml"}) {
        std::istringstream input(Fixture(name));
        // The braces are needed: with parentheses the statement would declare a new variable
        // called input instead of reading the stream.
        EXPECT_THROW(Seabat7KXmlReader{input}, std::runtime_error) << name;
    }
    EXPECT_THROW(Seabat7KDriverSettings(nullptr), std::runtime_error);
    EXPECT_THROW(Seabat7KXmlReader("/nonexistent/DrvSeabat7K.xml"), std::runtime_error);
}

}  // namespace
