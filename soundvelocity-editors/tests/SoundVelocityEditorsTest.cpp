/*
 * Runs the chart and the dialogs for import, layout, preview and velocity profile against small
 * cast files and compares what they show, store and return with fixed values. A test builds a
 * dialog, finds widgets by object name, types or clicks, and then reads labels, the model or the
 * stored data, so object names and label texts are part of what is tested. A ScriptedPrompt takes
 * the place of message boxes and keeps the questions asked. Temporary names carry the process id,
 * which keeps parallel runs apart. The prompt and file chooser are shared by the whole process and
 * have to be reset after use.
 */
#include <gtest/gtest.h>

#include <array>

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "controls/core/FileDialogRules.h"
#include "foundation/misc/ColorPalettes.h"
#include "soundvelocity-editors/AsciiPreviewDialog.h"
#include "soundvelocity-editors/ProfileChartWidget.h"
#include "soundvelocity/ProfileChart.h"

namespace {

// A COLORREF holds red in its lowest byte, then green, then blue, so the bytes are taken out one
// by one: 0x0000FF gives QColor(255, 0, 0), which is red and not blue.
QColor Scheme(unsigned kind)
{
    const COLORREF c = GetDefaultObjectColor(kind, 0);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Counts exact matches only: a pixel blended by antialiasing is a different colour and adds
// nothing. The comparison yields 0 or 1, which is summed directly.
int CountPixels(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

TEST(ProfileChartWidget, DrawsBothCastsInTheirColours)
{
    using namespace Zel::Svp;
    CVelocityProfile profile;
    // The depths run down to 20 and back to 0, so one profile holds a downcast and an upcast. The
    // velocities differ between the casts (1490 and 1491 at depth 10), which keeps one line from
    // covering the other completely.
    for (auto [d, v] : {std::pair{0.0, 1500.0}, {10.0, 1490.0}, {20.0, 1495.0}, {10.0, 1491.0}, {0.0, 1499.0}}) {
        CVelocityProfileItem item;
        item.depth = d;
        item.velocity = v;
        profile.Items().push_back(item);
    }
    ui::CVelocityProfileChartDraw chart;
    // A new QImage has undefined pixels. The count of 200 * 200 after the first Paint therefore
    // also shows that the background is filled right to the edges.
    QImage image(200, 200, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the pixels are read, and before a second painter
        // is opened on the same image; Qt allows one active painter per device.
        QPainter painter(&image);
        chart.Paint(painter, image.rect());  // no profile: background only
    }
    EXPECT_EQ(CountPixels(image, Scheme(kChartBackgroundColourKind)), 200 * 200);
    chart.SetProfile(&profile);
    {
        QPainter painter(&image);
        chart.Paint(painter, image.rect());
    }
    EXPECT_EQ(image.pixelColor(1, 1), Scheme(kChartBackgroundColourKind));
    // A lower bound and not an exact count: the number of line pixels depends on how the chart
    // scales its axes, which is not the subject here.
    EXPECT_GT(CountPixels(image, Scheme(kChartDowncastColourKind)), 50);
    EXPECT_GT(CountPixels(image, Scheme(kChartUpcastColourKind)), 50);
}

// Checks the title, which has the file name without its folder, and the start of the text: the
// note on tabs, the column ruler and the first numbered row.
TEST(AsciiPreviewDialog, ShowsTheFileUnderTheRuler)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("dialog-preview-" + std::to_string(::getpid()) + ".txt")).string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the dialog opens it. Binary mode keeps the line end a single byte.
    std::ofstream(path, std::ios::binary) << "12.5\t1490\n";
    Zel::Format::ASCII::ui::CDiaASCIIPreview dialog;
    dialog.ShowFile(path);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Preview of " + std::filesystem::path(path).filename().string());
    const QString text = dialog.findChild<QPlainTextEdit*>("previewText")->toPlainText();
    // The tab takes one column and is shown as a blank: "12.5" fills columns 1 to 4, the tab
    // column 5 and "1490" columns 6 to 9, so the ruler stops at 9. Row numbers are padded to five
    // characters to line up with it.
    EXPECT_TRUE(
        text.startsWith("     TAB DELIMITED CHARACTERS FOUND\n\n     Col      \nRow  123456789\n1    12.5 1490\n"))
        << text.toStdString();
    std::filesystem::remove(path);
}

}  // namespace

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Prompt.h"
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>

