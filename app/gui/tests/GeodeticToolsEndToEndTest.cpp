// The main window's geodesy tool commands open their dialogs: OK stores the
// dialog's values in the document, Cancel changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "app/gui/TamsoraApp.h"
#include "controls/common/EntryDialog.h"
#include "controls/wizard/SheetHarness.h"
#include "document/TamsoraDoc.h"
#include "geodetic-editors/tools/SmallToolDialogs.h"
#include "geodetic-editors/tools/TestGeoParDialog.h"
#include "platform/Prompt.h"
#include "views/core/Commands.h"
#include "views/qt/MainFrame.h"

namespace geodetic_tools_end_to_end_test {

using namespace Zel::GeodeticTools;
using namespace Zel::Views;

namespace {

// Starts the whole program for each test and leaves its document unmodified, so a later
// IsModified() result comes from the test's own commands. Tests drive a dialog through Run() and
// reach its controls by number through Control().
class GeodeticToolCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("Database");
        Zel::SetPrompt(prompt);
        // Cancels the sheet the program opens while starting. It has to exist before InitInstance
        // is called, or that sheet would wait for an answer.
        Zel::Controls::ScriptedSheetRun run([](Zel::Controls::SheetHarness& h) { h.cancel(); });
        ASSERT_TRUE(app.InitInstance("", {}));
        app.Document().SetModifiedFlag(false);
    }
    void TearDown() override
    {
        // Queued before close(), so that a question about unsaved changes already has its answer;
        // UtcToGpsOkStoresTheCorrection, for one, ends with a modified document.
        prompt->Push(Zel::IDNO);
        app.Frame().close();
        Zel::SetPrompt(nullptr);
    }

    // Runs `command` and `script` on its dialog of type D once it is shown; false when none was shown.
    template <typename D>
    bool Run(int command, std::function<void(D&)> script)
    {
        bool ran = false;
        // Armed before the command, because RunCommand does not return while its modal dialog is
        // open; the callback fires from the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            // The cast gives null both without a modal window and for one of another type; ran
            // then stays false and the caller's ASSERT_TRUE fails.
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Set before the script, so true says only that the dialog came up. An ASSERT failing
            // inside the script ends the script, not the test.
            ran = true;
            script(*dialog);
            // A script that ended early leaves the dialog open and RunCommand waiting, so the
            // dialog is discarded here.
            if (dialog->isVisible())
                Zel::Controls::DiscardDialog(*dialog);
        });
        app.Frame().RunCommand(command);
        return ran;
    }
    template <typename W>
    static W* Control(QWidget& dialog, int id)
    {
        // Id 1117 becomes the object name "ctl_1117". The result is null unless a child has both
        // that name and the class W.
        return dialog.findChild<W*>(QStringLiteral("ctl_%1").arg(id));
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::App::TamsoraApp app;
};

}  // namespace

TEST_F(GeodeticToolCommands, ResolutionOkStoresCancelKeeps)
{
    CTamsoraDoc& doc = app.Document();
    const auto before = doc.settings.formats.resolutions;
    ASSERT_TRUE(Run<ResolutionDialog>(cmdResolution, [](ResolutionDialog& d) {
        auto* geo = d.findChild<QComboBox*>("ctl_14191");
        ASSERT_NE(geo, nullptr);
        // QComboBox emits textActivated only for a user's choice, not when code changes the entry,
        // so the signal is emitted by hand to reach the handler.
        emit geo->textActivated("5");
        Zel::Controls::DiscardDialog(d);
    }));
    EXPECT_EQ(doc.settings.formats.resolutions, before);
    ASSERT_TRUE(Run<ResolutionDialog>(cmdResolution, [](ResolutionDialog& d) {
        emit d.findChild<QComboBox*>("ctl_14194")->textActivated("1");
        Control<QPushButton>(d, 1)->click();
    }));
    // The accepted 1 lands in entry 3, while entry 0 still holds its first value after both the
    // discarded 5 and the accepted change.
    EXPECT_EQ(doc.settings.formats.resolutions[3], 1);
    EXPECT_EQ(doc.settings.formats.resolutions[0], before[0]);
    EXPECT_FALSE(doc.IsModified()) << "resolutions are program settings, not template records";
}

