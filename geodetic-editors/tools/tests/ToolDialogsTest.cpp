// The geodetic tool dialogs offscreen: the test dialog's reports, printing
// and model choice, the line database, the UTC-to-GPS dialog.
#include <gtest/gtest.h>
#include <tamsora/Oracle.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "controls/core/FileDialogRules.h"
#include "document/TamsoraDoc.h"
#include "geodetic-editors/tools/SmallToolDialogs.h"
#include "geodetic-editors/tools-core/tests/ToolTestSupport.h"
#include "geodetic-editors/tools/TestGeoParDialog.h"
#include "platform/Prompt.h"

namespace tool_dialogs_test {

using namespace Zel::GeodeticTools;
namespace fs = std::filesystem;

namespace {

// Each test runs on a template document made in memory, with a scratch folder and a scripted
// prompt that records the questions instead of showing them. A test can therefore prove that a
// dialog refused something by counting the questions and reading their text.
class ToolDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        // The process number in the name keeps test programs running at the same time out of each
        // other's folder; TearDown deletes it with all it holds.
        folder = fs::temp_directory_path() / ("tamsora-tools-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        doc = std::make_unique<CTamsoraDoc>(Zel::Doc::DocumentHost{});
        tooltest::AddTemplate(doc->items);
        doc->databasePath = "/surveys/north.tdb";
        doc->settings.formats.resolutions = {3, 3, 3, 3};
    }
    void TearDown() override
    {
        Zel::SetPrompt(nullptr);
        fs::remove_all(folder);
    }
    // Controls are found by type and by their number in the object name. EXPECT reports a missing
    // one by that number; ASSERT cannot stand here because it returns nothing from a function that
    // must return a value.
    template <typename W>
    static W* Control(QWidget& dialog, int id)
    {
        W* w = dialog.findChild<W*>(QStringLiteral("ctl_%1").arg(id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    // A test dialog on the grid point (663000, 5782000, 25) of ED50, to WGS 84.
    std::unique_ptr<TestGeoParDialog> GridTest()
    {
        // The coordinates enter through the document's settings, so they must be set before
        // ExchangeSettings(false) loads them. The height is typed before the datum is picked,
        // because picking it calculates and has to find all three values in place.
        doc->settings.formats.crdFormat = 1;
        doc->settings.testPoint.east = 663000.0;
        doc->settings.testPoint.north = 5782000.0;
        auto d = std::make_unique<TestGeoParDialog>(*doc, true);
        d->ExchangeSettings(false);
        Control<QLineEdit>(*d, 1347)->setText("25");
        Control<QComboBox>(*d, 1123)->setCurrentIndex(1);  // WGS 84: calculates
        return d;
    }

    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    fs::path folder;
    std::unique_ptr<CTamsoraDoc> doc;
};

}  // namespace

TEST_F(ToolDialogs, TestDialogConvertsAndWritesOneHtmlDocument)
{
    std::unique_ptr<TestGeoParDialog> d = GridTest();
    // ED50 UTM 31 to WGS 84 (PROJ: 52.162617535 N, 5.381661853 E, h 74.335 m).
    EXPECT_EQ(Control<QLineEdit>(*d, 1335)->text(), QString(kNotAvailable));
    // The dialog is not shown in this test, so isVisible would be false for each control;
    // isVisibleTo tells whether the control would appear if the dialog did.
    EXPECT_FALSE(Control<QWidget>(*d, 1399)->isVisibleTo(d.get()));
    EXPECT_EQ(Control<QLabel>(*d, 1267)->text(), "7-Parameter");
    EXPECT_NEAR(Control<QLineEdit>(*d, 1333)->text().toDouble(), 74.335, 1e-3);

    const fs::path htmlFolder = folder / "htm";
    fs::create_directories(htmlFolder);
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    // The file chooser is shared by the whole program, so the one in use is kept and put back
    // after the last click that needs the script.
    const auto previousChooser = Zel::Controls::SetFileChooser(chooser);
    chooser->PushFile((htmlFolder / "report.txt").string());
    Control<QPushButton>(*d, 1136)->click();
    ASSERT_EQ(chooser->FileRequests().size(), 1u);
    EXPECT_FALSE(chooser->FileRequests()[0].open);
    EXPECT_EQ(chooser->FileRequests()[0].Caption(), "Save to File");
    EXPECT_EQ(chooser->FileRequests()[0].fileName.substr(0, 10), "TestPoint ");
    // After the first save the button appends: the second click writes to the same file without
    // asking for a name. That is why the requests number two, not three, after the conversion
    // below.
    EXPECT_EQ(Control<QPushButton>(*d, 1136)->text(), "Append to &File");
    Control<QPushButton>(*d, 1136)->click();
    const std::string text = tooltest::ReadFile(htmlFolder / "report.txt");
    EXPECT_EQ(text.find("<html"), std::string::npos) << "a folder named htm does not make HTML";
    // The first and the last place of the title differ only if it occurs more than once, so both
    // reports are in the file.
    EXPECT_NE(text.find("Test Geodetical Parameters"), text.rfind("Test Geodetical Parameters"));
    EXPECT_NE(text.find("Target Datum             :                         WGS 84"), std::string::npos);

    // Converting a file with the same definition: grid in, WGS 84 geographic out (target not on the survey datum).
    std::ofstream(folder / "points.txt") << "P1 663000 5782000 25\n";
    chooser->PushFile((folder / "points.txt").string());
    Control<QPushButton>(*d, 1138)->click();
    Zel::Controls::SetFileChooser(previousChooser);
    ASSERT_EQ(chooser->FileRequests().size(), 2u);
    EXPECT_TRUE(chooser->FileRequests()[1].open);
    EXPECT_EQ(chooser->FileRequests()[1].Caption(), "Convert File");
    const std::string converted = tooltest::ReadFile(folder / "points.geo.txt");
    // Latitude fills the first 18 characters and longitude the 18 after one separating character.
    // substr(19, 18) throws on a text shorter than 19 characters, hence the size is asserted
    // first.
    ASSERT_GT(converted.size(), 18u) << converted;
    EXPECT_NEAR(std::stod(converted.substr(0, 18)), 52.162617535, 1e-8) << converted;
    EXPECT_NEAR(std::stod(converted.substr(19, 18)), 5.381661853, 1.5e-8) << converted;
}

// Before the first save the header list still holds the set-up of the last open (here a bare
// WGS 84); the test takes the set-up as edited.
TEST_F(ToolDialogs, TheTestTakesTheSetUpAsEditedAndSaysWhyItCannotCalculate)
{
    const tooltest::Bytes stale = tooltest::Wgs84(1);
    doc->header.AddEntry(13, static_cast<std::int32_t>(stale.size()), stale.data());
    {
        std::unique_ptr<TestGeoParDialog> d = GridTest();
        auto* datums = Control<QComboBox>(*d, 1122);
        // Two datums can only come from the items as edited; the stale entry in the header holds
        // just the one.
        ASSERT_EQ(datums->count(), 2);
        EXPECT_EQ(datums->itemText(0), "ED50");
        EXPECT_EQ(datums->itemText(1), "WGS 84");
        EXPECT_EQ(Control<QComboBox>(*d, 1400)->count(), 1);
        Control<QPushButton>(*d, 1124)->click();
        EXPECT_EQ(Control<QLabel>(*d, 1268)->text(), "International 1924");
        EXPECT_NEAR(Control<QLineEdit>(*d, 1333)->text().toDouble(), 74.335, 1e-3);
        EXPECT_TRUE(prompt->Questions().empty());
    }
    // Without a projection or local grid the grid lists are empty: Calculate says so.
    std::erase_if(doc->items, [](const sItemData& item) { return item.type == typeProjection; });
    // A new dialog is needed because the first was built from the items before the projection was
    // removed. The single question counted below covers the whole test, the first dialog having
    // asked nothing.
    TestGeoParDialog d(*doc, true);
    d.ExchangeSettings(false);
    Control<QPushButton>(d, 1124)->click();
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text,
              "Cannot calculate: the source grid list has no entry selected.\nThe template has neither a "
              "projection nor a local construction grid; define one in the geodetic configuration.");
}

// What the dialog cannot compute it refuses by name and computes nothing; the projection box names
// the method; the dialog fits a screen of 768 pixels with its buttons.
TEST_F(ToolDialogs, TestDialogRefusesImpossibleInputByName)
{
    std::unique_ptr<TestGeoParDialog> d = GridTest();
    Control<QRadioButton>(*d, 1149)->click();  // geographic source
    Control<QPushButton>(*d, 1124)->click();
    ASSERT_TRUE(prompt->Questions().empty()) << prompt->Questions()[0].text;
    // This result and the latitude in the model are the state a refusal must leave alone; each
    // case below compares against both.
    const QString computed = Control<QLineEdit>(*d, 1331)->text();
    const DmsRecord before = d->Model().latitude;
    const struct {
        int field;
        const char* text;
        const char* says;
    } cases[] = {{1125, "95;00;00 N", "Latitude must be between 90 degrees North and 90 degrees South"},
                 {1125, "50;61;00 N", "Latitude 50;61;00 N: minutes must be below 60."},
                 {1125, "", "Latitude: enter a value."},
                 {1126, "abc", "Longitude abc is not an angle"},
                 {1127, "", "Height: enter a value."}};
    for (const auto& c : cases) {
        // The good text is put back at the end of each round, so just one field is wrong at a
        // time. Questions add up over the rounds, so the count is compared with the one before the
        // click.
        const QString kept = Control<QLineEdit>(*d, c.field)->text();
        Control<QLineEdit>(*d, c.field)->setText(c.text);
        const std::size_t asked = prompt->Questions().size();
        Control<QPushButton>(*d, 1124)->click();
        ASSERT_EQ(prompt->Questions().size(), asked + 1) << c.text;
        EXPECT_NE(prompt->Questions().back().text.find(c.says), std::string::npos) << prompt->Questions().back().text;
        EXPECT_EQ(Control<QLineEdit>(*d, 1331)->text(), computed) << c.text << ": nothing computed";
        EXPECT_EQ(d->Model().latitude.degrees, before.degrees) << c.text;
        Control<QLineEdit>(*d, c.field)->setText(kept);
    }

    EXPECT_NE(Control<QComboBox>(*d, 1400)->currentText(), "Undefined");
    const QLabel* far = d->findChild<QLabel*>("areaWarning");
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(far->isVisibleTo(d.get())) << "a point in the zone: " << far->text().toStdString();
    // The layout has to be applied before the buttons' positions mean anything, since the dialog
    // has not been shown.
    d->adjustSize();
    EXPECT_LE(d->sizeHint().height(), 700) << "a 768 pixel screen less title bar and panel";
    for (int button : {1124, 1})
        EXPECT_LE(Control<QPushButton>(*d, button)->geometry().bottom(), d->height()) << button;
}

TEST_F(ToolDialogs, PrintedReportReadsBack)
{
    // QProcess::execute gives a negative number when the program cannot be started or crashes; an
    // exit code above zero still counts as present.
    if (QProcess::execute("pdftotext", {"-v"}) < 0)
        TAMSORA_ORACLE_MISSING("pdftotext missing");
    std::unique_ptr<TestGeoParDialog> d = GridTest();
    const fs::path pdf = folder / "report.pdf";
    // This callback stands in for the print dialog: it directs the printer to a PDF file, and true
    // lets the printing go on.
    d->Html()->SetPrinterQuestion([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    });
    Control<QPushButton>(*d, 1135)->click();
    ASSERT_TRUE(fs::exists(pdf));
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const std::string text = p.readAllStandardOutput().toStdString();
    EXPECT_NE(text.find("Page 1 of"), std::string::npos) << text;
    EXPECT_NE(text.find("Test Geodetical Parameters"), std::string::npos) << text;
    EXPECT_NE(text.find("663000.000"), std::string::npos) << text;
    EXPECT_NE(text.find("WGS 84"), std::string::npos) << text;
    // One digit is left off, so a last decimal rounded to 74.334 or 74.335 is accepted alike.
    EXPECT_NE(text.find("74.33"), std::string::npos) << text;
}

TEST_F(ToolDialogs, PickedModelFileAndItsCancel)
{
    std::unique_ptr<TestGeoParDialog> d = GridTest();
    QComboBox* vertical = Control<QComboBox>(*d, 1402);
    int asked = 0;
    d->choosers.lineDatabase = [&](const std::string&, const std::string& ext, const std::string&) {
        ++asked;
        EXPECT_EQ(ext, "zgfvom");
        return std::optional<std::string>();
    };
    const int before = vertical->currentData().toInt();
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user,
    // so the test emits it itself. Entry 900 is the one that asks for a file.
    vertical->setCurrentIndex(vertical->findData(900));
    emit vertical->activated(vertical->currentIndex());
    EXPECT_EQ(asked, 1);
    // Cancelled without a file: the model stays what it was.
    EXPECT_EQ(d->Model().Target().geoidModel, before);
    EXPECT_EQ(vertical->currentData().toInt(), before);

    d->choosers.lineDatabase = [&](const std::string&, const std::string&, const std::string& folder) {
        return std::optional<std::string>(folder + "/north.zgfvom");
    };
    vertical->setCurrentIndex(vertical->findData(900));
    emit vertical->activated(vertical->currentIndex());
    EXPECT_EQ(StoredModelId(d->Model().Target().geoidModel), 900);
    EXPECT_EQ(d->Model().Target().geoidFile.substr(d->Model().Target().geoidFile.size() - 12), "north.zgfvom");
    // The picked file gets an entry of its own, 999, while the model's number is stored as 900.
    // Entry 900 thus remains free to be chosen again for another file, as happens further down.
    EXPECT_EQ(vertical->currentData().toInt(), 999);
    // Captioned as the catalogue's picked-file model, with the file's name.
    EXPECT_EQ(vertical->currentText(), "Geoid Height - north.zgfvom");
    // The file cannot be read: no separation.
    EXPECT_EQ(Control<QLineEdit>(*d, 1334)->text(), QString(kNotAvailable));

    // A manual height offset chosen, then a file choice cancelled: the manual offset stays.
    const int manual = vertical->findText("Manual Height Offset");
    ASSERT_GE(manual, 0);
    const int manualId = vertical->itemData(manual).toInt();
    vertical->setCurrentIndex(manual);
    emit vertical->activated(manual);
    Control<QLineEdit>(*d, 1398)->setText("1.5");
    // setText does not emit editingFinished, the signal a user gives by leaving the field, so it
    // is emitted here before the cancelled choice is tried.
    emit Control<QLineEdit>(*d, 1398)->editingFinished();
    ASSERT_EQ(d->Model().Target().geoidModel, manualId);
    d->choosers.lineDatabase = [&](const std::string&, const std::string&, const std::string&) {
        return std::optional<std::string>();
    };
    vertical->setCurrentIndex(vertical->findData(900));
    emit vertical->activated(vertical->currentIndex());
    EXPECT_EQ(d->Model().Target().geoidModel, manualId);
    EXPECT_EQ(vertical->currentText(), "Manual Height Offset");
    EXPECT_EQ(d->Model().targetOffset, 1.5);
}

TEST_F(ToolDialogs, LineDatabaseRefusesThePlaceholder)
{
    {
        GeoidDatabaseDialog d("/old/north.old", "zgfvom", folder.string());
        ASSERT_EQ(d.Combo()->count(), 1);
        EXPECT_EQ(d.Combo()->currentText(), kNoFilesFound);
        d.show();
        // The result of a dialog just opened is 0 as well, so it is the visible window that shows
        // OK was refused.
        Control<QPushButton>(d, 1)->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.result(), 0);
    }
    std::ofstream(folder / "north.zgfvom") << "x";
    // a.zgfvom sorts before north.zgfvom, so a dialog that simply took the first name would fail.
    // The match goes by the name without folder and extension: C:\old\north.old leads to
    // north.zgfvom.
    std::ofstream(folder / "a.zgfvom") << "x";
    GeoidDatabaseDialog d("C:\\old\\north.old", "zgfvom", folder.string());
    EXPECT_EQ(d.Combo()->currentText(), "north.zgfvom");
    d.show();
    Control<QPushButton>(d, 1)->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.FileName(), "north.zgfvom");
}