#include "soundvelocity-editors/ImportSvpDialog.h"
#include "tamsora/TestPaths.h"

namespace {

// The plain way through the import: the constructor alone has to read the file and fill the
// labels, the button accepts the dialog, and a later change of format has to take the button's
// permission away again.
TEST(ImportSvpDialog, ImportsAFixture)
{
    // The folder is not created here. remove_all at the end accepts a path that does not exist, so
    // the cleanup works in either case.
    const auto folder = std::filesystem::temp_directory_path() / ("import-dialog-" + std::to_string(::getpid()));
    Zel::ScriptedPrompt prompt;
    Zel::Svp::ImportSvpSettings settings;
    settings.formatCode = 1;
    Zel::Svp::ui::CDiaImportSvp dialog(settings, std::string(TAMSORA_TEST_DATA_DIR) + "/svp/f01_depth_speed.txt", 52.0,
                                       1.0, (folder / "formats.xml").string(), prompt);
    EXPECT_EQ(dialog.findChild<QLabel*>("status")->text(), "OK");
    EXPECT_EQ(dialog.findChild<QLabel*>("entries")->text(), "3");
    auto* import = dialog.findChild<QPushButton*>("import");
    // click() on a disabled button does nothing. Without this assertion a disabled button would
    // show up only as a puzzling wrong result further down.
    ASSERT_TRUE(import->isEnabled());
    import->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Model().Profile().Items().size(), 3u);

    // Another format that reads nothing from the file disables Import.
    auto* formats = dialog.findChild<QComboBox*>("format");
    // The entry is found by its format code and not by its row, because the list is sorted by name
    // and rows shift when a format is added. The dialog object is still alive after being
    // accepted, so its widgets still react.
    formats->setCurrentIndex(formats->findData(18));
    EXPECT_EQ(dialog.findChild<QLabel*>("status")->text(), "ERROR - Format not recognized or no entries found");
    EXPECT_FALSE(import->isEnabled());
    std::filesystem::remove_all(folder);
}

// The skipped lines are shown, the count follows the options, and the depth formula is named.
TEST(ImportSvpDialog, ShowsTheSkippedLinesAndTheLimitsOfWhatItKeeps)
{
    const auto folder = std::filesystem::temp_directory_path() / ("import-skipped-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "cast.txt").string();
    // Four lines, three samples: "5 nan" is refused by the reader, while "-3 1501" is read as a
    // sample and fails the plausibility check later.
    std::ofstream(file) << "0 1500\n5 nan\n10 1502\n-3 1501\n";
    Zel::ScriptedPrompt prompt;
    Zel::Svp::ImportSvpSettings settings;
    settings.formatCode = 1;
    Zel::Svp::ui::CDiaImportSvp dialog(settings, file, 52.0, 1.0, (folder / "formats.xml").string(), prompt);
    // The sample at depth -3 is included here although the import drops it; the line with "nan"
    // never became a sample.
    EXPECT_EQ(dialog.findChild<QLabel*>("entries")->text(), "3");
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("skippedLines")->toPlainText(),
              "Line 2: \"nan\" is not a number (sound velocity)\n"
              "Line 4: depth -3.00 outside the plausible 0 - 15000");
    EXPECT_EQ(dialog.findChild<QLabel*>("limits")->text(), "Depth: 0.00 - 10.00, Velocity: 1500.0 - 1502.0");
    EXPECT_TRUE(dialog.findChild<QLabel*>("depthFromPressureMethod")->text().contains("UNESCO 1983"));
    dialog.findChild<QCheckBox*>("useDepthInterval")->setChecked(true);
    dialog.findChild<QDoubleSpinBox*>("depthInterval")->setValue(2.5);
    // Resampling belongs to the clean-up after Import is pressed, so setting an interval of 2.5
    // must leave this count alone.
    EXPECT_EQ(dialog.findChild<QLabel*>("entries")->text(), "3");  // the samples of the file
    std::filesystem::remove_all(folder);
}

