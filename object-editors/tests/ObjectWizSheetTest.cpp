#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <memory>

#include "controls/common/TipWindow.h"
#include "controls/core/FileDialogRules.h"
#include "controls/wizard/SheetHarness.h"
#include "document/TamsoraDoc.h"
#include "document/tests/ServicesFixture.h"
#include "object-editors/NumberEdit.h"
#include "object-editors/ObjectWizSheet.h"
#include "object-editors/QtObjectEditors.h"
#include "object-editors/SquatPage.h"
#include "objects/squat/Squat.h"
#include "objects/outline/OutlineFiles.h"
#include "objects/wizard/ObjectRecords.h"
#include "platform/Prompt.h"

using namespace Zel::ObjectEditors;
using namespace Zel::Objects;
using Zel::Controls::SheetHarness;

namespace {

constexpr int Id(ObjectPage p) { return static_cast<int>(p); }

std::vector<std::uint8_t> BlockBytes(const CItemData& item, std::int32_t type)
{
    const sP2Block* b = GetItemRecordBlockEntry(item.Record(), type, 1);
    return b ? std::vector<std::uint8_t>(b->data.get(), b->data.get() + b->length) : std::vector<std::uint8_t>{};
}

class ObjectSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zel::SetPrompt(prompt);
        doc = std::make_unique<CTamsoraDoc>(host);
        doc->items.push_back(svc::Item(typeMiscellaneous, {svc::Blk(151, 8).W(0, 700).W(1, 18)}));
        doc->SetNavLatencySeconds(0.02f);
        doc->SetDefaultTideSd(0.1f);
        setGenerateShapeAnswer([](double& length, double& width) {
            EXPECT_EQ(length, 20.0);
            EXPECT_EQ(width, 5.0);
            length = 30.0;
            width = 8.0;
            return true;
        });
    }
    void TearDown() override
    {
        setGenerateShapeAnswer(nullptr);
        Zel::Controls::SetFileChooser(nullptr);
        Zel::SetPrompt(nullptr);
    }
    Zel::Doc::DocumentHost host;
    std::shared_ptr<Zel::ScriptedPrompt> prompt = std::make_shared<Zel::ScriptedPrompt>();
    std::unique_ptr<CTamsoraDoc> doc;
};

}  // namespace

