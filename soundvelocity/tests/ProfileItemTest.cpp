/*
 * Checks a velocity profile kept as binary blocks in a CItemData: a header block and one block for
 * each depth and velocity pair. CVelocityProfileItemModel edits these blocks, and ProfileHeader
 * decodes the header into a separate copy that takes effect only through ApplyHeader. Further
 * tests cover the import dialogue, the ray test, chart labels and default deviations.
 */
#include "soundvelocity/ProfileItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

namespace {

using namespace Zel::Svp;

// gtest builds a new fixture for each test, so neither the item nor queued prompt answers carry
// over.
struct ItemFixture : ::testing::Test {
    void SetUp() override { CVelocityProfileItemModel::MakeNewItem(item, 2021, 7, 1, 10, 30); }
    CItemData item;
    Zel::ScriptedPrompt prompt;
};

TEST_F(ItemFixture, NewItemHeader)
{
    EXPECT_EQ(item.Record().type, kProfileItemType);
    const uint8_t* block = item.GetBlock(kProfileHeaderBlock, 1);
    ASSERT_NE(block, nullptr);
    const ProfileHeader h = ProfileHeader::Read(ProfileHeaderBytes(item));
    EXPECT_EQ(h.profileId, 1);
    EXPECT_EQ(h.year, 2021);
    EXPECT_EQ(h.minute, 30);
    EXPECT_EQ(h.depthUnit, 25);
    EXPECT_EQ(h.velocityUnit, 19);
    EXPECT_EQ(h.longitude.hemisphere, 'E');
    // A new item starts with zero deviations, which ApplyHeader rejects, so they must be filled in
    // before the header can be applied.
    EXPECT_EQ(h.sdDepth, 0.0f);
}

TEST_F(ItemFixture, PairsAndAddProposals)
{
    CVelocityProfileItemModel model(item);
    // Index -1 asks for a pair to append; with no pairs yet the proposal starts at depth 0.
    EXPECT_EQ(model.AddProposal(-1, 1.0).depth, 0.0);
    model.AddPair({2.0, 1500.0});
    // With a single pair there is no spacing to continue, so the step is added (2.0 + 1.5 = 3.5)
    // and the velocity is carried over.
    const ProfilePair one = model.AddProposal(-1, 1.5);
    EXPECT_EQ(one.depth, 3.5);
    EXPECT_EQ(one.velocity, 1500.0);
    model.AddPair({4.0, 1496.0});
    model.AddPair({10.0, 1490.0});
    // With several pairs the last spacing is repeated and the step is ignored: 10 + (10 - 4) = 16.
    EXPECT_EQ(model.AddProposal(-1, 1.0).depth, 16.0);
    // Inserting at index 1 proposes the midpoint of its neighbours: (2 + 4) / 2 = 3 and (1500 +
    // 1496) / 2 = 1498.
    const ProfilePair mid = model.AddProposal(1, 1.0);
    EXPECT_EQ(mid.depth, 3.0);
    EXPECT_EQ(mid.velocity, 1498.0);
    EXPECT_EQ(model.AddProposal(0, 1.0).depth, 0.0);
    EXPECT_EQ(model.AddProposal(2, 1.0).velocity, 0.0);
    EXPECT_EQ(model.ListRows()[1], (std::pair<std::string, std::string>{"4.00", "1496.00"}));
    model.EditPair(1, {5.0, 1495.0});
    // Both indices refer to the list before removal: from depths 2, 5 and 10 only 5 stays.
    // Removing index 0 first without adjusting would make index 2 point past the end.
    model.RemovePairs({0, 2});
    ASSERT_EQ(model.Pairs().size(), 1u);
    EXPECT_EQ(model.Pairs()[0].depth, 5.0);
}

TEST_F(ItemFixture, ImportAsksBeforeChangingPairs)
{
    CVelocityProfileItemModel model(item);
    model.AddPair({1.0, 1500.0});
    CVelocityProfile profile;
    // The depths are given in descending order so that the sorting done by the import shows.
    for (double d : {8.0, 3.0}) {
        CVelocityProfileItem s;
        s.depth = d;
        s.velocity = 1490.0 + d;
        profile.Items().push_back(s);
    }
    // Answers are queued before the call that uses them. Cancel returns false and leaves the pairs
    // alone, No appends to them, and Yes replaces them.
    prompt.Push(Zel::IDCANCEL);
    EXPECT_FALSE(model.ImportProfile(profile, prompt));
    EXPECT_EQ(model.Pairs().size(), 1u);
    prompt.Push(Zel::IDNO);
    EXPECT_TRUE(model.ImportProfile(profile, prompt));
    ASSERT_EQ(model.Pairs().size(), 3u);
    EXPECT_EQ(model.Pairs()[1].depth, 3.0);  // sorted by depth, appended
    prompt.Push(Zel::IDYES);
    EXPECT_TRUE(model.ImportProfile(profile, prompt));
    EXPECT_EQ(model.Pairs().size(), 2u);
    // The mask strips the icon and default-button bits, leaving just the button set to compare.
    EXPECT_EQ(prompt.Questions()[0].style & Zel::MB_TYPEMASK, static_cast<unsigned>(Zel::MB_YESNOCANCEL));
}

TEST_F(ItemFixture, HeaderChecksAndTest)
{
    CVelocityProfileItemModel model(item);
    ProfileHeader h = ProfileHeader::Read(ProfileHeaderBytes(item));
    EXPECT_EQ(model.ApplyHeader(h), "Standard Deviation should be positive number");
    h.sdDepth = 0.1f;
    h.sdVelocity = 0.2f;
    h.year = 2038;
    EXPECT_EQ(model.ApplyHeader(h), "Date should be a valid number");
    // 2037 is the last year accepted.
    h.year = 2037;
    EXPECT_EQ(model.ApplyHeader(h), "");
    EXPECT_EQ(ProfileHeader::Read(ProfileHeaderBytes(item)).sdVelocity, 0.2f);

    // Without pairs only the straight ray exists: 1485 m/s * 0.03 s = 44.55 m straight down. The
    // 1.2 does not enter this result.
    const ProfileTestResult none = TestProfile({}, 1485.0, 1.2, 0.0, 0.03);
    EXPECT_EQ(none.uncorrectedX, "0.000");
    EXPECT_EQ(none.uncorrectedZ, "44.550");
    EXPECT_EQ(none.correctedX, "N/A");
    // The velocity changes by just 0.01 m/s over 100 m, so the traced ray must nearly match the
    // straight one. Rounding both strings to three decimals can already account for 0.001 of the
    // tolerance.
    const ProfileTestResult traced = TestProfile({{0, 1485}, {100, 1485.01}}, 1485.0, 0.0, 30.0, 0.03);
    EXPECT_NEAR(std::stod(traced.correctedZ), std::stod(traced.uncorrectedZ), 0.002);
    EXPECT_NEAR(std::stod(traced.correctedX), std::stod(traced.uncorrectedX), 0.002);
}

// Writing the header or a pair changes only the fields it owns.
TEST_F(ItemFixture, WritesKeepTheOtherBytesOfTheBlocks)
{
    using Zel::Codecs::VelocityProfileHeader;
    using Zel::Codecs::VelocityProfilePoint;
    CVelocityProfileItemModel model(item);
    model.AddPair({1.0, 1500.0});
    // These pointers lead into the item's own blocks, so later model edits show through them. The
    // pair block exists only after AddPair.
    uint8_t* header = item.GetBlock(kProfileHeaderBlock, 1);
    uint8_t* pair = item.GetBlock(kProfilePairBlock, 1);
    const std::span<uint8_t> headerBytes(header, VelocityProfileHeader::kSize);
    const std::span<uint8_t> pairBytes(pair, VelocityProfilePoint::kSize);
    // Marker bytes fill the tail of both blocks; a writer that rebuilt a whole block instead of
    // its own fields would wipe them out.
    std::fill(headerBytes.begin() + 100, headerBytes.end(), uint8_t{0xab});
    std::fill(pairBytes.begin() + 12, pairBytes.end(), uint8_t{0xcd});
    // Seconds and units are stored through the codec, because ApplyHeader does not write them.
    VelocityProfileHeader stored = VelocityProfileHeader::Read(headerBytes);
    stored.seconds = 12.5;
    stored.depthUnit = 1;
    stored.velocityUnit = 2;
    stored.WriteTo(headerBytes);

    ProfileHeader h = ProfileHeader::Read(headerBytes);
    EXPECT_EQ(h.seconds, 12.5);
    h.sdDepth = 0.1f;
    h.sdVelocity = 0.2f;
    // These values differ from the stored ones on purpose, so that an unwanted write would be
    // noticed.
    h.seconds = 99.0;
    h.depthUnit = 25;
    h.latitude = {52, 3, 1.5f, 'S'};
    ASSERT_EQ(model.ApplyHeader(h), "");
    model.EditPair(0, {2.0, 1490.0});

    const VelocityProfileHeader written = VelocityProfileHeader::Read(headerBytes);
    EXPECT_EQ(written.seconds, 12.5);  // seconds and units stay as stored
    EXPECT_EQ(written.depthUnit, 1);
    EXPECT_EQ(written.velocityUnit, 2);
    EXPECT_EQ(written.sdVelocity, 0.2f);
    EXPECT_EQ(written.latitude.degrees, 52);
    EXPECT_EQ(written.latitude.hemisphere, 'S');
    const VelocityProfilePoint point = VelocityProfilePoint::Read(pairBytes);
    EXPECT_EQ(point.profileId, 1);
    EXPECT_EQ(point.depth, 2.0f);
    EXPECT_EQ(point.velocity, 1490.0f);
    EXPECT_TRUE(std::all_of(headerBytes.begin() + 100, headerBytes.end(), [](uint8_t v) { return v == 0xab; }));
    EXPECT_TRUE(std::all_of(pairBytes.begin() + 12, pairBytes.end(), [](uint8_t v) { return v == 0xcd; }));
}

TEST(ProfileItemModel, ChartLabelsAndDefaultSds)
{
    // A single pair spans no range, so there are no labels.
    EXPECT_TRUE(CVelocityProfileItemModel::ChartLabels({{5.0, 1500.0}}).empty());
    // The order is smallest and largest depth, then smallest and largest velocity. The velocity
    // extremes come from the third and second pair, not from the ends of the list.
    EXPECT_EQ(CVelocityProfileItemModel::ChartLabels({{1.0, 1490.5}, {12.345, 1501.0}, {30.0, 1480.25}}),
              (std::vector<std::string>{"1.00", "30.00", "1480.25", "1501.00"}));

    Zel::SurveyUnits metres;
    Zel::SurveyUnits feet;
    ASSERT_TRUE(feet.SetUnit("Feet", 0.3048));
    const ProfilePair m = CVelocityProfileItemModel::DefaultSds(metres);
    const ProfilePair f = CVelocityProfileItemModel::DefaultSds(feet);
    EXPECT_GT(m.depth, 0.0);
    EXPECT_GT(m.velocity, 0.0);
    // The defaults describe the same physical size in either unit, so converting the feet values
    // back must give the metre values.
    EXPECT_NEAR(f.depth * 0.3048, m.depth, 1e-5);
    EXPECT_NEAR(f.velocity * 0.3048, m.velocity, 1e-4);
}

}  // namespace