// A path typed into the file field is the file read; Enter there reads it and never imports
// (neither the typed file nor the one read before).
TEST(ImportSvpDialog, ReadsTheTypedFileAndEnterInTheFileFieldDoesNotImport)
{
    const auto folder = std::filesystem::temp_directory_path() / ("import-typed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string first = (folder / "first.txt").string(), second = (folder / "second.txt").string();
    std::ofstream(first) << "0 1500\n5 1501\n10 1502\n";
    std::ofstream(second) << "0 1490\n20 1495\n";
    Zel::ScriptedPrompt prompt;
    Zel::Svp::ImportSvpSettings settings;
    settings.formatCode = 1;
    Zel::Svp::ui::CDiaImportSvp dialog(settings, first, 52.0, 1.0, (folder / "formats.xml").string(), prompt);
    auto* file = dialog.findChild<QLineEdit*>("file");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->isReadOnly());
    EXPECT_EQ(file->text().toStdString(), first);
    EXPECT_EQ(dialog.findChild<QLabel*>("entries")->text(), "3");
    // Return is sent as a real key event because a line edit passes it on to the dialog, where
    // QDialog would press the default button. That is the accidental import this test guards
    // against.
    auto typeAndEnter = [&](const std::string& path) {
        file->setFocus();
        file->setText(QString::fromStdString(path));
        QTest::keyClick(file, Qt::Key_Return);
    };
    // Another file is read; a path that names no file is refused by name and the file read stays;
    // a name alone is looked for beside the file read.
    const struct {
        // `typed` goes into the field and `read` is the file the model must hold afterwards. The
        // two differ where the typed path is refused, or where a bare name is completed with a
        // folder.
        std::string typed, read;
        const char* entries;
        bool refused;
    } cases[] = {{second, second, "2", false},
                 {(folder / "none.txt").string(), second, "2", true},
                 {"first.txt", first, "3", false}};
    // The order of the cases matters, as each starts from the file the previous one left.
    // "none.txt" is refused while `second` is loaded, and "first.txt" is then resolved in the
    // folder of `second`.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The prompt is shared by all cases and its list keeps growing, so the number of questions
        // is compared with the count before typing.
        const std::size_t asked = prompt.Questions().size();
        typeAndEnter(c.typed);
        EXPECT_EQ(dialog.Model().File(), c.read);
        EXPECT_EQ(file->text().toStdString(), c.read);
        EXPECT_EQ(dialog.findChild<QLabel*>("entries")->text(), c.entries);
        EXPECT_EQ(dialog.findChild<QLabel*>("status")->text(), "OK");
        // An assertion and not an expectation, because back() below must not be called on an empty
        // list.
        ASSERT_EQ(prompt.Questions().size(), asked + (c.refused ? 1 : 0));
        if (c.refused) {
            EXPECT_EQ(prompt.Questions().back().text,
                      "File: there is no file \"" + c.typed + "\"; the file read stays \"" + second + "\".");
        }
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    typeAndEnter(first);  // the same file again: Enter in the field still imports nothing
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Puts the other file in place first, so that typing `first` next is a real change and the
    // final sample count can tell the two apart.
    typeAndEnter(second);
    // A path typed without Enter is taken when the field is left, here for Import.
    file->setText(QString::fromStdString(first));
    // setText does not emit editingFinished, and a click() from code does not move the focus. The
    // signal a user causes by leaving the field has to be sent by hand, before the click.
    emit file->editingFinished();
    dialog.findChild<QPushButton*>("import")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Three samples belong to `first`; two would mean that the file read earlier had been
    // imported.
    EXPECT_EQ(dialog.Model().Profile().Items().size(), 3u);
    std::filesystem::remove_all(folder);
}

}  // namespace

#include <QTableWidget>

#include "soundvelocity-editors/LayoutEditorDialog.h"
#include "soundvelocity-editors/RegisteredIcons.h"
#include "soundvelocity/SvpReaders.h"
#include "soundvelocity/ascii/Decoder.h"
#include "soundvelocity/ascii/LayoutFile.h"

