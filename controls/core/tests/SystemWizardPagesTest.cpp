/*
 * Checks how a system's type number and its driver settings text decide the pages of the setup
 * wizard. PagesFor returns the ordered page list together with a bundle mode and a flag to drop
 * stored driver settings. The definition page comes first, a driver page follows if there are
 * settings, and the pages of the type come last. The remaining test covers the class name and
 * caption looked up for a page.
 */
#include <gtest/gtest.h>

#include "controls/core/SystemWizardPages.h"

using namespace Zel::Controls;
using P = SystemPage;

namespace {

// Gives just the pages that depend on the type. It checks that the two common pages lead the list
// and then strips them, so the table below need not repeat them in each row.
std::vector<P> TypePages(std::int32_t type)
{
    // With driver settings of the plain kind the driver page follows the definition page.
    const SystemPageList list = PagesFor(type, "<Rows/>");
    EXPECT_GE(list.pages.size(), 2u);
    EXPECT_EQ(list.pages[0], P::Definition);
    EXPECT_EQ(list.pages[1], P::AdvancedSettings);
    return {list.pages.begin() + 2, list.pages.end()};
}

}  // namespace

TEST(SystemWizardPages, PagesOfEachSystemType)
{
    struct Case {
        std::int32_t type;
        std::vector<P> pages;
    };
    // Vectors compare element by element, so the order of pages is tested as well as their
    // presence. Types 37 to 39 share one page and differ in bundle mode. The rows for -1 and 47
    // show that an unlisted number adds no pages and is not an error.
    const std::vector<Case> cases = {
        {0, {}},
        {1, {P::ParamSBETD, P::ParamSBE, P::ParamESSD}},  // transducers before parameters
        {2, {P::ParamUSBL, P::ParamUSBLSD, P::Targets}},
        {3, {P::ParamPRH, P::ParamPRHSD}},
        {4, {}},
        {5, {P::ObsGyro}},
        {10, {P::ObsDefinition, P::ObsParam}},
        {24, {P::ObsDefinition, P::ObsParam}},
        {30, {P::ObsDefinition, P::ObsParam}},
        {31, {P::ObsDefinition, P::ObsParam}},
        {36, {P::ObsDefinition, P::ObsParam}},
        {40, {P::ObsDefinition, P::ObsParam}},
        {42, {P::ObsDefinition, P::ObsParam}},
        {11, {P::ObsPseudoRange}},
        {12, {P::ParamPOS}},
        {13, {P::Targets}},
        {17, {P::ParamClosure}},
        {18, {P::ParamPPS}},
        {20, {P::ParamMBE, P::ParamESSD, P::ParamMBECor}},
        {22, {P::ObsTide, P::ObsParam}},
        {23, {P::ObsGeneric, P::ObsParam}},
        {26, {P::ParamMTX, P::ParamESSD, P::Targets, P::ParamMTXBendingCor}},
        {27, {P::ParamSSSGen, P::ParamSSSChan}},
        {29, {P::ParamDredgeMain, P::ParamDredgePos, P::ParamDredgeTrig, P::ParamDredgeProduction, P::ParamDredgeTDS}},
        {33, {P::ParamARPA}},
        {35, {P::ParamMagneto}},
        {37, {P::ParamBundle}},
        {38, {P::ParamBundle}},
        {39, {P::ParamBundle}},
        {44, {P::ParamSBP}},
        {45, {P::ParamADCP}},
        {46, {}},
        {-1, {}},
        {47, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypePages(c.type), c.pages) << "type " << c.type;
    // The manual layback page is shown for no type.
    for (std::int32_t type = -1; type <= 47; ++type)
        for (P p : PagesFor(type, "").pages)
            EXPECT_NE(p, P::ObsManLayback) << "type " << type;
}

TEST(SystemWizardPages, BundleModeFollowsTheType)
{
    // The mode is the type less 37, so 38 gives 1. Type 5 has no bundle page and gets -1, which
    // keeps it apart from the valid mode 0.
    EXPECT_EQ(PagesFor(37, "").bundleMode, 0);
    EXPECT_EQ(PagesFor(38, "").bundleMode, 1);
    EXPECT_EQ(PagesFor(39, "").bundleMode, 2);
    EXPECT_EQ(PagesFor(5, "").bundleMode, -1);
}

TEST(SystemWizardPages, DriverSettingsDecideTheDriverPage)
{
    // No settings: no driver page, and the stored driver settings go.
    SystemPageList none = PagesFor(0, "");
    EXPECT_EQ(none.pages, std::vector<P>{P::Definition});
    EXPECT_TRUE(none.dropDriverSettings);

    SystemPageList plain = PagesFor(5, "<Rows></Rows>");
    EXPECT_EQ(plain.pages, (std::vector<P>{P::Definition, P::AdvancedSettings, P::ObsGyro}));
    EXPECT_FALSE(plain.dropDriverSettings);

    // The prefix swaps the driver page at position 1 and leaves the pages around it alone. The
    // leading space in the last check of this test is enough to make the text plain again.
    SystemPageList custom = PagesFor(5, "CUSTOM:seabat");
    EXPECT_EQ(custom.pages, (std::vector<P>{P::Definition, P::AdvancedCustom, P::ObsGyro}));
    EXPECT_FALSE(custom.dropDriverSettings);
    // Only a text that begins with the word is custom.
    EXPECT_EQ(PagesFor(5, " CUSTOM").pages[1], P::AdvancedSettings);
}

TEST(SystemWizardPages, NamesAndCaptions)
{
    EXPECT_EQ(SystemPageClassName(P::Definition), "CSystemPageDefinition");
    EXPECT_EQ(SystemPageCaption(P::Definition), "System Definition");
    EXPECT_EQ(SystemPageClassName(P::ParamADCP), "CSystemPageParamADCP");
    EXPECT_EQ(SystemPageCaption(P::ParamADCP), "ADCP System Parameters");
    EXPECT_EQ(SystemPageCaption(P::ObsGyro), "Gyro Observation Parameters");
    // An empty caption does not mean an unknown page: Targets is a page in use for types 2, 13 and
    // 26.
    EXPECT_EQ(SystemPageCaption(P::Targets), "");
    EXPECT_EQ(SystemPageCaption(P::ParamPRHSD), "Motion Sensor Parameters");
    // Page values count from 1 to kSystemPageCount. The values just outside both ends give an
    // empty name, so a bad number cast to the enum is not looked up.
    EXPECT_EQ(SystemPageClassName(static_cast<P>(0)), "");
    EXPECT_EQ(SystemPageClassName(static_cast<P>(kSystemPageCount + 1)), "");
}