TEST_F(ObjectSheet, NewVesselThroughItsPagesToFinish)
{
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    EXPECT_EQ(h.activePage(), Id(ObjectPage::Definition));
    EXPECT_EQ(h.text("name"), "Vessel 1");
    EXPECT_EQ(h.text("description"), "Vessel 1 CoG");
    ASSERT_TRUE(h.setText("name", "Alpha"));
    EXPECT_EQ(h.text("description"), "Alpha CoG");
    // Typing the name derives the description.
    QTest::keyClicks(h.control("name"), "X");
    EXPECT_EQ(h.text("description"), "AlphaX CoG");
    ASSERT_TRUE(h.setText("height", "1.5"));
    ASSERT_TRUE(h.selectData("squatMethod", 2));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(sheet.pages(), (std::vector<int>{Id(ObjectPage::Definition), Id(ObjectPage::Squat),
                                               Id(ObjectPage::VesselParameters), Id(ObjectPage::Shape)}));
    EXPECT_EQ(h.activePage(), Id(ObjectPage::Squat));
    EXPECT_EQ(h.text("draught"), "1.500");  // Barras: T is the height
    EXPECT_FALSE(h.next());
    EXPECT_EQ(prompt->Questions().back().text,
              "Width on water line (B0): please enter a value greater than 0 and at most 9999");
    ASSERT_TRUE(h.setText("b0", "12"));
    ASSERT_TRUE(h.setText("l0", "60"));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.activePage(), Id(ObjectPage::VesselParameters));
    ASSERT_TRUE(h.setText("sdSquat", "0"));
    EXPECT_FALSE(h.next());
    EXPECT_EQ(prompt->Questions().back().text, "SD Squat: standard Deviation should be positive number");
    ASSERT_TRUE(h.setText("sdSquat", "0.07"));
    ASSERT_TRUE(h.setText("steeredPoint", "Mast"));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.activePage(), Id(ObjectPage::Shape));
    // An empty outline: the generator opens by itself.
    EXPECT_EQ(h.buttons().finish, false);
    auto* page = static_cast<VesselPageShape*>(h.page());
    // The page generates its outline shortly after it is shown; a loaded machine takes longer.
    for (int waited = 0; waited < 20000 && page->shapes().GetCount() == 0; waited += 50)
        QTest::qWait(50);
    EXPECT_EQ(page->shapes().GetCount(), 1u);
    EXPECT_EQ(h.text("dimension1"), "30.000");
    EXPECT_TRUE(h.buttons().finish);
    ASSERT_TRUE(h.finish());

    // The records, byte for byte.
    const CItemData& item = sheet.model().item;
    sObjectRecord object;
    object.type = 0;
    object.latency = doc->GetNavLatencySeconds();
    object.heightAboveDraftReference = 1.5f;
    object.sdDraft = object.sdLoad = 0.05f;
    object.sdSquat = 0.07f;
    object.sdTide = doc->GetDefaultTideSd();
    object.description = "AlphaX CoG";
    EXPECT_EQ(BlockBytes(item, 197), object.Write());
    sObjectText steered;
    steered.text = "Mast";
    EXPECT_EQ(BlockBytes(item, 30), steered.Write());
    std::vector<std::uint8_t> header(76, 0);
    std::memcpy(header.data() + 4, "AlphaX", 6);
    EXPECT_EQ(BlockBytes(item, 267), header);
    EXPECT_EQ(BlockBytes(item, 213).size(), 32u);
    ObjectSheetModel reread(1, *doc, -1);
    reread.item.AssignRecord(item.Record());
    EXPECT_FLOAT_EQ(reread.LoadOutline().GetExtentY(), 30.0f);
}

TEST_F(ObjectSheet, ImportedOutlineAndCancelKeepsTheDocument)
{
    const std::string file =
        (std::filesystem::temp_directory_path() / ("tamsora-outline-" + std::to_string(::getpid()) + ".shp")).string();
    CShapeList hull;
    hull.GenerateDefaultOutline(40, 10, Rgb(0, 0, 255));
    ASSERT_TRUE(OutlineFiles::WritePointFile(file, hull, Zel::Prompt()));
    auto chooser = std::make_shared<Zel::Controls::ScriptedFileChooser>();
    chooser->PushFile(file);
    Zel::Controls::SetFileChooser(chooser);
    setGenerateShapeAnswer([](double&, double&) { return false; });
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    ASSERT_TRUE(h.selectData("type", 11));
    EXPECT_EQ(h.text("name"), "ROV 1");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.activePage(), Id(ObjectPage::Shape));
    QTest::qWait(400);  // the generator, cancelled
    auto* page = static_cast<VesselPageShape*>(h.page());
    EXPECT_TRUE(page->shapes().IsEmpty());
    EXPECT_EQ(h.text("dimension1"), "N/A");
    // The file's unit is asked, the template's offered: a file saved in metres comes as it is.
    std::string offered;
    setFileUnitAnswer([&](const std::string& name, double metres) -> std::optional<double> {
        offered = name;
        return metres;
    });
    page->importPointFile();
    ASSERT_EQ(chooser->FileRequests().size(), 1u);
    EXPECT_TRUE(chooser->FileRequests()[0].open);
    EXPECT_EQ(chooser->FileRequests()[0].filter, "Shape Files (*.shp)|*.shp|");
    EXPECT_EQ(offered, sheet.model().unitContext().GetUnitName(false));
    EXPECT_FLOAT_EQ(page->shapes().GetExtentY(), 40.0f);
    // Saved in international feet: 40 ft are 12.192 m; Cancel keeps the values as read.
    for (const std::optional<double> feet : {std::optional<double>(0.3048), std::optional<double>()}) {
        setFileUnitAnswer([&](const std::string&, double) { return feet; });
        chooser->PushFile(file);
        page->importPointFile();
        EXPECT_NEAR(page->shapes().GetExtentY(), feet ? 12.192 : 40.0, 1e-5);
    }
    chooser->PushFile(file);
    setFileUnitAnswer([](const std::string&, double metres) -> std::optional<double> { return metres; });
    page->importPointFile();
    ASSERT_TRUE(h.selectData("view", ViewTop));
    EXPECT_EQ(h.text("dimension2"), "10.000");  // top: width
    ASSERT_TRUE(h.selectData("view", ViewAft));
    EXPECT_EQ(h.text("dimension1"), "N/A");  // no shape lies in the aft view
    const std::size_t items = doc->items.size();
    EXPECT_TRUE(h.cancel());
    EXPECT_EQ(sheet.model().item.CountBlocks(267), 0);
    EXPECT_EQ(doc->items.size(), items);
    setFileUnitAnswer(nullptr);
    std::filesystem::remove(file);
}