TEST_F(ToolDialogs, UtcToGpsShowsTheTableOrTheStatics)
{
    const fs::path table = folder / "utc2gps.xml";
    std::ofstream(table) << "<UTC2GPSTable><UTC2GPS><ValidFrom>2017-01-01</ValidFrom><Seconds>18</Seconds>"
                            "</UTC2GPS></UTC2GPSTable>";
    UtcToGpsDialog d(18.0f, table.string());
    auto* grid = Control<QTableWidget>(d, 1650);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), "18 sec");
    EXPECT_EQ(grid->item(0, 1)->text(), "2017-Jan-01 00:00:00 UTC");
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(Control<QLabel>(d, 1651)->isVisibleTo(&d));
    EXPECT_EQ(Control<QLineEdit>(d, 1117)->text(), "18.000");
    // A text that is no number reads as 0 seconds, not as the 18 the dialog was opened with.
    Control<QLineEdit>(d, 1117)->setText("abc");
    EXPECT_EQ(d.Seconds(), 0.0f);

    // Without a table file the grid is hidden and label 1652 appears instead.
    UtcToGpsDialog empty(16.0f, (folder / "none.xml").string());
    EXPECT_FALSE(Control<QTableWidget>(empty, 1650)->isVisibleTo(&empty));
    EXPECT_TRUE(Control<QLabel>(empty, 1652)->isVisibleTo(&empty));
}