namespace {

// Follows a layout from the grid to the model, to the layouts file and into the reader, which
// shows that the column numbers typed in the editor mean the same to the decoder.
TEST(LayoutEditorDialog, EditsALayoutThatThenDecodesAFixture)
{
    using namespace Zel::Format::ASCII;
    const auto folder = std::filesystem::temp_directory_path() / ("layout-dialog-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string data = (folder / "cast.txt").string();
    // Both lines use fixed columns: the depth stands right-aligned in columns 1 to 6, column 7 is
    // blank and the velocity fills columns 8 to 13.
    std::ofstream(data) << "  1.50 1490.5\n 10.25 1488.0\n";
    Zel::ScriptedPrompt prompt;
    LayoutEditorRequest request;
    request.categories = Zel::Svp::CImportSvpModel::SvpCategories();
    // Only the outer folder exists at this point. Saving has to create the folder "ZEL" as well,
    // otherwise reading the layouts back fails below.
    request.layoutsFile = (folder / "ZEL/formats.xml").string();
    request.dataFile = data;
    ui::CDiaLayoutAscii dialog(request, 0, prompt);
    dialog.findChild<QPushButton*>("newLayout")->click();
    dialog.findChild<QPushButton*>("addField")->click();
    dialog.findChild<QPushButton*>("addField")->click();
    auto& model = dialog.Model();
    model.EditSettings(RowDelimited, "", 0);  // fixed columns
    model.EditField(0, ColCategory, "", Zel::Svp::SvpCategoryDepth);
    model.EditField(1, ColCategory, "", Zel::Svp::SvpCategoryVelocity);
    // The edits above went straight to the model, so the grid must be filled again before its
    // cells are used.
    dialog.Refill();
    auto* fields = dialog.findChild<QTableWidget*>("fields");
    ASSERT_EQ(fields->rowCount(), 2);
    // Typing into the grid: start 1, end 7 gives length 6; start 8, length 6.
    fields->item(0, ColEnd)->setText("7");
    // Lets pending events run first, so that the dependent cell is up to date when it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(fields->item(0, ColLength)->text(), "6");
    fields->item(1, ColStart)->setText("8");
    QCoreApplication::processEvents();
    fields->item(1, ColLength)->setText("6");
    QCoreApplication::processEvents();
    // The end is one past the last column, that is start plus length: 8 + 6 = 14, while the last
    // character read is in column 13.
    EXPECT_EQ(fields->item(1, ColEnd)->text(), "14");

    dialog.findChild<QPushButton*>("preview")->click();
    ASSERT_NE(dialog.Preview(), nullptr);
    // One digit and four blanks of padding form the row number; the other two blanks are the start
    // of the data line itself.
    EXPECT_TRUE(dialog.Preview()->Text().contains("1      1.50 1490.5"));

    dialog.findChild<QPushButton*>("ok")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    std::vector<CLayout> layouts;
    // Reads the saved file into a fresh list, so the decoding below depends on what was written to
    // disk and not on the dialog's memory.
    ASSERT_TRUE(CLayoutFile(layouts).Read(request.layoutsFile));
    ASSERT_EQ(layouts.size(), 1u);
    Zel::Svp::CVelocityProfile profile;
    ASSERT_TRUE(Zel::Svp::ReadUserDefinedProfile(profile, data, layouts[0], {2021, 7, 1}));
    ASSERT_EQ(profile.Items().size(), 2u);
    // 10.25 and 1488.0 are exact in binary, so plain equality is enough here.
    EXPECT_EQ(profile.Items()[1].depth, 10.25);
    EXPECT_EQ(profile.Items()[1].velocity, 1488.0);
    std::filesystem::remove_all(folder);
}

}  // namespace

#include "soundvelocity-editors/VelocityProfileDialog.h"

namespace {

// Runs the import dialog from inside the profile dialog, stores the result in an item and reads it
// back from the item's own bytes and blocks.
TEST(VelocityProfileDialog, ImportsAFixtureIntoTheItem)
{
    using namespace Zel::Svp;
    CItemData item;
    CVelocityProfileItemModel::MakeNewItem(item, 2021, 7, 1, 10, 30);
    Zel::ScriptedPrompt prompt;
    const auto folder = std::filesystem::temp_directory_path() / ("profile-dialog-" + std::to_string(::getpid()));
    ui::CDiaVelocityProfile dialog(item, prompt, "m");
    double importLatitude = 0.0;
    // The importer runs while the Import button is being clicked, so capturing the locals by
    // reference is sound. It notes the latitude the dialog offers at that moment, and returns
    // false without touching `profile` when the import is not accepted.
    dialog.SetImporter([&](CVelocityProfile& profile) {
        importLatitude = dialog.ImportLatitude();
        ImportSvpSettings settings;
        // The latitude of 52.0 is fixed and has no part in the check; the value under test is the
        // one kept in importLatitude. The inner dialog lives on the stack and is destroyed before
        // its parent.
        ui::CDiaImportSvp import(settings, std::string(TAMSORA_TEST_DATA_DIR) + "/svp/f01_depth_speed.txt", 52.0, 1.0,
                                 (folder / "formats.xml").string(), prompt, &dialog);
        import.findChild<QPushButton*>("import")->click();
        if (import.result() != QDialog::Accepted)
            return false;
        profile = import.Model().Profile();
        return true;
    });
    // The import computes at the latitude typed, before OK stores it.
    dialog.findChild<QLineEdit*>("latitude")->setText("52;30;00.000 S");
    dialog.findChild<QPushButton*>("Import")->click();
    // 52 degrees and 30 minutes are 52 + 30 / 60 = 52.5, negative because the letter is S.
    EXPECT_DOUBLE_EQ(importLatitude, -52.5);
    auto* pairs = dialog.findChild<QTableWidget*>("pairs");
    ASSERT_EQ(pairs->rowCount(), 3);
    EXPECT_EQ(pairs->item(2, 0)->text(), "20.00");
    EXPECT_EQ(pairs->item(2, 1)->text(), "1488.00");
    EXPECT_TRUE(dialog.Apply());
    // The header and the pair blocks are read from the item after Apply, which shows that the
    // values were stored and not merely displayed.
    const ProfileHeader h = ProfileHeader::Read(ProfileHeaderBytes(item));
    EXPECT_GT(h.sdDepth, 0.0f);
    EXPECT_EQ(item.CountBlocks(kProfilePairBlock), 3);

    ui::CDiaVelocityProfileTest test(dialog.Model().Pairs(), 1485.0);
    EXPECT_EQ(test.findChild<QLabel*>("uncorrectedX")->text(), "22.275");
    EXPECT_NE(test.findChild<QLabel*>("correctedX")->text(), "N/A");
    // Without any pairs there is nothing to correct with, so the field has to say "N/A" and not
    // show a number.
    ui::CDiaVelocityProfileTest none({}, 1485.0);
    EXPECT_EQ(none.findChild<QLabel*>("correctedZ")->text(), "N/A");
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// With no file given, exec() itself asks for one. Cancelling that choice must end the dialog as
// rejected, without asking a second time.
TEST(ImportSvpDialog, CancelledFileChoiceEndsTheImport)
{
    const auto folder = std::filesystem::temp_directory_path() / ("import-cancel-" + std::to_string(::getpid()));
    Zel::ScriptedPrompt prompt;
    Zel::Svp::ImportSvpSettings settings;
    Zel::Svp::ui::CDiaImportSvp dialog(settings, "", 0.0, 1.0, (folder / "formats.xml").string(), prompt);
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    const auto previous = Zel::Controls::SetFileChooser(chooser);
    // The answer is queued before exec(), because exec() blocks and nothing could be supplied from
    // here while it runs.
    chooser->PushCancel();
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // The earlier chooser goes back before the first assertion. A failing ASSERT leaves the
    // function at once and would otherwise leave the scripted chooser installed for later tests.
    Zel::Controls::SetFileChooser(previous);
    ASSERT_EQ(chooser->FileRequests().size(), 1u);
    EXPECT_TRUE(chooser->FileRequests()[0].open);
    EXPECT_EQ(chooser->FileRequests()[0].Caption(), "Import Sound Velocity Profile");
    EXPECT_EQ(chooser->FileRequests()[0].filter, "All sound velocity profile formats (*.*)|*.*|");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("file")->text(), "");
    // The hint is placeholder text, so text() stays empty and the hint cannot be taken for a path.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("file")->placeholderText(), "Please select file first");
    std::filesystem::remove_all(folder);
}

}  // namespace

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>

#include "foundation/settings/Registry.h"

namespace {

// Options written to the store must reach the widgets, and on import go back to the store together
// with any change made in the dialog.
TEST(ImportSvpDialog, KeepsItsOptionsAndShowsTheWarningIcons)
{
    const auto folder = std::filesystem::temp_directory_path() / ("import-options-" + std::to_string(::getpid()));
    {
        CZELRegistry stored("ImportSvpDialogTest");
        stored.Write("Use Depth Interval", int32_t{1});
        stored.Write("Depth Interval", 2.5);
        // A value of 1 chooses the upcast. Whether the filter is switched on at all has its own
        // key, which is not written here.
        stored.Write("Filter down or up cast", int32_t{1});
    }
    Zel::ScriptedPrompt prompt;
    Zel::Svp::ImportSvpSettings settings;
    Zel::Svp::ui::CDiaImportSvp dialog(settings, std::string(TAMSORA_TEST_DATA_DIR) + "/svp/f01_depth_speed.txt", 52.0,
                                       1.0, (folder / "formats.xml").string(), prompt);
    // The dialog is already built with default settings at this point, so the checks that follow
    // show that handing over the store also refreshes the widgets. The dialog takes ownership of
    // the store.
    dialog.SetSettingsStore(std::make_unique<CZELRegistry>("ImportSvpDialogTest"));
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("useDepthInterval")->isChecked());
    EXPECT_DOUBLE_EQ(dialog.findChild<QDoubleSpinBox*>("depthInterval")->value(), 2.5);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("upcast")->isChecked());
    // isHidden() and not isVisible(): the dialog is never shown, so isVisible() would be false for
    // all its children and prove nothing.
    EXPECT_TRUE(dialog.findChild<QLabel*>("statusIcon")->isHidden());
    EXPECT_TRUE(dialog.findChild<QWidget*>("legendBox")->isHidden());  // no upcast in the file