// The generator that the outline page opens by itself a moment after it shows an empty
// outline: once, and only on the page still shown with nothing over the sheet. Each step
// runs before any event is taken, so before the delay ends whatever the machine's load.
TEST_F(ObjectSheet, TheOutlinePageOpensTheGeneratorOnlyWhileItShowsUncovered)
{
    struct Case {
        const char* what;
        bool leave;     // another page chosen (as the sheet's tabs do)
        bool comeBack;  // and the outline page again
        bool covered;   // a modal window over the sheet
        int opened;
    };
    const Case cases[] = {
        {"left alone", false, false, false, 1},
        {"left for another page", true, false, false, 0},
        {"left and shown again", true, true, false, 1},
        {"covered by another window", false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int opened = 0;
        setGenerateShapeAnswer([&](double&, double&) {
            ++opened;
            return false;
        });
        CObjectWizSheet sheet(1, *doc, -1);
        SheetHarness h(sheet);
        ASSERT_TRUE(h.selectData("type", 11));
        ASSERT_TRUE(h.next());
        ASSERT_EQ(h.activePage(), Id(ObjectPage::Shape));
        EXPECT_FALSE(h.buttons().back);  // until the generator has had its turn
        if (c.leave) {
            ASSERT_TRUE(sheet.setActivePage(Id(ObjectPage::Definition)));
        }
        if (c.comeBack) {
            ASSERT_TRUE(sheet.setActivePage(Id(ObjectPage::Shape)));
        }
        QDialog other(&sheet);
        if (c.covered) {
            other.setModal(true);
            other.show();
        }
        // Past the delay (twice over for a page shown twice), then the timers that came due.
        for (int waited = 0; waited < 20000 && opened < c.opened; waited += 50)
            QTest::qWait(50);
        QTest::qWait(600);
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, c.opened);
        if (c.covered) {
            // The way on is not held up: the buttons are back, New... opens the generator.
            other.hide();
            EXPECT_TRUE(h.buttons().back);
            EXPECT_TRUE(h.buttons().finish);
            static_cast<VesselPageShape*>(h.page())->newOutline();
            EXPECT_EQ(opened, 1);
        }
    }
}