TEST_F(GeodeticToolCommands, ConvertersKeepTheirInputsInTheSettings)
{
    CTamsoraDoc& doc = app.Document();
    ASSERT_TRUE(Run<ReferenceEpochDialog>(cmdReferenceEpoch, [](ReferenceEpochDialog& d) {
        Control<QLineEdit>(d, 1114)->setText("2020.5");
        Control<QPushButton>(d, 1051)->click();  // year to date
        Control<QPushButton>(d, 1)->click();
    }));
    // The comparison can be exact because 2020.5 has an exact binary form.
    EXPECT_EQ(doc.settings.formats.datumEpoch, 2020.5);

    ASSERT_TRUE(Run<RotationAnglesDialog>(cmdRotationAngles, [](RotationAnglesDialog& d) {
        Control<QLineEdit>(d, 1177)->setText("10");
        Control<QLineEdit>(d, 1178)->setText("-5");
        Control<QLineEdit>(d, 1176)->setText("270");
        Control<QPushButton>(d, 1124)->click();
        EXPECT_NE(Control<QLineEdit>(d, 1348)->text(), "0");
        Control<QPushButton>(d, 1)->click();
    }));
    EXPECT_EQ(doc.settings.rotationConverter.roll, 10.0);
    EXPECT_EQ(doc.settings.rotationConverter.pitch, -5.0);
    EXPECT_EQ(doc.settings.rotationConverter.heading, 270.0);
    // The script leaves the order choices alone, so 0 and 2 are what OK stores when nobody touches
    // them.
    EXPECT_EQ(doc.settings.rotationConverter.inputOrder, 0);
    EXPECT_EQ(doc.settings.rotationConverter.outputOrder, 2);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(GeodeticToolCommands, TestGeodeticParametersCalculatesAndChangesNoRecord)
{
    CTamsoraDoc& doc = app.Document();
    doc.settings.formats.crdFormat = 0;
    ASSERT_TRUE(Run<TestGeoParDialog>(cmdTestGeodetic, [](TestGeoParDialog& d) {
        // The default test point is the reference point; the default template computes on one datum.
        EXPECT_NE(Control<QLineEdit>(d, 1125)->text().toStdString().find("52"), std::string::npos);
        Control<QPushButton>(d, 1124)->click();
        EXPECT_NE(Control<QLineEdit>(d, 1339)->text(), QString(kNotAvailable));
        Control<QPushButton>(d, 1)->click();
    }));
    EXPECT_EQ(doc.settings.formats.crdFormat, 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(GeodeticToolCommands, UtcToGpsOkStoresTheCorrection)
{
    CTamsoraDoc& doc = app.Document();
    ASSERT_TRUE(Run<UtcToGpsDialog>(cmdUtcToGps, [](UtcToGpsDialog& d) {
        Control<QLineEdit>(d, 1117)->setText("19");
        Zel::Controls::DiscardDialog(d);
    }));
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(Run<UtcToGpsDialog>(cmdUtcToGps, [](UtcToGpsDialog& d) {
        Control<QLineEdit>(d, 1117)->setText("19");
        Control<QPushButton>(d, 1)->click();
    }));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.settings.timing.utc2gpsSeconds, 19);
}

// A correction that is not a number of seconds is refused at its field, never stored as 0.
TEST_F(GeodeticToolCommands, UtcToGpsRefusesACorrectionThatIsNotANumber)
{
    CTamsoraDoc& doc = app.Document();
    for (const char* typed : {"abc", "-3", "1000"}) {
        SCOPED_TRACE(typed);
        // Each pass expects exactly one question, so those of the pass before are dropped first.
        prompt->Clear();
        // Reset to 18 in each pass, so that a stored 0 or a stored 1000 would show up below.
        doc.settings.timing.utc2gpsSeconds = 18;
        bool stayed = false;
        ASSERT_TRUE(Run<UtcToGpsDialog>(cmdUtcToGps, [&](UtcToGpsDialog& d) {
            Control<QLineEdit>(d, 1117)->setText(typed);
            Control<QPushButton>(d, 1)->click();
            // Read inside the script, because Run() returns only after the dialog has closed.
            stayed = d.isVisible();
            Zel::Controls::DiscardDialog(d);
        }));
        EXPECT_TRUE(stayed);
        // An ASSERT, since front() below needs at least one question.
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_NE(prompt->Questions().front().text.find("Correction"), std::string::npos)
            << prompt->Questions().front().text;
        EXPECT_EQ(doc.settings.timing.utc2gpsSeconds, 18);
    }
}

}  // namespace geodetic_tools_end_to_end_test