    dialog.findChild<QCheckBox*>("removeDuplicateDepths")->setChecked(true);
    dialog.findChild<QPushButton*>("import")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // A second registry object reads the values back. One of them was changed in the dialog and
    // the other was only loaded, and both have to be written.
    CZELRegistry after("ImportSvpDialogTest");
    int32_t duplicates = 0;
    double interval = 0.0;
    EXPECT_TRUE(after.Read("Reject Duplicate Depths", duplicates));
    EXPECT_EQ(duplicates, 1);
    EXPECT_TRUE(after.Read("Depth Interval", interval));
    EXPECT_DOUBLE_EQ(interval, 2.5);

    auto* formats = dialog.findChild<QComboBox*>("format");
    formats->setCurrentIndex(formats->findData(18));
    EXPECT_FALSE(dialog.findChild<QLabel*>("statusIcon")->isHidden());
    std::filesystem::remove_all(folder);
}

TEST(LayoutEditorDialog, WindowIconsTellReadingFromWriting)
{
    using namespace Zel::Format::ASCII;
    const auto folder = std::filesystem::temp_directory_path() / ("layout-icons-" + std::to_string(::getpid()));
    // QIcon has no equality operator, so icons are compared by the pixels they give at one fixed
    // size.
    const auto image = [](const QIcon& icon) { return icon.pixmap(32, 32).toImage(); };
    const QImage reading = image(ui::RegisteredIcon(ui::kIconImportLayout));
    const QImage writing = image(ui::RegisteredIcon(ui::kIconExportLayout));
    // Two missing icons would give equal null images, and the comparisons with the windows below
    // would then pass without any icon being there.
    ASSERT_FALSE(reading.isNull());
    EXPECT_NE(reading, writing);
    EXPECT_TRUE(ui::RegisteredIcon(4711).isNull());

    Zel::ScriptedPrompt prompt;
    LayoutEditorRequest request;
    request.categories = Zel::Svp::CImportSvpModel::SvpCategories();
    request.layoutsFile = (folder / "layouts.xml").string();
    {
        ui::CDiaLayoutAscii editor(request, -1, prompt);
        EXPECT_EQ(image(editor.windowIcon()), reading);
    }
    // The same request with only this flag changed must switch the window icon from reading to
    // writing.
    request.exportLayouts = 1;
    {
        ui::CDiaLayoutAscii editor(request, -1, prompt);
        EXPECT_EQ(image(editor.windowIcon()), writing);
    }
    ui::CDiaASCIIPreview preview;
    EXPECT_EQ(image(preview.windowIcon()), reading);
    std::filesystem::remove_all(folder);
}