TEST_F(ObjectSheet, TheLauncherStoresAFinishedBundle)
{
    doc->items.push_back(svc::Item(typeLastIdentifiers, {svc::Blk(159), svc::Blk(161)}));
    Zel::Controls::ScriptedSheetRun run([this](SheetHarness& h) {
        ASSERT_TRUE(h.selectData("type", 13));
        ASSERT_TRUE(h.setText("name", "Pipes"));
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.activePage(), Id(ObjectPage::Bundle));
        auto* grid = h.control<QTableWidget>("bundleGrid");
        ASSERT_NE(grid, nullptr);
        // Values with the unit in brackets (this template names no unit).
        EXPECT_EQ(grid->item(0, 1)->text(), "2.000 []");
        EXPECT_EQ(grid->item(3, 1)->text(), "2.000 []");
        grid->item(0, 1)->setText("0.5 []");  // the cell's own unit may follow
        EXPECT_EQ(grid->item(0, 1)->text(), "0.500 []");
        // The cell's editor starts with the bare number.
        QAbstractItemDelegate* delegate = grid->itemDelegateForColumn(1);
        const QModelIndex index = grid->model()->index(0, 1);
        std::unique_ptr<QWidget> editor(delegate->createEditor(grid->viewport(), QStyleOptionViewItem(), index));
        delegate->setEditorData(editor.get(), index);
        ASSERT_NE(qobject_cast<QLineEdit*>(editor.get()), nullptr);
        EXPECT_EQ(qobject_cast<QLineEdit*>(editor.get())->text(), "0.500");
        // What is not a length of 0 or more is refused, naming the field; the stored value shows again.
        // Nor are the digits around a refused character taken ("1,5" was 1, "0.5 m" 0.5).
        for (const char* refused : {"abc", "-1", "inf", "1,5", "0.5 m", "1e400"}) {
            grid->item(0, 1)->setText(refused);
            EXPECT_EQ(grid->item(0, 1)->text(), "0.500 []") << refused;
            EXPECT_EQ(prompt->Questions().back().text.rfind("Bundle Diameter: please enter a number between 0 and ", 0),
                      0u)
                << prompt->Questions().back().text;
        }
        EXPECT_TRUE(h.finish());
    });
    Zel::Doc::EditedItem edit = RunObjectWizard(1, *doc, -1);
    ASSERT_TRUE(run.ran());
    ASSERT_TRUE(edit.Finished());
    const sBundleRecord bundle = sBundleRecord::Read(BlockBytes(*edit.item, 229));
    EXPECT_EQ(bundle.name, "Pipes");
    EXPECT_DOUBLE_EQ(bundle.radius, 0.25);
    EXPECT_DOUBLE_EQ(bundle.pairedNodeDistance, 2.0);
    EXPECT_EQ(bundle.colourIndex, 11);
}

