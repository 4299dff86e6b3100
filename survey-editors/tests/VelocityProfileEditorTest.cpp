/*
 * Drives the profile dialog with no user present: a script is queued on a zero-delay timer, the
 * document then opens its modal dialog, and the timer fires inside that dialog's event loop. The
 * fixture supplies a scripted prompt and a document whose host carries the Qt editors. WhenShown
 * has to come before EditVelocityProfile, because the script must already be waiting when the
 * dialog starts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <stdexcept>

#include "document/TamsoraDoc.h"
#include "platform/Prompt.h"
#include "soundvelocity-editors/VelocityProfileDialog.h"
#include "soundvelocity/ProfileItem.h"
#include "survey-editors/GeneralSheet.h"

using namespace Zel::SurveyEditors;
using Zel::Svp::ui::CDiaVelocityProfile;

namespace {

class VelocityProfileEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        Zel::Doc::DocumentHost host;
        auto editors = std::make_shared<QtSurveyItemEditors>();
        editors->SetProfileDataFolder("");
        host.itemEditors = editors;
        doc = std::make_unique<CTamsoraDoc>(host);
    }
    // Takes the fixture's prompt out again, so a later test does not inherit it.
    void TearDown() override { Zel::SetPrompt(nullptr); }

    // Runs `script` on the profile dialog once it is shown (then `ran` is set).
    void WhenShown(std::function<void(CDiaVelocityProfile&)> script)
    {
        ran = false;
        // The script is captured by value because WhenShown returns long before the timer fires.
        QTimer::singleShot(0, [this, script] {
            auto* dialog = qobject_cast<CDiaVelocityProfile*>(QApplication::activeModalWidget());
            // Without a profile dialog on top, `ran` stays false, and the test's check of `ran`
            // reports it.
            if (dialog == nullptr)
                return;
            ran = true;
            script(*dialog);
            // A script that leaves the dialog open would keep the modal loop running, so it is
            // rejected here. After a click on Ok the dialog is already hidden and its accepted
            // result stays.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
    bool ran = false;
};

}  // namespace

TEST_F(VelocityProfileEditorTest, NewProfileIsAppendedWithTheIntervalTakenBack)
{
    doc->settings.profileImport.depthInterval = 2.5;
    WhenShown([](CDiaVelocityProfile& dialog) {
        EXPECT_DOUBLE_EQ(dialog.findChild<QDoubleSpinBox*>("interval")->value(), 2.5);
        // Stored SDs of 0 show the default a-priori values.
        EXPECT_GT(dialog.findChild<QDoubleSpinBox*>("sdDepth")->value(), 0.0);
        // Stands in for the interactive pair editor; returning true accepts the pair.
        dialog.SetPairEditor([](Zel::Svp::ProfilePair& pair) {
            pair.depth = pair.depth + 10.0;
            pair.velocity = 1490.0;
            return true;
        });
        // The first pair goes from 0 to 10. The second starts at 10 + 2.5 = 12.5 and ends at 22.5.
        dialog.Add();
        dialog.Add();
        EXPECT_EQ(dialog.findChild<QTableWidget*>("pairs")->rowCount(), 2);
        // The second pair starts from the first one's depth plus the interval.
        EXPECT_EQ(dialog.findChild<QLabel*>("bottomDepth")->text().toStdString(), "22.50");
        dialog.findChild<QDoubleSpinBox*>("interval")->setValue(3.0);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    const std::size_t before = doc->items.size();
    doc->EditVelocityProfile(1, -1);
    ASSERT_TRUE(ran);
    ASSERT_EQ(doc->items.size(), before + 1);
    const sItemData& item = doc->items.back();
    EXPECT_EQ(item.type, Zel::Svp::kProfileItemType);
    // Blocks are counted from 1, so finding pair block 2 shows that both pairs were stored.
    EXPECT_NE(GetItemRecordBlock(item, static_cast<ItemBlockType>(Zel::Svp::kProfileHeaderBlock), 1), nullptr);
    EXPECT_NE(GetItemRecordBlock(item, static_cast<ItemBlockType>(Zel::Svp::kProfilePairBlock), 2), nullptr);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_DOUBLE_EQ(doc->settings.profileImport.depthInterval, 3.0);
}

TEST_F(VelocityProfileEditorTest, CancelAndOtherModesChangeNothing)
{
    WhenShown([](CDiaVelocityProfile& dialog) { dialog.reject(); });
    doc->EditVelocityProfile(1, -1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(doc->items.empty());
    EXPECT_FALSE(doc->IsModified());

    Zel::Doc::ProfileImportSettings settings;
    QtSurveyItemEditors editors;
    // No script is queued for these two calls, so they have to return or throw without waiting on
    // a dialog.
    EXPECT_FALSE(editors.RunVelocityProfileDialog(5, *doc, 0, settings).Finished());
    EXPECT_THROW(editors.RunVelocityProfileDialog(3, *doc, 0, settings), std::invalid_argument);
}
