/*
 * Follows the driver settings from a CItemData through the store and the adapter into a
 * Seabat7KState, and back again on Save. In between, the page model completes the state: a test
 * changes State() and then calls Refresh(), which fills the dependent fields and returns the lists
 * to show. The expected names and packet numbers come from one XML catalogue, so a change to that
 * file can break these tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "database/items/ItemData.h"
#include "systems/drivers/DriverSettingsStore.h"
#include "systems/drivers/Seabat7KSettings.h"
#include "tamsora/TestPaths.h"

using namespace Zel::Drivers;

namespace {

// The stream is gone when this returns, so the reader has to take in the whole file while it is
// being constructed.
std::unique_ptr<Seabat7KDriverSettings> Catalogue()
{
    std::ifstream in(std::string(TamsoraTest::SourceDir()) + "/fuzz/corpus/seabat7k_settings/full.xml");
    return std::make_unique<Seabat7KDriverSettings>(std::make_unique<Seabat7KXmlReader>(in));
}

using Strings = std::vector<std::string>;

TEST(Seabat7KSettings, NewItemOpensWithTheFirstDeviceAndSavesTenKeys)
{
    auto settings = Catalogue();
    CItemData item(typeSystem);
    DriverSpecificSettingsStore store(item);
    store.Set("OTHER", "x");
    Seabat7KSettingsAdapter adapter(store, *settings);
    EXPECT_FALSE(store.Get("OTHER"));  // other keys go
    Seabat7KState state;
    // False because none of the driver's keys is stored yet. The model gets the same value as its
    // last argument and then starts with T50.
    EXPECT_FALSE(adapter.Load(state));
    Seabat7KPageModel model(*settings, state, false);
    Seabat7KView view = model.Refresh();
    EXPECT_EQ(view.error, "");
    EXPECT_EQ(model.State().device, "T50");
    EXPECT_EQ(view.tools.texts, (Strings{"Processor", "Viewer", "None"}));
    EXPECT_EQ(model.State().tool, "None");
    EXPECT_EQ(model.State().option, "None");
    EXPECT_EQ(model.State().minWindow, "0");

    // An option that needs snippets shows that packet alone, disabled.
    model.State().tool = "Processor";
    model.State().option = "Everything";
    view = model.Refresh();
    EXPECT_EQ(view.snippets.texts, (Strings{"Snippets"}));
    EXPECT_FALSE(view.snippets.enabled);
    EXPECT_TRUE(view.optionsShown);
    EXPECT_EQ(model.State().snippetPacket, "7028");
    EXPECT_EQ(model.State().bathyPacket, "7027");

    adapter.Save(model.State());
    // One block per key: the eight names looped over in the next test, plus MANUAL and
    // SYNC_RECORDING.
    EXPECT_EQ(item.CountBlocks(256), 10);
    // A second store on the same item proves that the values reached the item and not just the
    // memory of the first store.
    DriverSpecificSettingsStore reread(item);
    EXPECT_EQ(reread.Get("RAW_SNIP"), std::optional<std::string>("7028"));
    EXPECT_EQ(reread.Get("RAW_WCD"), std::optional<std::string>("7018"));
    EXPECT_EQ(reread.Get("MANUAL"), std::optional<std::string>("FALSE"));
    EXPECT_EQ(reread.Get("SYNC_RECORDING"), std::optional<std::string>("FALSE"));
}

TEST(Seabat7KSettings, OlderFormAndManualFlag)
{
    auto settings = Catalogue();
    CItemData item(typeSystem);
    {
        DriverSpecificSettingsStore store(item);
        store.Set("RAW_BATHY", "7027");
        store.Set("RAW_SNIP", "7028");
        store.Set("MIN_SNIP_WINDOW", "5");
        store.Set("MAX_SNIP_WINDOW", "9");
        // Without this call the store opened next on the item would not find the four keys.
        store.Save();
    }
    DriverSpecificSettingsStore store(item);
    Seabat7KSettingsAdapter adapter(store, *settings);
    Seabat7KState state;
    ASSERT_TRUE(adapter.Load(state));
    EXPECT_EQ(state.device, "");
    // No tool was stored. It is derived from the packets: 7027 with 7028 and no water column fits
    // this combination.
    EXPECT_EQ(state.tool, "Processor");
    EXPECT_EQ(state.option, "Detections and snippets");
    EXPECT_EQ(state.waterColumnPacket, "None");
    Seabat7KPageModel model(*settings, state, true);
    const Seabat7KView view = model.Refresh();
    EXPECT_EQ(model.State().device, "UNKNOWN");  // every packet of the catalogue
    EXPECT_EQ(view.devices.texts.back(), "UNKNOWN");
    EXPECT_EQ(model.State().minWindow, "5");

    // Manual mode lists the device's packets of each category.
    model.State().manual = true;
    const Seabat7KView manual = model.Refresh();
    EXPECT_EQ(manual.manualBathy.texts, (Strings{"Raw detection", "Bathymetry", "None"}));
    // Takes the display name from the list; the state receives the packet id.
    model.ChoosePacket(kBathy, "Bathymetry");
    EXPECT_EQ(model.State().bathyPacket, "7006");

    // "true" in lower case is not manual.
    CItemData full(typeSystem);
    DriverSpecificSettingsStore fullStore(full);
    // SYNC_RECORDING is left out on purpose of the list, and Load still succeeds without it.
    for (const char* key : {"SYSTEM", "PROCESSING_TOOL", "PROCESSING_TOOL_OPTION", "RAW_BATHY", "RAW_SNIP", "RAW_WCD",
                            "MIN_SNIP_WINDOW", "MAX_SNIP_WINDOW"})
        fullStore.Set(key, "0");
    fullStore.Set("MANUAL", "true");
    Seabat7KSettingsAdapter fullAdapter(fullStore, *settings);
    Seabat7KState fullState;
    ASSERT_TRUE(fullAdapter.Load(fullState));
    EXPECT_FALSE(fullState.manual);
    // The stored "0" stands for no packet and is loaded as "None".
    EXPECT_EQ(fullState.bathyPacket, "None");
}

TEST(Seabat7KSettings, ErrorTexts)
{
    EXPECT_EQ(Seabat7KReadError("No such node (PacketId)"),
              "A fatal error occurred while reading the driver specific settings dialog settings file: \"No such "
              "node (PacketId)\". As a result, the driver specific settings cannot be changed");
    auto settings = Catalogue();
    Seabat7KState state;
    state.device = "Odd";  // its packet is not in the catalogue
    Seabat7KPageModel model(*settings, state, true);
    model.State().manual = true;
    // Refresh hands a failed lookup back in the view's error text instead of letting the exception
    // out.
    EXPECT_EQ(model.Refresh().error, "An error occurred: \"GetPacketType, could not find packetId \"7000\"\"");
}

}  // namespace