TEST_F(ObjectSheet, SquatTablePageDrawsItsCurve)
{
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    ASSERT_TRUE(h.setText("name", "Tabled"));
    ASSERT_TRUE(h.selectData("squatMethod", 4));
    ASSERT_TRUE(h.next());
    ASSERT_EQ(h.activePage(), Id(ObjectPage::Squat));
    auto* page = static_cast<VesselPageSquat*>(h.page());
    page->addRow();
    page->addRow();
    auto* table = h.control<QTableWidget>("squatTable");
    ASSERT_NE(table, nullptr);
    table->item(1, 0)->setText("10");
    table->item(1, 1)->setText("0.3");
    EXPECT_EQ(table->item(1, 0)->text(), "10.000");
    // A cell that is not a number is refused by its column and row and shows the row's value
    // again ("1,5" is no 1 nor 15).
    for (const char* refused : {"1,5", "abc", "-1", "1e400"}) {
        prompt->Clear();
        table->item(1, 0)->setText(refused);
        EXPECT_EQ(table->item(1, 0)->text(), "10.000") << refused;
        ASSERT_EQ(prompt->Questions().size(), 1u) << refused;
        EXPECT_EQ(
            prompt->Questions()[0].text.rfind("Speed (knots) of row 2: please enter a number between 0 and 9999", 0),
            0u)
            << prompt->Questions()[0].text;
    }
    // A squat of 0.3 at 10 knots: the axis goes from 0 to 0.5; the white line
    // passes (5 kn, 0.15), a red cross marks (10 kn, 0.3).
    EXPECT_EQ(page->curve()->squatMaximum(), 0.5);
    EXPECT_EQ(page->curve()->squatMinimum(), 0.0);
    QImage image(200, 120, QImage::Format_RGB32);
    QPainter painter(&image);
    page->curve()->render(painter, image.size());
    painter.end();
    const QTransform t = page->curve()->transform(image.size());
    auto near = [&](QPointF at, QColor colour) {
        const QPoint p = t.map(at).toPoint();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixelColor(p + QPoint(dx, dy)) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(near(QPointF(5, 0.15), Qt::white));
    EXPECT_TRUE(near(QPointF(10, 0.3), Qt::red));
    EXPECT_TRUE(near(QPointF(15, 0), Qt::white));  // the zero line
    EXPECT_EQ(image.pixelColor(t.map(QPointF(15, 0.4)).toPoint()), QColor(0, 64, 128));
    const QTransform w = page->curve()->transform(page->curve()->size());
    const QStringList rows = page->curve()->readOut(w.map(QPointF(10, 0.3)));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], " Speed: 10.000 (knots)");
    EXPECT_TRUE(rows[1].startsWith(" Squat:   ")) << rows[1].toStdString();
    EXPECT_NEAR(rows[1].mid(9, 6).toDouble(), 0.3, 0.005) << rows[1].toStdString();  // one pixel
    EXPECT_TRUE(page->curve()->readOut(QPointF(1, 1)).isEmpty());
    // The pointer over the plot shows the tip window below right of it; off the plot it goes.
    const auto move = [&](QPointF at) {
        QMouseEvent event(QEvent::MouseMove, at, page->curve()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(page->curve(), &event);
    };
    TipWindow* tipWindow = page->curve()->findChild<TipWindow*>("tipWindow");
    ASSERT_NE(tipWindow, nullptr);
    const QPoint over = w.map(QPointF(10, 0.3)).toPoint();
    move(over);
    ASSERT_TRUE(tipWindow->isVisible());
    const QSize tipSize = tipWindow->ComputeSize();
    EXPECT_EQ(tipWindow->geometry().topLeft(),
              page->curve()->mapToGlobal(over + QPoint(10, tipSize.height() / 2 + 10)));
    EXPECT_EQ(tipSize.height(), 2 * tipWindow->fontMetrics().height() + 2);  // a row each for speed and squat
    move(QPointF(1, 1));
    EXPECT_FALSE(tipWindow->isVisible());
    ASSERT_TRUE(h.next());
    ASSERT_EQ(sheet.model().item.CountBlocks(214), 2);
    sQ10n2 q;
    ASSERT_TRUE(q.Read(std::span<const std::uint8_t>(sheet.model().item.GetBlock(214, 2), sQ10n2::kSize)));
    EXPECT_NEAR(q.speed, 10 * 1852.0 / 3600.0, 1e-9);
    EXPECT_DOUBLE_EQ(q.squat, 0.3);
    EXPECT_EQ(q.kind, 2);
}