TEST(LayoutEditorDialog, ButtonsFollowTheFocusedRowAndReadOnly)
{
    using namespace Zel::Format::ASCII;
    const auto folder = std::filesystem::temp_directory_path() / ("layout-buttons-" + std::to_string(::getpid()));
    LayoutEditorRequest request;
    request.categories = Zel::Svp::CImportSvpModel::SvpCategories();
    request.layoutsFile = (folder / "layouts.xml").string();
    Zel::ScriptedPrompt prompt;
    ui::CDiaLayoutAscii editor(request, -1, prompt);
    editor.findChild<QPushButton*>("newLayout")->click();
    // Three rows give a first, a middle and a last one: row 0 cannot go up, while row 1 can move
    // both ways.
    for (int i = 0; i < 3; ++i)
        editor.findChild<QPushButton*>("addField")->click();
    auto* fields = editor.findChild<QTableWidget*>("fields");
    ASSERT_EQ(fields->rowCount(), 3);
    fields->setCurrentCell(0, ColStart);
    EXPECT_FALSE(editor.findChild<QPushButton*>("up")->isEnabled());
    EXPECT_TRUE(editor.findChild<QPushButton*>("down")->isEnabled());
    editor.findChild<QPushButton*>("down")->click();
    // The current row moves along with the field, so pressing "down" repeatedly carries the same
    // field further.
    EXPECT_EQ(fields->currentRow(), 1);
    EXPECT_TRUE(editor.findChild<QPushButton*>("up")->isEnabled());
    editor.Model().ToggleReadOnly();
    // Read-only was changed on the model behind the dialog's back; the buttons follow only after a
    // refill.
    editor.Refill();
    for (const char* name : {"deleteLayout", "addField", "insertField", "deleteField", "up", "down"})
        EXPECT_FALSE(editor.findChild<QPushButton*>(name)->isEnabled()) << name;
    // The row steps never go below 0.
    editor.Model().ToggleReadOnly();
    editor.Refill();
    auto* start = editor.findChild<QSpinBox*>("startRow");
    ASSERT_NE(start, nullptr);
    start->setValue(0);
    start->stepDown();
    EXPECT_EQ(start->value(), 0);
    start->stepUp();
    // Read from the model and not from the spin box: a step has to reach the layout at once, here
    // from 0 to 1.
    EXPECT_EQ(editor.Model().CurrentLayout()->startRow, 1);
    std::filesystem::remove_all(folder);
}

}  // namespace

