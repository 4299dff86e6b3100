/*
 * Loads two built template images, one in the current layout and one of an older generation,
 * through TemplateImage and saves them again. The current image must come back byte for byte; the
 * older one must convert to known values and then give the same bytes on a second load and save.
 * The last test feeds in cut and altered images, where a refused load or a completed save both
 * count as a pass.
 */
#include "foundation/bytes/LittleEndian.h"
#include "database/tests/FixtureBuilder.h"
#include "database/tests/TemplateImage.h"

#include <gtest/gtest.h>

namespace {

using fixture::Bytes;
using fixture::TemplateImage;
namespace le = Zel::le;

TEST(TemplateFile, CurrentTemplateRoundTripsByteForByte)
{
    const Bytes image = fixture::CurrentTemplate();
    TemplateImage t;
    ASSERT_TRUE(t.Load(image, hdrReadOnly));
    EXPECT_EQ(t.Save(), image);

    // Normalising a current template changes nothing either.
    TemplateImage n;
    ASSERT_TRUE(n.Load(image, hdrReadNormalise));
    EXPECT_EQ(n.Save(), image);
}

TEST(TemplateFile, OlderGenerationIsWrittenInTheCurrentFormAndStaysStable)
{
    TemplateImage old;
    ASSERT_TRUE(old.Load(fixture::OldGenerationTemplate(), hdrReadNormalise));
    EXPECT_EQ(old.databaseVersion, 2);
    EXPECT_EQ(old.units.GetUnitConstant(), Zel::UnitUsSurveyFeet);
    ASSERT_EQ(old.systems.GetCount(), 2u);
    EXPECT_EQ(old.systems.FindById(1)->DriverId(), 120231);
    EXPECT_EQ(old.systems.FindById(2)->DriverId(), 30169);
    ASSERT_EQ(old.observations.GetCount(), 1u);
    ASSERT_EQ(old.nodes.GetCount(), 2u);
    EXPECT_EQ(le::I32(old.nodes[0].bytes, 84), -1);
    ASSERT_EQ(old.anchors.GetCount(), 1u);
    EXPECT_EQ(le::F64(old.anchors[0].bytes, 116), 52.5);
    ASSERT_EQ(old.echosounders.GetCount(), 1u);
    EXPECT_EQ(le::I32(old.echosounders[0].bytes, 8), 3);
    EXPECT_EQ(le::I32(old.echosounders[0].bytes, 12), 0);
    ASSERT_EQ(old.heights.GetCount(), 1u);
    EXPECT_EQ(old.history.GetEntry(3).Comment(), "abc");

    // Load left databaseVersion at 2, and Save passes that value to the echosounder writer. It is
    // taken from the header again once the header has moved to the current version, so that both
    // describe the same format.
    old.header.SetCurrentVersion(true);
    old.databaseVersion = old.header.GetFormatVersion();
    const Bytes upgraded = old.Save();

    TemplateImage again;
    ASSERT_TRUE(again.Load(upgraded, hdrReadNormalise));
    EXPECT_EQ(again.databaseVersion, 18);
    EXPECT_EQ(again.systems.Compare(old.systems), 0);
    EXPECT_EQ(again.nodes.Compare(old.nodes), 0);
    EXPECT_EQ(again.echosounders.Compare(old.echosounders), 0);
    EXPECT_TRUE(again.anchors == old.anchors);
    EXPECT_EQ(again.Save(), upgraded);

    // The block the layer does not own is still there, unchanged.
    CZELFile f;
    f.OpenMemory(upgraded);
    ASSERT_TRUE(f.FindBlock(99));
    sBlockHeader h;
    f.ReadBlockHeader(h);
    Bytes kept(4);
    f.Read(kept.data(), 4);
    EXPECT_EQ(kept, (Bytes{4, 3, 2, 1}));
    // Old blocks are gone.
    for (std::int32_t id : {1, 2, 6, 8, 24, 29, 37})
        EXPECT_FALSE(f.FindBlock(id)) << id;
}

TEST(TemplateFile, DamagedFilesGiveErrorsNotCrashes)
{
    const Bytes image = fixture::CurrentTemplate();
    // Every truncation of the file either fails cleanly or loads what is there.
    for (std::size_t size = 0; size < image.size(); size += 97) {
        TemplateImage t;
        std::string error;
        const Bytes cut(image.begin(), image.begin() + static_cast<long>(size));
        if (!t.Load(cut, hdrReadNormalise, &error))
            EXPECT_FALSE(error.empty()) << size;
        else
            t.Save();
    }
    // Flipped bytes in counts, sizes, ids and record fields of both generations.
    const Bytes old = fixture::OldGenerationTemplate();
    // Stepping by 3 alternates even and odd positions: 0 damages the old image, 3 the current one,
    // 6 the old one again. The index is not range checked, so the images must stay longer than the
    // last offsets used, 1494 for the old and 1497 for the current one.
    for (std::size_t pos = 0; pos < 1500; pos += 3) {
        Bytes bad = pos % 2 ? image : old;
        bad[pos] ^= 0xA5;
        TemplateImage t;
        std::string error;
        if (t.Load(bad, hdrReadNormaliseAll, &error))
            t.Save();
    }
}

}  // namespace
