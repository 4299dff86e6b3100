/*
 * Checks that a dialog's rectangle survives a round trip through the settings key and comes back
 * on a visible screen, and that a window is fitted into an available area. The DialogPlacement
 * tests write to a real settings key, which the fixture deletes around each of them. The
 * KeepRectInside test is pure arithmetic and needs no fixture.
 */
#include "controls/core/DialogPlacement.h"

#include "foundation/settings/Registry.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Zel::Controls;

namespace {
constexpr const char* kSection = "DialogPlacementTest";
// The single monitor known to these tests; rectangles saved outside it stand for a monitor that
// has been removed.
const std::vector<ScreenRect> kMonitors{{0, 0, 1920, 1080}};

struct DialogPlacement : ::testing::Test {
    // Deleting beforehand as well clears what an interrupted run may have left. The section and
    // both numbers must match those the tests open the key with.
    void SetUp() override { DeleteProductSettingsKey(kSection, 2, 1); }
    void TearDown() override { DeleteProductSettingsKey(kSection, 2, 1); }
};
}  // namespace

TEST_F(DialogPlacement, SavedRectangleComesBackAndIsKeptOnScreen)
{
    CZELRegistry key(kSection, 2, 1);
    EXPECT_FALSE(RestoreDialogRect(&key, kMonitors, 1920, 1080).found);  // nothing stored
    EXPECT_FALSE(RestoreDialogRect(nullptr, kMonitors, 1920, 1080).found);

    ASSERT_TRUE(SaveDialogRect(key, {100, 50, 500, 350}, false));
    std::uint32_t version = 0;
    ASSERT_TRUE(key.Read("Version", version));
    EXPECT_EQ(version, 1u);
    auto back = RestoreDialogRect(&key, kMonitors, 1920, 1080);
    EXPECT_TRUE(back.found);
    EXPECT_EQ(back.moveTo, (ScreenRect{100, 50, 500, 350}));

    // Closed maximised or minimised: the earlier rectangle stays.
    EXPECT_FALSE(SaveDialogRect(key, {0, 0, 1920, 1080}, true));
    EXPECT_EQ(RestoreDialogRect(&key, kMonitors, 1920, 1080).moveTo, (ScreenRect{100, 50, 500, 350}));

    // From a removed monitor at negative coordinates: shifted onto the primary screen, same size.
    SaveDialogRect(key, {-1500, 200, -1100, 500}, false);
    // The left edge moves from -1500 to 0 and the width of 400 is kept; 200 to 500 already fits
    // vertically.
    EXPECT_EQ(RestoreDialogRect(&key, kMonitors, 1920, 1080).moveTo, (ScreenRect{0, 200, 400, 500}));
    SaveDialogRect(key, {2000, 900, 2400, 1300}, false);
    // The right edge is 480 too far and the bottom 220, so the corner moves from (2000, 900) to
    // (1520, 680).
    EXPECT_EQ(RestoreDialogRect(&key, kMonitors, 1920, 1080).moveTo, (ScreenRect{1520, 680, 1920, 1080}));
}

TEST_F(DialogPlacement, EmptyOtherVersionAndShortValues)
{
    CZELRegistry key(kSection, 2, 1);
    SaveDialogRect(key, {0, 0, 0, 0}, false);
    auto empty = RestoreDialogRect(&key, kMonitors, 1920, 1080);
    // An all-zero rectangle counts as found but gives nowhere to move to, so callers have to look
    // at both fields.
    EXPECT_TRUE(empty.found);
    EXPECT_FALSE(empty.moveTo);

    SaveDialogRect(key, {10, 10, 200, 200}, false);
    // The rectangle is still stored, but a version other than 1 makes the restore ignore it.
    key.Write("Version", std::uint32_t{2});
    EXPECT_FALSE(RestoreDialogRect(&key, kMonitors, 1920, 1080).found);
    SaveDialogRect(key, {10, 10, 200, 200}, false);  // the next close writes 1 again
    EXPECT_TRUE(RestoreDialogRect(&key, kMonitors, 1920, 1080).found);

    const std::uint8_t eight[8] = {10, 0, 0, 0, 10, 0, 0, 0};
    // Version is 1 again at this point, so the refusal comes from the short value alone.
    key.Write("Dialog Rectangle", eight, 8);
    EXPECT_FALSE(RestoreDialogRect(&key, kMonitors, 1920, 1080).found);
}

// A window opening on a 1366 x 768 screen whose panel takes the top 32 pixels.
TEST(KeepRectInside, MovesAndCutsAWindowIntoTheAvailableArea)
{
    const ScreenRect area{0, 32, 1366, 768};
    // A window that fits is shifted and keeps its size: -120 to 400 is 520 high and becomes 32 to
    // 552. One larger than the area is cut to it: a height of 1095 becomes the 736 from 32 to 768.
    const struct {
        const char* label;
        ScreenRect window;
        ScreenRect placed;
    } cases[] = {
        {"inside stays", {100, 100, 600, 500}, {100, 100, 600, 500}},
        {"above the top", {100, -120, 600, 400}, {100, 32, 600, 552}},
        {"below the bottom", {100, 500, 600, 900}, {100, 368, 600, 768}},
        {"taller than the area", {100, -100, 600, 995}, {100, 32, 600, 768}},
        {"wider and left of it", {-50, 100, 1500, 300}, {0, 100, 1366, 300}},
        {"right of it", {1200, 100, 1500, 300}, {1066, 100, 1366, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepRectInside(c.window, area), c.placed) << c.label;
    // No area known: the window stays as it is.
    EXPECT_EQ(KeepRectInside({-5, -5, 10, 10}, {0, 0, 0, 0}), (ScreenRect{-5, -5, 10, 10}));
}