// A stored vessel's type changes only once the user heard what goes with the old type; No keeps
// the type and every value, Yes changes it and asks no more.
TEST_F(ObjectSheet, ChangingAStoredVesselsTypeSaysWhatGoesAndAsks)
{
    ObjectSheetModel made(1, *doc, -1);
    DefinitionFields f = made.LoadDefinition();
    f.name = "Alpha";
    f.description = "Alpha CoG";
    f.height = 1.5f;
    f.squatMethod = 1;
    ASSERT_TRUE(made.StoreDefinition(f).ok);
    sItemData stored;
    made.item.DetachRecord(stored);
    doc->items.push_back(std::move(stored));
    const int index = static_cast<int>(doc->items.size()) - 1;
    const std::string question =
        "Changing the type from \"Vessel\" to \"Benchmark\" removes what belongs to the old type: height above "
        "draft reference 1.50, squat model \"" +
        CSquat::GetMethodName(1) + "\", SD draft 0.05, SD squat 0.05, SD load 0.05.\n\nChange the type?";
    for (const int answer : {Zel::IDNO, Zel::IDYES}) {
        SCOPED_TRACE(answer == Zel::IDYES ? "yes" : "no");
        prompt->Clear();
        CObjectWizSheet sheet(3, *doc, index);
        SheetHarness h(sheet);
        EXPECT_EQ(h.text("name"), "Alpha");
        prompt->Push(answer);
        h.selectData("type", 20);
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_EQ(prompt->Questions()[0].text, question);
        const auto* type = h.control<QComboBox>("type");
        EXPECT_EQ(type->currentData().toInt(), answer == Zel::IDYES ? 20 : 0);
        EXPECT_EQ(h.text("height"), answer == Zel::IDYES ? "0.000" : "1.500");
        EXPECT_EQ(h.control<QComboBox>("squatMethod")->currentData().toInt(), answer == Zel::IDYES ? 0 : 1);
        if (answer == Zel::IDYES) {
            // Asked once: another type of the kind follows without a question.
            h.selectData("type", 11);
            EXPECT_EQ(prompt->Questions().size(), 1u);
            h.selectData("type", 20);
            ASSERT_TRUE(h.next());
        }
        const sObjectRecord o = sObjectRecord::Read(BlockBytes(sheet.model().item, 197));
        EXPECT_EQ(o.type, answer == Zel::IDYES ? 20 : 0);
        EXPECT_FLOAT_EQ(o.sdDraft, answer == Zel::IDYES ? 0.0f : 0.05f);
        EXPECT_EQ(BlockBytes(sheet.model().item, 213).empty(), answer == Zel::IDYES);
        EXPECT_TRUE(h.cancel());
    }
}

// A number field takes the whole text or refuses it by name: never the digits around a refused
// key ("1,5" was 15, "1e400" 1400, "-1e12" -112), and a value shows again as it was typed.
TEST_F(ObjectSheet, ANumberFieldTakesTheWholeTextOrRefusesItByName)
{
    CObjectWizSheet sheet(1, *doc, -1);
    SheetHarness h(sheet);
    ASSERT_TRUE(h.setText("name", "Edge"));
    for (const char* typed : {"1,5", "1e400", "-1e12", "abc", "12345678901234567890", "1.5m", ""}) {
        SCOPED_TRACE(typed);
        prompt->Clear();
        ASSERT_TRUE(h.setText("height", typed));
        EXPECT_EQ(h.text("height"), typed);  // every key kept, as typed
        EXPECT_FALSE(h.next());
        EXPECT_EQ(h.activePage(), Id(ObjectPage::Definition));
        ASSERT_EQ(prompt->Questions().size(), 1u);
        EXPECT_EQ(prompt->Questions()[0].text.rfind(
                      "Height above Draft Reference: please enter a number between -9999 and 9999", 0),
                  0u)
            << prompt->Questions()[0].text;
    }
    ASSERT_TRUE(h.setText("height", "0.0123"));
    while (h.activePage() != Id(ObjectPage::VesselParameters) && h.next()) {
    }
    ASSERT_EQ(h.activePage(), Id(ObjectPage::VesselParameters));
    prompt->Clear();
    ASSERT_TRUE(h.setText("sdTide", "1e39"));
    EXPECT_FALSE(h.next());
    ASSERT_EQ(prompt->Questions().size(), 1u);
    EXPECT_EQ(prompt->Questions()[0].text, "SD Tide: please enter a number between 0 and 9999.");
    ASSERT_TRUE(h.setText("sdTide", "1.1"));
    EXPECT_TRUE(h.next());
    // Shown as typed, at least to the field's decimals: not cut to them, no float noise.
    NumberEdit field("field", nullptr, 3);
    const std::pair<float, const char*> shown[] = {
        {0.0123f, "0.0123"}, {1.1f, "1.100"}, {0.95f, "0.950"}, {2.0f, "2.000"}};
    for (const auto& [value, text] : shown) {
        field.setValue(value);
        EXPECT_EQ(field.text().toStdString(), text);
        EXPECT_EQ(static_cast<float>(field.value()), value);
    }
}