namespace {

// A resolution outside the list (a program setting edited by hand) is shown in an editable
// cell; what is typed there and confirmed by Enter is kept when it is one of the choices (or
// the value held), and refused by name otherwise, the cell then showing the value it held and
// its list the choices only.
TEST_F(ToolDialogs, ResolutionTypedIntoItsCellIsKeptOrRefusedByName)
{
    // The cell starts at 9, outside the choices 1 to 6. 4 is a choice and replaces it, 9 is the
    // value held and passes without a question, while x and 7 each raise one question and fall
    // back to 9.
    const struct {
        const char* typed;
        const char* shown;
        std::int32_t value;
        bool refused;
    } cases[] = {{"4", "4", 4, false}, {"9", "9", 9, false}, {"x", "9", 9, true}, {"7", "9", 9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompt->Clear();
        ResolutionDialog dialog({9, 3, 3, 3});
        dialog.show();
        // Keyboard focus and key events need a window that is on the screen, so the test waits for
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* geo = Control<QComboBox>(dialog, 14191);
        ASSERT_TRUE(geo && geo->isEditable());
        EXPECT_EQ(geo->currentText(), "9");
        geo->setFocus();
        geo->lineEdit()->selectAll();
        QTest::keyClicks(geo, c.typed);
        QTest::keyClick(geo, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(geo->currentText(), c.shown);
        EXPECT_EQ(dialog.Values()[0], c.value);
        // Six entries remain in each case, so a 9 that is kept lives in the cell's text and not in
        // the list.
        EXPECT_EQ(geo->count(), 6);
        ASSERT_EQ(prompt->Questions().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(prompt->Questions()[0].text, "Geodetic Parameters: please enter an integer between 1 and 6.");
        }
    }
}

}  // namespace

// The converters refuse a value outside its range by its bounds, in plain numbers; the angle of
// an order's middle rotation (pitch in HPR, roll in HRP) beyond 90 degrees is refused too.
TEST_F(ToolDialogs, ConvertersRefuseValuesOutsideTheirRanges)
{
    // The same 91 is refused or taken depending on the order: for order 0 the pitch is in the
    // middle, for order 1 the roll, and the other angle is not held to 90. The bound itself, -90,
    // is accepted.
    const struct {
        std::int32_t order;
        int field;  // 1177 roll, 1178 pitch
        const char* text;
        const char* refusal;  // empty: taken
    } cases[] = {
        {0, 1178, "91", "please enter a number between -90 and 90."},
        {0, 1178, "-90", ""},
        {0, 1177, "179", ""},
        {1, 1177, "91", "please enter a number between -90 and 90."},
        {1, 1178, "91", ""},
        {2, 1177, "181", "please enter a number between -180 and 180."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.order << " " << c.field << " " << c.text);
        RotationAnglesModel start;
        start.inputOrder = c.order;
        RotationAnglesDialog d(start, 3);
        prompt->Clear();
        Control<QLineEdit>(d, c.field)->setText(c.text);
        d.ConvertClicked();
        const auto& asked = prompt->Questions();
        if (*c.refusal) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_NE(asked[0].text.find(c.refusal), std::string::npos) << "[" << asked[0].text << "]";
            EXPECT_EQ(c.field == 1178 ? d.Model().input.pitch : d.Model().input.roll, 0.0);
        } else {
            EXPECT_TRUE(asked.empty());
            EXPECT_EQ(c.field == 1178 ? d.Model().input.pitch : d.Model().input.roll, std::stod(c.text));
        }
    }
    ReferenceEpochDialog epoch(0.0, 3);
    prompt->Clear();
    Control<QLineEdit>(epoch, 1114)->setText("1899");
    Control<QPushButton>(epoch, 1051)->click();
    // 1899 is one below the lower bound. The text searched for starts at the second letter, so
    // Enter matches with a capital or a small e.
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_NE(prompt->Questions()[0].text.find("nter a number between 1900 and 9999."), std::string::npos)
        << prompt->Questions()[0].text;
}

}  // namespace tool_dialogs_test