#include <QDialogButtonBox>
#include <QTest>

#include "controls/common/MaskedLineEdit.h"

namespace {

// OK with a typed latitude or longitude: one outside its range is refused with a
// message naming the field; the dialog stays open, the field keeps the text and
// the header keeps its position.
TEST(VelocityProfileDialog, OkRefusesACoordinateOutsideItsRange)
{
    using namespace Zel::Svp;
    struct Case {
        const char* edit;
        const char* typed;
        const char* message;  // empty: accepted
        int degrees;          // stored after OK
    };
    // The refused rows expect 0 degrees, the value a new item has. 95 and 185 lie just beyond the
    // limits of 90 and 180, and "-4 ... S" is refused because the sign and the letter both state a
    // hemisphere.
    const Case cases[] = {
        {"latitude", "95", "Latitude must be between 90 degrees North and 90 degrees South", 0},
        {"longitude", "185", "Longitude must be between 180 degrees East and 180 degrees West", 0},
        {"latitude", "52", "", 52},
        {"longitude", "179", "", 179},
        {"longitude", "3;45;00.000 E", "", 3},  // three degrees, never 345
        {"latitude", "-4;30;00.000 S",
         "Latitude -4;30;00.000 S: a minus sign and a hemisphere letter together are ambiguous; give the "
         "hemisphere by its letter alone (N or S).",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        // A new prompt for each case, so that an empty list means this case raised no message. It
        // is passed to the dialog and also installed for the process, which records messages sent
        // by either route.
        auto prompt = std::make_shared<Zel::ScriptedPrompt>();
        Zel::SetPrompt(prompt);
        CItemData item;
        CVelocityProfileItemModel::MakeNewItem(item, 2021, 7, 1, 10, 30);
        ui::CDiaVelocityProfile dialog(item, *prompt, "m");
        dialog.show();
        auto* edit = dialog.findChild<MaskedLineEdit*>(c.edit);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Home puts the cursor at the start of the mask, so the first typed digit lands in the
        // first position.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, c.typed);
        const QString typed = edit->text();
        ASSERT_TRUE(typed.trimmed().startsWith(c.typed)) << typed.toStdString();  // shown with its padding
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        const ProfileHeader h = ProfileHeader::Read(ProfileHeaderBytes(item));
        const ProfileAngle& stored = std::string(c.edit) == "latitude" ? h.latitude : h.longitude;
        EXPECT_EQ(stored.degrees, c.degrees);
        if (*c.message) {
            // Rejected is also the value result() has before a dialog is closed. The visibility
            // check that follows is what shows it is still open.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_FALSE(prompt->Questions().empty());
            EXPECT_EQ(prompt->Questions().back().text, c.message);
            EXPECT_EQ(edit->text(), typed);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            // The streamed text is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(prompt->Questions().empty()) << prompt->Questions().front().text;
        }
        Zel::SetPrompt(nullptr);
    }
}

// The date and time as typed, or refused naming the field with nothing stored.
TEST(VelocityProfileDialog, OkStoresTheTypedDateAndTimeOrRefusesAnImpossibleOne)
{
    using namespace Zel::Svp;
    auto prompt = std::make_shared<Zel::ScriptedPrompt>();
    Zel::SetPrompt(prompt);
    CItemData item;
    CVelocityProfileItemModel::MakeNewItem(item, 2021, 7, 1, 10, 30);
    ui::CDiaVelocityProfile dialog(item, *prompt, "m");
    dialog.show();
    auto* date = dialog.findChild<MaskedLineEdit*>("date");
    auto* time = dialog.findChild<MaskedLineEdit*>("time");
    ASSERT_TRUE(date && time);
    EXPECT_EQ(date->text(), "2021-07-01");
    EXPECT_EQ(time->text(), "10:30");
    // Selecting everything first makes the typed text replace the old value, whatever the cursor
    // position was.
    auto type = [](MaskedLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    type(date, "2026-02-30");
    type(time, "10:15");
    ok->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(prompt->Questions().empty());
    // 2026 is not a leap year, so February ends on the 28th.
    EXPECT_EQ(prompt->Questions().back().text, "Date 2026-02-30 does not exist: the day must be between 1 and 28.");
    EXPECT_EQ(ProfileHeader::Read(ProfileHeaderBytes(item)).year, 2021);

    // Only the date is typed again. The time of 10:15 from the refused attempt must still stand in
    // its field, and it is part of the final comparison.
    type(date, "2026-02-03");
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const ProfileHeader h = ProfileHeader::Read(ProfileHeaderBytes(item));
    // The parentheses around each array keep the preprocessor from splitting the braces at their
    // commas into separate macro arguments.
    EXPECT_EQ((std::array<int, 5>{h.year, h.month, h.day, h.hour, h.minute}), (std::array<int, 5>{2026, 2, 3, 10, 15}));
    Zel::SetPrompt(nullptr);
}

}  // namespace

#include <functional>

#include "controls/common/tests/StoredDialogRect.h"

namespace {

// The preview and the layout editor keep their window rectangle under product kind 2, group 5.
TEST(AsciiDialogs, KeepTheirRectangleForTheNextRun)
{
    using namespace Zel::Format::ASCII;
    const auto folder = std::filesystem::temp_directory_path() / ("ascii-placement-" + std::to_string(::getpid()));
    LayoutEditorRequest request;
    request.categories = Zel::Svp::CImportSvpModel::SvpCategories();
    request.layoutsFile = (folder / "layouts.xml").string();
    Zel::ScriptedPrompt prompt;
    const std::string app = QCoreApplication::applicationName().toStdString();
    struct Case {
        const char* section;
        // A factory, because each dialog is made twice: once to store its rectangle and once more
        // to find it again.
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
        {"DiaAsciiPreview", [] { return std::make_unique<ui::CDiaASCIIPreview>(); }},
        {"DiaLayout", [&] { return std::make_unique<ui::CDiaLayoutAscii>(request, -1, prompt); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // Removes what an earlier run may have left, so that a stored rectangle can only come from
        // the dialog below.
        DeleteSettingsKeyTree(app.c_str(), c.section, 2, 5);
        const QRect placed(130, 90, 900, 640);
        {
            const auto dialog = c.make();
            dialog->show();
            dialog->setGeometry(placed);
            // The dialog is closed as rejected: the rectangle has to be kept without an OK.
            dialog->done(QDialog::Rejected);
        }
        EXPECT_EQ(StoredDialogRect(c.section, 2, 5), placed);
        // The new dialog is not shown; it has to have its rectangle as soon as it is constructed.
        EXPECT_EQ(c.make()->geometry(), placed);
        DeleteSettingsKeyTree(app.c_str(), c.section, 2, 5);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
