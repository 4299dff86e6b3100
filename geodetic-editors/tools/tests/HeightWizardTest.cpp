// The height wizard from the document's height launcher, offscreen: Finish
// hands back the height item, Cancel changes nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "controls/wizard/SheetHarness.h"
#include "document/EditModes.h"
#include "document/TamsoraDoc.h"
#include "database/codecs/GeodeticRecords.h"
#include "geodetic-editors/tools/HeightWizard.h"
#include "platform/Prompt.h"

namespace height_wizard_test {

using namespace Zel::GeodeticTools;
using Zel::Controls::ScriptedSheetRun;
using Zel::Controls::SheetHarness;

namespace {

// Each test gets a fresh document whose host carries the height wizard as its geodetic editors, so
// EditHeightSettings reaches the wizard through the document. The scripted run is created before
// that call because it works the sheet while the call is under way.
class HeightWizardRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        Zel::Doc::DocumentHost host;
        host.geodeticEditors = std::make_shared<QtHeightWizard>();
        doc = std::make_unique<CTamsoraDoc>(host);
    }
    void TearDown() override { Zel::SetPrompt(nullptr); }

    // The first height settings of the document; none without a height item.
    std::optional<Zel::geo2::codecs::HeightSettings> Settings() const
    {
        // An item of type 13 without the block is passed over and the search goes on. The bytes
        // are decoded anew on each call, so the tests compare what the document stores now.
        for (const sItemData& item : doc->items)
            if (item.type == 13)
                if (const sP2Block* b = GetItemRecordBlockEntry(item, 228, 1))
                    return Zel::geo2::codecs::HeightSettings::Read(b->Bytes());
        return std::nullopt;
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

}  // namespace

TEST_F(HeightWizardRun, DtmPageAloneStoresTheMode)
{
    ASSERT_FALSE(Settings());
    {
        ScriptedSheetRun run([](SheetHarness& h) {
            EXPECT_EQ(h.buttons(), (Zel::Controls::WizardButtons{false, false, true}));
            h.control<QCheckBox>("ctl_1408")->click();  // per beam, still absolute
            h.cancel();
        });
        // With 15 the sheet opens on the DTM page alone: the buttons checked above offer Finish
        // but neither Back nor Next.
        EXPECT_FALSE(doc->EditHeightSettings(kModeEdit, -1, 15));
        EXPECT_TRUE(run.ran());
    }
    EXPECT_FALSE(Settings()) << "Cancel changes nothing";
    EXPECT_FALSE(doc->IsModified());
    {
        ScriptedSheetRun run([](SheetHarness& h) {
            // The second run starts from the document again, where the box clicked before the
            // cancel was not stored. Relative heights rule out the per-beam choice and are stored
            // as mode 1.
            h.control<QRadioButton>("ctl_1305")->click();  // relative
            EXPECT_FALSE(h.control<QCheckBox>("ctl_1408")->isEnabled());
            EXPECT_TRUE(h.finish());
        });
        EXPECT_TRUE(doc->EditHeightSettings(kModeEdit, -1, 15));
    }
    ASSERT_TRUE(Settings()) << "a template without a height item gains one";
    EXPECT_EQ(Settings()->dtmMode, 1);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(HeightWizardRun, AllPagesInOrderAndTheReferences)
{
    ScriptedSheetRun run([](SheetHarness& h) {
        // Vertical datum first: a height offset model with 1.5 units.
        EXPECT_EQ(h.buttons(), (Zel::Controls::WizardButtons{false, true, false}));
        EXPECT_TRUE(h.selectData("ctl_1261", 1));
        EXPECT_TRUE(h.setText("ctl_1016", "1.5"));
        EXPECT_TRUE(h.next());
        // Water level: heights on the datum.
        EXPECT_TRUE(h.control<QComboBox>("ctl_1261") != nullptr);
        // Both pages use the number 1261 for their model list, so the harness has to find the one
        // on the page now shown. This page fills the input side: 0 here is read back below as
        // geoid model 0 with level model 1000, while the 1 and 1.5 of the first page land in the
        // output side.
        EXPECT_TRUE(h.selectData("ctl_1261", 0));
        EXPECT_TRUE(h.next());
        EXPECT_EQ(h.buttons(), (Zel::Controls::WizardButtons{true, false, true}));
        h.control<QCheckBox>("ctl_1408")->click();
        EXPECT_TRUE(h.finish());
    });
    EXPECT_TRUE(doc->EditHeightSettings(kModeEdit, -1, 0));
    const std::optional<Zel::geo2::codecs::HeightSettings> s = Settings();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->output.geoidModel, 1);
    EXPECT_EQ(s->output.offset, 1.5);
    EXPECT_EQ(s->input.geoidModel, 0);
    EXPECT_EQ(s->input.levelModel, 1000);
    EXPECT_EQ(s->dtmMode, 2);
}

}  // namespace height_wizard_test
